#pragma once
// The search and filter strip above the grid of filter lists and grid reports: a column chooser,
// a search edit, an optional one-line period chooser, a clear button, an options button with its
// menu and a filter check box.
//
// Search mode (the box unchecked): a typed text moves the grid to the first cell holding it, in
// the chosen column or in any column; Ctrl+Down and Ctrl+Up find the next and previous one.
// Filter mode (the box checked): the text becomes a row filter of the grid, with the wildcards
// * and ? and the comparisons of the grid's filter conditions (">20 & <50", "<10 | >50"); with
// "relative values" on, a plain text is looked for anywhere in the cell. A search runs after a
// typing pause or, with "only on Enter", on Enter.
//
// The bar reports through events; its settings live in its own section of the settings file.
#include "controls/QorKeyDelay.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <vector>

class IQorFilterRows;
class QAction;
class QCheckBox;
class QMenu;
class QToolButton;
class TIniFile;
class TQorComboBox;
class TQorEdit;
class TQorSmallChoiceDate;
namespace grid {
class DataGrid;
}

// One entry of the column chooser.
struct TFieldInfo
{
    QString FieldName;   // empty for the all-columns entry
    QString Caption;
    int Index = -1;      // grid column; -1 for all columns
    QString SearchText;  // the last text searched while the entry was chosen
};

using TOnGetSearchField = std::function<void(QObject *ASender, int AColIndex, QString &ACaption)>;
using TFilterBarEvent = std::function<void(QObject *ASender)>;

class TQorFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit TQorFilterBar(QWidget *AParent = nullptr);
    ~TQorFilterBar() override;

    // --- properties ------------------------------------------------------------------------------
    grid::DataGrid *Grid() const { return FGrid; }
    void SetGrid(grid::DataGrid *AValue) { FGrid = AValue; }
    // The rows of a grid that is not a data grid (a string grid); used when no data grid is set.
    IQorFilterRows *Rows() const { return FRows; }
    void SetRows(IQorFilterRows *AValue) { FRows = AValue; }
    // True fills the column chooser.
    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    QString FilterCaption() const { return FFilterCaption; }
    void SetFilterCaption(const QString &AValue);
    // The grid column of the last search; 1 at start.
    int FindColumn() const { return FFindColumn; }
    void SetFindColumn(int AValue);
    int ColumnFilterIndex() const;
    void SetColumnFilterIndex(int AValue);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int AValue);
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int AValue);
    bool ShowChoiceDate() const { return FShowChoiceDate; }
    void SetShowChoiceDate(bool AValue);
    bool ShowChoiceDateType() const { return FShowChoiceDateType; }
    void SetShowChoiceDateType(bool AValue);
    // The filter check box; setting it to another state runs the click.
    bool ActiveFilter() const;
    void SetActiveFilter(bool AValue);
    QString SearchText() const;
    // Puts the text into the edit and searches (an empty text into an empty edit does nothing).
    void SetSearchText(const QString &AValue);
    int KeyUpDelay() const { return FKeyUpDelay; }
    void SetKeyUpDelay(int AValue) { FKeyUpDelay = qMax(0, AValue); }
    QString FindText() const { return FFindText; }
    QString Section() const { return FSection; }
    void SetSection(const QString &AValue) { FSection = AValue; }
    TIniFile *IniFile() const { return FIniFile; }
    // Kept for the change tracking of data-entry controls; the bar never marks its form dirty.
    bool AllowEmpty = true;
    bool AllowDirtyForm = true;
    // F4 in the search edit runs the search too (forms whose menu offers "search on F4").
    bool SearchOnF4 = false;

    // --- parts -----------------------------------------------------------------------------------
    TQorEdit *SearchEdit() const { return FSearchEdit; }
    TQorComboBox *SearchField() const { return FSearchField; }
    TQorSmallChoiceDate *ChoiceDate() const { return FChoiceDate; }
    QToolButton *ClearButton() const { return FClearButton; }
    QToolButton *FilterButton() const { return FFilterButton; }
    QCheckBox *Filter() const { return FFilterCheck; }
    QMenu *MenuFilter() const { return FMenu; }
    // The menu items by their tag: 0 relative values, 1 only on Enter, 3 show checked, 4 hide
    // checked.
    QAction *MenuItem(int ATag) const;
    const std::vector<TFieldInfo> &SearchFields() const { return FFields; }

    // --- what the host tells the bar --------------------------------------------------------------
    // The caption of a grid column as the list shows it (a blank answer: the field name).
    std::function<QString(int ACol)> ColumnCaption;
    // Whether the bar's form is a tab of the main window (only tabs keep the filter box's state).
    std::function<bool()> FormIsTab;
    // A column the host's lookup searches in; it overrides the saved one when 0 or more.
    int LookupFindColumn = -1;

    // --- operations -----------------------------------------------------------------------------
    void SetIniFile(TIniFile *AIniFile, const QString &ASection);
    void DoLoadInfoToIni(TIniFile *AIniFile, bool AActiveFilter);
    void DoSaveInfoToIni(TIniFile *AIniFile);
    // Fills the column chooser; answers 0.
    int DoLoadSearchFields();
    void DoFreeSearchFields();
    void DoSearch(QObject *ASender);
    QPoint FindNext();
    QPoint FindBack();
    virtual void DoCheckFilterClick(QObject *ASender);
    virtual void DoUpdateRecords();
    // The focus goes to the search edit.
    void SetFocus();
    bool CanFocus() const;
    void ClearFilterClick();
    void FilterButtonClick();

    // --- events --------------------------------------------------------------------------------------
    std::function<void(QAction *AItem)> OnMenuItemClick;
    TFilterBarEvent OnUpdateRecords, OnSearch, OnFilterCheck, OnClearFilterClick, OnFilterClick, OnSearchEditChange,
        OnAfterSearchEditChanged;
    TOnGetSearchField OnGetSearchField;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildChildren();
    void BuildMenu();
    void LayoutBar();
    void ColumnChosen(int AIndex);
    void MenuItemClicked(QAction *AItem);
    bool SearchEditKey(QKeyEvent *AEvent);
    void ApplyEnterOnly();
    int EditKeyDelay() const;
    // The grid column searched (-1 for all) and the condition for the text typed; remembers the
    // text with the chosen entry.
    int ChosenColumn(const QString &AText, QString &ACondition);
    void SearchRows(const QString &AText);
    QWidget *GridView() const;

    grid::DataGrid *FGrid = nullptr;
    IQorFilterRows *FRows = nullptr;
    TQorComboBox *FSearchField = nullptr;
    TQorEdit *FSearchEdit = nullptr;
    TQorSmallChoiceDate *FChoiceDate = nullptr;
    QToolButton *FClearButton = nullptr;
    QToolButton *FFilterButton = nullptr;
    QCheckBox *FFilterCheck = nullptr;
    QMenu *FMenu = nullptr;
    std::vector<TFieldInfo> FFields;
    TIniFile *FIniFile = nullptr;
    QString FSection = QStringLiteral("FILTER");
    QString FCaption;
    QString FFilterCaption;
    QString FFindText;
    QPoint FPrevFind{-1, -1};
    int FFindColumn = 1;
    int FLeftMargin = 56;
    int FRightMargin = 17;
    int FKeyUpDelay = 350;
    bool FActive = false;
    bool FShowChoiceDate = false;
    bool FShowChoiceDateType = true;
    bool FSearched = false;
};
