/*
 * Finds pictures for QR codes on disk or on the web, with a null image as the one sign of failure.
 * LoadQRPicture sends web links to DownloadQRPicture and resolves other paths to an existing file.
 * CachedBankLogo looks in the user's QR folder first and downloads only when the logo is missing
 * there, storing what it fetched for the next call.
 */
#include "reports/engine/qrcode/QorQRPictures.h"
#include "platform/win/ShellFolders.h"
#include "reports/engine/qrcode/QorHttpGet.h"
#include "util/QorNetworkHost.h"
#include "util/QorUtilsPaths.h"
#include "util/QorUtilsText.h"
#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 maxPictureBytes = 4 * 1024 * 1024;

bool isWebLink(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The existing file a path names, each part matched without regard to letter case when the
// exact name does not exist; empty when there is none.
QString existingFile(const QString &path)
{
    if (QFileInfo(path).isFile())
        return path;
    // Walks the path one part at a time, correcting each name against the folder found so far.
    // With "/pics/logo.png" on disk, "/Pics/Logo.PNG" goes from "/" to "/pics" and then to
    // "/pics/logo.png". An exact match wins over one that differs in case, and there is no
    // stepping back to try another folder.
    const QStringList parts = path.split(QLatin1Char('/'));
    QString found = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        const QDir dir(found);
        QString match;
        if (QFileInfo::exists(dir.filePath(part)))
            match = part;
        else
            for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
        if (match.isEmpty())
            return QString();
        found = dir.filePath(match);
    }
    // The last part may have matched a folder, which does not count as a file.
    return QFileInfo(found).isFile() ? found : QString();
}

// Keeps only ASCII letters and digits, upper-cased: never a path or a name with meaning to the
// file system.
QString safeLogoName(const QString &bankShortName)
{
    // "a.b-1" becomes "AB1": separators and dots are dropped, so the result cannot lead out of the
    // images folder.
    QString name;
    for (QChar c : bankShortName.toUpper())
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            name += c;
    return name;
}

} // namespace

QString GetQRcodeFolder(bool create)
{
    const QString folder = GetUserPath(win::CSIDL_APPDATA) + QStringLiteral("/QorQRCODE/");
    if (create)
        QDir().mkpath(folder);
    return folder;
}

QImage DownloadQRPicture(const QString &link, int timeoutMs)
{
    if (!IsInternetConnected())
        return QImage();
    const TQorHttpAnswer answer = HttpGet(GoogleDriveDownloadUrl(link), timeoutMs, maxPictureBytes);
    if (answer.Error != QNetworkReply::NoError || answer.TooLarge)
        return QImage();
    // Bytes that Qt cannot decode as a picture, such as a web page, give a null image here.
    return QImage::fromData(answer.Body);
}

QImage LoadQRPicture(const QString &path, const QString &root)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QImage();
    // Links are recognised before the root is applied, as they must not be expanded like relative
    // file paths.
    if (isWebLink(trimmed))
        return DownloadQRPicture(trimmed);
    const QString local = SlashPath(root.isEmpty() ? trimmed : ExpandRelPath(root, trimmed));
    const QString file = existingFile(local);
    return file.isEmpty() ? QImage() : QImage(file);
}

QImage CachedBankLogo(const QString &bankShortName, const QString &logoLink)
{
    const QString name = safeLogoName(bankShortName);
    if (name.isEmpty())
        return QImage();
    const QString file = GetQRcodeFolder(false) + QStringLiteral("images/") + name + QStringLiteral(".png");
    // A stored file settles the matter: the link is not consulted, so a changed link has no effect
    // while the file exists.
    if (QFileInfo(file).isFile())
        return QImage(file);
    if (logoLink.isEmpty())
        return QImage();
    const QImage logo = DownloadQRPicture(logoLink);
    // The folder is made only once there is a picture to put in it, so a failed download leaves
    // nothing behind.
    if (!logo.isNull() && QDir().mkpath(QFileInfo(file).absolutePath()))
        logo.save(file, "PNG");   // a logo that cannot be kept is fetched again next time
    return logo;
}
