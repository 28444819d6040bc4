#include "controls/QorTextLimit.h"

#include "controls/QorMemo.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// QLineEdit's own "no limit".
constexpr int kLineEditUnlimited = 32767;

void limitLine(QLineEdit *edit, int width)
{
    edit->setMaxLength(width > 0 ? width : kLineEditUnlimited);
}

} // namespace

void LimitTextToWidth(QWidget *AControl, int AWidth)
{
    if (auto *memo = qobject_cast<TQorMemo *>(AControl))
        memo->SetMaxLength(AWidth);
    else if (auto *combo = qobject_cast<QComboBox *>(AControl); combo && combo->lineEdit())
        limitLine(combo->lineEdit(), AWidth);
    else if (auto *edit = qobject_cast<QLineEdit *>(AControl))
        limitLine(edit, AWidth);
}
