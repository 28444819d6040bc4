/*
 * Lets an administrator edit the three levels of the command menu in three grids, and offers a
 * second form that lists the commands and generates source text from them. FRows holds the rows as
 * last read, and grid row n stands for entry n - 1, which is how the handlers get from a cell to a
 * database ID. Selecting a row reloads the levels below it. An edited cell is written at once,
 * while adding, deleting and moving write first and then read the level again. FLoading keeps the
 * handlers quiet while code fills a grid.
 */
#include "shell/QorMenuDesigner.h"

#include "controls/QorComboBoxEditLink.h"
#include "controls/QorComboBoxImageLink.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorFormRegistry.h"
#include "platform/core/QorError.h"
#include "platform/grid/StringGrid.h"
#include "platform/ui/ProgramImages.h"
#include "platform/win/WinMessages.h"
#include "shell/QorMainForm.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNotConnected = QStringLiteral("Không kết nối được CSDL.");

// Builds a grid with a heading row and a narrow column 0 for row numbers, so column c of AColumns
// is grid column c + 1; the handlers subtract that one again. It starts with two rows, the heading
// and one blank row.
grid::StringGrid *makeGrid(QWidget *AParent, const QString &AName, const QStringList &AColumns)
{
    auto *g = new grid::StringGrid(AParent);
    g->setObjectName(AName);
    g->SetColCount(AColumns.size() + 1);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRowCount(2);
    g->SetColWidths(0, 28);
    for (int c = 0; c < AColumns.size(); ++c) {
        g->SetCells(c + 1, 0, AColumns[c]);
        const bool wide = AColumns[c] == QStringLiteral("NAME") || AColumns[c] == QStringLiteral("DESCRIPTION");
        // NAME and DESCRIPTION get a fixed wide column; the others are as wide as their heading
        // plus 24 pixels, but at least 90.
        g->SetColWidths(c + 1, wide ? 220 : qMax(90, g->fontMetrics().horizontalAdvance(AColumns[c]) + 24));
    }
    // The handler keeps its own copy of the column names because it runs long after this function
    // has returned. Below the heading it centres everything but NAME and DESCRIPTION; column 0
    // yields an empty name and so is centred too.
    g->OnGetAlignment = [AColumns](int ARow, int ACol, Qt::Alignment &AAlignment) {
        const QString column = ACol > 0 && ACol <= AColumns.size() ? AColumns[ACol - 1] : QString();
        if (ARow > 0 && column != QStringLiteral("NAME") && column != QStringLiteral("DESCRIPTION"))
            AAlignment = Qt::AlignHCenter;
    };
    return g;
}

} // namespace

// ------------------------------------------------------------------------------------------------

TfrmMenuDesigner::TfrmMenuDesigner(QWidget *AParent) : TfrmQorForm(AParent)
{
    setWindowTitle(QStringLiteral("MENU DESIGNER"));
    resize(1000, 680);
    // One editor of each kind serves all three grids; OnGetEditorType hands it to the grid that is
    // about to edit.
    FQorComboBoxImageLink = new TQorComboBoxImageLink(this);
    FQorComboBoxLink = new TQorComboBoxEditLink(this);
    FQorComboBoxLink->ResultType = ccID;
    auto *layout = new QVBoxLayout(this);
    const char *titles[] = {"Phân hệ", "Nhóm chức năng của phân hệ", "Chức năng của nhóm"};
    // The three levels are built alike, with k serving both as the level and as the index in
    // Grids. The handlers capture kind by value, since the loop variables are gone by the time
    // they run.
    for (int k = 0; k < 3; ++k) {
        const auto kind = TQorMenuLevelKind(k);
        auto *caption = new QLabel(QString::fromUtf8(titles[k]), this);
        layout->addWidget(caption);
        grid::StringGrid *g = makeGrid(this, QStringLiteral("DBAdvGrid%1").arg(k + 1), MenuLevel(kind).Columns);
        g->Navigation.AlwaysEdit = false;
        Grids[k] = g;
        layout->addWidget(g, 1);
        // The record navigator of the grid.
        auto *bar = new QHBoxLayout();
        // Up and down ask for the neighbouring position without testing the ends: up on the first
        // row asks for 0 and down on the last for one past the end, and MoveRow ignores both.
        const std::pair<const char *, std::function<void()>> buttons[] = {
            {"Thêm", [this, kind] { AddRow(kind); }},
            {"Xóa", [this, kind] { DeleteRow(kind); }},
            {"Lên", [this, kind] { MoveRow(kind, CurrentPosition(kind), CurrentPosition(kind) - 1); }},
            {"Xuống", [this, kind] { MoveRow(kind, CurrentPosition(kind), CurrentPosition(kind) + 1); }},
        };
        for (const auto &[text, action] : buttons) {
            auto *button = new QPushButton(QString::fromUtf8(text), this);
            button->setObjectName(QStringLiteral("DBNavigator%1_%2").arg(k + 1).arg(QString::fromUtf8(text)));
            connect(button, &QPushButton::clicked, this, action);
            bar->addWidget(button);
        }
        bar->addStretch();
        if (k == 0) {
            Button1 = new QPushButton(QStringLiteral("Command Editor"), this);
            Button1->setObjectName(QStringLiteral("Button1"));
            connect(Button1, &QPushButton::clicked, this, &TfrmMenuDesigner::OpenCommandEditor);
            bar->addWidget(Button1);
        }
        layout->addLayout(bar);
        g->SetGridImages(&ui::ProgramImages());
        const QStringList columns = MenuLevel(kind).Columns;
        // Called per cell, as a panel row has both an image column and a command column and the
        // grid takes one edit link at a time. Column 0 gives an empty name, and columns that match
        // neither keep the editor the grid proposes.
        g->OnGetEditorType = [this, g, columns](int ACol, int, grid::EditorType &AEditor) {
            const QString column = columns.value(ACol - 1);
            if (column == QStringLiteral("IMAGELIST_INDEX")) {
                AEditor = grid::EditorType::Custom;
                g->SetEditLink(FQorComboBoxImageLink);
            } else if (column == QStringLiteral("COMMAND_ID")) {
                AEditor = grid::EditorType::Custom;
                g->SetEditLink(FQorComboBoxLink);
            }
        };
        g->OnEditCellDone = [this, kind](int ACol, int ARow) { CellEdited(kind, ACol, ARow); };
        // Whether a row is switched off is a tick, written as the cell is ticked.
        if (const int inactive = columns.indexOf(QStringLiteral("INACTIVE")); inactive >= 0)
            g->SetCheckBoxColumn(inactive + 1, true);
        g->OnCheckBoxClick = [this, kind](int ACol, int ARow, bool) { CellEdited(kind, ACol, ARow); };
        // Panels have no level below them, and rows selected while a grid is being filled must not
        // start another load.
        g->OnSelectCell = [this, kind](int, int ARow, bool &) {
            if (FLoading || kind == mlPanels)
                return;
            // The level below follows the row once the selection has moved.
            QTimer::singleShot(0, this, [this, kind, ARow] {
                // If the selection moves from row 2 to row 5 before the timer fires, the call for
                // row 2 finds position 5 and loads nothing. A blank row also loads nothing, as its
                // position is 0.
                if (CurrentPosition(kind) == ARow)
                    LoadLevel(TQorMenuLevelKind(kind + 1));
            });
        };
    }
}

// Loading reads through the connection without further tests, so a missing or closed one raises
// here. The command lookup is set up before the first load, which fills all three levels.
void TfrmMenuDesigner::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    if (!AConnection || !AConnection->Connected())
        throw qor::Error(kNotConnected);
    // The commands by name; the cell keeps the command's ID.
    TQorSQLLookup *commands = FQorComboBoxLink->SQLLookup();
    commands->SetConnection(AConnection);
    commands->SetCardType(ctUnknown);
    commands->SetTableName(QStringLiteral("tblcommands"));
    commands->SetSQL(QStringLiteral("select * from tblcommands order by NAME"));
    // These are column positions in the result of "select *", so they depend on the column order
    // of tblcommands: the ID first, the shown name second.
    commands->IdFieldIndex = 0;
    commands->DisplayFieldIndex = 1;
    commands->CodeFieldIndex = 1;
    commands->EnableCheck = true;
    commands->SetEnableSQLLookup(true);
    commands->MustUpdate = true;
    LoadLevel(mlModules);
}

// Translates the grid's row into a position from 1, or 0 when no stored row is selected. An empty
// level still shows one blank grid row, and this test keeps it from being used as an index into
// FRows.
int TfrmMenuDesigner::CurrentPosition(TQorMenuLevelKind AKind) const
{
    const int row = Grids[AKind]->Row();
    return row >= 1 && row <= FRows[AKind].size() ? row : 0;
}

// The ID of the row selected one level up; 0 for the modules, which have no parent, and also when
// nothing is selected above.
int TfrmMenuDesigner::ParentID(TQorMenuLevelKind AKind) const
{
    if (AKind == mlModules)
        return 0;
    const auto above = TQorMenuLevelKind(AKind - 1);
    const int position = CurrentPosition(above);
    return position > 0 ? FRows[above][position - 1].ID : 0;
}

// Reads one level for the row selected above it and then does the same for each level below, so a
// change of module refreshes categories and panels as well. Without a parent row a lower level is
// emptied without a query, and the levels under it follow.
void TfrmMenuDesigner::LoadLevel(TQorMenuLevelKind AKind)
{
    FLoading = true;
    const int parent = ParentID(AKind);
    FRows[AKind] = (AKind == mlModules || parent > 0) ? ReadMenuRows(*Connection(), MenuLevel(AKind), parent)
                                                       : QList<TQorMenuRow>();
    FillGrid(AKind);
    // Released before going down, because the call for the next level sets and clears the flag
    // itself.
    FLoading = false;
    if (AKind != mlPanels)
        LoadLevel(TQorMenuLevelKind(AKind + 1));
}

void TfrmMenuDesigner::FillGrid(TQorMenuLevelKind AKind)
{
    grid::StringGrid *g = Grids[AKind];
    const QList<TQorMenuRow> &rows = FRows[AKind];
    g->BeginUpdate();
    // The grid keeps its heading and at least one normal row, even for an empty level.
    g->SetRowCount(qMax(2, int(rows.size()) + 1));
    g->ClearNormalCells();
    for (int r = 0; r < rows.size(); ++r) {
        g->SetCells(0, r + 1, QString::number(r + 1));
        for (int c = 0; c < rows[r].Values.size(); ++c)
            g->SetCells(c + 1, r + 1, rows[r].Values[c]);
    }
    g->EndUpdate();
    // The selection stays where it was if that row still exists; otherwise it goes to the first
    // row, so that the levels below have a parent.
    if (!rows.isEmpty() && CurrentPosition(AKind) == 0)
        g->FocusCell(1, 1);
}

// Keeps the current column but never the number column. The levels below are loaded directly here,
// without waiting for the selection handler's timer.
void TfrmMenuDesigner::SelectRow(TQorMenuLevelKind AKind, int APosition)
{
    Grids[AKind]->FocusCell(qMax(1, Grids[AKind]->Col()), APosition);
    if (AKind != mlPanels)
        LoadLevel(TQorMenuLevelKind(AKind + 1));
}

// Takes both finished edits and ticks. The blank row of an empty level, the heading and the number
// column have no stored value and are ignored.
void TfrmMenuDesigner::CellEdited(TQorMenuLevelKind AKind, int ACol, int ARow)
{
    if (FLoading || ARow < 1 || ARow > FRows[AKind].size() || ACol < 1)
        return;
    const TQorMenuLevel &level = MenuLevel(AKind);
    const QString column = level.Columns.value(ACol - 1);
    const QString text = Grids[AKind]->Cells(ACol, ARow);
    TQorMenuRow &row = FRows[AKind][ARow - 1];
    // An unchanged cell causes no write, and neither does a second notice of an edit already
    // stored.
    if (row.Values.value(ACol - 1) == text)
        return;
    try {
        WriteMenuValue(*Connection(), level, row.ID, column, text);
        // The stored copy changes only after the write has succeeded, so the handler below can put
        // the old value back from it.
        row.Values[ACol - 1] = text;
    } catch (const std::exception &e) {
        // The server refused the edit: the cell shows the stored value again.
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        Grids[AKind]->SetCells(ACol, ARow, row.Values.value(ACol - 1));
    }
}

// Inserts a row with a default name under the selected parent, reads the level again and selects
// the new row's place. Without a parent there is nothing to attach it to, and nothing happens.
void TfrmMenuDesigner::AddRow(TQorMenuLevelKind AKind)
{
    const int parent = ParentID(AKind);
    if (AKind != mlModules && parent == 0)
        return;
    try {
        AddMenuRow(*Connection(), MenuLevel(AKind), parent, int(FRows[AKind].size()), QStringLiteral("Mới"));
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        return;
    }
    // Counted before LoadLevel replaces FRows: with three rows before, position 4 is selected. The
    // qMin keeps the position inside the list should fewer rows come back.
    const int count = int(FRows[AKind].size()) + 1;
    LoadLevel(AKind);
    SelectRow(AKind, qMin(count, int(FRows[AKind].size())));
}

// Asks first, naming the row by its NAME value, whose place is looked up in the level's columns.
void TfrmMenuDesigner::DeleteRow(TQorMenuLevelKind AKind)
{
    const int position = CurrentPosition(AKind);
    if (position == 0 || MsgBox(QStringLiteral("Xóa dòng \"%1\"?").arg(FRows[AKind][position - 1].Values.value(
                                                                                  MenuLevel(AKind).Columns.indexOf(QStringLiteral("NAME")))),
                                win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return;
    try {
        DeleteMenuRow(*Connection(), MenuLevel(AKind), FRows[AKind][position - 1].ID);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
    }
    // Read again after a refusal too, so the grid shows what the table holds.
    LoadLevel(AKind);
}

// Hands the IDs in their shown order to MoveMenuRow, which works with positions in that list.
void TfrmMenuDesigner::MoveRow(TQorMenuLevelKind AKind, int AFrom, int ATo)
{
    // A cell being edited belongs to a row position, so rows are not moved beneath an open editor.
    // An AFrom of 0 means that no row is selected.
    if (Grids[AKind]->EditMode() || AFrom == ATo || AFrom < 1 || ATo < 1 || ATo > FRows[AKind].size())
        return;
    QList<int> order;
    for (const TQorMenuRow &row : FRows[AKind])
        order << row.ID;
    try {
        MoveMenuRow(*Connection(), MenuLevel(AKind), order, AFrom, ATo);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
    }
    // The level is read again and stays on the moved row.
    LoadLevel(AKind);
    SelectRow(AKind, ATo);
}

void TfrmMenuDesigner::OpenCommandEditor()
{
    // Lives on the stack: the modal run ends before the form goes out of scope. It works on the
    // designer's own connection.
    TfrmCommandEditor editor(this);
    editor.construct(this, CardDetails(), Connection());
    editor.ShowModal();
}

// ------------------------------------------------------------------------------------------------

TfrmCommandEditor::TfrmCommandEditor(QWidget *AParent) : TfrmQorForm(AParent)
{
    setWindowTitle(QStringLiteral("Command Editor"));
    resize(980, 640);
    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Horizontal, this);
    DBAdvGrid1 = makeGrid(split, QStringLiteral("DBAdvGrid1"),
                          {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("INDEX"), QStringLiteral("INACTIVE")});
    DBAdvGrid2 = makeGrid(split, QStringLiteral("DBAdvGrid2"),
                          {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("DESCRIPTION"),
                           QStringLiteral("COMMANDCAT_ID"), QStringLiteral("COMMANDTYPE_ID"), QStringLiteral("INDEX"),
                           QStringLiteral("INACTIVE")});
    // Both grids are for looking only; the handler refuses editing for every cell.
    for (grid::StringGrid *g : {DBAdvGrid1, DBAdvGrid2})
        g->OnCanEditCell = [](int, int, bool &ACanEdit) { ACanEdit = false; };
    layout->addWidget(split, 2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    auto *bar = new QHBoxLayout();
    const std::pair<const char *, std::function<void()>> buttons[] = {
        {"Generate Const", [this] { GenerateConst(); }},
        {"Generate procedure", [this] { GenerateProcedure(); }},
        {"Clear", [this] { Memo1->clear(); }},
        {"Copy", [this] {
             // The selection only shows the user what was taken; the clipboard gets the whole text
             // in any case.
             Memo1->selectAll();
             QApplication::clipboard()->setText(Memo1->toPlainText());
         }},
    };
    for (const auto &[text, action] : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(text), this);
        connect(button, &QPushButton::clicked, this, action);
        bar->addWidget(button);
    }
    bar->addStretch();
    layout->addLayout(bar);
    // Delayed until the grid has moved its selection. LoadCommands asks for the current category
    // when it runs, so a late call still loads the right one.
    DBAdvGrid1->OnSelectCell = [this](int, int, bool &) {
        QTimer::singleShot(0, this, [this] { LoadCommands(); });
    };
}

// Fills the category grid and then the commands of its first row. FCategoryIDs runs parallel to
// the grid rows, so row 1 belongs to entry 0.
void TfrmCommandEditor::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    if (!AConnection || !AConnection->Connected())
        throw qor::Error(kNotConnected);
    std::unique_ptr<TQorQuery> rows;
    AConnection->Execute(QStringLiteral("SELECT ID, NAME, `INDEX`, INACTIVE FROM tblcommandcat ORDER BY `INDEX`, ID"),
                         nullptr, &rows);
    FCategoryIDs.clear();
    if (rows) {
        DBAdvGrid1->SetRowCount(qMax(2, rows->RecordCount() + 1));
        int r = 1;
        for (rows->First(); !rows->Eof(); rows->Next(), ++r) {
            FCategoryIDs << rows->FieldByName(QStringLiteral("ID")).AsInteger();
            // Fields are taken by position, so the SELECT must list them in the order of the
            // grid's headings.
            for (int c = 0; c < 4; ++c)
                DBAdvGrid1->SetCells(c + 1, r, rows->Fields(c).AsString());
        }
    }
    if (!FCategoryIDs.isEmpty())
        DBAdvGrid1->FocusCell(1, 1);
    LoadCommands();
}

// 0 when there are no categories or the row lies outside the list.
int TfrmCommandEditor::CurrentCategoryID() const
{
    const int row = DBAdvGrid1->Row();
    return row >= 1 && row <= FCategoryIDs.size() ? FCategoryIDs[row - 1] : 0;
}

void TfrmCommandEditor::LoadCommands()
{
    std::unique_ptr<TQorQuery> rows;
    Connection()->Execute(QStringLiteral("SELECT ID, NAME, DESCRIPTION, COMMANDCAT_ID, COMMANDTYPE_ID, `INDEX`, INACTIVE"
                                         " FROM tblcommands WHERE COMMANDCAT_ID = %1 ORDER BY `INDEX`, ID")
                              .arg(CurrentCategoryID()),
                          nullptr, &rows);
    // Cleared before the result is tested, so after a failed query the commands of the previous
    // category do not stay under the new one.
    DBAdvGrid2->ClearNormalCells();
    if (!rows)
        return;
    DBAdvGrid2->SetRowCount(qMax(2, rows->RecordCount() + 1));
    int r = 1;
    // The seven fields follow the SELECT, whose order must match the headings given to DBAdvGrid2.
    for (rows->First(); !rows->Eof(); rows->Next(), ++r)
        for (int c = 0; c < 7; ++c)
            DBAdvGrid2->SetCells(c + 1, r, rows->Fields(c).AsString());
}

void TfrmCommandEditor::GenerateConst()
{
    // Replaces the memo, since the constants cover all commands at once.
    Memo1->setPlainText(CommandConstantsText(*Connection()));
}

void TfrmCommandEditor::GenerateProcedure()
{
    // Appends instead of replacing, so the routines of several categories can be gathered and
    // copied together.
    Memo1->appendPlainText(CommandProcedureText(*Connection(), CurrentCategoryID()));
}

// ------------------------------------------------------------------------------------------------

void OpenMenuDesigner(TfrmMain &AMainWindow)
{
    // Tested before a form is built or a table is read; other users get the message and nothing
    // opens.
    if (!UserDetails.IsAdmin) {
        MsgUserNotExists();
        return;
    }
    TfrmMenuDesigner designer(&AMainWindow);
    designer.construct(&AMainWindow, TQorCardDetails(), AMainWindow.Connection());
    // The designer is shown only when it holds an open connection, as its buttons and cells write
    // through it directly.
    if (designer.Connection() && designer.Connection()->Connected())
        designer.ShowModal();
}

// Makes both forms known to the form registry and ties the main menu item, by its name, to
// OpenMenuDesigner.
void RegisterMenuDesigner()
{
    RegisterFormClass(&TfrmMenuDesigner::staticMetaObject);
    RegisterFormClass(&TfrmCommandEditor::staticMetaObject);
    SetMainMenuHandler(QStringLiteral("mnMenuDesigner"), [](TfrmMain &AMain) { OpenMenuDesigner(AMain); });
}
