#pragma once
// The drop-down choice of cards and vouchers. Only the user's choices and typing mark it dirty:
// the program filling or setting it does not.
#include "controls/QorDataControl.h"

#include <QComboBox>

class TQorComboBox : public QComboBox, public TQorLabelledControl
{
    Q_OBJECT
public:
    explicit TQorComboBox(QWidget *AParent = nullptr);
    bool IsEmptyForCheck() const override { return currentIndex() < 0; }
    void setEditable(bool AEditable);
};
