#pragma once
// The form a workbook template is read into: a template fits one kind of voucher form only.
#include "framework/QorForm.h"
#include "platform/core/QorError.h"

// AForm as the voucher form TForm; any other form is refused with AWrongForm.
template <class TForm>
TForm &ImportTargetForm(TfrmQorForm *AForm, const QString &AWrongForm)
{
    auto *form = qobject_cast<TForm *>(AForm);
    if (!form)
        throw qor::Error(AWrongForm);
    return *form;
}
