#include "shell/QorListLaunchers.h"

#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorCardListInfo.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorForm.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"

void SetupListLauncher(TQorCustomCardListForm &ALauncher, bool AForLookup)
{
    ALauncher.OnGetFormClass = [&ALauncher, AForLookup](QObject *ASender, TQorFormClass &AClass) {
        if (AForLookup)
            if (TQorFormClass partners = PartnerPickListClass(ALauncher.CardDetails().CardType)) {
                AClass = partners;
                return;
            }
        GetCardListFormClass(ASender, ALauncher.CardDetails(), AClass);
    };
    if (AForLookup)
        ALauncher.NewCardDetailsForm = NewCardLauncher;
    ALauncher.OnGetCardDetails = [&ALauncher, AForLookup](QObject *ASender, TQorCardDetails &D) {
        // A lookup asks with its own connection: the launcher's is that of the last list it
        // showed, and none before the first, which would leave the lookup without its rows.
        TQorConnection *connection = ALauncher.Connection;
        if (auto *lookup = qobject_cast<TQorSQLLookup *>(ASender); lookup && lookup->Connection())
            connection = lookup->Connection();
        SetupCardListDetails(connection, D, AForLookup);
    };
    ALauncher.OnGetColumnCaptions = [](QObject *, const TQorCardDetails &D, TQorColCaptions &ACaptions) {
        GetCardListColCaptions(D, ACaptions);
    };
    ALauncher.OnGetColumnAlignments = [](QObject *, const TQorCardDetails &D, TQorColAlignments &AAlignments) {
        GetCardListColAlignments(D, AAlignments);
    };
    ALauncher.OnGetColumnWidths = [](QObject *, const TQorCardDetails &D, TQorColWidths &AWidths) {
        GetCardListColWidths(D, AWidths);
    };
    ALauncher.OnSetupGrid = [](QObject *, TQorDBGrid *AGrid, const TQorCardDetails &D, TQorColCaptions &ACaptions,
                               TQorColAlignments &AAlignments, TQorColWidths &AWidths) {
        SetupCardListGrid(AGrid, D, ACaptions, AAlignments, AWidths);
    };
}

TQorCustomCardDetailsForm *NewCardLauncher()
{
    auto *launcher = new TQorCustomCardDetailsForm;
    launcher->OnGetFormCardClass = [launcher](QObject *, TQorFormClass &AClass) {
        AClass = FindFormClass(FormCardClassName(launcher->CardDetails));
        if (!AClass)
            MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
    };
    return launcher;
}

TQorFormClass PartnerPickListClass(TQorCardType ACardType)
{
    if (ACardType != ctCustomer && ACardType != ctSupplier && ACardType != ctEmployee)
        return nullptr;
    return FindFormClass(QStringLiteral("TfrmCardListObjects"));
}

void InstallLookupListLauncher()
{
    if (auto *launcher = dynamic_cast<TQorCustomCardListForm *>(DefaultCardListLauncher()))
        SetupListLauncher(*launcher, true);
}
