// Invoices saved through their form, read in the ledger grid: every row says what it is. A sale's
// revenue and tax lines carry no description of their own, so their rows show the invoice's; a
// purchase's goods lines show the goods, as they always have.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorMemo.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "support/AccountReportForm.h"

namespace invsave {

class InvoiceLedgerTest : public InvoiceSaveTest
{
protected:
    // The ledger grid of one account over the working period, its rows read.
    std::unique_ptr<TQorLedgerReportForm> ledger(qint64 AAccount)
    {
        return qortest::OpenAccountReport<TQorLedgerReportForm>(cnn(), 81, AAccount, periodStart, periodStart.addDays(27));
    }
    // The descriptions (column "NỘI DUNG") of the rows of voucher ACode.
    static QStringList descriptions(TQorLedgerReportForm &AForm, const QString &ACode)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r)
            if (AForm.grd->CellValue(4, r).toString() == ACode)
                out << AForm.grd->CellValue(6, r).toString();
        return out;
    }
    static QString code(qint64 AID)
    {
        return Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(AID)).toString();
    }
};

TEST_F(InvoiceLedgerTest, ASalesRowsShowTheInvoicesDescriptionAndAPurchasesTheGoods)
{
    auto sale = voucher(45, kCredit);
    lines(*sale, {{kRice, "10", "120000"}});
    ASSERT_FALSE(sale->memNAME->toPlainText().trimmed().isEmpty()) << "a sale comes with its default description";
    sale->memNAME->setPlainText(QStringLiteral("Bán gạo cho cửa hàng Hòa Bình"));
    saved(*sale);
    const qint64 saleID = sale->GetCardID();
    // The receivable the revenue line debits, and the payable the purchase's goods line credits.
    const qint64 receivable =
        Scalar(QStringLiteral("SELECT DEBITACCOUNT_ID FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND SERVICE_ID=10")
                   .arg(saleID))
            .toLongLong();
    ASSERT_GT(receivable, 0);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND NAME <> ''")
                         .arg(saleID))
                  .toInt(),
              0)
        << "the revenue and tax lines carry no description of their own";
    // Revenue (against 511) and VAT (against 3331): two rows, each with the invoice's description.
    const QStringList saleRows = descriptions(*ledger(receivable), code(saleID));
    EXPECT_EQ(saleRows, QStringList(2, QStringLiteral("Bán gạo cho cửa hàng Hòa Bình")));

    auto purchase = voucher(40, kCredit);
    lines(*purchase, {{kBeans, "5", "30000"}});
    saved(*purchase);
    const qint64 purchaseID = purchase->GetCardID();
    const qint64 payable =
        Scalar(QStringLiteral("SELECT CREDITACCOUNT_ID FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(purchaseID))
            .toLongLong();
    ASSERT_GT(payable, 0);
    const QStringList purchaseRows = descriptions(*ledger(payable), code(purchaseID));
    EXPECT_TRUE(purchaseRows.contains(QStringLiteral("Đậu xanh"))) << purchaseRows.join(u'|').toStdString();
    EXPECT_FALSE(purchaseRows.contains(QString())) << purchaseRows.join(u'|').toStdString();
}

} // namespace invsave
