#include "controls/QorEdit.h"

#include "controls/QorEditLabel.h"

TQorEdit::TQorEdit(QWidget *AParent)
    : QLineEdit(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Dirty(); });
}
