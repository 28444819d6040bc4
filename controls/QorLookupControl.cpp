/*
 * Ties a control's widget to the lookup it owns, passing results on through OnFound and keeping a
 * copy of the card for Esc. When the control is left, Left runs the resolver it is handed,
 * refreshes that copy and fires OnExit. StartExitResolution and ChooseFromList are steps such a
 * resolver can be built from.
 */
#include "controls/QorLookupControl.h"

#include "controls/QorGuard.h"
#include "controls/QorVirtualKeys.h"

#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

TQorLookupControl::TQorLookupControl(TQorLookupOwner *AOwner, QWidget *ASelf)
    : FSQLLookup(std::make_unique<TQorSQLLookup>(AOwner, ASelf))
    , FSelf(ASelf)
{
    // Listeners get the control's widget as sender, not the lookup's. OnFound is tested at each
    // call, so it may be set after construction.
    FSQLLookup->OnFound = [this](QObject *, bool AFound) {
        if (OnFound)
            OnFound(FSelf, AFound);
    };
}

TQorLookupControl::~TQorLookupControl() = default;

void TQorLookupControl::SetCardDetails(const TQorCardDetails &AValue)
{
    FSQLLookup->AssignOwnerCardDetails(AValue);
    // Read back from the lookup rather than from AValue, since the assignment may have resolved
    // the card further.
    FOldCardDetails = FSQLLookup->CardDetails;
}

void TQorLookupControl::Found(bool AFound)
{
    // Without a listener the lookup's query is not moved either.
    if (!OnFound)
        return;
    if (AFound)
        FSQLLookup->DoGoToID();
    OnFound(FSelf, AFound);
}

void TQorLookupControl::Left(const QFocusEvent *AEvent, bool AReadOnly, const std::function<void()> &AResolve)
{
    const Qt::FocusReason reason = AEvent->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    auto afterwards = [this] {
        FOldCardDetails = FSQLLookup->CardDetails;
        if (OnExit)
            OnExit(FSelf);
    };
    Guarded([&] {
        try {
            if (!AReadOnly)
                AResolve();
        } catch (...) {
            afterwards();
            throw;
        }
        afterwards();
    });
}

bool TQorLookupControl::StartExitResolution()
{
    TQorSQLLookup &lookup = *FSQLLookup;
    if (!lookup.EnableSQLLookup() && !lookup.UpdateItemsLater)
        return false;
    if (lookup.SearchType == stContains) {
        int key = VK_TAB;
        lookup.KeyUp(key, Qt::NoModifier);
    }
    return true;
}

void TQorLookupControl::ChooseFromList(const QString &ATyped, const std::function<void()> &AShowChosen)
{
    TQorSQLLookup &lookup = *FSQLLookup;
    const bool listShown = lookup.CardListForm || DefaultCardListLauncher();
    const bool chosen = lookup.Execute(FSelf->window(), ATyped, false);
    if (chosen)
        AShowChosen();
    // Without a list nothing was shown, and the focus goes where the user sent it.
    if (listShown && FSelf->isEnabled() && FSelf->isVisible()) {
        QPointer<QWidget> self(FSelf);
        // Queued, so the focus moves only after a focus change still in progress has finished.
        // With FSelf as context, Qt drops the call if the widget is destroyed first.
        QMetaObject::invokeMethod(
            FSelf,
            [self] {
                // A grid cell's control may have been closed meanwhile: a hidden control takes no focus.
                if (self && self->isVisible() && self->isEnabled())
                    self->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    // Comes after AShowChosen, so a listener finds the chosen text already in place.
    if (chosen)
        Found(lookup.CardDetails.Found);
}
