/*
 * Picks the names and decimals a note shows its money with: the session's for the book currency,
 * the tblcurrency row's for another.
 */
#include "reports/engine/vouchers/QorNoteCurrency.h"

#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"

TNoteCurrency BookNoteCurrency()
{
    return {SessionInfo[lrCurrencyName].toString(), SessionInfo[lrCurrencyName2].toString(),
            SessionInfo[lrCurrencyDecimals].toInt(), true};
}

TNoteCurrency VoucherNoteCurrency(TQorConnection &ACnn, qint64 ACurrencyID)
{
    // Answering the book currency's own ID from the session keeps IsBook true, so such a note
    // keeps the program's money format.
    if (ACurrencyID <= 0 || ACurrencyID == SessionInfo[lrCurrencyID].toLongLong())
        return BookNoteCurrency();
    const std::unique_ptr<dac::DataSet> row =
        OpenReportQuery(ACnn, QStringLiteral("SELECT NAME, NAME2, `DEC` FROM tblcurrency WHERE ID = %1").arg(ACurrencyID));
    row->First();
    if (row->Eof())
        return BookNoteCurrency();
    return {row->FieldByName(QStringLiteral("NAME")).AsString(), row->FieldByName(QStringLiteral("NAME2")).AsString(),
            row->FieldByName(QStringLiteral("DEC")).AsInteger(), false};
}
