/*
 * Reads one settings entry as a list of IDs and answers with an empty string, after a warning,
 * when SqlIdList throws.
 */
#include "reports/forms/QorReportSettingsLists.h"

#include "platform/ini/IniFile.h"
#include "util/SqlGuards.h"

#include <exception>

QString ReadSettingsIdList(const TIniFile &AFile, const QString &ASection, const QString &AKey)
{
    // A missing entry reads as an empty string and goes through SqlIdList as well.
    const QString text = AFile.ReadString(ASection, AKey, QString());
    try {
        return SqlIdList(text);
    } catch (const std::exception &) {
        qWarning("report settings: [%s] %s is no list of IDs and is ignored: %s", qUtf8Printable(ASection),
                 qUtf8Printable(AKey), qUtf8Printable(text));
        return QString();
    }
}
