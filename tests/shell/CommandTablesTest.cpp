// The command and card-form tables as data: what a command opens, its voucher kind and caption,
// the voucher form of each kind, the command that guards each catalog, and which card edits a
// record.
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandTables.h"

#include <gtest/gtest.h>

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
        {59, 8, u"PHIẾU CHI"},              {70, 28, u"TỒN ĐẦU KHÁC HÀNG"}, {169, 27, u"XUẤT HAO HỤT"},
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
        {28, ""},                  {0, ""},
    };
    for (const auto &[kind, name] : cases)
        EXPECT_EQ(TransFormClassName(kind), QString::fromLatin1(name)) << kind;
}

TEST(CommandTablesTest, TheCommandThatGuardsACatalogIsWrittenIntoItsDetails)
{
    const std::pair<TQorCardType, int> cases[] = {
        {ctCustomerCat, 22}, {ctCustomer, 22},  {ctInventory, 12}, {ctAsset, 15},      {ctCustomerTrade, 15},
        {ctPaymentKind, 25}, {ctContractCat, 216}, {ctVehicle, 157}, {ctReason, 158},  {ctPeriod, 121},
        {ctLocation, 194},   {ctStock, 32},     {ctCompany, 19},   {ctContract, 4321}, {ctUnknown, 4321},
        {ctPlanProduct, 4321},
    };
    for (const auto &[kind, command] : cases) {
        TQorCardDetails D;
        D.CardType = kind;
        D.CommandInfo.ID = 1;
        D.CommandInfo.COMMAND_ID = 4321;
        EXPECT_EQ(GetCardTypeCommandID(D), command) << kind;
        EXPECT_EQ(D.CommandInfo.ID, command) << kind;
        EXPECT_EQ(D.CommandInfo.COMMAND_ID, command) << kind;
    }
}

TEST(CommandTablesTest, TheCardOfARecordByKindThenCommandThenItsColumns)
{
    struct Case
    {
        TQorCardType kind;
        int command;
        bool withCode;
        const char *card;
    };
    const Case cases[] = {
        {ctCustomer, 22, true, "TfrmCusDetails"},
        {ctPersonal, 0, false, "TfrmCusDetails"},
        {ctReason, 0, true, "TfrmCusCatNoCode"},
        {ctBookType, 0, false, "TfrmCusCatWithCode"},
        {ctPaymentKind, 0, false, "TfrmTaxCatDetails"},
        {ctGroup, 0, false, "TfrmGroup"},
        // The kind wins over the command: the plan catalogs get their own cards.
        {ctPlanExcelTemplate, 232, false, "TfrmQorPlanExcelTemplate"},
        {ctPlanProduct, 235, false, "TfrmQorPlanProduct"},
        // Kinds without a card of their own take the command's.
        {ctPlanProccess, 231, false, "TfrmDMCBNVDetails"},
        {ctPlanData, 237, false, "TfrmDMNBDetails"},
        {ctUnknown, 48, false, "TfrmStockReceive"},
        {ctUnknown, 121, false, "TfrmPeriodDetails"},
        {ctUnknown, 194, true, "TfrmCusCatNoCode"},
        // Neither: the generic category card, by the code column.
        {ctPlanDepartment, 230, true, "TfrmCusCatWithCode"},
        {ctPlanDepartment, 230, false, "TfrmCusCatNoCode"},
        {ctLocation, 0, true, "TfrmCusCatWithCode"},
    };
    for (const Case &c : cases) {
        TQorCardDetails D;
        D.CardType = c.kind;
        D.CommandInfo.COMMAND_ID = c.command;
        D.CardColumns = c.withCode ? TQorCardColumnSet{ccName, ccCode} : TQorCardColumnSet{ccName};
        EXPECT_EQ(FormCardClassName(D), QString::fromLatin1(c.card)) << c.kind << " " << c.command;
    }
    // Only the low 7 bits of the kind count.
    EXPECT_EQ(FormCardClassNameByCardType(TQorCardType(ctInventory + 128)), QStringLiteral("TfrmInventDetails"));
    EXPECT_EQ(FormCardClassNameByCardType(ctLocation), QString());
}

} // namespace
