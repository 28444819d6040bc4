#include "app/qorvelmar/QorProgramStart.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/TemplateStore.h"
#include "shell/QorDataMod.h"

TQorStartupOptions ProgramStartupOptions()
{
    RegisterModuleForms();
    // Templates the user designs are kept in the user's own folder, where no update of the
    // program writes, and read from there first.
    rpt::SetUserTemplateFolder(rpt::DefaultUserTemplateFolder());
    TQorStartupOptions options;
    // Every report and every printed voucher runs through the one report module, made after the
    // menus over the program's connection; each run reads the working company again.
    options.CreateReportModule = []() -> std::unique_ptr<QObject> {
        auto module = std::make_unique<TRptMod>(DataMod->cnn);
        RptMod = module.get();
        return module;
    };
    return options;
}
