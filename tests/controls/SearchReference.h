#pragma once
// A plain reference search, written straight from the rules of the search list's cell test with
// texts and numbers only (no prepared texts, no byte search, no threads), and the data sets the
// search tests share.
#include "controls/QorCellError.h"
#include "support/VietnameseGoods.h"
#include "platform/core/CalendarDateTime.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"
#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsVariant.h"

#include <QList>

namespace controlstest {

using qortest::at;
using qortest::GeneratedGoods;

// Lower case with the marks kept, written from the rule; a decomposed letter as the composed one.
inline QString referenceLower(const QString &AText)
{
    return AText.normalized(QString::NormalizationForm_C).toLower();
}

inline bool referenceDayNumber(const QVariant &ACell, double &ADay)
{
    if (ACell.typeId() == QMetaType::QDateTime) {
        ADay = TIniFile::DateTimeToDayNumber(ACell.toDateTime());
        return true;
    }
    if (ACell.typeId() == QMetaType::Double) {
        ADay = ACell.toDouble();
        return true;
    }
    return false;
}

inline bool referenceCell(const QVariant &ACell, const QString &AText, int AType)
{
    const TQorFormatSettings &settings = FormatSettings();
    if (IsCellError(ACell)) {
        const bool found = AText == QStringLiteral("#err") || CellErrorText(ACell).contains(AText.toUpper());
        return AType == 7 ? !found : found;
    }
    if (!ACell.isValid()) {
        const bool found = AText.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0;
        return AType == 7 ? !found : found;
    }
    double day = 0;
    const bool dayInRange = referenceDayNumber(ACell, day) && day > 0 && day < 2958465;
    if (AType <= 5) {
        QString text = VarToStr(ACell);
        if (dayInRange && (AText.contains(settings.DateSeparator) || AText.contains(settings.TimeSeparator)))
            text = DateTimeText(TIniFile::DayNumberToDateTime(day));
        text = referenceLower(text);
        switch (AType) {
        case 0: return text.contains(AText);
        case 1: return !text.contains(AText);
        case 2: return text.startsWith(AText);
        case 3: return !text.startsWith(AText);
        case 4: return text.endsWith(AText);
        default: return !text.endsWith(AText);
        }
    }
    if (ACell.typeId() == QMetaType::QString) {
        if (AType == 6)
            return referenceLower(ACell.toString()) == AText;
        if (AType == 7)
            return referenceLower(ACell.toString()) != AText;
        return false;
    }
    double criterion = 0;
    if ((dayInRange && AText.contains(settings.DateSeparator)) || AText.contains(settings.TimeSeparator)) {
        QDateTime moment;
        criterion = TryStrToDateTime(AText, moment, settings) ? TIniFile::DateTimeToDayNumber(moment) : 0;
    } else if (!TryStrToFloat(AText, criterion, settings)) {
        criterion = 0;
    }
    const double value = ACell.typeId() == QMetaType::QDateTime ? day : ACell.toDouble();
    switch (AType) {
    case 6: return value == criterion;
    case 7: return value != criterion;
    case 8: return value > criterion;
    case 9: return value >= criterion;
    case 10: return value < criterion;
    default: return value <= criterion;
    }
}

// The list's view of a data set's value: NULL as an empty text, an exact decimal as a number.
inline QVariant referenceValue(const dac::DataSet &AData, int ARow, int ACol)
{
    const QVariant value = AData.Cell(ARow, ACol);
    if (!value.isValid() || value.isNull())
        return QString();
    if (AData.FieldDefs()[std::size_t(ACol)].type == dac::FieldType::Decimal)
        return value.toString().toDouble();
    return value;
}

// The data rows (counted from 2, after the heading row) that a plain search finds: in every
// column (AColumn 0) or in the one column (from 1).
inline QList<int> referenceSearch(const dac::DataSet &AData, const QString &AText, int AColumn, int AType)
{
    const QString text = referenceLower(AText);
    QList<int> rows;
    for (int r = 0; r < AData.RecordCount(); ++r) {
        bool match = false;
        if (text.isEmpty()) {
            match = true;
        } else if (AColumn == 0) {
            for (int c = 0; c < AData.FieldCount() && !match; ++c)
                match = referenceCell(referenceValue(AData, r, c), text, AType);
        } else if (AColumn <= AData.FieldCount()) {
            match = referenceCell(referenceValue(AData, r, AColumn - 1), text, AType);
        }
        if (match)
            rows.append(r + 2);
    }
    return rows;
}

// Five goods: ID, CODE, NAME, PRICE (floating), NGAY (date and time), SOLUONG (exact decimal).
inline dac::DataSet SmallGoods()
{
    dac::DataSet goods;
    goods.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    goods.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    goods.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    goods.AddField(QStringLiteral("PRICE"), dac::FieldType::Float);
    goods.AddField(QStringLiteral("NGAY"), dac::FieldType::DateTime);
    goods.AddField(QStringLiteral("SOLUONG"), dac::FieldType::Decimal);
    goods.AppendRow({1, QStringLiteral("HH001"), QStringLiteral("Bánh mì Đặc biệt"), 15000.0, at(2024, 5, 2),
                     QStringLiteral("12.50")});
    goods.AppendRow({2, QStringLiteral("HH002"), QStringLiteral("Bánh Dẻo"), 0.0, at(2024, 4, 30, 9, 15),
                     QStringLiteral("3")});
    goods.AppendRow({3, QStringLiteral("HH003"), QStringLiteral("Đường kính trắng"), 12.5, at(2023, 12, 31),
                     QStringLiteral("100")});
    goods.AppendRow({4, QStringLiteral("HH004"), QStringLiteral("Duong phen"), 2.75, QVariant(), QStringLiteral("1")});
    goods.AppendRow({5, QStringLiteral("hh005"), QStringLiteral("Nước mắm Phú Quốc"), 125000.0,
                     at(2024, 5, 15, 10, 30), QStringLiteral("0.5")});
    goods.SetActive(true);
    return goods;
}

} // namespace controlstest
