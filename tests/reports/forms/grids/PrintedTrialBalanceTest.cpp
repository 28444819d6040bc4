// The trial balance printed from its window holds the very lines the window shows, over a December
// with dollar settlements: a dollar receipt and a dollar payment write their exchange differences
// (515, 635) on lines without a store, as the payment form does, beside a general journal line,
// a capital line and a service sold of no store, and the goods vouchers of two stores. Every
// figure is worked out by hand below.
#include "reports/engine/ReportDatabase.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCardRecord.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorTrialBalanceGrid.h"
#include "util/QorDecimal.h"

#include <QListWidget>
#include <QPushButton>

#include <map>

namespace qortest {
namespace printedtrialbalance {

// Accounts of the template: 3 receivable (131), 4 payable (331), 5 cash (1111), 6 goods (1561),
// 8 expenses (642), 9 revenue (5111), 19 capital (411), 21 service revenue (5113); the exchange
// accounts are added.
constexpr int kReceivable = 3, kPayable = 4, kCash = 5, kGoods = 6, kExpense = 8, kRevenue = 9, kCapital = 19,
              kServices = 21;
constexpr int kGain = 9515, kLoss = 9635;
// Store 6 "Kho hàng hóa" comes with the template; store 7 is added.
constexpr int kMainStore = 6, kOtherStore = 7, kNoStore = 0;

class PrintedTrialBalance : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        RegisterReportForms();
        RegisterFinancialReportForms();
        RegisterTrialBalanceForms();
        RegisterFinanceReportRunners();
        Exec(QStringLiteral("INSERT INTO tblstock (ID, NAME, CODE, INACTIVE) VALUES (7, 'Kho phụ', 'KHO00007', 0)"));
        Exec(QStringLiteral("INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID, ISHEADER, NOTE, INACTIVE) VALUES "
                            "(%1, 'Doanh thu hoạt động tài chính', '515', 20, 0, '', 0), "
                            "(%2, 'Chi phí tài chính', '635', 21, 0, '', 0)")
                 .arg(kGain)
                 .arg(kLoss));
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES (9901, 'GAO', 'Gạo tám thơm', 1, 0)"));
        // November: capital of 10,000,000 paid into the cash (no store); 100 USD of goods sold on
        // credit from store 6 at 25,000 (2,500,000); 200 USD of goods bought on credit into
        // store 7 at 25,000 (5,000,000).
        voucher(210, "2025-11-03", "GV01", kNoStore);
        journal(210, kCash, kCapital, "10000000", kNoStore);
        voucher(220, "2025-11-20", "BH01", kMainStore);
        goods(9901, 220, kReceivable, kRevenue, "2500000", kMainStore);
        voucher(230, "2025-11-25", "MH01", kOtherStore);
        goods(9902, 230, kGoods, kPayable, "5000000", kOtherStore);
        // December, IDs against posting order.
        // The customer pays the 100 USD at 25,400: 2,540,000 into the cash, 2,500,000 closing the
        // debt (store 6) and the gain of 40,000 on a line of no store.
        voucher(150, "2025-12-05", "PT01", kMainStore);
        journal(150, kCash, kReceivable, "2500000", kMainStore);
        journal(150, kCash, kGain, "40000", kNoStore);
        // The supplier is paid the 200 USD at 25,150: 5,030,000 out of the cash, 5,000,000
        // closing the debt (store 7) and the loss of 30,000 on a line of no store.
        voucher(140, "2025-12-10", "PC01", kOtherStore);
        journal(140, kPayable, kCash, "5000000", kOtherStore);
        journal(140, kLoss, kCash, "30000", kNoStore);
        // A general journal voucher: 120,000 of expenses paid in cash, no store.
        voucher(130, "2025-12-15", "CT01", kNoStore);
        journal(130, kExpense, kCash, "120000", kNoStore);
        // Goods sold: 600,000 on credit from store 7, 900,000 for cash from store 6.
        voucher(120, "2025-12-18", "BH02", kOtherStore);
        goods(9903, 120, kReceivable, kRevenue, "600000", kOtherStore);
        voucher(110, "2025-12-20", "BH03", kMainStore);
        goods(9904, 110, kCash, kRevenue, "900000", kMainStore);
        // A service of 200,000 sold for cash on a line of no store.
        voucher(100, "2025-12-22", "BH04", kNoStore);
        goods(9905, 100, kCash, kServices, "200000", kNoStore);
    }

protected:
    static QString storeOf(int AStore) { return AStore ? QString::number(AStore) : QStringLiteral("NULL"); }
    static void voucher(int AID, const char *ADay, const char *ACode, int AStore)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME, STOCK_ID) VALUES (%1, 1, 1, '%2', '%2', 3, 3, '%3', 'Chứng từ %3', %4)")
                 .arg(AID)
                 .arg(QString::fromLatin1(ADay), QString::fromLatin1(ACode), storeOf(AStore)));
    }
    static void journal(int AVoucher, int ADebit, int ACredit, const char *AAmount, int AStore)
    {
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, STOCK_ID) "
                            "VALUES (%1, %2, %3, %4, %5)")
                 .arg(AVoucher)
                 .arg(ADebit)
                 .arg(ACredit)
                 .arg(QString::fromLatin1(AAmount), storeOf(AStore)));
    }
    static void goods(int AID, int AVoucher, int ADebit, int ACredit, const char *AAmount, int AStore)
    {
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (%1, %2, 9901, 1, 1, %3, %3, %4, %5, %6, 0)")
                 .arg(AID)
                 .arg(AVoucher)
                 .arg(QString::fromLatin1(AAmount), storeOf(AStore))
                 .arg(ADebit)
                 .arg(ACredit));
    }

    void SetUp() override
    {
        ReportDatabase::SetUp();
        sinkInUse = std::make_unique<ui::ScopedMessageSink>(sink);
        savedStores = UserStockIDList;
    }
    void TearDown() override
    {
        UserStockIDList = savedStores;
        sinkInUse.reset();
        ReportDatabase::TearDown();
    }

    // A cell as the tests read it: a number without trailing zeros, a text as it stands.
    static QString cellText(const QVariant &AValue)
    {
        bool number = false;
        AValue.toString().toDouble(&number);
        return number ? TQorDecimal::FromVariant(AValue).ToString() : AValue.toString();
    }

    // The window's rows: STT, code, name and the six figures.
    static QStringList screenRows(TfrmQorReportCustomForm &AForm)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r) {
            QStringList cells;
            for (int c : {2, 3, 4, 5, 6, 7, 8, 9, 10})
                cells << cellText(AForm.grd->CellValue(c, r));
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }

    // The preview's data rows, each the values of its band's memos from left to right.
    static QStringList printedRows(const rpt::PreparedReport &APrepared)
    {
        std::map<int, std::map<qreal, QString>> rows;
        for (const rpt::PreparedPage &page : APrepared.pages)
            for (const rpt::PreparedItem &item : page.items)
                if (item.bandKind == rpt::BandKind::MasterData && item.kind == rpt::PreparedItem::Kind::Text)
                    rows[item.bandRow][item.rect.x()] = item.value.isValid() ? cellText(item.value) : item.text;
        QStringList out;
        for (const auto &[band, cells] : rows) {
            QStringList row;
            for (const auto &[x, text] : cells)
                row << text;
            out << row.join(QStringLiteral(" | "));
        }
        return out;
    }

    // The trial balance window of December.
    std::unique_ptr<TQorTrialBalanceReportForm> openDecember()
    {
        auto form = MakeReportForm<TQorTrialBalanceReportForm>(82);
        TQorSmallChoiceDate *chooser = form->FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(QDate(2025, 12, 1));
        chooser->SetEndDate(QDate(2025, 12, 31));
        form->TransCard->DoRefresh();
        return form;
    }

    // The window's filter with the one store named ticked, as a user chooses it.
    static void chooseStore(TfrmQorReportCustomForm &AForm, const QString &AStoreName)
    {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &ADialog) {
            auto *filter = qobject_cast<TfrmFilterBuilder *>(&ADialog);
            if (!filter) {
                ADialog.reject();
                return;
            }
            TQorCheckListEdit &stores = *filter->cklStock;
            stores.DoCheckAll(Qt::Unchecked, true, true);
            for (int i = 0; i < stores.Count(); ++i)
                if (stores.ListWidget()->item(i)->text() == AStoreName)
                    stores.SetChecked(i, true);
            filter->QorCardRecord1->RecordButton()->click();
        });
        AForm.acAdvancedFiler->trigger();
        EXPECT_EQ(runner.opened(), 1);
    }

    // The print menu's preview of the window, read from the preview it opens.
    QStringList previewRows(TfrmQorReportCustomForm &AForm)
    {
        QStringList rows;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            if (qobject_cast<rpt::ReportPreview *>(&ADialog))
                rows = printedRows(module->rpt.Prepared());
            ADialog.done(0);
        });
        ui::ScopedModalRunner inUse(runner);
        AForm.mnPrintPreview->trigger();
        EXPECT_EQ(runner.opened(), 1) << "the preview alone";
        return rows;
    }

    ui::RecordingMessageSink sink;
    std::unique_ptr<ui::ScopedMessageSink> sinkInUse;
    QString savedStores;
};

// December's trial balance on the screen and in its print preview, line by line and equal to the
// hand figures, for all stores, for store 6 chosen and for a clerk of store 6.
//
// All stores, by account (opening before 1 December, then the month's debits and credits):
//   1111: opens 10,000,000 (capital); debits 2,500,000 (PT01) + 40,000 (gain) + 900,000 (BH03)
//         + 200,000 (BH04) = 3,640,000; credits 5,000,000 (PC01) + 30,000 (loss) + 120,000
//         (CT01) = 5,150,000; closes 10,000,000 + 3,640,000 - 5,150,000 = 8,490,000.
//   131:  opens 2,500,000; debits 600,000 (BH02); credits 2,500,000; closes 600,000.
//   1561: opens and closes 5,000,000.  331: opens 5,000,000 credit, debits 5,000,000, closes 0.
//   411:  10,000,000 credit.  5111: opens 2,500,000 credit, credits 600,000 + 900,000 =
//         1,500,000, closes 4,000,000 credit.  5113: 200,000 credit.  515: 40,000 credit.
//   635:  30,000.  642: 120,000.
//   Debits 3,640,000 + 600,000 + 5,000,000 + 30,000 + 120,000 = 9,390,000 = credits
//   5,150,000 + 2,500,000 + 1,500,000 + 200,000 + 40,000.
// Store 6: its lines only: 1111 takes 2,500,000 + 900,000 = 3,400,000; 131 opens 2,500,000 and
//   is paid; 5111 opens 2,500,000 and takes 900,000 (3,400,000). No 515: that line is no store's.
// A clerk of store 6, every store of his list ticked: store 6 and the lines of no store, never
//   store 7: 1111 opens 10,000,000, debits 3,640,000, credits 30,000 + 120,000 = 150,000,
//   closes 13,490,000; no 1561 or 331 (store 7's goods and payment); 411, 5113, 515, 635 and
//   642 as for all stores. Debits 3,640,000 + 30,000 + 120,000 = 3,790,000 = credits 150,000 +
//   2,500,000 + 900,000 + 200,000 + 40,000.
TEST_F(PrintedTrialBalance, PrintPreviewHoldsTheWindowsLinesWithTheExchangeDifferences)
{
    auto row = [](const char *AText) { return QString::fromUtf8(AText); };
    const struct
    {
        const char *what;
        bool clerk;
        const char *store;
        QStringList rows;
    } cases[] = {
        {"all stores", false, nullptr,
         {row("1 | 1111 | Tiền Việt Nam | 10000000 | 0 | 3640000 | 5150000 | 8490000 | 0"),
          row("2 | 131 | Phải thu của khách hàng | 2500000 | 0 | 600000 | 2500000 | 600000 | 0"),
          row("3 | 1561 | Hàng hóa | 5000000 | 0 | 0 | 0 | 5000000 | 0"),
          row("4 | 331 | Phải trả cho người bán | 0 | 5000000 | 5000000 | 0 | 0 | 0"),
          row("5 | 411 | Vốn đầu tư của chủ sở hữu | 0 | 10000000 | 0 | 0 | 0 | 10000000"),
          row("6 | 5111 | Doanh thu bán hàng | 0 | 2500000 | 0 | 1500000 | 0 | 4000000"),
          row("7 | 5113 | Doanh thu cung cấp dịch vụ | 0 | 0 | 0 | 200000 | 0 | 200000"),
          row("8 | 515 | Doanh thu hoạt động tài chính | 0 | 0 | 0 | 40000 | 0 | 40000"),
          row("9 | 635 | Chi phí tài chính | 0 | 0 | 30000 | 0 | 30000 | 0"),
          row("10 | 642 | Chi phí quản lý doanh nghiệp | 0 | 0 | 120000 | 0 | 120000 | 0")}},
        {"store 6 chosen", false, "Kho hàng hóa",
         {row("1 | 1111 | Tiền Việt Nam | 0 | 0 | 3400000 | 0 | 3400000 | 0"),
          row("2 | 131 | Phải thu của khách hàng | 2500000 | 0 | 0 | 2500000 | 0 | 0"),
          row("3 | 5111 | Doanh thu bán hàng | 0 | 2500000 | 0 | 900000 | 0 | 3400000")}},
        {"a clerk of store 6", true, nullptr,
         {row("1 | 1111 | Tiền Việt Nam | 10000000 | 0 | 3640000 | 150000 | 13490000 | 0"),
          row("2 | 131 | Phải thu của khách hàng | 2500000 | 0 | 0 | 2500000 | 0 | 0"),
          row("3 | 411 | Vốn đầu tư của chủ sở hữu | 0 | 10000000 | 0 | 0 | 0 | 10000000"),
          row("4 | 5111 | Doanh thu bán hàng | 0 | 2500000 | 0 | 900000 | 0 | 3400000"),
          row("5 | 5113 | Doanh thu cung cấp dịch vụ | 0 | 0 | 0 | 200000 | 0 | 200000"),
          row("6 | 515 | Doanh thu hoạt động tài chính | 0 | 0 | 0 | 40000 | 0 | 40000"),
          row("7 | 635 | Chi phí tài chính | 0 | 0 | 30000 | 0 | 30000 | 0"),
          row("8 | 642 | Chi phí quản lý doanh nghiệp | 0 | 0 | 120000 | 0 | 120000 | 0")}},
    };
    for (const auto &c : cases) {
        UserDetails.IsAdmin = !c.clerk;
        UserStockIDList = c.clerk ? QString::number(kMainStore) : QString();
        auto form = openDecember();
        if (c.store)
            chooseStore(*form, QString::fromUtf8(c.store));
        const QStringList screen = screenRows(*form);
        EXPECT_EQ(screen, c.rows) << c.what;
        EXPECT_EQ(previewRows(*form), screen) << c.what;
        // The window read again after the print shows what it showed before.
        form->TransCard->DoRefresh();
        EXPECT_EQ(screenRows(*form), screen) << c.what;
        for (const auto &m : sink.shown())
            ADD_FAILURE() << c.what << ": " << m.text.toStdString();
        sink.clear();
    }
}

// The journal of the cash 1111 for a clerk of store 6 with every store of his list ticked: his
// store's receipts (PT01 2,500,000, BH03 900,000), the exchange differences, the general journal
// and the service sold (no store's), never store 7's payment PC01 of 5,000,000. Opening
// 10,000,000 (capital); 10,000,000 + 2,500,000 + 40,000 = 12,540,000; - 30,000 = 12,510,000;
// - 120,000 = 12,390,000; + 900,000 = 13,290,000; + 200,000 = 13,490,000, the trial balance's
// closing for him.
TEST_F(PrintedTrialBalance, AClerksJournalKeepsTheLinesOfNoStoreAndNoOtherStore)
{
    UserDetails.IsAdmin = false;
    UserStockIDList = QString::number(kMainStore);
    TQorReportVars v;
    v.Date1 = Day(QStringLiteral("2025-12-01"));
    v.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    v.CardDetails2.ID = kCash;
    v.Stock.ListIDs = QString::number(kMainStore);
    v.NoStockinCondition = true;
    auto rowsOf = [](const QString &ASQL, std::initializer_list<const char *> AColumns) {
        std::unique_ptr<TQorQuery> q;
        Cnn().Execute(ASQL, nullptr, &q);
        QStringList out;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const char *c : AColumns)
                cells << cellText(q->FieldByName(QString::fromLatin1(c)).Value());
            out << cells.join(u' ');
        }
        return out;
    };
    EXPECT_EQ(rowsOf(GetAccountJournalSQL(v, true), {"TD"}), QStringList{QStringLiteral("10000000")});
    EXPECT_EQ(rowsOf(GetAccountJournalSQL(v, false, QStringLiteral("10000000")), {"CODE", "RECIPORCALACCOUNT", "TKNO", "TKCO", "TON"}),
              (QStringList{"PT01 131 2500000 0 12500000", "PT01 515 40000 0 12540000", "PC01 635 0 30000 12510000",
                           "CT01 642 0 120000 12390000", "BH03 5111 900000 0 13290000",
                           "BH04 5113 200000 0 13490000"}));
}

} // namespace printedtrialbalance
} // namespace qortest
