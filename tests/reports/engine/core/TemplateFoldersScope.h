#pragma once
// A test's program folder and user template folder, with the umask 022 a user commonly has: set
// for the scope and put back as they were when it ends.
#include "reports/engine/core/TemplateStore.h"
#include "shell/QorSessionInfo.h"

#include <QString>
#include <QVariant>

#include <sys/stat.h>

namespace qortest {

class TemplateFoldersScope
{
public:
    TemplateFoldersScope(const QString &AProgram, const QString &AUser)
        : FProgram(SessionInfo[ProgramFolder]), FUser(rpt::UserTemplateFolder())
    {
        SessionInfo[ProgramFolder] = AProgram + u'/';
        rpt::SetUserTemplateFolder(AUser);
        FMask = ::umask(022);
    }
    ~TemplateFoldersScope()
    {
        ::umask(FMask);
        SessionInfo[ProgramFolder] = FProgram;
        rpt::SetUserTemplateFolder(FUser);
    }
    TemplateFoldersScope(const TemplateFoldersScope &) = delete;
    TemplateFoldersScope &operator=(const TemplateFoldersScope &) = delete;

private:
    QVariant FProgram;
    QString FUser;
    mode_t FMask = 022;
};

} // namespace qortest
