/*
 * Puts a search and filter bar above the grid of the core list and keeps the two in step. The
 * constructor points the bar at the grid and routes its events to the FilterBar handlers, while
 * the list's hooks for search fields, settings and refreshes do the core work first and then pass
 * the step on to the bar. Hiding checked or unchecked rows uses the grid's record filter. Since
 * reading the rows again resets that filter, DoCustomRefresh applies the bar's search text anew.
 */
#include "framework/QorCustomCardList.h"

#include "controls/QorChoiceDateBase.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorFilterBar.h"
#include "controls/QorGuard.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorShortcutActions.h"
#include "framework/QorTransCard.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/EventFilterOf.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace {

// These values are compared with the data() of the bar's menu actions and passed to MenuItem, so
// they must equal the tags the bar gives those items.
enum MenuTag { tagShowChecked = 3, tagHideChecked = 4 };

} // namespace

TfrmCustomCardList::TfrmCustomCardList(QWidget *AParent)
    : TfrmCoreCardList(AParent)
{
    FilterBar = new TQorFilterBar(pnTop);
    pnTop->layout()->addWidget(FilterBar);
    pnTop->show();
    // The bar works on this grid through a plain link, which the destructor cuts again.
    FilterBar->SetGrid(grd);
    FilterBar->AllowDirtyForm = false;
    FilterBar->SetCaption(QStringLiteral("Tìm &kiếm:"));
    FilterBar->SetFindColumn(1);
    FilterBar->SetColumnFilterIndex(-1);
    FilterBar->SetFilterCaption(QStringLiteral("&Lọc:"));
    FilterBar->SetSection(QStringLiteral("FILTER"));
    FilterBar->SetKeyUpDelay(800);
    // The bounds are tested before the cast to size_t, so column -1 gives an empty caption and not
    // a huge index.
    FilterBar->ColumnCaption = [this](int ACol) {
        return ACol >= 0 && ACol < int(MaxListColumns) ? ColCaptions[size_t(ACol)] : QString();
    };
    FilterBar->FormIsTab = [this] { return FormStyle() == fsMDIChild; };
    FilterBar->OnClearFilterClick = [this](QObject *s) { FilterBarClearFilterClick(s); };
    FilterBar->OnFilterClick = [this](QObject *s) { FilterBarFilterClick(s); };
    FilterBar->OnMenuItemClick = [this](QAction *item) { FilterBarMenuItemClick(item); };
    FilterBar->OnUpdateRecords = [this](QObject *s) { FilterBarUpdateRecords(s); };
    FilterBar->OnFilterCheck = [this](QObject *s) { FilterBarFilterCheck(s); };
    FilterBar->OnAfterSearchEditChanged = [this](QObject *s) { FilterBarAfterSearchEditChanged(s); };
    // A pick list opens with the keyboard in its search box and a row highlighted: Enter with
    // nothing typed takes that row, as a double click on it does; with a text typed, Enter
    // searches first.
    FilterBar->SearchEdit()->installEventFilter(new ui::EventFilterOf(
        [this](QObject *, QEvent *AEvent) {
            if (AEvent->type() != QEvent::KeyPress)
                return false;
            const auto *key = static_cast<QKeyEvent *>(AEvent);
            // Enter with Ctrl is let through, because that combination belongs to the Select
            // button.
            if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & Qt::ControlModifier))
                return false;
            const TQorCardRecord &record = *QorCardRecord1;
            // Answering false passes Enter on to the search box. The key is taken only when the
            // box is empty, Select is both visible and enabled, and the current row holds data.
            if (!FilterBar->SearchText().isEmpty() || !record.VisibleButtons().contains(TQorCardRecord::cbtSelect)
                || !record.EnabledButtons().contains(TQorCardRecord::cbtSelect) || !grd->IsDataRow(grd->Row()))
                return false;
            Guarded([this] { grdDblClickCell(grd->Row(), grd->Col()); });
            // Consumes the key, so the same Enter does not also reach the search box.
            return true;
        },
        this));
    // Comes last, as the actions reach into the bar and the record bar.
    BuildFilterActions();
}

TfrmCustomCardList::~TfrmCustomCardList()
{
    // The bar's settings are kept when the list closes, as the list's own are.
    try {
        // Inifile may be null when the list had no settings opened.
        if (Inifile)
            FilterBar->DoSaveInfoToIni(Inifile.get());
    } catch (...) {
        // a settings file that cannot be written must not stop the form from closing
    }
    // The grid goes before the bar.
    FilterBar->SetGrid(nullptr);
}

void TfrmCustomCardList::BuildFilterActions()
{
    acChoiceColFind = AddShortcutAction(this, QStringLiteral("F4"), [this] {
        FilterBar->SearchField()->setFocus();
        FilterBar->SearchField()->showPopup();
    });
    acChoiceColFind->setText(QStringLiteral("acChoiceColFind"));
    // F6 and F7 trigger the bar's own menu items, so a key press toggles the check mark and runs
    // the same handler as a click.
    acShowCheckRow = AddShortcutAction(this, QStringLiteral("F6"), [this] { FilterBar->MenuItem(tagShowChecked)->trigger(); });
    acShowCheckRow->setToolTip(QStringLiteral("Chỉ hiển thị dòng đã chọn"));
    acShowUnCheckRow = AddShortcutAction(this, QStringLiteral("F7"), [this] { FilterBar->MenuItem(tagHideChecked)->trigger(); });
    acShowUnCheckRow->setToolTip(QStringLiteral("Hiển thị dòng chưa chọn (uncheck)"));
    acShowCheckColumn = AddShortcutAction(this, QStringLiteral("Ctrl+S"), [] {});
    acShowCheckColumn->setText(QStringLiteral("Hiển thị cột chọn - Chọn nhiều dòng"));
    // Ctrl+F stays with the list's search footer, which the help text promises for it.
    acSearchFooter = new QAction(QStringLiteral("acSearchFooter"), this);
    acFilterClear = AddShortcutAction(this, QStringLiteral("Alt+C"), [this] { FilterBar->ClearButton()->click(); });
    acFilterClear->setText(QStringLiteral("Xóa điều kiện lọc"));
    // Alt+C clears the filter here, as the help text says: the Select button keeps Ctrl+Enter
    // and gives its letter up.
    QorCardRecord1->RecordButton()->setShortcut(QKeySequence());
}

void TfrmCustomCardList::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // A list opened from a lookup field searches the column that the lookup displays. It is set
    // before the base DoCreate, so the column is known while the list is being built. The cast
    // gives null for any other owner.
    if (TQorSQLLookup *lookup = qobject_cast<TQorSQLLookup *>(AOwner))
        FilterBar->LookupFindColumn = lookup->DisplayFieldIndex;
    TfrmCoreCardList::DoCreate(AOwner, ACardDetails, AConnection);
    // F7 hides the checked rows in a filter list; quick new keeps its button.
    for (QAction *action : Actions) {
        // Qt treats a key shared by two active actions as ambiguous and triggers neither, so quick
        // new gives its key up. It is recognised by the button value in its data().
        if (action->data().toInt() == cbtNewEasy)
            action->setShortcuts({});
    }
}

// ------------------------------------------------------------------------------------------------
// The list's hooks, handed to the bar

void TfrmCustomCardList::DoFreeSearchFields()
{
    TfrmCoreCardList::DoFreeSearchFields();
    if (FilterBar)
        FilterBar->DoFreeSearchFields();
}

void TfrmCustomCardList::DoLoadSearchFields()
{
    TfrmCoreCardList::DoLoadSearchFields();
    FilterBar->DoLoadSearchFields();
}

void TfrmCustomCardList::DoUpdateSearchValue(const QString &ASearchText)
{
    FilterBar->SetSearchText(ASearchText);
}

void TfrmCustomCardList::DoLoadInfoToIni()
{
    TfrmCoreCardList::DoLoadInfoToIni();
    // The bar's keys live beside the list's own; a list without a name of its own uses "FILTER".
    FilterBar->SetSection(Section.isEmpty() ? QStringLiteral("FILTER") : Section);
    if (Inifile)
        FilterBar->DoLoadInfoToIni(Inifile.get(), false);
}

void TfrmCustomCardList::DoSaveInfoToIni()
{
    TfrmCoreCardList::DoSaveInfoToIni();
    if (Inifile && FilterBar)
        FilterBar->DoSaveInfoToIni(Inifile.get());
}

void TfrmCustomCardList::DoCustomRefresh(QObject *ASender, bool ForNewRecord)
{
    TfrmCoreCardList::DoCustomRefresh(ASender, ForNewRecord);
    // Reading the rows again starts the grid's filter over: the bar's text applies again.
    if (!FReapplying && !FilterBar->SearchText().isEmpty() && FilterBar->ActiveFilter()) {
        // Should DoSearch refresh the list, this method is entered again; the flag ends the
        // repetition after one round.
        FReapplying = true;
        FilterBar->DoSearch(this);
        FReapplying = false;
    }
}

// ------------------------------------------------------------------------------------------------
// The bar's events

void TfrmCustomCardList::FilterBarClearFilterClick(QObject *)
{
    TransCard->DoRefresh();
    // The first data row follows the fixed ones: with one header row, row 1 is selected. An empty
    // list has no row to select.
    if (grd->DataRowCount() > 0)
        grd->SetRow(grd->FixedRows());
    FilterBar->SetFocus();
}

void TfrmCustomCardList::FilterBarFilterClick(QObject *)
{
    // DoRefreshCommand wants a flag by reference; its value is not used afterwards.
    bool defaultWork = true;
    DoRefreshCommand(this, defaultWork);
}

void TfrmCustomCardList::FilterBarMenuItemClick(QAction *ASender)
{
    const int tag = ASender->data().toInt();
    if (tag == tagShowChecked || tag == tagHideChecked)
        ShowOrHideCheckedRows(ASender);
    // Runs for each menu item, since any of them may change what the status line counts.
    DoUpdateStatus(true);
}

void TfrmCustomCardList::ShowOrHideCheckedRows(QAction *AItem)
{
    const int tag = AItem->data().toInt();
    QAction *show = FilterBar->MenuItem(tagShowChecked);
    QAction *hide = FilterBar->MenuItem(tagHideChecked);
    grd->BeginUpdate();
    // The old filter is lifted before the rows are enumerated. Otherwise rows hidden by the other
    // mode would be missed and would reappear under the new filter.
    if (show->isChecked() || hide->isChecked())
        grd->SetRecordFilter({});
    if (AItem->isChecked()) {
        // Show checked: the unchecked rows go; hide checked: the checked rows go.
        QSet<int> hidden;
        // The first argument selects which check state is enumerated, and those rows are the ones
        // to hide. With records 0 to 4 and 1 and 3 checked, hiding checked rows collects {1, 3},
        // and showing only checked rows collects {0, 2, 4}.
        DoEnumGridRowsEx(tag == tagHideChecked, [&hidden](QObject *, TQorDBGrid *AGrid, int ARow, bool) {
            // Record numbers are stored because grid row numbers shift as soon as the filter
            // removes rows.
            hidden.insert(AGrid->RecordOfRow(ARow));
        }, true);
        // The set is captured by value, as the filter outlives this call. It is a snapshot:
        // checking a row later does not hide or show it until the menu item is used again.
        grd->SetRecordFilter([hidden](int ARecord) { return !hidden.contains(ARecord); });
    } else {
        grd->SetRecordFilter({});
    }
    grd->EndUpdate();
    // At most one of the two items stays checked. This waits until the filter is in place, because
    // the test further up reads both check marks.
    if (!AItem->isChecked()) {
        show->setChecked(false);
        hide->setChecked(false);
    } else if (tag == tagShowChecked) {
        hide->setChecked(false);
    } else {
        show->setChecked(false);
    }
}

void TfrmCustomCardList::FilterBarUpdateRecords(QObject *)
{
    // Skipped while the list has its events switched off.
    if (EnableEvents())
        DoUpdateStatus(true);
}

void TfrmCustomCardList::FilterBarAfterSearchEditChanged(QObject *)
{
    QPushButton *select = QorCardRecord1->RecordButton();
    // Makes Select the button that Enter presses in a dialog, but only when there is a row to take
    // and the button may be used.
    if (grd->DataRowCount() > 0 && select->isEnabled())
        select->setDefault(true);
}

// ------------------------------------------------------------------------------------------------
// Keys and activation

void TfrmCustomCardList::grdKeyDown(QKeyEvent *AEvent, bool &AHandled)
{
    const Qt::KeyboardModifiers mods = AEvent->modifiers();
    // Each shortcut handled here sets AHandled and returns, so the base list does not act on the
    // same key.
    if (AEvent->key() == Qt::Key_K && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
        FilterBar->SetFocus();
        AHandled = true;
        return;
    }
    // Ctrl+Down and Ctrl+Up step to the next and the previous match instead of moving the grid's
    // cursor.
    if ((mods & Qt::ControlModifier) && AEvent->key() == Qt::Key_Down) {
        FilterBar->FindNext();
        AHandled = true;
        return;
    }
    if ((mods & Qt::ControlModifier) && AEvent->key() == Qt::Key_Up) {
        FilterBar->FindBack();
        AHandled = true;
        return;
    }
    TfrmCoreCardList::grdKeyDown(AEvent, AHandled);
}

void TfrmCustomCardList::DoActivate()
{
    TfrmCoreCardList::DoActivate();
    // A list opened on its own starts in the search box; one living as an MDI child keeps the
    // focus where it was each time its window is activated.
    if (FormStyle() != fsMDIChild)
        FilterBar->SetFocus();
}

// ------------------------------------------------------------------------------------------------
// Conditions for another list

void TfrmCustomCardList::CopyConditionsTo(TfrmCustomCardList *AForm)
{
    if (!AForm)
        return;
    // Only the filter information and the date period are handed over; the text typed in the
    // search box stays with this list.
    AForm->SetFilterInfo(FFilterInfo);
    CopyChoiceDatePeriod(FilterBar->ChoiceDate(), AForm->FilterBar->ChoiceDate());
}
