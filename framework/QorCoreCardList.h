#pragma once
// The base of every list form: the catalog lists and pick lists, the voucher lists, the user and
// group lists and the grid reports. A list shows the rows of one SQL text (CardDetails().SQL) in
// the data grid, lays its columns out from the card details (captions, widths, alignments, check
// boxes for flag columns), formats money and quantity columns, totals the money columns in the
// footer, keeps a check column for choosing several rows, exports its rows to a workbook and
// keeps its settings in its own section of the settings file.
//
// It is used as a tab of the main window or as a modal chooser (opened by a lookup or a list
// launcher), which reads the chosen card or cards back from CardDetails() after Execute.
//
// Construction is that of every form: create, then construct(owner, card details, connection),
// which loads the whole list. Derived lists override the virtual steps (DoGetCardDetails for the
// SQL of the current filter, DoSetupGrid for their own layout, ...).
#include "controls/QorDBGrid2.h"
#include "framework/QorCardListHost.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorForm.h"
#include "framework/QorWriteGate.h"

#include <QPointer>

#include <bitset>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class TIniFile;
class TQorCardButtons;
class TQorCardRecord;
class TQorQuery;
class TQorTransCard;
class TQorListForm;
class TQorCustomCardDetailsForm;
class TfrmCoreCardList;

// A set of grid column indexes (0..255).
using TCols = std::bitset<MaxListColumns>;

enum TQorCalcType { calcCustom, calcSUM, calcCOUNT, calcAVG, calcMIN, calcMAX };
struct TQorFieldCalc
{
    int ColIndex = 0;
    TQorCalcType CalcType = calcSUM;
    double Val = 0.0;
};
// One entry per money column, in ascending column order.
using TQorListFieldCalcs = QList<TQorFieldCalc>;

enum TQorCallerBy { cbyUnknown, cbyUser };

// The row procedure and the row condition of the row walks.
using TGetCheckRowProc = std::function<void(QObject *Sender, TQorDBGrid *grid, int Row, bool IsFirst)>;
using TCondFunc = std::function<bool(QObject *Sender, TQorDBGrid *grid, int Row, bool IsFirst)>;
using TOnAfterSelect = std::function<void(QObject *Sender, const TQorCardDetails &cd)>;

// The class a launcher creates: TfrmCoreCardList or a class derived from it.
using TQorCoreCardListClass = const QMetaObject *;

// The grid of the list (the list's keys go through OnKeyDown).
class TQorListGrid : public TQorDBGrid2
{
    Q_OBJECT
public:
    using TQorDBGrid2::TQorDBGrid2;
};

class TfrmCoreCardList : public TfrmQorForm, public TQorCardListForm, public TQorCardListHost
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCoreCardList(QWidget *AParent = nullptr);
    ~TfrmCoreCardList() override;

    // --- components -----------------------------------------------------------------------------
    TQorListGrid *grd = nullptr;
    QWidget *pnTop = nullptr;       // hidden; the filter lists put their filter bar there
    QWidget *pnClient1 = nullptr;
    QWidget *pnStatus = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblTotal = nullptr;
    QProgressBar *Progress = nullptr;
    QWidget *pnBott = nullptr;
    TQorCardButtons *QorCardButtons1 = nullptr;
    TQorCardRecord *QorCardRecord1 = nullptr;
    TQorTransCard *TransCard = nullptr;
    QMenu *mpExport = nullptr;
    QAction *mnExportXls = nullptr, *mnCheck = nullptr, *mnUncheck = nullptr, *mnCopytoclipboard = nullptr,
            *mnGoto = nullptr;
    QMenu *mnOptions = nullptr;
    QAction *mnViewSearch = nullptr, *mnSelectColumn = nullptr, *mnRowSelect = nullptr;

    // --- the list's data ------------------------------------------------------------------------
    dac::DataSet *ClientDataSet1() const;
    TQorColCaptions ColCaptions;
    TQorColWidths ColWidths{};
    TQorColAlignments ColAlignments{};
    TCols CurrCols, QtyCols, VisibleCols, InvisibleCols;
    int ColIndexID = -1, ColIndexText = -1, ColIndexCode = -1, ColIndexName = -1;
    int FindCol = 2;
    QString Section;
    std::unique_ptr<TIniFile> Inifile;
    QString TextDelimiter = QStringLiteral(",");
    bool ShowCheckCol() const { return FShowCheckCol; }
    bool IsCheckAll = false;
    quint32 CountChecked = 0, CountRows = 0;
    bool SelectChecked() const { return FSelectChecked; }
    QString SearchText;
    bool GetByCheckBox = true;
    bool CancelLoop = false;
    TCondFunc OnValidateRow;
    quint32 RowCount() const { return FRowCount; }
    bool HasInitControls() const override { return FHasInitControls; }
    int ColIndexOrder = -1;
    TQorCallerBy CallerBy() const { return FCallerBy; }
    bool AllowResize = false;
    bool AutoCalculate = true;
    TProcBeforeShowForm OnBeforeShowForm;
    TOnAfterSelect OnAfterSelect;
    bool ExecByConnecion = false;
    TOnGetColumnCaptions OnGetColumnCaptions;
    TOnGetColumnAlignments OnGetColumnAlignments;
    TOnGetColumnWidths OnGetColumnWidths;
    TOnGetCardDetails OnGetCardDetails;
    TOnSetupGrid OnSetupGrid;
    // The card form that opens the list's records (set by the launcher that made the list).
    TQorCustomCardDetailsForm *CardDetailsForm = nullptr;
    TFormStyle FormStyle() const override { return FFormStyle; }
    void SetFormStyle(TFormStyle AValue) override { FFormStyle = AValue; }

    // --- what a launcher sets ---------------------------------------------------------------------
    void SetListEvents(const TQorCardListEvents &AEvents) override;
    // Rows handed over by a lookup: shown instead of running the list's SQL when the provider
    // answers true.
    void SetProvideListData(const TProvideListData &AProvide) override { FProvideListData = AProvide; }
    // The last range list typed into the check-rows box.
    const QString &PrevSelectionText() const { return FPrevSelection; }
    void SetPrevSelectionText(const QString &AValue) { FPrevSelection = AValue; }

    // --- form -----------------------------------------------------------------------------------
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool CloseQuery() override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    void DoUpdateThread(bool ARunning) override;
    using TfrmQorForm::Execute;
    // The modal chooser; false without showing when the list could not be loaded.
    bool Execute(QWidget *AParent, const QString &ASearchText) override;
    // A tab (fsMDIChild: the form is shown and embedded by its host) or a modal list.
    bool Execute(QWidget *AParent, TFormStyle AFormStyle, const QString &ASearchText) override;

    // --- grid handlers --------------------------------------------------------------------------
    virtual void grdGetDisplText(int ACol, int ARow, QString &Value);
    virtual void grdGetFloatFormat(int ACol, int ARow, bool &IsFloat, QString &FloatFormat);
    virtual void grdResize();
    virtual void grdColumnSize(int ACol, bool &Allow);
    virtual void grdGetAlignment(int ARow, int ACol, Qt::Alignment &HAlign);
    virtual void grdDblClickCell(int ARow, int ACol);
    virtual void grdClickCell(int ARow, int ACol);
    virtual void grdSearchFooterClose();
    virtual void grdFixedCellClick(int ACol, int ARow);
    virtual void grdCheckBoxClick(int ACol, int ARow, bool State);
    virtual void grdMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    virtual void grdRowDisjunctSelected(int ARow);
    virtual void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont);
    virtual void RowChanged(int OldRow, int NewRow);

    // --- virtual steps --------------------------------------------------------------------------
    virtual void DoUpdateSortText() {}
    void SetShowCheckCol(bool Value) override;
    virtual void SetSelectChecked(bool Value);
    virtual void DoSetupPopupMenu() {}
    virtual QString GetSearchText() { return QString(); }
    virtual void SetSearchText(const QString &Value);
    virtual void SetRowCount(quint32 Value);
    virtual void DoUpdateEvents();
    virtual void DoRowChanged(int ARow);
    // Exports the grid's rows as they show into a workbook (a new one; SheetName: the sheet).
    virtual void SaveXLS(const QString &FileName, const QString &SheetName, bool CreateNewSheet);
    virtual void DoShowRowInfo(quint32 ARowCount, quint32 ASelectedCount);
    virtual void DoAfterSelect();
    virtual void DoAfterFormShow() {}
    virtual QString GetKeyFieldName();
    virtual void DoUpdateStatus(bool CountRecords);
    virtual bool DoSetConnectionToCtrls();
    virtual int GetCurrentID();
    virtual void DoSetupDataSource();
    virtual bool DoQuery();
    virtual void DoDataSetOpen(dac::DataSet *ADataSet);
    virtual bool DoRecreateGrid();
    virtual int DoSetupGrid();
    // Collects the chosen row or rows into CardDetails() (ID, CODE, NAME, TextDisplay, ListIDs,
    // ListNames, ListCODEs, HasList, CountChecked, IsCheckAll).
    virtual void UpdateCardDetailsInfo();
    virtual void DoFreeSearchFields() {}
    virtual void DoLoadSearchFields() { DoFreeSearchFields(); }
    virtual void DoUpdateSearchValue(const QString &) {}
    virtual void DoGetCardDetails(TQorCardDetails &ACardDetails);
    virtual void DoUpdateFooter(TQorDBGrid *Sender);
    virtual void DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs);
    virtual void DoUpdateFooterCalc(TQorDBGrid *Sender, bool AIsInThread);
    virtual void GetColumnInfo();
    virtual void DoSaveInfoToIni();
    void DoLoadInfoToIni() override;
    // Refresh: rebuilds an empty list; otherwise reads the rows again and goes back to the row
    // (or, ForNewRecord, to the new last row).
    void DoCustomRefresh(QObject *ASender, bool ForNewRecord) override;
    virtual void TextToCheck();
    virtual int GetStrings(bool AChecked, int ACol, QString &AListStr, bool AAppend);
    virtual double ColumnCalc(TQorListFieldCalcs &Res, int ACol, int FromRow, int ToRow);
    virtual void RefreshQuery();

    // --- public operations -----------------------------------------------------------------------
    bool FindRecord(const TQorCardDetails &ACardDetails);
    bool FindRecord(int AID);
    int GetGridWidthByCol();
    void AutoSizeColumns(bool, int) {}
    void SetCurrCols(const TCols &AValue) { CurrCols = AValue; }
    void SetQtyCols(const TCols &AValue) { QtyCols = AValue; }
    // Checks (AState 1), unchecks (0) or flips (-1: every row takes the opposite of the first
    // row's state) the rows from AFromRow (fixed rows when negative) to the last.
    void DoCheckAll(int AColumn, int AState, int AFromRow);
    int DoEnumGridRows(bool AChecked, const TGetCheckRowProc &GetCheckRowProc, const TCondFunc &ACondFunc);
    int DoEnumGridRows(const TGetCheckRowProc &GetCheckRowProc);
    int DoEnumGridRowsEx(bool AChecked, const TGetCheckRowProc &GetCheckRowProc, bool ProcChangeDisplay);
    // Checks (or, without the check column, selects) the rows of a range list ("1-100,200-",
    // "*"); answers the number of rows handled. Raises qor::Error for a piece that is no range.
    int CheckRanges(const QString &ARanges);

    // --- menu commands ---------------------------------------------------------------------------
    void mnCheckClick();
    void mnUncheckClick();
    void mnViewSearchClick();
    void mnSelectColumnClick();
    void mnRowSelectClick();
    void mnGotoClick();
    void mnExportXlsClick();
    void mpExportPopup();

    // The list's own commands (what the bars and the shortcuts run); each runs the handler the
    // command component had before the list first, which may clear ADefault to stop the list's
    // own work.
    void DoSelectCommand(QObject *ASender, bool &ADefault);
    void DoRefreshCommand(QObject *ASender, bool &ADefault);
    void DoNewCommand(QObject *ASender, bool &ADefault);
    void DoNewEasyCommand(QObject *ASender, bool &ADefault);
    void DoEditCommand(QObject *ASender, bool &ADefault);
    void DoDeleteCommand(QObject *ASender, bool &ADefault, bool &ADeleted);
    void DoCancelCommand(QObject *ASender, bool &ADefault);
    void DoHelpCommand(QObject *ASender, bool &ADefault);
    // The help text on searching, filtering and the list's keys.
    static QString HelpText();

    // --- new, edit, delete ------------------------------------------------------------------------
    // Opens the card form of a new card through the details launcher (AIsEasyNew: the quick
    // form); the new card's ID and whether one was saved go into CardDetails (ID, Found).
    virtual void DoTransCardNew(QObject *ASender, bool AIsEasyNew, bool &ADefault);
    virtual void DoBeforeNew(bool &) {}
    // AQuery holds the row to edit (null when it could not be read).
    virtual void DoBeforeEdit(QObject *, TQorQuery *, bool &, TQorCardDetails &) {}
    // A derived list deletes the rows itself here (clearing ADefault); answers the rows deleted.
    // It gets only the rows the write gate let pass.
    virtual int DoDeleteRecords(const QString &, bool &) { return 0; }
    // A derived list's own refusal of every delete, with its message, before the gate is asked.
    virtual bool DoRefuseDelete() { return false; }

    // --- the write gate ---------------------------------------------------------------------------
    // The gate's request for AAction on the rows AIDs: the list's card details and rights; a
    // voucher list adds the vouchers' locks in DoFillWriteRequest.
    TQorWriteRequest WriteRequest(TQorWriteAction AAction, const QString &AIDs);
    virtual void DoFillWriteRequest(TQorWriteRequest &) {}

    // --- approval status of voucher lists ----------------------------------------------------------
    // True puts the statuses into the grid's pop-up menu.
    virtual bool DoSetupApproveStatus() { return false; }
    virtual void DoApproveStatus(QAction *ASender);
    // Sets the status of the vouchers AIDs; answers the rows changed.
    virtual int DoRecordStatus(int AStatusID, const QString &AIDs);
    QString StatusTable, StatusField, StatusSQL;

    // --- shortcuts and the card forms opened from the list ----------------------------------------
    // One action per command with a key (Tag: the command); each clicks its button of the bar.
    virtual void DoCreateActions();
    virtual void DoActionExecute(QAction *ASender);
    QList<QAction *> Actions;
    TQorListForm *Forms = nullptr;
    void DoEscape() override;
    virtual void DoActivate();
    virtual void grdKeyDown(QKeyEvent *AEvent, bool &AHandled);

    // --- what the card forms opened from the list ask of it ---------------------------------------
    void SetListCardID(qint64 AID) override;
    void RefreshToCard(qint64 AID, bool AForNewRecord) override;
    void RefreshAfterDelete() override;
    bool ListNotShowModal() const override;
    TfrmQorForm *GetChildForm(TQorFormClass AClass) override;
    void AddChildForm(TfrmQorForm *AForm) override;

protected:
    bool event(QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    // The handlers the command component had before the list put its own in place.
    TOnClickButton FPrevSelect, FPrevRefresh, FPrevNew, FPrevNewEasy, FPrevEdit, FPrevCancel, FPrevHelp;
    TOnClickButtonDel FPrevDelete;
    std::function<void(int, int, QString &)> FPrevGetDisplText;
    std::function<void(int, int, bool &, QString &)> FPrevGetFloatFormat;
    std::function<void(int, int, Qt::Alignment &)> FPrevGetAlignment;
    std::function<void(int, int, bool, QColor &, QColor &)> FPrevGetCellColor;
    std::function<void(int, int)> FPrevClickCell, FPrevDblClickCell, FPrevFixedCellClick;
    std::function<void(int, int)> FPrevRowChanged;
    std::function<void(int)> FPrevRowDisjunctSelected;
    std::function<void(int, bool &)> FPrevColumnSize;
    std::function<void()> FPrevSearchFooterClose;

private:
    void BuildForm();
    void PlaceBars();
    int FormWidthForColumns();
    void BuildMenus();
    void ShowCheckColumnOn();
    void ShowCheckColumnOff();
    bool RangeRows(const QString &APiece, int &AFirst, int &ALast) const;
    bool RowPassesKey(int ARow, int AKeyCol) const;
    void CollectRow(TQorCardDetails &AInto, int ARow, bool AIsFirst);
    bool SelectButtonEnabled() const;
    void SetSelectButtonEnabled(bool AEnabled);
    void InstallCommandHandlers();
    // Answers whether the list's own work ran (the previous handler let it).
    bool RunNewCommand(const TOnClickButton &APrevious, QObject *ASender, bool AIsEasyNew, bool &ADefault);
    void DeleteChosen(QObject *ASender, bool &ADefault, bool &ADeleted, int ARememberedRow);
    void SetupApproveStatus();
    // The details launcher of the list, else of the lookup that owns it.
    TQorCustomCardDetailsForm *DetailsLauncher() const;
    void FocusSelectButton();
    int DeleteRows(const QString &AIDs, bool &ADefault);
    void RemoveDeletedRows();

    std::unique_ptr<TQorQuery> FDataSet;
    TProvideListData FProvideListData;
    bool FListDataProvided = false;
    TFormStyle FFormStyle = fsNormal;
    bool FShowCheckCol = false;
    bool FSelectChecked = true;
    bool FHasInitControls = false;
    quint32 FRowCount = 0;
    TQorCallerBy FCallerBy = cbyUnknown;
    int FPrevGridWidth = 0;
    bool FRefitted = false;
    QString FPrevSelection;
    TQorCardDetails FTempCardDetails;
    bool FHandlersInstalled = false;
};

// Registers the core list form under "TfrmCoreCardList" (and the filter list under
// "TfrmCustomCardList") and makes the core list the list the lookups open to choose cards. Run
// once at start.
void RegisterCoreCardList();
