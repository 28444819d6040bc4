#pragma once
// The walk's main window over the whole program's forms, registered as the program registers
// them, and the shipped report templates where the program finds them.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"

#include <QFile>
#include <QTemporaryDir>

namespace shelltest {

class ProgramFixture : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
    }

protected:
    // AProgram becomes the program's folder, holding the source tree's templates as its "reports"
    // folder.
    static bool useShippedTemplates(const QTemporaryDir &AProgram)
    {
        if (!QFile::link(QStringLiteral(QOR_REPORT_TEMPLATES), AProgram.filePath(QStringLiteral("reports"))))
            return false;
        SessionInfo[ProgramFolder] = AProgram.path() + u'/';
        return true;
    }
};

} // namespace shelltest
