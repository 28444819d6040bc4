/*
 * Joins a line edit to its drop-down search list and to the lookup that holds the chosen card.
 * Event filters watch the edit, its window and, while the list is in use, the application. Key-ups
 * and composed letters are queued; a timer runs the newest after a pause, which searches through
 * the edit or the list and opens the list where needed. Enter, Tab and leaving the edit flush that
 * queue first, so the lookup sees the whole text. A choice comes back through ListSetText. Passing
 * keys on and opening cards can destroy the hook, hence the QPointer tests after them.
 */
#include "controls/QorSearchHook.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSearchWindow.h"
#include "controls/QorStripDiacritics.h"
#include "controls/QorThreadFind.h"
#include "db/QorDBUtils.h"
#include "controls/QorVirtualKeys.h"
#include "db/QorRights.h"
#include "platform/core/QorError.h"
#include "platform/ui/Clock.h"
#include "platform/ui/EventFilterOf.h"
#include "util/SqlGuards.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>

namespace {

// Milliseconds between two looks at the queue. The waits of 2 and 4 in ActionLaterTimer are
// shorter than this, so in effect they mean the next tick.
constexpr int kActionInterval = 50;
// After these letters a Vietnamese input method may still rewrite what was typed (Telex and VNI
// put the marks on with the next keys), so the search waits for it.
constexpr int kRewriteWait = 400;
// Function key codes follow each other without gaps, so each is counted from VK_F1: F8 is seven
// further on.
constexpr int VK_F2 = VK_F1 + 1;
constexpr int VK_F3 = VK_F1 + 2;
constexpr int VK_F5 = VK_F1 + 4;
constexpr int VK_F8 = VK_F1 + 7;
constexpr int VK_SNAPSHOT = 44;
constexpr int VK_X = 88;
constexpr int VK_A = 65;
constexpr int VK_J = 74;

// Virtual codes of letter keys equal the upper-case ASCII letters, so the literals can be compared
// directly. KeyOfCommit strips the marks first, which lets a composed letter match its plain one.
bool IsRewrittenLetter(int AKey)
{
    switch (AKey) {
    case 'A': case 'D': case 'E': case 'I': case 'O': case 'U': case 'W': case 'Y':
        return true;
    default:
        return false;
    }
}

bool IsDeletingKey(int AKey)
{
    return AKey == VK_BACK || AKey == VK_DELETE || AKey == VK_X;
}

// Keys that type nothing: they reach the edit at once and start no search.
bool IsNonTypingKey(int AKey)
{
    // Space (32) and Delete (46) fall between these ranges because both change the text and must
    // start a search.
    return (AKey >= 16 && AKey <= 31) || (AKey >= 33 && AKey <= 45) || AKey == 47 || (AKey >= 91 && AKey <= 95)
           || (AKey >= 112 && AKey <= 135) || AKey == 144 || AKey == 145 || (AKey >= 160 && AKey <= 165);
}

// The key code of a committed text: its last letter without marks ("ư" counts as U).
int KeyOfCommit(const QString &AText)
{
    // 0 means that no key is known; RunAction then gives the list the character itself.
    if (AText.isEmpty())
        return 0;
    const QString plain = StripDiacritics(AText.right(1)).toUpper();
    return plain.isEmpty() ? 0 : VirtualKeyOf(plain.at(0).unicode());
}

bool IsIntegerField(dac::DataSet *AData, int AIndex)
{
    // Without data, or with an index outside the fields, the column counts as an integer one, so
    // ListSetText treats the chosen value as an ID.
    if (!AData || AIndex < 0 || AIndex >= AData->FieldCount())
        return true;
    return AData->Fields(AIndex).DataType() == dac::FieldType::Integer;
}

} // namespace

TQorSearchHook::TQorSearchHook(QObject *AOwner, dac::DataSet *AData, bool AHeaderRow)
    : DataHasHeader(AHeaderRow)
    , FOwner(AOwner)
    , FDataSet(AData)
{
    // The two filters are only made here. SetAppHookActive and CreateListBox install them once
    // there is a list to serve.
    FAppFilter = std::make_unique<ui::EventFilterOf>([this](QObject *w, QEvent *e) { return AppEvent(w, e); });
    FFormFilter = std::make_unique<ui::EventFilterOf>([this](QObject *, QEvent *e) { return FormEvent(e); });
    if (TQorSQLLookup *lookup = GetSQLLookup())
        lookup->OnActive = [this](QObject *) { LookupActive(); };
}

TQorSearchHook::~TQorSearchHook()
{
    SetAppHookActive(false);
    SetEditControl(nullptr);
    // SetEditControl returns at once when there is no edit, so the list is freed here for that
    // case as well.
    FreeList();
    // The timer's callback and the lookup's OnActive both hold this object's pointer, so both are
    // ended before it goes.
    StopActionTimer();
    if (TQorSQLLookup *lookup = GetSQLLookup())
        lookup->OnActive = nullptr;
}

// The owner may be the lookup itself or something that has one. Null means the hook works on
// FDataSet alone, and callers have to allow for it.
TQorSQLLookup *TQorSearchHook::GetSQLLookup() const
{
    if (auto *lookup = qobject_cast<TQorSQLLookup *>(FOwner.data()))
        return lookup;
    if (auto *owner = dynamic_cast<TQorLookupOwner *>(FOwner.data()))
        return owner->SQLLookup();
    return nullptr;
}

bool TQorSearchHook::Showing() const
{
    return FListBoxSeach && FListBoxSeach->isVisible();
}

int TQorSearchHook::RowCount() const
{
    return FListBoxSeach ? FListBoxSeach->Model()->rowCount() : 0;
}

// ------------------------------------------------------------------------------------------------
// Attaching

void TQorSearchHook::SetEditControl(QLineEdit *AValue)
{
    if (AValue == FEdit)
        return;
    // Has to run while FEdit still names the old edit, because Unwatch takes the filter off that
    // one.
    Unwatch();
    FEdit = AValue;
    if (!AValue) {
        FreeList();
        return;
    }
    if (FEnabled)
        AValue->installEventFilter(this);
}

void TQorSearchHook::SetEnabled(bool AValue)
{
    if (AValue == FEnabled)
        return;
    // Kept even when there is no edit yet: SetEditControl reads it to decide whether a later edit
    // gets the filter.
    FEnabled = AValue;
    if (!FEdit)
        return;
    if (AValue) {
        FEdit->installEventFilter(this);
        if (FListBoxSeach)
            FListBoxSeach->SetEditControl(FEdit);
    } else {
        FEdit->removeEventFilter(this);
        if (FListBoxSeach)
            FListBoxSeach->SetEditControl(nullptr);
    }
}

void TQorSearchHook::Unwatch()
{
    if (FEdit)
        FEdit->removeEventFilter(this);
    if (FForm)
        FForm->removeEventFilter(FFormFilter.get());
    FForm = nullptr;
    if (FListBoxSeach)
        FListBoxSeach->SetEditControl(nullptr);
}

// Both filters come off before the list is destroyed. The queue is emptied too, so that no waiting
// key opens a new list; the timer finds nothing at its next tick and stops itself.
void TQorSearchHook::FreeList()
{
    SetAppHookActive(false);
    if (FForm)
        FForm->removeEventFilter(FFormFilter.get());
    FForm = nullptr;
    FListActions.clear();
    FListBoxSeach.reset();
}

void TQorSearchHook::SetAppHookActive(bool AValue)
{
    // Keeps installing and removing paired however often callers repeat a state. An application
    // filter sees the events of every object, so it stays on only while it is needed.
    if (AValue == FAppHookActive)
        return;
    FAppHookActive = AValue;
    if (AValue)
        qApp->installEventFilter(FAppFilter.get());
    else
        qApp->removeEventFilter(FAppFilter.get());
}

// ------------------------------------------------------------------------------------------------
// The list

void TQorSearchHook::CreateListBox()
{
    // Callers may ask at any time: an existing list is kept, and without an edit none is made, so
    // they test FListBoxSeach afterwards.
    if (FListBoxSeach || !FEdit)
        return;
    FListBoxSeach = std::make_unique<TfrmQorSearchWindow>();
    TfrmQorListBoxSeach &list = *FListBoxSeach;
    list.SetEditControl(FEdit);
    // Worked out each time the list asks, so it follows the lookup's query if that changes. A data
    // set given to the hook goes before the query.
    list.SetDataSource([this]() -> dac::DataSet * {
        if (FDataSet)
            return FDataSet;
        TQorSQLLookup *lookup = GetSQLLookup();
        return lookup ? lookup->SQLQuery() : nullptr;
    });
    TQorListFilter &filter = list.ListFilterInfo();
    filter.HasHeaderRow = DataHasHeader;
    filter.BoundColumn = BoundColumn;
    filter.ListSeparator = ListSeparator;
    filter.MultiInputColumns = MultiInputColumns;
    list.InputIfFound = InputIfFound;
    list.AutoResizeHeight = true;
    list.ResizeMainColumn = true;
    list.TextBeforeInput = FTextBeforeInput;
    list.OnSetText = [this](const QVariant &AFirst, QString &AValues, bool &ACancel) {
        ListSetText(AFirst, AValues, ACancel);
    };
    if (TQorSQLLookup *lookup = GetSQLLookup()) {
        list.EditViewItem()->setVisible(MenuViewItem);
        list.AddNewItem()->setVisible(MenuCreateItem);
        list.OnViewItem = [this](int) { DoEditCard(true, nullptr); };
        list.OnNewItem = [this](int) { NewCard(); };
        // A link field replaces the ID field name only when the card has one; otherwise the name
        // that LookupActive stored stays. This must come before the names are copied into the
        // filter below.
        if (!lookup->CardDetails.LINK_FIELD_ID.isEmpty())
            FFieldIDName = lookup->CardDetails.LINK_FIELD_ID;
        FColHiddens = lookup->CardDetails.ListHiddenColIndexes;
    }
    list.MultiSelect = MultiSelect;
    filter.FieldID_Name = FFieldIDName;
    filter.ColInvisibles = FColHiddens;
    UpdateListFilterFromLookup();
    SetAppHookActive(true);
    // The list follows the edit's window when it moves.
    FForm = FEdit->window();
    if (FForm)
        FForm->installEventFilter(FFormFilter.get());
}

bool TQorSearchHook::DoShowList()
{
    CreateListBox();
    if (!FListBoxSeach)
        return false;
    TfrmQorListBoxSeach &list = *FListBoxSeach;
    TQorSQLLookup *lookup = GetSQLLookup();
    // Items that the lookup still owes are loaded before the list shows, and the list is told to
    // drop the rows it holds.
    if (lookup && (lookup->MustUpdate || lookup->UpdateItemsLater)) {
        lookup->DoUpdateList();
        list.SetMustReload(true);
    }
    SetAppHookActive(true);
    if (list.Model()->rowCount() == 0)
        list.SetMustReload(true);
    if (!list.isVisible()) {
        // Placed before it is shown, so that it does not appear elsewhere first. The second call
        // below serves a list that was already open.
        DoSetListBounds();
        list.show();
        if (QApplication::activeWindow() == &list && FEdit) {
            FEdit->window()->activateWindow();
            FEdit->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    DoSetListBounds();
    return Showing();
}

bool TQorSearchHook::Show()
{
    CreateListBox();
    return DoShowList();
}

bool TQorSearchHook::ShowSearching()
{
    if (!Show())
        return false;
    FListBoxSeach->BeginTimer(-1);
    return true;
}

// The release of the Enter that opened the list is still to come. EditKeyUp uses this flag to
// swallow it; without that, the release would confirm a row in a list the user has only just seen.
bool TQorSearchHook::ShowOnEnter()
{
    FOpenedByEnter = ShowSearching();
    return FOpenedByEnter;
}

// The list is hidden, not freed, so its rows and settings are there for the next opening.
void TQorSearchHook::Close()
{
    if (!FListBoxSeach)
        return;
    SetAppHookActive(false);
    FListBoxSeach->hide();
}

void TQorSearchHook::DoSetListBounds()
{
    // The list is a window of its own and needs screen coordinates. An edit of 150 by 24 whose
    // corner is at 100, 200 gives a rectangle of the same size at 101, 201.
    if (FListBoxSeach && FEdit)
        FListBoxSeach->SetBound(QRect(FEdit->mapToGlobal(QPoint(1, 1)), FEdit->size()));
}

void TQorSearchHook::UpdateListFilterFromLookup()
{
    TQorSQLLookup *lookup = GetSQLLookup();
    if (!FListBoxSeach || !lookup)
        return;
    TQorListFilter &filter = FListBoxSeach->ListFilterInfo();
    const TQorCardDetails &card = lookup->CardDetails;
    filter.ColInvisibles = card.ListHiddenColIndexes;
    filter.ColVisibles = card.ListViewColIndexes;
    filter.FieldID_Name = FFieldIDName;
    FListBoxSeach->MultiSelect = MultiSelect;
    // A card that names no columns leaves HiddenColNames as it is.
    if (card.CardColumns.isEmpty())
        return;
    // The list is built anew each time, so a column hidden for an earlier card does not stay
    // hidden. With only ccCode and ccName in CardColumns, ID and BALANCE are hidden.
    filter.HiddenColNames.clear();
    const std::pair<TQorCardColumn, const char *> standard[] = {
        {ccID, "ID"}, {ccCode, "CODE"}, {ccName, "NAME"}, {ccBalance, "BALANCE"}};
    for (const auto &[column, name] : standard)
        if (!card.CardColumns.contains(column))
            filter.HiddenColNames.append(QString::fromLatin1(name));
}

void TQorSearchHook::LookupActive()
{
    TQorSQLLookup *lookup = GetSQLLookup();
    if (!lookup)
        return;
    const QString idName = lookup->CardDetails.FIELD_ID_NAME;
    // The list needs the bare column name: C.ID becomes ID, a name without a point stays whole,
    // and an empty one falls back to ID.
    FFieldIDName = idName.isEmpty() ? QStringLiteral("ID") : idName.section(u'.', idName.contains(u'.') ? 1 : 0);
    FColHiddens = lookup->CardDetails.ListHiddenColIndexes;
    MultiSelect = lookup->ShowSelectAll;
    UpdateListFilterFromLookup();
    // Before the first list exists the values stored above are enough, since CreateListBox reads
    // them when it makes one.
    if (FListBoxSeach)
        FListBoxSeach->SetMustReload(true);
}

// ------------------------------------------------------------------------------------------------
// Input kept only when found

void TQorSearchHook::SetDirty(bool AValue)
{
    FIsDirty = AValue;
}

void TQorSearchHook::SaveTextBeforeInput()
{
    // Kept by the hook too: the list is made only at the first key, after the text changed.
    FTextBeforeInput = FEdit ? FEdit->text() : QString();
    // The card is copied, not referred to, because searching overwrites the lookup's CardDetails
    // while the user types.
    if (const TQorSQLLookup *lookup = GetSQLLookup())
        FCardBeforeInput = std::make_shared<TQorCardDetails>(lookup->CardDetails);
    if (FListBoxSeach)
        FListBoxSeach->TextBeforeInput = FTextBeforeInput;
}

void TQorSearchHook::RestoreTextBeforeInput()
{
    if (!FListBoxSeach || !FEdit)
        return;
    const QString before = FListBoxSeach->TextBeforeInput;
    // An edit the user has emptied stays empty; only other text gives way to the old one.
    if (!FEdit->text().isEmpty() && FEdit->text() != before)
        FEdit->setText(before);
    // Typing searched and may have dropped the card; the text put back names it again.
    TQorSQLLookup *lookup = GetSQLLookup();
    // The kept card belongs to FTextBeforeInput, so it returns only when that is the text the list
    // holds as well.
    if (lookup && FCardBeforeInput && before == FTextBeforeInput)
        lookup->CardDetails = *FCardBeforeInput;
    SetDirty(false);
}

// ------------------------------------------------------------------------------------------------
// The edit's events

bool TQorSearchHook::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // While FPassing is set, the release that PassKeyUp sends goes straight to the edit; otherwise
    // it would be queued again and never arrive.
    if (FPassing || AWatched != FEdit)
        return false;
    bool handled = false;
    Guarded([&] { handled = EditEvent(AEvent); });
    return handled;
}

// Returning true keeps the event from the edit, false lets the edit handle it as usual.
bool TQorSearchHook::EditEvent(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::FocusIn:
        // Not while the list shows: focus coming back to the edit then would save a half-typed
        // text as the one to restore.
        if (InputIfFound && !Showing())
            SaveTextBeforeInput();
        return false;
    case QEvent::FocusOut:
        // A platform that activates every new window gives the list the activation when it
        // shows: the user has not left the edit, and the edit's window takes it back.
        if (FListBoxSeach && QApplication::activeWindow() == FListBoxSeach.get()) {
            FEdit->window()->activateWindow();
            return false;
        }
        // Comes before the check on what was found, so that the last letters typed have reached
        // the lookup by then.
        FlushKeyUps();
        if (FListBoxSeach) {
            // An edit that checks its text on leaving sends what was typed to the catalog list
            // itself: putting the old text back first would search that instead.
            const TQorSQLLookup *lookup = GetSQLLookup();
            if (InputIfFound && !FListBoxSeach->Found() && FIsDirty && !(lookup && lookup->EnableCheck))
                RestoreTextBeforeInput();
            FListBoxSeach->hide();
            SetAppHookActive(false);
        }
        return false;
    case QEvent::Move:
    case QEvent::Resize:
        if (FListBoxSeach) {
            if (FListBoxSeach->IsDoing() && !Showing())
                FListBoxSeach->SetIsDoing(false);
            if (Showing())
                DoSetListBounds();
        }
        return false;
    case QEvent::ShortcutOverride: {
        // While the list shows, the edit takes the keys that work the list before any shortcut
        // of the form does.
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const int k = key->key();
        if (Showing() && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab
                          || k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp
                          || k == Qt::Key_PageDown)) {
            key->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Remembers whether letters were still waiting when the confirming key came. EditKeyDown
        // hands this to FinishTypedSearch, because the list has not searched for them yet.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Backtab)
            FKeysUnsearched = FlushKeyUps();
        if (key->modifiers() & Qt::AltModifier)
            return EditAltKeyDown(key);
        // Until the first key-up has made the list there is nothing to steer, and the edit keeps
        // its keys.
        return FListBoxSeach ? EditKeyDown(key) : false;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // A key held down sends repeated releases; they are left to the edit and only the real one
        // starts a search.
        return key->isAutoRepeat() ? false : EditKeyUp(key);
    }
    case QEvent::InputMethod: {
        // Composed letters arrive without keys: they search as typed keys do.
        const QString commit = static_cast<QInputMethodEvent *>(AEvent)->commitString();
        // An empty commit means that the letter is still being composed, so there is nothing to
        // search for yet.
        if (commit.isEmpty() || (DisplayForSearch && !Showing()))
            return false;
        FLastCharCode = KeyOfCommit(commit);
        if (FListBoxSeach)
            SetSearchStop(false);
        TQorSQLLookup *lookup = GetSQLLookup();
        // There is no key event behind a commit, so Type is not set; PassKeyUp then sends the text
        // with an unknown key.
        KeyUpAction action;
        action.VirtualKey = FLastCharCode;
        action.Text = commit;
        action.AllowShow = Showing() || !lookup || !lookup->UsedBarCode;
        QueueKeyUp(action);
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        CreateListBox();
        TQorSQLLookup *lookup = GetSQLLookup();
        if (DoShowList()) {
            // The search text becomes a condition on the display column, counted from one: index 1
            // and the text ABC give 2="ABC".
            if (lookup && lookup->DisplayFieldIndex >= 0 && !FEdit->text().isEmpty())
                FListBoxSeach->SetNewText(
                    QStringLiteral("%1=\"%2\"").arg(lookup->DisplayFieldIndex + 1).arg(FEdit->text()));
            FListBoxSeach->BeginTimer(0);
        }
        return false;
    }
    default:
        return false;
    }
}

bool TQorSearchHook::EditAltKeyDown(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Down) {
        CreateListBox();
        if (DoShowList())
            FListBoxSeach->BeginTimer(0);
    } else if (AEvent->key() == Qt::Key_Up) {
        SetAppHookActive(false);
        if (FListBoxSeach)
            FListBoxSeach->hide();
    }
    // Alt keys stop here even when they do nothing, so the edit never receives them.
    return true;
}

// Needs an existing list; EditEvent calls it only when there is one.
bool TQorSearchHook::EditKeyDown(QKeyEvent *AEvent)
{
    const int key = VirtualKeyOf(AEvent);
    const bool ctrl = AEvent->modifiers() & Qt::ControlModifier;
    FLastCharCode = key;
    TfrmQorListBoxSeach &list = *FListBoxSeach;
    switch (key) {
    case VK_ESCAPE:
        // The search is stopped before the old text is put back, so that the change does not set
        // off another one.
        SetSearchStop(true);
        SetAppHookActive(false);
        if (InputIfFound && FIsDirty)
            RestoreTextBeforeInput();
        return true; // the list closes on the key-up
    case VK_A:
        if (ctrl && Showing() && list.Model()->rowCount() > 0) {
            list.SelectAll();
            return true;
        }
        return false;
    case VK_DOWN:
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
        return TakeMoveKey(AEvent->key(), AEvent->modifiers());
    case VK_RETURN:
    case VK_TAB:
        if (ctrl || !Showing())
            return false;
        // The row chosen is one of the whole text typed, not of the text the list last searched.
        list.FinishTypedSearch(std::exchange(FKeysUnsearched, false));
        // Only after the typed search has been finished, as a stop before it would leave the list
        // on rows of a shorter text.
        SetSearchStop(true);
        // A choice calls back into the lookup and its owner, so the list pointer is tested again
        // below and the reference is not used after this call.
        list.cmdOkClick();
        // Nothing chosen: the key stops here; a choice lets the edit see it.
        FEnterChose = key == VK_RETURN && FListBoxSeach && FListBoxSeach->Found();
        return FListBoxSeach && !FListBoxSeach->Found();
    default:
        return false;
    }
}

// Sends on the waiting key and, with the list open, lets it search the full text at once, so that
// a caller can rely on the result without waiting for the timer.
void TQorSearchHook::FinishTyping()
{
    const bool unsearched = FlushKeyUps();
    if (Showing())
        FListBoxSeach->FinishTypedSearch(unsearched);
}

// Returns true when the key moved the list's highlight. On false the caller leaves the key to the
// edit or its owner.
bool TQorSearchHook::TakeMoveKey(int AQtKey, Qt::KeyboardModifiers AModifiers)
{
    if (AModifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool moving = AQtKey == Qt::Key_Down || AQtKey == Qt::Key_Up || AQtKey == Qt::Key_PageDown
                        || AQtKey == Qt::Key_PageUp;
    // Letters typed just before the key open their list now, as they would a moment later: the
    // key was meant for that list, not for the edit's owner (a grid would leave the row).
    if (moving && !Showing() && !FListActions.empty()) {
        // The newest action stands for all the waiting ones, because the search reads the whole
        // text and not the single letter.
        const KeyUpAction action = FListActions.back();
        FListActions.clear();
        const QPointer<TQorSearchHook> self(this);
        RunAction(action);
        if (!self)
            return false;
    }
    // Running the action need not open a list, for example in bar code mode or when the lookup
    // found its card at once. The key then stays with the edit.
    if (!Showing())
        return false;
    switch (AQtKey) {
    case Qt::Key_Down: MoveInList(1); return true;
    case Qt::Key_Up: MoveInList(-1); return true;
    case Qt::Key_PageDown: MoveInList(ListPageRows()); return true;
    case Qt::Key_PageUp: MoveInList(-ListPageRows()); return true;
    default: return false;
    }
}

// The rows the list shows at once, less one so that a page keeps the last row in sight.
int TQorSearchHook::ListPageRows() const
{
    // Call only with an existing list. A viewport of 200 with rows of 20 gives 10 - 1 = 9. An
    // empty list has no row height and gives 1, and a viewport lower than two rows gives 1 too, so
    // that a page key still moves.
    QTreeView *tree = FListBoxSeach->Tree();
    const int rowHeight = tree->sizeHintForRow(0);
    if (rowHeight <= 0)
        return 1;
    return std::max(1, tree->viewport()->height() / rowHeight - 1);
}

void TQorSearchHook::MoveInList(int AStep)
{
    // The list's selection moves with its current row (the row a choice takes); the caret stays
    // in the edit.
    FListBoxSeach->MoveHighlight(AStep);
}

// The order of the tests matters: keys that confirm or close are dealt with before a list is
// created, and keys that type nothing are sorted out before anything is queued.
bool TQorSearchHook::EditKeyUp(QKeyEvent *AEvent)
{
    const int key = VirtualKeyOf(AEvent);
    const bool ctrl = AEvent->modifiers() & Qt::ControlModifier;
    FLastCharCode = key;
    // The flag is cleared as it is read, so only the first release of Enter is swallowed.
    if (key == VK_RETURN && std::exchange(FOpenedByEnter, false))
        return true;
    if (FListBoxSeach)
        SetSearchStop(false);
    const bool showing = Showing();
    if (showing && key == VK_F8) {
        QComboBox *types = FListBoxSeach->SearchTypeBox();
        if (types->view()->isVisible())
            types->hidePopup();
        else
            types->showPopup();
        return false;
    }
    const bool confirming = key == VK_TAB || key == VK_RETURN;
    if (showing && confirming && !ctrl) {
        SetSearchStop(true);
        FListBoxSeach->cmdOkClick();
        return true;
    }
    // Enter or Tab with Ctrl also comes here while the list shows: it closes without a choice.
    if (confirming || key == VK_ESCAPE || key == VK_SNAPSHOT) {
        bool handled = false;
        if (showing) {
            SetSearchStop(true);
            FListBoxSeach->SetIsDoing(false);
            FListBoxSeach->hide();
            handled = true;
        }
        SetAppHookActive(false);
        return handled;
    }
    // An ordinary key makes the list ready but leaves it hidden; RunAction decides whether it
    // opens.
    CreateListBox();
    if (!FListBoxSeach)
        return false;
    if (key == VK_F5 && Showing())
        FListBoxSeach->DoActionRefresh();
    if ((key == VK_F2 || key == VK_F3) && !ctrl)
        return CardKeyUp(key);
    if (IsNonTypingKey(key))
        return false;
    if (IsDeletingKey(key)) {
        SetDirty(true);
        // An emptied text is not queued: an open list restarts its search right away, and the edit
        // sees the release itself.
        if (FEdit->text().isEmpty()) {
            if (Showing())
                FListBoxSeach->BeginTimer(0);
            return false;
        }
    }
    if (ctrl && key == VK_J)
        ShowSearching();

    TQorSQLLookup *lookup = GetSQLLookup();
    if (DisplayForSearch && !Showing())
        return false;
    // The event is gone once this handler returns, so what the later run needs is copied out of
    // it.
    KeyUpAction action;
    action.Type = AEvent->type();
    action.QtKey = AEvent->key();
    action.Modifiers = AEvent->modifiers();
    action.Text = AEvent->text();
    action.VirtualKey = key;
    // In bar code mode a closed list stays closed: the key still goes to the lookup, but opens
    // nothing.
    action.AllowShow = Showing() || !lookup || !lookup->UsedBarCode;
    QueueKeyUp(action);
    return true; // the edit sees the key when its action runs
}

// F3 opens a new card filled from the current one. F2 views the row focused in an open list, or
// else the card the lookup has found. When there is neither and the list is closed, F2 opens the
// list so that a row can be picked.
bool TQorSearchHook::CardKeyUp(int AKey)
{
    TQorSQLLookup *lookup = GetSQLLookup();
    if (AKey == VK_F3) {
        if (!lookup)
            return false;
        const TQorCardDetails card = lookup->CardDetails;
        DoEditCard(false, &card);
        return true;
    }
    const bool viewItem = Showing() && FListBoxSeach->EditViewItem()->isEnabled();
    if (lookup && lookup->CardDetails.Found) {
        const TQorCardDetails card = lookup->CardDetails;
        DoEditCard(true, viewItem ? nullptr : &card);
        return true;
    }
    if (viewItem) {
        DoEditCard(true, nullptr);
        return true;
    }
    if (!Showing()) {
        FListBoxSeach->raise();
        if (DoShowList())
            FListBoxSeach->BeginTimer(0);
    }
    return false;
}

bool TQorSearchHook::AppEvent(QObject *AWatched, QEvent *AEvent)
{
    // While the list is open Esc and the Alt keys typed in the edit work the list: no shortcut
    // of the form (closing it with Esc, a menu's Alt letter) takes them first.
    if (AEvent->type() != QEvent::ShortcutOverride || !FEdit || AWatched != FEdit)
        return false;
    auto *key = static_cast<QKeyEvent *>(AEvent);
    if (key->key() == Qt::Key_Escape || (key->modifiers() & Qt::AltModifier)) {
        // Accepting the override makes Qt deliver the key as an ordinary press, which then reaches
        // the edit and the key handlers above.
        key->accept();
        return true;
    }
    return false;
}

bool TQorSearchHook::FormEvent(QEvent *AEvent)
{
    if ((AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize) && Showing())
        DoSetListBounds();
    return false;
}

// ------------------------------------------------------------------------------------------------
// Deferred key-ups

void TQorSearchHook::QueueKeyUp(const KeyUpAction &AAction)
{
    // Each new key starts the wait again, so a search runs only after the typing pauses.
    FLastTime = ui::clock().nowMs();
    FListActions.push_back(AAction);
    // One repeating timer serves the whole queue; 0 in FActionTimer means that none is running.
    if (!FActionTimer)
        FActionTimer = ui::clock().startTimer(kActionInterval, [this] { Guarded([this] { ActionLaterTimer(); }); });
}

void TQorSearchHook::StopActionTimer()
{
    if (FActionTimer) {
        ui::clock().stopTimer(FActionTimer);
        FActionTimer = 0;
    }
}

void TQorSearchHook::ActionLaterTimer()
{
    if (FListActions.empty()) {
        StopActionTimer();
        return;
    }
    const qint64 now = ui::clock().nowMs();
    // A text deleted to nothing cannot be rewritten by an input method, so its action skips the
    // wait.
    const bool emptiedByDeleting = IsDeletingKey(FLastCharCode) && FEdit && FEdit->text().isEmpty();
    if (!emptiedByDeleting) {
        // After A the search waits 400 ms for a possible mark. After K it runs at the next tick.
        const int wait = IsRewrittenLetter(FLastCharCode) ? kRewriteWait : (Showing() ? 2 : 4);
        if (now - FLastTime < wait)
            return;
    }
    FLastTime = now;
    // Only the newest key of a burst runs: it searches the whole text typed so far.
    const KeyUpAction action = FListActions.back();
    // Emptied before the run, because the run sends events and may queue new keys, which must not
    // be cleared with the old ones.
    FListActions.clear();
    RunAction(action);
}

bool TQorSearchHook::FlushKeyUps()
{
    // Keys typed just before Enter, Tab or leaving reach the edit now, so that what was typed is
    // resolved before the edit is confirmed or left; no list opens for them any more.
    if (FListActions.empty())
        return false;
    const KeyUpAction action = FListActions.back();
    FListActions.clear();
    PassKeyUp(action);
    // True tells the caller that the list has not searched for these letters, since they went only
    // to the edit.
    return true;
}

void TQorSearchHook::PassKeyUp(const KeyUpAction &AAction)
{
    if (!FEdit)
        return;
    // Composed text has no key, so it is sent as Key_unknown without modifiers and only its text
    // counts.
    QKeyEvent release(QEvent::KeyRelease, AAction.Type ? AAction.QtKey : int(Qt::Key_unknown),
                      AAction.Type ? AAction.Modifiers : Qt::NoModifier, AAction.Text);
    FPassing = true;
    QCoreApplication::sendEvent(FEdit, &release);
    FPassing = false;
}

void TQorSearchHook::RunAction(const KeyUpAction &AAction)
{
    const QPointer<TQorSearchHook> self(this);
    if (!AAction.AllowShow) {
        PassKeyUp(AAction);
        return;
    }
    if (!Showing()) {
        // With the list closed the edit gets the key first, so that the lookup has searched by the
        // time the lines below ask whether a card was found. With the list open this step is
        // skipped and the list alone searches.
        PassKeyUp(AAction);
        if (!self || !FEdit)
            return;
        TQorSQLLookup *lookup = GetSQLLookup();
        bool open = true;
        // A card already found makes the list needless: AB completed to ABC leaves it closed. A
        // stContains search can have other hits worth showing, and after deleting the user is
        // looking for something else, so in both cases it opens.
        if (lookup && lookup->CardDetails.Found && !FEdit->text().isEmpty())
            open = lookup->SearchType == stContains || IsDeletingKey(AAction.VirtualKey);
        if (AAction.Modifiers & Qt::ControlModifier)
            open = false;
        if (open)
            DoShowList();
    }
    if (Showing()) {
        SetDirty(true);
        // Without a key code the last character of the text is used, and -1 when there is no text
        // either.
        int code = AAction.VirtualKey;
        if (code == 0)
            code = AAction.Text.isEmpty() ? -1 : int(AAction.Text.back().unicode());
        FListBoxSeach->BeginTimer(code);
    }
}

// ------------------------------------------------------------------------------------------------
// Choosing and cards

void TQorSearchHook::ListSetText(const QVariant &AValueFirst, QString &AListValues, bool &ACancel)
{
    ACancel = true; // the text comes from the lookup (or is written here)
    TQorSQLLookup *lookup = GetSQLLookup();
    const int bound = FListBoxSeach ? FListBoxSeach->BoundColumn() : BoundColumn;
    // Bound columns count from one and fields from zero, so bound 2 looks at field 1. If that
    // field holds no integer, the value cannot be an ID and is written to the edit as text.
    const bool numericBound = bound <= 0 || !lookup || IsIntegerField(lookup->SQLQuery(), bound - 1);
    if (!lookup || !numericBound) {
        if (FEdit)
            FEdit->setText(AListValues);
        return;
    }
    // With several choices allowed the lookup takes the whole list of IDs. Otherwise only the
    // first value counts, and one that is not a number changes nothing.
    if (lookup->ShowSelectAll) {
        lookup->SetListIDs(AListValues);
        return;
    }
    bool isNumber = false;
    const qint64 id = AValueFirst.toLongLong(&isNumber);
    if (isNumber)
        lookup->SetID(id);
}

void TQorSearchHook::NewCard()
{
    TQorSQLLookup *lookup = GetSQLLookup();
    if (!lookup || !FEdit)
        return;
    TQorCardDetails card = lookup->CardDetails;
    card.ID = 0;
    card.UserDetails = UserDetails;
    const QString typed = FEdit->text().trimmed();
    // Typed text becomes the name of the new card, unless it is merely the display text of the
    // card already found; that would name the new card after an existing one.
    card.NAME = lookup->CardDetails.Found && typed == lookup->CardDetails.TextDisplay ? QString() : typed;
    DoEditCard(false, &card);
}

// Opens a card for viewing when AIsEdit is set, otherwise for adding. Without ACardDetails the
// card is the row focused in the list, with the lookup's details around its ID. After a save the
// lookup is reloaded and moves to the saved card.
void TQorSearchHook::DoEditCard(bool AIsEdit, const TQorCardDetails *ACardDetails)
{
    TQorSQLLookup *lookup = GetSQLLookup();
    if (!lookup || !FEdit)
        return;
    TQorConnection *cnn = lookup->Connection();
    TQorCardDetails card;
    if (ACardDetails) {
        card = *ACardDetails;
    } else {
        card = lookup->CardDetails;
        card.ID = 0;
        const int row = FListBoxSeach ? FListBoxSeach->FocusedRow() : -1;
        if (row >= 0)
            card.ID = FListBoxSeach->Data().Table()->Cell(row, FListBoxSeach->BoundColumn()).toInt();
        card.UserDetails = UserDetails;
    }
    // Viewing needs an existing card, so with no row focused, where the ID stays 0, nothing opens.
    // Adding goes on with 0.
    if (AIsEdit && card.ID <= 0)
        return;

    // The card opens only for a user who may see the catalog's cards (or add one).
    TQorRightDetails rights;
    const int command = GetCardTypeCommandID(card);
    if (cnn)
        GetCommandRights(cnn, UserDetails.UserID, command, rights);
    // Viewing asks for the VIEW right and adding for INSERT, unless the rights are not checked at
    // all. Without a connection the rights cannot be read, and the card is refused too.
    if (!cnn || !(rights.NotCheckRights || (AIsEdit ? rights.VIEW : rights.INSERT))) {
        MsgUserNotExists();
        return;
    }

    const bool hookWasActive = FAppHookActive;
    SetAppHookActive(false);
    TQorLookupForm *form = FindLookupForm(FEdit);
    const QPointer<TQorSearchHook> self(this);
    // Runs on the normal way out and on an exception. The hook may be gone by then, so its own
    // state is touched only through self, and the application filter returns only if there is
    // still a list.
    auto restore = [&] {
        if (form)
            form->SetPreventEsc(false);
        if (self)
            SetAppHookActive(hookWasActive && FListBoxSeach);
    };
    try {
        std::unique_ptr<TQorQuery> row;
        // When F3 copies a card, the ID is still that of the current one, so the new card opens
        // with the values of its row.
        cnn->Execute(QStringLiteral("SELECT * FROM `%1` WHERE ID = %2").arg(SqlIdent(card.TABLENAME)).arg(card.ID),
                     nullptr, &row);
        // The connection's own exception tells more than a general message, so it is thrown again
        // when there is one.
        if (!row) {
            if (cnn->LastException())
                std::rethrow_exception(cnn->LastException());
            throw qor::Error(QStringLiteral("Không đọc được thẻ %1.").arg(card.ID));
        }
        if (form)
            form->SetPreventEsc(true);
        TQorCardDetailsLauncher *launcher = lookup->CardDetailsForm ? lookup->CardDetailsForm : DefaultCardDetailsLauncher();
        if (launcher) {
            // The launcher may be the shared default one, so the name is set for this opening only
            // and cleared right after it.
            launcher->NewCardName = AIsEdit ? QString() : card.NAME;
            const bool saved = launcher->OpenCard(lookup, cnn, row.get(), card, AIsEdit, FEdit->window());
            launcher->NewCardName.clear();
            // The card window runs its own event handling, during which the hook can be destroyed;
            // self is tested before any member is used again.
            if (saved && self) {
                const qint64 saved = launcher->SavedCardDetails().ID;
                // The order counts: the lookup and the list are marked stale, the items are
                // reloaded, and only then is the saved ID set, so that a new card is among the
                // items by that time.
                lookup->MustUpdate = true;
                if (FListBoxSeach)
                    FListBoxSeach->SetMustReload(true);
                lookup->DoUpdateList();
                lookup->SetID(saved);
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
