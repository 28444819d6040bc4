/*
 * Keeps a registry of open forms by class and follows them through an event filter. Add installs
 * the filter; when a form accepts its close event, eventFilter calls FormClosed, which hands the
 * saves to the parent list, drops the entry and schedules the form's deletion. CloseAll uses the
 * same path, with FClosingAll telling FormClosed to leave the entries to its loop. Entries hold
 * the forms weakly, so a form deleted elsewhere reads as null and is skipped until its entry is
 * cleared.
 */
#include "framework/QorListForms.h"

#include "framework/QorCardRecord.h"
#include "framework/QorCoreCardList.h"

#include <QCloseEvent>

namespace {

TfrmCoreCardList *listOf(QObject *AObject)
{
    return qobject_cast<TfrmCoreCardList *>(AObject);
}

bool closeIsCancel(TfrmCoreCardList *AList)
{
    return AList && AList->CancelButton() && AList->CancelButton() == AList->QorCardRecord1->CloseButton();
}

} // namespace

// Whether Close was the cancel button is noted here, before the first Add can take that role away;
// RestoreCancel relies on it.
TQorListForm::TQorListForm(QObject *AParent)
    : QObject(AParent)
    , FParent(AParent)
    , FPrevCancel(closeIsCancel(listOf(AParent)))
{
}

TQorListForm::~TQorListForm()
{
    CloseAll(nullptr);
}

void TQorListForm::Add(TQorFormClass AKey, QWidget *AValue)
{
    if (!AValue)
        return;
    for (Entry &e : FForms) {
        if (e.cls == AKey) {
            // The replaced form loses the filter, so its later close no longer reaches FormClosed.
            if (e.form)
                e.form->removeEventFilter(this);
            e.form = AValue;
            AValue->installEventFilter(this);
            return;
        }
    }
    FForms.append({AKey, AValue});
    AValue->installEventFilter(this);
    // A form deleted without closing (its opener let it go) leaves the registry too.
    connect(AValue, &QObject::destroyed, this, [this] { Remove(nullptr); }, Qt::QueuedConnection);
    if (TfrmCoreCardList *list = listOf(FParent)) {
        // Esc now belongs to the card forms, not to the list.
        if (closeIsCancel(list))
            list->SetCancelButton(nullptr);
    }
}

bool TQorListForm::GetForm(TQorFormClass AClass, QWidget *&AForm) const
{
    for (const Entry &e : FForms) {
        if (e.cls == AClass && e.form) {
            AForm = e.form;
            return true;
        }
    }
    return false;
}

int TQorListForm::Count() const
{
    int n = 0;
    for (const Entry &e : FForms)
        n += e.form ? 1 : 0;
    return n;
}

void TQorListForm::ShowAll(TQorFormClass AClass, bool AActiveForm)
{
    if (IsAllFormsClosing)
        return;
    QWidget *last = nullptr;
    for (const Entry &e : FForms) {
        if (e.form && (!AClass || e.cls == AClass)) {
            e.form->show();
            last = e.form;
        }
    }
    // The window manager decides the stacking; the last form is only brought to the front.
    if (AActiveForm && last) {
        last->raise();
        last->activateWindow();
    }
}

void TQorListForm::HideAll(TQorFormClass AClass)
{
    for (const Entry &e : FForms) {
        if (e.form && (!AClass || e.cls == AClass))
            e.form->hide();
    }
}

bool TQorListForm::CloseAll(TQorFormClass AClass)
{
    FClosingAll = true;
    for (int i = FForms.size() - 1; i >= 0; --i) {
        if (i >= FForms.size())
            continue;
        // A copy, as closing a form can run code that changes FForms.
        const Entry e = FForms[i];
        if (AClass && e.cls != AClass)
            continue;
        if (!e.form) {
            FForms.removeAt(i);
            continue;
        }
        if (auto *form = qobject_cast<TfrmQorForm *>(e.form)) {
            form->PreventESC = false;
            if (form->IsLoading)
                continue;
        }
        // A form that vanished while closing counts as closed even if close() answered false.
        if (e.form->close() || !e.form)
            FForms.removeAt(i);
    }
    FClosingAll = false;
    if (auto *parent = qobject_cast<TfrmQorForm *>(FParent))
        parent->PreventESC = false;
    if (Count() == 0)
        RestoreCancel();
    return Count() == 0;
}

bool TQorListForm::IsPreventESC() const
{
    for (const Entry &e : FForms) {
        auto *form = qobject_cast<TfrmQorForm *>(e.form);
        if (form && form->PreventESC)
            return true;
    }
    return false;
}

bool TQorListForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() != QEvent::Close)
        return QObject::eventFilter(AWatched, AEvent);
    // Let the form decide first; only a close it accepts ends its registration.
    auto *form = static_cast<QWidget *>(AWatched);
    // The event is delivered by hand so that the form's answer is known afterwards; returning true
    // below keeps Qt from delivering it a second time. The cast is needed because event() is
    // protected in QWidget but public in QObject.
    static_cast<QObject *>(form)->event(AEvent);
    if (AEvent->isAccepted())
        FormClosed(form);
    return true;
}

void TQorListForm::FormClosed(QWidget *AForm)
{
    AForm->removeEventFilter(this);
    TfrmCoreCardList *list = listOf(FParent);
    if (auto *card = qobject_cast<TfrmQorForm *>(AForm); card && list) {
        list->CountSaved += card->CountSaved;
        list->AllowUpdateList = card->AllowUpdateList;
    }
    if (!FClosingAll)
        Remove(AForm);
    // The form is still inside its own close event here, so it must not be deleted at once.
    AForm->deleteLater();
}

// With nullptr only entries whose form is gone are dropped; going from the end keeps the remaining
// indexes right.
void TQorListForm::Remove(QWidget *AForm)
{
    for (int i = FForms.size() - 1; i >= 0; --i) {
        if (FForms[i].form == AForm || !FForms[i].form)
            FForms.removeAt(i);
    }
    if (Count() == 0)
        RestoreCancel();
}

void TQorListForm::RestoreCancel()
{
    // Nothing is restored when Close was not the cancel button at the start, or when the list has
    // a cancel button now.
    TfrmCoreCardList *list = listOf(FParent);
    if (!list || !FPrevCancel || list->CancelButton())
        return;
    list->SetCancelButton(list->QorCardRecord1->CloseButton());
}
