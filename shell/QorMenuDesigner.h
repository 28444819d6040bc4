#pragma once
// The menu designer: the modules, the panel categories of the chosen module and the panels of the
// chosen category, one grid each; every edit is written at once, a row moved up or down renumbers
// its level, and "Command Editor" opens the editor of the commands. For administrators only.
#include "framework/QorForm.h"
#include "shell/QorMenuDesign.h"

#include <array>

class QPlainTextEdit;
class TQorComboBoxEditLink;
class TQorComboBoxImageLink;
class QPushButton;
class TfrmMain;

namespace grid {
class StringGrid;
}

class TfrmMenuDesigner : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmMenuDesigner(QWidget *AParent = nullptr);
    // The window has no cancel button: Esc closes it.
    void DoEscape() override { close(); }

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    // The grids of the modules, categories and panels (DBAdvGrid1..3).
    std::array<grid::StringGrid *, 3> Grids{};
    QPushButton *Button1 = nullptr; // "Command Editor"
    // The picture of a row is chosen among the program's pictures; a panel's command by its name.
    TQorComboBoxImageLink *FQorComboBoxImageLink = nullptr;
    TQorComboBoxEditLink *FQorComboBoxLink = nullptr;

    // The rows each grid shows.
    const QList<TQorMenuRow> &Rows(TQorMenuLevelKind AKind) const { return FRows[AKind]; }
    // Reads a level again under the current row of the level above (and the levels below it).
    void LoadLevel(TQorMenuLevelKind AKind);
    void SelectRow(TQorMenuLevelKind AKind, int APosition);
    int CurrentPosition(TQorMenuLevelKind AKind) const;
    // The designer's commands on the current row of a level.
    void AddRow(TQorMenuLevelKind AKind);
    void DeleteRow(TQorMenuLevelKind AKind);
    void MoveRow(TQorMenuLevelKind AKind, int AFrom, int ATo);
    void CellEdited(TQorMenuLevelKind AKind, int ACol, int ARow);
    void OpenCommandEditor();

private:
    int ParentID(TQorMenuLevelKind AKind) const;
    void FillGrid(TQorMenuLevelKind AKind);
    std::array<QList<TQorMenuRow>, 3> FRows;
    bool FLoading = false;
};

// The command editor: the command categories and their commands, and the developers' texts.
class TfrmCommandEditor : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCommandEditor(QWidget *AParent = nullptr);
    // The window has no cancel button: Esc closes it.
    void DoEscape() override { close(); }
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    grid::StringGrid *DBAdvGrid1 = nullptr; // categories
    grid::StringGrid *DBAdvGrid2 = nullptr; // commands of the current category
    QPlainTextEdit *Memo1 = nullptr;

    void GenerateConst();
    void GenerateProcedure();
    int CurrentCategoryID() const;
    void LoadCommands();

private:
    QList<int> FCategoryIDs;
};

// Opens the designer modally for an administrator; anyone else is refused with the rights message.
void OpenMenuDesigner(TfrmMain &AMainWindow);
void RegisterMenuDesigner();
