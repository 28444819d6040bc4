#include "BatchClient.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

namespace qortest {

double TimeBatchClient(const QString &ADatabase, const QString &ASql)
{
    QTemporaryFile options;
    options.open();
    QTextStream(&options) << "[client]\nuser=\"" << qEnvironmentVariable("QOR_APP_USER") << "\"\npassword=\""
                          << qEnvironmentVariable("QOR_APP_PASSWORD") << "\"\n";
    options.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--defaults-extra-file=") + options.fileName(), QStringLiteral("--batch"),
             QStringLiteral("--protocol=tcp"), QStringLiteral("-h"), qEnvironmentVariable("QOR_DB_HOST"),
             QStringLiteral("-P"), qEnvironmentVariable("QOR_DB_PORT"), QStringLiteral("-D"), ADatabase,
             QStringLiteral("-e"), ASql});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace qortest
