/*
 * Runs the client from its first preparations to its exit status. RunQorvelmar registers the
 * forms, finds the settings file, creates the data module and gives its connection to the main
 * window before asking for the login. What it makes is held in a TStartedParts, whose destructor
 * takes it down on every way out, early returns and errors included.
 */
#include "shell/QorStartup.h"
#include "shell/QorListLaunchers.h"
#include "shell/QorCommandCentres.h"
#include "shell/QorMenuDesigner.h"

#include "controls/QorMsgBox.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCommandDispatcher.h"
#include "framework/QorCoreCardList.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorDBManagerForm.h"
#include "shell/QorDataMod.h"
#include "shell/QorMainForm.h"
#include "shell/QorShellCards.h"
#include "shell/QorSysInfo.h"

#include <QApplication>

namespace {

// What the start made, freed in the reverse order: the report module, the main window, then the
// data module (and with it the connection).
struct TStartedParts
{
    std::unique_ptr<TfrmMain> MainWindow;
    std::unique_ptr<QObject> ReportModule;

    // The order is written out because the data module is not a member: members would be destroyed
    // only after this body, when FreeDataMod has already run.
    ~TStartedParts()
    {
        ReportModule.reset();
        MainWindow.reset();
        FreeDataMod();
    }
};

TSysInfoPlaces placesOf(const TQorStartupOptions &AOptions)
{
    TSysInfoPlaces places = TSysInfoPlaces::Default();
    if (!AOptions.ProgramFolder.isEmpty())
        places.ProgramFolder = AOptions.ProgramFolder;
    if (!AOptions.RoamingFolder.isEmpty())
        places.RoamingFolder = AOptions.RoamingFolder;
    return places;
}

void runUntilClosed(TfrmMain &AMainWindow)
{
    if (!AMainWindow.isVisible())
        return;
    // The queued connection delivers quit from inside the event loop, after the code that emitted
    // Closed has returned.
    QObject::connect(&AMainWindow, &TfrmMain::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QApplication::exec();
}

} // namespace

void RegisterProgramForms()
{
    RegisterDatabaseManager();
    RegisterCoreCardList();
    InstallLookupListLauncher();
    RegisterShellCards();
    RegisterCommandCentres();
    RegisterMenuDesigner();
}

int RunQorvelmar(const TQorStartupOptions &AOptions)
{
    // Declared outside the try block, so the parts still exist while the catch block shows its
    // message.
    TStartedParts parts;
    try {
        const TSysInfoPlaces places = placesOf(AOptions);
        PrepareCloudFolder(places.RoamingFolder);
        ApplyAppIdentity();
        RegisterProgramForms();
        InstallCommandDispatcher();
        if (!LocateSysInfoFile(places))
            return 1;
        CreateDataMod();
        parts.MainWindow = AOptions.CreateMainWindow ? AOptions.CreateMainWindow() : std::make_unique<TfrmMain>();
        parts.MainWindow->SetConnection(DataMod->cnn);
        parts.MainWindow->show();
        if (!parts.MainWindow->DoLogin())
            return 0;
        parts.MainWindow->DoCreateMenus();
        if (AOptions.CreateReportModule)
            parts.ReportModule = AOptions.CreateReportModule();
        runUntilClosed(*parts.MainWindow);
        return 0;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        return 1;
    }
}
