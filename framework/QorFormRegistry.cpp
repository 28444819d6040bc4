/*
 * Keeps one map from lower-case class name to meta-object and builds forms from such meta-objects
 * through Qt's invokable constructors. Finding and creating are separate steps: FindFormClass
 * answers null for an unknown name, and CreateForm takes that null and answers null too.
 */
#include "framework/QorFormRegistry.h"

#include "framework/QorForm.h"

#include <QHash>
#include <QMetaObject>

namespace {

QHash<QString, TQorFormClass> &registry()
{
    static QHash<QString, TQorFormClass> classes;
    return classes;
}

} // namespace

void RegisterFormClass(TQorFormClass AClass)
{
    if (AClass)
        registry().insert(QString::fromLatin1(AClass->className()).toLower(), AClass);
}

TQorFormClass RegisterFormClassAs(const QString &AClassName, TQorFormClass AClass)
{
    const QString key = AClassName.toLower();
    const TQorFormClass previous = registry().value(key, nullptr);
    if (AClass)
        registry().insert(key, AClass);
    else
        registry().remove(key);
    return previous;
}

TQorFormClass FindFormClass(const QString &AClassName)
{
    return registry().value(AClassName.toLower(), nullptr);
}

bool InheritsFormClass(TQorFormClass AClass, TQorFormClass AAncestor)
{
    for (const QMetaObject *m = AClass; m; m = m->superClass()) {
        if (m == AAncestor)
            return true;
    }
    return false;
}

TfrmQorForm *CreateForm(TQorFormClass AClass, QWidget *AParent)
{
    // The ancestry is checked before creating, so no object of another class is built only for the
    // cast below to drop it.
    if (!AClass || !InheritsFormClass(AClass, &TfrmQorForm::staticMetaObject))
        return nullptr;
    QObject *object = AClass->newInstance(Q_ARG(QWidget *, AParent));
    return qobject_cast<TfrmQorForm *>(object);
}
