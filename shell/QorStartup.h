#pragma once
// The start of the client, in this order: the cloud folder, the application's identity, the
// settings file, the data module, the main window with the program's connection, the login,
// the menus, the report module, then the message loop until the main window closes. An error
// that escapes any step is shown in the message box (error icon, the application's title) and
// ends the program.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TfrmMain;

struct TQorStartupOptions
{
    // Where the settings file may be; empty members take the places of this run (the program
    // file's folder, the user's roaming application data).
    QString ProgramFolder;
    QString RoamingFolder;
    // Makes the main window; a TfrmMain when empty.
    std::function<std::unique_ptr<TfrmMain>()> CreateMainWindow;
    // Makes the report module after the menus; it lives until the program ends. Nothing when
    // empty.
    std::function<std::unique_ptr<QObject>()> CreateReportModule;
};

// Runs the start, the message loop and the end of the client on the running QApplication;
// answers the exit status: 0 after the main window closed or the login was given up, 1 when no
// settings file could be had or an error ended the program.
int RunQorvelmar(const TQorStartupOptions &AOptions = {});

// Registers the form classes of every part of the program by their names, so that the command
// and card tables find them; the start runs it first. Safe to run again.
void RegisterProgramForms();
