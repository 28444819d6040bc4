#pragma once
// The client's main window: it holds the connection of the data module, signs the user in
// (DoLogin), builds its navigation from the command model of the database (DoCreateMenus: one
// tool panel per module, one tree per panel category, the command search), opens every command's
// form in a window of its own with a tab (one tab per command; the command centres cannot be
// closed; the window menu cascades, tiles and minimises the windows), and shows
// the state of the session in its status bar, whose last panel shows the progress of long
// operations. Behind the tabs lies the screen: a picture of the user's choice and the working
// company's name, address and contacts. It is the execute host of the forms: it holds back its
// automatic reading while a form talks to the database. Its size, position and state are kept
// in the settings file from one run to the next.
#include "db/QorTypes.h"
#include "controls/QorExecuteHost.h"
#include "platform/ui/MdiTabSet.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class TQorQuery;
struct TQorCardDetails;
class QToolBox;
class QToolBar;
class QToolButton;
class TQorConnection;
class TQorProgress;
class TQorStatusProgressPanel;

class TfrmMain : public QMainWindow, public TQorExecuteHost
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    // Closes every tab (centres included), stamps the user's check-out time and frees the data
    // module with the window, closing the program's connection.
    ~TfrmMain() override;

    virtual void SetConnection(TQorConnection *AConnection) { FConnection = AConnection; }
    TQorConnection *Connection() const { return FConnection; }

    // --- session ----------------------------------------------------------------------------------
    // Runs the login until the user is signed in (true) or gives up (false).
    virtual bool DoLogin();
    // Builds the navigation and the centres after a sign-in.
    virtual void DoCreateMenus();
    // Signs in again, the previous session out of sight meanwhile; a user who gives up is asked
    // whether the program is to end, and otherwise signs in again. A different user, database or
    // server rebuilds the navigation.
    void DoLogOff();
    // Lets the user choose the working period; a new one closes the tabs and loads the company
    // again (ReloadCompany).
    void ChooseWorkingPeriod();
    // Lets the user choose the working company; a new one is shown (ChangeCompany), the tabs are
    // closed, the company loaded again and given its numbering rows.
    void ChooseWorkingCompany();
    // After a change of company or period: closes the tabs, re-reads the settings file, loads the
    // company and refreshes the status bar.
    void ReloadCompany();
    // Shows the session in the status bar: database, user, period, date, time, company.
    void UpdateStatusInfo();
    // Shows the company ACompanyID (for an administrator the first company when it does not
    // exist) on the screen, and hands its row to every tab form that shows the company
    // (SyncCuompanyForms); with no row the header is emptied and the forms are left alone. True;
    // the server's error reaches the caller.
    bool ChangeCompany(TQorConnection &AConnection, int ACompanyID);
    // Hands the company row to every tab form that shows the company; answers how many.
    int SyncCuompanyForms(TQorQuery &AQuery);
    // Takes the display formats from the desktop's language settings again, then lets the
    // settings file override them (ReadSysSettings). Runs when the desktop's locale changes.
    void UpdateSystemFormats();
    // A notification addressed to the window; nothing here.
    virtual void DoNotification(int AMsgID, const QString &AJson);

    // --- navigation -------------------------------------------------------------------------------
    // Closes every tab and (re)builds the tool panels and trees for the user's groups. Answers 0.
    int DoLoadPanels();
    // Removes the tool panels, trees and the search list. Answers 0.
    int DoUnLoadPanels();
    // Refills the search list from the box's text; answers the number of matches.
    int FillCommandSearch(QComboBox *ACombo, bool ADropDown);
    void ClearCommandSearch();

    // --- commands and tabs --------------------------------------------------------------------------
    // Opens the command's form as a tab, or activates the tab it already has. AForm receives the
    // form, AIdxTab the tab's index; ABeforeShow runs on the form before it shows (true for a new
    // form, false for one that had a tab). A form that cannot become a tab is shown modally.
    bool DoCommand(const TQorCommandInfo &ACommandInfo, QWidget **AForm = nullptr,
                   const TProcBeforeShowForm &ABeforeShow = {}, int *AIdxTab = nullptr);
    // Opens a command by its number when the user's groups have it; false otherwise.
    bool DoCommand(int ACommandID, const QVariant &AViewList, const TProcBeforeShowForm &ABeforeShow = {});
    // Makes the form a new active tab; answers its index, or -1 when it cannot be a tab. A form
    // that already has a tab keeps it (its index is answered).
    int AddChildForm(QWidget *AForm, Qt::WindowState AWindowState = Qt::WindowMaximized);
    // Activates the tab of ACommandID, else adds the form as its tab. False on an error.
    bool AddMDIForm(QWidget *AForm, int ACommandID, int AImageIndex);
    // The form of the first tab of the command; null when none.
    QWidget *FindTabForm(int ACommandID) const;
    int FindTabIndex(int ACommandID) const;
    // The form of a tab; null for an index out of range.
    QWidget *GetTab(int AIdxTab) const;
    int TabCount() const;
    int ChildCount() const { return FChildCount; }
    // Closes every tab form except the command centres; answers the number of tabs there were.
    int CloseChildForms();
    // Closes the tab forms from the last to the first, the centres too unless ASpareCentres.
    // False when a form refused to close.
    bool CloseTabForms(bool ASpareCentres);
    // Asks the tab's form to close (the command centres cannot be closed this way).
    void CloseTab(int AIdxTab);
    // Opens or closes the three command centres as their items of the view menu say; with
    // AOnlyAvailable, opens none whose form cannot open (CommandAvailable).
    void DoShowCenterCommands(bool AOnlyAvailable = false);

    // --- the screen behind the tabs -----------------------------------------------------------------
    // Shows the picture of DISPLAY/BackgoundPicture (relative to the program folder, or absolute)
    // when the file exists.
    void LoadBackgroundPicture();
    // Lets the user choose a picture file; it is shown at once and kept in the settings file.
    void ChooseBackgroundPicture();
    // Removes the picture, from the settings file too.
    void ClearBackgroundPicture();
    QWidget *ScreenPanel() const { return pnScreen; }

    // --- for the command centres ----------------------------------------------------------------
    // The image of the component (its ImageIndexProperty) when it has one (0 or more), else
    // ADefault; ACardDetails, when given, takes it as its command's image.
    int GetCommandImageIndex(const QObject *AComponent, TQorCardDetails *ACardDetails, int ADefault) const;
    // Opens AMenu under AControl: at its left edge, one pixel below its bottom.
    void PopupMenuBelow(QWidget *AControl, QMenu *AMenu);

    // --- shifts ---------------------------------------------------------------------------------------
    // Fills the shift box (visible only when the company works in shifts) and selects the shift
    // ACurrentShiftID, or the current shift when 0.
    void DoLoadShifts(int ACurrentShiftID);
    void DoUnloadShifts();

    // Enables or disables every way of starting a command: menus, tool bar, navigation, the tabs'
    // bar and the status panels (a long run keeps its transaction open meanwhile).
    void SetCommandsEnabled(bool AEnabled);

    // --- execute host -------------------------------------------------------------------------------
    void BeginExecute(QVariantList &APrevValues) override;
    void EndExecute(const QVariantList &APrevValues) override;
    bool AutoRead = true;

    // --- parts, for the forms that cooperate with the window and for tests -----------------------
    // The status bar (AdvOfficeStatusBar1): panels 0 to 4 are texts (database, user, period,
    // date, time), panel 5 the progress display with the company's name.
    QStatusBar *AdvOfficeStatusBar1() const { return FStatusBar; }
    QLabel *StatusPanel(int AIndex) const { return FStatusTexts.at(AIndex); }
    TQorStatusProgressPanel *ProgressPanel() const { return FProgressPanel; }
    // Runs what a click on a panel of the status bar (0 to 5) does.
    void StatusPanelClick(int AIndex);
    QTabWidget *ToolPanels() const { return AdvToolPanelTab1; }
    // The modules, every one in sight under the tool panel; choosing one shows its panel.
    QListWidget *ModuleList() const { return lstModules; }
    QToolBox *NavBar() const { return AdvNavBar; }
    // The forms' windows and their tabs.
    ui::MdiTabSet *TabSet() const { return AdvOfficeMDITabSet1; }
    QComboBox *SearchBox() const { return mnSearch; }
    QComboBox *ShiftBox() const { return cbShift; }
    // The action of a main menu item by its caption (as the menu shows it, with its "&").
    QAction *MenuAction(const QString &ACaption) const;

    QAction *acCloseAll = nullptr;
    QAction *acActiveSearch = nullptr;
    QAction *acCreateDB = nullptr;
    QAction *acCenterCommands = nullptr;

signals:
    // The window has closed: the program's message loop ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateStatusBar();
    void CreateToolBar();
    void CreateLoginPanel();
    void ShowLoginPanel();
    void CreateCentralArea();
    void CreateScreen(QWidget *AParent);
    bool ScreenEvent(QObject *AWatched, QEvent *AEvent);
    void ShowBackgroundPicture(const QString &AFileName);
    void CentrePicturePanel();
    void RestoreWindowPlacement();
    void SaveWindowPlacement() const;
    void CreateMainMenu();
    QAction *AddMenuItem(QMenu *AMenu, const QString &ACaption, const std::function<void()> &AHandler);
    void RunMenuItem(const QString &AName, int ARightCommand, bool ANeedsDelete, bool ANeedsAdmin);
    void UpdateWindowList();
    void UpdateBackground();
    void RunBracketed(const std::function<void()> &ACall);
    void CloseWindow() { close(); }
    // Hides the session (navigation, tabs, status, search) while the user signs in again, and
    // shows it back.
    void ShowSession(bool AShown);
    void UpdateClockPanels();

    void RefreshTab(int AIdxTab, int ACommandID, int AImageIndex);
    void TabFormClosed(QWidget *AForm);
    bool MayCloseTabForm(QWidget *AForm) const;
    bool IsCenterTab(int AIdxTab) const;
    void CenterItemToggled(QAction *AItem, int ACommandID);

    void FillModuleList();
    void SearchBoxKey(QKeyEvent *AEvent);
    void SearchBoxEdited();
    void OpenSearchItem(int AIndex);
    void OpenSearchText();

    void ShiftChosen(int AIndex);
    void SelectSessionShift();

    TQorConnection *FConnection = nullptr;
    QStatusBar *FStatusBar = nullptr;
    std::array<QLabel *, 5> FStatusTexts{};
    TQorStatusProgressPanel *FProgressPanel = nullptr;
    TQorProgress *FPreviousProgress = nullptr;

    QToolBar *AdvToolBar1 = nullptr;
    QComboBox *mnSearch = nullptr;
    QComboBox *cbShift = nullptr;
    QAction *FShiftBoxAction = nullptr;
    QToolButton *btnLogin = nullptr;
    QSplitter *LeftSplitter = nullptr;
    QWidget *pnNavigation = nullptr;
    QTabWidget *AdvToolPanelTab1 = nullptr;
    QListWidget *lstModules = nullptr;
    QToolBox *AdvNavBar = nullptr;
    ui::MdiTabSet *AdvOfficeMDITabSet1 = nullptr;
    QWidget *pnScreen = nullptr;
    QLabel *imgBkg = nullptr;
    QWidget *pnPic = nullptr;
    QLabel *imgDHCD = nullptr;
    QWidget *pnCustInfo = nullptr;
    QMenu *FWindowMenu = nullptr;
    // The window menu's arrangements, which have something to do only while there are windows.
    QList<QAction *> FArrangeItems;
    QAction *FWindowListStart = nullptr;
    QAction *mnProject = nullptr;
    QAction *mnSales = nullptr;
    QAction *mnkovap = nullptr;

    std::vector<TQorCommandInfo> FSearchItems;
    QString FOldSearchText;
    bool FInvalidKey = false;
    bool FSearchOpenPending = false;
    int FChildCount = 0;
    bool FDestroying = false;
    int FClockTimer = 0;
};

// The main window of the program; null while there is none.
extern TfrmMain *frmMain;

// The narrowest the navigation gets.
inline constexpr int NavigationMinWidth = 230;

// The dynamic property that carries the image index of a button or a menu item.
inline constexpr const char *ImageIndexProperty = "ImageIndex";

// Puts in place what a main menu item opens (the database manager, the period choice, ...), by
// the item's name; an empty handler removes it. Until a handler is in place the item says that
// the function is not available yet. The item's rights are checked before the handler runs.
void SetMainMenuHandler(const QString &AName, std::function<void(TfrmMain &AMainWindow)> AHandler);

// The last entry of the shift box, which manages the shifts.
inline constexpr const char16_t *ManageShiftsEntry = u"<<QUẢN LÝ CA>>";

