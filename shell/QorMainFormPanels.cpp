// The navigation of the main window: the tool panels and trees built from the command model, and
// the command search box.
#include "shell/QorMainForm.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorDatabase.h"
#include "platform/ui/ProgramImages.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCommandModel.h"
#include "shell/QorCommandTreeView.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>

#include <memory>

namespace {

QString userGroupList()
{
    return IntArrayToStr(UserDetails.GroupIDs, QStringLiteral(","));
}

// Runs a SELECT of the command model; null when the statement fails.
std::unique_ptr<TQorQuery> runSelect(TQorConnection *AConnection, const QString &ASQL)
{
    std::unique_ptr<TQorQuery> rows;
    // A failed statement leaves the result empty; the answer of Execute counts changed rows.
    if (AConnection)
        AConnection->Execute(ASQL, nullptr, &rows);
    return rows;
}

} // namespace

int TfrmMain::DoLoadPanels()
{
    const QString groups = userGroupList();
    pnScreen->setVisible(false);
    CloseChildForms();
    DoUnLoadPanels();

    std::vector<TQorMenuModule> modules;
    bool failed = false;
    if (!IsEmptyIdList(groups)) {
        RunBracketed([&] {
            if (auto rows = runSelect(FConnection, MenuPanelsSQL(groups)))
                modules = BuildMenuModules(*rows);
            else
                failed = FConnection != nullptr;
        });
    }
    // Without its rows the navigation stays empty; the user is told why.
    if (failed)
        MsgBox(FConnection->LastError(), win::MB_ICONERROR);

    const TQorCommandChosen open = [this](const TQorCommandInfo &info) { Guarded([&] { DoCommand(info); }); };
    for (const TQorMenuModule &module : modules) {
        AdvNavBar = CreateNavBar(module, open, AdvToolPanelTab1);
        AdvToolPanelTab1->addTab(AdvNavBar, ui::ProgramImage(module.ImageIndex), module.Name);
    }
    if (AdvNavBar && AdvNavBar->count() > 0) {
        if (QTreeWidget *tree = CurrentCommandTree(AdvNavBar))
            tree->expandAll();
    }
    FillModuleList();
    pnNavigation->setVisible(AdvToolPanelTab1->count() > 0);
    if (AdvToolPanelTab1->count() > 0)
        AdvToolPanelTab1->setCurrentIndex(0);

    DoLoadShifts(0);
    UpdateBackground();
    return 0;
}

int TfrmMain::DoUnLoadPanels()
{
    ClearCommandSearch();
    while (AdvToolPanelTab1->count() > 0) {
        QWidget *panel = AdvToolPanelTab1->widget(AdvToolPanelTab1->count() - 1);
        AdvToolPanelTab1->removeTab(AdvToolPanelTab1->count() - 1);
        // Later: a click in one of its trees may be what rebuilds the navigation, and the tree
        // still runs its own code after the command returns.
        panel->deleteLater();
    }
    FillModuleList();
    DoUnloadShifts();
    AdvNavBar = nullptr;
    return 0;
}

void TfrmMain::FillModuleList()
{
    const QSignalBlocker block(lstModules);
    lstModules->clear();
    int height = 2 * lstModules->frameWidth();
    for (int i = 0; i < AdvToolPanelTab1->count(); ++i) {
        auto *item = new QListWidgetItem(AdvToolPanelTab1->tabIcon(i), AdvToolPanelTab1->tabText(i), lstModules);
        item->setToolTip(item->text());
        height += lstModules->sizeHintForRow(i);
    }
    lstModules->setFixedHeight(height);
    lstModules->setCurrentRow(AdvToolPanelTab1->currentIndex());
}

void TfrmMain::ClearCommandSearch()
{
    FSearchItems.clear();
    if (mnSearch) {
        const QSignalBlocker block(mnSearch);
        mnSearch->clear();
    }
}

int TfrmMain::FillCommandSearch(QComboBox *ACombo, bool ADropDown)
{
    QLineEdit *edit = ACombo->lineEdit();
    const QString typed = ACombo->currentText();
    const QString text = typed.toLower();
    const int caret = edit->cursorPosition();
    const bool allSelected = !typed.isEmpty() && edit->selectedText() == typed;
    edit->setCursorPosition(typed.size());
    if (FInvalidKey || (ADropDown && text.compare(FOldSearchText, Qt::CaseInsensitive) == 0) || allSelected)
        return 0;

    FOldSearchText = text;
    ACombo->setUpdatesEnabled(false);
    int count = 0;
    try {
        {
            const QSignalBlocker block(ACombo);
            ClearCommandSearch();
            ACombo->setEditText(typed);
        }
        std::vector<TQorCommandSearchItem> items;
        const QString groups = userGroupList();
        if (!IsEmptyIdList(groups)) {
            RunBracketed([&] {
                if (auto rows = runSelect(FConnection, CommandSearchSQL(groups)))
                    items = MatchCommandSearch(*rows, text);
                else if (FConnection)
                    // A message box here would come back with every key and every return of the
                    // focus: the status bar says why the list stays empty.
                    AdvOfficeStatusBar1()->showMessage(FConnection->LastError(), 10000);
            });
        }
        {
            const QSignalBlocker block(ACombo);
            for (const TQorCommandSearchItem &item : items) {
                ACombo->addItem(ui::ProgramImage(item.Info.IMAGELIST_INDEX), item.Text);
                FSearchItems.push_back(item.Info);
            }
            ACombo->setCurrentIndex(-1);
            ACombo->setEditText(typed);
        }
        count = int(items.size());
        if (count == 0) {
            edit->setCursorPosition(typed.size());
        } else {
            edit->setSelection(caret, typed.size() - caret);
            ACombo->setMaxVisibleItems(qMin(count, CommandSearchDropDownRows));
            if (QCompleter *matches = ACombo->completer()) {
                matches->setMaxVisibleItems(ACombo->maxVisibleItems());
                if (ADropDown)
                    matches->complete();
            }
        }
    } catch (...) {
        ACombo->setUpdatesEnabled(true);
        throw;
    }
    ACombo->setUpdatesEnabled(true);
    return count;
}

void TfrmMain::SearchBoxKey(QKeyEvent *AEvent)
{
    const QString key = AEvent->text();
    // "&" and "(" would be read as a menu accelerator and a group by the list; the ASCII signs
    // after "z" are refused with them. Letters of every alphabet, Vietnamese included, search.
    FInvalidKey = key.size() == 1
                  && (key == QLatin1String("&") || key == QLatin1String("(")
                      || (key.at(0).unicode() > 122 && key.at(0).unicode() < 128));
}

void TfrmMain::SearchBoxEdited()
{
    FillCommandSearch(mnSearch, true);
}

void TfrmMain::OpenSearchText()
{
    if (FSearchOpenPending)
        return;
    FSearchOpenPending = true;
    QTimer::singleShot(0, this, [this] {
        FSearchOpenPending = false;
        Guarded([this] {
            const QString text = mnSearch->currentText();
            if (!text.isEmpty())
                OpenSearchItem(mnSearch->findText(text, Qt::MatchFixedString));
        });
    });
}

void TfrmMain::OpenSearchItem(int AIndex)
{
    if (AIndex < 0 || AIndex >= int(FSearchItems.size()))
        return;
    const TQorCommandInfo info = FSearchItems[size_t(AIndex)];
    if (info.COMMAND_ID > 0)
        DoCommand(info);
}
