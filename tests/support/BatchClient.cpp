/*
 * Runs SQL through the mariadb command-line client as its own process and returns the elapsed
 * milliseconds, client start and connection included. Both public overloads pass through one
 * helper, which reads the server and login from environment variables. A crash or non-zero exit of
 * the client ends the program through qFatal, so no time is returned for it.
 */
#include "BatchClient.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

namespace qortest {

namespace {

double timeBatchClientRun(const QString &ADatabase, const QString &ASql, const char *AAccount, const QStringList &AOptions,
                          const QString &AOutput)
{
    // Must outlive the client's run, since its destructor deletes the file the client reads its
    // login from.
    QTemporaryFile options;
    options.open();
    const QByteArray account(AAccount);
    // The temporary stream flushes when this statement ends, so the text is written before the
    // close. Account "QOR_APP" reads QOR_APP_USER and QOR_APP_PASSWORD.
    QTextStream(&options) << "[client]\nuser=\"" << qEnvironmentVariable(account + "_USER") << "\"\npassword=\""
                          << qEnvironmentVariable(account + "_PASSWORD") << "\"\n";
    options.close();
    QProcess p;
    p.setStandardOutputFile(AOutput.isEmpty() ? QProcess::nullDevice() : AOutput);
    // A text longer than one argument may be (128 KB on Linux) goes in on the client's input.
    const QByteArray sql = ASql.toUtf8();
    // Counted in UTF-8 bytes, not characters, because the argument limit is in bytes.
    const bool onInput = sql.size() >= 100000;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"),
            QStringList{QStringLiteral("--defaults-extra-file=") + options.fileName(), QStringLiteral("--batch"),
                        QStringLiteral("--protocol=tcp"), QStringLiteral("-h"), qEnvironmentVariable("QOR_DB_HOST"),
                        QStringLiteral("-P"), qEnvironmentVariable("QOR_DB_PORT"), QStringLiteral("-D"), ADatabase}
                + AOptions + (onInput ? QStringList() : QStringList{QStringLiteral("-e"), ASql}));
    if (onInput) {
        p.write(sql);
        // Marks the end of input; without it the client would keep reading and the unlimited wait
        // below would not return.
        p.closeWriteChannel();
    }
    p.waitForFinished(-1);
    // Nanoseconds to milliseconds: 2500000 becomes 2.5.
    const double elapsed = double(t.nsecsElapsed()) / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("mariadb failed: %s", p.readAllStandardError().constData());
    return elapsed;
}

} // namespace

double TimeBatchClient(const QString &ADatabase, const QString &ASql)
{
    // The empty output path sends the rows to the null device.
    return timeBatchClientRun(ADatabase, ASql, "QOR_APP", {}, QString());
}

double TimeBatchClient(const QString &ADatabase, const QString &ASql, const char *AAccount, const QStringList &AOptions,
                       const QString &AOutput)
{
    return timeBatchClientRun(ADatabase, ASql, AAccount, AOptions, AOutput);
}

} // namespace qortest
