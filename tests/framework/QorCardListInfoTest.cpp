// The program-wide tables of catalog lists, read as data: captions, widths and alignments by kind,
// the grid layouts by kind, Tag and command, and the list form class of each command.
#include "framework/QorCardListInfo.h"
#include "framework/QorForm.h"

#include <gtest/gtest.h>

namespace {

// Sets just the three fields the tests vary: kind, command and Tag. The zero defaults let a case
// name only what it is about.
TQorCardDetails request(TQorCardType kind, int command = 0, int tag = 0)
{
    TQorCardDetails d;
    d.CardType = kind;
    d.CommandInfo.COMMAND_ID = command;
    d.Tag = tag;
    return d;
}

// Columns as the list form had them before the table ran: every caption "x", width 7, left.
struct Columns
{
    TQorColCaptions captions;
    TQorColWidths widths;
    TQorColAlignments aligns;
    // The caption "x" and the width 7 appear in no expected layout, so a column left alone can be
    // told from one that was set.
    Columns()
    {
        captions.fill(QStringLiteral("x"));
        widths.fill(7);
        aligns.fill(CardListAlignLeft);
    }
    // Runs the three by-kind lookups on one request; each writes into its own array and leaves the
    // columns it has no entry for.
    void byKind(const TQorCardDetails &d)
    {
        GetCardListColCaptions(d, captions);
        GetCardListColWidths(d, widths);
        GetCardListColAlignments(d, aligns);
    }
    // No grid is passed, so a layout is judged purely by what it writes into the three arrays.
    // Note that alignments come before widths here.
    void grid(const TQorCardDetails &d) { SetupCardListGrid(nullptr, d, captions, aligns, widths); }
};

// One column's expected state. Columns without an entry aren't checked, so a case that lists an
// unchanged column just past its layout does it to show that the layout ends there.
struct Expected
{
    int col;
    const char16_t *caption; // null: unchanged ("x")
    int width;               // -1: unchanged (7)
    char align;              // 'C', 'R' or 'L' (unchanged)
};

// A width of 0 is a real expectation, a hidden column, while a negative width stands for the
// untouched 7. For example {7, nullptr, 0, 'L'} wants caption "x", width 0 and left alignment.
void expectColumns(const Columns &c, const std::vector<Expected> &cols, const char *what)
{
    for (const Expected &e : cols) {
        // The captions are UTF-16 literals and need converting; the column is printed because one
        // call checks several.
        EXPECT_EQ(c.captions[e.col], e.caption ? QString::fromUtf16(e.caption) : QStringLiteral("x")) << what << " col " << e.col;
        EXPECT_EQ(c.widths[e.col], e.width < 0 ? 7 : e.width) << what << " col " << e.col;
        const Qt::Alignment align = e.align == 'C' ? CardListAlignCentre : e.align == 'R' ? CardListAlignRight : CardListAlignLeft;
        EXPECT_EQ(c.aligns[e.col], align) << what << " col " << e.col;
    }
}

// Project columns 0 and 8, contract column 1 and payment column 10 border on the filled ones and
// must keep their start values. Each kind gets its own Columns, as a shared one would still hold
// the texts of the kind before.
TEST(CardListInfo, ColumnsByKind)
{
    Columns project;
    project.byKind(request(ctProject));
    expectColumns(project,
                  {{0, nullptr, -1, 'L'}, {1, u"TÊN DỰ ÁN", 250, 'L'}, {2, u"MÃ DỰ ÁN", 60, 'C'}, {3, u"TÀI KHOẢN", 90, 'C'},
                   {4, u"NGUỒN", 60, 'C'}, {5, u"MÃ CHƯƠNG", 60, 'C'}, {6, u"MÃ NGÀNH", 60, 'C'}, {7, u"VỐN CẤP", 80, 'C'},
                   {8, nullptr, -1, 'L'}},
                  "project");
    Columns contract;
    contract.byKind(request(ctContract));
    expectColumns(contract,
                  {{1, nullptr, -1, 'L'}, {2, u"SỐ HĐ", 80, 'L'}, {3, u"NGÀY KÝ", 80, 'L'}, {4, u"NỘI DUNG HỢP ĐỒNG", 250, 'L'},
                   {5, u"ĐỐI TƯỢNG", 250, 'L'}, {6, u"GIÁ TRỊ", 100, 'L'}, {7, u"DỰ ÁN/VỤ VIỆC", 120, 'L'}},
                  "contract");
    Columns payment;
    payment.byKind(request(ctCapitalPayment));
    expectColumns(payment,
                  {{1, u"SỐ CT", 80, 'L'}, {2, u"NGÀY CT", 70, 'L'}, {3, u"NỘI DUNG", 300, 'L'},
                   {4, u"LOẠI THANH TOÁN", 100, 'C'}, {5, u"ĐV THỤ HƯỞNG", 100, 'L'}, {6, u"LŨY KẾ VỐN ĐÃ TT", 100, 'L'},
                   {7, u"DƯ TẠM ỨNG", 100, 'L'}, {8, u"THU HỒI T.ỨNG", 100, 'L'}, {9, u"THANH TOÁN", 100, 'L'},
                   {10, nullptr, -1, 'L'}},
                  "capital payment");
    // A kind with no columns of its own: the start values must survive.
    Columns other;
    other.byKind(request(ctCustomer));
    expectColumns(other, {{1, nullptr, -1, 'L'}, {2, nullptr, -1, 'L'}}, "customer");
}

// Some cases hold more than one key, to show which counts. Tag 10001 beats ctVehicle, so column 2
// reads "SỐ CT" and not "MÃ XE". Command 121 comes with both vehicles and periods, whose layouts
// differ, so it doesn't settle the layout by itself.
TEST(CardListInfo, GridLayoutsByKindTagAndCommand)
{
    struct Case
    {
        const char *what;
        TQorCardDetails request;
        std::vector<Expected> cols;
    };
    const std::vector<Case> cases{
        {"debt list, even for a vehicle", request(ctVehicle, 0, 10001),
         {{2, u"SỐ CT", 100, 'C'}, {3, u"NGÀY CT", 100, 'C'}, {4, u"SỐ TIỀN", 180, 'R'}, {5, u"ĐÃ THANH TOÁN", 180, 'R'},
          {6, u"CÒN NỢ", 180, 'R'}, {7, nullptr, -1, 'L'}}},
        {"vehicles hide columns 7 and 8", request(ctVehicle, 121),
         {{2, u"MÃ XE", 100, 'C'}, {3, u"TÊN XE", 200, 'L'}, {4, u"DUNG TÍCH/TRỌNG TẢI", 100, 'C'}, {5, u"ĐON VỊ", 65, 'C'},
          {6, u"LÁI XE", 150, 'C'}, {7, nullptr, 0, 'L'}, {8, nullptr, 0, 'L'}, {9, nullptr, -1, 'L'}}},
        {"periods", request(ctPeriod, 121, 68),
         {{2, u"TÊN KỲ", 300, 'L'}, {3, u"NGÀY ĐẦU", 100, 'L'}, {4, u"KHÓA SỔ", 80, 'L'}, {5, nullptr, -1, 'L'}}},
        {"accounts: columns 2 and 5 centred", request(ctAccount, 37),
         {{2, nullptr, 400, 'C'}, {3, nullptr, 0, 'L'}, {6, nullptr, 0, 'L'}, {5, nullptr, 0, 'C'}, {7, nullptr, -1, 'L'}}},
        {"report templates", request(ctReport, 0, 105),
         {{2, u"NAME", 200, 'L'}, {3, u"TITLE", 80, 'L'}, {4, u"FILE", 70, 'L'}, {5, u"OPTION_ID", 200, 'L'}}},
        {"opening stock vouchers", request(ctUnknown, 0, 74),
         {{2, u"SỐ PHIẾU", 100, 'C'}, {3, u"NGÀY", 100, 'C'}, {4, u"DIỄN GIẢI", 300, 'L'}, {5, u"KHO", 100, 'C'},
          {6, u"SỐ TIỀN", 130, 'L'}}},
        {"command 116 and tag 167 both apply", request(ctUnknown, 116, 167),
         {{2, u"SỐ PHIẾU", 100, 'L'}, {3, u"NGÀY", 100, 'L'}, {4, u"DIỄN GIẢI", 300, 'L'}, {5, u"KHO", 300, 'L'}}},
        {"command 146", request(ctUnknown, 146), {{4, u"NHÓM", -1, 'L'}, {5, nullptr, 0, 'L'}}},
        {"command 145", request(ctUnknown, 145),
         {{2, nullptr, 400, 'L'}, {3, nullptr, 0, 'L'}, {5, nullptr, 0, 'L'}, {6, nullptr, -1, 'L'}}},
        {"command 10", request(ctUnknown, 10), {{4, nullptr, -1, 'L'}, {5, nullptr, 0, 'L'}, {6, nullptr, 0, 'L'}}},
        {"command 157", request(ctUnknown, 157), {{4, u"NHÂN VIÊN", 130, 'L'}}},
        {"command 235", request(ctUnknown, 235),
         {{2, u"MÃ SP", 100, 'C'}, {3, u"TÊN SẢN PHẨM", 300, 'L'}, {4, u"MODEL", 120, 'C'}, {5, u"KHÁCH HÀNG", 150, 'L'},
          {6, u"THỜI GIAN SX", 150, 'C'}}},
        {"command 230", request(ctUnknown, 230),
         {{2, u"TÊN BỘ PHẬN", 150, 'C'}, {3, u"CÔNG ĐOẠN SẢN XUẤT", 350, 'L'}, {4, u"SHEET/NAME", 120, 'C'}}},
        {"command 216", request(ctUnknown, 216), {{2, u"TÊN HĐ", 150, 'C'}, {3, u"MÔ TẢ", 350, 'L'}}},
        {"anything else", request(ctCustomer, 999, 1), {{2, nullptr, -1, 'L'}, {5, nullptr, -1, 'L'}}},
    };
    for (const Case &c : cases) {
        // Fresh arrays for each case, or columns set by the previous layout could pass for this
        // one's.
        Columns cols;
        cols.grid(c.request);
        expectColumns(cols, c.cols, c.what);
    }
    // Both requests are ctUnknown with Tag 0, so the command alone makes the difference.
    EXPECT_TRUE(CardListShowsMemoAsText(request(ctUnknown, 216)));
    EXPECT_FALSE(CardListShowsMemoAsText(request(ctUnknown, 230)));
}

// The order of the rules shows where a request fits two of them. Command 45 with ctInventory gives
// TfrmTransList, so that command comes before the kind; command 68 gives TfrmListInventory for
// ctInventory but TfrmOpenInventoryList for ctUnknown, so there the kind comes first.
TEST(CardListInfo, FormClassByCommandFirstMatchWins)
{
    // Commands 111 and 112 must return this name unchanged, whereas a request that matches no
    // other rule, such as command 57 with ctCustomer, gets TfrmCustomCardList instead of it.
    const QString proposed = QStringLiteral("TfrmCoreCardList");
    struct Case
    {
        int command;
        TQorCardType kind;
        const char *className;
    };
    const std::vector<Case> cases{
        {102, ctUnknown, "TQorNXTDetailsReportForm"},
        {156, ctUnknown, "TQorImportAndExportDetailsReportForm"},
        {232, ctInventory, "TfrmListKovap"},
        {191, ctUnknown, "TQorDetailsLiabilitiesReportForm"},
        {184, ctUnknown, "TQorDetailsLiabilitiesReportForm"},
        {175, ctUnknown, "TQorTotalObjectsReportForm"},
        {257, ctUnknown, "TQorSalesDetailsGroupByJobsReportForm"},
        {45, ctInventory, "TfrmTransList"},
        {154, ctUnknown, "TfrmTransList"},
        {206, ctUnknown, "TfrmTransList"},
        {111, ctInventory, "TfrmCoreCardList"},
        {112, ctUnknown, "TfrmCoreCardList"},
        {109, ctUnknown, "TfrmGroupAndRights"},
        {110, ctUnknown, "TfrmListUsers"},
        {68, ctInventory, "TfrmListInventory"},
        {0, ctInventory, "TfrmListInventory"},
        {68, ctUnknown, "TfrmOpenInventoryList"},
        {74, ctStock, "TfrmOpenInventoryList"},
        {192, ctUnknown, "TfrmReportBarcode"},
        {201, ctUnknown, "TfrmListItemOrder"},
        {57, ctCustomer, "TfrmCustomCardList"},
        {0, ctUnknown, "TfrmCustomCardList"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CardListFormClassName(request(c.kind, c.command), proposed), QString::fromLatin1(c.className))
            << c.command;

    // A class is the registered one of that name; a list not built yet gives none, and commands
    // 111 and 112 keep the class proposed.
    TQorFormClass cls = &TfrmQorForm::staticMetaObject;
    GetCardListFormClass(nullptr, request(ctUnknown, 111), cls);
    EXPECT_EQ(cls, &TfrmQorForm::staticMetaObject);
    // cls goes in non-null, so the null afterwards shows that a class not registered clears it and
    // doesn't leave the old one in place.
    GetCardListFormClass(nullptr, request(ctUnknown, 192), cls);
    EXPECT_EQ(cls, nullptr);
}

} // namespace
