// The window finders over windows made to look like the office programs' and the taskbar's, and
// their answers where no such window exists (as on this desktop).
#include "TestDispatch.h"

#include "platform/win/WinHandles.h"
#include "util/QorLateBinding.h"
#include "util/QorWindowFinders.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace WindowUtils;

namespace {

// Builds a widget that stands in for a native window: its class name and title are what the
// finders have to match. With a parent the widget is deleted by that parent; without one it is a
// top-level window which the caller must own, so the tests hold those in a unique_ptr.
QWidget *window(QWidget *parent, const QString &className, const QString &text = QString())
{
    auto *w = new QWidget(parent);
    win::SetClassName(w, className);
    w->setWindowTitle(text);
    return w;
}

} // namespace

TEST(WindowFindersTest, WithoutOfficeWindowsOrATaskbarEveryFinderAnswersZero)
{
    const QVariant app; // no application object
    EXPECT_EQ(GetHwndXLS(), 0u);
    EXPECT_EQ(GetHwndXLS2(app), 0u);
    EXPECT_EQ(GetHwndFml(), 0u);
    EXPECT_EQ(GetHwndMenubar(), 0u);
    EXPECT_EQ(GetHwndInWord(app, QString()), 0u);
    EXPECT_EQ(GetHwndInAccess(app, QStringLiteral("OStatbar")), 0u);
    EXPECT_EQ(GetHwndInPPT(app, QString()), 0u);
    EXPECT_EQ(GetHwndShellTraybar(), 0u);
    EXPECT_EQ(GetHwndTraybar(), 0u);
    EXPECT_EQ(GetHwndTrayIcon(), 0u);
    EXPECT_EQ(GetHwndTrayClock(), 0u);
    EXPECT_EQ(GetHwndAppStatus(app), 0u);
    EXPECT_EQ(GetHwnd(QStringLiteral("Form1"), false), 0u);
    EXPECT_EQ(GetHwndInXLS(QStringLiteral("EXCEL"), QString(), 0), 0u);
    // A number given as the application is a window handle; a selector outside the table is
    // its own answer.
    EXPECT_EQ(GetHwndXLS2(QVariant(4242)), 4242u);
    EXPECT_EQ(GetHwndWhenChoose(app, 7), 7u);
}

TEST(WindowFindersTest, FindHwndMatchesClassAndCaptionPartsCaseSensitively)
{
    // The nesting is tray, notify area, pager, toolbar, with the clock beside the pager. Only the
    // outermost window is owned here; the others go with it.
    std::unique_ptr<QWidget> top(window(nullptr, QStringLiteral("Shell_TrayWnd")));
    QWidget *notify = window(top.get(), QStringLiteral("TrayNotifyWnd"));
    QWidget *pager = window(notify, QStringLiteral("SysPager"));
    QWidget *icons = window(pager, QStringLiteral("ToolbarWindow32"), QStringLiteral("Notification Area"));
    QWidget *clock = window(notify, QStringLiteral("TrayClockWClass"));
    const win::HWND start = win::HandleOf(top.get());

    // "Toolbar" is just a part of "ToolbarWindow32", and the match lies three levels below the
    // start, so the search goes down through the descendants. A caption of nullopt puts no
    // condition on the caption.
    EXPECT_EQ(FindHwnd(start, QStringLiteral("Toolbar"), std::nullopt), win::HandleOf(icons));
    EXPECT_EQ(FindHwnd(start, QStringLiteral("ToolbarWindow32"), QStringLiteral("Area")), win::HandleOf(icons));
    EXPECT_EQ(FindHwnd(start, QStringLiteral("toolbar"), std::nullopt), 0u);
    // An empty caption is not the same as nullopt: it is a condition, and the toolbar captioned
    // "Notification Area" does not meet it.
    EXPECT_EQ(FindHwnd(start, QStringLiteral("ToolbarWindow32"), QString()), 0u);
    EXPECT_EQ(FindHwnd(start, QString(), std::nullopt), 0u);
    EXPECT_EQ(FindHwnd(0, QStringLiteral("Tray"), std::nullopt), 0u);

    // The taskbar's parts through their chains.
    EXPECT_EQ(GetHwndShellTraybar(), start);
    EXPECT_EQ(GetHwndTraybar(), win::HandleOf(notify));
    EXPECT_EQ(GetHwndTrayIcon(), win::HandleOf(icons));
    EXPECT_EQ(GetHwndTrayClock(), win::HandleOf(clock));
    // Selector 4 leads to the clock; the empty application does no harm, as this window is found
    // without one.
    EXPECT_EQ(GetHwndWhenChoose(QVariant(), 4), win::HandleOf(clock));
}

TEST(WindowFindersTest, OfficeApplicationsAreReadByLateBinding)
{
    // The caption holds both the document name and the application name that the automation
    // objects below answer with.
    std::unique_ptr<QWidget> word(window(nullptr, QStringLiteral("OpusApp"), QStringLiteral("Hop dong.docx - Microsoft Word")));
    QWidget *documentArea = window(word.get(), QStringLiteral("_WwC"));
    QWidget *dock = window(word.get(), QStringLiteral("MsoCommandBarDock"));
    QWidget *pane = window(dock, QStringLiteral("MsoCommandBar"), QStringLiteral("Task Pane"));

    // The list gives the member names the object recognises, the properties table gives their
    // values. A name must be in both: one missing from the list gets DISP_E_UNKNOWNNAME, one
    // missing from the table reads as an empty QVariant.
    auto *document = new TestDispatch({QStringLiteral("Name")});
    document->properties.insert(QStringLiteral("Name"), QStringLiteral("Hop dong.docx"));
    auto *app = new TestDispatch({QStringLiteral("ActiveDocument"), QStringLiteral("Name"), QStringLiteral("Version")});
    app->properties.insert(QStringLiteral("ActiveDocument"), com::VariantFromDispatch(document));
    app->properties.insert(QStringLiteral("Name"), QStringLiteral("Microsoft Word"));
    app->properties.insert(QStringLiteral("Version"), QStringLiteral("16.0"));
    const QVariant App = com::VariantFromDispatch(app);

    // An empty name asks for the main window itself. The next two lines reach a descendant by its
    // class, then by its caption, since the pane's class is MsoCommandBar.
    EXPECT_EQ(GetHwndInWord(App, QString()), win::HandleOf(word.get()));
    EXPECT_EQ(GetHwndInWord(App, QStringLiteral("_WwC")), win::HandleOf(documentArea));
    EXPECT_EQ(GetHwndInWord(App, QStringLiteral("Task Pane")), win::HandleOf(pane));
    // A part that is not there gives 0, with no fallback to the main window.
    EXPECT_EQ(GetHwndInWord(App, QStringLiteral("OStatbar")), 0u);
    EXPECT_EQ(GetHwndStatusWord(App), 0u);
    EXPECT_EQ(GetHwndTaskPane(App, QStringLiteral("Task Pane")), win::HandleOf(pane));

    // An application older than version 10 has no task panes.
    app->properties.insert(QStringLiteral("Version"), QStringLiteral("9.0"));
    EXPECT_EQ(GetHwndTaskPane(App, QStringLiteral("Task Pane")), 0u);

    // A user form given as an object: its hwnd, else its caption.
    std::unique_ptr<QWidget> form(window(nullptr, QStringLiteral("ThunderDFrame"), QStringLiteral("Chọn hàng")));
    // Only Caption is known here, so asking this object for its window handle fails and the
    // caption has to find the form.
    auto *userForm = new TestDispatch({QStringLiteral("Caption")});
    userForm->properties.insert(QStringLiteral("Caption"), QStringLiteral("Chọn hàng"));
    EXPECT_EQ(GetHwndOfTarget(com::VariantFromDispatch(userForm), 0), win::HandleOf(form.get()));
    // A plain text is taken as the caption, so the same form is found without an automation
    // object.
    EXPECT_EQ(GetHwndOfTarget(QStringLiteral("Chọn hàng"), 0), win::HandleOf(form.get()));
    EXPECT_EQ(GetHwndWhenChooseTarget(QStringLiteral("Chọn hàng"), 3), win::HandleOf(form.get()));
    EXPECT_TRUE(IsUserFormWindow(win::HandleOf(form.get())));
    EXPECT_FALSE(IsUserFormWindow(win::HandleOf(word.get())));

    ResetDispArgs();
    // TestDispatch has a protected destructor, so these objects cannot be deleted directly; the
    // test gives back its own references through Release.
    userForm->Release();
    app->Release();
    document->Release();
}
