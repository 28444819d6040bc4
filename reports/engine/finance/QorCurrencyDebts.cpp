/*
 * Shows a partner's debts by currency through a reader that other code installs.
 * LiabilitiesPartner reduces the report's choice to one partner, PartnerCurrencyDebts passes it to
 * the reader, and CurrencyDebtsText joins the result into one line.
 */
#include "reports/engine/finance/QorCurrencyDebts.h"

#include "shell/QorAccountServices.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"

#include <QStringList>

namespace {

TCurrencyDebtReader &Reader()
{
    // Created on first use, so the reader can be set from any file whatever the order in which
    // globals are initialised.
    static TCurrencyDebtReader reader;
    return reader;
}

QString Shown(const TQorDecimal &AValue, int ADecimals)
{
    return Format(FloatFormatStr(ADecimals, false), {AValue.ToDouble()});
}

} // namespace

void SetCurrencyDebtReader(TCurrencyDebtReader AReader)
{
    Reader() = std::move(AReader);
}

QList<TCurrencyDebt> PartnerCurrencyDebts(TQorConnection &AConnection, const TCurrencyDebtPartner &APartner)
{
    if (!Reader())
        return {};
    return Reader()(AConnection, APartner);
}

bool LiabilitiesPartner(const TQorReportVars &AVars, TCurrencyDebtPartner &APartner)
{
    const TQorObjectType kind = CardTypeToObjectType(AVars.Objects.CardType);
    if (kind != otCustomer && kind != otSupplier)
        return false;
    QStringList ids = AVars.Objects.ListIDs.split(u',', Qt::SkipEmptyParts);
    if (ids.isEmpty() && AVars.Objects.ID != 0)
        ids << QString::number(AVars.Objects.ID);
    bool number = false;
    // The list "7,9" and a text that is no number both leave number false, while " 7 " gives 7.
    // APartner is written only on success.
    const qint64 object = ids.size() == 1 ? ids.front().trimmed().toLongLong(&number) : 0;
    if (!number || object <= 0)
        return false;
    APartner = {kind == otCustomer, int(kind), object};
    return true;
}

QString CurrencyDebtsText(const QList<TCurrencyDebt> &ADebts)
{
    // The book amount gets at least two decimals, the owed amount those of its own currency.
    const int book = qMax(2, FormatSettings().CurrencyDecimals);
    QStringList parts;
    for (const TCurrencyDebt &debt : ADebts) {
        QString part = Shown(debt.Owed, debt.Decimals) + u' ' + debt.Code + QStringLiteral(" = ") + Shown(debt.Book, book);
        if (debt.Owed < TQorDecimal())
            part += QStringLiteral(" (trả trước)");
        parts << part;
    }
    return parts.isEmpty() ? QString() : QStringLiteral("Ngoại tệ: ") + parts.join(QStringLiteral("; "));
}
