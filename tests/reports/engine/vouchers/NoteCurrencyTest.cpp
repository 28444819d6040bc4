// A goods note printed in the currency of its voucher: 10 cans bought at 12.50 dollars, stored in
// đồng at 25,000 (a price of 312,500 and an amount of 3,125,000). The note shows the dollars with
// the dollar's two decimals and names the dollar in words, and the lines' costs come in dollars
// too (12.50 a can, 125.00 the line), never đồng beside dollars; the same voucher in đồng prints
// đồng.
#include "../ReportDatabase.h"

#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "reports/engine/core/Report.h"
#include "util/QorDecimal.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using namespace qortest;

namespace {

constexpr int kVoucher = 9901, kDollar = 702, kDong = 1;

class NoteCurrencyTest : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 'xu', 25000, 2);"
                            "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, "
                            "TRANSTYPE_ID, CODE, NAME, CURRENCY_ID, RATE, PAYMENT) VALUES (9901, 1, 1, '2025-03-04', '2025-03-04', 3, "
                            "1, 1, 'NM01', 'Mua nước mắm', 702, 25000, 3125000);"
                            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID) "
                            "VALUES (9911, 'NMPQ', 'Nước mắm Phú Quốc', 1, 1, 1, 1, 1);"
                            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (9911, 1, 1, 1, 1);"
                            "INSERT INTO tblstockreceive (INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, STOCK_ID, NAME, QTY, ACTQTY, "
                            "ITEMSAMOUNT, ITEMSAMOUNT2, UNITCOST, AMOUNT, AMOUNT2, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (9901, "
                            "1, 9911, 1, 6, 'Nước mắm Phú Quốc', 10, 10, 312500, 312500, 312500, 3125000, 3125000, 6, 4)"));
    }

protected:
    // Prints the voucher's goods note to a PDF and gives its text.
    QString printed()
    {
        const QString file = folder.filePath(QStringLiteral("note.pdf"));
        {
            QPrinter pdf;
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(file);
            SetReportPrintTarget(&pdf);
            TQorCardDetails d;
            d.TABLENAME = QStringLiteral("tblinvoiceheader");
            d.UserDetails = UserDetails;
            EXPECT_TRUE(PrintStockNote(&Cnn(), d, ikInvoiceItem, apPrint, 1, kVoucher, false, 1));
            SetReportPrintTarget(nullptr);
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    QString variable(const char *AName) const { return module->rpt.VariableExpression(QLatin1String(AName)); }

    QTemporaryDir folder;
};

TEST_F(NoteCurrencyTest, ANoteShowsTheMoneyOfItsVouchersCurrency)
{
    SessionInfo[lrCurrencyID] = kDong;
    SessionInfo[lrCurrencyName2] = QString();
    SessionInfo[lrNumToWordsLang] = 1;
    FormatSettings().CurrencyDecimals = 0;
    const struct
    {
        int currency;
        const char *price, *amount;  // as the note shows them: ',' for decimals, '.' for thousands
        double total;
        QString unit, subUnit;
    } cases[] = {
        // 312,500 / 25,000 = 12.50 and 3,125,000 / 25,000 = 125.00, with the dollar's 2 decimals.
        {kDollar, "12,50", "125,00", 125, QStringLiteral("đô la"), QStringLiteral("xu")},
        // In đồng, as stored, with the book's 0 decimals; the rate then stands at 1.
        {kDong, "312.500", "3.125.000", 3125000, QStringLiteral("đồng"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.currency);
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET CURRENCY_ID = %1, RATE = %2 WHERE ID = %3")
                 .arg(c.currency)
                 .arg(c.currency == kDollar ? 25000 : 1)
                 .arg(kVoucher));
        QStringList costs;
        const TVoucherCopyDone before = SetVoucherCopyDone([&](int) {
            for (const rpt::ReportDataSet *slot : module->rpt.DataSets())
                if (slot->UserName == QLatin1String("frxDBNXDetail") && slot->DataSet && slot->DataSet->RecordCount() > 0)
                    for (const char *field : {"UNITCOST", "TOTALCOST"})
                        costs << TQorDecimal::FromVariant(slot->DataSet->Cell(0, slot->DataSet->FindFieldIndex(QLatin1String(field))))
                                     .ToString();
        });
        const QString note = printed();
        SetVoucherCopyDone(before);
        EXPECT_EQ(costs, (c.currency == kDollar ? QStringList{"12.5", "125"} : QStringList{"312500", "3125000"}));
        EXPECT_TRUE(note.contains(QRegularExpression(QStringLiteral("Nước mắm Phú Quốc[^\\n]*\\s%1\\s+%2\\s*\\n")
                                                         .arg(QRegularExpression::escape(QString::fromLatin1(c.price)),
                                                              QRegularExpression::escape(QString::fromLatin1(c.amount))))))
            << note.toStdString();
        EXPECT_EQ(variable("CURRENCY2"), u'\'' + c.unit + u'\'');
        EXPECT_EQ(variable("SCURRENCY2"), u'\'' + VND(c.total, 3, c.unit, c.subUnit, 1, true) + u'\'');
    }
    // The dollars' words read as a person would write them.
    EXPECT_EQ(VND(125, 3, QStringLiteral("đô la"), QStringLiteral("xu"), 1, true), QStringLiteral("Một trăm hai mươi lăm đô la chẵn."));
}

} // namespace
