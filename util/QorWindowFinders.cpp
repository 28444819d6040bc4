/*
 * Finds windows by walking the window tree and comparing class names and texts. Given an
 * application object, the finders read its properties by late binding to get a handle or a title,
 * then go down with child or commandBarFrom to the bar or pane asked for. A failed property read
 * throws, and guarded or a local catch turns that into 0 or into a wider search. Handle 0 passes
 * through child unchanged, so a chain of lookups needs no test between its steps.
 */
#include "util/QorWindowFinders.h"

#include "platform/win/WinWindows.h"
#include "util/QorLateBinding.h"
#include "util/QorUtilsVariant.h"

#include <functional>

namespace WindowUtils {

using namespace win;

namespace {

// Limits the siblings tried in one chain; together with the depth limit in search it keeps a very
// large or changing window tree from holding up the caller.
constexpr int MaxPerLevel = 100;
// Serves twice in partOf: as the request that asks for a task pane and as the caption of the bar
// then searched for.
const QString TaskPane = QStringLiteral("Task Pane");

// Stands for "any text". In matches this differs from an empty text, which is a condition that no
// window meets.
std::optional<QString> none()
{
    return std::nullopt;
}

QString text(const QString &value)
{
    return value;
}

bool matches(HWND hwnd, const QString &classPart, const std::optional<QString> &captionPart)
{
    // An empty part is refused explicitly because contains answers true for an empty string, which
    // would make the first window tried a match.
    if (classPart.isEmpty() || !GetClassName(hwnd).left(254).contains(classPart))
        return false;
    if (!captionPart)
        return true;
    return !captionPart->isEmpty() && GetWindowTextW(hwnd).contains(*captionPart);
}

// Depth first: a window is tested, then everything below it, then its next sibling. A match deep
// under the first window therefore wins over a match on the second one.
HWND search(HWND first, const QString &classPart, const std::optional<QString> &captionPart, int depth)
{
    if (depth > 64)
        return 0;
    int tried = 0;
    for (HWND h = first; h && tried < MaxPerLevel; h = GetNextSibling(h), ++tried) {
        if (matches(h, classPart, captionPart))
            return h;
        if (const HWND below = search(GetFirstChild(h), classPart, captionPart, depth + 1))
            return below;
    }
    return 0;
}

bool isObject(const QVariant &value)
{
    return IsObjectSet(value);
}

// Turns a failed read into an exception that carries the property name, so callers can chain reads
// without testing each. Call it only where guarded or a catch stands around it.
QVariant property(const QVariant &object, const QString &name)
{
    ResetDispArgs();
    QVariant value;
    if (!DispGetProperty(object, value, name, 0))
        throw qor::Error(name);
    return value;
}

int versionOf(const QVariant &app)
{
    const QString version = property(app, QStringLiteral("Version")).toString();
    // Keeps what stands before the first dot, so "16.0" is compared as 16.
    return VarToIntPart(version.section(u'.', 0, 0));
}

QString nameOf(const QVariant &app)
{
    return property(app, QStringLiteral("Name")).toString();
}

HWND handleOf(const QVariant &value)
{
    // A value that is not a number converts to 0, which the callers treat as no window.
    return HWND(value.toLongLong());
}

// The child of parent with that class (and text when given).
HWND child(HWND parent, const QString &className, const std::optional<QString> &windowText = std::nullopt)
{
    // Without the test for parent, a lookup under 0 would search the top-level windows and could
    // find an unrelated one.
    return parent ? FindWindowExW(parent, 0, className, windowText) : 0;
}

// From the first child of startClass on, each child in turn asked for a child "MsoCommandBar"
// with the caption; the first found.
HWND commandBarFrom(HWND main, const QString &startClass, const QString &caption, bool onlyStartClass)
{
    HWND h = child(main, startClass);
    HWND found = 0;
    for (; h; h = GetNextSibling(h)) {
        // The first window has startClass already, but its siblings may be of any class. With
        // onlyStartClass the others are skipped; without it every later sibling is asked too.
        if (onlyStartClass && GetClassName(h).left(127) != startClass)
            continue;
        found = child(h, QStringLiteral("MsoCommandBar"), caption);
        // With onlyStartClass a bar without child windows does not end the search. It stays in
        // found and is still the answer when no later window of startClass follows.
        if (found && (!onlyStartClass || GetFirstChild(found)))
            return found;
    }
    return found;
}

// An App that is no object is read as a window handle. An invalid App gives 0 here, whereas
// GetHwndXLS2 takes it as a request for the first main window.
HWND mainOfApp(const QVariant &App)
{
    return isObject(App) ? GetHwndXLS2(App) : handleOf(App);
}

// Keeps exceptions from leaving the public finders. The finder must return HWND on every path,
// which is why the lambdas write HWND(0) and not a plain 0.
template <typename Finder>
HWND guarded(Finder finder)
{
    try {
        return finder();
    } catch (...) {
        return 0;
    }
}

} // namespace

HWND FindHwnd(HWND Start, const QString &ClassPart, const std::optional<QString> &CaptionPart)
{
    if (!Start)
        return 0;
    return search(Start, ClassPart, CaptionPart, 0);
}

HWND GetHwndXLS()
{
    return FindWindowW(QStringLiteral("XLMAIN"), none());
}

// An invalid App means the first main window of that class, a value that is no object is the
// handle itself, and an object is asked for its own window.
HWND GetHwndXLS2(const QVariant &App)
{
    if (!App.isValid())
        return GetHwndXLS();
    if (!isObject(App))
        return handleOf(App);
    try {
        // The Hwnd property exists from version 10 on; older versions are found by their exact
        // window caption.
        if (versionOf(App) < 10)
            return FindWindowW(QStringLiteral("XLMAIN"), property(App, QStringLiteral("Caption")).toString());
        return handleOf(property(App, QStringLiteral("Hwnd")));
    } catch (...) {
        // When the application cannot be read, the first window of the class is taken, which may
        // belong to another running instance.
        return GetHwndXLS();
    }
}

HWND GetHwndInEXCEL2(const QVariant &App, const QVariant &Caption)
{
    // Requires class "EXCEL2" of each window asked and prefers a bar that has child windows.
    return guarded([&] { return commandBarFrom(mainOfApp(App), QStringLiteral("EXCEL2"), Caption.toString(), true); });
}

HWND GetHwndTaskPaneXLS(const QVariant &App, const QVariant &Caption)
{
    return guarded([&] {
        const HWND main = GetHwndXLS2(App);
        // Goes through the children itself and not through commandBarFrom, so a bar counts even
        // when it has no child window.
        for (HWND h = GetFirstChild(main); h; h = GetNextSibling(h)) {
            if (GetClassName(h) != QLatin1String("EXCEL2"))
                continue;
            if (const HWND bar = child(h, QStringLiteral("MsoCommandBar"), Caption.toString()))
                return bar;
        }
        return HWND(0);
    });
}

namespace {

// Decides what the caller gets from the main window: an empty What the window itself, ownPart the
// direct child of that class, "Task Pane" a docked pane, and anything else 0.
HWND partOf(HWND main, const QVariant &What, const QString &ownPart)
{
    const QString what = What.toString();
    if (what.isEmpty())
        return main;
    if (!main)
        return 0;
    if (what == ownPart)
        return child(main, ownPart);
    // Starts at the first dock window and asks every later sibling whatever its class, as the last
    // argument is false.
    if (what == TaskPane)
        return commandBarFrom(main, QStringLiteral("MsoCommandBarDock"), TaskPane, false);
    return 0;
}

// The main window of an office program: the window of the class with the text the application
// names, else (no such text, or an error reading it) the first window of the class.
HWND mainWindow(const QString &className, const std::function<std::optional<QString>()> &namedText)
{
    try {
        // When a text is named, its search is final even if it finds nothing; the search by class
        // alone follows only for no text or an exception.
        if (const std::optional<QString> text = namedText())
            return FindWindowW(className, *text);
    } catch (...) {
    }
    return FindWindowW(className, none());
}

} // namespace

HWND GetHwndInWord(const QVariant &App, const QVariant &What)
{
    return guarded([&] {
        const HWND main = mainWindow(QStringLiteral("OpusApp"), [&]() -> std::optional<QString> {
            const QVariant document = isObject(App) ? property(App, QStringLiteral("ActiveDocument")) : QVariant();
            if (!isObject(document))
                return std::nullopt;
            // Builds the expected title, for example "Report.docx - Microsoft Word" for a document
            // "Report.docx".
            return property(document, QStringLiteral("Name")).toString() + QStringLiteral(" - ") + nameOf(App);
        });
        return partOf(main, What, QStringLiteral("_WwC"));
    });
}

HWND GetHwndInAccess(const QVariant &App, const QVariant &What)
{
    return guarded([&] {
        HWND main = 0;
        // The inner try is needed because guarded would turn a failed read into 0 and the search
        // by class below would never run.
        try {
            main = isObject(App) ? handleOf(property(App, QStringLiteral("hWndAccessApp"))) : 0;
        } catch (...) {
            main = 0;
        }
        if (!main)
            main = FindWindowW(QStringLiteral("OMain"), none());
        return partOf(main, What, QStringLiteral("OStatbar"));
    });
}

HWND GetHwndInPPT(const QVariant &App, const QVariant &What)
{
    return guarded([&] {
        const HWND main = mainWindow(QStringLiteral("PP11FrameClass"), [&]() -> std::optional<QString> {
            const QVariant window = isObject(App) ? property(App, QStringLiteral("ActiveWindow")) : QVariant();
            if (!isObject(window))
                return std::nullopt;
            // Here the program name comes first, for example "Microsoft PowerPoint - [Deck.pptx]".
            return nameOf(App) + QStringLiteral(" - [") + property(window, QStringLiteral("Caption")).toString()
                + QStringLiteral("]");
        });
        return partOf(main, What, QStringLiteral("msctls_statusbar32"));
    });
}

HWND GetHwndTaskPane(const QVariant &App, const QVariant &Caption)
{
    return guarded([&] {
        // The version is read before the name; an object without a readable Version ends in
        // guarded with 0.
        if (!isObject(App) || versionOf(App) < 10)
            return HWND(0);
        const QString name = nameOf(App);
        if (name == QLatin1String("Microsoft Word"))
            return GetHwndInWord(App, Caption);
        // For these three programs Caption travels on as What: "Task Pane" leads to the pane, an
        // empty text to the main window.
        if (name == QLatin1String("Microsoft Access"))
            return GetHwndInAccess(App, Caption);
        if (name == QLatin1String("Microsoft PowerPoint"))
            return GetHwndInPPT(App, Caption);
        // Any other program name is treated like the spreadsheet program: docked panes first, then
        // a top-level bar with the caption.
        if (const HWND pane = GetHwndTaskPaneXLS(App, Caption))
            return pane;
        // A floating pane: the 8-bit and the wide captions are the same text here.
        return FindWindowW(QStringLiteral("MsoCommandBar"), Caption.toString());
    });
}

// Follows the fixed nesting of windows inside a task pane. Version selects the chain and is
// compared as a plain number; it is not read from the program.
HWND GetHwndTaskPaneClient(HWND Pane, const QVariant &Caption, int Version)
{
    return guarded([&] {
        if (!Pane)
            return HWND(0);
        const QString empty;
        if (Version > 11) {
            HWND w = child(Pane, QStringLiteral("MsoWorkPane"), Caption.toString());
            if (!w)
                return HWND(0);
            // Each step searches below the window found before it. Once a link is missing, w is 0
            // and stays 0 to the end of the chain.
            for (const char *cls : {"NUIPane", "NetUIHWND", "NetUICtrlNotifySink"})
                w = child(w, QString::fromLatin1(cls), empty);
            // Versions above 15 have one more window between the sink and the host; 12 to 15 go
            // straight to "CMMOcxHost".
            if (Version > 15)
                w = child(w, QStringLiteral("CMMOcxHostChildWindowMixedMode"), empty);
            w = child(w, QStringLiteral("CMMOcxHost"), empty);
            return child(w, QStringLiteral("TQorTaskPaneClient"), QStringLiteral("QorTaskPaneClient"));
        }
        const HWND w = child(Pane, QStringLiteral("MsoWorkPane"));
        if (!w)
            return HWND(0);
        // In versions up to 11 a dialog window in the pane is preferred; only without one is the
        // inner "NetUIHWND" looked up, with any text.
        if (const HWND dialog = child(w, QStringLiteral("bosa_sdm_XL9")))
            return dialog;
        return child(child(w, QStringLiteral("NUIPane")), QStringLiteral("NetUIHWND"));
    });
}

HWND GetHwndInXLS(const QString &ClassPart, const QString &CaptionPart, HWND Main)
{
    // The caption is passed on as a condition even when empty, so an empty CaptionPart finds
    // nothing. Main 0 starts at the first main window of the spreadsheet program.
    return guarded([&] { return FindHwnd(Main ? Main : GetHwndXLS(), ClassPart, text(CaptionPart)); });
}

HWND GetHwndStatusXLS(const QVariant &App)
{
    return guarded([&] {
        // The direct child "EXCEL4" is tried first; without it the status bar is looked for as a
        // command bar that holds a "NetUIHWND".
        if (const HWND old = child(mainOfApp(App), QStringLiteral("EXCEL4")))
            return old;
        const HWND bar = GetHwndInEXCEL2(App, QStringLiteral("Status Bar"));
        // FindHwnd also visits the windows beside bar, so the match need not lie below it.
        return bar ? FindHwnd(bar, QStringLiteral("NetUIHWND"), none()) : HWND(0);
    });
}

HWND GetHwndStatusWord(const QVariant &App)
{
    // The word processor has no part of that class: as on its home system, this finds nothing.
    return GetHwndInWord(App, QStringLiteral("OStatbar"));
}

HWND GetHwndStatusAccess(const QVariant &App)
{
    // Equal to the own part that GetHwndInAccess gives partOf, so the direct child of that class
    // is the answer.
    return GetHwndInAccess(App, QStringLiteral("OStatbar"));
}

HWND GetHwndStatusPPT(const QVariant &App)
{
    return GetHwndInPPT(App, QStringLiteral("msctls_statusbar32"));
}

HWND GetHwndAppStatus(const QVariant &App)
{
    return guarded([&] {
        if (!isObject(App))
            return HWND(0);
        const QString name = nameOf(App);
        // Looks for the name anywhere in the text, whereas GetHwndTaskPane wants it exactly. A
        // name that fits none of the three goes to the spreadsheet finder.
        if (name.contains(QLatin1String("Microsoft Word")))
            return GetHwndStatusWord(App);
        if (name.contains(QLatin1String("Microsoft Access")))
            return GetHwndStatusAccess(App);
        if (name.contains(QLatin1String("Microsoft PowerPoint")))
            return GetHwndStatusPPT(App);
        return GetHwndStatusXLS(App);
    });
}

HWND GetHwndShellTraybar()
{
    return FindWindowW(QStringLiteral("Shell_TrayWnd"), none());
}

HWND GetHwndTraybar()
{
    // One link of the taskbar chain; with no taskbar, 0 passes through this and the finders built
    // on it.
    return child(GetHwndShellTraybar(), QStringLiteral("TrayNotifyWnd"));
}

// The system reports version 10: the notification area is reached through its chains.
HWND GetHwndTrayIcon()
{
    return child(child(GetHwndTraybar(), QStringLiteral("SysPager")), QStringLiteral("ToolbarWindow32"));
}

HWND GetHwndTrayClock()
{
    return child(GetHwndTraybar(), QStringLiteral("TrayClockWClass"));
}

HWND GetHwndFml()
{
    return child(GetHwndXLS(), QStringLiteral("EXCEL<"));
}

HWND GetHwndMenubar()
{
    // Only the first "EXCEL2" window is asked for the menu bar.
    const HWND dock = child(GetHwndXLS(), QStringLiteral("EXCEL2"));
    return dock ? child(dock, QStringLiteral("MsoCommandBar"), QStringLiteral("Worksheet Menu Bar")) : 0;
}

HWND GetHwnd(const QString &Caption, bool XFrame)
{
    // The order decides when several forms share a caption: the class chosen by XFrame wins over
    // the two others.
    for (const QString &cls : {XFrame ? QStringLiteral("ThunderXFrame") : QStringLiteral("ThunderDFrame"),
                               QStringLiteral("ThunderRT6DFrame"), QStringLiteral("ThunderFormDC")}) {
        if (const HWND form = FindWindowW(cls, Caption))
            return form;
    }
    return 0;
}

HWND GetHwndW(const QVariant &Caption, int XFrame)
{
    return GetHwnd(Caption.toString(), XFrame != 0);
}

HWND GetHwndOfTarget(const QVariant &Target, int XFrame)
{
    return guarded([&] {
        QString caption;
        if (isObject(Target)) {
            ResetDispArgs();
            QVariant hwnd;
            // Calls DispGetProperty directly because a missing hwnd is no error here; property
            // would throw and the caption would never be tried.
            if (DispGetProperty(Target, hwnd, QStringLiteral("hwnd"), 0))
                return handleOf(hwnd);
            caption = property(Target, QStringLiteral("Caption")).toString();
        } else {
            caption = Target.toString();
        }
        return GetHwndW(caption, XFrame);
    });
}

HWND GetHwndWhenChoose(const QVariant &App, int Selector)
{
    switch (Selector) {
    case 0: return GetHwndAppStatus(App);
    case 1: return GetHwndFml();
    case 2: return GetHwndMenubar();
    case 3: return GetHwndTraybar();
    case 4: return GetHwndTrayClock();
    case 5: return GetHwndTrayIcon();
    // Any other number is taken as a handle: selector 65552 answers window 65552 without checking
    // that it exists.
    default: return HWND(Selector);
    }
}

HWND GetHwndWhenChooseTarget(const QVariant &Target, int Selector)
{
    // A text goes to the form search by caption. A target that is neither text nor object serves
    // as App for the selector.
    if (Target.typeId() == QMetaType::QString)
        return GetHwndW(Target, 0);
    if (isObject(Target))
        return GetHwndOfTarget(Target, 0);
    return GetHwndWhenChoose(Target, Selector);
}

bool IsUserFormWindow(HWND Window)
{
    return GetClassName(Window) == QLatin1String("ThunderDFrame");
}

} // namespace WindowUtils
