// The stock grid reports over a company database made from the template, with vouchers and lines
// stored against posting order: the stock card's running balances, footers and balance edits as
// a person works them out, the totals' drill-down to the stock card, the period chooser kept in
// the working period, and the refresh rule of every grid report over a stand-in builder.
#include "reports/engine/stock/StockReportFixture.h"
#include "GridReportFixture.h"


#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardButtons.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorStockReports.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorStockBalances.h"

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QLabel>

namespace qortest {
namespace {

constexpr int kItemA = 1, kItemB = 2;

class StockGridReports : public GridReportFixture<StockReportFixture>
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        RegisterReportForms();
        RegisterStockReportForms();
        AddItem(kItemA, QStringLiteral("A-01"), QStringLiteral("Bàn gỗ"));
        AddItem(kItemB, QStringLiteral("A-02"), QStringLiteral("Ghế nhựa"));
        // Each voucher with its one line, in the order stored.
        const struct
        {
            int voucher;
            const char *posted;
            int line, item;
            Kind kind;
            const char *qty, *cost;
        } lines[] = {
            // Before February: 10 in at 100, 4 out at 100: item A opens at 6, worth 600.
            {70, "2025-01-05", 700, kItemA, Kind::Receipt, "10", "100"},
            {80, "2025-01-20", 800, kItemA, Kind::Issue, "4", "100"},
            // February, stored so that neither voucher nor line IDs follow posting order: in 5 at
            // 120 (3rd), in 2 at 130 (10th), out 3 (15th), out 4 (20th).
            {10, "2025-02-20", 101, kItemA, Kind::Issue, "4", "100"},
            {20, "2025-02-03", 104, kItemA, Kind::Receipt, "5", "120"},
            {30, "2025-02-15", 102, kItemA, Kind::Issue, "3", "100"},
            {40, "2025-02-10", 103, kItemA, Kind::Receipt, "2", "130"},
            // Item B: 3 in at 50 in February.
            {41, "2025-02-05", 301, kItemB, Kind::Receipt, "3", "50"},
            // After the report's end: never counted.
            {90, "2025-03-05", 900, kItemA, Kind::Receipt, "100", "1"},
        };
        for (const auto &l : lines) {
            AddVoucher(l.voucher, QString::fromLatin1(l.posted));
            AddLine(l.line, l.voucher, l.item, l.kind, QString::fromLatin1(l.qty), QString::fromLatin1(l.cost));
        }
    }

protected:
    void TearDown() override
    {
        TQorNXTTotalForm::CommandOpener = {};
        GridReportFixture::TearDown();
    }

    // February 2025 as a date range, and the grid read again.
    static void february(TfrmQorReportCustomForm &AForm) { choosePeriod(AForm, QDate(2025, 2, 1), QDate(2025, 2, 28)); }

    static void chooseGoods(TfrmQorReportDetailsCustomForm &AForm, int AItem)
    {
        TQorCardDetails goods = AForm.ebtObject->CardDetails();
        goods.CardType = ctInventory;
        goods.ID = AItem;
        goods.ListIDs = QString::number(AItem);
        AForm.ebtObject->SetCardDetails(goods);
    }

    static double footer(TfrmQorReportCustomForm &AForm, int ACol)
    {
        return ReadGridNumber(AForm.grd->FooterText(ACol), nullptr);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : sink.shown())
            out << m.text;
        return out;
    }

};

// The stock card of item A in February: the lines in posting order with their running balances,
// the receipts and issues totalled in the footer, and the opening and closing edits.
TEST_F(StockGridReports, StockCardRunsFromTheOpeningInPostingOrder)
{
    auto card = open<TQorNXTDetailsReportForm>(102);
    chooseGoods(*card, kItemA);
    february(*card);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("THẺ KHO"));
    // The goods box is captioned as the report dialog names it when Print finds no goods.
    EXPECT_EQ(card->ebtObject->LabelCaption(), QStringLiteral("Hàng Hóa:"));
    EXPECT_EQ(column(*card, 1), (QStringList{"20", "40", "30", "10"}))
        << "codes in posting order";
    EXPECT_EQ(column(*card, 19), (QStringList{"11", "13", "10", "6"}));
    EXPECT_EQ(column(*card, 21), (QStringList{"1200", "1460", "1160", "760"}));
    EXPECT_EQ(column(*card, 2), (QStringList{"1", "2", "3", "4"}));
    // The value over the quantity, nine places rounded half away from zero: 1200 / 11 =
    // 109.0909090909…, 1460 / 13 = 112.3076923076…, 1160 / 10 = 116, 760 / 6 = 126.6666666666….
    EXPECT_EQ(column(*card, 20), (QStringList{"109.090909091", "112.307692308", "116", "126.666666667"}));
    EXPECT_EQ(card->OpeningQty, TQorDecimal(6));
    EXPECT_EQ(card->OpeningValue, TQorDecimal(600));
    EXPECT_EQ(card->edtTDNO->text(), QStringLiteral("6,00"));
    EXPECT_EQ(card->edtTDCO->text(), QStringLiteral("600,00"));
    const struct
    {
        int col;
        double value;
    } footers[] = {{13, 7}, {15, 860}, {16, 7}, {18, 700}};
    for (const auto &f : footers)
        EXPECT_DOUBLE_EQ(footer(*card, f.col), f.value) << "footer of column " << f.col;
    EXPECT_EQ(card->grd->FooterText(5), QStringLiteral("CỘNG:"));
    for (int c : {14, 17, 19, 20, 21})
        EXPECT_TRUE(card->grd->FooterText(c).isEmpty()) << "footer of column " << c;
    EXPECT_EQ(card->edtTCNO->text(), QStringLiteral("6,00"));
    EXPECT_EQ(card->edtTCCO->text(), QStringLiteral("760,00"));

    // The printed report's last row and the stock balance agree with the closing edits.
    TQorReportVars vars = card->ReportVars();
    std::unique_ptr<TQorQuery> printed = ExecuteOrRaise(Cnn(), GetNXTDetailsSQL(vars, false));
    const TStockCardBalance closing = FillNXTRunningBalances(*printed, card->OpeningQty, card->OpeningValue);
    EXPECT_EQ(closing.Qty, TQorDecimal(6));
    EXPECT_EQ(closing.Value, TQorDecimal(760));
    printed->Last();
    EXPECT_EQ(TQorDecimal::FromVariant(printed->FieldByName(QStringLiteral("QTY_T")).Value()), TQorDecimal(6));
    EXPECT_EQ(TQorDecimal::FromVariant(printed->FieldByName(QStringLiteral("T")).Value()), TQorDecimal(760));
    const QDateTime end(QDate(2025, 2, 28), QTime(23, 59, 59));
    EXPECT_DOUBLE_EQ(GetItemBalanceQty(Cnn(), 1, kItemA, &end, 0, QString(), QString()), 6.0);
}

// Periods the user leaves odd: a period without lines, the card's goods before any line, and a
// period whose dates run backwards from the filter dialog.
TEST_F(StockGridReports, PeriodsWithoutLinesShowTheOpeningAndNothingElse)
{
    auto card = open<TQorNXTDetailsReportForm>(102);
    chooseGoods(*card, kItemA);
    const struct
    {
        const char *what;
        QDate from, to;
        int rows;
        QString opening, closing;
    } cases[] = {
        {"a week without lines", QDate(2025, 2, 21), QDate(2025, 2, 27), 0, QStringLiteral("6,00"), QStringLiteral("6,00")},
        {"before the first line", QDate(2025, 1, 1), QDate(2025, 1, 4), 0, QStringLiteral("0,00"), QStringLiteral("0,00")},
        {"the whole of January", QDate(2025, 1, 1), QDate(2025, 1, 31), 2, QStringLiteral("0,00"), QStringLiteral("6,00")},
    };
    for (const auto &c : cases) {
        card->FilterBar->ChoiceDate()->SetChoiceDateType(cdtDate);
        card->FilterBar->ChoiceDate()->SetBeginDate(c.from);
        card->FilterBar->ChoiceDate()->SetEndDate(c.to);
        card->TransCard->DoRefresh();
        EXPECT_EQ(card->grd->DataRowCount(), c.rows) << c.what;
        EXPECT_EQ(card->edtTDNO->text(), c.opening) << c.what;
        EXPECT_EQ(card->edtTCNO->text(), c.closing) << c.what;
        if (c.rows == 0)
            EXPECT_DOUBLE_EQ(footer(*card, 13), 0.0) << c.what;
    }
    EXPECT_TRUE(sink.shown().isEmpty()) << texts().join(u'\n').toStdString();
}

// A chooser comes up inside the working period: kept when inside, else moved to the period's
// month and dates.
TEST_F(StockGridReports, ChooserComesUpInsideTheWorkingPeriod)
{
    const struct
    {
        const char *what;
        TQorChoiceDateType type;
        int year, month;
        QDate from, to;
        QDate wantFrom, wantTo;
    } cases[] = {
        {"a range inside", cdtDate, 2025, 0, QDate(2025, 2, 1), QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {"a month of another year", cdtMonth, 2023, 5, {}, {}, QDate(2025, 1, 1), QDate(2025, 1, 31)},
        {"a range of last year", cdtDate, 2024, 0, QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2025, 1, 1),
         QDate(2025, 12, 31)},
    };
    for (const auto &c : cases) {
        TQorSmallChoiceDate chooser;
        chooser.SetChoiceDateType(c.type);
        if (c.type == cdtDate) {
            chooser.SetBeginDate(c.from);
            chooser.SetEndDate(c.to);
        } else {
            chooser.SetYear(c.year);
            chooser.SetMonth(c.month);
        }
        KeepChooserInWorkingPeriod(&chooser);
        EXPECT_EQ(chooser.BeginDate(), c.wantFrom) << c.what;
        EXPECT_EQ(chooser.EndDate(), c.wantTo) << c.what;
    }
}

// The totals of February per goods item, and asking for the details of a row: the stock card of
// that item, made the first time and reused the next.
TEST_F(StockGridReports, TotalsOpenTheStockCardOfTheirRow)
{
    auto totals = open<TQorNXTTotalForm>(106);
    february(*totals);
    EXPECT_EQ(totals->windowTitle(), QStringLiteral("TỔNG HỢP NXT"));
    ASSERT_EQ(totals->grd->DataRowCount(), 2);
    EXPECT_EQ(column(*totals, 14), (QStringList{"6", "3"})) << "closing quantities, by name";
    EXPECT_DOUBLE_EQ(footer(*totals, 11), 860.0 + 150.0);
    EXPECT_EQ(totals->grd->Cells(4, totals->grd->FixedRows()), QStringLiteral("Bàn gỗ"));

    std::unique_ptr<TQorNXTDetailsReportForm> card;
    int made = 0;
    TQorNXTTotalForm::CommandOpener = [&](const TQorCommandInfo &ACommand, QWidget **, const TProcBeforeShowForm &AProc) {
        EXPECT_EQ(ACommand.COMMAND_ID, 102);
        const bool isNew = !card;
        if (isNew) {
            card = open<TQorNXTDetailsReportForm>(102);
            ++made;
        }
        AProc(card.get(), isNew);
        return true;
    };
    const struct
    {
        int row;
        int item;
        QString name;
        QStringList balances;
    } cases[] = {
        {0, kItemA, QStringLiteral("Bàn gỗ"), {"11", "13", "10", "6"}},
        {1, kItemB, QStringLiteral("Ghế nhựa"), {"3"}},
    };
    for (const auto &c : cases) {
        totals->grd->SetRow(totals->grd->FixedRows() + c.row);
        totals->TransCard->DoEdit();
        ASSERT_TRUE(card) << c.name.toStdString();
        EXPECT_EQ(card->ebtObject->SQLLookup()->ID(), c.item);
        EXPECT_EQ(card->ebtAccount->SQLLookup()->ID(), 0) << "no stock chosen";
        EXPECT_EQ(card->lblObjects->text(), c.name);
        EXPECT_EQ(card->FilterBar->ChoiceDate()->BeginDate(), QDate(2025, 2, 1));
        EXPECT_EQ(column(*card, 19), c.balances) << c.name.toStdString();
    }
    EXPECT_EQ(made, 1);
}

// The columns as the builders number them: a builder that moves a column shifts captions, totals
// and colours, so each shown column's caption and each hidden column are pinned here.
TEST_F(StockGridReports, ColumnsStandWhereTheBuildersPutThem)
{
    const struct
    {
        int command;
        std::vector<std::pair<int, QString>> captions;
        std::vector<int> hidden;
    } forms[] = {
        {106,
         {{2, "STT"}, {3, "NHÓM"}, {4, "TÊN"}, {5, "MÃ"}, {6, "ĐVT"}, {7, "ĐƠN GIÁ"}, {8, "TĐ SLG"}, {9, "TĐ TIỀN"},
          {10, "NHẬP SLG"}, {11, "NHẬP TIỀN"}, {12, "XUẤT SLG"}, {13, "XUẤT TIỀN"}, {14, "TC SLG"}, {15, "TC TIỀN"},
          {16, "DOANH THU"}, {17, "LỢI NHUẬN"}},
         {1, 18, 19, 20, 21}},
        {102,
         {{2, "STT"}, {3, "SỐ CT"}, {4, "NGÀY"}, {5, "DIỄN GIẢI"}, {13, "N: SLG"}, {14, "N: Đ. GIÁ"}, {15, "N: T.TIỀN"},
          {16, "X: SLG"}, {17, "X: Đ. GIÁ"}, {18, "X: T.TIỀN"}, {19, "T: SLG"}, {20, "T: Đ. GIÁ"}, {21, "T: T.TIỀN"},
          {22, "DOANH THU"}, {23, "LÃI"}, {24, "GHI CHÚ"}},
         {1, 6, 7, 8, 9, 10, 11, 12, 25, 26, 27}},
    };
    for (const auto &f : forms) {
        std::unique_ptr<TfrmQorReportCustomForm> form;
        if (f.command == 106)
            form = open<TQorNXTTotalForm>(106);
        else
            form = open<TQorNXTDetailsReportForm>(102);
        february(*form);
        for (const auto &[col, caption] : f.captions) {
            EXPECT_EQ(form->grd->Cells(col, 0), caption) << f.command << " column " << col;
            EXPECT_GT(form->grd->ColWidth(col), 0) << f.command << " column " << col;
        }
        for (int col : f.hidden)
            EXPECT_EQ(form->grd->ColWidth(col), 0) << f.command << " column " << col;
    }
}

// Details of a stock card row: the voucher's form when its type has one; a message for a voucher
// without a type and for one deleted meanwhile.
TEST_F(StockGridReports, StockCardRowWithoutAFormSaysSo)
{
    auto card = open<TQorNXTDetailsReportForm>(102);
    chooseGoods(*card, kItemA);
    february(*card);
    card->grd->SetRow(card->grd->FixedRows());
    card->TransCard->DoEdit();
    EXPECT_EQ(texts(), QStringList{NotAvailableMessage()});

    sink.clear();
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ID = 9020 WHERE ID = 20"));
    card->TransCard->DoEdit();
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ID = 20 WHERE ID = 9020"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình không tìm được đối tượng.")});
}

// ------------------------------------------------------------------------------------------------
// The grid report base over a builder that answers a given text

class FakeReport : public TfrmQorReportCustomForm
{
public:
    QString sql = QStringLiteral("SELECT 1 AS ID, 'Một' AS NAME UNION ALL SELECT 2, 'Hai'");
    int rebuilds = 0, queries = 0;

    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override
    {
        TfrmQorReportCustomForm::GetSQL(p, AReset, ACheckChange);
        return sql;
    }
    bool DoQuery() override
    {
        ++queries;
        return TfrmQorReportCustomForm::DoQuery();
    }

protected:
    void DoRebuildReport(PFilterInfo p, const QDate &ADate1, const QDate &ADate2) override
    {
        ++rebuilds;
        TfrmQorReportCustomForm::DoRebuildReport(p, ADate1, ADate2);
    }
};

TEST_F(StockGridReports, RefreshRebuildsOnlyWhenTheSqlChangedOrRowsAreGrouped)
{
    const QString first = FakeReport().sql;
    const struct
    {
        const char *what;
        QString sql;
        bool group;
        int rebuilds, queries, rows;
        QStringList messages;
    } cases[] = {
        {"unchanged SQL", first, false, 0, 1, 2, {}},
        {"another SQL", QStringLiteral("SELECT 3 AS ID, 'Ba' AS NAME"), false, 1, 1, 1, {}},
        {"unchanged SQL, grouped", first, true, 1, 1, 2, {}},
        {"refused SQL: the rows stay", QStringLiteral("SELECT * FROM tblnosuchtable"), false, 1, 1, 2,
         {QStringLiteral("tblnosuchtable")}},
    };
    for (const auto &c : cases) {
        auto form = open<FakeReport>(106);
        ASSERT_EQ(form->grd->DataRowCount(), 2) << c.what;
        sink.clear();
        form->queries = form->rebuilds = 0;
        form->sql = c.sql;
        if (c.group)
            form->grd->Group(2);
        form->TransCard->DoRefresh();
        EXPECT_EQ(form->rebuilds, c.rebuilds) << c.what;
        EXPECT_EQ(form->queries, c.queries) << c.what;
        EXPECT_EQ(form->grd->DataRowCount(), c.rows) << c.what;
        const QStringList shown = texts();
        ASSERT_EQ(shown.size(), c.messages.size()) << c.what;
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].contains(c.messages[i])) << shown[i].toStdString();
    }
}

// A cancelled filter dialog changes nothing; the Print button and the print command both open
// the report dialog instead of printing the list.
TEST_F(StockGridReports, DialogsOfTheGridReport)
{
    auto form = open<FakeReport>(106);
    february(*form);
    form->queries = form->rebuilds = 0;
    const TQorReportVars before = form->ReportVars();
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QStringList opened;
    for (int i = 0; i < 3; ++i)
        runner.then([&](QDialog &ADialog) {
            opened << QString::fromLatin1(ADialog.metaObject()->className());
            ADialog.reject();
        });
    form->acAdvancedFiler->trigger();
    EXPECT_EQ(form->queries + form->rebuilds, 0);
    EXPECT_FALSE(form->ReportVars().Init);
    EXPECT_EQ(form->ReportVars().Date1, before.Date1);
    EXPECT_EQ(form->FilterBar->ChoiceDate()->EndDate(), QDate(2025, 2, 28));

    form->QorCardButtons1->ClickButton(cbtPrint);
    form->TransCard->DoPrint();
    EXPECT_EQ(opened, (QStringList{"TfrmFilterBuilder", "TfrmReportOptions", "TfrmReportOptions"}));
    EXPECT_EQ(form->queries, 0);
    EXPECT_EQ(form->QorCardButtons1->Button(cbtOptions)->text(), QStringLiteral("Lọc && Tùy chọn"));
    EXPECT_EQ(form->QorCardButtons1->Button(cbtEdit)->text(), QStringLiteral("Chi tiết"));
    EXPECT_TRUE(sink.shown().isEmpty()) << texts().join(u'\n').toStdString();
}

// The Print button's menu runs its item at once through the report dialog filled with the
// grid's filter, without showing the dialog: the preview shows the report, "In/Print" prints it.
TEST_F(StockGridReports, ThePrintMenuRunsItsItemThroughTheReportDialog)
{
    auto form = open<FakeReport>(106);
    february(*form);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QStringList opened;
    runner.then([&](QDialog &ADialog) {
        opened << QString::fromLatin1(ADialog.metaObject()->className());
        ADialog.reject();
    });
    ASSERT_EQ(form->QorCardButtons1->ButtonMenu(cbtPrint), form->mnPrints);
    form->mnPrintPreview->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_NE(opened[0], QStringLiteral("TfrmReportOptions")) << "the preview itself";

    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("stock.pdf")));
    SetReportPrintTarget(&printer);
    form->mnPrint->trigger();
    SetReportPrintTarget(nullptr);
    EXPECT_EQ(opened.size(), 1) << "printing shows no dialog";
    EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("stock.pdf"))).size(), 0);
}

// The company, period and voucher view condition over the header alias.
TEST_F(StockGridReports, WhereFollowsTheVoucherViewType)
{
    auto form = open<FakeReport>(106);
    form->CardDetails().UserDetails.UserID = 77;
    const QString head = QStringLiteral(" H.COMPANY_ID = 1 AND H.PERIOD_ID = 1");
    const struct
    {
        TQorTransViewType view;
        bool leader;
        QString groups, stocks, want;
    } cases[] = {
        {tvtUser, false, "5", "6", head + " AND H.USER_ID=77 "},
        {tvtUser, true, "5,8", "6", head + " AND UG.GROUP_ID IN (5,8) "},
        {tvtStock, false, "5", "6,7", head + " AND (H.STOCK_ID IN(6,7) OR H.STOCK_ID IS NULL) "},
        {tvtGroup, false, "", "6", head + " AND UG.GROUP_ID IN (NULL) "},
        {tvtAll, false, "5", "6", head},
    };
    const QString groups = UserGroupIDList, stocks = UserStockIDList;
    for (const auto &c : cases) {
        UserDetails.RightDetails.TransViewType = c.view;
        UserDetails.IsLeader = c.leader;
        UserGroupIDList = c.groups;
        UserStockIDList = c.stocks;
        EXPECT_EQ(form->GetWHERE(&form->FFilterInfo, QStringLiteral("H"), QStringLiteral("D")), c.want);
    }
    UserGroupIDList = groups;
    UserStockIDList = stocks;
}

// The object lookup follows the category of the account chosen; another set of accounts drops
// the object chosen, the same set keeps it.
TEST_F(StockGridReports, ObjectLookupFollowsTheAccount)
{
    const struct
    {
        int cat;
        qint64 account;
        TQorCardType want;
    } kinds[] = {{10, 3, ctCustomer}, {9, 4, ctSupplier}, {5, 34, ctJob},     {23, 6, ctInventory},
                 {26, 7, ctInventory}, {27, 8, ctEmployee}, {28, 8, ctEmployee}, {5, 1, ctUnknown}};
    for (const auto &k : kinds)
        EXPECT_EQ(TfrmQorReportDetailsCustomForm::ObjectCardTypeOfAccount(k.cat, k.account), k.want)
            << "category " << k.cat << ", account " << k.account;

    auto form = open<TfrmQorReportDetailsCustomForm>(81);
    form->ebtAccount->SQLLookup()->SetConnection(&Cnn());
    form->ebtAccount->SQLLookup()->SetCardType(ctAccount);
    const int receivable = Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE ACCOUNTCAT_ID = 10 LIMIT 1")).toInt();
    const int payable = Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE ACCOUNTCAT_ID = 9 LIMIT 1")).toInt();
    ASSERT_GT(receivable, 0);
    ASSERT_GT(payable, 0);
    auto choose = [&](int AAccount) {
        TQorCardDetails cd = form->ebtAccount->CardDetails();
        cd.CardType = ctAccount;
        cd.ID = AAccount;
        cd.ListIDs = QString::number(AAccount);
        cd.NAME = QStringLiteral("TK %1").arg(AAccount);
        cd.CountChecked = 1;
        form->ebtAccount->SetCardDetails(cd);
        form->ebtAccountFound(true);
    };
    choose(receivable);
    EXPECT_EQ(form->ebtObject->SQLLookup()->CardType(), ctCustomer);
    EXPECT_EQ(form->lblAccounts->text(), form->ebtAccount->CardDetails().NAME);
    EXPECT_EQ(form->ebtAccount->toolTip(), form->lblAccounts->text());
    Exec(QStringLiteral("INSERT IGNORE INTO tblcustomer (ID, CODE, NAME) VALUES (9501, 'KH01', 'Khách lẻ')"));
    TQorCardDetails object = form->ebtObject->CardDetails();
    object.ID = 9501;
    object.ListIDs = QStringLiteral("9501");
    form->ebtObject->SetCardDetails(object);
    choose(receivable);
    EXPECT_EQ(form->ebtObject->CardDetails().ID, 9501) << "the same account keeps the object";
    choose(payable);
    EXPECT_EQ(form->ebtObject->SQLLookup()->CardType(), ctSupplier);
    EXPECT_EQ(form->ebtObject->CardDetails().ID, 0) << "another account drops the object";
}

} // namespace
} // namespace qortest
