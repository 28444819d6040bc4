// The command and card-form tables as data: the command that guards each catalog, and which card
// edits a record (what a command opens and its kinds: CommandTableLookupsTest.cpp).
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandTables.h"

#include <gtest/gtest.h>

namespace {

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
