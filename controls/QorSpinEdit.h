#pragma once
// The whole-number edit with arrows. Every change of its value marks it dirty. As a required
// field it counts as filled once it was changed at all.
#include "controls/QorDataControl.h"

#include <QSpinBox>

class TQorSpinEdit : public QSpinBox, public TQorLabelledControl
{
    Q_OBJECT
public:
    explicit TQorSpinEdit(QWidget *AParent = nullptr);
    bool IsEmptyForCheck() const override { return !IsDirty(); }
};
