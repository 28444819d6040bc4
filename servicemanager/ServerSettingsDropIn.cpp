#include "servicemanager/ServerSettingsDropIn.h"

#include "platform/dac/DataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

QList<TServerSetting> RequiredServerSettings()
{
    return {{QStringLiteral("lower_case_table_names = 1"), QStringLiteral("lower_case_table_names"), QStringLiteral("1")},
            {QStringLiteral("character-set-server = utf8mb3"), QStringLiteral("character_set_server"), QStringLiteral("utf8mb3")},
            {QStringLiteral("collation-server = utf8mb3_unicode_ci"), QStringLiteral("collation_server"),
             QStringLiteral("utf8mb3_unicode_ci")},
            {QStringLiteral("max_allowed_packet = 64M"), QStringLiteral("max_allowed_packet"), QStringLiteral("67108864")},
            {QStringLiteral("explicit_defaults_for_timestamp = OFF"), QStringLiteral("explicit_defaults_for_timestamp"),
             QStringLiteral("0")}};
}

QList<TServerSetting> MismatchedServerSettings(dac::Connection &server)
{
    QList<TServerSetting> mismatched;
    for (const TServerSetting &s : RequiredServerSettings()) {
        // The names are the fixed ones above, never outside text.
        auto row = server.Query(QStringLiteral("SELECT @@GLOBAL.%1").arg(s.Variable));
        QString value = row->Eof() ? QString() : row->Fields(0).AsString();
        // MySQL 8 and older servers name the character set utf8 where MariaDB says utf8mb3.
        value.replace(QStringLiteral("utf8_"), QStringLiteral("utf8mb3_"));
        if (value == u"utf8")
            value = QStringLiteral("utf8mb3");
        if (value.compare(s.Value, Qt::CaseInsensitive) != 0)
            mismatched << s;
    }
    return mismatched;
}

QString ServerSettingsDropInText()
{
    QString text = QStringLiteral("# Written by Dovrane: the settings the qorvelmar client needs.\n[mysqld]\n");
    for (const TServerSetting &s : RequiredServerSettings())
        text += s.Option + u'\n';
    return text;
}

bool WriteServerSettingsDropIn(const QString &path, svc::CommandRunner &runner)
{
    const QByteArray text = ServerSettingsDropInText().toUtf8();
    if (QFileInfo(QFileInfo(path).absolutePath()).isWritable()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    } else {
        QTemporaryFile staged;
        if (!staged.open() || staged.write(text) != text.size() || !staged.flush())
            return false;
        const QStringList install{QStringLiteral("install"), QStringLiteral("-m"), QStringLiteral("0644"),
                                  QStringLiteral("--"), staged.fileName(), path};
        if (!runner.run(svc::Elevated(install, svc::RunningAsRoot()), 120000).ok())
            return false;
    }
    QFile check(path);
    return check.open(QIODevice::ReadOnly) && check.readAll() == text;
}
