/*
 * Keeps one message handler for the whole program and passes messages to it.
 */
#include "db/QorDbMessages.h"

#include <QtGlobal>

namespace {

TQorMessageHandler &handler()
{
    // Created at first use, so a handler can be installed even while other globals are being
    // built.
    static TQorMessageHandler h;
    return h;
}

} // namespace

TQorMessageHandler SetDbMessageHandler(TQorMessageHandler AHandler)
{
    TQorMessageHandler previous = std::move(handler());
    handler() = std::move(AHandler);
    return previous;
}

int DbMsgBox(const QString &AText, int AFlags, const QString &ATitle)
{
    if (handler())
        return handler()(AText, AFlags, ATitle);
    qWarning("%s", qUtf8Printable(AText));
    return 0;
}
