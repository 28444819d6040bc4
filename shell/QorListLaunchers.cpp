#include "shell/QorListLaunchers.h"

#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorCardListInfo.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorForm.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"

#include <QPointer>

void SetupListLauncher(TQorCustomCardListForm &ALauncher, bool AForLookup)
{
    // The lists a launcher opens take these handlers over and may outlive it (a launcher made for
    // one choice on the stack): the handlers hold the launcher weakly and then ask the list.
    const QPointer<TQorCustomCardListForm> launcher(&ALauncher);
    ALauncher.OnGetFormClass = [launcher, AForLookup](QObject *ASender, TQorFormClass &AClass) {
        auto *list = qobject_cast<TfrmCoreCardList *>(ASender);
        const TQorCardDetails details = launcher ? launcher->CardDetails() : list ? list->CardDetails() : TQorCardDetails();
        if (AForLookup)
            if (TQorFormClass partners = PartnerPickListClass(details.CardType)) {
                AClass = partners;
                return;
            }
        GetCardListFormClass(ASender, details, AClass);
    };
    if (AForLookup)
        ALauncher.NewCardDetailsForm = NewCardLauncher;
    ALauncher.OnGetCardDetails = [launcher, AForLookup](QObject *ASender, TQorCardDetails &D) {
        // A lookup asks with its own connection: the launcher's is that of the last list it
        // showed, and none before the first, which would leave the lookup without its rows.
        TQorConnection *connection = launcher ? launcher->Connection : nullptr;
        if (auto *lookup = qobject_cast<TQorSQLLookup *>(ASender); lookup && lookup->Connection())
            connection = lookup->Connection();
        else if (auto *list = qobject_cast<TfrmCoreCardList *>(ASender); list && !connection)
            connection = list->Connection();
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
    // The card a lookup adds (Ctrl+F3, its search list's new item) when its form gave it none.
    static const std::unique_ptr<TQorCustomCardDetailsForm> cards(NewCardLauncher());
    SetDefaultCardDetailsLauncher(cards.get());
}
