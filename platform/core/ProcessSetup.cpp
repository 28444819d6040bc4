#include "platform/core/ProcessSetup.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

namespace qor {

void PrepareProcessEnvironment()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace qor
