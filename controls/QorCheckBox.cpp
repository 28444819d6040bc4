/*
 * Wires toggled to Dirty(); setting the state the box already has emits nothing.
 */
#include "controls/QorCheckBox.h"

TQorCheckBox::TQorCheckBox(QWidget *AParent)
    : TQorCheckBox(QString(), AParent)
{
}

TQorCheckBox::TQorCheckBox(const QString &ACaption, QWidget *AParent)
    : QCheckBox(ACaption, AParent)
    , TQorDataControl(this)
{
    connect(this, &QCheckBox::toggled, this, [this] { Dirty(); });
}
