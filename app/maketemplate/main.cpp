// Makes the template backup "sysdb.qrd" that a new company database is created from.
//
//   maketemplate --output FILE
//
// The database server and its administrator account come from the environment, as the env file
// of scripts/db-server gives them (QOR_DB_HOST, QOR_DB_PORT, QOR_ADMIN_USER,
// QOR_ADMIN_PASSWORD); unset values fall back to 127.0.0.1, 3306 and the program's built-in
// administrator account. The template is built in a private database of that server, which is
// dropped again whatever happens.
#include "db/QorBuiltinAccounts.h"
#include "db/QorDbMessages.h"
#include "db/QorTemplate.h"
#include "platform/core/ProcessSetup.h"
#include "platform/core/QorError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString environment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

void configure(TQorConnection &connection, const QString &database)
{
    const TQorAccount admin = AdminAccount();
    connection.Server = environment("QOR_DB_HOST", QStringLiteral("127.0.0.1"));
    connection.Port = environment("QOR_DB_PORT", QStringLiteral("3306")).toInt();
    connection.Username = environment("QOR_ADMIN_USER", admin.UserName);
    connection.Password = environment("QOR_ADMIN_PASSWORD", admin.Password);
    connection.Database = database;
}

} // namespace

int main(int argc, char *argv[])
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tạo tệp CSDL mẫu (sysdb.qrd) từ cấu trúc của chương trình."));
    parser.addHelpOption();
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Tệp mẫu cần tạo."), QStringLiteral("file"));
    parser.addOption(output);
    parser.process(app);
    if (!parser.isSet(output)) {
        err << "Thiếu --output: tên tệp mẫu cần tạo.\n";
        return 2;
    }
    const QString file = QFileInfo(parser.value(output)).absoluteFilePath();

    SetDbMessageHandler([&err](const QString &text, int flags, const QString &) {
        if (flags & MsgIconError)
            err << text << '\n';
        err.flush();
        return 0;
    });

    const QString database = QStringLiteral("qor_template_build_%1").arg(QCoreApplication::applicationPid());
    TQorConnection server;
    try {
        configure(server, QString());
        server.Open();
        server.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS `%1`;"
                                            "CREATE DATABASE `%1` CHARACTER SET utf8 COLLATE utf8_unicode_ci")
                                 .arg(database));
    } catch (const std::exception &e) {
        err << "Không kết nối được tới máy chủ CSDL: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }

    int result = 0;
    try {
        TQorConnection connection;
        configure(connection, database);
        connection.Open();
        BuildTemplateDatabase(connection);
        WriteTemplateBackup(connection, file);
        QTextStream(stdout) << "CSDL mẫu phiên bản " << TemplateStructureVersion() << ": " << file << '\n';
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        result = 1;
    }
    try {
        server.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
    } catch (const std::exception &e) {
        err << "Không xóa được CSDL tạm \"" << database << "\": " << QString::fromUtf8(e.what()) << '\n';
    }
    return result;
}
