// Dovrane, the database service manager: one window on the computer that hosts the company
// databases. "Dovrane --version" prints its name and version; "--settings FILE" names its
// settings file (sysinfo.ini beside the program when not given).
#include "controls/QorMsgBox.h"
#include "platform/core/CNumbers.h"
#include "platform/core/ProcessSetup.h"
#include "platform/service/CommandRunner.h"
#include "platform/service/PrivateMariadbService.h"
#include "platform/service/SystemdService.h"
#include "platform/win/WinMessages.h"
#include "servicemanager/DovraneSettings.h"
#include "servicemanager/QorMAIN.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    qor::PrepareProcessEnvironment();
    // The version is asked for on machines without a display too: no window system needed.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "Dovrane " << DovraneVersion << "\n";
            return 0;
        }
    QApplication app(argc, argv);
    qor::KeepCNumbers();   // the application object took the desktop's number format
    QApplication::setApplicationName(QStringLiteral("Dovrane"));
    QApplication::setApplicationVersion(QLatin1String(DovraneVersion));

    QCommandLineParser parser;
    const QCommandLineOption settingsFile(QStringLiteral("settings"), QString(), QStringLiteral("FILE"));
    parser.addOption(settingsFile);
    parser.process(app);

    const QString file = parser.isSet(settingsFile)
                             ? parser.value(settingsFile)
                             : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("sysinfo.ini"));
    // The program acts as root on these values: a file another user could have written, or one
    // that reaches beyond the database server, stops it before anything is done; the file is
    // looked at before it is read.
    const TDovraneSettingsRules rules = TDovraneSettingsRules::System();
    TDovraneSettings settings;
    try {
        if (rules.SettingsOwner)
            CheckDovraneSettingsFile(file, *rules.SettingsOwner);
        settings = TDovraneSettings::Read(file);
        CheckDovraneSettings(settings, rules);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        return 1;
    }
    svc::ProcessRunner runner;
    auto manager = std::make_unique<TServiceManager>(
        [&runner, &settings](const QString &name) -> std::unique_ptr<svc::ServiceController> {
            if (settings.UsesPrivateServer())
                return std::make_unique<svc::PrivateMariadbService>(settings.PrivateServer(), runner);
            return std::make_unique<svc::SystemdService>(DatabaseServiceUnit(name), runner);
        });
    TfrmMgrSV window(settings, std::move(manager), runner);
    window.show();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    return app.exec();
}
