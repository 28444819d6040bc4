// The tabs of the main window: one per command, its data the command number; the forms the
// commands open live in their windows, and the command centres cannot be closed by the user.
#include "shell/QorMainForm.h"

#include "controls/QorMsgBox.h"
#include "db/QorDatabase.h"
#include "framework/QorForm.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ProgramImages.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCommandModel.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Marks the form inside a tab's page. AddChildForm sets it and TabFormClosed clears it, so it also
// tells whether a form still counts as a tab.
const char *const kTabFormProperty = "qorTabForm";

// The command centres of the view menu: command number, image.
constexpr int kCenterImage = 39;
// Stands in for the COMMANDTYPE_ID that a database lookup would deliver when a centre is opened
// from its menu item.
constexpr int kCenterCommandType = 5000;

// A tab shows "&" as it is: the tab bar would read a single one as an accelerator.
QString tabCaption(const QWidget *AForm)
{
    QString caption = AForm->windowTitle();
    return caption.replace(QStringLiteral(" & "), QStringLiteral(" && "));
}

// Answers null for a null pointer and for a widget of another class, so callers test the result
// before they use it.
TfrmQorForm *qorForm(QWidget *AForm)
{
    return qobject_cast<TfrmQorForm *>(AForm);
}

} // namespace

// The tab set holds a plain page and the form is a child of that page. The form is found by its
// marker among the direct children only, so a marked widget nested deeper is not mistaken for it.
// Null for an index without a page, and for a page whose form has lost its marker.
QWidget *TfrmMain::GetTab(int AIdxTab) const
{
    QWidget *page = AdvOfficeMDITabSet1->widget(AIdxTab);
    if (!page)
        return nullptr;
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->property(kTabFormProperty).toBool())
            return child;
    return nullptr;
}

int TfrmMain::TabCount() const
{
    return AdvOfficeMDITabSet1->count();
}

// Compares the number kept as tab data. AddChildForm does not set that number; a new tab can be
// found here only once RefreshTab has run.
int TfrmMain::FindTabIndex(int ACommandID) const
{
    for (int i = 0; i < AdvOfficeMDITabSet1->count(); ++i)
        if (AdvOfficeMDITabSet1->tabBar()->tabData(i).toInt() == ACommandID)
            return i;
    return -1;
}

QWidget *TfrmMain::FindTabForm(int ACommandID) const
{
    const int index = FindTabIndex(ACommandID);
    return index < 0 ? nullptr : GetTab(index);
}

// False for an empty page and for a form that is not a TfrmQorForm, so such tabs are treated as
// ordinary ones.
bool TfrmMain::IsCenterTab(int AIdxTab) const
{
    const TfrmQorForm *form = qorForm(GetTab(AIdxTab));
    return form && form->IsCenterForm;
}

// Opens a command at most once: an existing tab is brought to the front and relabelled, otherwise
// DispatchCommand makes the form and AddChildForm gives it a tab. The result stays false when the
// dispatcher refuses or delivers no form. AForm and AIdxTab are optional outputs and are written
// only on the paths that have a value for them.
bool TfrmMain::DoCommand(const TQorCommandInfo &ACommandInfo, QWidget **AForm, const TProcBeforeShowForm &ABeforeShow,
                         int *AIdxTab)
{
    bool result = false;
    RunBracketed([&] {
        const int existing = FindTabIndex(ACommandInfo.COMMAND_ID);
        if (existing >= 0) {
            AdvOfficeMDITabSet1->setCurrentIndex(existing);
            QWidget *form = GetTab(existing);
            if (AIdxTab)
                *AIdxTab = existing;
            if (AForm)
                *AForm = form;
            // The form exists already, so the callback runs here; for a new form it is handed to
            // DispatchCommand instead.
            if (ABeforeShow)
                ABeforeShow(form, false);
            RefreshTab(existing, ACommandInfo.COMMAND_ID, ACommandInfo.IMAGELIST_INDEX);
            result = true;
            return;
        }

        QWidget *form = nullptr;
        if (!DispatchCommand(this, ACommandInfo, ABeforeShow, form) || !form)
            return;
        int tab = -1;
        try {
            tab = AddChildForm(form, Qt::WindowMaximized);
        } catch (...) {
            tab = -1;
        }
        if (tab < 0) {
            // A form that cannot be a tab is shown on its own, modally.
            TfrmQorForm *modal = qorForm(form);
            // Only a centre outlives the modal run: its pointer goes back to the caller. Any other
            // form is deleted below, so AForm is left unset for it rather than pointing at a dying
            // widget.
            const bool centre = modal && modal->IsCenterForm;
            if (centre && AForm)
                *AForm = form;
            if (!centre)
                form->setWindowState(Qt::WindowMaximized);
            if (modal)
                modal->ShowModal();
            else if (auto *dialog = qobject_cast<QDialog *>(form))
                ui::runModal(*dialog);
            if (!centre)
                form->deleteLater();
            result = true;
            return;
        }
        // The form already sits in its tab at this point, so an exception while labelling it does
        // not turn the opened command into a failed one: the result is still set to true below.
        try {
            if (TfrmQorForm *f = qorForm(form))
                f->NotShowModal = true;
            if (AIdxTab)
                *AIdxTab = tab;
            RefreshTab(tab, ACommandInfo.COMMAND_ID, ACommandInfo.IMAGELIST_INDEX);
            if (AForm)
                *AForm = form;
        } catch (...) {
        }
        result = true;
    });
    return result;
}

// Finds the command by its number among those of the user's groups, then passes the completed
// record to the other DoCommand. The QVariant argument is ignored. Without a connection or without
// groups it answers false before any query is sent.
bool TfrmMain::DoCommand(int ACommandID, const QVariant &, const TProcBeforeShowForm &ABeforeShow)
{
    const QString groups = IntArrayToStr(UserDetails.GroupIDs, QStringLiteral(","));
    if (!FConnection || IsEmptyIdList(groups))
        return false;
    TQorCommandInfo info;
    bool found = false;
    bool failed = false;
    RunBracketed([&] {
        std::unique_ptr<TQorQuery> rows;
        FConnection->Execute(CommandByNumberSQL(ACommandID, groups), nullptr, &rows);
        failed = !rows;
        // No result set means the query failed; an empty one means the groups do not have the
        // command. The two are kept apart because they lead to different messages after the block.
        if (rows && !rows->IsEmpty()) {
            rows->First();
            info.ID = info.COMMAND_ID = ACommandID;
            info.COMMANDTYPE_ID = rows->FieldByName(QStringLiteral("COMMANDTYPE_ID")).AsInteger();
            info.IMAGELIST_INDEX = rows->FieldByName(QStringLiteral("IMAGELIST_INDEX")).AsInteger();
            found = true;
        }
    });
    // A command the server could not look up is not "a command the user lacks": say why.
    if (failed)
        MsgBox(FConnection->LastError(), win::MB_ICONERROR);
    // Nor is a button that does nothing: a command the user's groups lack is refused aloud.
    else if (!found)
        MsgUserNotExists();
    return found && DoCommand(info, nullptr, ABeforeShow, nullptr);
}

// Wraps the form in a page and answers the tab's index, the present index if the form already has
// a tab, or -1 for a null form or a failure. A failure is undone completely, because DoCommand
// then goes on to show the same form modally.
int TfrmMain::AddChildForm(QWidget *AForm, Qt::WindowState AWindowState)
{
    if (!AForm)
        return -1;
    for (int i = 0; i < AdvOfficeMDITabSet1->count(); ++i)
        if (GetTab(i) == AForm)
            return i;
    auto *page = new QWidget;
    int index = -1;
    try {
        // A TfrmQorForm attaches itself to the page; another widget is made a child by hand and
        // stretched by a layout without margins.
        if (TfrmQorForm *f = qorForm(AForm)) {
            f->SetPatent(page, false);
        } else {
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            AForm->setParent(page, Qt::Widget);
            layout->addWidget(AForm);
        }
        // Set before the tab is added, so GetTab can already find the form when the tab set reacts
        // to the new or the current tab.
        AForm->setProperty(kTabFormProperty, true);
        AForm->installEventFilter(this);
        index = AdvOfficeMDITabSet1->addTab(page, tabCaption(AForm), AWindowState);
        AForm->show();
        AdvOfficeMDITabSet1->setCurrentIndex(index);
    } catch (...) {
        AForm->removeEventFilter(this);
        AForm->setProperty(kTabFormProperty, QVariant());
        const int at = AdvOfficeMDITabSet1->indexOf(page);
        if (at >= 0)
            AdvOfficeMDITabSet1->removeTab(at);
        // The form must leave the page first: deleting a widget deletes its children, and the
        // caller still uses the form after -1.
        AForm->setParent(nullptr);
        delete page;
        return -1;
    }
    // Counted only after the steps that are rolled back on failure; TabFormClosed takes the one
    // off again.
    ++FChildCount;
    UpdateBackground();
    UpdateWindowList();
    return index;
}

// When the command already has a tab, that tab comes to the front and AForm is left untouched, so
// it remains the caller's. Exceptions are answered as false.
bool TfrmMain::AddMDIForm(QWidget *AForm, int ACommandID, int AImageIndex)
{
    try {
        const int existing = FindTabIndex(ACommandID);
        if (existing >= 0) {
            AdvOfficeMDITabSet1->setCurrentIndex(existing);
            return true;
        }
        const int tab = AddChildForm(AForm, Qt::WindowMaximized);
        if (tab < 0)
            return false;
        RefreshTab(tab, ACommandID, AImageIndex);
        return true;
    } catch (...) {
        return false;
    }
}

// Brings caption, hint, command number and icon of the tab in line with its form. It needs the
// form in place, since the caption is the form's window title, and does nothing for a page without
// one.
void TfrmMain::RefreshTab(int AIdxTab, int ACommandID, int AImageIndex)
{
    QWidget *form = GetTab(AIdxTab);
    if (!form)
        return;
    QTabBar *bar = AdvOfficeMDITabSet1->tabBar();
    const QString caption = tabCaption(form);
    AdvOfficeMDITabSet1->setTabText(AIdxTab, caption);
    AdvOfficeMDITabSet1->setTabToolTip(AIdxTab, caption + QStringLiteral("\nMã lệnh: ") + QString::number(ACommandID));
    bar->setTabData(AIdxTab, ACommandID);
    form->setProperty("qorImageIndex", AImageIndex);
    AdvOfficeMDITabSet1->setTabIcon(AIdxTab, ui::ProgramImage(AImageIndex));
    if (IsCenterTab(AIdxTab)) {
        // The style decides on which side the close button sits, so the side is asked for before
        // the button is taken off a centre's tab.
        const auto side = QTabBar::ButtonPosition(
            bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
        bar->setTabButton(AIdxTab, side, nullptr);
    }
    // The window menu holds copies of the tab texts and icons, so it is rebuilt after they change.
    UpdateWindowList();
}

// Only a TfrmQorForm with a running thread answers false; any other widget may close.
bool TfrmMain::MayCloseTabForm(QWidget *AForm) const
{
    const TfrmQorForm *form = qorForm(AForm);
    return !(form && form->ThreadRunning());
}

void TfrmMain::CloseTab(int AIdxTab)
{
    QWidget *form = GetTab(AIdxTab);
    if (!form || IsCenterTab(AIdxTab))
        return;
    // The form may refuse to close, for instance over unsaved edits; its tab is removed only after
    // it has agreed.
    if (form->close())
        TabFormClosed(form);
}

// Takes a form that has closed out of the tabs. The marker is cleared on the first call, so a
// second call for the same form returns at once and FChildCount drops only once. The page is
// deleted later, together with the form if that is still its child, which lets handlers now
// running for either finish first.
void TfrmMain::TabFormClosed(QWidget *AForm)
{
    if (!AForm->property(kTabFormProperty).toBool())
        return;
    int index = -1;
    for (int i = 0; i < AdvOfficeMDITabSet1->count() && index < 0; ++i)
        if (GetTab(i) == AForm)
            index = i;
    AForm->removeEventFilter(this);
    AForm->setProperty(kTabFormProperty, QVariant());
    if (index >= 0) {
        QWidget *page = AdvOfficeMDITabSet1->widget(index);
        AdvOfficeMDITabSet1->removeTab(index);
        page->deleteLater();
    }
    --FChildCount;
    UpdateWindowList();
    UpdateBackground();
    // The last tab gone: the connection starts afresh, as after a sign-in.
    if (!FDestroying && AdvOfficeMDITabSet1->count() == 0 && FConnection && FConnection->Connected()
        && !FConnection->InTransaction()) {
        try {
            FConnection->Close();
            FConnection->Open();
        } catch (const std::exception &e) {
            MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        }
    }
}

// Runs from the last tab to the first, since removing tab i shifts only the tabs after it. A form
// that refuses does not stop the others: the rest are still asked, and the result is false.
bool TfrmMain::CloseTabForms(bool ASpareCentres)
{
    bool closedAll = true;
    for (int i = AdvOfficeMDITabSet1->count() - 1; i >= 0; --i) {
        if (ASpareCentres && IsCenterTab(i))
            continue;
        QWidget *form = GetTab(i);
        if (!form)
            continue;
        if (form->close())
            TabFormClosed(form);
        else
            closedAll = false;
    }
    return closedAll;
}

// Answers how many tabs there were before, spared centres included, not how many were closed.
int TfrmMain::CloseChildForms()
{
    const int before = AdvOfficeMDITabSet1->count();
    CloseTabForms(true);
    UpdateBackground();
    return before;
}

// Applies the present tick of each visible centre item: ticked opens its tab, not ticked removes
// it. With AOnlyAvailable, items whose command is not available are passed over.
void TfrmMain::DoShowCenterCommands(bool AOnlyAvailable)
{
    const std::pair<QAction *, int> centres[] = {{mnProject, 5001}, {mnSales, 5002}, {mnkovap, 5003}};
    for (const auto &[item, command] : centres)
        if (item->isVisible() && (!AOnlyAvailable || CommandAvailable(command)))
            CenterItemToggled(item, command);
}

void TfrmMain::CenterItemToggled(QAction *AItem, int ACommandID)
{
    if (AItem->isChecked()) {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommandID;
        info.IMAGELIST_INDEX = kCenterImage;
        info.COMMANDTYPE_ID = kCenterCommandType;
        DoCommand(info);
        return;
    }
    // CloseTab leaves centres alone, so unticking the item removes the tab directly, without
    // asking the form through close().
    if (QWidget *form = FindTabForm(ACommandID)) {
        TabFormClosed(form);
        form->deleteLater();
    }
    UpdateBackground();
}

// Rebuilds the list from scratch. Everything behind FWindowListStart is taken for an old entry and
// removed, so a fixed menu item has to stand before it.
void TfrmMain::UpdateWindowList()
{
    if (!FWindowMenu || !FWindowListStart)
        return;
    const QList<QAction *> actions = FWindowMenu->actions();
    for (int i = int(actions.indexOf(FWindowListStart)) + 1; i < actions.size(); ++i) {
        FWindowMenu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    FWindowListStart->setVisible(AdvOfficeMDITabSet1->count() > 0);
    for (int i = 0; i < AdvOfficeMDITabSet1->count(); ++i) {
        QAction *entry = FWindowMenu->addAction(AdvOfficeMDITabSet1->tabIcon(i), AdvOfficeMDITabSet1->tabText(i));
        entry->setCheckable(true);
        entry->setChecked(i == AdvOfficeMDITabSet1->currentIndex());
        // The entry remembers the page, not the index, because indexes shift when other tabs
        // close. The pointer is only compared by indexOf, and a page no longer there gives -1 and
        // no action.
        QWidget *page = AdvOfficeMDITabSet1->widget(i);
        connect(entry, &QAction::triggered, this, [this, page] {
            const int at = AdvOfficeMDITabSet1->indexOf(page);
            if (at >= 0)
                AdvOfficeMDITabSet1->setCurrentIndex(at);
        });
    }
}
