#include "controls/QorAdvEdit.h"

#include "controls/QorMsgBox.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// The text as a plain number: the symbol, blanks and thousand separators removed, the decimal
// separator made a point. Parentheses are left for the caller.
QString plainNumberText(QString AText, const QString &APrefix, const QString &ASuffix)
{
    const TQorFormatSettings &fs = TypingFormatSettings();
    if (!APrefix.isEmpty())
        AText.remove(APrefix.trimmed());
    if (!ASuffix.isEmpty())
        AText.remove(ASuffix.trimmed());
    AText.remove(u' ');
    if (!fs.ThousandSeparator.isNull() && fs.ThousandSeparator != fs.DecimalSeparator)
        AText.remove(fs.ThousandSeparator);
    AText.replace(fs.DecimalSeparator, u'.');
    return AText;
}

// Empty, or a number written with the user's marks, the symbol beside it, in parentheses or not.
bool isNumberText(QString AText, const QString &APrefix, const QString &ASuffix)
{
    if (!APrefix.trimmed().isEmpty())
        AText.remove(APrefix.trimmed());
    if (!ASuffix.trimmed().isEmpty())
        AText.remove(ASuffix.trimmed());
    AText = AText.trimmed();
    if (AText.startsWith(u'(') && AText.endsWith(u')'))
        AText = AText.mid(1, AText.size() - 2);
    return AText.trimmed().isEmpty() || StrictTypedNumberText(AText).has_value();
}

bool isAccountingNegative(const QString &AText)
{
    return AText.contains(u'(') || AText.contains(u')');
}

} // namespace

TQorAdvEdit::TQorAdvEdit(QWidget *AParent)
    : QLineEdit(AParent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { ApplyCase(); });
}

void TQorAdvEdit::SetEditType(TAdvEditType AValue)
{
    FEditType = AValue;
    setEchoMode(AValue == etPassword ? QLineEdit::Password : QLineEdit::Normal);
    QString accepted;
    switch (AValue) {
    case etNumeric: accepted = QStringLiteral("[-+(]?[0-9.,\\s]*\\)?"); break;
    case etFloat:
    case etMoney: accepted = QStringLiteral("[-+(]?[^A-Za-z]*\\)?"); break;
    case etHex: accepted = QStringLiteral("[0-9A-Fa-f]*"); break;
    case etAlphaNumeric: accepted = QStringLiteral("[\\w]*"); break;
    default: break;
    }
    setValidator(accepted.isEmpty() ? nullptr
                                    : new QRegularExpressionValidator(QRegularExpression(accepted), this));
    setAlignment(IsNumberType() ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    if (AValue == etMoney) {
        const TQorFormatSettings &fs = FormatSettings();
        const QString symbol = fs.CurrencyString;
        QString prefix;
        QString suffix;
        if (!symbol.isEmpty()) {
            switch (fs.CurrencyFormat) {
            case 0: prefix = symbol; break;
            case 1: suffix = symbol; break;
            case 2: prefix = symbol + QStringLiteral(" "); break;
            default: suffix = QStringLiteral(" ") + symbol; break;
            }
        }
        SetPrefix(prefix);
        SetSuffix(suffix);
        FPrecision = fs.CurrencyDecimals;
    }
    ApplyCase();
}

void TQorAdvEdit::ApplyCase()
{
    QString changed;
    if (FEditType == etUppercase)
        changed = text().toUpper();
    else if (FEditType == etLowerCase)
        changed = text().toLower();
    else
        return;
    if (changed != text()) {
        const int caret = cursorPosition();
        setText(changed);
        setCursorPosition(caret);
    }
}

void TQorAdvEdit::SetPrefix(const QString &AValue)
{
    FPrefix = AValue;
    UpdateMargins();
}

void TQorAdvEdit::SetSuffix(const QString &AValue)
{
    FSuffix = AValue;
    UpdateMargins();
}

void TQorAdvEdit::UpdateMargins()
{
    const QFontMetrics metrics(font());
    setTextMargins(FPrefix.isEmpty() ? 0 : metrics.horizontalAdvance(FPrefix) + 2, 0,
                   FSuffix.isEmpty() ? 0 : metrics.horizontalAdvance(FSuffix) + 2, 0);
    update();
}

void TQorAdvEdit::paintEvent(QPaintEvent *AEvent)
{
    QLineEdit::paintEvent(AEvent);
    if (FPrefix.isEmpty() && FSuffix.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QMargins margins = textMargins();
    // The contents rectangle still holds the margins kept free for the symbol.
    if (!FPrefix.isEmpty())
        painter.drawText(QRect(area.left() + 2, area.top(), margins.left(), area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, FPrefix);
    if (!FSuffix.isEmpty())
        painter.drawText(QRect(area.right() - margins.right() - 1, area.top(), margins.right(), area.height()),
                         Qt::AlignRight | Qt::AlignVCenter, FSuffix);
}

double TQorAdvEdit::FloatValue() const
{
    QString number = plainNumberText(text(), FPrefix, FSuffix);
    const bool negative = isAccountingNegative(number);
    number.remove(u'(');
    number.remove(u')');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return 0.0;
    return negative ? -value : value;
}

bool TQorAdvEdit::HoldsNumber() const
{
    return !IsNumberType() || isNumberText(text(), FPrefix, FSuffix);
}

void TQorAdvEdit::focusInEvent(QFocusEvent *AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    FInside = true;
    if (!FRefusing)
        FEnteredText = text();
}

void TQorAdvEdit::focusOutEvent(QFocusEvent *AEvent)
{
    FInside = false;
    QLineEdit::focusOutEvent(AEvent);
    if (FRefusing || isReadOnly() || HoldsNumber())
        return;
    RefuseTypedText();
}

bool TQorAdvEdit::TakePendingInput()
{
    if (!FInside || FRefusing || isReadOnly() || !IsNumberType())
        return true;
    if (!HoldsNumber()) {
        RefuseTypedText();
        return false;
    }
    if (!isModified() || text() == FEnteredText)
        return true;
    // Left and entered again: the form's reactions to leaving run, and the box is entered anew
    // with what was typed, so a second look finds nothing pending.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(this, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(this, &in);
    return true;
}

void TQorAdvEdit::RefuseTypedText()
{
    // The text it had goes back first: the message takes the focus away from the box.
    FRefusing = true;
    const QString typed = text();
    setText(isNumberText(FEnteredText, FPrefix, FSuffix) ? FEnteredText : QString());
    MsgBox(RefusedNumberText(typed), MsgType::kError);
    if (isVisible() && isEnabled())
        setFocus();
    FRefusing = false;
}

void TQorAdvEdit::SetFloatValue(double AValue)
{
    setText(FloatText(AValue));
}

QString TQorAdvEdit::FloatText(double AValue) const
{
    if (FEditType == etFloat || FEditType == etMoney)
        return Format(QStringLiteral("%.*n"), {FPrecision, AValue}, TypingFormatSettings());
    return TypedNumberOf(FloatToStr(AValue).replace(FormatSettings().DecimalSeparator, u'.'));
}

qint64 TQorAdvEdit::IntValue() const
{
    return qint64(std::trunc(FloatValue()));
}

void TQorAdvEdit::SetIntValue(qint64 AValue)
{
    setText(QString::number(AValue));
}

QVariant TQorAdvEdit::Value() const
{
    switch (FEditType) {
    case etNumeric: return QVariant(IntValue());
    case etFloat:
    case etMoney: return QVariant(FloatValue());
    default: return QVariant(text());
    }
}

void TQorAdvEdit::SetValue(const QVariant &AValue)
{
    setText(AValue.toString());
}
