#include "stock/QorInvoiceDebt.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"

#include <QStringList>

namespace {

const QString nl = QStringLiteral("\r\n");

} // namespace

TDebtSides DebtSides(bool AReceivable)
{
    const QString categories = AReceivable ? QStringLiteral("10,13,15") : QStringLiteral("9,14,16");
    const QString debit = QStringLiteral("ac_dr.ACCOUNTCAT_ID IN (%1)").arg(categories);
    const QString credit = QStringLiteral("ac_cr.ACCOUNTCAT_ID IN (%1)").arg(categories);
    return AReceivable ? TDebtSides{debit, credit} : TDebtSides{credit, debit};
}

QString DebtLineAccounts()
{
    return QStringList{QStringLiteral("  LEFT JOIN tblaccount ac_dr"), QStringLiteral("  ON jd.DEBITACCOUNT_ID=ac_dr.ID "),
                       QStringLiteral("  LEFT JOIN tblaccount ac_cr"), QStringLiteral("  ON jd.CREDITACCOUNT_ID=ac_cr.ID")}
        .join(nl);
}

QString SettlingScreens(bool AReceivable)
{
    return AReceivable ? QStringLiteral("22,3,4") : QStringLiteral("23,3,4");
}

TQorDecimal DebtMoved(const TDebtOwed &ADebt, const TQorDecimal &ASettled, const TQorDecimal &AMoneyRate)
{
    const TQorDecimal owed = ADebt.Owed;
    if (ASettled > TQorDecimal()) {
        if (owed <= TQorDecimal())
            return TQorDecimal::Mul(ASettled, AMoneyRate);
        if (ASettled < owed)
            return TQorDecimal::Mul(ASettled, ADebt.Rate);
        return ADebt.Book + TQorDecimal::Mul(ASettled - owed, AMoneyRate);
    }
    const TQorDecimal refund = -ASettled;
    const TQorDecimal advance = -owed;
    if (advance <= TQorDecimal())
        return TQorDecimal::Mul(ASettled, ADebt.Rate);
    if (refund < advance)
        return TQorDecimal::MulDiv(ADebt.Book, refund, advance);
    return ADebt.Book - TQorDecimal::Mul(refund - advance, ADebt.Rate);
}

QString OpenDebtItemsSql(const TDebtPartner &APartner)
{
    const TDebtSides sides = DebtSides(APartner.Receivable);
    const QString period = QString::number(APartner.Period);
    // Whose item a line moves: a payment's line names the item it settles; a voucher made with an
    // invoice (its cash or stock voucher) belongs to it; a return of goods to the invoice of the
    // period it names, in its currency; any other line is its own voucher's item, but for a
    // set-off line that names another voucher's item (SetOffOpenItems).
    const QString own = QStringLiteral("CASE WHEN IFNULL(hd.INVOICELINK_ID, 0) > 0 THEN hd.INVOICELINK_ID "
                                       "WHEN src.ID IS NOT NULL THEN src.ID ELSE hd.ID END");
    const QString named = QStringLiteral("IFNULL(jd.INVOICEHEADER2_ID, 0) > 0 AND (hd.SCREENTYPE_ID IN (22, 23, 3, 4) OR "
                                         "jd.INVOICEHEADER2_ID <> hd.ID)");
    const auto lines = [&](const char *ATable, const QString &AItem, const QString &AAmount, const QString &AWhere) {
        return QStringList{
            QStringLiteral("SELECT %1 AS ITEM, %2 AS AMOUNT").arg(AItem, AAmount),
            QStringLiteral("FROM %1 jd").arg(QString::fromLatin1(ATable)),
            QStringLiteral("  INNER JOIN tblinvoiceheader hd ON hd.ID = jd.INVOICEHEADER_ID"),
            QStringLiteral("  LEFT JOIN tblinvoiceheader src ON src.ID = hd.ORDERHEADER_ID AND hd.INVOICETYPE_ID = 6 "
                           "AND hd.SCREENTYPE_ID IN (1, 5) AND src.SCREENTYPE_ID = hd.SCREENTYPE_ID AND src.PERIOD_ID = %1 "
                           "AND src.CURRENCY_ID = hd.CURRENCY_ID")
                .arg(period),
            DebtLineAccounts(),
            QStringLiteral("WHERE jd.OBJECTTYPE_ID = %1 AND jd.OBJECT_ID = %2 AND hd.PERIOD_ID = %3 AND hd.ID <> %4")
                .arg(APartner.ObjectType)
                .arg(APartner.Object)
                .arg(period)
                .arg(APartner.OwnVoucher),
            QStringLiteral("  AND ") + AWhere}
            .join(nl);
    };
    const QString item = QStringLiteral("CASE WHEN %1 THEN jd.INVOICEHEADER2_ID ELSE %2 END").arg(named, own);
    const QString amount = QStringLiteral("IF(%1, jd.AMOUNT, 0) - IF(%2, jd.AMOUNT, 0)").arg(sides.Raises, sides.Lowers);
    const QString moves = QStringLiteral("(%1 OR %2)").arg(sides.Raises, sides.Lowers);
    // A set-off line stands on the debt account on both sides: it moves the debt from one item
    // to the other, raising the item it names (its item above, where raise and lower would cancel)
    // and lowering its voucher's own (ABS -1: the other way round).
    const QString transfer = QStringLiteral("%1 AND %2 AND %3").arg(sides.Raises, sides.Lowers, named);
    const QString shift = QStringLiteral("IFNULL(jd.`ABS`, 1) * jd.AMOUNT");
    return QStringList{QStringLiteral("SELECT k.ID AS ITEM, k.RATE, k.BILLDATE, k.CODE, SUM(x.AMOUNT) AS BOOK"),
                       QStringLiteral("FROM ("),
                       lines("tbljournaldetails", item, QStringLiteral("IF(%1, %2, %3)").arg(transfer, shift, amount), moves),
                       QStringLiteral("UNION ALL"),
                       lines("tblstockreceive", item, amount, moves),
                       QStringLiteral("UNION ALL"),
                       lines("tbljournaldetails", own, QStringLiteral("-") + shift, transfer),
                       QStringLiteral(") x"),
                       QStringLiteral("INNER JOIN tblinvoiceheader k ON k.ID = x.ITEM"),
                       QStringLiteral("WHERE k.CURRENCY_ID = %1 AND k.RATE > 0 AND k.PERIOD_ID = %2")
                           .arg(APartner.Currency)
                           .arg(period),
                       QStringLiteral("GROUP BY k.ID, k.RATE, k.BILLDATE, k.CODE"),
                       QStringLiteral("ORDER BY k.BILLDATE, k.CODE, k.ID")}
        .join(nl);
}

QList<TDebtItem> OpenDebtItems(TQorConnection &AConnection, const TDebtPartner &APartner, int ADecimals)
{
    QList<TDebtItem> items;
    const auto rows = ExecuteOrRaise(AConnection, OpenDebtItemsSql(APartner));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto dec = [&rows](const char *AName) {
            return TQorDecimal::FromVariant(rows->FieldByName(QString::fromLatin1(AName)).Value());
        };
        TDebtItem item;
        item.Header = rows->FieldByName(QStringLiteral("ITEM")).AsLargeInt();
        item.Rate = dec("RATE");
        item.Book = dec("BOOK");
        // Every road relieves an item at its own rate, so what it owes in the currency is what it
        // stands at in đồng over that rate.
        item.Currency = RoundDecimal(TQorDecimal::Div(item.Book, item.Rate), ADecimals);
        items << item;
    }
    return items;
}

TQorDecimal TDebtSettlement::Moved() const
{
    TQorDecimal moved;
    for (const TDebtPart &part : Parts)
        moved += part.Book;
    return moved;
}

TDebtSettlement SettleDebt(QList<TDebtItem> &AItems, qint64 ANamed, const TQorDecimal &AAmount, bool APays,
                           const TQorDecimal &ADayRate, int ABookDecimals, qint64 ANewItem)
{
    TDebtSettlement settlement;
    // A payment meets what is owed, money given back what was paid ahead: both as amounts above 0.
    const int sign = APays ? 1 : -1;
    const auto open = [sign](const TDebtItem &AItem) { return TQorDecimal::Mul(AItem.Currency, TQorDecimal(sign)); };
    QList<int> order;
    for (int i = 0; i < AItems.size(); ++i)
        if (AItems.at(i).Header == ANamed && open(AItems.at(i)) > TQorDecimal())
            order << i;
    for (int i = 0; i < AItems.size(); ++i)
        if (AItems.at(i).Header != ANamed && open(AItems.at(i)) > TQorDecimal())
            order << i;
    TQorDecimal left = AAmount;
    for (const int i : std::as_const(order)) {
        if (left <= TQorDecimal())
            break;
        TDebtItem &item = AItems[i];
        const TQorDecimal owed = open(item);
        TDebtPart part;
        part.Item = item.Header;
        part.Currency = std::min(left, owed);
        const TQorDecimal book = TQorDecimal::Mul(item.Book, TQorDecimal(sign));
        part.Book = part.Currency == owed ? book : RoundDecimal(TQorDecimal::Mul(part.Currency, item.Rate), ABookDecimals);
        part.Money = TQorDecimal::Mul(part.Currency, ADayRate);
        item.Book -= TQorDecimal::Mul(part.Book, TQorDecimal(sign));
        item.Currency -= TQorDecimal::Mul(part.Currency, TQorDecimal(sign));
        left -= part.Currency;
        settlement.Parts << part;
    }
    int named = -1;
    for (int i = 0; i < AItems.size(); ++i)
        if (ANamed > 0 && AItems.at(i).Header == ANamed)
            named = i;
    if (left > TQorDecimal() && !APays && named >= 0) {
        // Money given back on a named item beyond every advance undoes what was paid on it: its
        // debt opens again at its own rate.
        TDebtItem &item = AItems[named];
        TDebtPart reopened;
        reopened.Item = item.Header;
        reopened.Currency = left;
        reopened.Book = RoundDecimal(TQorDecimal::Mul(left, item.Rate), ABookDecimals);
        reopened.Money = TQorDecimal::Mul(left, ADayRate);
        item.Book += reopened.Book;
        item.Currency += left;
        settlement.Parts << reopened;
    } else if (left > TQorDecimal()) {
        TDebtPart beyond;
        beyond.Currency = left;
        beyond.Money = TQorDecimal::Mul(left, ADayRate);
        beyond.Book = beyond.Money;
        settlement.Parts << beyond;
        TDebtItem kept;
        kept.Header = ANewItem;
        kept.Rate = ADayRate;
        kept.Currency = TQorDecimal::Mul(left, TQorDecimal(-sign));
        kept.Book = TQorDecimal::Mul(beyond.Book, TQorDecimal(-sign));
        AItems << kept;
    }
    TQorDecimal difference;
    for (TDebtPart &part : settlement.Parts) {
        part.Posted = part.Book;
        difference += part.Money - part.Book;
    }
    if (difference > TQorDecimal()) {
        settlement.Excess = difference;
        return settlement;
    }
    // Less money than the debt it moves: the shortfall is taken off the last items relieved, on
    // the debt account, each naming its item; an advance or new debt at the day's rate has none.
    TQorDecimal shortfall = -difference;
    for (auto part = settlement.Parts.rbegin(); part != settlement.Parts.rend() && shortfall > TQorDecimal(); ++part) {
        if (part->Item == 0)
            continue;
        part->Cut = std::min(shortfall, part->Posted);
        part->Posted -= part->Cut;
        shortfall -= part->Cut;
    }
    return settlement;
}
