#pragma once
// Finders of well-known windows of other programs: the office programs' main windows, bars and
// task panes, the taskbar's notification area and macro user forms. They search the windows this
// program can see, by the class names and texts those programs give their windows, and read an
// office application given as an automation object by late binding (Version, Caption, Hwnd,
// Name, ActiveDocument, ActiveWindow, hWndAccessApp). No office program or taskbar runs on this
// desktop, so each answers 0 (or its named fallback) unless such windows exist. None raises.
// Main thread only.
#include "platform/win/WinHandles.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace WindowUtils {

// The first window from Start on (Start itself, the windows below it and beside it, at most 100
// tried at each level) whose class name contains ClassPart and, when given, whose text contains
// CaptionPart; case-sensitive; an empty part matches nothing. Start 0 gives 0.
win::HWND FindHwnd(win::HWND Start, const QString &ClassPart, const std::optional<QString> &CaptionPart);

win::HWND GetHwndXLS();
win::HWND GetHwndXLS2(const QVariant &App);
win::HWND GetHwndInEXCEL2(const QVariant &App, const QVariant &Caption);
win::HWND GetHwndTaskPaneXLS(const QVariant &App, const QVariant &Caption);
win::HWND GetHwndInWord(const QVariant &App, const QVariant &What);
win::HWND GetHwndInAccess(const QVariant &App, const QVariant &What);
win::HWND GetHwndInPPT(const QVariant &App, const QVariant &What);
win::HWND GetHwndTaskPane(const QVariant &App, const QVariant &Caption);
win::HWND GetHwndTaskPaneClient(win::HWND Pane, const QVariant &Caption, int Version);
win::HWND GetHwndInXLS(const QString &ClassPart, const QString &CaptionPart, win::HWND Main);
win::HWND GetHwndStatusXLS(const QVariant &App);
win::HWND GetHwndStatusWord(const QVariant &App);
win::HWND GetHwndStatusAccess(const QVariant &App);
win::HWND GetHwndStatusPPT(const QVariant &App);
win::HWND GetHwndAppStatus(const QVariant &App);
win::HWND GetHwndShellTraybar();
win::HWND GetHwndTraybar();
win::HWND GetHwndTrayIcon();
win::HWND GetHwndTrayClock();
win::HWND GetHwndFml();
win::HWND GetHwndMenubar();
// A user form window by its exact caption: "ThunderXFrame" (XFrame) or "ThunderDFrame", then
// "ThunderRT6DFrame", then "ThunderFormDC".
win::HWND GetHwnd(const QString &Caption, bool XFrame);
win::HWND GetHwndW(const QVariant &Caption, int XFrame);
// The window of a user form given as an automation object (its hwnd, else its Caption) or as a
// caption; also how window arguments given as text or object become handles.
win::HWND GetHwndOfTarget(const QVariant &Target, int XFrame);
// Selector 0 the program's status bar, 1 the formula bar, 2 the menu bar, 3 the tray, 4 the
// clock, 5 the tray icons; any other selector is its own answer.
win::HWND GetHwndWhenChoose(const QVariant &App, int Selector);
// For the exports: a text target names a user form, an object follows GetHwndOfTarget.
win::HWND GetHwndWhenChooseTarget(const QVariant &Target, int Selector);
bool IsUserFormWindow(win::HWND Window);

} // namespace WindowUtils
