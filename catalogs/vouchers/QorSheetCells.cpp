/*
 * Turns loosely typed sheet cells into exact numbers and days, and raises an error naming the
 * column and the sheet when a cell holds something else. Blank cells give an empty result, so the
 * caller decides whether a blank is allowed. SheetCellDate passes text on to SheetTextDate, which
 * reports failure only by an invalid date; the raise is left to SheetCellDate. The two classes
 * gather state as rows are added: the keys seen so far with their rows, and the names of created
 * cards by catalog.
 */
#include "catalogs/vouchers/QorSheetCells.h"

#include "platform/core/QorError.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"

namespace {

// A cell as the user reads it in a message: a day in the program's date format.
QString shownText(const QVariant &ACell)
{
    if (ACell.typeId() == QMetaType::QDate || ACell.typeId() == QMetaType::QDateTime)
        return DateTimeText(ACell.toDateTime());
    return ACell.toString().trimmed();
}

bool isNumber(const QVariant &ACell)
{
    // A yes/no cell is not in this list, so it is refused instead of being read as 1 or 0.
    switch (ACell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<TQorDecimal> SheetCellNumber(const QVariant &ACell, const QString &ASheet, const QString &AColumn)
{
    if (!ACell.isValid() || ACell.isNull())
        return std::nullopt;
    if (isNumber(ACell))
        return TQorDecimal::FromDouble(ACell.toDouble());
    const QString text = shownText(ACell);
    if (text.isEmpty())
        return std::nullopt;
    // A text cell holds what a person typed: read with the user's marks, "5.000" is five thousand
    // under the Vietnamese ones and "1,5,0" no number at all.
    const std::optional<QString> plain = ACell.typeId() == QMetaType::QString ? StrictTypedNumberText(text) : std::nullopt;
    // For a day or a yes/no cell plain is empty, so it ends in the same error as unreadable text.
    TQorDecimal value;
    if (!plain || !TQorDecimal::TryParse(*plain, value))
        throw qor::Error(QStringLiteral("Cột %1 của bảng %2 phải là số: \"%3\".").arg(AColumn, ASheet, text));
    return value;
}

QDateTime SheetCellDate(const QVariant &ACell, const QString &ASheet, const QString &AColumn)
{
    if (!ACell.isValid() || ACell.isNull())
        return QDateTime();
    // A number counts days from 30 December 1899, its fraction being the time: 45292.5 becomes 1
    // January 2024, 12:00. The added 0.5 rounds to the nearest millisecond.
    QDateTime date;
    if (ACell.typeId() == QMetaType::QDateTime || ACell.typeId() == QMetaType::QDate)
        date = ACell.toDateTime();
    else if (isNumber(ACell))
        date = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(ACell.toDouble() * 86400000.0 + 0.5));
    else if (ACell.typeId() == QMetaType::QString) {
        const QString text = ACell.toString().trimmed();
        if (text.isEmpty())
            return QDateTime();
        date = SheetTextDate(text);
    }
    if (!date.isValid())
        throw qor::Error(QStringLiteral("Cột %1 của bảng %2 phải là ngày: \"%3\".").arg(AColumn, ASheet, shownText(ACell)));
    return date;
}

QDateTime SheetTextDate(const QString &AText)
{
    // The user's own format goes first, so his order of day and month decides an ambiguous text;
    // the fixed formats must match the whole text.
    QDateTime date;
    if (TryStrToDateTime(AText, date, TypingFormatSettings()))
        return date;
    for (const char *format : {"yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss"}) {
        date = QDateTime::fromString(AText, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return QDateTime();
}

QString SheetRowError(int ASheetRow, const QString &AMessage)
{
    return QStringLiteral("Lỗi tại dòng %1\r\n%2").arg(ASheetRow).arg(AMessage);
}

void TQorSheetKeys::Add(const QString &ALabel, const QString &AKey, int ASheetRow)
{
    // " ab1 " and "AB1" give the same key, while the message shows the key as typed, only trimmed.
    const QString key = AKey.trimmed().toCaseFolded();
    if (key.isEmpty())
        return;
    const auto found = FRows.constFind(key);
    // A repeated key never replaces the stored row, so the message names the first one.
    if (found == FRows.constEnd()) {
        FRows.insert(key, ASheetRow);
        return;
    }
    throw qor::Error(SheetRowError(
        ASheetRow, QStringLiteral("%1 \"%2\" trùng với dòng %3 của bảng %4.").arg(ALabel, AKey.trimmed(), QString::number(*found), FSheet)));
}

void TQorCreatedCards::Add(TQorCardType AKind, const QString &AName)
{
    // A linear search keeps the catalogs in the order they first came, which a hash would lose.
    for (auto &[kind, names] : FCards)
        if (kind == AKind) {
            names << AName;
            return;
        }
    FCards.append({AKind, QStringList{AName}});
}

QString TQorCreatedCards::Text() const
{
    QString text = QStringLiteral("Đã tạo thêm:");
    for (const auto &[kind, names] : FCards) {
        QStringList quoted;
        for (const QString &name : names)
            quoted << u'"' + name + u'"';
        // Both texts go in by one arg call, so a "%2" inside a name is not taken for a place
        // marker.
        text += QStringLiteral("\r\n- %1: %2").arg(CardListCaptions[kind].toString(), quoted.join(QStringLiteral(", ")));
    }
    return text;
}
