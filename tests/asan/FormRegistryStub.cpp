// The form registry for a test program that holds no forms: the command tables name form
// classes, and finding one is the registry's work, tested with the forms.
#include "framework/QorFormRegistry.h"

TQorFormClass FindFormClass(const QString &)
{
    return nullptr;
}
