/*
 * Decides how a card list looks and which form class shows it. Column captions, widths and
 * alignments come from one table keyed by card kind, and SetupCardListGrid writes further layouts
 * chosen by tag, kind or command number into the same caller-owned containers. The form class
 * comes from two tables of command ranges, with a test of the card kind between them. Columns that
 * no rule names keep what the caller put there.
 */
#include "framework/QorCardListInfo.h"

#include <array>
#include <optional>
#include <vector>

namespace {

// One column of a kind's list: an empty caption or a width below 0 leaves that entry alone.
struct ColumnRow
{
    TQorCardType kind;
    int col;
    const char16_t *caption;
    int width;
    // Empty leaves the column's alignment as the caller set it.
    std::optional<Qt::Alignment> align;
};

// One row feeds all three GetCardListCol functions, so a column added here gets its caption, width
// and alignment together. A kind without rows, such as ctVehicle, gets nothing from them.
const std::vector<ColumnRow> &columnRows()
{
    static const std::vector<ColumnRow> rows{
        {ctProject, 1, u"TÊN DỰ ÁN", 250, {}},
        {ctProject, 2, u"MÃ DỰ ÁN", 60, CardListAlignCentre},
        {ctProject, 3, u"TÀI KHOẢN", 90, CardListAlignCentre},
        {ctProject, 4, u"NGUỒN", 60, CardListAlignCentre},
        {ctProject, 5, u"MÃ CHƯƠNG", 60, CardListAlignCentre},
        {ctProject, 6, u"MÃ NGÀNH", 60, CardListAlignCentre},
        {ctProject, 7, u"VỐN CẤP", 80, CardListAlignCentre},
        {ctContract, 2, u"SỐ HĐ", 80, {}},
        {ctContract, 3, u"NGÀY KÝ", 80, {}},
        {ctContract, 4, u"NỘI DUNG HỢP ĐỒNG", 250, {}},
        {ctContract, 5, u"ĐỐI TƯỢNG", 250, {}},
        {ctContract, 6, u"GIÁ TRỊ", 100, {}},
        {ctContract, 7, u"DỰ ÁN/VỤ VIỆC", 120, {}},
        {ctCapitalPayment, 1, u"SỐ CT", 80, {}},
        {ctCapitalPayment, 2, u"NGÀY CT", 70, {}},
        {ctCapitalPayment, 3, u"NỘI DUNG", 300, {}},
        {ctCapitalPayment, 4, u"LOẠI THANH TOÁN", 100, CardListAlignCentre},
        {ctCapitalPayment, 5, u"ĐV THỤ HƯỞNG", 100, {}},
        {ctCapitalPayment, 6, u"LŨY KẾ VỐN ĐÃ TT", 100, {}},
        {ctCapitalPayment, 7, u"DƯ TẠM ỨNG", 100, {}},
        {ctCapitalPayment, 8, u"THU HỒI T.ỨNG", 100, {}},
        {ctCapitalPayment, 9, u"THANH TOÁN", 100, {}},
    };
    return rows;
}

// A layout of consecutive columns from AFirst on: captions, widths and alignments, each list as
// long as it needs to be (shorter lists leave the later columns alone).
struct Layout
{
    int first;
    std::vector<const char16_t *> captions;
    std::vector<int> widths;
    std::vector<std::optional<Qt::Alignment>> aligns;
};

// Holds references, so each write lands directly in the caller's containers, which must outlive
// this object.
struct Columns
{
    TQorColCaptions &captions;
    TQorColAlignments &aligns;
    TQorColWidths &widths;

    // The three lists are walked separately: entry i goes to column first + i. With first 2 and
    // five captions, columns 2 to 6 are renamed, while an empty alignment list changes no
    // alignment.
    void apply(const Layout &ALayout)
    {
        for (std::size_t i = 0; i < ALayout.captions.size(); ++i)
            captions[ALayout.first + i] = QString::fromUtf16(ALayout.captions[i]);
        for (std::size_t i = 0; i < ALayout.widths.size(); ++i)
            widths[ALayout.first + i] = ALayout.widths[i];
        for (std::size_t i = 0; i < ALayout.aligns.size(); ++i)
            if (ALayout.aligns[i])
                aligns[ALayout.first + i] = *ALayout.aligns[i];
    }
    // Sets only the width to 0; caption and alignment stay, and a later apply over the same column
    // gives it a width again.
    void hide(std::initializer_list<int> ACols)
    {
        for (int c : ACols)
            widths[c] = 0;
    }
};

constexpr auto L = CardListAlignLeft;
constexpr auto R = CardListAlignRight;
constexpr auto C = CardListAlignCentre;
// Holds a place in an alignment list so that the entries after it still fall on their own columns.
const std::optional<Qt::Alignment> keep;

bool between(int AValue, int ALow, int AHigh)
{
    return AValue >= ALow && AValue <= AHigh;
}

// The list form class of a command, first match wins; null: the class the caller proposed.
struct FormClassRow
{
    // Both ends belong to the range, so a single command is written with the same number twice.
    std::vector<std::pair<int, int>> commands; // ranges of command numbers
    const char *className;
};

// Searched before the card kind is looked at, so a command listed here wins even for a ctInventory
// card. The row without a class name, for 111 and 112, also ends the search: those commands keep
// the proposed class instead of falling through to the default.
const std::vector<FormClassRow> &formClassRowsBeforeKind()
{
    static const std::vector<FormClassRow> rows{
        {{{102, 102}}, "TQorNXTDetailsReportForm"},
        {{{105, 105}, {156, 156}}, "TQorImportAndExportDetailsReportForm"},
        {{{106, 106}}, "TQorNXTTotalForm"},
        {{{147, 147}}, "TQorGoodsDetailsAccountingReportForm"},
        {{{231, 241}}, "TfrmListKovap"},
        {{{81, 81}}, "TQorLedgerReportForm"},
        {{{82, 82}}, "TQorTrialBalanceReportForm"},
        {{{84, 84}}, "TQorCashBookDetalsReportForm"},
        {{{89, 89}}, "TQorProfitAndLostReportForm"},
        {{{103, 103}}, "TQorJobTotalReportForm"},
        {{{137, 137}}, "TQorJobWithInventoryTotalReportForm"},
        {{{148, 149}, {183, 185}, {191, 191}}, "TQorDetailsLiabilitiesReportForm"},
        {{{165, 165}}, "TQorSaleDetailReportForm"},
        {{{166, 166}}, "TQorSaleTotalReportForm"},
        {{{174, 176}}, "TQorTotalObjectsReportForm"},
        {{{213, 213}}, "TQorTheVatTutDetailsReportForm"},
        {{{223, 224}}, "TQorOrdertDetailsReportForm"},
        {{{225, 226}}, "TQorOrderSummaryReportForm"},
        {{{242, 242}}, "TQorJobDetailsReportForm"},
        {{{243, 243}}, "TQorJobWithInventoryDetailsReportForm"},
        {{{250, 252}}, "TQorSalesTotalGroupByObjectsReportForm"},
        {{{253, 253}}, "TQorSalesTotalGroupByJobsReportForm"},
        {{{254, 256}}, "TQorSalesDetailsGroupByObjectsReportForm"},
        {{{257, 257}}, "TQorSalesDetailsGroupByJobsReportForm"},
        {{{38, 53}, {58, 59}, {69, 73}, {95, 101}, {154, 154}, {167, 169}, {172, 173}, {205, 206}}, "TfrmTransList"},
        {{{111, 112}}, nullptr},
        {{{109, 109}}, "TfrmGroupAndRights"},
        {{{110, 110}}, "TfrmListUsers"},
    };
    return rows;
}

// Reached only by cards that are not ctInventory: such a card with command 68 gets
// TfrmListInventory, not TfrmOpenInventoryList. Each row must name a class, because the caller
// does not test for null here as it does with the first table.
const std::vector<FormClassRow> &formClassRowsAfterKind()
{
    static const std::vector<FormClassRow> rows{
        {{{68, 68}, {74, 74}}, "TfrmOpenInventoryList"},
        {{{192, 192}}, "TfrmReportBarcode"},
        {{{201, 201}}, "TfrmListItemOrder"},
    };
    return rows;
}

// The result points into the static table, so it stays valid after the call; null means that no
// range holds the command.
const FormClassRow *findRow(const std::vector<FormClassRow> &ARows, int ACommand)
{
    for (const FormClassRow &row : ARows)
        for (const auto &[low, high] : row.commands)
            if (between(ACommand, low, high))
                return &row;
    return nullptr;
}

} // namespace

// Overwrites only the columns that have a row for the kind: for ctContract these are 2 to 7, so
// column 1 keeps the caller's caption.
void GetCardListColCaptions(const TQorCardDetails &ACardDetails, TQorColCaptions &AColCaptions)
{
    for (const ColumnRow &row : columnRows())
        if (row.kind == ACardDetails.CardType)
            AColCaptions[row.col] = QString::fromUtf16(row.caption);
}

void GetCardListColWidths(const TQorCardDetails &ACardDetails, TQorColWidths &AColWidths)
{
    for (const ColumnRow &row : columnRows())
        if (row.kind == ACardDetails.CardType)
            AColWidths[row.col] = row.width;
}

void GetCardListColAlignments(const TQorCardDetails &ACardDetails, TQorColAlignments &AColAlignments)
{
    for (const ColumnRow &row : columnRows())
        if (row.kind == ACardDetails.CardType && row.align)
            AColAlignments[row.col] = *row.align;
}

// The order of the tests matters. Three cases return early; after them the tests on tag and on
// command can both apply, and the later one wins. With command 10 and tag 167, columns 5 and 6 are
// first set to width 0, then the tag's layout gives column 5 a width of 300, and 6 stays at 0.
void SetupCardListGrid(TQorDBGrid *, const TQorCardDetails &ACardDetails, TQorColCaptions &AColCaptions,
                       TQorColAlignments &AColAlignments, TQorColWidths &AColWidths)
{
    Columns cols{AColCaptions, AColAlignments, AColWidths};
    const int tag = ACardDetails.Tag;
    const int command = ACardDetails.CommandInfo.COMMAND_ID;
    // No return here: an account card still goes through the tests below, which may replace these
    // alignments.
    if (ACardDetails.CardType == ctAccount) {
        AColAlignments[2] = C;
        AColAlignments[5] = C;
    }
    // Tested before the kind and the command, so this tag's layout is final even for a ctVehicle
    // card.
    if (tag == 10001) {
        cols.apply({2, {u"SỐ CT", u"NGÀY CT", u"SỐ TIỀN", u"ĐÃ THANH TOÁN", u"CÒN NỢ"}, {100, 100, 180, 180, 180},
                    {C, C, R, R, R}});
        return;
    }
    if (ACardDetails.CardType == ctVehicle) {
        cols.apply({2, {u"MÃ XE", u"TÊN XE", u"DUNG TÍCH/TRỌNG TẢI", u"ĐON VỊ", u"LÁI XE"}, {100, 200, 100, 65, 150},
                    {C, L, C, C, C}});
        cols.hide({7, 8});
        return;
    }
    if (command == 121) {
        cols.apply({2, {u"TÊN KỲ", u"NGÀY ĐẦU", u"KHÓA SỔ"}, {300, 100, 80}, {}});
        return;
    }
    if (between(tag, 102, 108))
        cols.apply({2, {u"NAME", u"TITLE", u"FILE", u"OPTION_ID"}, {200, 80, 70, 200}, {}});
    // The third alignment is skipped: columns 2, 3 and 5 are centred, while 4 and 6 keep theirs.
    if (tag == 68 || tag == 74)
        cols.apply({2, {u"SỐ PHIẾU", u"NGÀY", u"DIỄN GIẢI", u"KHO", u"SỐ TIỀN"}, {100, 100, 300, 100, 130},
                    {C, C, keep, C}});
    if (command == 116) {
        cols.apply({2, {u"TÊN"}, {500}, {}});
    } else if (command == 146) {
        // Renames column 4 alone; its width and alignment are not touched.
        AColCaptions[4] = QStringLiteral("NHÓM");
        cols.hide({5});
    } else if (command == 145) {
        AColWidths[2] = 400;
        cols.hide({3, 4, 5});
    }
    if (command == 10) {
        cols.hide({5, 6});
    } else if (command == 37) {
        AColWidths[2] = 400;
        cols.hide({3, 4, 5, 6});
    }
    if (tag == 167 || tag == 168)
        cols.apply({2, {u"SỐ PHIẾU", u"NGÀY", u"DIỄN GIẢI", u"KHO"}, {100, 100, 300, 300}, {}});
    // The layout starts at column 4, so only that column changes.
    if (command == 157)
        cols.apply({4, {u"NHÂN VIÊN"}, {130}, {}});
    if (command == 235) {
        cols.apply({2, {u"MÃ SP", u"TÊN SẢN PHẨM", u"MODEL", u"KHÁCH HÀNG", u"THỜI GIAN SX"}, {100, 300, 120, 150, 150},
                    {C, L, C, L, C}});
    } else if (command == 230) {
        cols.apply({2, {u"TÊN BỘ PHẬN", u"CÔNG ĐOẠN SẢN XUẤT", u"SHEET/NAME"}, {150, 350, 120}, {C, L, C}});
    } else if (command == 216) {
        cols.apply({2, {u"TÊN HĐ", u"MÔ TẢ"}, {150, 350}, {C, L}});
    }
}

// The tag and kind excluded here are those for which SetupCardListGrid returns before its branch
// for command 216. A change to those early returns needs the same change here.
bool CardListShowsMemoAsText(const TQorCardDetails &ACardDetails)
{
    const TQorCardType kind = ACardDetails.CardType;
    return ACardDetails.Tag != 10001 && kind != ctVehicle && ACardDetails.CommandInfo.COMMAND_ID == 216;
}

// First match wins: first table, inventory kind, second table, then the default. Command 40 falls
// in 38 to 53 and gives TfrmTransList; 201 gives TfrmListItemOrder unless the card is ctInventory;
// a command in neither table, such as 300, gives TfrmCustomCardList for other kinds.
QString CardListFormClassName(const TQorCardDetails &ACardDetails, const QString &AProposed)
{
    const int command = ACardDetails.CommandInfo.COMMAND_ID;
    if (const FormClassRow *row = findRow(formClassRowsBeforeKind(), command))
        return row->className ? QString::fromLatin1(row->className) : AProposed;
    if (ACardDetails.CardType == ctInventory)
        return QStringLiteral("TfrmListInventory");
    if (const FormClassRow *row = findRow(formClassRowsAfterKind(), command))
        return QString::fromLatin1(row->className);
    return QStringLiteral("TfrmCustomCardList");
}

// AClass is both the proposal and the result. It may come in null, which counts as an empty name;
// for commands 111 and 112 it then stays null.
void GetCardListFormClass(QObject *, const TQorCardDetails &ACardDetails, TQorFormClass &AClass)
{
    const QString proposed = AClass ? QString::fromLatin1(AClass->className()) : QString();
    const QString name = CardListFormClassName(ACardDetails, proposed);
    // An unchanged name keeps the caller's class without a lookup; otherwise whatever
    // FindFormClass returns replaces it.
    AClass = name == proposed ? AClass : FindFormClass(name);
}
