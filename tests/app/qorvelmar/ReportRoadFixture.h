#pragma once
// The whole program's forms from the main window, the administrator in the working company, the
// shipped templates in the program's folder and the report module in place: reports run from their
// menu commands as a user runs them.
#include "ProgramFixture.h"

#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"

#include <QTemporaryDir>

#include <memory>

namespace shelltest {

class ReportRoadFixture : public ProgramFixture
{
protected:
    void TearDown() override
    {
        RptMod = nullptr;
        module.reset();
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // The administrator in the working company, with the shipped templates and the report module.
    void signInWithReports()
    {
        signInToCompany();
        ASSERT_TRUE(useShippedTemplates(program));
        module = std::make_unique<TRptMod>(cnn.get());
        RptMod = module.get();
    }

    QTemporaryDir program;
    std::unique_ptr<TRptMod> module;
};

} // namespace shelltest
