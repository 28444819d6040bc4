#pragma once
// The seam between the main window and the command dispatcher: the main window hands a command
// that has no tab yet to the dispatcher in place, which makes the command's form (or does the
// command's work) and answers whether it did. Until a dispatcher is in place, every command says
// that it is not available yet.
#include "db/QorTypes.h"

#include <functional>

class QWidget;

// AMainWindow: the window that asks. ABeforeShow: to run on a new form (with true) before it is
// shown, when given. AForm: the form made for the command, to become a tab; null when the command
// made none (it ran modally, or did its work without a form). Answers whether the command ran.
using TQorCommandDispatcher = std::function<bool(QWidget *AMainWindow, const TQorCommandInfo &ACommandInfo,
                                                 const TProcBeforeShowForm &ABeforeShow, QWidget *&AForm)>;

// Puts the dispatcher in place; an empty one puts the default back. Answers the one replaced
// (empty when it was the default).
TQorCommandDispatcher SetCommandDispatcher(TQorCommandDispatcher ADispatcher);

// Whether a dispatcher other than the default one is in place.
bool CommandDispatcherInPlace();

// Hands the command to the dispatcher in place.
bool DispatchCommand(QWidget *AMainWindow, const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &ABeforeShow,
                     QWidget *&AForm);

// Whether a command's form can open, asked before the main window opens commands of its own
// accord (the command centres at sign-in), so that it opens none that would only say that it is
// not available. Every command can until an answer is put in place; an empty one puts that back.
using TQorCommandAvailable = std::function<bool(int ACommandID)>;
void SetCommandAvailable(TQorCommandAvailable AAvailable);
bool CommandAvailable(int ACommandID);

// The message of a command or function whose form this version does not have yet.
QString NotAvailableMessage();
