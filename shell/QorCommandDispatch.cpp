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

} // namespace

QString NotAvailableMessage()
{
    return QStringLiteral("Chức năng này chưa có trong phiên bản này.");
}

TQorCommandDispatcher SetCommandDispatcher(TQorCommandDispatcher ADispatcher)
{
    TQorCommandDispatcher previous = dispatcher();
    dispatcher() = ADispatcher ? std::move(ADispatcher) : TQorCommandDispatcher(notAvailable);
    return previous;
}

bool DispatchCommand(QWidget *AMainWindow, const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &ABeforeShow,
                     QWidget *&AForm)
{
    AForm = nullptr;
    return dispatcher()(AMainWindow, ACommandInfo, ABeforeShow, AForm);
}
