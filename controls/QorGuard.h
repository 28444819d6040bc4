#pragma once
// Qt does not let an exception pass through its event handlers, slots or timer callbacks: one
// that escaped would end the program. Every handler that can fail runs inside Guarded, which
// shows the error in the message box (error icon with the help flag) and returns, so the form
// stays usable.
#include <exception>
#include <functional>

class QString;

// Runs the handler; an exception it throws is shown and swallowed. Answers whether it ran to
// its end.
bool Guarded(const std::function<void()> &AHandler);

// The text of an exception as the user sees it (the known passwords are masked later, when the
// message box shows it).
QString ExceptionText(const std::exception &AError);

// Shows the exception that is being handled (call from inside a catch block).
void ShowCurrentException();

// Runs a step; an error it throws goes on as a plain qor::Error with the same text.
void RethrowPlain(const std::function<void()> &AStep);
