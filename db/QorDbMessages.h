#pragma once
// How the database layer shows a message. Database code never opens a window itself: it hands
// the text to the handler the program installs (the message box with the program's button
// captions); tests install their own to read the messages.
#include <QString>

#include <functional>

// Type flags of the Windows message box that the database layer passes.
inline constexpr int MsgIconError = 16;
inline constexpr int MsgIconInformation = 64;
inline constexpr int MsgIconWarning = 48;

// Text, type flags, title (empty: the application's title); answers the pressed button's
// identifier (6 Yes, 7 No), 0 when nothing was shown.
using TQorMessageHandler = std::function<int(const QString &AText, int AFlags, const QString &ATitle)>;

// Installs the handler; answers the one it replaces (empty when none was installed).
TQorMessageHandler SetDbMessageHandler(TQorMessageHandler AHandler);

// Shows the message through the installed handler. Without a handler the text goes to the
// program's log and the answer is 0.
int DbMsgBox(const QString &AText, int AFlags, const QString &ATitle = QString());
