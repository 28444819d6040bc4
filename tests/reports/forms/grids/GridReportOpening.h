#pragma once
// A grid report form made as the list launcher makes it for a command, with every right of the
// signed-in user.
#include "db/QorDatabase.h"
#include "shell/QorSessionInfo.h"

#include <memory>

namespace qortest {

template <class F>
std::unique_ptr<F> OpenGridReport(int ACommand, TQorConnection &AConnection)
{
    auto form = std::make_unique<F>();
    TQorCardDetails d;
    d.CommandInfo.COMMAND_ID = ACommand;
    d.CommandInfo.COMMANDTYPE_ID = 1;
    d.UserDetails = UserDetails;
    d.RightDetails.VIEW = d.RightDetails.EDIT = d.RightDetails.PRINT = true;
    d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
    form->construct(nullptr, d, &AConnection);
    return form;
}

} // namespace qortest
