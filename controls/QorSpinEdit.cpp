/*
 * Widens the range to the whole of int, as a QSpinBox by itself stops at 0 and 99.
 */
#include "controls/QorSpinEdit.h"

#include "controls/QorEditLabel.h"

#include <limits>

TQorSpinEdit::TQorSpinEdit(QWidget *AParent)
    : QSpinBox(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
{
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EditLabel()->SetTransparent(true);
    connect(this, &QSpinBox::valueChanged, this, [this] { Dirty(); });
}
