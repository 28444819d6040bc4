// What a command opens, its catalog and voucher kinds and captions, and the voucher form of each
// kind, read from the command tables. The tables need nothing else of the program, so these tests
// also run alone under AddressSanitizer (test_commandtables_asan): a table read after its rows are
// gone shows there even where an optimised build happens to pass.
#include "shell/QorCommandTables.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(CommandTablesTest, CommandsThatOpenAFormDirectly)
{
    const std::pair<int, const char *> cases[] = {
        {111, "TQorJobMonthPurchaseChartReportForm"}, {134, "TQorInvCatWithDepPurchaseChartReportForm"},
        {258, "TQorPurchaseEmployeeByTimeChartReportForm"}, {104, "TfrmReportOptions"}, {141, "TfrmReportOptions"},
        {229, "TfrmReportOptions"}, {115, "TfrmImportData"}, {130, "TfrmReportOrder"},
        {138, "TfrmReportJournalOptions"}, {220, "TfrmReportOptions2"}, {5001, "TfrmCenter"},
        {5003, "TfrmCenterDAXD"}, {129, ""}, {137, ""}, {213, ""}, {22, ""}, {0, ""},
    };
    for (const auto &[command, name] : cases)
        EXPECT_EQ(CommandFormClassName(command), QString::fromLatin1(name)) << command;
}

TEST(CommandTablesTest, CatalogCommandsAndTheirKinds)
{
    const std::pair<int, TQorCardType> cases[] = {
        {1, ctProject},   {22, ctCustomer}, {19, ctCompany},           {93, ctCompany},    {6, ctContract},
        {215, ctContract}, {37, ctTaxCat},  {157, ctVehicle},          {194, ctLocation},  {232, ctPlanExcelTemplate},
        {237, ctPlanData}, {36, ctTerms},   {12, ctInventory},
    };
    for (const auto &[command, kind] : cases) {
        TQorCardType found = ctUnknown;
        EXPECT_TRUE(CardTypeOfCommand(command, found)) << command;
        EXPECT_EQ(found, kind) << command;
    }
    for (int command : {33, 34, 35, 38, 238, 241, 5001}) {
        TQorCardType found = ctRoad;
        EXPECT_FALSE(CardTypeOfCommand(command, found)) << command;
        EXPECT_EQ(found, ctRoad) << "left as it was";
    }
}

TEST(CommandTablesTest, VoucherKindsAndCaptionsOfCommands)
{
    struct Case
    {
        int command;
        int kind;
        const char16_t *caption;
    };
    const Case cases[] = {
        {38, 13, u"ĐẶT HÀNG TỚI NGƯỜI BÁN"}, {50, 7, u"PHIẾU THU"},        {58, 7, u"PHIẾU THU"},
        {59, 8, u"PHIẾU CHI"},              {70, 28, u"TỒN ĐẦU KHÁCH HÀNG"}, {169, 27, u"XUẤT HAO HỤT"},
        {206, 40, u"HÀNG BÁN TRẢ LẠI"},      {173, 32, u"TỒN ĐẦU ĐỐI TƯỢNG CHI PHÍ"},
    };
    for (const Case &c : cases) {
        int kind = -1;
        QString caption;
        EXPECT_TRUE(GetTransTypeOfCommand(c.command, kind, caption)) << c.command;
        EXPECT_EQ(kind, c.kind) << c.command;
        EXPECT_EQ(caption, QString::fromUtf16(c.caption)) << c.command;
    }
    // 154 has a caption but no voucher kind; an unknown command leaves the caption alone.
    int kind = -1;
    QString caption = QStringLiteral("trước");
    EXPECT_FALSE(GetTransTypeOfCommand(154, kind, caption));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(caption, QStringLiteral("CHỨNG TỪ ĐÃ GHI SỔ"));
    caption = QStringLiteral("trước");
    EXPECT_FALSE(GetTransTypeOfCommand(60, kind, caption));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(caption, QStringLiteral("trước"));
}

TEST(CommandTablesTest, VoucherFormsOfKinds)
{
    const std::pair<int, const char *> cases[] = {
        {1, "TfrmStockReceive"},   {6, "TfrmStockReceive"},    {10, "TfrmStockReceive"}, {27, "TfrmStockReceive"},
        {7, "TfrmReceiveDetails"}, {24, "TfrmReceiveDetails"}, {9, "TfrmOpenInventory"}, {12, "TfrmPurchaseInvoice"},
        {39, "TfrmPurchaseInvoice"}, {16, "TfrmPeriodicCount"}, {17, "TfrmGeneralJournal"}, {26, "TfrmStockOrder"},
        {35, "TfrmSalePayment"},   {37, "TfrmPurchaseInvoice2"}, {40, "TfrmPurchaseInvoice2"}, {20, ""},
        {28, "TfrmOpeningObjects"}, {33, "TfrmOpeningObjects"}, {34, "TfrmOpeningAccounts"}, {0, ""},
    };
    for (const auto &[kind, name] : cases)
        EXPECT_EQ(TransFormClassName(kind), QString::fromLatin1(name)) << kind;
    // The opening balances open under the command they are entered under: the inverse of the
    // commands' kinds (69 employees 30, 70 customers 28, 71 suppliers 29, 72 other objects 33,
    // 73 accounts 34, 172 jobs 31, 173 expense objects 32).
    for (int command : {69, 70, 71, 72, 73, 172, 173}) {
        int kind = 0;
        QString caption;
        ASSERT_TRUE(GetTransTypeOfCommand(command, kind, caption));
        EXPECT_EQ(OpeningCommandOfTransType(kind), command) << kind;
    }
    EXPECT_EQ(OpeningCommandOfTransType(1), 0);
    EXPECT_EQ(OpeningCommandOfTransType(9), 0);
}

} // namespace
