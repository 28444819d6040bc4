#pragma once
// The drop-down search list: a frameless window under a lookup edit that shows the rows of the
// lookup's query in columns, searched again after every pause in typing (the search runs on
// worker threads, TMySearchEngine), and writes the chosen row's value back into the edit.
//
// The window never takes the keyboard focus: the user keeps typing in the edit, whose owner (the
// search hook) hands key-ups to BeginTimer and arrow keys to the tree. Timers run on ui::clock().
// Every event is raised on the main thread.
#include "controls/QorSearchEngine.h"
#include "controls/QorSearchResultModel.h"

#include <QLineEdit>
#include <QPointer>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QToolButton;
class QFrame;
class QVBoxLayout;
class TQorImage;

// The definition of a list: what it shows, how it answers and what it remembers between shows.
struct TQorListFilter
{
    bool HasHeaderRow = true;
    int BoundColumn = -1;          // 1-based column whose value is the answer; -1 not chosen yet
    int SearchIn = 0;              // index in the column box (0: all columns)
    int SearchType = 0;            // index in the search-type box
    int Width = 0;                 // at PixelsPerInch; 0: default
    int Height = 0;
    QString ColumnWidths;          // saved at hide (";" list)
    QString ListSeparator = QStringLiteral(",");
    QString PrefixOutside;
    QString Positions;
    bool MultiInputColumns = false;
    QList<int> ListInputColumns;   // columns returned with MultiInputColumns; empty: all
    int RowHeight = 18;            // at 96 dots per inch; 0: 18
    bool ShowHeaderRow = true;
    QString ColInvisibles;         // ";" flags saved at hide, or a "," list of columns
    int PixelsPerInch = 0;         // of the saved sizes; 0: 96
    QString FieldID_Name = QStringLiteral("ID");
    QStringList HiddenColNames;
    QString ColVisibles;           // "," list of columns to show
};

struct TQorColumnInfo
{
    QString Caption;
    int Index = 0;                 // from 0
    int Position = 0;
    int Width = 0;
    bool Visible = true;
    Qt::Alignment Alignment = Qt::AlignLeft;
    dac::FieldType FieldType = dac::FieldType::Unknown;
};

// Columns the list hides at first show: "ID", names ending in "_ID", the ID column's name,
// "INACTIVE" and the definition's hidden names (any letter case).
bool IsHiddenColumnName(const QString &AName, const TQorListFilter &AFilter);

enum class TQorListStatus { lsUnknown, lsStartSetting, lsFinishSetting, lsRefreshing };

class TfrmQorListBoxSeach;

// The list's tree: painting and header pop-up hooks of the search window.
class TQorVSTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TQorVSTreeView(TfrmQorListBoxSeach *AList);

    // Nodes at all levels: the tree is flat, so every node.
    int GetTotalNodes() const;
    // Repaints the visible nodes from the top one up to the node AMaxNodeIndex (-1: the bottom
    // one); answers how many.
    int RepaintVisibleNodes(int AMaxNodeIndex);
    // The header's pop-up for the column at AColumn (-1: none there): size to fit, "Clear
    // sorting" while sorted, then one checkable item per column. The caller owns it.
    QMenu *HeaderPopupMenu(int AColumn);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void keyReleaseEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
    TfrmQorListBoxSeach *FList;
};

// The list's data holder: the copy of the data set, the search results and the engine.
class TMyThread
{
public:
    TMyThread();
    ~TMyThread();
    // Copies the data set (with a heading row of field names when AHeaderRow) and links the
    // engine to it.
    void SetData(const dac::DataSet &AData, bool AHeaderRow);
    // Empties the result list.
    void Stop();

    std::shared_ptr<const TQorSearchTable> Table() const { return FTable; }
    TQorListRows &ListRows() { return FListRows; }
    TMySearchEngine &Engine() { return FSearchEngine; }
    int RowCount() const { return FTable ? FTable->RowCount() : 0; }

private:
    std::shared_ptr<const TQorSearchTable> FTable;
    TQorListRows FListRows;
    TMySearchEngine FSearchEngine;
};

class TfrmQorListBoxSeach : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmQorListBoxSeach(QWidget *AParent = nullptr);
    ~TfrmQorListBoxSeach() override;

    // --- data ---------------------------------------------------------------------------------
    // The data set to show, asked for at each load so that the list always sees the caller's
    // current one; null when there is none. The next show loads it again.
    void SetDataSource(std::function<dac::DataSet *()> ASource);
    bool HasDataSource() const;
    // Runs the caller's query again (the Refresh command); none: the data set is read as it is.
    std::function<void()> OnReopenSource;
    TQorListFilter &ListFilterInfo() { return FListFilterInfo; }
    int BoundColumn() const { return FListFilterInfo.BoundColumn; }
    bool MustReload() const { return FMustReload; }
    void SetMustReload(bool AValue) { FMustReload = AValue; }
    const QList<TQorColumnInfo> &ColumnInfos() const { return FColumnInfos; }
    TMyThread &Data() { return *FMyThreads; }
    // The cell of a data row (row 1: the field names).
    QVariant GetValue(int ARow, int AColumn) const;

    // --- the edit -------------------------------------------------------------------------------
    void SetEditControl(QLineEdit *AEdit) { FEditControl = AEdit; }
    QLineEdit *EditControl() const { return FEditControl; }
    // The edit's text, without the PrefixOutside around it.
    virtual QString GetText() const;
    virtual void SetText(const QString &AText);
    // Places the list for an edit at AEditRect (screen pixels).
    void SetBound(const QRect &AEditRect);

    // --- typing search ----------------------------------------------------------------------------
    // After a key-up in the edit (ACharCode its key; 0 or -1 for a search asked otherwise).
    void BeginTimer(int ACharCode);
    void LoadData(const QString &ATextSearch);
    // Before Enter or Tab chooses: the list comes to hold the rows of the whole text typed, its
    // first one current. Keys not searched yet (AKeysUnsearched: held back by the edit's owner;
    // or waiting here for the typing pause) are searched now, and the search under way is waited
    // for and shown whole. A list already showing the whole search keeps the row moved to.
    void FinishTypedSearch(bool AKeysUnsearched);
    QString OldText() const { return FOldText; }
    QString NewText() const { return FNewText; }
    void SetNewText(const QString &AText) { FNewText = AText; }
    void SetOldText(const QString &AText) { FOldText = AText; }
    bool Found() const { return FFound; }
    bool IsDoing() const { return FIsDoing; }
    void SetIsDoing(bool AValue) { FIsDoing = AValue; }
    bool IsBusy = false;
    bool MultiSelect = true;
    bool InputIfFound = false;
    QString TextBeforeInput;
    bool LostKey = false;
    bool EnableEvents = true;
    bool AutoResizeHeight = false;
    bool ResizeMainColumn = false;
    int RowsCount = 0;

    // --- choosing ----------------------------------------------------------------------------------
    void cmdOkClick();
    // The selected rows' data rows, in display order.
    QList<int> GetSelected() const;
    int FocusedRow() const;
    // Moves the highlight AStep rows (Down, Up, a page). Before the whole result of the text typed
    // has come, the move also counts from that result's first row, where its highlight will start:
    // keys pressed ahead of the rows take the row they would have reached after them.
    void MoveHighlight(int AStep);

    // --- commands -----------------------------------------------------------------------------------
    virtual void DoActionRefresh();
    virtual void DoActionSetting();
    virtual void DoActionHelp();
    void DoActionDetails(bool AAddNew);
    void DoAutoSizeColumns(bool AResizeForm);
    void SelectAll();
    void CopyToClipboard();
    // Fits the height to ACountNodes rows.
    void CalcHeight(int ACountNodes);

    // --- display ------------------------------------------------------------------------------------
    void SetRowColors(const QColor &ARowColor1, const QColor &ARowColor2);
    void SetShowHeader(bool AValue);
    TQorVSTreeView *Tree() const { return lstData; }
    TQorSearchResultModel *Model() const { return FModel; }
    QLabel *CountLabel() const { return lblCount; }
    QWidget *BottomPanel() const;
    QWidget *StatusStrip() const;
    QMenu *OptionsMenu() const { return mnOptions; }
    // The "Xem/Sửa" and "Thêm mới" items, hidden until the list's owner offers them.
    QAction *EditViewItem() const { return mnEditView; }
    QAction *AddNewItem() const { return mnAddNew; }
    QComboBox *SearchTypeBox() const { return cbbSearchType; }
    QComboBox *ColumnBox() const { return cbbCols; }

    // --- pictures ------------------------------------------------------------------------------------
    // The columns that name picture files (1-based numbers in a list; anything else in it is
    // passed over). With ShowPreview on and such columns, the panel at the right shows the
    // picture of the focused row, and a double click on it opens the picture window.
    QString ListPicCols() const { return FListPicCols; }
    void SetListPicCols(const QString &AValue);
    const QList<int> &PicColIndexs() const { return FPicColIndexs; }
    bool ShowPreview = false;
    QString DataFolder;            // the folder a relative picture path starts from
    QFrame *PreviewPanel() const { return pnPreview; }
    TQorImage *PreviewImage() const { return imgPreview; }
    QLabel *PreviewLabel() const { return lbPreview; }
    // The file of the picture shown; empty without one.
    const QString &PreviewFile() const { return FPreviewFile; }
    // Shows the picture of data row ARow (-1: none) in the panel, and in the picture window
    // while it is open.
    void ShowPreviewOf(int ARow);
    // The previous or next picture column, wrapping around.
    void StepPicture(int ADelta);
    void OpenPictureWindow();

    // --- events ---------------------------------------------------------------------------------------
    std::function<void(const QVariant &AValueFirst, QString &AListValues, bool &ACancel)> OnSetText;
    std::function<void(const QString &AText)> OnNotFound;
    std::function<void(const QList<int> &AIndex, const QList<QVariantList> &AValues, bool &ACancel)> OnBeforeUpdate;
    std::function<void(const QList<int> &AIndex, const QList<QVariantList> &AValues)> OnGetValue2;
    std::function<void(const QList<int> &AIndex, const QList<QVariantList> &AValues, const QString &AText)> OnAfterUpdate;
    std::function<void(int AIndex, const QVariantList &AValues)> OnClickItem;
    std::function<void(int AIndex)> OnViewItem;
    std::function<void(int AIndex)> OnNewItem;
    std::function<void(int AIndex)> OnFocusedItem;
    std::function<void(int AMenuIndex, int AID, bool &ACancel)> OnMenuItemClick;
    std::function<void(TQorColumnInfo &AColumnInfo)> OnGetColumnInfo;
    std::function<void()> OnListShow;
    std::function<void()> OnListHide;
    std::function<void()> OnKeyUpDelay;

protected:
    friend class TQorVSTreeView;
    void showEvent(QShowEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    // The tree's keys and clicks.
    bool TreeKeyPress(QKeyEvent *AEvent);
    void TreeClick(int ANode);
    bool InitBeforeShow();
    void FormResize();
    bool MenuItemCancelled(QAction *AItem);
    // The window's dots per inch and a length at 96 dots per inch scaled to them.
    int WindowPPI() const;
    int s(int ALength) const;

    QWidget *pnText = nullptr;
    QFrame *pnBottom = nullptr;
    QFrame *pnAds = nullptr;
    QVBoxLayout *FTextLayout = nullptr;
    TQorVSTreeView *lstData = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblSize = nullptr;
    QComboBox *cbbCols = nullptr;
    QComboBox *cbbSearchType = nullptr;
    QToolButton *cmdOk = nullptr;
    QMenu *mnOptions = nullptr;
    QAction *mnSelect = nullptr;
    QAction *mnEditView = nullptr;
    QAction *mnAddNew = nullptr;
    QAction *mnSelectAll = nullptr;
    QAction *mnCopy = nullptr;
    QAction *mnPrintPreview = nullptr;
    QAction *mnPrint = nullptr;
    QAction *mnRefresh = nullptr;
    QAction *mnAutoSize = nullptr;
    QAction *mnSetting = nullptr;
    QAction *mnHelp = nullptr;
    QFrame *pnPreview = nullptr;
    QLabel *lbPreview = nullptr;
    QToolButton *imgLeft = nullptr;
    QToolButton *imgRight = nullptr;
    TQorImage *imgPreview = nullptr;

private:
    void BuildForm();
    QFrame *BuildPreview();
    void BuildColumns();
    void CheckSearchTick();
    void ThreadTick();
    void RequestRefresh();
    void DoKeyUpDelay();
    // The last step of a search: its count, sizes, order and first row, once every row is in.
    void ShowWholeResult(int ACount);
    // The edit's text as a search takes it: lower case, without a leading quote.
    QString SearchedTextNow() const;
    // The edit's text is not the one the rows shown (or coming) were searched for: keys were
    // typed since the last search began.
    bool TypedTextUnloaded() const;
    void StopTimer(int &AId);
    // Runs ThreadTick in AMs; APutOff: the tick waits on purpose, and the search's end may bring
    // it forward.
    void StartThreadTimer(int AMs, bool APutOff);
    void ShowCount(int ACount);
    // The most rows one screen of the list can show.
    int FirstScreenRows() const;
    void FitColumnsOnce();
    void SaveSizes();
    void DoNotFound();
    void ChooseRows();
    void SearchAgain();

    QString FListPicCols;
    QList<int> FPicColIndexs;
    int FImageCol = 0;
    int FPreviewRow = -1;
    QString FPreviewFile;
    std::unique_ptr<TMyThread> FMyThreads;
    TQorSearchResultModel *FModel = nullptr;
    std::function<dac::DataSet *()> FSource;
    TQorListFilter FListFilterInfo;
    QList<TQorColumnInfo> FColumnInfos;
    QPointer<QLineEdit> FEditControl;
    QRect FEditRect;
    TQorListStatus FListStatus = TQorListStatus::lsUnknown;
    bool FHasInitBeforeShow = false;
    bool FFirstInit = true;
    bool FMustReload = true;
    bool FIsDestroying = false;
    bool FIsDoing = false;
    bool FDonSave = false;
    bool FFound = true;
    bool FIsKeyUp = false;
    bool FColumnsFitted = false;
    bool FRefitHeight = false;
    QString FOldText;
    QString FNewText;
    QString FLastText;
    int FTimeCountDown = 0;
    int FCheckSearchTimer = 0;
    int FThreadTimer = 0;
    int FMinListWidth = 0;
    int FPrevWidth = -1;
    int FMainColumn = 0;
    QSize FOriginSize;
    static constexpr qint64 GrowthPauseMs = 100;
    // Rows the tree lays out in about the time a paint of the list takes: a longer list paints its
    // first screen first.
    static constexpr int LongListRows = 200000;
    qint64 FLastGrowthMs = 0;
    bool FTickPutOff = false;
    int FPostedSearches = 0;     // searches posted from the typing pause and not begun
    bool FResultShown = false;   // the last search begun is shown whole
    QString FLoadedText;         // the text of the last search begun, as searched (none: NothingSearched)
    int FRowAhead = -1;          // the row moved to ahead of the whole result of FRowAheadText
    QString FRowAheadText;
    static constexpr qint64 FirstShowWaitMs = 8;
    qint64 FSearchStartMs = 0;   // the thread timer waits for the next growth, not for a request
    std::shared_ptr<std::atomic<bool>> FRefreshPending;
};
