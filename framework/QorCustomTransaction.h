#pragma once
// The command component between the button bars and a form: a click, a shortcut or the form's own
// code calls one of its commands (DoNew, DoEdit, DoDelete ...); the command checks the user's
// right in CardDetails.RightDetails, shows the no-rights message when it is missing, and else
// runs the form's handler. A command without a handler does nothing more. An error a handler
// throws reaches the caller as a plain qor::Error with the same text (Send to excepted).
#include "db/QorTypes.h"

#include <QObject>

class TQorConnection;
namespace dac {
class DataSet;
}

class TQorCustomTransaction : public QObject
{
    Q_OBJECT
public:
    explicit TQorCustomTransaction(QObject *AOwner = nullptr);

    TOnClickButton OnHelp, OnPrint, OnNew, OnNewEasy, OnEdit, OnSelect, OnCancel, OnRefresh, OnSendTo,
        OnCommands, OnOptions;
    TOnClickButtonDel OnDelete;

    TQorConnection *Connection = nullptr; // stored for the form
    dac::DataSet *SQL = nullptr;          // stored for the form
    TQorCardDetails CardDetails;          // its RightDetails decide the rights checks

    virtual void DoHelp();
    virtual void DoPrint();
    virtual void DoNew();
    virtual void DoNewEasy();
    virtual void DoEdit();
    // What the handler answered in ADeleted; false when refused or without a handler.
    virtual bool DoDelete();
    virtual void DoSelect();
    virtual void DoCancel();
    virtual void DoRefresh();
    virtual void DoSendTo();
    virtual void DoCommands();
    virtual bool DoOptions();

    // The command of a card button (cbtNew: DoNew ... cbtCancel: DoCancel).
    void DoCommand(TQorCardButtonType ACommand);

protected:
    // Whether the command may run; shows the no-rights message when not.
    bool CheckRight(TQorCardButtonType ACommand) const;
    // Runs a handler, turning an error it throws into a plain one when AWrapErrors.
    void Fire(const TOnClickButton &AHandler, bool AWrapErrors = true);
    void Run(TQorCardButtonType ACommand, const TOnClickButton &AHandler, bool AWrapErrors = true);
};
