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
    // Typing marks the control dirty; the edit may be the same one as at an earlier call, which
    // must not report twice (Qt cannot make a connection to a lambda unique).
    QLineEdit *edit = lineEdit();
    if (edit && !edit->property("qorTracksTyping").toBool()) {
        connect(edit, &QLineEdit::textEdited, this, [this] { Dirty(); });
        edit->setProperty("qorTracksTyping", true);
    }
}
