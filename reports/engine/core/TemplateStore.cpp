#include "reports/engine/core/TemplateStore.h"

#include "platform/core/QorError.h"
#include "platform/core/WholeFile.h"
#include "platform/win/NativePath.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportTemplateWriter.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorSessionInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Why what stands at path cannot be trusted as the user's own folder (or file): a link, not a
// folder (not a plain file), another user's, or writable by others. Empty when it can be, or when
// nothing is there (missing set).
QString Untrusted(const QString &path, bool folder, bool &missing)
{
    struct stat st {};
    missing = false;
    if (::lstat(Encoded(path).constData(), &st) != 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        return missing ? QString() : QStringLiteral("không đọc được");
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("là một liên kết");
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return folder ? QStringLiteral("không phải là một thư mục") : QStringLiteral("không phải là một tệp thường");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("thuộc về một người dùng khác");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("người dùng khác ghi được vào đó");
    return {};
}

// A folder above the user's folder that cannot be trusted to hold it: another user's (but the
// system's), or one another user can write without the sticky bit that keeps him from renaming
// what is not his, as /tmp has; such a user could put a folder of his in place of the user's.
// Folders not there yet are passed over. Its why is empty when every folder up to the root can
// be trusted.
struct UntrustedFolder
{
    QString folder;
    QString why;
};
UntrustedFolder UntrustedAbove(const QString &folder)
{
    for (QString above = QFileInfo(folder).absolutePath();; above = QFileInfo(above).absolutePath()) {
        struct stat st {};
        if (::stat(Encoded(above).constData(), &st) == 0) {
            if (st.st_uid != ::geteuid() && st.st_uid != 0)
                return {above, QStringLiteral("thuộc về một người dùng khác")};
            if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
                return {above, QStringLiteral("người dùng khác ghi được vào đó")};
        } else if (errno != ENOENT) {
            return {above, QStringLiteral("không đọc được")};
        }
        if (above == QDir::rootPath())
            return {};
    }
}

// Makes the folders missing on the way to folder, each the user's alone whatever the umask.
bool MakePrivatePath(const QString &folder)
{
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !QFileInfo::exists(parent) && !MakePrivatePath(parent))
        return false;
    return ::mkdir(Encoded(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// The folders from the user's folder down to the one that holds the user's copy path, outermost first.
QStringList FoldersDownTo(const QString &userCopy)
{
    const QString root = UserFolderSetting();
    QStringList folders{root};
    const QStringList parts = userCopy.mid(root.size() + 1).split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        folders.append(folders.last() + u'/' + parts[i]);
    return folders;
}

// The user's own copy of the template named path, whether it is trusted and why not; nothing when
// there is none.
TemplateSource UserCopyOf(const QString &path)
{
    const QString user = UserTemplatePath(path);
    if (user == QDir::cleanPath(QFileInfo(win::NativePath(path)).absoluteFilePath()))
        return {};
    const auto notUsed = [&user](const QString &what, const QString &why) {
        return TemplateSource{QString(), false,
                              QStringLiteral("Bản mẫu in riêng \"%1\" không được dùng vì %2 %3; chương trình in theo mẫu in của chính nó.")
                                  .arg(user, what, why)};
    };
    bool missing = false;
    if (const UntrustedFolder above = UntrustedAbove(UserFolderSetting()); !above.why.isEmpty()) {
        struct stat st {};
        if (::lstat(Encoded(user).constData(), &st) != 0)
            return {};   // nothing there to pass over
        return notUsed(QStringLiteral("thư mục \"%1\"").arg(above.folder), above.why);
    }
    for (const QString &folder : FoldersDownTo(user)) {
        const QString why = Untrusted(folder, true, missing);
        if (missing)
            return {};
        if (!why.isEmpty()) {
            struct stat st {};
            if (::lstat(Encoded(user).constData(), &st) != 0)
                return {};   // nothing there to pass over
            return notUsed(QStringLiteral("thư mục \"%1\"").arg(folder), why);
        }
    }
    const QString why = Untrusted(user, false, missing);
    if (missing)
        return {};
    if (!why.isEmpty())
        return notUsed(QStringLiteral("tệp đó"), why);
    return TemplateSource{user, true, QString()};
}

// Makes the folders from the user's folder down to the one that is to hold target, each the
// user's alone, and refuses one the user cannot trust. No link is followed.
void MakeTrustedFolders(const QString &target)
{
    const QStringList folders = FoldersDownTo(target);
    const QString above = QFileInfo(folders.first()).absolutePath();
    if (const UntrustedFolder up = UntrustedAbove(folders.first()); !up.why.isEmpty())
        throw qor::Error(QStringLiteral("Không lưu mẫu in vào thư mục \"%1\": thư mục \"%2\" ở trên nó %3.")
                             .arg(folders.first(), up.folder, up.why));
    if (!MakePrivatePath(above))
        throw qor::Error(QStringLiteral("Không tạo được thư mục \"%1\" để lưu mẫu in.").arg(above));
    for (const QString &folder : folders) {
        if (::mkdir(Encoded(folder).constData(), 0700) != 0 && errno != EEXIST)
            throw qor::Error(QStringLiteral("Không tạo được thư mục \"%1\" để lưu mẫu in: %2.").arg(folder, qor::FileErrorText(errno)));
        bool missing = false;
        const QString why = Untrusted(folder, true, missing);
        if (!why.isEmpty() || missing)
            throw qor::Error(QStringLiteral("Không lưu mẫu in vào thư mục \"%1\": thư mục đó %2.")
                                 .arg(folder, missing ? QStringLiteral("không tạo được") : why));
    }
}

// A save into the user's folder never writes over a copy there that is passed over at reading
// (another user's, or one others can write): it is the user's own work, and the program's
// template was printed instead of it. The save is refused, saying why and how to make the copy
// one the program reads. What is no plain file is refused when the save would write it.
void RefuseUntrustedCopy(const QString &target)
{
    struct stat st {};
    if (::lstat(Encoded(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    bool missing = false;
    const QString why = Untrusted(target, false, missing);
    if (why.isEmpty())
        return;
    const QString how = st.st_uid != ::geteuid()
                            ? QStringLiteral("chép nó thành tệp của chính bạn (cp \"%1\" \"%1.moi\" rồi mv \"%1.moi\" \"%1\")").arg(target)
                            : QStringLiteral("bỏ quyền ghi của người khác (chmod go-w \"%1\")").arg(target);
    throw qor::Error(QStringLiteral("Không lưu mẫu in vào \"%1\": bản mẫu in riêng ở đó không được dùng vì tệp đó %2, nên "
                                    "chương trình không ghi đè lên nó. Để chương trình dùng bản đó, hãy %3 rồi mở lại mẫu in.")
                         .arg(target, why, how));
}

} // namespace

namespace {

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
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))   // a relative path would follow the working folder
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data) + QStringLiteral("/Tavrin/") + AppIdentity().AppShortName;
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

TemplateSource TemplateToRead(const QString &path)
{
    TemplateSource source = UserCopyOf(path);
    if (!source.userCopy)
        source.file = win::NativePath(path);
    return source;
}

QString TemplateFileToRead(const QString &path)
{
    return TemplateToRead(path).file;
}

QByteArray ReadTemplateBytes(const TemplateSource &source, const QString &shownName)
{
    const QString cannot = QStringLiteral("Không đọc được tệp mẫu in \"%1\".").arg(shownName);
    const int fd = ::open(Encoded(source.file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (source.userCopy ? O_NOFOLLOW : 0));
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        throw qor::Error(cannot);
    }
    if (st.st_size > MaxTemplateBytes) {
        ::close(fd);
        throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" lớn %2 KB, quá %3 KB mà một mẫu in được có.")
                             .arg(shownName, QString::number((st.st_size + 1023) / 1024), QString::number(MaxTemplateBytes / 1024)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw qor::Error(cannot);
    }
    return file.read(MaxTemplateBytes + 1);
}


QStringList TemplatePictureFolders(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    QStringList folders{folder};
    if (!name.isEmpty()) {
        const TemplateSource own = UserCopyOf(folder + u'/' + QFileInfo(QString(name).replace(u'\\', u'/')).fileName());
        if (own.userCopy)
            folders.prepend(QFileInfo(own.file).absolutePath());
    }
    return folders;
}

void StoreTemplate(const QString &path, const QByteArray &bytes)
{
    const QString target = win::NativePath(UserTemplatePath(path));
    const QString backup = TemplateBackupPath(target);
    const QString unchanged = QStringLiteral(" Mẫu in \"%1\" và bản cũ \"%2\" vẫn như trước khi lưu.").arg(target, backup);
    try {
        // What is saved must be read again.
        if (bytes.size() > MaxTemplateBytes)
            throw qor::Error(QStringLiteral("Không lưu được mẫu in: mẫu in lớn %1 KB, quá %2 KB mà một mẫu in được có.")
                                 .arg(QString::number((bytes.size() + 1023) / 1024), QString::number(MaxTemplateBytes / 1024)));
        if (target != QDir::cleanPath(QFileInfo(win::NativePath(path)).absoluteFilePath())) {
            MakeTrustedFolders(target);
            RefuseUntrustedCopy(target);
        } else if (const QString folder = QFileInfo(target).absolutePath(); !QDir().mkpath(folder))
            throw qor::Error(QStringLiteral("Không tạo được thư mục \"%1\" để lưu mẫu in.").arg(folder));
        const TemplateSource source = TemplateToRead(path);
        std::optional<QByteArray> previous;
        if (QFileInfo::exists(source.file))
            previous = ReadTemplateBytes(source, source.file);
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
