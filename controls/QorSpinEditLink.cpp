/*
 * Moves a cell's text into a spin box and back as a plain number. CreateEditor must come first:
 * without a spin box, setting a value does nothing and reading one gives an empty text.
 */
#include "controls/QorSpinEditLink.h"

TQorSpinEditLink::TQorSpinEditLink(QObject *AOwner, int AMin, int AMax)
    : QObject(AOwner)
    , FMin(AMin)
    , FMax(AMax)
{
}

TQorSpinEditLink::~TQorSpinEditLink() = default;

QWidget *TQorSpinEditLink::CreateEditor(QWidget *AParent)
{
    bool made = false;
    QSpinBox *spin = FSpin.Place(AParent, made);
    if (made) {
        spin->setFrame(false);
        spin->setAlignment(Qt::AlignCenter);
        spin->setRange(FMin, FMax);
    }
    return spin;
}

QWidget *TQorSpinEditLink::GetEditControl() const
{
    return FSpin.Get();
}

void TQorSpinEditLink::SetEditorValue(const QString &AText)
{
    if (QSpinBox *spin = FSpin.Get()) {
        bool isNumber = false;
        const int value = AText.trimmed().toInt(&isNumber);
        // setValue clamps to the range: "-5" with a least value of 0 opens as 0.
        spin->setValue(isNumber ? value : FMin);
        spin->selectAll();
    }
}

QString TQorSpinEditLink::GetEditorValue()
{
    QSpinBox *spin = FSpin.Get();
    if (!spin)
        return QString();
    spin->interpretText();
    return QString::number(spin->value());
}
