/*
 * Joins a grid column's lookup to the edit control placed over the cell being edited. Two lookups
 * are in play: the column's, from SQLLookup(), and the control's, from EditLookup(), which
 * receives the column's settings and then the cell's card. CreateEditor builds the control or
 * takes it up again, SetEditorValue loads the cell into it, and GetEditorValue writes the chosen
 * card back to the cell. FHasPointer carries from the load to the write-back whether the cell had
 * a card.
 */
#include "controls/QorEditBtnEditLink.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorEditBtn.h"
#include "controls/QorListBoxSeach.h"
#include "controls/QorSearchHook.h"
#include "controls/QorStringGrid.h"

#include <QLineEdit>

void CopyLookupSettings(const TQorSQLLookup &ASource, TQorSQLLookup &ATarget)
{
    ATarget.SetConnection(ASource.Connection());
    ATarget.SetLinkQuery(ASource.LinkQuery());
    // The kind first: taking a kind resets the SQL to the kind's default, and the column's own
    // SQL must win.
    ATarget.SetCardType(ASource.CardType());
    ATarget.SetTableName(ASource.TableName());
    ATarget.SetSQL(ASource.SQL());
    ATarget.IdFieldIndex = ASource.IdFieldIndex;
    ATarget.DisplayFieldIndex = ASource.DisplayFieldIndex;
    ATarget.CodeFieldIndex = ASource.CodeFieldIndex;
    // A form is copied only when the source has one; otherwise the target keeps its own.
    if (ASource.CardDetailsForm)
        ATarget.CardDetailsForm = ASource.CardDetailsForm;
    if (ASource.CardListForm)
        ATarget.CardListForm = ASource.CardListForm;
    ATarget.SetEnableSQLLookup(ASource.EnableSQLLookup());
    ATarget.EnableCheck = ASource.EnableCheck;
    ATarget.ShowSelectAll = ASource.ShowSelectAll;
    ATarget.OnGetSearchText = ASource.OnGetSearchText;
}

TQorEditBtnEditLink::TQorEditBtnEditLink(QObject *AOwner)
    : QObject(AOwner)
{
}

TQorEditBtnEditLink::~TQorEditBtnEditLink() = default;

// Takes ownership of a ready-made editor, or with null leaves the link without one, so that the
// next CreateEditor builds it. The column's settings are not copied here; CreateEditor does that
// when ShouldUpdate finds a difference.
void TQorEditBtnEditLink::SetEditor(std::unique_ptr<TQorLookupCellEditor> AEditor)
{
    FEditor = std::move(AEditor);
    FSelfCreate = false;
    if (FEditor) {
        FEditor->Lookup()->IsEditLink = true;
        FEditor->Widget()->hide();
    }
}

bool TQorEditBtnEditLink::HasEditor() const
{
    // The control may have gone with the grid it was placed in.
    return FEditor && FEditor->Widget();
}

TQorSQLLookup *TQorEditBtnEditLink::EditLookup() const
{
    return HasEditor() ? FEditor->Lookup() : nullptr;
}

void TQorEditBtnEditLink::EditKeyDown(int &AKey, Qt::KeyboardModifiers AShift)
{
    // AKey is a Qt key code here, unlike the virtual-key codes that the edit's AfterKeyUp takes.
    // Setting it to 0 tells the caller that the key has been used up.
    TQorGridLookupLink::EditKeyDown(AKey, AShift);
    auto *edit = HasEditor() ? qobject_cast<TQorEditBtn *>(FEditor->Widget()) : nullptr;
    TQorSearchHook *hook = edit ? edit->SearchWindow() : nullptr;
    // The open list's highlight moves; the grid keeps its row.
    if (hook && hook->TakeMoveKey(AKey, AShift)) {
        AKey = 0;
        return;
    }
    const bool choosing = AKey == Qt::Key_Return || AKey == Qt::Key_Enter || AKey == Qt::Key_Tab;
    if (!choosing || (AShift & (Qt::ControlModifier | Qt::AltModifier)) || !hook)
        return;
    // The grid sees the key before the edit does: the keys typed just before it are searched
    // first, so that the row taken is one of the whole code typed, not of an older text.
    hook->FinishTyping();
    if (!hook->Showing())
        return;
    TfrmQorListBoxSeach *list = hook->ListBoxSeach();
    // Takes the row as a click on OK would. If that finds no card the key is dropped; otherwise
    // Enter or Tab goes on to the caller unchanged.
    list->cmdOkClick();
    if (!list->Found())
        AKey = 0;
}

QWidget *TQorEditBtnEditLink::GetEditControl() const
{
    return HasEditor() ? FEditor->Widget() : nullptr;
}

void TQorEditBtnEditLink::CreateEditLink(QWidget *AParent)
{
    try {
        FEditor = EditorFactory ? EditorFactory(AParent) : MakeEditBtnCellEditor(AParent);
        FEditor->Widget()->hide();
        FEditor->Lookup()->IsEditLink = true;
        // CopyLookupSettings does not carry the search type, so it is set here, when the control
        // is made.
        FEditor->Lookup()->SearchType = SQLLookup()->SearchType;
        FSelfCreate = true;
        DoUpdateSQLLookupInControl();
        if (OnFound)
            FEditor->Control()->OnFound = OnFound;
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
        // A half-made editor is not kept: its widget is deleted first, while the wrapper can still
        // name it, then the wrapper. CreateEditor then finds no editor and returns null.
        if (FEditor)
            delete FEditor->Widget();
        FEditor.reset();
    }
}

// Compares the SQL, the kind, the table name and the link query. A change of another setting
// alone, such as EnableCheck, does not bring a new copy.
bool TQorEditBtnEditLink::ShouldUpdate() const
{
    const TQorSQLLookup *edit = EditLookup();
    return edit
           && (edit->SQL() != SQLLookup()->SQL() || edit->CardType() != SQLLookup()->CardType()
               || edit->CardDetails.TABLENAME != SQLLookup()->CardDetails.TABLENAME
               || edit->LinkQuery() != SQLLookup()->LinkQuery());
}

QWidget *TQorEditBtnEditLink::CreateEditor(QWidget *AParent)
{
    if (!HasEditor()) {
        CreateEditLink(AParent);
    } else {
        // Changing the parent hides a Qt widget; SetEditorValue shows it again.
        if (FEditor->Widget()->parentWidget() != AParent)
            FEditor->Widget()->setParent(AParent);
        if (ShouldUpdate())
            DoUpdateSQLLookupInControl();
    }
    if (!HasEditor())
        return nullptr;
    if (auto *line = qobject_cast<QLineEdit *>(FEditor->Widget()))
        line->setFrame(false);
    // Done on every call, also when the settings were not copied again, so the link's own card
    // replaces whatever the control held from its last use.
    if (CardDetails)
        FEditor->Lookup()->CardDetails = *CardDetails;
    return FEditor->Widget();
}

void TQorEditBtnEditLink::DoUpdateSQLLookupInControl()
{
    TQorSQLLookup *edit = EditLookup();
    if (!edit)
        return;
    // The column's card takes the current SQL and kind before it is handed to the control's card
    // below.
    SQLLookup()->CardDetails.SQL = SQLLookup()->SQL();
    SQLLookup()->CardDetails.CardType = SQLLookup()->CardType();
    CopyLookupSettings(*SQLLookup(), *edit);
    edit->UpdateItemsLater = SQLLookup()->UpdateItemsLater;
    edit->MustUpdate = SQLLookup()->MustUpdate;
    FEditor->SetAllowMultiSelect(SQLLookup()->ShowSelectAll);
    // The cards go in after the settings and the multi-select switch, which can itself write a
    // display text for a card with ID 0. The link's own card comes last and so prevails over the
    // column's.
    AssignCardDetails(edit->CardDetails, SQLLookup()->CardDetails, false);
    if (CardDetails)
        AssignCardDetails(edit->CardDetails, *CardDetails, false);
}

// Updates the column's lookup and, if there is one, the control; the cell in the grid is not
// written here.
void TQorEditBtnEditLink::TakeCellCard(const TQorCardDetails &ACard)
{
    AssignCardDetails(SQLLookup()->CardDetails, ACard, false);
    if (HasEditor())
        FEditor->Control()->SetCardDetails(CopyCardDetails(ACard, false));
}

void TQorEditBtnEditLink::SetEditorValue(const QString &AText)
{
    if (!HasEditor())
        return;
    FEditor->Widget()->show();
    TQorSQLLookup *edit = FEditor->Lookup();
    TQorStringGrid *grid = LineGrid();
    const TQorCardDetails *card = grid ? grid->GetCellCardDetails(EditCol(), EditRow()) : nullptr;
    // Kept for GetEditorValue, which preserves part of the old card only for a cell that had one.
    FHasPointer = card != nullptr;
    if (card) {
        AssignCardDetails(SQLLookup()->CardDetails, *card, false);
        SQLLookup()->DoGoToID();
        AssignCardDetails(edit->CardDetails, *card, false);
        if (edit->CardType() != card->CardType)
            edit->SetCardType(card->CardType);
        edit->UpdateCardType(card->CardType);
        // Assigned a second time because the calls that set the kind come in between: the cell's
        // own values must stand when SetID runs.
        AssignCardDetails(edit->CardDetails, *card, false);
        edit->SetID(card->ID);
    } else {
        // The control is used for one cell after another. Without this the previous cell's card
        // would stay in it, and GetEditorValue would write it into this cell.
        edit->CardDetails.ID = 0;
        edit->CardDetails.CODE.clear();
        edit->CardDetails.NAME.clear();
        edit->CardDetails.TextDisplay.clear();
        edit->CardDetails.Found = false;
    }
    // Set last, so that the edit shows the cell's text whatever the card steps above left in it.
    FEditor->Owner()->SetLookupText(AText);
}

// Besides returning the display text, this stores the chosen card in the grid's cell. Without a
// grid or a cell card only the text is returned.
QString TQorEditBtnEditLink::GetEditorValue()
{
    if (!HasEditor())
        return {};
    const TQorCardDetails &chosen = FEditor->Lookup()->CardDetails;
    const QString result = chosen.TextDisplay;
    TQorStringGrid *grid = LineGrid();
    TQorCellCardDetails *cell = grid ? grid->CellCard(EditCol(), EditRow(), true) : nullptr;
    if (!cell)
        return result;
    // A copy, since the next line overwrites the whole card.
    const TQorCardDetails saved = cell->Details;
    cell->Details = CopyCardDetails(chosen, false);
    // A cell that came with a card keeps its Data; if that is null, it keeps its earlier array
    // result too. A cell that had no card takes the chosen one as it is.
    if (FHasPointer) {
        cell->Details.Data = saved.Data;
        if (!cell->Details.Data) {
            cell->Details.HasArrayResult = saved.HasArrayResult;
            cell->Details.ArrayResult = saved.ArrayResult;
        }
    }
    // Comes after the restoring above, so that it works on the final Details.
    cell->SyncData();
    return result;
}
