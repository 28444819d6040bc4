/*
 * Loads the wording of amounts from an ini file and keeps one copy of it for the whole program.
 * The first AmountWordsSettings call reads the file beside the program, and IniReadFileFrom swaps
 * in another copy whenever it is called. The mutex covers only the copy and its flag; the file
 * itself is read outside it.
 */
#include "reports/engine/vouchers/QorAmountWordsSettings.h"
#include "platform/ini/IniFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex settingsLock;
TQorAmountWordsSettings currentSettings;
bool settingsRead = false;

// The folder of the running program file, also where no application object exists.
QString programFolder()
{
    // applicationDirPath needs an application object; without one, the /proc/self/exe link of
    // Linux leads to the program file.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString spacedText(const TIniFile &ini, const QString &key, const QString &spacedDefault)
{
    // Trimming the text and putting one space back keeps the spacing even: "xu" and "  xu " both
    // give " xu". An empty value stays empty.
    const QString value = ini.ReadString(AmountWordsSection, key, spacedDefault.trimmed()).trimmed();
    return value.isEmpty() ? value : QLatin1Char(' ') + value;
}

} // namespace

TQorAmountWordsSettings ReadAmountWordsSettings(const QString &fileName)
{
    const TIniFile ini(fileName);
    TQorAmountWordsSettings s;
    for (auto [key, field] : {std::pair{"DecPointV", &s.DecPointV}, {"DecPointE", &s.DecPointE},
                              {"OnlyV", &s.OnlyV}, {"OnlyE", &s.OnlyE}, {"Unit1V", &s.Unit1V},
                              {"Unit1E", &s.Unit1E}, {"Unit2V", &s.Unit2V}, {"Unit2E", &s.Unit2E},
                              {"Ngan", &s.Ngan}, {"Bay", &s.Bay}, {"Linh", &s.Linh}, {"Bon", &s.Bon}})
        *field = spacedText(ini, QString::fromLatin1(key), *field);
    s.EndPoint = ini.ReadString(AmountWordsSection, QStringLiteral("EndPoint"), s.EndPoint).trimmed();
    s.DecTransV = ini.ReadInteger(AmountWordsSection, QStringLiteral("DecTransV"), 1);
    s.DecTransE = ini.ReadInteger(AmountWordsSection, QStringLiteral("DecTransE"), 1);
    s.FirstCharIsUpper = ini.ReadInteger(AmountWordsSection, QStringLiteral("FirstCharIsUpper"), 1);
    return s;
}

void IniReadFileFrom(const QString &fileName)
{
    TQorAmountWordsSettings read = ReadAmountWordsSettings(fileName);
    QMutexLocker locker(&settingsLock);
    currentSettings = std::move(read);
    settingsRead = true;
}

QString AmountWordsFilePath()
{
    return QDir(programFolder()).filePath(AmountWordsFileName);
}

TQorAmountWordsSettings AmountWordsSettings()
{
    {
        // The lock ends with this block: IniReadFileFrom takes the same mutex, which is not
        // recursive, and would wait forever.
        QMutexLocker locker(&settingsLock);
        if (settingsRead)
            return currentSettings;
    }
    IniReadFileFrom(AmountWordsFilePath());
    QMutexLocker locker(&settingsLock);
    return currentSettings;
}
