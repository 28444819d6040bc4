#include "controls/QorMemo.h"

#include "controls/QorEditLabel.h"

#include <QEvent>

TQorMemo::TQorMemo(QWidget *AParent)
    : QPlainTextEdit(AParent)
    , TQorLabelledControl(this, lpLeftTop)
    , FNormalColor(palette().color(QPalette::Active, QPalette::Base))
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Dirty(); });
}

void TQorMemo::SetBaseColor(const QColor &AColor)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, FTransparent ? QColor(Qt::transparent) : AColor);
    setPalette(p);
}

void TQorMemo::SetDisabledColor(const QColor &AValue)
{
    // A memo already disabled keeps its colour until it is enabled or disabled again.
    FDisabledColor = AValue;
    update();
}

void TQorMemo::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    SetBaseColor(isEnabled() ? FNormalColor : FDisabledColor);
}

void TQorMemo::SetBorder3D(bool AValue)
{
    FBorder3D = AValue;
    update();
}

void TQorMemo::changeEvent(QEvent *AEvent)
{
    QPlainTextEdit::changeEvent(AEvent);
    if (AEvent->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        SetBaseColor(FNormalColor);
    } else {
        FNormalColor = palette().color(QPalette::Active, QPalette::Base);
        SetBaseColor(FDisabledColor);
    }
}
