#pragma once
// The plain text edit of cards and vouchers. Every change of its text marks it dirty, also a
// change made by the program, as the forms expect.
#include "controls/QorDataControl.h"

#include <QLineEdit>

class TQorEdit : public QLineEdit, public TQorLabelledControl
{
    Q_OBJECT
public:
    explicit TQorEdit(QWidget *AParent = nullptr);
    bool IsEmptyForCheck() const override { return text().isEmpty(); }
};
