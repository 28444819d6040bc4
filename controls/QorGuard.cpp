/*
 * Turns exceptions into message boxes at the edge of event handlers; ShowCurrentException rethrows
 * the one being handled to learn its type.
 */
#include "controls/QorGuard.h"

#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"

#include <QString>

namespace {
constexpr std::uint32_t ErrorWithHelp = 0x4010;
}

QString ExceptionText(const std::exception &AError)
{
    if (const auto *error = dynamic_cast<const qor::Error *>(&AError))
        return error->text();
    return QString::fromUtf8(AError.what());
}

void ShowCurrentException()
{
    try {
        // Without an exception being handled, this ends the program.
        throw;
    } catch (const std::exception &error) {
        MsgBox(ExceptionText(error), ErrorWithHelp);
    } catch (...) {
        MsgBox(QStringLiteral("Lỗi không xác định."), ErrorWithHelp);
    }
}

bool Guarded(const std::function<void()> &AHandler)
{
    try {
        AHandler();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void RethrowPlain(const std::function<void()> &AStep)
{
    try {
        AStep();
    } catch (const std::exception &e) {
        // Only the text survives, not the original type; exceptions outside std::exception pass
        // through unchanged.
        throw qor::Error(QString::fromUtf8(e.what()));
    }
}
