/*
 * Builds the main window from its parts, keeps the status bar in step with the session, and
 * decides which clicks, keys and close requests go through. The constructor creates the parts in a
 * fixed order before it makes the window reachable through frmMain and as the execute host; the
 * destructor takes these back, using the connection while the data module still exists. Input that
 * needs more than a signal passes eventFilter, which hands status bar clicks to StatusPanelClick
 * and watches the tab forms close. DoCreateMenus runs inside RunBracketed, which switches AutoRead
 * off and puts it back even when the work fails.
 */
#include "shell/QorMainForm.h"

#include "shell/QorLongRun.h"

#include "controls/QorPopupClickThrough.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "platform/ui/Clock.h"
#include "db/QorServerTime.h"
#include "db/QorStatusProgress.h"
#include "platform/win/WinMessages.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStatusProgressPanel.h"
#include "shell/QorSysSettings.h"
#include "shell/QorSystemFormats.h"
#include "util/QorFilesShell.h"
#include "util/QorUtilsDates.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

TfrmMain *frmMain = nullptr;

namespace {

constexpr QSize kMinimumWindowSize(800, 560);

// The host as the status bar names it: the local machine by its name, any other as "Server".
QString statusHost(const QString &AServer)
{
    // Only these two spellings count as local, in any letter case: "LOCALHOST" gives "localhost",
    // while an empty name or any other address gives "Server".
    const QString host = AServer.toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ? host : QStringLiteral("Server");
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    const TQorAppIdentity &id = AppIdentity();
    // WordSize is the pointer size the program was built with, not that of the desktop: a 32-bit
    // build shows "(32-bit)" on a 64-bit system too.
    setWindowTitle(id.AppFullName + QStringLiteral(" v") + id.AppVersion + QStringLiteral(" (")
                   + QString::number(QSysInfo::WordSize) + QStringLiteral("-bit)"));
    resize(1024, 700);
    // Below this the header, the search box and the status bar no longer fit.
    setMinimumSize(kMinimumWindowSize);

    // The order matters: UpdateBackground reads the tab set made by CreateCentralArea, and its
    // menu actions must exist by then to get their first enabled state. The status bar comes
    // first, so its event filter is already active while mnSearch is still null.
    CreateStatusBar();
    CreateCentralArea();
    CreateToolBar();
    CreateMainMenu();
    UpdateBackground();
    RestoreWindowPlacement();

    // Set only once the parts exist, so code that reaches the window through frmMain finds its
    // status bar, tabs and menus in place.
    frmMain = this;
    SetExecuteHost(this);
    // The date and time panels follow the clock.
    FClockTimer = ui::clock().startTimer(1000, [this] { UpdateClockPanels(); });
}

TfrmMain::~TfrmMain()
{
    // Raised before any form is closed, so that code run by the closing forms can tell that the
    // window itself is going.
    FDestroying = true;
    // The timer's handler writes to the status labels, so it must stop before they are destroyed
    // with the window.
    ui::clock().stopTimer(FClockTimer);
    SaveWindowPlacement();
    // False closes the command centres as well, which closeEvent leaves open.
    CloseTabForms(false);
    DoUnloadShifts();
    ClearCommandSearch();
    // The server's time has to be read before FreeDataMod closes the connection. An exception
    // leaving a destructor would end the program, so a failed read is swallowed and TimeCheckOut
    // keeps its earlier value.
    if (FConnection && FConnection->Connected()) {
        try {
            UserDetails.TimeCheckOut = GetServerTime(*FConnection);
        } catch (...) {
        }
    }
    if (ExecuteHost() == this)
        SetExecuteHost(nullptr);
    // The progress display is handed back only while this window's panel is still the one in
    // place; otherwise a display installed later would be lost. The cast gives the address of the
    // panel's TQorProgress part, which is what StatusProgress refers to.
    if (&StatusProgress() == static_cast<TQorProgress *>(FProgressPanel))
        SetStatusProgress(FPreviousProgress);
    FreeDataMod();
    if (frmMain == this)
        frmMain = nullptr;
}

// The position of a label in FStatusTexts is also its panel number in StatusPanelClick; the
// progress panel, kept apart from the array, is number 5. A change in the order of the texts must
// be made in both places.
void TfrmMain::CreateStatusBar()
{
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    const QString texts[] = {QStringLiteral("CSDL:"), QStringLiteral("User: "), QStringLiteral("Kỳ:"), QString(), QString()};
    for (int i = 0; i < int(FStatusTexts.size()); ++i) {
        FStatusTexts[i] = new QLabel(texts[i], FStatusBar);
        FStatusTexts[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        FStatusTexts[i]->installEventFilter(this);
        // The first three texts share the spare width with the progress panel, added below with
        // the same stretch of 1; the date and the time take only the width they need.
        FStatusBar->addWidget(FStatusTexts[i], i < 3 ? 1 : 0);
    }
    FProgressPanel = new TQorStatusProgressPanel(FStatusBar);
    FProgressPanel->setObjectName(QStringLiteral("StatusProgress"));
    FProgressPanel->installEventFilter(this);
    FStatusBar->addWidget(FProgressPanel, 1);
    setStatusBar(FStatusBar);
    // Fills the date and time at once; they would otherwise stay blank until the timer's first
    // tick, a second after it starts.
    UpdateClockPanels();
    // The display that was in place before is kept, for the destructor to put back.
    FPreviousProgress = SetStatusProgress(FProgressPanel);
}

void TfrmMain::CreateToolBar()
{
    AdvToolBar1 = addToolBar(QStringLiteral("Menu"));
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    AdvToolBar1->setMovable(false);
    // An empty widget that takes all the spare width, which pushes the boxes added after it to the
    // right end of the bar.
    auto *spacer = new QWidget(AdvToolBar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    AdvToolBar1->addWidget(spacer);

    cbShift = new QComboBox(AdvToolBar1);
    cbShift->setObjectName(QStringLiteral("cbShift"));
    cbShift->setToolTip(QStringLiteral("Chọn ca làm việc"));
    cbShift->addItem(QString::fromUtf16(ManageShiftsEntry), 0);
    cbShift->setMinimumContentsLength(16);
    // The activated signal comes from the user's choice only, so selecting a shift from code does
    // not run ShiftChosen.
    connect(cbShift, qOverload<int>(&QComboBox::activated), this, [this](int index) { Guarded([&] { ShiftChosen(index); }); });
    // A widget in a tool bar is shown and hidden through the action addWidget returns, not by its
    // own setVisible; hence the action is kept.
    FShiftBoxAction = AdvToolBar1->addWidget(cbShift);
    FShiftBoxAction->setVisible(false);

    mnSearch = new QComboBox(AdvToolBar1);
    mnSearch->setObjectName(QStringLiteral("mnSearch"));
    mnSearch->setEditable(true);
    // Without this, Enter would add the typed text to the box as an entry of its own, among the
    // commands.
    mnSearch->setInsertPolicy(QComboBox::NoInsert);
    // The matches drop down as a completion list, which leaves the typing in the box (the box's
    // own list would take the keys); choosing one activates the box's entry.
    auto *matches = new QCompleter(mnSearch->model(), mnSearch);
    // The box's entries are already the matches for the text, so the completer must show them all;
    // filtering again by prefix would drop matches found in another way.
    matches->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    mnSearch->setCompleter(matches);
    PassClicksBesideList(matches);
    mnSearch->setMinimumContentsLength(30);
    mnSearch->setToolTip(QStringLiteral("(ALT+R) Tìm kiếm lệnh. Nhấn phím ENTER để chạy lệnh."));
    mnSearch->lineEdit()->installEventFilter(this);
    // textEdited reports typing but not text set by code, so filling the box from code starts no
    // new search.
    connect(mnSearch->lineEdit(), &QLineEdit::textEdited, this, [this] { Guarded([this] { SearchBoxEdited(); }); });
    // A match chosen with Enter reaches the box by more than one road (the list, the box, the
    // edit): each asks for the text's entry, which opens once.
    connect(mnSearch->lineEdit(), &QLineEdit::returnPressed, this, &TfrmMain::OpenSearchText);
    connect(mnSearch, qOverload<int>(&QComboBox::activated), this, &TfrmMain::OpenSearchText);
    AdvToolBar1->addWidget(mnSearch);
    CreateLoginPanel();
}

void TfrmMain::CreateCentralArea()
{
    LeftSplitter = new QSplitter(Qt::Horizontal, this);
    LeftSplitter->setObjectName(QStringLiteral("LeftSplitter"));
    pnNavigation = new QWidget(LeftSplitter);
    pnNavigation->setObjectName(QStringLiteral("pnNavigation"));
    pnNavigation->setMinimumWidth(NavigationMinWidth);
    pnNavigation->setVisible(false);
    auto *navigation = new QVBoxLayout(pnNavigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(2);
    AdvToolPanelTab1 = new QTabWidget(pnNavigation);
    AdvToolPanelTab1->setObjectName(QStringLiteral("AdvToolPanelTab1"));
    // The modules are listed under the panel, every one in sight: a tab bar down the side holds
    // only five or six names at a common window height and hides the rest behind arrows.
    AdvToolPanelTab1->tabBar()->hide();
    navigation->addWidget(AdvToolPanelTab1, 1);
    lstModules = new QListWidget(pnNavigation);
    lstModules->setObjectName(QStringLiteral("lstModules"));
    lstModules->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstModules->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstModules->setStyleSheet(QStringLiteral("QListWidget#lstModules::item { padding: 3px 4px; }"));
    QFont moduleFont = lstModules->font();
    moduleFont.setBold(true);
    lstModules->setFont(moduleFont);
    navigation->addWidget(lstModules);
    // The list and the panels each follow the other. This does not go round in circles, because
    // setting a row or a tab that is already current emits nothing. Row -1, which an emptied list
    // reports, leaves the panel as it is.
    connect(lstModules, &QListWidget::currentRowChanged, AdvToolPanelTab1, [this](int row) {
        if (row >= 0)
            AdvToolPanelTab1->setCurrentIndex(row);
    });
    connect(AdvToolPanelTab1, &QTabWidget::currentChanged, lstModules, [this](int index) { lstModules->setCurrentRow(index); });

    auto *right = new QWidget(LeftSplitter);
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tab set and the screen share this column, and UpdateBackground shows one of them at a
    // time.
    AdvOfficeMDITabSet1 = new ui::MdiTabSet(right);
    AdvOfficeMDITabSet1->setObjectName(QStringLiteral("AdvOfficeMDITabSet1"));
    AdvOfficeMDITabSet1->setDocumentMode(true);
    AdvOfficeMDITabSet1->setMovable(true);
    AdvOfficeMDITabSet1->setTabsClosable(true);
    connect(AdvOfficeMDITabSet1, &ui::MdiTabSet::tabCloseRequested, this, [this](int i) { Guarded([&] { CloseTab(i); }); });
    connect(AdvOfficeMDITabSet1, &ui::MdiTabSet::tabBarDoubleClicked, this, [this](int i) { Guarded([&] { CloseTab(i); }); });
    layout->addWidget(AdvOfficeMDITabSet1);
    CreateScreen(right);
    layout->addWidget(pnScreen);

    // The handle shows where the navigation can be made wider; the navigation grows with the
    // window, a quarter of its width, and keeps the width the user gives it (frmMain/NavWidth).
    LeftSplitter->setHandleWidth(6);
    LeftSplitter->setStyleSheet(QStringLiteral("QSplitter#LeftSplitter::handle { background-color: palette(mid); }"));
    LeftSplitter->setChildrenCollapsible(false);
    LeftSplitter->setStretchFactor(0, 1);
    LeftSplitter->setStretchFactor(1, 3);
    // The starting widths make up the window's first width of 1024, in the 1 to 3 proportion of
    // the stretch factors: 256 and 768.
    LeftSplitter->setSizes({256, 768});
    setCentralWidget(LeftSplitter);
}

bool TfrmMain::DoLogin()
{
    return RunLoginLoop(*this);
}

// The panels are loaded before the centres are opened, because DoLoadPanels closes every tab and
// would take freshly opened centres with it. The bracket holds back automatic reading throughout,
// and an exception from any step still restores it.
void TfrmMain::DoCreateMenus()
{
    RunBracketed([this] {
        UpdateStatusInfo();
        DoLoadPanels();
        acCreateDB->setEnabled(true);
        pnPic->setVisible(true);
        LoadBackgroundPicture();
        for (QAction *item : {mnProject, mnSales, mnkovap})
            item->setVisible(true);
        // Signing in opens only the centres the program can open, rather than greeting the user
        // with a message per centre; asking for one still says that it is not available.
        if (CommandDispatcherInPlace())
            DoShowCenterCommands(true);
    });
}

void TfrmMain::UpdateStatusInfo()
{
    // For example, server "LOCALHOST" with database "Data1" reads "CSDL: localhost\Data1", and a
    // remote host reads "CSDL: Server\Data1".
    StatusPanel(0)->setText(QStringLiteral("CSDL: ") + statusHost(SessionInfo[lrServer].toString()) + QStringLiteral("\\")
                            + SessionInfo[lrDatabase].toString());
    StatusPanel(1)->setText(QStringLiteral("Đăng nhập: ") + SessionInfo[lrUserName].toString());
    // The tool tip is rich text, so the group name is escaped: a name such as "A<B" would
    // otherwise be taken for markup.
    StatusPanel(1)->setToolTip(QStringLiteral("<b>Nhóm làm việc</b><br>") + SessionInfo[lrGroupName].toString().toHtmlEscaped());
    QString period = QStringLiteral("Kỳ: ") + SessionInfo[lrPeriodName].toString();
    if (SessionInfo[lrPeriodLocked].toBool())
        period += QStringLiteral(" [ĐÃ KHÓA]");
    StatusPanel(2)->setText(period);
    UpdateClockPanels();
    // At rest the progress panel stands at 0 and carries the company's name.
    FProgressPanel->SetPosition(0);
    FProgressPanel->SetText(SessionInfo[lrCompanyName].toString());
    ShowLoginPanel();
}

void TfrmMain::UpdateClockPanels()
{
    StatusPanel(3)->setText(ShortDateText(QDate::currentDate()));
    StatusPanel(4)->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
}

// Takes the panel's number, 0 to 5; the database panel (0) and numbers out of range do nothing.
// The period and the company go through RunMenuItem, so a click meets the same rights check as the
// menu.
void TfrmMain::StatusPanelClick(int AIndex)
{
    switch (AIndex) {
    case 1:
        DoLogOff();
        break;
    case 2:
        RunMenuItem(QStringLiteral("mnChoosePeriod"), 121, false, false);
        break;
    case 5:
        RunMenuItem(QStringLiteral("mnCompanyInfo"), 93, false, false);
        break;
    case 3:
    case 4:
        // The desktop's date and time settings, when it has a tool for them.
        ShowDateTimeSettings();
        break;
    default:
        break;
    }
}

void TfrmMain::UpdateSystemFormats()
{
    // The default locale is the desktop's, unless the program has put another in place.
    FormatSettings() = SystemFormatSettings(QLocale(), FormatSettings());
    ReadSysSettings();
}

void TfrmMain::DoNotification(int, const QString &) {}

int TfrmMain::GetCommandImageIndex(const QObject *AComponent, TQorCardDetails *ACardDetails, int ADefault) const
{
    bool ok = false;
    // A missing property or one that is not a number leaves ok false, and so does a null
    // component. Image 0 is a valid own image: with a default of 5, a property of 0 answers 0,
    // while -1 or no property answers 5.
    const int own = AComponent ? AComponent->property(ImageIndexProperty).toInt(&ok) : -1;
    const int index = ok && own >= 0 ? own : ADefault;
    if (ACardDetails)
        ACardDetails->CommandInfo.IMAGELIST_INDEX = index;
    return index;
}

void TfrmMain::PopupMenuBelow(QWidget *AControl, QMenu *AMenu)
{
    if (!AControl || !AMenu)
        return;
    // popup returns at once, without waiting for a choice, so the menu must outlive this call.
    AMenu->popup(AControl->mapToGlobal(QPoint(0, AControl->height() + 1)));
}

// The previous state goes to the caller, not into a member, so calls can nest: an inner pair saves
// false and restores false, and only the outermost EndExecute turns reading on again.
void TfrmMain::BeginExecute(QVariantList &APrevValues)
{
    APrevValues = QVariantList{AutoRead};
    AutoRead = false;
}

void TfrmMain::EndExecute(const QVariantList &APrevValues)
{
    // An empty list, from a BeginExecute that did not run, changes nothing.
    if (!APrevValues.isEmpty())
        AutoRead = APrevValues.first().toBool();
}

// Restores AutoRead on both ways out; the exception then goes on to the caller. Without the catch,
// one failed call would leave automatic reading off.
void TfrmMain::RunBracketed(const std::function<void()> &ACall)
{
    QVariantList previous;
    BeginExecute(previous);
    try {
        ACall();
    } catch (...) {
        EndExecute(previous);
        throw;
    }
    EndExecute(previous);
}

// Has to run whenever the number of tabs goes from none to some or back, as the screen and the
// window commands depend on it.
void TfrmMain::UpdateBackground()
{
    const bool hasTabs = AdvOfficeMDITabSet1->count() > 0;
    AdvOfficeMDITabSet1->setVisible(hasTabs);
    pnScreen->setVisible(!hasTabs);
    if (acCloseAll)
        acCloseAll->setEnabled(hasTabs);
    for (QAction *item : FArrangeItems)
        item->setEnabled(hasTabs);
}

void TfrmMain::SetCommandsEnabled(bool AEnabled)
{
    menuBar()->setEnabled(AEnabled);
    AdvToolBar1->setEnabled(AEnabled);
    pnNavigation->setEnabled(AEnabled);
    // The tab a run works in keeps its close button, so that closing its window asks whether to
    // stop the run; the other tabs cannot be reached meanwhile.
    QTabBar *tabs = AdvOfficeMDITabSet1->tabBar();
    // With tabs 0 to 2 and tab 1 current, disabling leaves only tab 1 enabled; enabling again
    // opens all three.
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabEnabled(i, AEnabled || i == tabs->currentIndex());
    for (QLabel *panel : FStatusTexts)
        panel->setEnabled(AEnabled);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The long run is asked first, so that no tab is closed when the program has to stay open for
    // it.
    if (!TQorLongRun::MayCloseProgram()) {
        event->ignore();
        return;
    }
    // The centres are spared here and closed by the destructor. A form that refuses keeps the
    // window open.
    if (!CloseTabForms(true)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Closed ends the message loop, so it must not be sent for a close that was turned down.
    if (event->isAccepted())
        emit Closed();
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        UpdateSystemFormats();
}

// The screen gets each event first, then the status panels, the search box and the tab forms.
// Answering true keeps the event from the watched widget; false lets the widget handle it as
// usual.
bool TfrmMain::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (ScreenEvent(AWatched, AEvent))
        return true;
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < int(FStatusTexts.size()); ++i)
            if (AWatched == FStatusTexts[i]) {
                Guarded([&] { StatusPanelClick(i); });
                return true;
            }
        if (AWatched == FProgressPanel) {
            Guarded([&] { StatusPanelClick(5); });
            return true;
        }
    }
    // The status labels are watched before the tool bar exists, so mnSearch can still be null
    // here. Text composed by an input method arrives without a key press, past SearchBoxKey, so
    // the flag is cleared for it separately.
    if (mnSearch && AWatched == mnSearch->lineEdit()) {
        if (AEvent->type() == QEvent::KeyPress)
            SearchBoxKey(static_cast<QKeyEvent *>(AEvent));
        else if (AEvent->type() == QEvent::InputMethod)
            FInvalidKey = false;
        else if (AEvent->type() == QEvent::FocusIn && mnSearch->currentText().isEmpty()
                 && static_cast<QFocusEvent *>(AEvent)->reason() != Qt::PopupFocusReason) {
            // Entering the empty box offers the commands straight away. Focus that returns because
            // a pop-up closed is left out above, or closing the list would open it again; with no
            // matches, no list is dropped.
            Guarded([this] {
                if (FillCommandSearch(mnSearch, false) > 0)
                    mnSearch->completer()->complete();
            });
        }
        return false;
    }
    if (auto *form = qobject_cast<QWidget *>(AWatched); form && form->property("qorTabForm").toBool()) {
        // A refused close is stopped here, before the form's own closeEvent sees it.
        if (AEvent->type() == QEvent::Close && !MayCloseTabForm(form)) {
            AEvent->ignore();
            return true;
        }
        // isHidden is true only when the form itself was hidden. A form that merely goes out of
        // sight with its parent, as when the session is hidden, keeps its tab.
        if (AEvent->type() == QEvent::Hide && form->isHidden())
            TabFormClosed(form);
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}
