#include "shell/QorListLaunchers.h"

#include "framework/QorCardListInfo.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorForm.h"
#include "shell/QorCardFormClasses.h"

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
    ALauncher.OnGetCardDetails = [&ALauncher, AForLookup](QObject *, TQorCardDetails &D) {
        SetupCardListDetails(ALauncher.Connection, D, AForLookup);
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
