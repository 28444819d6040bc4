#include "shell/QorShellCards.h"

#include "framework/QorFormRegistry.h"
#include "shell/QorChangePass.h"
#include "shell/QorPeriodDetails.h"
#include "shell/QorSettingForm.h"

void RegisterShellCards()
{
    RegisterFormClass(&TfrmSetting::staticMetaObject);
    RegisterFormClass(&TfrmPeriodDetails::staticMetaObject);
    RegisterFormClass(&TfrmChangePass::staticMetaObject);
}
