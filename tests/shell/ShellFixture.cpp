/*
 * Gives each shell test a clean start and hands it real folders and files to work on. Set-up and
 * tear-down both empty the login record and the settings file name, and tear-down also sets the
 * settings globals to fixed values, so a test may change them freely. The temporary folder is
 * opened to other users for tests that drop root.
 */
#include "ShellFixture.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "util/QorFormat.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace shelltest {

void ShellFixture::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    SessionInfo.fill(QVariant());
    SysInfoFileName.clear();
}

void ShellFixture::TearDown()
{
    SessionInfo.fill(QVariant());
    SysInfoFileName.clear();
    FormatSettings() = TQorFormatSettings();
    LoginPort = 3306;
    TimeDelayForKey = 800;
    SettingsLanguage = 1;
    ShowCurrencyString = 0;
    CurrencyFormatCopy = 0;
    QuantityDecimals = 2;
    CurrentCompanyID = 0;
}

QString ShellFixture::folder(const QString &relative, bool writable) const
{
    const QString path = tmp.filePath(relative);
    // The mode is set afterwards because the umask limits what mkpath gives.
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), writable ? 0777 : 0555);
    return path;
}

void ShellFixture::writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.flush();
    // The time is set after the flush, since a later write would change it again.
    if (modified.isValid())
        f.setFileTime(modified, QFileDevice::FileModificationTime);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

QByteArray ShellFixture::readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace shelltest
