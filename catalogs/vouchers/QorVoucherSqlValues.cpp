/*
 * Turns numbers, dates and texts into SQL literals, with NULL for a missing date or text.
 */
#include "catalogs/vouchers/QorVoucherSqlValues.h"

#include "controls/QorDateEdit.h"
#include "db/QorDBUtils.h"
#include "util/SqlGuards.h"

QString VoucherSqlNumber(double AValue)
{
    // QString::number writes a decimal point whatever the locale; from 1e15 up the text takes an
    // exponent, "1e+15".
    return QString::number(AValue, 'g', 15);
}

QString VoucherSqlDate(const QDate &ADate)
{
    return ADate.isValid() && ADate != TQorDateEdit::NullDate() ? DateToSqlStr(QDateTime(ADate, QTime(0, 0)), true)
                                                                : QStringLiteral("NULL");
}

QString VoucherSqlCellDate(const QString &AText)
{
    return AText.trimmed().isEmpty() ? QStringLiteral("NULL") : StrDateToSqlStr(AText.trimmed(), true);
}

QString VoucherSqlOptionalText(const QString &AText)
{
    const QString text = AText.trimmed();
    // Trimmed before the test, so a text of blanks alone also becomes NULL.
    return text.isEmpty() ? QStringLiteral("NULL") : u'"' + SqlEscape(text) + u'"';
}
