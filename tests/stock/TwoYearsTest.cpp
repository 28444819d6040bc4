// A small firm's two years, typed through the vouchers' own forms as its bookkeeper would, with
// every figure worked by hand first: a year over three stores, in đồng and dollars, with goods
// kept by lot, first in first out and moving average, carried over into the next year and worked
// on there (returns of last year's purchases and sales, lot and first-in-first-out issues). The
// trial balance, the stock by store and lot, the partners' balances and the VAT are read back
// through the program's own reports in both years, as saved and after a recalculation.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorComboBox.h"
#include "db/QorCostRecalc.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "sales/invoice/QorInvoiceKinds.h"
#include "shell/QorCarryOver.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorStockBalances.h"
#include "stock/QorSalePayment.h"

namespace {

using namespace invsave;

// Three stores; goods kept by lot, first in first out and moving average (with VAT), moving
// average without VAT; a supplier and a customer who deal in dollars; the next year's period.
enum : int {
    kStore2 = 620, kStore3 = 621, kAverage = 620, kLayered = 621, kLots = 622, kPlainAverage = 623,
    kDollarSupplier = 620, kDollarCustomer = 620, kService = 701, kNextPeriod = 620
};

class TwoYearsTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (620, 'KHO2', 'Kho Gò Vấp'), (621, 'KHO3', 'Kho Thủ Đức');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID) VALUES"
            " (620, 'QUAT', 'Quạt điện Điện Cơ', 1, 1, 501, 501, 501, 5, 6, 10, 9, 11),"
            " (621, 'NOI', 'Nồi cơm Sunhouse', 1, 2, 501, 501, 501, 5, 6, 10, 9, 11),"
            " (622, 'THUOC', 'Thuốc bổ theo lô', 1, 4, 501, 501, 501, 5, 6, 10, 9, 11),"
            " (623, 'BANLA', 'Bàn là Philips', 1, 1, 501, 501, 501, NULL, 6, 10, 9, 11);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (620, 501, 501, 1, 1),"
            " (621, 501, 501, 1, 1), (622, 501, 501, 1, 1), (623, 501, 501, 1, 1);"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL) VALUES (620, 'NCCUSD', 'Pacific Trading', 0);"
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL) VALUES (620, 'KHUSD', 'Saigon Export', 0);"));
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        companyOptions();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = 1 WHERE ID = 1; DELETE FROM tblperiod WHERE ID = %1")
                 .arg(kNextPeriod));
        InvoiceSaveTest::TearDown();
    }
    // The firm's options: goods kept by lot, no stock below 0, purchases and sales writing their
    // stock vouchers, its books in đồng.
    static void companyOptions()
    {
        SessionInfo[lrPackageMethod] = 1;
        SessionInfo[lrAllowNegative] = 0;
        SessionInfo[lrImportIssueAuto] = 1;
        SessionInfo[lrCurrencyID] = 1;
    }

    QDate day(int ADay) const { return periodStart.addDays(ADay); }
    void on(TQorDateEdit *ABill, TQorDateEdit *APosted, int ADay) const
    {
        ABill->SetValue(day(ADay));
        APosted->SetValue(day(ADay));
    }

    // A stock voucher of the command (of type AType when given) on day ADay, of AStore (and
    // ASecond, the other store of a transfer), with one line of AQty of AItem (at APrice, of lot
    // ALot expiring AExpiry when given); its ID.
    qint64 stock(int ACommand, int AType, int ADay, int AStore, int ASecond, int AItem, const char *AQty,
                 const char *APrice = nullptr, const char *ALot = nullptr, const char *AExpiry = nullptr)
    {
        auto form = open(ACommand);
        if (AType > 0)
            form->cbbInvoiceType->SQLLookup()->SetID(AType);
        header(*form, 0, ACommand == 48 || ACommand == 99 ? kSupplier : ACommand == 49 ? kCustomer : 0);
        on(form->dedBILLDATE, form->dedPOSTEDDATE, ADay);
        form->ebtStock->SQLLookup()->SetID(AStore);
        if (ASecond > 0)
            form->ebtStockIssue->SQLLookup()->SetID(ASecond);
        item(*form, 1, AItem);
        if (ALot)
            type(*form, scPackage, 1, QString::fromLatin1(ALot));
        if (AExpiry)
            type(*form, scExpiredDate, 1, QString::fromLatin1(AExpiry));
        type(*form, scQty, 1, QString::fromLatin1(AQty));
        if (APrice)
            type(*form, scPrice, 1, QString::fromLatin1(APrice));
        sink.clear();
        save(*form);
        EXPECT_TRUE(texts().isEmpty()) << ADay << ' ' << texts().join(u'|').toStdString();
        ++saves;
        return form->GetCardID();
    }

    // An invoice on credit of the command (40 a purchase, 45 a sale) on day ADay from or to AStore
    // with one line of AQty of AItem at APrice; the lot ALot typed after the quantity, or before
    // it when ALotFirst; AMore for the rest.
    qint64 invoice(int ACommand, int ADay, int AStore, int AItem, const char *AQty, const char *APrice,
                   const char *ALot = nullptr, bool ALotFirst = false, const std::function<void(Form &)> &AMore = {})
    {
        auto form = voucher(ACommand, kCredit);
        on(form->dedBILLDATE, form->dedPOSTEDDATE, ADay);
        form->ebtStockIssue->SQLLookup()->SetID(AStore);
        goods(*form, 1, AItem);
        if (ALot && ALotFirst)
            typeIn(*form, icPackage, 1, QString::fromLatin1(ALot));
        typeIn(*form, icQty, 1, QString::fromLatin1(AQty));
        if (ALot && !ALotFirst)
            typeIn(*form, icPackage, 1, QString::fromLatin1(ALot));
        typeIn(*form, icPrice, 1, QString::fromLatin1(APrice));
        form->DoUpdateTotal();
        if (AMore)
            AMore(*form);
        saved(*form);
        ++saves;
        return form->GetCardID();
    }
    // The return of AQty of the first line of the purchase or sale AInvoice, picked through the
    // return's invoice lookup, on day ADay.
    qint64 returned(int ACommand, qint64 AInvoice, int ADay, const char *AQty)
    {
        auto form = voucher(ACommand, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        on(form->dedBILLDATE, form->dedPOSTEDDATE, ADay);
        form->ebtOrderID->SQLLookup()->SetID(AInvoice);
        EXPECT_TRUE(form->LineFilled(1)) << "the invoice's line is taken over";
        typeIn(*form, icQty, 1, QString::fromLatin1(AQty));
        form->DoUpdateTotal();
        saved(*form);
        ++saves;
        return form->GetCardID();
    }
    // A service bought (95) or sold (96) in dollars on day ADay, at the currency's rate.
    qint64 dollarService(int ACommand, int ADay, const char *ADollars)
    {
        auto form = voucher(ACommand, kCredit);
        form->ebtOBJECT_ID->SQLLookup()->SetID(ACommand == 95 ? kDollarSupplier : kDollarCustomer);
        on(form->dedBILLDATE, form->dedPOSTEDDATE, ADay);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        lines(*form, {{kService, "0", "0"}});
        typeIn(*form, icAmount, 1, QString::fromLatin1(ADollars));
        form->DoUpdateGrid(icAmount, 1, true);
        saved(*form);
        ++saves;
        return form->GetCardID();
    }
    // A receipt (46) or payment (41) in cash on day ADay of APaid against the invoice, in dollars
    // at ARate when one is given; the words it says on saving. What the voucher proposed to pay
    // is kept in proposed.
    QStringList settle(int ACommand, int ADay, int APartner, qint64 AInvoice, const char *APaid, int ARate = 0)
    {
        auto form = open<TfrmSalePayment>(ACommand);
        form->dedBILLDATE->SetValue(day(ADay));
        form->ebtAccountPayment_ID->SQLLookup()->SetID(1);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtOBJECT_ID->SQLLookup()->SetID(APartner);
        if (ARate > 0) {
            form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
            form->edtRATE->setText(QString::number(ARate));
            form->edtRATEExit();
        }
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, AInvoice);
        form->grdTK->EditCellDone(spInvoice, 1);
        proposed = form->Amount(spPayment, 1).ToString();
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCells(spPayment, 1, QString::fromLatin1(APaid));
        form->grdTK->EditCellDone(spPayment, 1);
        sink.clear();
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_GT(form->GetCardID(), 0) << AInvoice << ' ' << APaid;
        ++saves;
        const QStringList said = texts();
        sink.clear();
        return said;
    }

    TQorReportVars wholeYear() const
    {
        TQorReportVars vars;
        vars.Date1 = QDateTime(periodStart.addDays(-1), QTime());
        vars.Date2 = QDateTime(periodStart.addDays(60), QTime(23, 59, 59));
        return vars;
    }
    // The trial balance: each account's closing balance (debit less credit) by code, then both
    // sides' closing totals.
    QStringList trialBalance() const
    {
        std::unique_ptr<dac::DataSet> trial = OpenReportQuery(cnn(), GetTrialBalanceSQL(wholeYear(), true, true));
        QStringList balances;
        double debits = 0, credits = 0;
        for (trial->First(); !trial->Eof(); trial->Next()) {
            const double closing = trial->FieldByName(QStringLiteral("TCNO")).AsFloat() - trial->FieldByName(QStringLiteral("TCCO")).AsFloat();
            if (closing != 0)
                balances << trial->FieldByName(QStringLiteral("CODE")).AsString() + u' ' + QString::number(closing, 'f', 0);
            debits += trial->FieldByName(QStringLiteral("TCNO")).AsFloat();
            credits += trial->FieldByName(QStringLiteral("TCCO")).AsFloat();
        }
        balances.sort();
        balances << QStringLiteral("= %1 / %2").arg(QString::number(debits, 'f', 0), QString::number(credits, 'f', 0));
        return balances;
    }
    // The partners of the kind on the partners' balances report: "code balance".
    QStringList partners(TQorCardType AKind) const
    {
        TQorReportVars vars = wholeYear();
        vars.Objects.CardType = AKind;
        std::unique_ptr<dac::DataSet> rows = OpenReportQuery(cnn(), GetTotalObjectsSQL(vars, QString(), false));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("CODE")).AsString() + u' '
                    + QString::number(rows->FieldByName(QStringLiteral("TC")).AsFloat(), 'f', 0);
        out.sort();
        return out;
    }
    // The stock of the goods at the end of the year, store by store as the stock list shows it
    // (and lot by lot of ALots for goods kept by lot): "store lot quantity".
    QStringList stockOf(int AItem, const QStringList &ALots = {QString()}) const
    {
        const QDateTime end(periodStart.addDays(60), QTime(23, 59, 59));
        QStringList out;
        for (const QString &lot : ALots) {
            std::unique_ptr<TQorQuery> rows =
                ExecuteOrRaise(cnn(), GetItemBalanceSQL(cnn(), CurrentPeriodID, AItem, &end, 0, lot, QString(), true));
            for (rows->First(); !rows->Eof(); rows->Next()) {
                const double qty = rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat();
                if (qty != 0)
                    out << QStringLiteral("%1 %2 %3")
                               .arg(rows->FieldByName(QStringLiteral("STOCK_CODE")).AsString(), lot, QString::number(qty))
                               .simplified();
            }
        }
        out.sort();
        return out;
    }
    // The goods' stock card of each store over the year, as the stock card report closes it:
    // "store quantity @ value", for the stores where something is left.
    QStringList valueOf(int AItem) const
    {
        QStringList out;
        for (const auto &[store, code] : {std::pair{int(kStore), "KHO1"}, std::pair{int(kStore2), "KHO2"},
                                          std::pair{int(kStore3), "KHO3"}}) {
            TQorReportVars vars = wholeYear();
            vars.Inventory.ID = AItem;
            vars.Stock.ID = store;
            std::unique_ptr<TQorQuery> lines = ExecuteOrRaise(cnn(), GetNXTDetailsSQL(vars, false));
            const TStockCardBalance closing = FillNXTRunningBalances(*lines, TQorDecimal(), TQorDecimal());
            if (!closing.Qty.IsZero() || !closing.Value.IsZero())
                out << QStringLiteral("%1 %2 @ %3").arg(QString::fromLatin1(code), closing.Qty.ToString(), closing.Value.ToString());
        }
        return out;
    }
    // What each lot of the goods is worth on the stock account, by store: "store lot value".
    static QStringList lotValues(int AItem)
    {
        QStringList out;
        auto q = Admin().Query(QStringLiteral(
            "SELECT s.CODE, sr.PACKAGE, 0+SUM(IF(sr.DEBITACCOUNT_ID = 6, sr.AMOUNT, -sr.AMOUNT)) FROM tblstockreceive sr JOIN"
            " tblinvoiceheader h ON h.ID = sr.INVOICEHEADER_ID JOIN tblstock s ON s.ID = sr.STOCK_ID WHERE sr.ITEM_ID = %1 AND"
            " h.PERIOD_ID = %2 AND 6 IN (sr.DEBITACCOUNT_ID, sr.CREDITACCOUNT_ID) GROUP BY s.CODE, sr.PACKAGE ORDER BY 1, 2")
                                   .arg(AItem)
                                   .arg(CurrentPeriodID));
        for (q->First(); !q->Eof(); q->Next())
            out << QStringLiteral("%1 %2 %3").arg(q->Fields(0).AsString(), q->Fields(1).AsString(),
                                                   TQorDecimal::FromVariant(q->Fields(2).Value()).ToString());
        return out;
    }
    void recalculate()
    {
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
    }
    // The lines a voucher (and those linked to it) leave, debits less credits by account code.
    static QString netOf(qint64 AID)
    {
        const QString sides = QStringLiteral(
            "SELECT DEBITACCOUNT_ID AS ACC, AMOUNT AS N FROM %1 WHERE INVOICEHEADER_ID IN (%2) UNION ALL "
            "SELECT CREDITACCOUNT_ID, -AMOUNT FROM %1 WHERE INVOICEHEADER_ID IN (%2)");
        const QString vouchers =
            QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE ID = %1 OR INVOICELINK_ID = %1").arg(AID);
        return rows(QStringLiteral("SELECT a.CODE, 0+SUM(N) FROM (%1 UNION ALL %2) t INNER JOIN tblaccount a ON a.ID = t.ACC "
                                   "GROUP BY a.CODE HAVING SUM(N) <> 0 ORDER BY a.CODE")
                        .arg(sides.arg(QStringLiteral("tbljournaldetails"), vouchers),
                             sides.arg(QStringLiteral("tblstockreceive"), vouchers)));
    }

    int saves = 0;
    QString proposed;
};

// The first year, day by day (S1 store KHO1, S2 KHO2, S3 KHO3; NCC01 and KH01 deal in đồng,
// NCCUSD and KHUSD in dollars; VAT 10 %):
//  1 S1 receives lot A1 of the lot goods, 10 @ 100,000 (expiring 30/06/2026): 1,000,000;
//  1 S1 receives lot B2, 10 @ 140,000 (31/12/2026): 1,400,000 (both from NCC01, no VAT);
//  2 S2 buys 6 first-in-first-out pots @ 100,000 = 600,000 + VAT 60,000 = 660,000 (invoice P1);
//  3 S2 buys 10 pots @ 120,000 = 1,200,000 + VAT 120,000 = 1,320,000 (invoice P2);
//  4 2 pots move from S2 to S3 at the first layer's 100,000: 200,000;
//  5 S3 sells 1 pot @ 150,000 + 15,000 (invoice S1), cost 100,000;
//  5 S3 buys 10 fans (moving average) @ 100,000 less 100,000 on the header = 900,000 + VAT
//    10 % 90,000 = 990,000 (invoice P3): the fans cost 90,000 each;
//  6 S1 sells 4 of lot B2 @ 200,000, the lot typed after the quantity: 800,000 + 80,000 (invoice
//    S2), cost 4 x 140,000 = 560,000;
//  7 S1 sells 3 of lot A1 @ 180,000, the lot typed before the quantity: 540,000 + 54,000 (invoice
//    S3), cost 3 x 100,000 = 300,000;
//  8, 9 S1 receives irons (moving average, no VAT) 10 @ 100,000 and 10 @ 130,000 from NCC01:
//    2,300,000 / 20 = 115,000 each;
// 10 S1 sends 5 of the irons bought at 130,000 back to NCC01 on the stock voucher (type 3) at the
//    price typed, 130,000: they leave at the value they came in at, Dr 331 / Cr 1561 5 x 130,000 =
//    650,000 (not the 575,000 of the average); the 15 left are worth 2,300,000 - 650,000 =
//    1,650,000, 110,000 each;
// 11 S1 issues 3 irons for its own use: 3 x 110,000 = 330,000 to 632;
// 12 P1 paid 660,000; S1 received 165,000; 13 S2 received 500,000 of its 880,000;
// 14 NCCUSD bills a service of 100 USD at 25,000 = 2,500,000 (Dr 642);
// 15 NCCUSD paid 120 USD at 25,200 = 3,024,000: 100 USD settle the invoice, 2,500,000 on 331 and
//    100 x 200 = 20,000 lost on 635; the 20 USD beyond are an advance at the payment's rate, 20 x
//    25,200 = 504,000 more on 331 (Dr 331 3,004,000), and the voucher says so;
// 16 NCCUSD refunds the 20 USD at 25,200: Dr 111 / Cr 331 504,000, 331 at 0 in both currencies;
// 14 KHUSD is billed a service of 100 USD at 25,000 = 2,500,000 (Cr 5111);
// 15 KHUSD pays 150 USD at 26,000 = 3,900,000: 131 less 2,500,000 + 50 x 26,000 = 3,800,000, 515
//    100 x 1,000 = 100,000; 16 the 50 USD refunded at 26,000: Dr 131 / Cr 111 1,300,000;
// 17 KHUSD is billed 110 USD at 25,000 = 2,750,000; 18 pays 60 USD at 25,500 = 1,530,000: 131
//    less 1,500,000, 515 30,000; 19 gets 10 USD back at 25,300 = 253,000: the invoice owes 10
//    USD again at its rate, Dr 131 250,000, 635 3,000; 20 the receipt proposes the 60 USD owed and
//    they are paid at 25,300 = 1,518,000: 131 less 1,500,000, 515 18,000 (a net gain of 30,000 +
//    18,000 - 3,000 = 45,000), 131 at 0 in both currencies;
// 21 2 irons move from S1 to S3 (typed on the receipt side) at 110,000: 220,000;
// 22 S3 sells its last pot @ 150,000 + 15,000 (invoice S4), cost 100,000;
// 24 S3 received 594,000; 25 P2 paid 1,000,000 of 1,320,000;
// 26 S1 issues 1 of lot A1 for its own use, the lot named on the stock voucher: 100,000.
// Balances at the year's end, debit less credit:
// - 1561 2,400,000 + 600,000 + 1,200,000 - 100,000 + 900,000 - 560,000 - 300,000 + 1,000,000 +
//   1,300,000 - 650,000 - 330,000 - 100,000 - 100,000 = 5,260,000; by store: S1 lot A1 6 @
//   100,000 = 600,000, lot B2 6 @ 140,000 = 840,000, irons 10 @ 110,000 = 1,100,000; S2 pots 4 @
//   100,000 + 10 @ 120,000 = 1,600,000; S3 fans 10 @ 90,000 = 900,000, irons 2 @ 110,000 =
//   220,000; 600,000 + 840,000 + 1,100,000 + 1,600,000 + 900,000 + 220,000 = 5,260,000;
// - 632 100,000 + 560,000 + 300,000 + 330,000 + 100,000 + 100,000 = 1,490,000;
// - 1331 60,000 + 120,000 + 90,000 = 270,000 (VAT paid); 33311 -(15,000 + 80,000 + 54,000 +
//   15,000) = -164,000 (VAT owed);
// - 331 NCC01 -(2,400,000 + 660,000 + 1,320,000 + 990,000 + 1,000,000 + 1,300,000) + 650,000 +
//   660,000 + 1,000,000 = -5,360,000; NCCUSD -2,500,000 + 3,004,000 - 504,000 = 0 (the partners'
//   report lists both dollar partners at 0);
// - 131 KH01 165,000 + 880,000 + 594,000 + 165,000 - 165,000 - 500,000 - 594,000 = 545,000;
//   KHUSD 2,500,000 - 3,800,000 + 1,300,000 + 2,750,000 - 1,500,000 + 250,000 - 1,500,000 = 0;
// - 5111 -(150,000 + 800,000 + 540,000 + 150,000 + 2,500,000 + 2,750,000) = -6,890,000;
// - 642 2,500,000; 635 20,000 + 3,000 = 23,000; 515 -(100,000 + 30,000 + 18,000) = -148,000;
// - 111 -660,000 + 165,000 + 500,000 - 3,024,000 + 504,000 + 3,900,000 - 1,300,000 + 1,530,000 -
//   253,000 + 1,518,000 + 594,000 - 1,000,000 = 2,474,000.
// Debits 5,260,000 + 1,490,000 + 270,000 + 545,000 + 2,500,000 + 23,000 + 2,474,000 = 12,562,000
// = credits 5,360,000 + 6,890,000 + 164,000 + 148,000.
//
// The carry-over opens the second year with each store's stock as it closed: S1's lots A1 and B2
// apart, S2's two layers of pots apart, the rest one line each. The second year:
//  1 S2 sends back 3 of P2's pots (bought @ 120,000): Dr 331 396,000, Cr 1561 360,000 (the
//    layer they came in with, nothing on 632), Cr 1331 36,000;
//  2 S2 sells 4 pots @ 150,000 + 60,000 (invoice S5): first in, the 4 of 100,000 = 400,000;
//    3 S5 received 660,000;
//  3 S3 sends back 4 of P3's fans: they came in at 90,000 after the header's discount, and the
//    discount's share comes back: Dr 331 4 x 99,000 = 396,000, Cr 1561 360,000, Cr 1331 36,000;
//  4 S3 sells its 6 fans left @ 150,000 + 90,000 (invoice S6): 6 x 90,000 = 540,000;
//  5 S1 issues 2 of lot B2 for its own use, the lot named: 2 x 140,000 = 280,000;
//  6 S1 sells 3 of lot A1 @ 200,000 + 60,000 (invoice S7): 300,000;
//  7 KH01 brings back last year's pot of S4 to S3: Dr 531 150,000, Dr 33311 15,000, Cr 131
//    165,000; the pot comes back at the 100,000 it left with (Dr 1561 / Cr 632);
//  9 2 pots move from S2 to S1 at their layer's 120,000: 240,000;
// 10 S1 sends 2 more of the irons of 130,000 back to NCC01 on the stock voucher at that price: Dr
//    331 / Cr 1561 260,000; the 8 left are worth 1,100,000 - 260,000 = 840,000.
// The second year's own balances (only the stock is carried over; the partners' and accounts'
// openings are the bookkeeper's to enter, and the trial balance shows the carried stock without
// them):
// - 1561 5,260,000 - 360,000 - 400,000 - 360,000 - 540,000 - 280,000 - 300,000 + 100,000 -
//   240,000 + 240,000 - 260,000 = 2,860,000; by store: S1 lot A1 3 = 300,000, lot B2 4 =
//   560,000, irons 8 = 840,000, pots 2 @ 120,000 = 240,000; S2 pots 5 @ 120,000 = 600,000; S3
//   irons 2 = 220,000, the pot brought back 100,000: 2,860,000;
// - 632 400,000 + 540,000 + 280,000 + 300,000 - 100,000 = 1,420,000;
// - 331 NCC01 396,000 + 396,000 + 260,000 = 1,052,000 (debit); 1331 -72,000;
// - 131 KH01 660,000 + 990,000 + 660,000 - 165,000 - 660,000 = 1,485,000;
// - 5111 -(600,000 + 900,000 + 600,000) = -2,100,000; 33311 -(60,000 + 90,000 + 60,000) + 15,000
//   = -195,000; 531 150,000; 111 660,000.
// Debits 2,860,000 + 1,420,000 + 1,052,000 + 1,485,000 + 150,000 + 660,000 = 7,627,000; credits
// 72,000 + 2,100,000 + 195,000 = 2,367,000: the 5,260,000 between is the carried stock.
TEST_F(TwoYearsTest, TwoYearsAgreeWithTheFiguresWorkedByHand)
{
    // The first year.
    stock(48, 0, 1, kStore, 0, kLots, "10", "100000", "A1", "30/06/2026");
    stock(48, 0, 1, kStore, 0, kLots, "10", "140000", "B2", "31/12/2026");
    const qint64 p1 = invoice(40, 2, kStore2, kLayered, "6", "100000");
    const qint64 p2 = invoice(40, 3, kStore2, kLayered, "10", "120000");
    stock(100, 10, 4, kStore2, kStore3, kLayered, "2");
    const qint64 s1 = invoice(45, 5, kStore3, kLayered, "1", "150000");
    const qint64 p3 = invoice(40, 5, kStore3, kAverage, "10", "100000", nullptr, false,
                              [](Form &AForm) { leave(AForm.edtDISCOUNTING, QStringLiteral("100000")); });
    const qint64 s2 = invoice(45, 6, kStore, kLots, "4", "200000", "B2", false);
    const qint64 s3 = invoice(45, 7, kStore, kLots, "3", "180000", "A1", true);
    stock(48, 0, 8, kStore, 0, kPlainAverage, "10", "100000");
    stock(48, 0, 9, kStore, 0, kPlainAverage, "10", "130000");
    const qint64 ironsBack = stock(99, 0, 10, kStore, 0, kPlainAverage, "5", "130000");
    stock(100, 0, 11, kStore, 0, kPlainAverage, "3");
    EXPECT_TRUE(settle(41, 12, kSupplier, p1, "660000").isEmpty());
    EXPECT_TRUE(settle(46, 12, kCustomer, s1, "165000").isEmpty());
    EXPECT_TRUE(settle(46, 13, kCustomer, s2, "500000").isEmpty());
    const qint64 bought = dollarService(95, 14, "100");
    EXPECT_EQ(settle(41, 15, kDollarSupplier, bought, "120", 25200).size(), 1) << "the advance is told";
    EXPECT_TRUE(settle(41, 16, kDollarSupplier, bought, "-20", 25200).isEmpty());
    const qint64 sold = dollarService(96, 14, "100");
    EXPECT_EQ(settle(46, 15, kDollarCustomer, sold, "150", 26000).size(), 1) << "the advance is told";
    EXPECT_TRUE(settle(46, 16, kDollarCustomer, sold, "-50", 26000).isEmpty());
    const qint64 soldAgain = dollarService(96, 17, "110");
    EXPECT_TRUE(settle(46, 18, kDollarCustomer, soldAgain, "60", 25500).isEmpty());
    EXPECT_TRUE(settle(46, 19, kDollarCustomer, soldAgain, "-10", 25300).isEmpty());
    EXPECT_TRUE(settle(46, 20, kDollarCustomer, soldAgain, "60", 25300).isEmpty());
    EXPECT_EQ(proposed, QStringLiteral("60")) << "110 - 60 + 10 USD owed";
    stock(98, 15, 21, kStore3, kStore, kPlainAverage, "2");
    const qint64 s4 = invoice(45, 22, kStore3, kLayered, "1", "150000");
    EXPECT_TRUE(settle(46, 24, kCustomer, s3, "594000").isEmpty());
    EXPECT_TRUE(settle(41, 25, kSupplier, p2, "1000000").isEmpty());
    stock(100, 0, 26, kStore, 0, kLots, "1", nullptr, "A1");
    EXPECT_EQ(saves, 31) << "the first year's vouchers";

    EXPECT_EQ(netOf(s2), QStringLiteral("131 880000 | 1561 -560000 | 33311 -80000 | 5111 -800000 | 632 560000"));
    EXPECT_EQ(netOf(s3), QStringLiteral("131 594000 | 1561 -300000 | 33311 -54000 | 5111 -540000 | 632 300000"));
    EXPECT_EQ(netOf(ironsBack), QStringLiteral("1561 -650000 | 331 650000"));
    EXPECT_EQ(netOf(p3), QStringLiteral("1331 90000 | 1561 900000 | 331 -990000"));
    const QStringList firstYear{
        QStringLiteral("111 2474000"),   QStringLiteral("131 545000"),   QStringLiteral("1331 270000"),
        QStringLiteral("1561 5260000"),  QStringLiteral("331 -5360000"), QStringLiteral("33311 -164000"),
        QStringLiteral("5111 -6890000"), QStringLiteral("515 -148000"),  QStringLiteral("632 1490000"),
        QStringLiteral("635 23000"),     QStringLiteral("642 2500000"),  QStringLiteral("= 12562000 / 12562000")};
    for (const bool recalculated : {false, true}) {
        SCOPED_TRACE(recalculated ? "the first year recalculated" : "the first year as saved");
        if (recalculated)
            recalculate();
        EXPECT_EQ(trialBalance(), firstYear);
        EXPECT_EQ(partners(ctSupplier), (QStringList{QStringLiteral("NCC01 5360000"), QStringLiteral("NCCUSD 0")}));
        EXPECT_EQ(partners(ctCustomer), (QStringList{QStringLiteral("KH01 545000"), QStringLiteral("KHUSD 0")}));
        EXPECT_EQ(stockOf(kLots, {QStringLiteral("A1"), QStringLiteral("B2")}),
                  (QStringList{QStringLiteral("KHO1 A1 6"), QStringLiteral("KHO1 B2 6")}));
        EXPECT_EQ(lotValues(kLots), (QStringList{QStringLiteral("KHO1 A1 600000"), QStringLiteral("KHO1 B2 840000")}));
        EXPECT_EQ(valueOf(kLots), (QStringList{QStringLiteral("KHO1 12 @ 1440000")}));
        EXPECT_EQ(stockOf(kLayered), (QStringList{QStringLiteral("KHO2 14")}));
        EXPECT_EQ(valueOf(kLayered), (QStringList{QStringLiteral("KHO2 14 @ 1600000")}));
        EXPECT_EQ(stockOf(kAverage), (QStringList{QStringLiteral("KHO3 10")}));
        EXPECT_EQ(valueOf(kAverage), (QStringList{QStringLiteral("KHO3 10 @ 900000")}));
        EXPECT_EQ(stockOf(kPlainAverage), (QStringList{QStringLiteral("KHO1 10"), QStringLiteral("KHO3 2")}));
        EXPECT_EQ(valueOf(kPlainAverage), (QStringList{QStringLiteral("KHO1 10 @ 1100000"), QStringLiteral("KHO3 2 @ 220000")}));
    }

    // The carry-over, as the carry-over card runs it, into the next year.
    const QDate nextStart = periodStart.addYears(1);
    Exec(QStringLiteral("INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED) VALUES (%1, 'Năm %2', '%2', '%3', 12, 0)")
             .arg(kNextPeriod)
             .arg(nextStart.year())
             .arg(nextStart.toString(Qt::ISODate)));
    cnn().StartTransaction();
    ASSERT_TRUE(CarryOverToNewPeriod(cnn(), kNextPeriod, 0, QDateTime(periodStart, QTime()), QDateTime(nextStart, QTime()),
                                     nullptr));
    cnn().Commit();
    LoadCompanyInfo(&cnn());
    ASSERT_EQ(CurrentPeriodID, int(kNextPeriod));
    periodStart = SessionInfo[lrPeriodStart].toDate();
    ASSERT_EQ(periodStart, nextStart);
    companyOptions();
    EXPECT_EQ(trialBalance(), (QStringList{QStringLiteral("1561 5260000"), QStringLiteral("= 5260000 / 0")}))
        << "the carried stock alone";
    EXPECT_EQ(lotValues(kLots), (QStringList{QStringLiteral("KHO1 A1 600000"), QStringLiteral("KHO1 B2 840000")}));
    EXPECT_EQ(valueOf(kLayered), (QStringList{QStringLiteral("KHO2 14 @ 1600000")})) << "both layers carried";

    // The second year.
    saves = 0;
    const qint64 potsBack = returned(40, p2, 1, "3");
    const qint64 s5 = invoice(45, 2, kStore2, kLayered, "4", "150000");
    EXPECT_TRUE(settle(46, 3, kCustomer, s5, "660000").isEmpty());
    const qint64 fansBack = returned(40, p3, 3, "4");
    invoice(45, 4, kStore3, kAverage, "6", "150000");
    const qint64 lotIssue = stock(100, 0, 5, kStore, 0, kLots, "2", nullptr, "B2");
    invoice(45, 6, kStore, kLots, "3", "200000", "A1", false);
    const qint64 potBack = returned(45, s4, 7, "1");
    stock(100, 10, 9, kStore2, kStore, kLayered, "2");
    const qint64 ironsBackAgain = stock(99, 0, 10, kStore, 0, kPlainAverage, "2", "130000");
    EXPECT_EQ(saves, 10) << "the second year's vouchers";

    EXPECT_EQ(netOf(potsBack), QStringLiteral("1331 -36000 | 1561 -360000 | 331 396000"));
    EXPECT_EQ(netOf(s5), QStringLiteral("131 660000 | 1561 -400000 | 33311 -60000 | 5111 -600000 | 632 400000"));
    EXPECT_EQ(netOf(fansBack), QStringLiteral("1331 -36000 | 1561 -360000 | 331 396000"));
    EXPECT_EQ(netOf(lotIssue), QStringLiteral("1561 -280000 | 632 280000"));
    EXPECT_EQ(netOf(ironsBackAgain), QStringLiteral("1561 -260000 | 331 260000"));
    EXPECT_EQ(netOf(potBack), QStringLiteral("131 -165000 | 1561 100000 | 33311 15000 | 531 150000 | 632 -100000"));
    const QStringList secondYear{
        QStringLiteral("111 660000"),     QStringLiteral("131 1485000"),  QStringLiteral("1331 -72000"),
        QStringLiteral("1561 2860000"),   QStringLiteral("331 1052000"),  QStringLiteral("33311 -195000"),
        QStringLiteral("5111 -2100000"),  QStringLiteral("531 150000"),   QStringLiteral("632 1420000"),
        QStringLiteral("= 7627000 / 2367000")};
    for (const bool recalculated : {false, true}) {
        SCOPED_TRACE(recalculated ? "the second year recalculated" : "the second year as saved");
        if (recalculated)
            recalculate();
        EXPECT_EQ(trialBalance(), secondYear);
        EXPECT_EQ(partners(ctSupplier), (QStringList{QStringLiteral("NCC01 -1052000")}));
        EXPECT_EQ(partners(ctCustomer), (QStringList{QStringLiteral("KH01 1485000")}));
        EXPECT_EQ(stockOf(kLots, {QStringLiteral("A1"), QStringLiteral("B2")}),
                  (QStringList{QStringLiteral("KHO1 A1 3"), QStringLiteral("KHO1 B2 4")}));
        EXPECT_EQ(lotValues(kLots), (QStringList{QStringLiteral("KHO1 A1 300000"), QStringLiteral("KHO1 B2 560000")}));
        EXPECT_EQ(valueOf(kLots), (QStringList{QStringLiteral("KHO1 7 @ 860000")}));
        EXPECT_EQ(stockOf(kLayered), (QStringList{QStringLiteral("KHO1 2"), QStringLiteral("KHO2 5"), QStringLiteral("KHO3 1")}));
        EXPECT_EQ(valueOf(kLayered), (QStringList{QStringLiteral("KHO1 2 @ 240000"), QStringLiteral("KHO2 5 @ 600000"),
                                                  QStringLiteral("KHO3 1 @ 100000")}));
        EXPECT_EQ(stockOf(kAverage), QStringList{});
        EXPECT_EQ(valueOf(kAverage), QStringList{});
        EXPECT_EQ(stockOf(kPlainAverage), (QStringList{QStringLiteral("KHO1 8"), QStringLiteral("KHO3 2")}));
        EXPECT_EQ(valueOf(kPlainAverage), (QStringList{QStringLiteral("KHO1 8 @ 840000"), QStringLiteral("KHO3 2 @ 220000")}));
    }
}

} // namespace
