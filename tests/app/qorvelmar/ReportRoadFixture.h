#pragma once
// The whole program's forms from the main window, the administrator in the working company, the
// shipped templates in the program's folder and the report module in place: reports run from their
// menu commands as a user runs them.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace shelltest {

class ReportRoadFixture : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
    }

protected:
    void TearDown() override
    {
        RptMod = nullptr;
        module.reset();
        CommandWalkFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // The administrator in the working company, with the shipped templates and the report module.
    void signInWithReports()
    {
        signInToCompany();
        const QString templates = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../../reports/templates");
        ASSERT_TRUE(QFile::link(QDir(templates).absolutePath(), program.filePath(QStringLiteral("reports"))));
        SessionInfo[ProgramFolder] = program.path() + u'/';
        module = std::make_unique<TRptMod>(cnn.get());
        RptMod = module.get();
    }

    QTemporaryDir program;
    std::unique_ptr<TRptMod> module;
};

} // namespace shelltest
