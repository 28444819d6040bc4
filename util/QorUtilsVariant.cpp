/*
 * Turns a QVariant into text or an int by branching on its stored type. VarToStr and VarToText
 * share the type tests, integerText and asDateTime, but treat Booleans, dates and byte arrays
 * differently. The other readings build on VarToStr: TryVarToStr trims its result, VarToIntPart
 * looks for a dot in it, and roundedInteger parses it when the value is not a Boolean, number or
 * date. The empty value is dealt with before any branch on the type.
 */
#include "util/QorUtilsVariant.h"

#include "platform/core/CalendarDateTime.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"
#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsText.h"

#include <cmath>
#include <limits>

namespace {

bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

QDateTime asDateTime(const QVariant &value)
{
    // A date alone counts as midnight, so its day number has no fraction.
    if (value.typeId() == QMetaType::QDate)
        return qor::CalendarDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

bool isDateType(int type)
{
    return type == QMetaType::QDateTime || type == QMetaType::QDate;
}

QString integerText(const QVariant &value)
{
    const int type = value.typeId();
    // Unsigned types are read as unsigned, because a value above the signed 64-bit maximum would
    // not keep its digits through toLongLong.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::UInt)
        return QString::number(value.toULongLong());
    return QString::number(value.toLongLong());
}

int toIntChecked(double rounded, const QVariant &value)
{
    // Checked before the cast, because converting a double outside the int range is undefined in
    // C++. The isfinite test also stops NaN, for which both comparisons would be false.
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int>::min())
        || rounded > double(std::numeric_limits<int>::max()))
        throw qor::Error(QStringLiteral("Giá trị \"%1\" vượt quá phạm vi số nguyên.").arg(VarToStr(value)));
    return int(rounded);
}

// The value to the nearest integer, halves to the even neighbour.
int roundedInteger(const QVariant &value)
{
    const int type = value.typeId();
    if (isEmptyValue(value))
        return 0;
    // True counts as -1, in line with the "-1" that VarToText writes.
    if (type == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isIntegerType(type))
        return toIntChecked(double(value.toLongLong()), value);
    // In the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4.
    if (isFloatType(type))
        return toIntChecked(std::nearbyint(value.toDouble()), value);
    // The time of day takes part in the rounding: 1 January 1900 at 18:00 is day 2.75 and gives 3.
    if (isDateType(type))
        return toIntChecked(std::nearbyint(TIniFile::DateTimeToDayNumber(asDateTime(value))), value);
    const QString text = VarToStr(value);
    int i = 0;
    if (TryStrToInt(text, i))
        return i;
    double d = 0;
    if (TryStrToFloat(text, d, FormatSettings()))
        return toIntChecked(std::nearbyint(d), value);
    throw qor::Error(QStringLiteral("Không chuyển được \"%1\" thành số nguyên.").arg(text));
}

} // namespace

QString VarToStr(const QVariant &value)
{
    if (isEmptyValue(value))
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QString)
        return value.toString();
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isIntegerType(type))
        return integerText(value);
    if (isFloatType(type))
        return FloatToStr(value.toDouble());
    if (isDateType(type))
        return DateTimeText(asDateTime(value));
    if (type == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString VarToText(const QVariant &value, bool datesAsNumbers, bool stxAsBlank)
{
    if (isEmptyValue(value))
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QString)
        return stxAsBlank ? StxToSpace(value.toString()) : value.toString();
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (isIntegerType(type))
        return integerText(value);
    if (isFloatType(type))
        return FloatToStr(value.toDouble());
    if (isDateType(type)) {
        const QDateTime dt = asDateTime(value);
        return datesAsNumbers ? FloatToStr(TIniFile::DateTimeToDayNumber(dt)) : ShortDateText(dt.date());
    }
    if (type == QMetaType::QByteArray || type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return QString();
    return value.toString();
}

bool TryVarToStr(const QVariant &value, QString &text)
{
    if (isEmptyValue(value))
        return false;
    text = TrimBlanksAndControls(VarToStr(value));
    return !text.isEmpty();
}

int VarToIntPart(const QVariant &value)
{
    const QString text = VarToStr(value);
    const qsizetype dot = text.indexOf(u'.');
    // The part before the dot is cut off, not rounded: "12.75" gives 12. A text starting with the
    // dot has no digits to take and goes on to the rounding below.
    if (dot >= 1) {
        int whole = 0;
        if (TryStrToInt(text.left(dot), whole))
            return whole;
    }
    // Also reached when the part before the dot is no int, as in "abc.5"; roundedInteger then
    // decides or raises the error.
    return roundedInteger(value);
}

bool GetExcelApplication(QVariant &application)
{
    application = QVariant();
    return false;
}
