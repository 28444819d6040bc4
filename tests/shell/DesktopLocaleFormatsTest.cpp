// The program's own money and date settings govern what reports print on a desktop whose language
// is not Vietnamese: under the C locale (C.UTF-8, as many Linux desktops run) and en_US, after the
// program has taken the desktop's formats, a heading's dates read day first and amounts carry no
// "$", with the settings file's defaults and with its own choices.
#include "ShellFixture.h"

#include "controls/QorDatePeriods.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace shelltest;

namespace {

class DesktopLocaleFormats : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        const QString program = folder(QStringLiteral("program"));
        settingsPath = QDir(program).filePath(QStringLiteral("sysinfo.ini"));
        SessionInfo[ProgramFolder] = program + QLatin1Char('/');
        SessionInfo[SettingsFilePath] = settingsPath;
        saved = FormatSettings();
    }
    void TearDown() override
    {
        QLocale::setDefault(before);
        FormatSettings() = saved;
        ShellFixture::TearDown();
    }

    QString settingsPath;
    TQorFormatSettings saved;
    const QLocale before;
};

TEST_F(DesktopLocaleFormats, ReportsPrintInTheProgramsFormatsWhateverTheDesktopsLocale)
{
    struct Settings
    {
        const char *what, *file, *heading, *money, *negative;
    };
    // The defaults: days first, "," between thousands, no currency sign, a negative in brackets.
    // The file's own choices: "." between thousands, "," before the decimals, a year of two digits.
    const Settings settings[] = {
        {"the defaults", "", "Ngày 01/01/2025 đến 31/12/2025", "1,234,567.50", "(100.00)"},
        {"the file's own", "[FORMAT]\r\nSHORTDATEFORMAT=dd/MM/yy\r\nTHOUSANDSEPARATOR=.\r\nDECIMALSEPARATOR=,\r\n",
         "Ngày 01/01/25 đến 31/12/25", "1.234.567,50", "(100,00)"},
    };
    for (const QLocale &desktop : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)})
        for (const Settings &s : settings) {
            const std::string name = desktop.name().toStdString() + ", " + s.what;
            QFile file(settingsPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(s.file);
            file.close();
            QLocale::setDefault(desktop);
            TfrmMain main;
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(&main, &change);
            SessionInfo[lrCurrencyDecimals] = 2;
            ReadStartFormats();
            ReadSysSettings();
            // A year's report that runs to the last second of its last day names both days.
            EXPECT_EQ(GetPeriodText(true, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))),
                      QString::fromUtf8(s.heading))
                << name;
            EXPECT_EQ(FormatMoney(true, 1234567.5), QString::fromLatin1(s.money)) << name;
            EXPECT_EQ(FormatMoney(true, -100), QString::fromLatin1(s.negative)) << name;
        }
}

} // namespace
