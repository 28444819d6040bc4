#include "reports/engine/core/TemplateStore.h"

#include "platform/core/QorError.h"
#include "platform/core/WholeFile.h"
#include "platform/win/NativePath.h"
#include "platform/win/ShellFolders.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportTemplateWriter.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorSessionInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <unistd.h>

namespace rpt {

namespace {

QString &UserFolderSetting()
{
    static QString folder;
    return folder;
}

// The program folder as the settings record holds it, cleaned, with one trailing "/".
QString ProgramFolderPrefix()
{
    const QString folder = SessionInfo[ProgramFolder].toString();
    if (folder.isEmpty())
        return {};
    return QDir::cleanPath(folder) + u'/';
}

// The bytes of a file, or nothing when it cannot be read.
std::optional<QByteArray> FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The user's own copy of the template named path as found on the disk; empty when there is none.
QString ExistingUserCopy(const QString &path)
{
    const QString user = UserTemplatePath(path);
    if (user == QDir::cleanPath(QFileInfo(win::NativePath(path)).absoluteFilePath()))
        return {};
    const QString found = win::NativePath(user);
    return QFileInfo(found).isFile() ? found : QString();
}

// The backup as it was before a save, kept under a second name while the new one takes its
// place, so that a save that fails after that step leaves it as it was (or gone again, when there
// was none).
class BackupKeeper
{
public:
    explicit BackupKeeper(const QString &backup) : m_backup(QFile::encodeName(backup))
    {
        m_existed = QFileInfo::exists(backup);
        m_kept = m_backup + ".keep";
        ::unlink(m_kept.constData());
        if (!m_existed || ::link(m_backup.constData(), m_kept.constData()) != 0)
            m_kept.clear();
    }
    ~BackupKeeper()
    {
        if (!m_kept.isEmpty())
            ::unlink(m_kept.constData());
    }
    void PutBack()
    {
        if (!m_existed)
            ::unlink(m_backup.constData());
        else if (!m_kept.isEmpty() && ::rename(m_kept.constData(), m_backup.constData()) == 0)
            m_kept.clear();
    }

private:
    QByteArray m_backup;
    QByteArray m_kept;
    bool m_existed = false;
};

} // namespace

void SetUserTemplateFolder(const QString &folder)
{
    UserFolderSetting() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString UserTemplateFolder()
{
    return UserFolderSetting();
}

QString DefaultUserTemplateFolder()
{
    const QString data = win::SpecialFolderPath(win::CSIDL_LOCAL_APPDATA);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/Tavrin/") + AppIdentity().AppShortName;
}

QString UserTemplatePath(const QString &path)
{
    const QString native = QDir::cleanPath(QFileInfo(win::NativePath(path)).absoluteFilePath());
    const QString program = ProgramFolderPrefix();
    const QString user = UserTemplateFolder();
    if (user.isEmpty() || program.isEmpty() || !native.startsWith(program))
        return native;
    return user + u'/' + native.mid(program.size());
}

QString TemplateFileToRead(const QString &path)
{
    const QString own = ExistingUserCopy(path);
    return own.isEmpty() ? win::NativePath(path) : own;
}

QStringList TemplatePictureFolders(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    QStringList folders{folder};
    if (!name.isEmpty()) {
        const QString own = ExistingUserCopy(folder + u'/' + QFileInfo(QString(name).replace(u'\\', u'/')).fileName());
        if (!own.isEmpty())
            folders.prepend(QFileInfo(own).absolutePath());
    }
    return folders;
}

void StoreTemplate(const QString &path, const QByteArray &bytes)
{
    const QString target = win::NativePath(UserTemplatePath(path));
    const QString backup = TemplateBackupPath(target);
    const QString unchanged = QStringLiteral(" Mẫu in \"%1\" và bản cũ \"%2\" vẫn như trước khi lưu.").arg(target, backup);
    try {
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder))
            throw qor::Error(QStringLiteral("Không tạo được thư mục \"%1\" để lưu mẫu in.").arg(folder));
        const QString source = TemplateFileToRead(path);
        std::optional<QByteArray> previous;
        if (QFileInfo::exists(source)) {
            previous = FileBytes(source);
            if (!previous)
                throw qor::Error(QStringLiteral("Không đọc được tệp mẫu in \"%1\" để giữ bản cũ.").arg(source));
        }
        // Both files are written whole before either replaces anything; a link (or anything but a
        // plain file) at either name is refused before anything is written there.
        qor::PendingFile saved(target, bytes, QStringLiteral("mẫu in \"%1\"").arg(target));
        // What is about to replace the template must be one the engine reads.
        Report probe;
        probe.LoadFromText(QString::fromUtf8(bytes), QFileInfo(win::NativePath(path)).absolutePath(), target);
        std::optional<qor::PendingFile> kept;
        if (previous)
            kept.emplace(backup, *previous, QStringLiteral("bản cũ \"%1\"").arg(backup));
        BackupKeeper oldBackup(backup);
        if (kept)
            kept->PutInPlace();
        try {
            saved.PutInPlace();
        } catch (...) {
            oldBackup.PutBack();
            throw;
        }
    } catch (const qor::Error &e) {
        throw qor::Error(e.text() + unchanged);
    }
}

} // namespace rpt
