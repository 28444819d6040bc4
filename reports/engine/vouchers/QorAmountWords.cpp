/*
 * Spells a money amount in Vietnamese or English words, with a main unit and a sub-unit. VND and
 * USD each fill a TQorReading with words and settings of their language and pass it to
 * amountWords, which turns the amount into whole ten-thousandths, separates the integer part from
 * the sub-units and has the digits read in groups of three. Word pieces are joined without a
 * separator, so they bring their own leading space and the finished text is trimmed. Failures
 * below are thrown and become AmountWordsError in the two entry functions.
 */
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorAmountWordsSettings.h"
#include "reports/engine/vouchers/QorAmountWordsTables.h"
#include "util/QorFormat.h"
#include "util/QorVietnamese.h"
#include <cmath>
#include <stdexcept>

namespace {

// Everything one reading needs, in the output form: the words, the settings and the units.
struct TQorReading
{
    bool Vietnamese = true;
    int Selector = wsUnicode;
    TQorAmountWordsSettings Settings;
    QString Unit1;
    QString Unit2;
    // Indexed by the position of a group counted from the right. Entry 0 stays empty, as the last
    // group has no scale word.
    QString Scales[4];   // units, thousands, millions, billions
};

// Seven comes from the settings because its wording can be chosen; other digits come from the word
// table. digit has to be 0 to 9.
QString vnDigit(const TQorReading &r, int digit)
{
    return digit == 7 ? r.Settings.Bay : VietnameseWords(r.Selector).Digits[digit];
}

// The two last digits of a Vietnamese group after its leading digit (or alone): "mười lăm",
// "hai mươi mốt", "lẻ bốn".
QString vnTens(const TQorReading &r, int b, int c)
{
    const TQorVietnameseWords &w = VietnameseWords(r.Selector);
    // After ten, 5 changes its word but 4 does not: 14 uses the plain digit, while 24 and 104 use
    // the Bon setting. The pair 0 and 0 must not arrive here, since it would read as "lẻ" with a
    // zero; vnGroup and readGroup keep it out.
    if (b == 1)
        return w.Ten + (c == 0 ? QString() : c == 5 ? w.FiveAfterTens : vnDigit(r, c));
    if (b == 0)
        return r.Settings.Linh + (c == 4 ? r.Settings.Bon : c == 1 ? w.One : vnDigit(r, c));
    QString text = vnDigit(r, b) + w.TensSuffix;
    switch (c) {
    case 0:
        return text;
    case 1:
        return text + w.OneAfterTens;
    case 4:
        return text + r.Settings.Bon;
    case 5:
        return text + w.FiveAfterTens;
    default:
        return text + vnDigit(r, c);
    }
}

// A three-digit group reads its hundreds even when they are 0. In 1045 the second group is "045"
// and gets a zero with the hundred word before "bốn mươi lăm". The digits must be one to three and
// not empty.
QString vnGroup(const TQorReading &r, const QString &digits)
{
    const int a = digits.size() == 3 ? digits[0].digitValue() : 0;
    const int b = digits.size() >= 2 ? digits[digits.size() - 2].digitValue() : 0;
    const int c = digits.back().digitValue();
    switch (digits.size()) {
    case 3:
        return vnDigit(r, a) + VietnameseWords(r.Selector).Hundred + (b == 0 && c == 0 ? QString() : vnTens(r, b, c));
    case 2:
        return vnTens(r, b, c);
    default:
        return vnDigit(r, c);
    }
}

QString enGroup(const QString &digits)
{
    const TQorEnglishWords &w = EnglishWords();
    const int a = digits.size() == 3 ? digits[0].digitValue() : 0;
    const int b = digits.size() >= 2 ? digits[digits.size() - 2].digitValue() : 0;
    const int c = digits.back().digitValue();
    const QString hundreds = a >= 1 ? w.Ones[a] + w.Hundred : QString();
    // " and" joins only when hundreds come before it: 215 reads two hundred and fifteen, while the
    // group "015" is just fifteen. Values 10 to 19 are looked up whole, so the Ones table has to
    // reach 19.
    const QString joint = hundreds.isEmpty() ? QString() : QStringLiteral(" and");
    const int bc = b * 10 + c;
    if (bc >= 10 && bc <= 19)
        return hundreds + joint + w.Ones[bc];
    const QString rest = (b >= 2 ? w.Tens[b] : QString()) + (c >= 1 ? w.Ones[c] : QString());
    return rest.isEmpty() ? hundreds : hundreds + joint + rest;
}

QString readGroup(const TQorReading &r, const QString &group)
{
    const QString digits = group.trimmed();
    // An all-zero group gives an empty text, on which readNumber skips the scale word too. 1000005
    // thus reads its millions and its last group, with no word for thousands.
    if (digits.isEmpty() || digits.toLongLong() == 0)
        return QString();
    return r.Vietnamese ? vnGroup(r, digits) : enGroup(digits);
}

// A number of up to nine digits (more read on with the billions scale), group by group from the left.
QString readNumber(const TQorReading &r, const QString &digits, bool sep)
{
    QStringList groups;
    for (qsizetype end = digits.size(); end > 0; end -= 3)
        groups.prepend(digits.mid(qMax<qsizetype>(0, end - 3), end - qMax<qsizetype>(0, end - 3)));
    if (groups.size() > 4)
        throw std::range_error("too many digit groups");
    QString words;
    for (qsizetype k = 0; k < groups.size(); ++k) {
        const qsizetype position = groups.size() - 1 - k;
        QString text = readGroup(r, groups[k]);
        if (text.isEmpty())
            continue;
        if (position > 0)
            text += r.Scales[position];
        if (sep && position > 0)
            text += QLatin1Char(',');
        words += text;
    }
    return words;
}

// In the TCVN3 and VNI forms only plain a to z may be raised, as other characters stand for
// letters in their own encoding. English text takes this route too.
QString upperFirst(const QString &text, bool unicode)
{
    if (text.isEmpty())
        return text;
    const QChar first = text[0];
    if (unicode)
        return VNUpperCase(QString(first)) + text.mid(1);
    if (first >= u'a' && first <= u'z')
        return first.toUpper() + text.mid(1);
    return text;
}

// A unit given by the caller wins and gets exactly one leading space. A blank one falls back to
// the setting, which is used unchanged.
QString unitText(const QString &given, const QString &setting)
{
    const QString trimmed = given.trimmed();
    return trimmed.isEmpty() ? setting : QLatin1Char(' ') + trimmed;
}

// Half to even, on whole numbers: numerator / 10000.
qint64 roundTenThousandths(qint64 numerator)
{
    // 25000 gives 2 and 35000 gives 4. The numerator must not be negative, as the remainder would
    // then be negative and never round.
    qint64 whole = numerator / 10000;
    const qint64 rest = numerator % 10000;
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0))
        ++whole;
    return whole;
}

QString amountWords(const TQorReading &r, double amount, int mUnit2, bool sep)
{
    const TQorAmountWordsSettings &s = r.Settings;
    // Beyond this the amount times 10000 no longer fits the whole numbers it is read with.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e14)
        throw std::range_error("amount out of range");
    // Rounding to whole ten-thousandths removes the binary error of the double: 8.08 becomes
    // exactly 80800, and all later steps work on integers.
    qint64 q = qint64(std::nearbyint(amount * 10000.0));
    bool negative = q < 0;
    q = std::llabs(q);

    QString words;
    // The sub-units are a count of the minor unit: 8.08 has 8 cents, read "tám", never "không tám".
    qint64 subUnits = 0;
    qint64 integerPart = q / 10000;
    if (q != 0) {
        // The decimals follow from the zeros of mUnit2: 100 gives 2, 1000 gives 3, and 1 is raised
        // to 2. From 10000 on the amount already has the needed precision and the block below is
        // skipped.
        const int decimals = qMax(2, int(QString::number(mUnit2).size()) - 1);
        // The amount with that many decimals, rounded half up from its ten-thousandths.
        if (decimals < 4) {
            const qint64 scale = decimals == 2 ? 100 : 10;   // ten-thousandths per last decimal
            const qint64 limit = 10000 / scale;
            qint64 fraction = (q % 10000 + scale / 2) / scale;
            // Rounding can fill the fraction completely. For 1.996 with two decimals, (9960 + 50)
            // / 100 is 100, which becomes one more main unit and a fraction of 0.
            if (fraction >= limit) {
                fraction -= limit;
                ++integerPart;
            }
            if (mUnit2 == 1)
                subUnits = fraction;
        }
        if (mUnit2 != 1) {
            // For 8.08 and mUnit2 100 this is 800 * 100 = 80000, hence 8 sub-units. After a carry
            // the difference is negative, as in 1.996 with 19960 - 20000, and the test for 5000
            // turns it into 0.
            const qint64 count = (q - integerPart * 10000) * mUnit2;
            subUnits = count >= 5000 ? roundTenThousandths(count) : 0;
        }
    }
    // An amount that rounds to nothing reads as zero, without sign or "only" word.
    if (integerPart == 0 && subUnits == 0) {
        // Clearing q also keeps the "only" word off at the end, which is added for non-zero
        // amounts alone.
        q = 0;
        negative = false;
        words = r.Vietnamese ? VietnameseWords(r.Selector).Zero + r.Unit1 : EnglishWords().None;
    } else {
        QString digits = QString::number(integerPart);
        // readNumber takes at most four groups, so longer numbers are read in two parts:
        // 1234567890123 gives "1234" with the billions word and then "567890123".
        if (digits.size() > 9) {
            words = readNumber(r, digits.left(digits.size() - 9), sep) + r.Scales[3];
            if (sep)
                words += QLatin1Char(',');
            digits = digits.right(9);
        }
        if (integerPart != 0) {
            words += readNumber(r, digits, sep);
            words = words.trimmed();
            // With sep a comma follows every scale word, so a round number such as 1000000 would
            // end in one before the unit.
            if (words.endsWith(QLatin1Char(',')))
                words.chop(1);
            words += r.Unit1;
        } else if (r.Vietnamese) {
            // Vietnamese names the zero before the sub-units. English leaves it out, and the
            // joining word below as well, so 0.50 starts directly with the cents.
            words = VietnameseWords(r.Selector).Zero + r.Unit1;
        }

        const int decTrans = r.Vietnamese ? s.DecTransV : s.DecTransE;
        if (decTrans != 1 && subUnits != 0) {
            words += QLatin1Char(' ') + QString::number(subUnits) + r.Unit2;
        } else if (subUnits != 0) {
            if (r.Vietnamese)
                words += ToSelectorForm(s.DecPointV, r.Selector);
            else if (integerPart != 0)
                words += s.DecPointE;
            words += readNumber(r, QString::number(subUnits), false) + r.Unit2;
        }
        words = words.trimmed();
    }

    if (r.Vietnamese) {
        if (negative && !words.isEmpty())
            words = VietnameseWords(r.Selector).Minus + QLatin1Char(' ') + words;
        else if (s.FirstCharIsUpper == 1)
            words = upperFirst(words, r.Selector != wsTCVN3 && r.Selector != wsVNI);
    } else {
        if (negative)
            words = EnglishWords().Minus + QLatin1Char(' ') + words;
        words = words.trimmed();
        if (s.FirstCharIsUpper == 1)
            words = upperFirst(words, false);
    }
    if (q != 0 && mUnit2 == 1 && subUnits == 0)
        words += r.Vietnamese ? ToSelectorForm(s.OnlyV, r.Selector) : s.OnlyE;
    return words + s.EndPoint;
}

} // namespace

QString VND(double amount, int selector, const QString &unit1, const QString &unit2, int mUnit2, bool sep)
{
    try {
        TQorReading r;
        r.Vietnamese = true;
        r.Selector = selector == wsTCVN3 || selector == wsVNI ? selector : wsUnicode;
        r.Settings = AmountWordsSettings();
        // r.Settings is a copy, so these words are converted for this reading alone and the stored
        // settings keep their form.
        for (QString *setting : {&r.Settings.Ngan, &r.Settings.Bay, &r.Settings.Linh, &r.Settings.Bon})
            *setting = ToSelectorForm(*setting, r.Selector);
        r.Unit1 = unitText(unit1, ToSelectorForm(r.Settings.Unit1V, r.Selector));
        r.Unit2 = unitText(unit2, ToSelectorForm(r.Settings.Unit2V, r.Selector));
        const TQorVietnameseWords &w = VietnameseWords(r.Selector);
        r.Scales[1] = r.Settings.Ngan;
        r.Scales[2] = w.Million;
        r.Scales[3] = w.Billion;
        return amountWords(r, amount, mUnit2, sep);
    } catch (...) {
        return AmountWordsError;
    }
}

QString USD(double amount, const QString &unit1, const QString &unit2, int mUnit2, bool sep)
{
    try {
        TQorReading r;
        r.Vietnamese = false;
        r.Settings = AmountWordsSettings();
        r.Unit1 = unitText(unit1, r.Settings.Unit1E);
        r.Unit2 = unitText(unit2, r.Settings.Unit2E);
        const TQorEnglishWords &w = EnglishWords();
        r.Scales[1] = w.Thousand;
        r.Scales[2] = w.Million;
        r.Scales[3] = w.Billion;
        return amountWords(r, amount, mUnit2, sep);
    } catch (...) {
        return AmountWordsError;
    }
}

// Only 1 selects Vietnamese, always in Unicode; any other value reads in English.
QString Num2Str(double amount, int lang, const QString &unit1, const QString &unit2, int mUnit2, bool sep)
{
    return lang == 1 ? VND(amount, wsUnicode, unit1, unit2, mUnit2, sep) : USD(amount, unit1, unit2, mUnit2, sep);
}

QString Vidu(double amount, const QString &unit1, const QString &unit2, int mUnit2, bool)
{
    return FloatToStr(amount) + unit1 + unit2 + QString::number(mUnit2);
}
