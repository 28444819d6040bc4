#include "platform/core/ProcessSetup.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

#include <csignal>

namespace qor {

void PrepareProcessEnvironment()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    // A write past the process's file size limit fails with an error that the writer reports,
    // instead of ending the program with whatever it was saving half written.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace qor
