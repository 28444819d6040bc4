/*
 * Turns a command call into a handler call: the Do methods check the right in
 * CardDetails.RightDetails and then pass their handler to Fire, which decides in what form an
 * error leaves. CardDetails must therefore hold the user's rights before a command is called.
 * DoDelete takes its own path, because its handler also answers whether something was deleted.
 */
#include "framework/QorCustomTransaction.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "framework/QorCommandRights.h"
#include "platform/core/QorError.h"

TQorCustomTransaction::TQorCustomTransaction(QObject *AOwner)
    : QObject(AOwner)
{
}

bool TQorCustomTransaction::CheckRight(TQorCardButtonType ACommand) const
{
    if (HasCommandRight(CardDetails.RightDetails, ACommand))
        return true;
    MsgUserNotExists();
    return false;
}

// A handler may clear isDefault, but the value is dropped here. With AWrapErrors false an error
// keeps its own type on the way to the caller.
void TQorCustomTransaction::Fire(const TOnClickButton &AHandler, bool AWrapErrors)
{
    bool isDefault = true;
    if (!AHandler)
        return;
    if (!AWrapErrors) {
        AHandler(this, isDefault);
        return;
    }
    // Only errors derived from std::exception become a qor::Error; others pass unchanged.
    try {
        AHandler(this, isDefault);
    } catch (const std::exception &error) {
        throw qor::Error(ExceptionText(error));
    }
}

void TQorCustomTransaction::Run(TQorCardButtonType ACommand, const TOnClickButton &AHandler, bool AWrapErrors)
{
    if (CheckRight(ACommand))
        Fire(AHandler, AWrapErrors);
}

void TQorCustomTransaction::DoHelp() { Run(cbtHelp, OnHelp); }
void TQorCustomTransaction::DoPrint() { Run(cbtPrint, OnPrint); }
void TQorCustomTransaction::DoNew() { Run(cbtNew, OnNew); }
void TQorCustomTransaction::DoNewEasy() { Run(cbtNewEasy, OnNewEasy); }
void TQorCustomTransaction::DoEdit() { Run(cbtEdit, OnEdit); }
void TQorCustomTransaction::DoSelect() { Run(cbtSelect, OnSelect); }
void TQorCustomTransaction::DoCancel() { Run(cbtCancel, OnCancel); }
void TQorCustomTransaction::DoRefresh() { Run(cbtRefresh, OnRefresh); }
void TQorCustomTransaction::DoSendTo() { Run(cbtSendTo, OnSendTo, false); }
void TQorCustomTransaction::DoCommands() { Run(cbtCommands, OnCommands); }

bool TQorCustomTransaction::DoOptions()
{
    Run(cbtOptions, OnOptions);
    // True even when the right is missing, so it does not tell whether OnOptions ran.
    return true;
}

bool TQorCustomTransaction::DoDelete()
{
    if (!CheckRight(cbtDelete))
        return false;
    bool deleted = false;
    if (!OnDelete)
        return false;
    // Fits the three-argument delete handler to Fire; deleted stays false unless the handler sets
    // it.
    Fire([&](QObject *sender, bool &isDefault) { OnDelete(sender, isDefault, deleted); });
    return deleted;
}

void TQorCustomTransaction::DoCommand(TQorCardButtonType ACommand)
{
    switch (ACommand) {
    case cbtNew: DoNew(); break;
    case cbtNewEasy: DoNewEasy(); break;
    case cbtEdit: DoEdit(); break;
    case cbtDelete: DoDelete(); break;
    case cbtRefresh: DoRefresh(); break;
    case cbtOptions: DoOptions(); break;
    case cbtPrint: DoPrint(); break;
    case cbtSendTo: DoSendTo(); break;
    case cbtCommands: DoCommands(); break;
    case cbtHelp: DoHelp(); break;
    case cbtSelect: DoSelect(); break;
    case cbtCancel: DoCancel(); break;
    }
}
