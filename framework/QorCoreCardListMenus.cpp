// The list's menus (the grid's pop-up menu and the options of the command bar), its settings in
// the settings file and the export of its rows to a workbook.
#include "framework/QorCoreCardList.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorDatabase.h"
#include "db/QorProgress.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCloseGuard.h"
#include "framework/QorListExport.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SaveFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProgressBar>

namespace {

// The command whose VIEW right allows exporting a list.
constexpr int ExportCommandID = 126;
// The key under the list's section that keeps the last ranges typed for checking, for example
// "1-100,200-500".
const QString kSelectionRanges = QStringLiteral("SELECTIONRANGES");

} // namespace

// Builds the grid's pop-up menu and the options menu, then connects their actions. The options
// menu is given to the command bar twice, as its drop-down menu and as the menu of its cbtOptions
// button, so both show the same actions and ticks.
void TfrmCoreCardList::BuildMenus()
{
    mpExport = new QMenu(this);
    mnExportXls = mpExport->addAction(QStringLiteral("Xuất dữ liệu ra tệp tin"));
    mpExport->addSeparator();
    mnCheck = mpExport->addAction(QStringLiteral("Chọn danh sách (Check)"));
    mnUncheck = mpExport->addAction(QStringLiteral("Hủy chọn (Uncheck)"));
    mpExport->addSeparator();
    mnCopytoclipboard = mpExport->addAction(QStringLiteral("Copy to clipboard"));
    mnCopytoclipboard->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mpExport->addSeparator();
    mnGoto = mpExport->addAction(QStringLiteral("&Goto"));
    mnGoto->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));

    mnOptions = new QMenu(this);
    mnViewSearch = mnOptions->addAction(QStringLiteral("Hiển thị thanh tìm kiếm"));
    mnViewSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    mnViewSearch->setCheckable(true);
    mnOptions->addSeparator();
    mnSelectColumn = mnOptions->addAction(QStringLiteral("Hiển thị cột chọn - Chọn nhiều dòng đối tượng"));
    mnSelectColumn->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    mnSelectColumn->setCheckable(true);
    mnOptions->setDefaultAction(mnSelectColumn);
    mnRowSelect = mnOptions->addAction(QStringLiteral("Chọn cả dòng"));
    mnRowSelect->setCheckable(true);
    // Only the tick is set here: setChecked does not emit triggered, so mnRowSelectClick does not
    // run and the grid keeps the mode it already has.
    mnRowSelect->setChecked(true);
    QorCardButtons1->SetDropDownMenu(mnOptions);
    QorCardButtons1->SetButtonMenu(cbtOptions, mnOptions);

    // The shortcuts work wherever the focus is in the list.
    for (QAction *a : {mnCopytoclipboard, mnGoto, mnViewSearch, mnSelectColumn}) {
        // An action that sits only in a closed pop-up menu does not get its keys, so these are
        // added to the list itself. The context limits them to this list and its children; with a
        // window-wide context, two lists in one window would both claim Ctrl+C and neither would
        // get it.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    // Export and check can throw (CheckRanges rethrows a bad row number, for example), and an
    // exception must not leave a slot into Qt's event loop, so both run through Guarded.
    connect(mnExportXls, &QAction::triggered, this, [this] { Guarded([this] { mnExportXlsClick(); }); });
    connect(mnCheck, &QAction::triggered, this, [this] { Guarded([this] { mnCheckClick(); }); });
    connect(mnUncheck, &QAction::triggered, this, [this] { mnUncheckClick(); });
    connect(mnCopytoclipboard, &QAction::triggered, this, [this] {
        QStringList lines;
        for (int row : grd->SelectedRows()) {
            QStringList cells;
            // Column 0 is the check column and is never copied; columns of zero width are hidden
            // and are skipped too. Tabs between cells and line feeds between rows let a
            // spreadsheet paste the text as a table.
            for (int col = 1; col < grd->ColCount(); ++col) {
                if (grd->ColWidth(col) > 0)
                    cells.append(grd->Cells(col, row));
            }
            lines.append(cells.join(u'\t'));
        }
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    });
    connect(mnGoto, &QAction::triggered, this, [this] { mnGotoClick(); });
    connect(mnViewSearch, &QAction::triggered, this, [this] { mnViewSearchClick(); });
    connect(mnSelectColumn, &QAction::triggered, this, [this] { mnSelectColumnClick(); });
    connect(mnRowSelect, &QAction::triggered, this, [this] { mnRowSelectClick(); });
}

void TfrmCoreCardList::mpExportPopup()
{
    // Runs before the pop-up shows. With no rows below the fixed ones the check, uncheck and copy
    // commands are greyed; export and goto stay available.
    const bool hasRows = grd->RowCount() > grd->FixedRows();
    mnCheck->setEnabled(hasRows);
    mnUncheck->setEnabled(hasRows);
    mnCopytoclipboard->setEnabled(hasRows);
}

// The action is checkable, so by the time it is triggered isChecked() already holds the new state.
// After the footer is shown or hidden the view goes back to the first model row; qMax keeps the
// column valid when the grid has no current one.
void TfrmCoreCardList::mnViewSearchClick()
{
    grd->SetSearchFooterVisible(mnViewSearch->isChecked());
    if (grd->IsDataRow(grd->FixedRows()))
        grd->View()->scrollTo(grd->View()->model()->index(0, qMax(grd->Col(), 0)), QAbstractItemView::PositionAtCenter);
}

// Keeps the menu's tick in step when the search footer is closed from the grid. setChecked does
// not emit triggered, so mnViewSearchClick is not run again. The handler that was installed before
// this one is called even while events are disabled.
void TfrmCoreCardList::grdSearchFooterClose()
{
    if (EnableEvents())
        mnViewSearch->setChecked(false);
    if (FPrevSearchFooterClose)
        FPrevSearchFooterClose();
}

void TfrmCoreCardList::mnSelectColumnClick()
{
    SetShowCheckCol(mnSelectColumn->isChecked());
}

// Whole-row selection and free cell ranges exclude each other, so the two grid modes are always
// set to opposite values.
void TfrmCoreCardList::mnRowSelectClick()
{
    grd->SetRowSelectMode(mnRowSelect->isChecked());
    grd->SetRangeSelect(!mnRowSelect->isChecked());
}

void TfrmCoreCardList::mnGotoClick()
{
    const QString text = InputQueryStr(QStringLiteral("Nhảy dòng"), QStringLiteral("Nhập số dòng bạn muốn đến:"),
                                       QString());
    bool ok = false;
    // An empty text or one that is not a whole number leaves the current row alone. The number
    // goes to the grid as a grid row: with one fixed row, 5 is the fifth data row, the same row
    // that "5" means in CheckRanges.
    const int row = text.trimmed().toInt(&ok);
    if (ok)
        grd->SetRow(row);
}

// ------------------------------------------------------------------------------------------------
// Export

void TfrmCoreCardList::mnExportXlsClick()
{
    TQorRightDetails rights;
    // The right is checked for the user named in the card details when one is set there (an ID
    // above 0), otherwise for the user of the session.
    const int userID = CardDetails().UserDetails.UserID > 0 ? CardDetails().UserDetails.UserID : UserDetails.UserID;
    GetRights(userID, ExportCommandID, rights);
    if (!rights.VIEW) {
        MsgUserNotExists();
        return;
    }
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgExport"));
    // Set before the other properties, because switching between the native and the Qt dialog
    // later may lose what was already configured.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension: "report" is saved as "report.xlsx".
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setNameFilters({QStringLiteral("Excel file (*.xlsx)"), QStringLiteral("All files (*)")});
    dialog.selectNameFilter(QStringLiteral("Excel file (*.xlsx)"));
    dialog.setDirectory(ui::SaveDialogFolder());
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The folder is remembered before writing starts, so it is kept even when the export then
    // fails.
    ui::RememberSaveFolder(dialog.selectedFiles().constFirst());
    SaveXLS(dialog.selectedFiles().constFirst(), QString(), true);
    MsgBox(QStringLiteral("Đã xuất dữ liệu ra tập tin Excel thành công."), 64);
}

// ARow reported by the writer drives the progress bar and gives pending events a chance to run
// between rows. CreateNewSheet has no effect; it only keeps the signature.
void TfrmCoreCardList::SaveXLS(const QString &FileName, const QString &SheetName, bool CreateNewSheet)
{
    Q_UNUSED(CreateNewSheet);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each set needs exactly one restore. Doing it in a
    // destructor covers the normal return as well as an exception thrown out of the export.
    struct Restore
    {
        QProgressBar *bar;
        ~Restore()
        {
            bar->hide();
            QGuiApplication::restoreOverrideCursor();
        }
    } restore{Progress};
    // The maximum is the index of the last grid row: 101 rows give 0 to 100. It is kept at 1 or
    // more because a QProgressBar whose minimum and maximum are both 0 shows an endless busy bar.
    Progress->setMaximum(qMax(1, grd->RowCount() - 1));
    Progress->show();
    // A long run: closing the list (or the program) while it writes asks whether to stop it, and
    // a stopped export leaves no file.
    const std::unique_ptr<TQorRunScope> run = StartLongRun(QStringLiteral("xuất dữ liệu ra tệp \"%1\"").arg(QFileInfo(FileName).fileName()));
    // Events run during the export, so the list can be destroyed in the middle of it. The pointer
    // then turns null, and the callback answers false to ask the writer to stop.
    QPointer<TfrmCoreCardList> alive(this);
    ExportGridToWorkbook(*grd, FileName, SheetName, [&](int ARow) {
        Progress->setValue(ARow);
        // StartLongRun may give no scope. Plain event processing then keeps the window painted,
        // but without the exception that stops a run.
        if (run) {
            run->Progress().SetMax(Progress->maximum());
            run->Progress().SetPosition(ARow);
            run->Progress().ProcessEvents();   // raises once the user chose to stop
        } else {
            QApplication::processEvents();
        }
        // Tested after the events have run, and in this order: IsDestroying() is a member call and
        // may be made only while the object still exists.
        return !alive.isNull() && !IsDestroying();
    });
}

// ------------------------------------------------------------------------------------------------
// Settings

void TfrmCoreCardList::DoLoadInfoToIni()
{
    // The section is worked out once and then kept: the card type's name, or the table name when
    // the type is unknown. A section set beforehand wins. DoSaveInfoToIni writes to the same
    // section, so it relies on this having run or on Section being set elsewhere.
    if (Section.isEmpty())
        Section = CardDetails().CardType != ctUnknown ? GetCardTypeName(CardDetails().CardType) : CardDetails().TABLENAME;
    // The ranges read here become the default text that mnCheckClick offers. Without a settings
    // file or a section the previous value stays.
    if (Inifile && !Section.isEmpty())
        FPrevSelection = Inifile->ReadString(Section, kSelectionRanges, QString());
}

void TfrmCoreCardList::DoSaveInfoToIni()
{
    // An empty selection is not written, so ranges stored by an earlier session survive a session
    // in which nothing was checked by range.
    if (Inifile && !Section.isEmpty() && !FPrevSelection.isEmpty())
        Inifile->WriteString(Section, kSelectionRanges, FPrevSelection);
}
