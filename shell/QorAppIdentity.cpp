#include "shell/QorAppIdentity.h"

#include "db/QorDBInfo.h"
#include "util/QorFiles.h"
#include "util/QorUtilsPaths.h"

#include <QApplication>
#include <QDir>

QString CloudFolder;

const TQorAppIdentity &AppIdentity()
{
    // The version, the application code and the structure version are the database layer's,
    // which checks and writes them; the identity only quotes them.
    static const TQorAppIdentity identity{
        QStringLiteral("Phần mềm bán hàng Qor Marevo"),
        QStringLiteral("Qor Marevo"),
        QStringLiteral("Qor Marevo - Phần mềm quản lý bán hàng"),
        QorAppVersion(),
        QorAppCode(),
        QorStructureVersion(),
        // Shipped with the program and written out to be opened (shell/QorHelpPage.h).
        QStringLiteral("huong-dan.html"),
    };
    return identity;
}

QString AppIdentityText()
{
    const TQorAppIdentity &id = AppIdentity();
    return id.AppFullName + u'\n'
         + QStringLiteral("Phiên bản: ") + id.AppVersion + u'\n'
         + QStringLiteral("Mã ứng dụng: ") + id.AppDBCode + u'\n'
         + QStringLiteral("Phiên bản cấu trúc CSDL: ") + id.DBStructureVersion + u'\n';
}

void ApplyAppIdentity()
{
    const TQorAppIdentity &id = AppIdentity();
    QApplication::setApplicationName(QStringLiteral("qorvelmar"));
    QApplication::setApplicationVersion(id.AppVersion);
    QApplication::setApplicationDisplayName(id.AppTitle);
}

void PrepareCloudFolder(const QString &ARoamingFolder)
{
    const QString roaming = ARoamingFolder.isEmpty() ? GetRoamingUserAppDataPath() : ARoamingFolder;
    CloudFolder = QDir::cleanPath(roaming + QStringLiteral("/QorCLOUD/web2"));
    try {
        if (!DirectoryExists(CloudFolder))
            ForceDirectories(CloudFolder);
    } catch (const std::exception &) {
        // Ignored: the cloud folder is only a place to keep downloaded files.
    }
}
