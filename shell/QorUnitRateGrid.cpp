#include "shell/QorUnitRateGrid.h"

#include "util/QorDecimal.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorLookupControl.h"
#include "db/QorDBUtils.h"
#include "framework/QorForm.h"
#include "framework/QorFormRegistry.h"
#include "shell/QorStockBalances.h"

#include <memory>

namespace {

constexpr int kUnitCalcCommand = 33;

void presetLookup(QWidget *ACard, const char *AName, int AID)
{
    auto *lookup = dynamic_cast<TQorLookupControl *>(ACard->findChild<QWidget *>(QString::fromLatin1(AName)));
    if (!lookup || AID <= 0)
        return;
    TQorCardDetails cd = lookup->CardDetails();
    cd.ID = AID;
    cd.ListIDs = QString::number(AID);
    lookup->SetCardDetails(cd);
}

// The rate of the unit of a grid cell; asked for when missing and allowed. 0 when still missing.
double cellRate(TQorConnection &cnn, const TQorItemInfo &item, int unit, bool ask)
{
    int rowID = 0;
    double rate = GetUnitCalcRate(cnn, item.ItemID, unit, rowID);
    if (rate == 0 && ask)
        rate = ShowUnitCalcCard(cnn, item.ItemID, item.UNIT_ID, unit);
    return rate;
}

} // namespace

double ShowUnitCalcCard(TQorConnection &AConnection, int AItemID, int ABaseUnitID, int AUnitID)
{
    const TQorFormClass cls = FindFormClass(QStringLiteral("TfrmUnitCalc"));
    if (!cls)
        return 0;
    TQorCardDetails cd;
    cd.CardType = ctUnitCalc;
    cd.CommandInfo.COMMAND_ID = kUnitCalcCommand;
    cd.TABLENAME = CardTableNames[ctUnitCalc].toString();
    cd.UserDetails = UserDetails;
    cd.ID = 0;
    if (ABaseUnitID == 0)
        ABaseUnitID = GetSqlValue(AConnection, QStringLiteral("SELECT inv.UNIT_ID FROM tblinventory inv WHERE ID=%1")
                                                   .arg(AItemID))
                          .toInt();
    int rowID = 0;
    const double rate = GetUnitCalcRate(AConnection, AItemID, AUnitID, rowID);
    std::unique_ptr<TfrmQorForm> card(CreateForm(cls));
    if (!card)
        return 0;
    card->construct(nullptr, &AConnection, nullptr, cd, rate > 0, rowID);
    if (rate <= 0) {
        presetLookup(card.get(), "ebtITEM_ID", AItemID);
        presetLookup(card.get(), "ebtUNIT_ID", ABaseUnitID);
        presetLookup(card.get(), "ebtUNIT2_ID", AUnitID);
    }
    if (card->ShowModal() != mrOk)
        return 0;
    // The rate the card stored, as the database holds it: the card read what the user typed with
    // his marks ("0,5" is a half) and refused what is no number. A conversion saved for another
    // unit leaves this one still missing.
    return GetUnitCalcRate(AConnection, AItemID, AUnitID, rowID);
}

double UpdateGridUnitRate(TQorConnection &AConnection, TQorItemsGrid *AGrid, PQorItemInfo AItem, int AUnitCol,
                          int AUnit2Col, int AQtyCol, int ARateCol, int AResultCol, int ARow, bool AAsk)
{
    const TQorCardDetails *unit = AGrid->GetCellCardDetails(AUnitCol, ARow);
    if (!unit)
        return 0;
    const double rate1 = cellRate(AConnection, *AItem, unit->ID, AAsk);
    if (rate1 == 0 && AAsk) {
        AGrid->EditCell(3, ARow);
        return 0;
    }
    double result = 1;
    AItem->UnitCalc.RATE = rate1 != 0 ? rate1 : 1;
    const TQorCardDetails *unit2 = AGrid->GetCellCardDetails(AUnit2Col, ARow);
    if (!unit2)
        return result;
    const double rate2 = cellRate(AConnection, *AItem, unit2->ID, AAsk);
    if (rate2 == 0 && AAsk) {
        AGrid->EditCell(8, ARow);
        return result;
    }
    AItem->UnitCalc.RATE2 = rate2;
    if (rate2 != 0) {
        result = AItem->UnitCalc.RATE / rate2;
        AGrid->SetDecimals(ARateCol, ARow, TQorDecimal::FromDouble(result));
    }
    // The cells hold plain numbers, as their editors store what the user typed.
    if (AGrid->Decimals(ARateCol, ARow).IsZero())
        AGrid->SetDecimals(ARateCol, ARow, TQorDecimal(1));
    if (AQtyCol > 0 && ARateCol > 0)
        AGrid->SetDecimals(AResultCol, ARow,
                           TQorDecimal::Mul(AGrid->Decimals(ARateCol, ARow), AGrid->Decimals(AQtyCol, ARow)));
    return result;
}
