#include "controls/QorFloatSpin.h"

#include "util/QorFormat.h"

TQorFloatSpin::TQorFloatSpin(QWidget *AParent)
    : QDoubleSpinBox(AParent)
{
}

QString TQorFloatSpin::Bare(const QString &AText) const
{
    QString text = AText;
    if (!prefix().isEmpty() && text.startsWith(prefix()))
        text.remove(0, prefix().size());
    if (!suffix().isEmpty() && text.endsWith(suffix()))
        text.chop(suffix().size());
    return text.trimmed();
}

QString TQorFloatSpin::textFromValue(double AValue) const
{
    return TypedNumber(AValue, decimals());
}

double TQorFloatSpin::valueFromText(const QString &AText) const
{
    const std::optional<QString> plain = StrictTypedNumberText(Bare(AText));
    return plain ? plain->toDouble() : value();
}

QValidator::State TQorFloatSpin::validate(QString &AText, int &APos) const
{
    Q_UNUSED(APos);
    const QString number = Bare(AText);
    const TQorFormatSettings &marks = TypingFormatSettings();
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        const bool sign = i == 0 && ((c == u'-' && minimum() < 0) || c == u'+');
        const bool digit = c.isDigit() && c.unicode() < 128;
        const bool mark = c == marks.DecimalSeparator || (!marks.ThousandSeparator.isNull() && c == marks.ThousandSeparator);
        if (!sign && !digit && !mark && c != u' ')
            return QValidator::Invalid;
    }
    const std::optional<QString> plain = StrictTypedNumberText(number);
    // Half typed: nothing yet, a sign alone, "1.2" on the way to "1.234".
    if (!plain)
        return QValidator::Intermediate;
    const qsizetype point = plain->indexOf(u'.');
    if (point >= 0 && plain->size() - point - 1 > decimals())
        return QValidator::Invalid;
    bool ok = false;
    const double typed = plain->toDouble(&ok);
    if (!ok)
        return QValidator::Invalid;
    // Past the range on the side more digits only go further: no way back by typing.
    if ((typed > maximum() && typed > 0) || (typed < minimum() && typed < 0))
        return QValidator::Invalid;
    if (typed > maximum() || typed < minimum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void TQorFloatSpin::fixup(QString &AText) const
{
    // A text that cannot be taken shows the value the box keeps again. (The base class would drop
    // the desktop's thousands mark, which may be the program's decimal mark.)
    int pos = 0;
    QString copy = AText;
    if (validate(copy, pos) != QValidator::Acceptable)
        AText = prefix() + textFromValue(value()) + suffix();
}
