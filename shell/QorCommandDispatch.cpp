/*
 * Holds two replaceable functions, one that runs commands and one that tells whether a command can
 * open, and supplies the answer when either is empty. With no dispatcher a command shows a message
 * and fails; with no availability test every command counts as available.
 */
#include "shell/QorCommandDispatch.h"

#include "controls/QorMsgBox.h"
#include "platform/win/WinMessages.h"

#include <utility>

namespace {

// Empty while the default is in place.
TQorCommandDispatcher &dispatcher()
{
    // Constructed at the first call, so a dispatcher may be set even during static initialisation.
    static TQorCommandDispatcher current;
    return current;
}

TQorCommandAvailable &available()
{
    static TQorCommandAvailable current;
    return current;
}

} // namespace

void SetCommandAvailable(TQorCommandAvailable AAvailable)
{
    available() = std::move(AAvailable);
}

bool CommandAvailable(int ACommandID)
{
    const TQorCommandAvailable current = available();
    return !current || current(ACommandID);
}

QString NotAvailableMessage()
{
    return QStringLiteral("Chức năng này chưa có trong phiên bản này.");
}

TQorCommandDispatcher SetCommandDispatcher(TQorCommandDispatcher ADispatcher)
{
    return std::exchange(dispatcher(), std::move(ADispatcher));
}

bool CommandDispatcherInPlace()
{
    return bool(dispatcher());
}

bool DispatchCommand(QWidget *AMainWindow, const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &ABeforeShow,
                     QWidget *&AForm)
{
    // Cleared first, so that the caller gets null on the default path too.
    AForm = nullptr;
    // A copy: the dispatcher may put another in place while it runs.
    const TQorCommandDispatcher current = dispatcher();
    if (!current) {
        MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
        return false;
    }
    return current(AMainWindow, ACommandInfo, ABeforeShow, AForm);
}
