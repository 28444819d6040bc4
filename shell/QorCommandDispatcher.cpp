/*
 * Turns a command record into an open form or list. DoCmd offers the command to DoCmdForms first
 * and then to the card, voucher and panel stages until one answers true; each stage builds its own
 * details and checks the view right before deciding whether the command is its own. The three list
 * stages work on one launcher, and DoCmd takes the finished list out of it at the end.
 * OpenCommandForm is a separate path for the administration forms of the menu.
 * InstallCommandDispatcher registers both paths as callbacks, so it has to run before a command or
 * one of these menu items is used.
 */
#include "shell/QorCommandDispatcher.h"
#include "shell/QorListLaunchers.h"

#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "framework/QorCardListInfo.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorForm.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCommandTables.h"
#include "shell/QorMainForm.h"
#include "shell/QorRecalcCost.h"

#include <QWidget>

#include <functional>
#include <memory>

#include <tuple>
#include <utility>

namespace {

constexpr int kCommandCentreType = 5000;

bool isCommandCentre(const TQorCommandInfo &ACommand)
{
    // Both tests must hold: command 5002 of type 5000 is a centre, while 5004 of that type, or
    // 5002 of another type, goes through the rights query in mayView.
    return ACommand.COMMANDTYPE_ID == kCommandCentreType && ACommand.COMMAND_ID >= 5001 && ACommand.COMMAND_ID <= 5003;
}

void sayNotAvailable()
{
    MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
}

// The rights of D's command into D. Only the command centres open without asking; any other
// command the user may not view shows the no-rights message.
bool mayView(TQorConnection *AConnection, TQorCardDetails &D)
{
    // No query runs for a centre, so VIEW is set by hand for the form that receives D.
    if (isCommandCentre(D.CommandInfo)) {
        D.RightDetails.VIEW = true;
        return true;
    }
    // The call fills D.RightDetails as well as answering, so VIEW may only be read after it has
    // succeeded.
    if (GetCommandRights(AConnection, UserDetails.UserID, D.CommandInfo.COMMAND_ID, D.RightDetails)
        && D.RightDetails.VIEW)
        return true;
    MsgUserNotExists();
    return false;
}

// Opens D's list through the launcher as a tab. A list whose form is not built yet says so.
bool openList(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ALauncher, const TQorCardDetails &D,
              const TProcBeforeShowForm &ABeforeShow)
{
    ALauncher.GetParams(static_cast<QObject *>(nullptr), D, AConnection);
    bool noClass = false;
    // The launcher serves several stages, so its own chooser is kept here and put back after
    // Execute. The wrapper refers to locals of this call and must not stay in the launcher once
    // the call returns.
    const TOnGetFormClass chooser = ALauncher.OnGetFormClass;
    ALauncher.OnGetFormClass = [&](QObject *ASender, TQorFormClass &AClass) {
        if (chooser)
            chooser(ASender, AClass);
        // Read after the chooser has had its turn, so it reflects the final class. If the launcher
        // never asks for a class, noClass stays false and the answer of Execute counts.
        noClass = AClass == nullptr;
    };
    const bool result = ALauncher.Execute(AHandle, fsMDIChild, QString(), false, ABeforeShow);
    ALauncher.OnGetFormClass = chooser;
    // A missing class counts as handled whatever Execute answered; otherwise DoCmd would go on and
    // offer the command to the next stage.
    if (noClass) {
        sayNotAvailable();
        return true;
    }
    return result;
}

// A voucher command without a list text of the shell's opens the voucher list form of its
// command when one is registered; that list builds its own text.
bool hasOwnVoucherList(TQorCardDetails &D)
{
    const QString name = CardListFormClassName(D, QString());
    // The general list class does not count as a list of the command's own, and a name without a
    // registered class is refused too. The command then passes on to DoCmdPanels.
    if (name == QStringLiteral("TfrmCustomCardList") || !FindFormClass(name))
        return false;
    int type = 0;
    // Only the caption is used further; the type serves as a test. Command 154 has kind 0, for
    // which the lookup answers false although it has written the caption, hence the exception.
    if (!GetTransTypeOfCommand(D.CommandInfo.COMMAND_ID, type, D.CardListCaption) && D.CommandInfo.COMMAND_ID != 154)
        return false;
    D.TABLENAME = QStringLiteral("tblinvoiceheader");
    return true;
}

// A stage that opens a list: the command's rights first (a refusal handles the command), then
// AList sets the list up, or answers false for a command that is not the stage's.
bool listStage(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ALauncher,
               const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &ABeforeShow,
               const std::function<bool(TQorCardDetails &D)> &AList)
{
    // Built anew for each stage, so nothing a passing stage wrote into D reaches the next one.
    TQorCardDetails D = CommandCardDetails(ACommandInfo);
    if (!mayView(AConnection, D))
        return true;
    // Runs before the launcher is touched, so a stage that passes leaves it as it was for the
    // next.
    if (!AList(D))
        return false;
    return openList(AHandle, AConnection, ALauncher, D, ABeforeShow);
}

// opener() falls back on the first row, so the place of that row matters. Its null table name
// becomes an empty string in OpenCommandForm.
const TQorCommandOpener kOpeners[] = {
    {117, nullptr, "TfrmChangePass"},
    {120, "tblperiod", "TfrmPostToNewPeriod"},
    {122, "tblcards", "TfrmCardsOption"},
    {124, "tbltranstypecat", "TfrmTransTypeCatOption"},
    {155, "tblcompany", "TfrmSetting"},
    {115, "tblinvoiceheader", "TfrmImport"},
};

const TQorCommandOpener &opener(int ACommandID)
{
    for (const TQorCommandOpener &o : kOpeners)
        if (o.CommandID == ACommandID)
            return o;
    // The numbers InstallCommandDispatcher passes (117, 120, 122, 124, 155, 115) all have a row;
    // another number would get the row of 117.
    return kOpeners[0];
}

} // namespace

TQorCardDetails CommandCardDetails(const TQorCommandInfo &ACommandInfo)
{
    TQorCardDetails D;
    D.Tag = ACommandInfo.COMMAND_ID;
    D.CommandInfo = ACommandInfo;
    // The right side is the global record of the signed-in user, the same one mayView takes the
    // UserID from.
    D.UserDetails = UserDetails;
    D.RightDetails.CommandInfo = ACommandInfo;
    return D;
}

bool DoCmdForms(QWidget *, TQorConnection *AConnection, const TQorCommandInfo &ACommandInfo, TfrmQorForm *&AForm,
                const TProcBeforeShowForm &AProcBeforeShowForm)
{
    // Cleared before any exit, so true with a null form tells DoCmd that the command was refused
    // or has no form class.
    AForm = nullptr;
    TQorCardDetails D = CommandCardDetails(ACommandInfo);
    // This stage runs first: every command the user may not view is refused here.
    if (!mayView(AConnection, D))
        return true;
    // An empty name means the command opens no form directly and the list stages should try it. A
    // name without a class ends below with a message instead.
    const QString name = CommandFormClassName(ACommandInfo.COMMAND_ID);
    if (name.isEmpty())
        return false;
    TfrmQorForm *form = CreateForm(FindFormClass(name));
    if (!form) {
        sayNotAvailable();
        return true;
    }
    // The form is constructed before the callback sees it, and it is not shown here: the caller
    // receives it through AForm.
    form->construct(nullptr, D, AConnection);
    if (AProcBeforeShowForm)
        AProcBeforeShowForm(form, true);
    AForm = form;
    return true;
}

bool DoCmdCards(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ACustomCardListForm,
                const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &AProcBeforeShowForm)
{
    // Command 4 sets ctSupplier and opens that catalog; command 40 has no card type, so the stage
    // passes and DoCmdTrans gets it.
    return listStage(AHandle, AConnection, ACustomCardListForm, ACommandInfo, AProcBeforeShowForm,
                     [](TQorCardDetails &D) { return CardTypeOfCommand(D.CommandInfo.COMMAND_ID, D.CardType); });
}

bool DoCmdTrans(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ACustomCardListForm,
                const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &AProcBeforeShowForm)
{
    return listStage(AHandle, AConnection, ACustomCardListForm, ACommandInfo, AProcBeforeShowForm, [](TQorCardDetails &D) {
        TQorTransList list;
        // The shell's own text comes first. Command 39 has none, so it opens only if
        // hasOwnVoucherList finds a registered class for it.
        if (!TransListOfCommand(D.CommandInfo.COMMAND_ID, CurrentPeriodID, list))
            return hasOwnVoucherList(D);
        D.SQL = list.SQL;
        D.TABLENAME = list.TableName;
        D.CardListCaption = list.Caption;
        return true;
    });
}

bool DoCmdPanels(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ACustomCardListForm,
                 const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &AProcBeforeShowForm)
{
    return listStage(AHandle, AConnection, ACustomCardListForm, ACommandInfo, AProcBeforeShowForm, [](TQorCardDetails &D) {
        // There is no test of the number, so this stage takes whatever reaches it. It has to stay
        // last in DoCmd, as a stage after it would get no turn.
        D.TABLENAME = QStringLiteral("tblpanel");
        D.SQL = QStringLiteral("SELECT ID,NAME, TITLE, FILE, OPTION_ID FROM tblpanel WHERE tblpanel.COMMAND_ID = ")
                + QString::number(D.CommandInfo.COMMAND_ID);
        return true;
    });
}

void SetupMainListLauncher(TQorCustomCardListForm &ALauncher, TQorConnection *AConnection)
{
    ALauncher.Connection = AConnection;
    SetupListLauncher(ALauncher, false);
}

bool ChooseCardInCardList(TQorConnection &AConnection, QWidget *AParent, TQorCardDetails &ACardDetails,
                          const QString &ASearchText)
{
    TQorCustomCardListForm launcher;
    SetupMainListLauncher(launcher, &AConnection);
    // The launcher holds a plain pointer, while this unique_ptr keeps the object alive during the
    // modal Execute and frees it on both exits.
    std::unique_ptr<TQorCustomCardDetailsForm> cards(NewCardLauncher());
    launcher.CardDetailsForm = cards.get();
    launcher.GetParams(static_cast<QObject *>(nullptr), ACardDetails, &AConnection);
    // Without a choice the function leaves before ID and NAME are written back.
    if (!launcher.Execute(AParent, fsNormal, ASearchText, false))
        return false;
    ACardDetails.ID = launcher.CardDetails().ID;
    ACardDetails.NAME = launcher.CardDetails().NAME;
    return true;
}

bool DoCmd(QWidget *AHandle, TQorConnection *AConnection, const TQorCommandInfo &ACommandInfo,
           const TProcBeforeShowForm &AProcBeforeShowForm, QWidget *&AForm)
{
    AForm = nullptr;
    // Command number 0 marks a folder of the navigation (see TQorMenuNode::IsFolder), which has
    // nothing to open.
    if (ACommandInfo.COMMAND_ID == 0)
        return false;
    TfrmQorForm *form = nullptr;
    // The form may be null here: a refusal also ends the command, so the list stages do not ask
    // for the rights again.
    if (DoCmdForms(AHandle, AConnection, ACommandInfo, form, AProcBeforeShowForm)) {
        AForm = form;
        return true;
    }

    TQorCustomCardListForm launcher;
    SetupMainListLauncher(launcher, AConnection);
    // A plain pointer, because its owner is known only after the stages: the list if one was made,
    // else this function.
    TQorCustomCardDetailsForm *cards = NewCardLauncher();
    launcher.CardDetailsForm = cards;
    bool result = false;
    // The braces need three functions of exactly the same signature, and their order is the order
    // of the attempts.
    for (auto stage : {DoCmdCards, DoCmdTrans, DoCmdPanels}) {
        result = stage(AHandle, AConnection, launcher, ACommandInfo, AProcBeforeShowForm);
        if (result)
            break;
    }
    TfrmQorForm *list = launcher.ReleaseForm();
    if (list) {
        // The card launcher serves the list's New and Edit as long as the list lives.
        cards->setParent(list);
        AForm = list;
    } else {
        // No list became its parent, so it has to be freed here.
        delete cards;
    }
    return result;
}

bool OpenCommandForm(QWidget *AOwner, TQorConnection *AConnection, bool AModal, const TQorCommandOpener &AOpener,
                     bool AIsEdit, qint64 AID)
{
    TQorCommandInfo command;
    command.ID = command.COMMAND_ID = AOpener.CommandID;
    TQorCardDetails D;
    D.TABLENAME = AOpener.TableName ? QString::fromLatin1(AOpener.TableName) : QString();
    D.UserDetails = UserDetails;
    D.CommandInfo = command;
    D.RightDetails.CommandInfo = command;
    // A right that is found but does not let the user view the command refuses it too.
    if (!GetCommandRights(AConnection, UserDetails.UserID, AOpener.CommandID, D.RightDetails) || !D.RightDetails.VIEW) {
        MsgUserNotExists();
        return false;
    }
    TfrmQorForm *form = CreateForm(FindFormClass(QString::fromLatin1(AOpener.ClassName)));
    if (!form) {
        sayNotAvailable();
        return false;
    }
    form->construct(AOwner, AConnection, nullptr, D, AIsEdit, AID);
    // A form shown on its own outlives this call, so Qt frees it on closing. A modal one is
    // deleted below, after its result has been read.
    if (!AModal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    const bool result = form->ShowModal() == mrOk;
    delete form;
    return result;
}

void InstallCommandDispatcher()
{
    SetCommandDispatcher([](QWidget *AMainWindow, const TQorCommandInfo &ACommandInfo,
                            const TProcBeforeShowForm &ABeforeShow, QWidget *&AForm) {
        // A window of another class gives a null connection instead of a wrong cast.
        auto *main = qobject_cast<TfrmMain *>(AMainWindow);
        return DoCmd(AMainWindow, main ? main->Connection() : nullptr, ACommandInfo, ABeforeShow, AForm);
    });
    SetCommandAvailable([](int ACommandID) {
        const QString name = CommandFormClassName(ACommandID);
        // A command without a direct form counts as available, since the list stages handle it;
        // only a named form whose class is not registered does not.
        return name.isEmpty() || FindFormClass(name) != nullptr;
    });
    // Each tuple holds the command number, AIsEdit and AID: mnChangePassword opens command 117 for
    // editing row 1.
    const std::pair<const char *, std::tuple<int, bool, qint64>> items[] = {
        {"mnChangePassword", {117, true, 1}}, {"mnNewPeriod", {120, true, 0}},
        {"mnCatalogOptions", {122, true, 0}}, {"mnVoucherOptions", {124, true, 0}},
        {"mnSystemSettings", {155, true, 0}}, {"mnImport", {115, false, 0}},
    };
    for (const auto &[name, call] : items) {
        const auto [command, isEdit, id] = call;
        // Captured by value, because the table and the loop variables are gone when the user picks
        // the item.
        SetMainMenuHandler(QString::fromLatin1(name), [command, isEdit, id](TfrmMain &AMain) {
            OpenCommandForm(&AMain, AMain.Connection(), true, opener(command), isEdit, id);
        });
    }
    SetMainMenuHandler(QStringLiteral("mnRecalcCost"), [](TfrmMain &AMain) { ShowRecalcCost(&AMain, true, true, 0); });
}
