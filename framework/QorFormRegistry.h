#pragma once
// Form classes by name. A class reference is the class's const QMetaObject*; the command and
// card-kind tables name classes, and each subsystem registers the classes it builds (from an
// explicit registration function it runs at start), so a table may name a form that is not
// built yet: an unregistered name gives no class.
#include <QString>

struct QMetaObject;
class QWidget;
class TfrmQorForm;

using TQorFormClass = const QMetaObject *;

// Registers the class under its class name ("TfrmCusDetails"). The class must derive from
// TfrmQorForm and have a Q_INVOKABLE constructor taking (QWidget *parent).
void RegisterFormClass(TQorFormClass AClass);
// Registers the class under another name, in place of the class registered under it, which is
// answered; a null class removes the name. For a stand-in of a form that is not built yet.
TQorFormClass RegisterFormClassAs(const QString &AClassName, TQorFormClass AClass);
// The registered class of that name (compared without regard to case), or null.
TQorFormClass FindFormClass(const QString &AClassName);
// Creates a form of the class (first phase only: call construct() next); null for a null class
// or one that cannot be created.
TfrmQorForm *CreateForm(TQorFormClass AClass, QWidget *AParent = nullptr);
// Whether AClass is AAncestor or derives from it.
bool InheritsFormClass(TQorFormClass AClass, TQorFormClass AAncestor);
