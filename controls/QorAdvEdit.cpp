#include "controls/QorAdvEdit.h"

#include "controls/QorMsgBox.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <optional>

namespace {

// A box's text without the symbol, the blanks around it and the parentheses of a negative.
QString bareNumberText(QString AText, const QString &APrefix, const QString &ASuffix, bool &ANegative)
{
    if (!APrefix.trimmed().isEmpty())
        AText.remove(APrefix.trimmed());
    if (!ASuffix.trimmed().isEmpty())
        AText.remove(ASuffix.trimmed());
    AText = AText.trimmed();
    ANegative = AText.startsWith(u'(') && AText.endsWith(u')');
    return ANegative ? AText.mid(1, AText.size() - 2).trimmed() : AText;
}

// The number a box's text holds: written with the user's marks, the symbol beside it, negative
// in parentheses; nothing for an empty text or any other ("12.34" where '.' groups thousands).
std::optional<double> numberOf(const QString &AText, const QString &APrefix, const QString &ASuffix)
{
    bool negative = false;
    const std::optional<QString> plain = StrictTypedNumberText(bareNumberText(AText, APrefix, ASuffix, negative));
    bool ok = false;
    const double value = plain ? plain->toDouble(&ok) : 0.0;
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

// Empty, or a number written with the user's marks, the symbol beside it, in parentheses or not.
bool isNumberText(const QString &AText, const QString &APrefix, const QString &ASuffix)
{
    bool negative = false;
    return bareNumberText(AText, APrefix, ASuffix, negative).isEmpty() || numberOf(AText, APrefix, ASuffix).has_value();
}

// A value that is a number: a number type, or a text written as the data set writes numbers.
bool valueNumber(const QVariant &AValue, TQorDecimal &ANumber)
{
    if (AValue.typeId() == QMetaType::QString)
        return TQorDecimal::TryParse(AValue.toString(), ANumber);
    if (AValue.isNull() || !AValue.canConvert<double>() || AValue.typeId() == QMetaType::QByteArray)
        return false;
    ANumber = TQorDecimal::FromVariant(AValue);
    return true;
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
    return numberOf(text(), FPrefix, FSuffix).value_or(0.0);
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
    // A number box shows a number (or a data set's exact decimal text, "12.5000") with the marks
    // it is read back with; any other value, and any value of a text box, as its text.
    TQorDecimal number;
    if (!IsNumberType() || !valueNumber(AValue, number))
        setText(AValue.toString());
    else if (FEditType == etNumeric)
        SetIntValue(qint64(std::trunc(number.ToDouble())));
    else
        SetFloatValue(number.ToDouble());
}
