/*
 * Takes the path from the session and hands the caller ownership of the opened file, releasing any
 * it held.
 */
#include "sales/QorVoucherSettingsFile.h"

#include "platform/ini/IniFile.h"
#include "shell/QorSessionInfo.h"

void OpenVoucherSettingsFile(std::unique_ptr<TIniFile> &AFile)
{
    const QString settings = SessionInfo[SettingsFilePath].toString();
    if (!settings.isEmpty())
        AFile = std::make_unique<TIniFile>(settings);
}
