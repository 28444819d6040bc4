// The stock detail grids over the stock detail reports' company: the goods details' balances
// brought forward and closing, every form's captions, hidden columns and colours as a table, and
// an order summary row opening the order details of its supplier and goods item.
#include "reports/engine/stock/StockDetailsFixture.h"


#include "controls/QorDBGrid2.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include <QDialog>
#include "controls/QorCheckListEdit.h"
#include "reports/forms/QorFilterBuilder.h"
#include "platform/ui/ModalRunner.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorStockDetailsGrids.h"

namespace qortest {
namespace {

// Checks the stock detail grids by opening real report forms over February 2025 and reading back
// cells, footers, edits and colours. A test calls open() for a form already filled, changes a
// lookup where it needs to and refreshes again, then reads rows through column() and number().
// Messages go to a recording sink for the length of a test, so a test can also claim that none
// came up. The static CommandOpener of the order summary form is shared by all tests, so TearDown
// empties it.
class StockDetailsGrids : public StockDetailsFixture
{
public:
    // GoogleTest runs this once before the suite's first test. It hides the base's static function
    // of the same name, so the base has to be called by hand, and first.
    static void SetUpTestSuite()
    {
        StockDetailsFixture::SetUpTestSuite();
        RegisterReportForms();
        RegisterStockReportForms();
    }

protected:
    void SetUp() override
    {
        StockDetailsFixture::SetUp();
        sinkInUse = std::make_unique<ui::ScopedMessageSink>(sink);
    }
    // Undoes SetUp in reverse: the sink is released before the base takes down its own part.
    void TearDown() override
    {
        sinkInUse.reset();
        // The opener set by the drill-down test holds references to that test's local variables.
        // Left in place, it would outlive them and be called with dangling references.
        TQorOrderSummaryReportForm::CommandOpener = {};
        StockDetailsFixture::TearDown();
    }

    // The form of the command, made as the list launcher makes it, over February 2025.
    template <class F>
    std::unique_ptr<F> open(int ACommand)
    {
        auto form = MakeReportForm<F>(ACommand);
        TQorSmallChoiceDate *chooser = form->FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(QDate(2025, 2, 1));
        chooser->SetEndDate(QDate(2025, 2, 28));
        // The form is made before its period is set, so it has to be refreshed for its rows to be
        // those of February. A caller that then changes a lookup must refresh once more.
        form->TransCard->DoRefresh();
        return form;
    }

    // Texts of one column over the data rows, top to bottom. The loop starts below the fixed rows,
    // so captions stay out and index 0 of the result is the first data row; with no data rows the
    // list is empty. Cells takes the column first, then the row.
    static QStringList column(TfrmQorReportCustomForm &AForm, int ACol)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r)
            out << AForm.grd->Cells(ACol, r);
        return out;
    }

    static double number(const QString &AText) { return ReadGridNumber(AText, nullptr); }

    ui::RecordingMessageSink sink;
    // Declared after sink, so it is destroyed before the sink it refers to, even if TearDown has
    // not reset it.
    std::unique_ptr<ui::ScopedMessageSink> sinkInUse;
};

// Item A from 6 worth 600 brought forward: the rows in posting order, the footers, and the closing
// edits at 8 and 870.
TEST_F(StockDetailsGrids, GoodsDetailsCloseFromTheBalanceBroughtForward)
{
    auto form = open<TQorGoodsDetailsAccountingReportForm>(147);
    // open() has already listed the rows without this choice, hence the second refresh before
    // anything is read.
    form->ebtObject->SQLLookup()->SetID(1);
    form->TransCard->DoRefresh();
    EXPECT_EQ(column(*form, 4), (QStringList{"CT30", "CT20", "CT10"}));
    EXPECT_EQ(column(*form, 7), (QStringList{"331", "632", "1561"}));
    // Columns 13 and 14 are joined end to end: the first three numbers are the quantity balances
    // of the three rows, the last three their value balances.
    QList<double> running;
    for (const QString &t : column(*form, 13) + column(*form, 14))
        running << number(t);
    // From 6 worth 600, the first row adds 5 and 600 (11, 1200), the second takes off 3 and 330
    // (8, 870), and the third leaves both as they are. The lists are compared exactly, which whole
    // numbers of this size allow.
    EXPECT_EQ(running, (QList<double>{11, 8, 8, 1200, 870, 870}));
    // The footers tie the two ends together: 600 brought forward + 820 in - 550 out = 870 closing.
    EXPECT_DOUBLE_EQ(number(form->grd->FooterText(10)), 820);
    EXPECT_DOUBLE_EQ(number(form->grd->FooterText(12)), 550);
    EXPECT_DOUBLE_EQ(number(form->edtTDNO->text()), 6);
    EXPECT_DOUBLE_EQ(number(form->edtTDCO->text()), 600);
    // The closing pair must equal the last running balances above, 8 and 870.
    EXPECT_DOUBLE_EQ(number(form->edtTCNO->text()), 8);
    EXPECT_DOUBLE_EQ(number(form->edtTCCO->text()), 870);
    EXPECT_TRUE(sink.shown().isEmpty());
}

// Each form's title, captions, hidden columns, the kind of its object lookup and the colours of
// its data cells, as the report's columns stand.
TEST_F(StockDetailsGrids, FormsShowTheirColumnsAndColours)
{
    using Base = TfrmQorStockDetailsReportCustomForm;
    // A default QColor is invalid and equals another invalid one, so this expects grdGetCellColor
    // to leave the brush unset.
    const QColor none;
    const struct
    {
        int command;
        const char *title;
        std::vector<std::pair<int, const char *>> captions;
        // Not a full list: a visible column missing here, or a hidden one left out, is not
        // noticed.
        std::vector<int> hidden;
        std::vector<std::pair<int, QColor>> colours;
        TQorCardType objects;
        // Unlike the lists above, this one is complete for columns 1 to 20: a column in that range
        // that is bold but not listed fails.
        std::vector<int> bold;
    } forms[] = {
        {147, "SỔ CHI TIẾT VLSPHH",
         {{2, "STT"}, {3, "NGÀY GHI"}, {4, "SỐ CT"}, {5, "NGÀY HĐ"}, {6, "DIỄN GIẢI"}, {7, "TKĐƯ"}, {8, "ĐƠN GIÁ"},
          {9, "N: SLG"}, {10, "N: T.TIỀN"}, {11, "X: SLG"}, {12, "X: T.TIỀN"}, {13, "T: SLG"}, {14, "T: T.TIỀN"}, {15, "GHI CHÚ"}},
         {1, 16, 17},
         {{8, none}, {9, Base::MoneyGreen}, {10, Base::MoneyGreen}, {11, Base::Wheat}, {12, Base::Wheat}, {13, Base::Cream},
          {14, Base::Cream}, {15, none}},
         ctInventory,
         {}},
        {105, "CHI TIẾT HÀNG NHẬP",
         {{2, "STT"}, {4, "SỐ CT"}, {5, "NGÀY CT"}, {6, "DIỄN GIẢI"}, {7, "ĐỐI TƯỢNG"}, {9, "MÃ HH"}, {10, "TÊN HÀNG"},
          {11, "ĐVT"}, {12, "SLG"}, {13, "Đ. GIÁ"}, {14, "T. TIỀN"}, {15, "TẠM ỨNG"}, {16, "KHO"}, {20, "TÊN VV"},
          {27, "GHI CHÚ"}, {29, "TÊN NV"}},
         {1, 3, 8, 17, 18, 19, 21, 22, 23, 24, 25, 26, 28, 30, 31, 32, 33},
         {{9, Base::PeachPuff}, {10, Base::PeachPuff}, {11, none}, {12, Base::MoneyGreen}, {14, Base::MoneyGreen}, {15, none}},
         ctSupplier,
         {12, 14}},
        {156, "CHI TIẾT HÀNG XUẤT", {{12, "SLG"}, {15, "TẠM ỨNG"}}, {1, 3}, {{12, Base::Wheat}, {14, Base::Wheat}}, ctCustomer, {12, 14}},
        {213, "THẺ NHẬP VẬT TƯ/HÀNG HÓA",
         {{2, "STT"}, {4, "NGÀY CT"}, {5, "SỐ CT"}, {6, "DIỄN GIẢI"}, {7, "ĐỐI TƯỢNG"}, {9, "MÃ HH"}, {10, "TÊN HÀNG"},
          {11, "ĐVT"}, {12, "SLG"}, {13, "Đ. GIÁ"}, {14, "T. TIỀN"}, {15, "TIỀN THUẾ"}, {16, "KHO"}, {19, "MÃ VV"},
          {23, "MÃ ĐTCF"}, {26, "TÊN BP"}, {27, "GHI CHÚ"}, {28, "TÊN NV"}},
         {1, 3, 8, 17, 18, 20, 21, 22, 24, 25, 29, 30, 31},
         {{11, none}, {12, Base::MoneyGreen}, {15, Base::MoneyGreen}, {16, none}},
         ctInventory,
         {12, 14}},
        {223, "CHI TIẾT LỆNH NHẬP",
         {{2, "STT"}, {4, "NGÀY CT"}, {5, "SỐ CT"}, {6, "DIỄN GIẢI"}, {7, "ĐỐI TƯỢNG"}, {9, "MÃ HH"}, {10, "TÊN HÀNG"},
          {11, "ĐVT"}, {12, "SLG ĐẶT"}, {13, "ĐÃ NHẬP"}, {14, "Đ. GIÁ"}, {15, "T. TIỀN"}, {17, "KHO"}, {19, "MÃ VV"},
          {23, "MÃ ĐTCF"}, {26, "TÊN BP"}, {27, "GHI CHÚ"}},
         {1, 3, 8, 16, 18, 20, 21, 22, 24, 25, 28, 29, 30, 31, 32},
         {{12, Base::PeachPuff}, {13, Base::MoneyGreen}, {15, Base::MoneyGreen}, {16, none}},
         ctInventory,
         {12, 13}},
        {224, "CHI TIẾT LỆNH XUẤT", {{13, "ĐÃ XUẤT"}}, {}, {}, ctInventory, {}},
        {225, "TỔNG HỢP LỆNH NHẬP HÀNG",
         {{2, "STT"}, {3, "TÊN NHÀ CUNG CẤP"}, {4, "MÃ HH"}, {5, "TÊN HÀNG"}, {6, "ĐVT"}, {7, "SLG ĐẶT"},
          {9, "SLG THỰC NHẬP"}, {11, "SLG CHƯA NHẬP"}},
         {1, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19},
         {{6, none}, {7, Base::Cream}, {9, Base::MoneyGreen}, {11, Base::PeachPuff}},
         ctSupplier,
         {7, 9, 11}},
        {226, "TỔNG HỢP LỆNH XUẤT HÀNG", {{3, "TÊN KHÁCH HÀNG"}, {9, "SLG THỰC XUẤT"}, {11, "SLG CHƯA XUẤT"}}, {}, {},
         ctCustomer, {}},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.command);
        std::unique_ptr<TfrmQorReportDetailsCustomForm> form;
        // The form class is a template argument, fixed at compile time, so the command has to be
        // matched to it by hand. The last branch takes whatever is not named, here 225 and 226; a
        // new command in the table needs its own branch unless it is an order summary.
        if (f.command == 147)
            form = open<TQorGoodsDetailsAccountingReportForm>(f.command);
        else if (f.command == 105 || f.command == 156)
            form = open<TQorImportAndExportDetailsReportForm>(f.command);
        else if (f.command == 213)
            form = open<TQorTheVatTutDetailsReportForm>(f.command);
        else if (f.command == 223 || f.command == 224)
            form = open<TQorOrdertDetailsReportForm>(f.command);
        else
            form = open<TQorOrderSummaryReportForm>(f.command);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(f.title));
        for (const auto &[col, caption] : f.captions) {
            EXPECT_EQ(form->grd->Cells(col, 0), QString::fromUtf8(caption)) << "column " << col;
            // A captioned column must also be visible, so no column can stand in both captions and
            // hidden.
            EXPECT_GT(form->grd->ColWidth(col), 0) << "column " << col;
        }
        for (int col : f.hidden)
            EXPECT_EQ(form->grd->ColWidth(col), 0) << "column " << col;
        EXPECT_EQ(form->ebtObject->SQLLookup()->CardType(), f.objects);
        // Rows without colours, 224 and 226, end here: their data rows and bold columns are not
        // checked either.
        if (f.colours.empty())
            continue;
        ASSERT_GT(form->grd->DataRowCount(), 0);
        // The first row is the current one and keeps the selection's colour: the second is read.
        const int row = form->grd->FixedRows() + (form->grd->DataRowCount() > 1 ? 1 : 0);
        for (const auto &[col, colour] : f.colours) {
            // Made afresh for each column, so a colour set for one cannot pass for the next.
            QColor brush, font;
            form->grdGetCellColor(row, col, false, brush, font);
            EXPECT_EQ(brush, colour) << "column " << col;
        }
        for (int col = 1; col <= 20; ++col) {
            const bool bold = std::find(f.bold.begin(), f.bold.end(), col) != f.bold.end();
            EXPECT_EQ(form->grd->BoldColumns.contains(col), bold) << "column " << col;
        }
    }
    EXPECT_TRUE(sink.shown().isEmpty());
}

// The report dialog opened from a grid comes up with the grid's choices: its stocks, objects and
// goods in the dialog's own filters.
TEST_F(StockDetailsGrids, PrintOptionsTakeTheGridsChoices)
{
    // The two lookups land in different filters by form. For 105 and 225 the account goes to the
    // stocks and the object to the objects; for 223 the account 1 is the supplier and goes to the
    // objects, while the object 3 goes to the goods; for 147 the object 1 goes to the goods.
    const struct
    {
        int command;
        qint64 account, object; // IDs chosen in the grid's two lookups
        const char *stocks, *objects, *goods; // what the dialog's filters then hold ("": the grid hands none)
    } cases[] = {
        {105, 6, 1, "6", "1", ""},
        {147, 0, 1, "", "", "1"},
        {213, 6, 2, "6", "", ""},
        {223, 1, 3, "", "1", "3"},
        {225, 6, 1, "6", "1", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        std::unique_ptr<TfrmQorReportDetailsCustomForm> form;
        if (c.command == 105)
            form = open<TQorImportAndExportDetailsReportForm>(c.command);
        else if (c.command == 147)
            form = open<TQorGoodsDetailsAccountingReportForm>(c.command);
        else if (c.command == 213)
            form = open<TQorTheVatTutDetailsReportForm>(c.command);
        else if (c.command == 223)
            form = open<TQorOrdertDetailsReportForm>(c.command);
        else
            form = open<TQorOrderSummaryReportForm>(c.command);
        // An ID of 0 leaves the lookup as the form opened it, as for 147.
        if (c.account)
            form->ebtAccount->SQLLookup()->SetID(c.account);
        form->ebtObject->SQLLookup()->SetID(c.object);
        // If no options dialog with a filter form comes up, these starting values remain and the
        // case fails, since each case expects at least one filled filter.
        QString stocks = QStringLiteral("no dialog"), objects, goods;
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        // The step must be queued before DoPrint, which brings the dialog up. It copies the
        // filters out while the dialog exists, then rejects it so that the modal run ends.
        runner.then([&](QDialog &ADialog) {
            if (auto *dialog = qobject_cast<TfrmReportOptions *>(&ADialog); dialog && dialog->FilterForm()) {
                stocks = dialog->FilterForm()->cklStock->CardDetails().ListIDs;
                objects = dialog->FilterForm()->ebtObject->CardDetails().ListIDs;
                goods = dialog->FilterForm()->ebtInventory->CardDetails().ListIDs;
            }
            ADialog.reject();
        });
        form->TransCard->DoPrint();
        // An empty expectation is skipped, not compared with an empty filter: for 213 just the
        // stock 6 is checked, and the object 2 is not looked for anywhere.
        for (const auto &[held, expected] : {std::pair{stocks, c.stocks}, std::pair{objects, c.objects}, std::pair{goods, c.goods}})
            if (*expected)
                EXPECT_EQ(held, QString::fromLatin1(expected));
    }
}

// The details of an order summary row: the receipt order details of the row's supplier and goods
// item, made the first time and reused for the next row.
TEST_F(StockDetailsGrids, OrderSummaryRowsOpenTheirOrderDetails)
{
    auto summary = open<TQorOrderSummaryReportForm>(225);
    ASSERT_EQ(summary->grd->DataRowCount(), 2);
    EXPECT_DOUBLE_EQ(number(column(*summary, 9).value(0)), 7);
    EXPECT_TRUE(column(*summary, 9).value(1).isEmpty()) << "never delivered";
    // Column 19 is hidden in this form, so the ID is read as a cell value.
    EXPECT_EQ(summary->grd->CellValue(19, summary->grd->FixedRows()).toInt(), 1) << "the supplier's ID";
    EXPECT_DOUBLE_EQ(number(column(*summary, 11).value(1)), 5) << "wholly outstanding";
    std::unique_ptr<TQorOrdertDetailsReportForm> details;
    int made = 0;
    // Takes the place of the program's own opener when a row is edited. It captures details and
    // made by reference, so both are declared before it.
    TQorOrderSummaryReportForm::CommandOpener = [&](const TQorCommandInfo &ACommand, QWidget **,
                                                    const TProcBeforeShowForm &AProc) {
        EXPECT_EQ(ACommand.COMMAND_ID, 223);
        const bool isNew = !details;
        if (isNew) {
            details = open<TQorOrdertDetailsReportForm>(223);
            ++made;
        }
        // Runs on every drill-down, for a new form and a reused one alike, and hands the row's
        // choices to the details; isNew tells it which of the two it has.
        AProc(details.get(), isNew);
        return true;
    };
    const struct
    {
        int row, item;
        const char *ordered, *delivered;
    } cases[] = {{0, 3, "10", "7"}, {1, 4, "5", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // SetRow counts the fixed rows too, so the data row index is shifted past them.
        summary->grd->SetRow(summary->grd->FixedRows() + c.row);
        summary->TransCard->DoEdit();
        ASSERT_TRUE(details);
        // In the order details the supplier sits in ebtAccount and the goods item in ebtObject.
        // Both rows share supplier 1, so the item is what shows that the reused form was refilled.
        EXPECT_EQ(details->ebtAccount->SQLLookup()->ID(), 1) << "supplier S";
        EXPECT_EQ(details->ebtObject->SQLLookup()->ID(), c.item);
        ASSERT_EQ(details->grd->DataRowCount(), 1);
        const int r = details->grd->FixedRows();
        EXPECT_DOUBLE_EQ(number(details->grd->Cells(12, r)), QByteArray(c.ordered).toDouble());
        // Nothing delivered shows as a blank cell rather than a zero, so item 4 is checked for
        // empty text instead of a number.
        if (*c.delivered)
            EXPECT_DOUBLE_EQ(number(details->grd->Cells(13, r)), QByteArray(c.delivered).toDouble());
        else
            EXPECT_TRUE(details->grd->Cells(13, r).isEmpty()) << details->grd->Cells(13, r).toStdString();
    }
    // Two rows were opened but one form made, so the second drill-down reused the first one's
    // form.
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace qortest
