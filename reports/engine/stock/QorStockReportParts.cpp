/*
 * Supplies the pieces that stock reports share: the SQL fragments for receipts, issues, stores and
 * sources, a runner for reports over one data set, the sort questions and a copy of a data set
 * under other field names. The fragments assume the aliases HD for the voucher header and PD for
 * its lines, with dr and cr for the debit and credit accounts, so a statement using them must join
 * its tables under those names.
 */
#include "reports/engine/stock/QorStockReportParts.h"

#include "controls/QorHookedMsgBox.h"
#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "db/QorStoreSides.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorReportStores.h"
#include "shell/QorSessionInfo.h"

#include <algorithm>

namespace {

// The stores a report is kept to: those chosen, or for all stores the user's own; an empty list
// for every store.
QString reportStores(const TQorReportVars &AVars)
{
    return ReportStores(AVars, true).IDs;
}

} // namespace

int StockMoneyDecimals()
{
    // Two is the floor: a currency with 0 decimals still gets 2, one with 4 keeps 4.
    return std::max(2, SessionInfo[lrCurrencyDecimals].toInt());
}

TStockReportArgs MakeStockReportArgs(const TQorReportVars &v, int ASide)
{
    TStockReportArgs a;
    a.receipt = GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
    a.issue = GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"));
    // Kept to some stores, a line receives into them when the goods come into one of them and
    // issues from them when the goods leave one: a transfer between two stores is the one's
    // receipt and the other's issue.
    if (const QString stores = reportStores(v); !stores.isEmpty()) {
        // For a transfer from store 3 to store 7 with only 7 chosen, the receipt condition holds
        // and the issue condition does not. With both chosen it counts on both sides.
        a.receivedHere = QStringLiteral(" AND ") + ReceivingStoreSql(QStringLiteral("PD"), QStringLiteral("HD"))
            + QStringLiteral(" IN (") + stores + u')';
        a.issuedHere = QStringLiteral(" AND ") + IssuingStoreSql(QStringLiteral("PD"), QStringLiteral("HD"))
            + QStringLiteral(" IN (") + stores + u')';
        // The brackets make the account and store tests one condition, so it can be combined with
        // others as a unit.
        a.receipt = u'(' + a.receipt + a.receivedHere + u')';
        a.issue = u'(' + a.issue + a.issuedHere + u')';
    }
    a.money = QString::number(StockMoneyDecimals());
    a.qtyDec = QString::number(QuantityDecimals);
    // The actual quantity is read only with the petrol setting on and a unit other than the base
    // unit; either one alone keeps QTY.
    a.qty = v.UnitType != utBaseUnit && SessionInfo[lrPetrol].toBool() ? QStringLiteral("PD.ACTQTY")
                                                                        : QStringLiteral("PD.QTY");
    a.lines = v.UnitType == utBaseUnit
        ? GetReportStockLinesSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), ASide, false,
                                 QString(), QStringLiteral("HD"))
        : GetUnitStockLinesSQL(v, v.Unit2_ID.ID, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"),
                               QString(), ASide);
    // This uses the line source chosen just above, so a.lines must be set first. The journal
    // source below reads tbljournaldetails under the same aliases.
    a.from = GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), a.lines, QStringLiteral("HD"), QStringLiteral("PD"),
                              false, true);
    a.journalFrom = GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral("tbljournaldetails"),
                                     QStringLiteral("HD"), QStringLiteral("PD"), false, true);
    return a;
}

void RunOneDataSetReport(const TQorReportVars &AVars, const QString &ASQL, const QString &AUserName,
                         const std::function<void(rpt::Report &, const dac::DataSet &)> &ASetVariables)
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    dac::DataSet &rows = run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), ASQL), AUserName);
    rows.First();
    run.LoadTemplate(AVars);
    // The variables are set on the loaded template, with the rows on their first record, and
    // before the action runs.
    if (ASetVariables)
        ASetVariables(module.rpt, rows);
    run.Action(AVars);
}

QString SumWhen(const QString &AWhen, const QString &AValue)
{
    // A row whose condition is NULL falls to ELSE and adds 0, but over no rows at all the sum is
    // NULL.
    return QStringLiteral("sum(CASE WHEN ") + AWhen + QStringLiteral(" THEN ") + AValue + QStringLiteral(" ELSE 0 END)");
}

QString StockReportWhere(const TQorReportVars &AVars, bool AWithDate1)
{
    return GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), AWithDate1, true, true, true);
}

QString StockMovesWhere(const TQorReportVars &AVars, bool AWithDate1)
{
    // The usual store condition is switched off first; left in, it would be ANDed with the wider
    // one and could drop lines that match only by their issuing store.
    return StockReportWhere(WithoutStoreCondition(AVars), AWithDate1) + StoresOnEitherSide(AVars);
}

TQorReportVars WithoutStoreCondition(const TQorReportVars &AVars)
{
    // The flag is set on a copy, so the caller's variables keep their store filter.
    TQorReportVars anyStore = AVars;
    anyStore.StoresFilteredApart = true;
    return anyStore;
}

QString StoresOnEitherSide(const TQorReportVars &AVars)
{
    const QString stores = reportStores(AVars);
    if (stores.isEmpty())
        return QString();
    // With store 7 chosen, a line with STOCK_ID 3 and STOCKISSUE_ID 7 is kept for transaction
    // types 10 and 15 only. The single arg call fills both places of %1.
    return QStringLiteral(" AND (PD.STOCK_ID IN (%1) OR (HD.TRANSTYPE_ID IN (10, 15) AND PD.STOCKISSUE_ID IN (%1))) ").arg(stores);
}

QString LastCostBalanceSQL(const TQorReportVars &AVars)
{
    // The text needs no connection.
    TQorConnection unused;
    return GetLastCostBalance(unused, CurrentPeriodID, AVars.Date2, 0);
}

bool AskSortQuestion(const QString &AText, const QString &AYes, const QString &ANo)
{
    // The captions are shared by all message boxes, so they are saved before being changed and
    // restored on both the normal and the exception path.
    QorUIUtils::SaveMsgButtons();
    QorUIUtils::DefButton(true);
    QorUIUtils::ButtonCaptions().Captions[5] = AYes;
    QorUIUtils::ButtonCaptions().Captions[6] = ANo;
    int answer = 0;
    try {
        answer = MsgBox(AText, 36);
    } catch (...) {
        QorUIUtils::RestoreMsgButtons();
        throw;
    }
    QorUIUtils::RestoreMsgButtons();
    return answer == 6;
}

bool AskSortByName()
{
    return AskSortQuestion(QStringLiteral("Lựa chọn cách sắp xếp:"), QStringLiteral("Tên đối tượng"),
                           QStringLiteral("Mã đối tượng"));
}

std::unique_ptr<dac::DataSet> WithFieldNames(const dac::DataSet &ARows, const QStringList &ANames)
{
    auto out = std::make_unique<dac::DataSet>();
    for (int c = 0; c < ARows.FieldCount(); ++c) {
        dac::FieldDef def = ARows.FieldDefs()[size_t(c)];
        // A missing or empty name gives an empty string here, and the field then keeps its own
        // name, so the list may be shorter than the fields.
        QString name = ANames.value(c);
        if (!name.isEmpty()) {
            // Quotes and brackets delimit field references in report expressions, so a name
            // containing them could not be referenced: Size "L" becomes Size _L_.
            for (QChar &ch : name)
                if (ch == u'"' || ch == u'\'' || ch == u'[' || ch == u']' || ch == u'<' || ch == u'>')
                    ch = u'_';
            def.name = name;
            def.origName.clear();
        }
        out->AddField(std::move(def));
    }
    // Cells are appended without a position, so they must come row by row in the order the fields
    // were added.
    for (int r = 0; r < ARows.RecordCount(); ++r)
        for (int c = 0; c < ARows.FieldCount(); ++c)
            out->AppendCell(QVariant(ARows.Cell(r, c)));
    out->EndBulkRows();
    out->SetActive(true);
    return out;
}

