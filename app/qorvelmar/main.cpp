/*
 * Either prints the identity text for --version, or starts the client with the options from
 * ProgramStartupOptions and exits with its result.
 */
#include "app/qorvelmar/QorProgramStart.h"
#include "platform/core/CNumbers.h"
#include "platform/core/ProcessSetup.h"
#include "shell/QorAppIdentity.h"

#include <QApplication>
#include <QTextStream>

#include <cstring>

int main(int argc, char *argv[])
{
    qor::PrepareProcessEnvironment();
    // Scanned before QApplication exists, so --version needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << AppIdentityText();
            return 0;
        }
    }
    QApplication app(argc, argv);
    qor::KeepCNumbers();   // the application object took the desktop's number format
    return RunQorvelmar(ProgramStartupOptions());
}
