#include "shell/QorShellCards.h"

#include "framework/QorFormRegistry.h"
#include "shell/QorChangePass.h"
#include "shell/QorNumberingOptions.h"
#include "shell/QorPeriodDetails.h"
#include "shell/QorPostToNewPeriod.h"
#include "shell/QorRecalcCost.h"
#include "shell/QorSettingForm.h"

void RegisterShellCards()
{
    RegisterFormClass(&TfrmSetting::staticMetaObject);
    RegisterFormClass(&TfrmPeriodDetails::staticMetaObject);
    RegisterFormClass(&TfrmChangePass::staticMetaObject);
    RegisterFormClass(&TfrmPostToNewPeriod::staticMetaObject);
    RegisterFormClass(&TfrmRecalcCost::staticMetaObject);
    RegisterFormClass(&TfrmCardsOption::staticMetaObject);
    RegisterFormClass(&TfrmTransTypeCatOption::staticMetaObject);
}
