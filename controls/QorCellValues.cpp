/*
 * Reads a cell as a kind, a text or a number for searching and comparing. Dates, times and
 * date-times all go through dayNumber, so they share one scale with floating values.
 * CriterionNumber brings the typed text to that same scale.
 */
#include "controls/QorCellValues.h"

#include "controls/QorCellError.h"
#include "platform/ini/IniFile.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"
#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsVariant.h"

namespace {

// A date counts from its midnight, a time is the fraction of a day: 18:00 is 64800000 / 86400000 =
// 0.75.
double dayNumber(const QVariant &AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::QDate:
        return TIniFile::DateTimeToDayNumber(QDateTime(AValue.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return AValue.toTime().msecsSinceStartOfDay() / 86400000.0;
    default:
        return TIniFile::DateTimeToDayNumber(AValue.toDateTime());
    }
}

} // namespace

bool IsEmptyCell(const QVariant &AValue)
{
    return !AValue.isValid() || AValue.isNull();
}

bool IsStringCell(const QVariant &AValue)
{
    return AValue.typeId() == QMetaType::QString;
}

bool IsDateCell(const QVariant &AValue)
{
    const int type = AValue.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

bool IsFloatCell(const QVariant &AValue)
{
    const int type = AValue.typeId();
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool IsDayNumberCell(const QVariant &AValue)
{
    if (IsEmptyCell(AValue) || !(IsDateCell(AValue) || IsFloatCell(AValue)))
        return false;
    const double value = IsDateCell(AValue) ? dayNumber(AValue) : AValue.toDouble();
    // Midnight as a time alone gives 0 and so is no day number; integers were already turned away
    // above.
    return value > 0 && value < MaxDayNumber;
}

QString CellText(const QVariant &AValue)
{
    // Goes through the day number so that a time is written in the same form as the other dates.
    if (AValue.typeId() == QMetaType::QTime && !AValue.isNull())
        return DateTimeText(TIniFile::DayNumberToDateTime(dayNumber(AValue)));
    return VarToStr(AValue);
}

QString CellDateTimeText(const QVariant &AValue)
{
    const double value = IsDateCell(AValue) ? dayNumber(AValue) : AValue.toDouble();
    return DateTimeText(TIniFile::DayNumberToDateTime(value));
}

bool CellNumber(const QVariant &AValue, double &ANumber)
{
    if (IsEmptyCell(AValue) || IsStringCell(AValue) || IsCellError(AValue))
        return false;
    if (IsDateCell(AValue)) {
        ANumber = dayNumber(AValue);
        return true;
    }
    const int type = AValue.typeId();
    if (type == QMetaType::Bool) {
        // True is -1, so a criterion of -1 finds it and 1 does not.
        ANumber = AValue.toBool() ? -1 : 0;
        return true;
    }
    bool ok = false;
    ANumber = AValue.toDouble(&ok);
    // QVariant would also convert a byte array holding digits; that is refused, though ANumber has
    // been written by then.
    return ok && type != QMetaType::QByteArray;
}

bool CriterionNumber(const QString &AText, bool AAsDate, double &ANumber)
{
    // Typed by the user: read with the marks and the date format he types with, strictly.
    const TQorFormatSettings &settings = TypingFormatSettings();
    // The time separator decides in both modes, the date separator only with AAsDate. Once taken
    // for a moment, a text that fails to parse is not tried as a number.
    if ((AAsDate && AText.contains(settings.DateSeparator)) || AText.contains(settings.TimeSeparator)) {
        QDateTime moment;
        if (!TryStrToDateTime(AText.trimmed(), moment, settings))
            return false;
        ANumber = TIniFile::DateTimeToDayNumber(moment);
        return true;
    }
    const std::optional<QString> plain = StrictTypedNumberText(AText.trimmed());
    bool ok = false;
    if (plain)
        ANumber = plain->toDouble(&ok);
    return ok;
}
