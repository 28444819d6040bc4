#include "shell/QorCommandDispatch.h"

#include "controls/QorMsgBox.h"
#include "platform/win/WinMessages.h"

namespace {

bool notAvailable(QWidget *, const TQorCommandInfo &, const TProcBeforeShowForm &, QWidget *&AForm)
{
    AForm = nullptr;
    MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
    return false;
}

TQorCommandDispatcher &dispatcher()
{
    static TQorCommandDispatcher current = notAvailable;
    return current;
}

bool &dispatcherInPlace()
{
    static bool inPlace = false;
    return inPlace;
}

} // namespace

QString NotAvailableMessage()
{
    return QStringLiteral("Chức năng này chưa có trong phiên bản này.");
}

TQorCommandDispatcher SetCommandDispatcher(TQorCommandDispatcher ADispatcher)
{
    // The default answers as an empty dispatcher, so that putting it back puts the default back.
    TQorCommandDispatcher previous = dispatcherInPlace() ? dispatcher() : TQorCommandDispatcher();
    dispatcherInPlace() = bool(ADispatcher);
    dispatcher() = ADispatcher ? std::move(ADispatcher) : TQorCommandDispatcher(notAvailable);
    return previous;
}

bool CommandDispatcherInPlace()
{
    return dispatcherInPlace();
}

bool DispatchCommand(QWidget *AMainWindow, const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &ABeforeShow,
                     QWidget *&AForm)
{
    AForm = nullptr;
    return dispatcher()(AMainWindow, ACommandInfo, ABeforeShow, AForm);
}
