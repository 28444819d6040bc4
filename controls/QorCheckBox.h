#pragma once
// The check box of cards and vouchers. Every change of its state marks it dirty, also one made
// by the program. As a required field it counts as filled once it was changed at all.
#include "controls/QorDataControl.h"

#include <QCheckBox>

class TQorCheckBox : public QCheckBox, public TQorDataControl
{
    Q_OBJECT
public:
    explicit TQorCheckBox(QWidget *AParent = nullptr);
    explicit TQorCheckBox(const QString &ACaption, QWidget *AParent = nullptr);
    bool IsEmptyForCheck() const override { return !IsDirty(); }
    QString CheckCaption() const override { return text(); }
};
