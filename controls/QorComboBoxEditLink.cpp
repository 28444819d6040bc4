/*
 * Edits a grid cell with a lookup combo and carries the whole card, not just the text, between the
 * two. The link's own lookup holds the settings, which CreateEditor copies into the combo's
 * lookup. SetEditorValue then loads the cell's card and text, and GetEditorValue answers the text
 * and also writes the chosen card back into the cell. Both do nothing until there is a combo, so
 * CreateEditor or SetComboBox has to come first.
 */
#include "controls/QorComboBoxEditLink.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorComboBox.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorStringGrid.h"

TQorComboBoxEditLink::TQorComboBoxEditLink(QObject *AOwner)
    : QObject(AOwner)
{
}

TQorComboBoxEditLink::~TQorComboBoxEditLink() = default;

void TQorComboBoxEditLink::SetComboBox(TQorComboBox *ACombo)
{
    if (FComboBox.Adopt(ACombo))
        ACombo->SQLLookup()->IsEditLink = true;
}

TQorSQLLookup *TQorComboBoxEditLink::EditLookup() const
{
    return ComboBox() ? ComboBox()->SQLLookup() : nullptr;
}

QWidget *TQorComboBoxEditLink::GetEditControl() const
{
    return ComboBox();
}

QWidget *TQorComboBoxEditLink::CreateEditor(QWidget *AParent)
{
    bool made = false;
    TQorComboBox *combo = FComboBox.Place(AParent, made);
    if (made)
        combo->SQLLookup()->IsEditLink = true;
    combo->setFrame(false);
    DoUpdateSQLLookupInControl();
    if (CardDetails)
        ComboBox()->SQLLookup()->CardDetails = *CardDetails;
    return ComboBox();
}

void TQorComboBoxEditLink::DoUpdateSQLLookupInControl()
{
    TQorSQLLookup *combo = EditLookup();
    if (!combo)
        return;
    // The combo's list is rebuilt from the new settings, not from what it held before.
    combo->SetEnableSQLLookup(false);
    combo->EnableCheck = false;
    // The query and card type go into the link's card first because that card is copied whole into
    // the combo below; otherwise the combo would get whatever they were before.
    SQLLookup()->CardDetails.SQL = SQLLookup()->SQL();
    SQLLookup()->CardDetails.CardType = SQLLookup()->CardType();
    CopyLookupSettings(*SQLLookup(), *combo);
    combo->CardDetails = SQLLookup()->CardDetails;
    if (CardDetails)
        combo->CardDetails = *CardDetails;
}

void TQorComboBoxEditLink::TakeCellCard(const TQorCardDetails &ACard)
{
    AssignCardDetails(SQLLookup()->CardDetails, ACard, false);
}

void TQorComboBoxEditLink::SetEditorValue(const QString &AText)
{
    if (!ComboBox())
        return;
    ComboBox()->show();
    TQorSQLLookup *combo = ComboBox()->SQLLookup();
    TQorStringGrid *grid = LineGrid();
    if (const TQorCardDetails *card = grid ? grid->GetCellCardDetails(EditCol(), EditRow()) : nullptr) {
        SQLLookup()->CardDetails = CopyCardDetails(*card, true);
        ComboBox()->SetCardDetails(*card);
        if (combo->CardType() != card->CardType)
            combo->SetCardType(card->CardType);
        combo->UpdateCardType(card->CardType);
        combo->CardDetails = CopyCardDetails(*card, true);
        combo->SetID(card->ID);
    }
    switch (ResultType) {
    case ccID:
        // An empty text keeps the ID taken from the cell's card above, while a text that is no
        // whole number sets 0: "42" gives 42, "abc" gives 0.
        if (!AText.isEmpty()) {
            bool number = false;
            const qint64 id = AText.trimmed().toLongLong(&number);
            combo->SetID(number ? id : 0);
        }
        break;
    case ccCode:
        combo->SetCODE(AText);
        break;
    default:
        ComboBox()->SetLookupText(AText);
        break;
    }
}

QString TQorComboBoxEditLink::GetEditorValue()
{
    if (!ComboBox())
        return {};
    const TQorCardDetails &chosen = ComboBox()->SQLLookup()->CardDetails;
    QString result;
    switch (ResultType) {
    case ccID:
        result = QString::number(chosen.ID);
        break;
    case ccCode:
        result = chosen.CODE;
        break;
    default:
        result = ComboBox()->Text();
        break;
    }
    TQorStringGrid *grid = LineGrid();
    // Asked before the call with true, so that it tells whether the cell had a card object before
    // this edit.
    const bool existed = grid && grid->CellCard(EditCol(), EditRow(), false);
    TQorCellCardDetails *cell = grid ? grid->CellCard(EditCol(), EditRow(), true) : nullptr;
    if (!cell)
        return result;
    // Saved because the next line overwrites Details. The array result is put back when the cell
    // already had its object and the chosen card brings no Data.
    const TQorCardDetails saved = cell->Details;
    cell->Details = CopyCardDetails(chosen, true);
    cell->SyncData();
    if (existed && !cell->Details.Data) {
        cell->Details.HasArrayResult = saved.HasArrayResult;
        cell->Details.ArrayResult = saved.ArrayResult;
    }
    return result;
}
