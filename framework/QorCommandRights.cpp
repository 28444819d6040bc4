/*
 * Maps each command to a pointer to the right flag it needs, and builds the set for a whole bar by
 * asking the same question command by command.
 */
#include "framework/QorCommandRights.h"

#include <array>

namespace {

using RightFlag = bool TQorRightDetails::*;

// Indexed by TQorCardButtonType; null: no right needed.
constexpr std::array<RightFlag, CardButtonCount> kRequiredRight{
    &TQorRightDetails::INSERT, // cbtNew
    &TQorRightDetails::INSERT, // cbtNewEasy
    &TQorRightDetails::VIEW,   // cbtEdit
    &TQorRightDetails::DELETE, // cbtDelete
    nullptr,                   // cbtRefresh
    nullptr,                   // cbtOptions
    &TQorRightDetails::PRINT,  // cbtPrint
    &TQorRightDetails::PRINT,  // cbtSendTo
    nullptr,                   // cbtCommands
    nullptr,                   // cbtHelp
    nullptr,                   // cbtSelect
    nullptr,                   // cbtCancel
};

} // namespace

bool HasCommandRight(const TQorRightDetails &ARights, TQorCardButtonType ACommand)
{
    // A command outside the table makes at() throw, even when NotCheckRights is set.
    const RightFlag flag = kRequiredRight.at(ACommand);
    // The test for a null pointer has to stay before ARights.*flag, since reading through a null
    // member pointer is undefined.
    return ARights.NotCheckRights || !flag || ARights.*flag;
}

TQorCardButtonSet CardButtonsAllowed(const TQorRightDetails &ARights)
{
    TQorCardButtonSet allowed;
    for (int i = 0; i < CardButtonCount; ++i) {
        const auto command = static_cast<TQorCardButtonType>(i);
        if (HasCommandRight(ARights, command))
            allowed.insert(command);
    }
    return allowed;
}
