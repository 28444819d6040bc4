#include "controls/QorMemo.h"

#include "controls/QorEditLabel.h"

#include <QEvent>
#include <QTextCursor>

#include <algorithm>

TQorMemo::TQorMemo(QWidget *AParent)
    : QPlainTextEdit(AParent)
    , TQorLabelledControl(this, lpLeftTop)
    , FNormalColor(palette().color(QPalette::Active, QPalette::Base))
{
    // A note box is one field of a form: Tab goes on to the next field, as in every other box,
    // rather than writing a tab character into the note.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (KeepWithinMaxLength())
            Dirty();
    });
}

void TQorMemo::SetMaxLength(int AValue)
{
    FMaxLength = std::max(0, AValue);
    KeepWithinMaxLength();
}

bool TQorMemo::KeepWithinMaxLength()
{
    if (FMaxLength == 0 || FCutting)
        return !FCutting;
    const int excess = toPlainText().size() - FMaxLength;
    if (excess <= 0)
        return true;
    // What was typed or pasted last ends at the cursor: that is what does not fit. (A text set
    // by the program leaves the cursor at its start; then its end goes.)
    QTextCursor cursor = textCursor();
    const int end = cursor.position() >= excess ? cursor.position() : toPlainText().size();
    FCutting = true;
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    FCutting = false;
    return true;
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
