/*
 * Hands the meta-object of each administration card class to the form registry, so that a card can
 * be created from its class name by code that does not include its header. The registry works from
 * the meta-object, so a class listed here needs Q_OBJECT.
 */
#include "shell/QorShellCards.h"

#include "framework/QorFormRegistry.h"
#include "shell/QorAccessLists.h"
#include "shell/QorChangePass.h"
#include "shell/QorCustomCardDetailsRights.h"
#include "shell/QorGroupDetails.h"
#include "shell/QorInvoiceColumnOption.h"
#include "shell/QorNumberingOptions.h"
#include "shell/QorPeriodDetails.h"
#include "shell/QorPostToNewPeriod.h"
#include "shell/QorRecalcCost.h"
#include "shell/QorSettingForm.h"
#include "shell/QorUser.h"

void RegisterShellCards()
{
    // One line per class: a new card is added here together with its include above, since nothing
    // in this function finds classes by itself.
    RegisterFormClass(&TfrmSetting::staticMetaObject);
    RegisterFormClass(&TfrmPeriodDetails::staticMetaObject);
    RegisterFormClass(&TfrmChangePass::staticMetaObject);
    RegisterFormClass(&TfrmGroup::staticMetaObject);
    RegisterFormClass(&TfrmGroupAndRights::staticMetaObject);
    RegisterFormClass(&TfrmUser::staticMetaObject);
    RegisterFormClass(&TfrmListUsers::staticMetaObject);
    RegisterFormClass(&TfrmCompanyRights::staticMetaObject);
    RegisterFormClass(&TfrmInvoiceColumnOption::staticMetaObject);
    RegisterFormClass(&TfrmPostToNewPeriod::staticMetaObject);
    RegisterFormClass(&TfrmRecalcCost::staticMetaObject);
    RegisterFormClass(&TfrmCardsOption::staticMetaObject);
    RegisterFormClass(&TfrmTransTypeCatOption::staticMetaObject);
}
