#include "controls/QorEdit.h"

#include "controls/QorAutoComplete.h"
#include "controls/QorEditLabel.h"
#include "controls/QorGuard.h"
#include "controls/QorVirtualKeys.h"
#include "platform/ui/Clock.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>

TQorEdit::TQorEdit(QWidget *AParent)
    : TQorAdvEdit(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
    , TQorLookupControl(this, this)
    , FAutoComplete(new TQorAutoComplete(this))
{
    connect(this, &QLineEdit::textChanged, this, [this] { Dirty(); });
    FSQLLookup->OnBeforeFind = [this](QObject *ASender, QString &AText) {
        if (OnBeforeFind)
            OnBeforeFind(ASender, AText);
    };
}

TQorEdit::~TQorEdit()
{
    if (FTimerID)
        ui::clock().stopTimer(FTimerID);
    // The completion lets go of the edit while the edit is still whole.
    delete FAutoComplete;
    FAutoComplete = nullptr;
}

void TQorEdit::DoKeyUpDelay(QObject *)
{
    if (OnKeyUpDelay)
        OnKeyUpDelay(this);
}

void TQorEdit::DoBeforeFind(QObject *, QString &)
{
}

void TQorEdit::KeyEnter(QObject *)
{
    if (UsedBarCode()) {
        int key = VK_RETURN;
        FSQLLookup->KeyUp(key, Qt::NoModifier);
    }
    if (OnKeyEnter)
        OnKeyEnter(this);
}

void TQorEdit::SetLookupText(const QString &AText)
{
    setText(AText);
    // A name set from outside (a card chosen by its ID) reads from its start in a narrow edit;
    // while the user types, the caret stays where the search leaves it.
    if (!hasFocus())
        setCursorPosition(0);
}

int TQorEdit::LookupCaret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TQorEdit::LookupSelectFrom(int AStart)
{
    setSelection(int(text().size()), AStart - int(text().size()));
}

// ------------------------------------------------------------------------------------------------
// Keys

bool TQorEdit::event(QEvent *AEvent)
{
    // Tab moves the focus before keyPressEvent would see it; a scanner ends its code with it.
    if (AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            Guarded([this] { KeyEnter(this); });
    }
    return TQorAdvEdit::event(AEvent);
}

void TQorEdit::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape)
        EscapeKey();
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
        Guarded([this] { KeyEnter(this); });
    TQorAdvEdit::keyPressEvent(AEvent);
}

void TQorEdit::keyReleaseEvent(QKeyEvent *AEvent)
{
    if (AEvent->isAutoRepeat()) {
        TQorAdvEdit::keyReleaseEvent(AEvent);
        return;
    }
    // The form's own key-up handling runs also when the search failed; the failure is shown
    // after it.
    std::exception_ptr failure;
    try {
        AfterKeyUp(VirtualKeyOf(AEvent), AEvent->modifiers());
    } catch (...) {
        failure = std::current_exception();
    }
    TQorAdvEdit::keyReleaseEvent(AEvent);
    if (failure)
        Guarded([&] { std::rethrow_exception(failure); });
}

void TQorEdit::inputMethodEvent(QInputMethodEvent *AEvent)
{
    TQorAdvEdit::inputMethodEvent(AEvent);
    // Composed letters arrive here without key events: they search as typed keys do.
    if (!AEvent->commitString().isEmpty())
        Guarded([this] { AfterKeyUp(0, Qt::NoModifier); });
}

void TQorEdit::AfterKeyUp(int AKey, Qt::KeyboardModifiers)
{
    TQorSQLLookup &lookup = *FSQLLookup;
    if (lookup.SearchType != stContains && (lookup.EnableSQLLookup() || lookup.UpdateItemsLater)) {
        try {
            lookup.KeyUp(AKey, Qt::NoModifier);
        } catch (...) {
            RestartKeyUpDelay();
            throw;
        }
    }
    RestartKeyUpDelay();
}

// ------------------------------------------------------------------------------------------------
// Key-up delay

void TQorEdit::SetKeyUpDelay(int AValue)
{
    FKeyUpDelay = AValue;
    if (FTimerID) {
        ui::clock().stopTimer(FTimerID);
        FTimerID = 0;
    }
}

void TQorEdit::RestartKeyUpDelay()
{
    if (FKeyUpDelay <= 0)
        return;
    if (FTimerID)
        ui::clock().stopTimer(FTimerID);
    FTimeCountDown = KeyUpDelayIntervals() - 1;
    QPointer<TQorEdit> self(this);
    FTimerID = ui::clock().startTimer(FKeyUpDelay, [self] {
        if (self)
            self->KeyUpDelayElapsed();
    });
}

void TQorEdit::KeyUpDelayElapsed()
{
    if (FTimeCountDown-- > 0)
        return;
    ui::clock().stopTimer(FTimerID);
    FTimerID = 0;
    if (text() == FTest)
        return;
    FTest = text();
    // Fired from the event loop, not from inside the timer.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { DoKeyUpDelay(this); }); }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------------------------------------
// Entering and leaving

void TQorEdit::focusInEvent(QFocusEvent *AEvent)
{
    TQorAdvEdit::focusInEvent(AEvent);
    Entered();
}

void TQorEdit::focusOutEvent(QFocusEvent *AEvent)
{
    TQorAdvEdit::focusOutEvent(AEvent);
    Left(AEvent, isReadOnly(), [this] { ResolveOnExit(); });
}

void TQorEdit::ResolveEmptyText()
{
    FSQLLookup->SetID(0);
    Found(false);
}

void TQorEdit::ResolveOnExit()
{
    if (!StartExitResolution())
        return;
    TQorSQLLookup &lookup = *FSQLLookup;
    if (lookup.SearchType != stLeft && lookup.CardDetails.Found)
        setText(lookup.CardDetails.TextDisplay);
    lookup.CardDetails.Found = QString::compare(text(), lookup.CardDetails.TextDisplay, Qt::CaseInsensitive) == 0;
    // A card the user may not choose (inactive, or barred to him) is refused with its reason and
    // the edit emptied.
    if (lookup.CardDetails.Found && !text().trimmed().isEmpty() && !lookup.CardSelectable()) {
        lookup.CardDetails.Found = false;
        clear();
    }
    if (text().trimmed().isEmpty()) {
        ResolveEmptyText();
        return;
    }
    if (!lookup.EnableCheck)
        return;
    if (QString::compare(text(), lookup.CardDetails.TextDisplay, Qt::CaseInsensitive) == 0) {
        Found(lookup.CardDetails.Found);
        return;
    }
    QString typed = text();
    DoBeforeFind(this, typed);
    ChooseFromList(typed, [this] { setText(FSQLLookup->CardDetails.TextDisplay); });
}
