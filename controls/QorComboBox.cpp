#include "controls/QorComboBox.h"

#include "controls/QorEditLabel.h"

#include <QLineEdit>

TQorComboBox::TQorComboBox(QWidget *AParent)
    : QComboBox(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
{
    connect(this, &QComboBox::activated, this, [this] { Dirty(); });
}

void TQorComboBox::setEditable(bool AEditable)
{
    QComboBox::setEditable(AEditable);
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this] { Dirty(); }, Qt::UniqueConnection);
}
