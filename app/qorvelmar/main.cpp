#include "app/qorvelmar/QorModuleForms.h"
#include "platform/core/ProcessSetup.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorDataMod.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorStartup.h"

#include <QApplication>
#include <QTextStream>

#include <cstring>

int main(int argc, char *argv[])
{
    qor::PrepareProcessEnvironment();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << AppIdentityText();
            return 0;
        }
    }
    QApplication app(argc, argv);
    RegisterModuleForms();
    TQorStartupOptions options;
    // Every report and every printed voucher runs through the one report module, made after the
    // menus over the program's connection; each run reads the working company again.
    options.CreateReportModule = []() -> std::unique_ptr<QObject> {
        auto module = std::make_unique<TRptMod>(DataMod->cnn);
        RptMod = module.get();
        return module;
    };
    return RunQorvelmar(options);
}
