/*
 * Compares the running server's variables with a fixed list of values the client needs, and writes
 * that list as an option file. One list serves both ways: MismatchedServerSettings queries each
 * variable, and ServerSettingsDropInText turns the same entries into a [mysqld] section.
 * WriteServerSettingsDropIn puts the text in place once CheckDropInPath has accepted the path,
 * either directly or through an elevated install command, and reads it back.
 */
#include "servicemanager/ServerSettingsDropIn.h"

#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "platform/service/NoFollowFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

QList<TServerSetting> RequiredServerSettings()
{
    // Each entry holds the option line for the file, the variable to query and the value as the
    // server reports it, which can differ in form: 64M is 64 * 1024 * 1024 = 67108864, and OFF
    // reads as 0.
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
        // No row gives an empty string, which matches no required value and so counts as a
        // mismatch.
        QString value = row->Eof() ? QString() : row->Fields(0).AsString();
        // MySQL 8 and older servers name the character set utf8 where MariaDB says utf8mb3.
        value.replace(QStringLiteral("utf8_"), QStringLiteral("utf8mb3_"));
        // The bare name has no underscore, so the replacement above misses it. That one turns
        // utf8_unicode_ci into utf8mb3_unicode_ci; utf8mb4 is touched by neither and stays a
        // mismatch.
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

QStringList ServerConfigFolders()
{
    return {QStringLiteral("/etc/mysql/conf.d"), QStringLiteral("/etc/mysql/mariadb.conf.d"), QStringLiteral("/etc/my.cnf.d")};
}

void CheckDropInPath(const QString &path, const QStringList &configFolders)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash > 0 ? path.left(slash) : QString();
    const QString name = path.mid(slash + 1);
    bool inside = false;
    // Only a direct child of a listed folder counts: /etc/my.cnf.d/a.cnf passes,
    // /etc/my.cnf.d/sub/a.cnf does not. cleanPath on both sides evens out a trailing slash.
    for (const QString &f : configFolders)
        inside = inside || QDir::cleanPath(folder) == QDir::cleanPath(f);
    if (!svc::PlainAbsolutePath(path) || !inside)
        throw qor::Error(QStringLiteral("Tệp DROPINFILE \"%1\" phải nằm ngay trong một thư mục cấu hình của máy chủ CSDL "
                                        "(%2).")
                             .arg(path, configFolders.join(QStringLiteral(", "))));
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*\\.cnf$"));
    if (!plainName.match(name).hasMatch())
        throw qor::Error(QStringLiteral("Tên tệp DROPINFILE \"%1\" không hợp lệ: tên chỉ gồm chữ, số, \".\", \"_\", \"-\" "
                                        "và có đuôi \".cnf\".")
                             .arg(name));
    if (svc::PathCrossesSymlink(path))
        throw qor::Error(QStringLiteral("Tệp DROPINFILE \"%1\" là hoặc đi qua một liên kết tượng trưng (symlink): chương "
                                        "trình không ghi theo liên kết.")
                             .arg(path));
}

bool WriteServerSettingsDropIn(const QString &path, svc::CommandRunner &runner, const QStringList &configFolders)
{
    // Checked again when writing, since a link may have been put in the path after the settings
    // were checked. A bad path throws, while a failed write returns false.
    CheckDropInPath(path, configFolders);
    const QByteArray text = ServerSettingsDropInText().toUtf8();
    const QFileInfo info(path);
    if (QFileInfo(info.path()).isWritable()) {
        if (!svc::ReplaceFileNoFollow(info.path(), info.fileName(), text, 0644))
            return false;
    } else {
        // install replaces the name itself (it unlinks it first), it does not write through a link.
        QTemporaryFile staged;
        // install is another process and reads the file by name, so the text must be flushed
        // before it runs; staged is deleted only when this block ends.
        if (!staged.open() || staged.write(text) != text.size() || !staged.flush())
            return false;
        const QStringList install{QStringLiteral("install"), QStringLiteral("-m"), QStringLiteral("0644"),
                                  QStringLiteral("--"), staged.fileName(), path};
        if (!runner.run(svc::Elevated(install, svc::RunningAsRoot()), 120000).ok())
            return false;
    }
    // Success means the file reads back byte for byte as the text, whichever of the two ways wrote
    // it.
    QFile check(path);
    return check.open(QIODevice::ReadOnly) && check.readAll() == text;
}
