#include "controls/QorEditBtn.h"

#include "controls/QorExecuteHost.h"
#include "controls/QorGuard.h"
#include "controls/QorSearchHook.h"
#include "controls/QorVirtualKeys.h"

#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <utility>

TQorEditBtn::TQorEditBtn(QWidget *AParent)
    : TQorEdit(AParent)
    , FButton(new QToolButton(this))
    , FSearchWindow(std::make_unique<TQorSearchHook>(FSQLLookup.get()))
{
    FButton->setObjectName(QStringLiteral("btnShowList"));
    FButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setToolTip(QStringLiteral("Chọn từ danh sách"));
    connect(FButton, &QToolButton::clicked, this, [this] { Guarded([this] { ChooseFromListForm(); }); });
    FSearchWindow->SetEditControl(this);
    connect(this, &QLineEdit::textEdited, this, [this] { FTypedSinceEnter = true; });
    PlaceButton();
}

TQorEditBtn::~TQorEditBtn()
{
    // The hook lets go of the edit (and frees its list) while the edit is still whole.
    FSearchWindow->SetEditControl(nullptr);
    FSearchWindow.reset();
}

void TQorEditBtn::Loaded()
{
    TQorSQLLookup &lookup = *FSQLLookup;
    if (const TQorLookupForm *form = FindLookupForm(this))
        lookup.CardDetails.UserDetails = form->FormUserDetails();
    Entered();
    const bool multi = FAllowMultiSelect || lookup.ShowSelectAll;
    lookup.ShowSelectAll = multi;
    SetAllowMultiSelect(multi);
}

void TQorEditBtn::SetAllowMultiSelect(bool AValue)
{
    FAllowMultiSelect = AValue;
    TQorSQLLookup &lookup = *FSQLLookup;
    if (AValue && lookup.CardDetails.ID == 0) {
        lookup.CardDetails.TextDisplay = lookup.TextSelectAll;
        setText(lookup.TextSelectAll);
    }
}

void TQorEditBtn::Clear()
{
    clear();
    if (FSQLLookup->EnableSQLLookup())
        FSQLLookup->SetID(0);
}

// ------------------------------------------------------------------------------------------------
// The button

void TQorEditBtn::resizeEvent(QResizeEvent *AEvent)
{
    TQorEdit::resizeEvent(AEvent);
    PlaceButton();
}

void TQorEditBtn::PlaceButton()
{
    const int side = height() - 2;
    FButton->setGeometry(width() - side - 1, 1, side, side);
    setTextMargins(0, 0, side, 0);
}

void TQorEditBtn::ChooseFromListForm()
{
    TQorSQLLookup &lookup = *FSQLLookup;
    if (lookup.MustUpdate && lookup.EnableSQLLookup())
        lookup.DoUpdateList();
    if (text().isEmpty() || text() == TextStartChar + TextEndChar)
        lookup.SetListIDs(QString());
    QString search = text();
    DoBeforeFind(this, search);
    const QPointer<TQorEditBtn> self(this);
    const bool chosen = lookup.Execute(window(), search, FAllowMultiSelect);
    if (!self)
        return;
    if (chosen) {
        if (FAllowMultiSelect)
            UpdateMultiSelectText();
        else if (text() != lookup.CardDetails.TextDisplay)
            setText(lookup.CardDetails.TextDisplay);
        Found(lookup.CardDetails.Found);
    } else {
        if (FAllowMultiSelect)
            UpdateMultiSelectText();
        if (isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
    }
    if (OnClickBtn)
        OnClickBtn(this);
}

void TQorEditBtn::UpdateMultiSelectText()
{
    const TQorSQLLookup &lookup = *FSQLLookup;
    const TQorCardDetails card = CardDetails();
    QString shown;
    if (!card.TextDisplay.isEmpty() && card.TextDisplay == lookup.TextSelectAll)
        shown = card.TextDisplay;
    else if (card.IsCheckAll && FAllowMultiSelect)
        shown = lookup.TextSelectAll;
    else
        shown = TextStartChar + card.TextDisplay + TextEndChar;
    if (text() != shown)
        setText(shown);
}

// ------------------------------------------------------------------------------------------------
// Keys

void TQorEditBtn::DoBeforeFind(QObject *, QString &AFindText)
{
    if (FSQLLookup->OnBeforeFind)
        FSQLLookup->OnBeforeFind(this, AFindText);
}

void TQorEditBtn::KeyEnter(QObject *)
{
    TQorSQLLookup &lookup = *FSQLLookup;
    if (lookup.UsedBarCode || lookup.SearchType == stContains) {
        int key = VK_RETURN;
        lookup.KeyUp(key, Qt::NoModifier);
    }
    if (lookup.SearchType != stLeft && lookup.CardDetails.Found)
        setText(lookup.CardDetails.TextDisplay);
    if (OnKeyEnter)
        OnKeyEnter(this);
}

void TQorEditBtn::keyPressEvent(QKeyEvent *AEvent)
{
    if (SingleChoiceKey(AEvent)) {
        AEvent->accept();
        return;
    }
    if (FAllowMultiSelect) {
        // Typing never edits a list of chosen names: any key but the moving ones opens the list.
        switch (AEvent->key()) {
        case Qt::Key_Escape: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Delete:
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
            break;
        default:
            Guarded([this] { ChooseFromListForm(); });
            return;
        }
    }
    const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    const bool choseFromList = enter && FSearchWindow && FSearchWindow->TakeEnterChoice();
    const bool confirmsTyping = enter && std::exchange(FTypedSinceEnter, false);
    TQorEdit::keyPressEvent(AEvent);
    // The Enter that chose a card from the search list, or confirmed a text just typed (completed
    // in the edit before the list opened), is the edit's alone: passed on to a card, it would also
    // press the card's default button and save and close it. The next Enter is the card's. An
    // editor in a grid passes it on, for the grid to move on with it.
    bool inGrid = false;
    for (QWidget *w = parentWidget(); w && !inGrid; w = w->parentWidget())
        inGrid = qobject_cast<QAbstractItemView *>(w) != nullptr;
    if ((choseFromList || confirmsTyping) && !inGrid)
        AEvent->accept();
}

void TQorEditBtn::inputMethodEvent(QInputMethodEvent *AEvent)
{
    // With the search hook attached, a commit reaches the typing search through the hook's pause,
    // as typed keys do.
    if (FSearchWindow && FSearchWindow->EditControl() == this)
        TQorAdvEdit::inputMethodEvent(AEvent);
    else
        TQorEdit::inputMethodEvent(AEvent);
}

// The keys that open a list or a card from the edit, whatever its catalog holds (an empty
// catalog too, where typing finds nothing to open the list with): F4 the catalog list, Ctrl+F3 a
// new card named as typed, and Enter in a required edit still empty its search list rather than
// the form's default button. While the edit has the focus they are its own, not the form's
// shortcuts (a voucher's Ctrl+F3, a card's Enter).
TQorEditBtn::TChoiceKey TQorEditBtn::ChoiceKeyOf(const QKeyEvent *AEvent) const
{
    if (FAllowMultiSelect || isReadOnly() || !isEnabled())
        return TChoiceKey::None;
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (AEvent->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
        return TChoiceKey::CatalogList;
    if (AEvent->key() == Qt::Key_F3 && modifiers == Qt::ControlModifier)
        return TChoiceKey::NewCard;
    const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier && !AllowEmpty() && text().trimmed().isEmpty() && !FSearchWindow->Showing())
        return TChoiceKey::SearchList;
    return TChoiceKey::None;
}

bool TQorEditBtn::SingleChoiceKey(QKeyEvent *AEvent)
{
    switch (ChoiceKeyOf(AEvent)) {
    case TChoiceKey::CatalogList:
        Guarded([this] { ChooseFromListForm(); });
        return true;
    case TChoiceKey::NewCard:
        Guarded([this] { FSearchWindow->NewCard(); });
        return true;
    case TChoiceKey::SearchList:
        Guarded([this] { FSearchWindow->ShowOnEnter(); });
        return true;
    case TChoiceKey::None:
        break;
    }
    return false;
}

bool TQorEditBtn::event(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ShortcutOverride && ChoiceKeyOf(static_cast<QKeyEvent *>(AEvent)) != TChoiceKey::None) {
        AEvent->accept();
        return true;
    }
    return TQorEdit::event(AEvent);
}

void TQorEditBtn::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    TQorEdit::mouseDoubleClickEvent(AEvent);
    // One card: the search list drops down, as Ctrl+J drops it.
    if (FAllowMultiSelect)
        Guarded([this] { ChooseFromListForm(); });
    else if (!isReadOnly() && isEnabled() && !FSearchWindow->Showing())
        Guarded([this] { FSearchWindow->ShowSearching(); });
}

void TQorEditBtn::AfterKeyUp(int AKey, Qt::KeyboardModifiers AShift)
{
    if (FAllowMultiSelect || (AShift & (Qt::ControlModifier | Qt::AltModifier)) || AKey == VK_CONTROL
        || AKey == VK_MENU)
        return;
    TQorEdit::AfterKeyUp(AKey, AShift);
}

void TQorEditBtn::EscapeKey()
{
    // Esc goes back to the card of entry only while the typed text names no card.
    if (!FSQLLookup->CardDetails.Found)
        TQorEdit::EscapeKey();
}

// ------------------------------------------------------------------------------------------------
// Leaving

void TQorEditBtn::ResolveOnExit()
{
    RunHostBracketed([this] {
        if (!StartExitResolution())
            return;
        TQorSQLLookup &lookup = *FSQLLookup;
        if (lookup.SearchType != stLeft && lookup.CardDetails.Found)
            setText(lookup.CardDetails.TextDisplay);
        if (FAllowMultiSelect)
            ResolveMultiSelectOnExit();
        else
            ResolveSingleOnExit();
    });
}

void TQorEditBtn::ResolveMultiSelectOnExit()
{
    TQorCardDetails &card = FSQLLookup->CardDetails;
    if (text().isEmpty()) {
        // Nothing chosen means every card.
        card.Found = false;
        card.ListIDs.clear();
        card.ListCODEs.clear();
        card.ListNames.clear();
        card.CODE.clear();
        card.NAME.clear();
        card.TextDisplay.clear();
        card.CountChecked = 0;
        card.IsCheckAll = true;
    }
    UpdateMultiSelectText();
    Found(!FSQLLookup->CardDetails.TextDisplay.isEmpty());
}

void TQorEditBtn::ResolveSingleOnExit()
{
    TQorSQLLookup &lookup = *FSQLLookup;
    if (lookup.UsedBarCode) {
        int key = VK_TAB;
        lookup.KeyUp(key, Qt::NoModifier);
    }
    for (;;) {
        const bool named = QString::compare(text(), lookup.CardDetails.TextDisplay, Qt::CaseInsensitive) == 0;
        lookup.CardDetails.Found = named;
        if (text().trimmed().isEmpty()) {
            lookup.SetID(0);
            Found(false);
            return;
        }
        if (!lookup.EnableCheck)
            return;
        if (!named) {
            QString typed = text();
            DoBeforeFind(this, typed);
            ChooseFromList(typed, [this] { setText(FSQLLookup->CardDetails.TextDisplay); });
            return;
        }
        // A card the user may not choose (inactive, or barred to him) is refused with its reason
        // and the edit emptied, which then clears the card.
        if (lookup.CardSelectable())
            break;
        lookup.CardDetails.Found = false;
        clear();
    }
    if (lookup.CardDetails.ID != OldCardDetails().ID)
        Found(lookup.CardDetails.Found);
}
