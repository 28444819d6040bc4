#include "shell/QorCarryOver.h"
#include "shell/QorCarryOverLines.h"
#include "util/QorMessageTypes.h"

#include "db/QorCodes.h"
#include "db/QorCostClosingLayers.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"
#include "framework/QorWriteGate.h"
#include "platform/core/QorError.h"
#include "shell/QorLoginLookups.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorSysSettings.h"
#include "shell/QorTransStamps.h"
#include "util/QorDecimal.h"

#include <QStringList>

namespace {

constexpr int kOpeningStock = 9;
constexpr int kOpeningScreen = 8;
constexpr int kGoodsAccount = 6;
constexpr int kApproved = 3;
// The reference the carry-over gives the opening vouchers it writes: what a later run replaces.
const QString kCarriedReference = QStringLiteral("Chuyển kỳ");

// An ID as the statements write it: 0 (none) is NULL.
QString idSql(int AID)
{
    return IntToSqlStr(quint32(AID), false);
}

// The working company's stock lines of the working period posted before the new period, in each
// item's base unit (a line without a conversion row counts at rate 1 in its own unit); the plain
// line table while the company does not convert units.
QString lineSource(const QDateTime &ANewStart)
{
    if (!SessionInfo[lrAllowUnitCalc].toBool())
        return QStringLiteral("SELECT * FROM tblstockreceive");
    return QStringLiteral("SELECT A.ID, A.ITEM_ID, IFNULL(UC.UNIT_ID, A.UNIT_ID) AS UNIT_ID\r\n"
                          "     , A.QTY * IFNULL(UC.RATE,1) AS QTY, A.UNITCOST / IFNULL(UC.RATE,1) AS UNITCOST\r\n"
                          "     , A.JOB_ID, A.STOCK_ID, A.STOCKISSUE_ID, A.PACKAGE, A.EXPIREDDATE, A.LOCATION_ID, A.OBJECTTYPE_ID\r\n"
                          "     , A.OBJECT_ID, A.DEBITACCOUNT_ID, A.CREDITACCOUNT_ID, A.INVOICEHEADER_ID, A.FLAT\r\n"
                          "FROM\r\n  tblstockreceive A\r\n"
                          "INNER JOIN tblinvoiceheader HD\r\nON HD.ID = A.INVOICEHEADER_ID\r\n"
                          "LEFT JOIN tblunitcalc UC\r\nON A.ITEM_ID = UC.ITEM_ID AND A.UNIT_ID = UC.UNIT2_ID\r\n"
                          "WHERE\r\n  HD.COMPANY_ID = %1 AND HD.POSTEDDATE < %2")
        .arg(CurrentCompanyID)
        .arg(DateToSqlStr(ANewStart, true));
}

// A sum over the lines of one side (receipts when the debit account is an inventory account, issues
// when the credit account is) posted before or from the old period's first day.
QString sumCase(const QString &ADateTest, const QString &ACategory, const QString &AValue)
{
    return QStringLiteral("sum(CASE\r\n          WHEN HD.POSTEDDATE %1\r\n  AND %2 THEN\r\n%3\r\n          ELSE\r\n"
                          "            0\r\n          END)")
        .arg(ADateTest, ACategory, AValue);
}

// The value of a line at the currency's decimals, summed exactly at that precision.
QString valueSum(const QString &ADateTest, const QString &ACategory, int ADecimals)
{
    return QStringLiteral("CAST(") + sumCase(ADateTest, ACategory, QStringLiteral("            ROUND(PD.QTY*PD.UNITCOST,%1)").arg(ADecimals))
        + QStringLiteral(" AS DECIMAL(30,%1))").arg(ADecimals);
}

// A column of lots or places: the line's own while the company keeps them, else only for goods
// costed by lot.
QString lotColumn(const QString &AColumn, bool AKept)
{
    return AKept ? AColumn : QStringLiteral("IF(IV.COS_ID = 4, %1, NULL)").arg(AColumn);
}

int currencyDecimals()
{
    return std::max(2, SessionInfo[lrCurrencyDecimals].toInt());
}

// Puts the working period back unless the run is kept.
class PeriodSwitch
{
public:
    explicit PeriodSwitch(int ANewPeriodID) : FOld(CurrentPeriodID) { CurrentPeriodID = ANewPeriodID; }
    ~PeriodSwitch()
    {
        if (!FKept)
            CurrentPeriodID = FOld;
    }
    void Keep() { FKept = true; }

private:
    int FOld;
    bool FKept = false;
};

// The opening voucher being written.
struct OpeningVoucher
{
    qint64 ID = 0;
    TQorDecimal Total;
    int Stock = 0;
    int ObjectType = 0;
    int Object = 0;
    int Line = 0;
    QString Code;
};

// Writes the voucher's total and forgets it.
void finishOpeningVoucher(TQorConnection &cnn, OpeningVoucher &AVoucher)
{
    if (AVoucher.ID > 0 && AVoucher.Total.Sign() > 0)
        cnn.ExecuteDirect(QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT=%1 WHERE ID=%2")
                              .arg(AVoucher.Total.ToString())
                              .arg(AVoucher.ID));
    AVoucher.ID = 0;
    AVoucher.Total = TQorDecimal();
}

// Writes one line of the opening voucher; a line the server refuses gives the whole run up,
// naming the line.
void writeOpeningLine(TQorConnection &cnn, const OpeningVoucher &AVoucher, const TOpeningLine &ALine)
{
    const QString unitCost = ALine.UnitCost.ToString();
    const QString sql =
        QStringLiteral("INSERT INTO `tblstockreceive` SET LINE = %1,ITEM_ID = %2,NAME = '%3',UNIT_ID = %4,"
                       "QTY = %5,UNITCOST = %6,ITEMSAMOUNT = %6,AMOUNT = %7,AMOUNT2 = %7,"
                       "DEBITACCOUNT_ID = %8,CREDITACCOUNT_ID = NULL,STOCK_ID = %9")
            .arg(QString::number(AVoucher.Line), idSql(ALine.Item), StrToSqlStr(ALine.Name, false), idSql(ALine.Unit),
                 ALine.Qty.ToString(), unitCost, ALine.Value.ToString(), QString::number(kGoodsAccount), idSql(ALine.Stock))
        + QStringLiteral(",PACKAGE= ") + StrToSqlStr(ALine.Package, true) + QStringLiteral(",EXPIREDDATE = ")
        + (ALine.Expiry.isValid() ? DateToSqlStr(ALine.Expiry, true) : QStringLiteral("NULL"))
        + QStringLiteral(",LOCATION_ID = %1,JOB_ID = %2,OBJECTTYPE_ID = %3,OBJECT_ID = %4,INVOICEHEADER_ID = %5,"
                         "QTY_BALANCE = %6,COST_BALANCE = %7,ORDERHEADER_ID = %8")
              .arg(idSql(ALine.Location), idSql(ALine.Job), idSql(ALine.ObjectType), idSql(ALine.Object),
                   QString::number(AVoucher.ID), ALine.Qty.ToString(), unitCost, idSql(ALine.Source));
    try {
        cnn.ExecuteDirect(sql);
    } catch (const std::exception &error) {
        // One line refused leaves the stock incomplete: the whole run is given up, and the user
        // learns which line it was.
        throw qor::Error(QStringLiteral("Không ghi được dòng %1 (mã hàng %2) của phiếu tồn đầu kho %3:\r\n%4\r\n%5")
                             .arg(AVoucher.Line)
                             .arg(ALine.Code, AVoucher.Code, QString::fromUtf8(error.what()), sql));
    }
}

// Writes the opening vouchers of the new period (CurrentPeriodID while the run writes), one per
// stock and object, with their lines.
void writeOpeningVouchers(TQorConnection &AConnection, const std::vector<TOpeningLine> &ALines, const QString &AOpeningDate,
                          TQorProgress *AProgress)
{
    if (AProgress)
        AProgress->SetMax(int(ALines.size()));
    TQorCardDetails statusCard;
    statusCard.TABLENAME = QStringLiteral("tblinvoiceheader");
    const int currency = SessionInfo[lrCurrencyID].toInt();
    OpeningVoucher voucher;
    int n = 0;
    for (const TOpeningLine &line : ALines) {
        ++n;
        if (AProgress)
            AProgress->SetPosition(n);
        if (voucher.ID == 0 || line.Stock != voucher.Stock || line.Object != voucher.Object
            || line.ObjectType != voucher.ObjectType) {
            finishOpeningVoucher(AConnection, voucher);
            const QString code = GetNewVoucherCode(AConnection, CurrentPeriodID, kOpeningStock,
                                                   QStringLiteral("tblinvoiceheader"), QString(), QStringLiteral("CODE"),
                                                   QString(), 8);
            // The number and the name are texts of the user's: joined, never read as format places.
            AConnection.ExecuteDirect(
                QStringLiteral("INSERT INTO tblinvoiceheader SET NAME = 'Tồn đầu kho: [") + StrToSqlStr(code, false) + u']'
                + (line.ObjectName.isEmpty() ? QString() : u' ' + StrToSqlStr(line.ObjectName, false))
                + QStringLiteral("',CODE = '") + StrToSqlStr(code, false)
                + QStringLiteral("',BILLDATE = %1,POSTEDDATE = %1,DEBITACCOUNT_ID = %2,CREDITACCOUNT_ID = NULL,"
                                 "S_P_PERSON_ID = NULL,STOCK_ID = %3,TRANSTYPE_ID = %4,SCREENTYPE_ID = %5,OBJECTTYPE_ID = %6,"
                                 "OBJECT_ID = %7,JOB_ID = %8,STATUS_ID = %9")
                      .arg(AOpeningDate, QString::number(kGoodsAccount), idSql(line.Stock), QString::number(kOpeningStock),
                           QString::number(kOpeningScreen), idSql(line.ObjectType), idSql(line.Object), idSql(line.Job),
                           QString::number(kApproved))
                + QStringLiteral(",CURRENCY_ID = ") + idSql(currency) + QStringLiteral(",REF_BILL_TEXT = '")
                + kCarriedReference + u'\'' + GetTransStampSQL(false));
            voucher.ID = GetLastInsertID(AConnection);
            voucher.Code = code;
            voucher.Stock = line.Stock;
            voucher.Object = line.Object;
            voucher.ObjectType = line.ObjectType;
            voucher.Line = 1;
            SetTransStatus(AConnection, statusCard, int(voucher.ID), kApproved, true);
        }
        if (!line.Qty.IsZero() || !line.Value.IsZero())
            writeOpeningLine(AConnection, voucher, line);
        voucher.Total += line.Value;
        ++voucher.Line;
        if (AProgress)
            AProgress->ProcessEvents();
    }
    finishOpeningVoucher(AConnection, voucher);
}

} // namespace

QString GetCarryOverSQL(TCarryOverOptions AOptions, const QDateTime &AOldStart, const QDateTime &ANewStart)
{
    const bool byObject = AOptions & coSplitByObject;
    const bool byJob = AOptions & coSplitByJob;
    // Goods costed by lot keep their lots (and places) whether the company shows them or not.
    const QString lot = lotColumn(QStringLiteral("PD.PACKAGE"), SessionInfo[lrPackageMethod].toBool());
    const QString expiry = lotColumn(QStringLiteral("PD.EXPIREDDATE"), SessionInfo[lrPackageMethod].toBool());
    const QString location = lotColumn(QStringLiteral("PD.LOCATION_ID"), SessionInfo[lrAllowLocation].toBool());
    const int decimals = currencyDecimals();
    // Each line is read on its receipt side and on its issue side, each in its own store: a
    // transfer's goods leave one store and open in the other.
    const QString receipt = GetInventoryAccountCatSQL(QStringLiteral("dr.ACCOUNTCAT_ID")) + QStringLiteral(" AND sd.SIDE = 1");
    const QString issue = GetInventoryAccountCatSQL(QStringLiteral("cr.ACCOUNTCAT_ID")) + QStringLiteral(" AND sd.SIDE = 2");
    const QString store = SideStoreSql(QStringLiteral("sd"), QStringLiteral("PD"), QStringLiteral("HD"));
    const QString before = QStringLiteral("< ") + DateToSqlStr(AOldStart, true);
    const QString from = QStringLiteral(">= ") + DateToSqlStr(AOldStart, true);

    QStringList sql;
    sql << QStringLiteral("SELECT d.*\r\n     ,d.QTY_TD + d.QTY_N - d.QTY_X AS QTY\r\n     ,d.M_TD + d.M_N - d.M_X AS M\r\n"
                          "FROM\r\n  (SELECT IV.ID, IV.CODE\r\n        , IV.NAME\r\n        , UN.ID AS UNIT\r\n"
                          "        , PD.UNITCOST\r\n        , IV.COS_ID\r\n        , ") + store + QStringLiteral(" AS STOCK");
    if (byObject)
        sql << QStringLiteral("  ,PD.OBJECTTYPE_ID,PD.OBJECT_ID");
    if (byJob)
        sql << QStringLiteral("  ,PD.JOB_ID");
    // A lot's expiry is the one it was received with: an issue of it need not repeat it.
    sql << QStringLiteral("        , %1 AS PACKAGE, MAX(CASE WHEN %2 THEN %3 END) AS EXPIREDDATE, %4 AS LOCATION_ID")
               .arg(lot, receipt, expiry, location);
    if (byObject)
        sql << QStringLiteral("         , tblcustomer.NAME AS NCUS         , tblcustomer.CODE AS CCUS          , "
                              "tblsupplier.NAME AS NSUP         , tblsupplier.CODE AS CSUP         , tblemployee.NAME AS "
                              "NEMP         , tblemployee.CODE AS CEMP ");
    sql << QStringLiteral("        , ") + sumCase(before, receipt, QStringLiteral("            PD.QTY")) + QStringLiteral(" AS QTY_TD")
        << QStringLiteral("        , ") + valueSum(before, receipt, decimals) + QStringLiteral(" AS M_TD")
        << QStringLiteral("        , ") + sumCase(from, receipt, QStringLiteral("            PD.QTY")) + QStringLiteral(" AS QTY_N")
        << QStringLiteral("        , ") + valueSum(from, receipt, decimals) + QStringLiteral(" AS M_N")
        << QStringLiteral("        , ") + sumCase(from, issue, QStringLiteral("            PD.QTY")) + QStringLiteral(" AS QTY_X")
        << QStringLiteral("        , ") + valueSum(from, issue, decimals) + QStringLiteral(" AS M_X");
    sql << QStringLiteral("   FROM") << QStringLiteral("(SELECT ITEM_ID") << QStringLiteral("     , UNIT_ID")
        << QStringLiteral("     , QTY") << QStringLiteral("     , UNITCOST") << QStringLiteral("     , JOB_ID")
        << QStringLiteral("     , STOCK_ID, STOCKISSUE_ID") << QStringLiteral("     , PACKAGE, EXPIREDDATE")
        << QStringLiteral("     , LOCATION_ID");
    sql << QStringLiteral("     , OBJECTTYPE_ID,OBJECT_ID") << QStringLiteral("     , DEBITACCOUNT_ID")
        << QStringLiteral("     , CREDITACCOUNT_ID") << QStringLiteral("     , INVOICEHEADER_ID")
        << QStringLiteral("     , FLAT") << QStringLiteral("FROM ") << QStringLiteral("  (") + lineSource(ANewStart) + QStringLiteral(") A) PD");
    sql << GetAccountJoinSql(QStringLiteral("PD.DEBITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("dr"),
                             QStringLiteral("catdr"))
        << GetAccountJoinSql(QStringLiteral("PD.CREDITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("cr"),
                             QStringLiteral("catcr"))
        << QStringLiteral("   LEFT JOIN tblunit UN") << QStringLiteral("   ON PD.UNIT_ID = UN.ID")
        << QStringLiteral("   INNER JOIN tblinvoiceheader HD") << QStringLiteral("   ON PD.INVOICEHEADER_ID = HD.ID")
        << QStringLiteral("   INNER JOIN tblinventory IV") << QStringLiteral("   ON PD.ITEM_ID = IV.ID")
        << QStringLiteral("   ") + StoreSidesJoinSql(QStringLiteral("sd"));
    if (byObject)
        for (const char *table : {"tblcustomer", "tblemployee", "tblsupplier"})
            sql << QStringLiteral("   LEFT OUTER JOIN %1 \r\n   ON PD.OBJECT_ID = %1.ID ").arg(QLatin1String(table));
    sql << QStringLiteral(" WHERE") << QStringLiteral("   HD.COMPANY_ID = %1").arg(CurrentCompanyID)
        << QStringLiteral("   AND HD.PERIOD_ID=%1").arg(CurrentPeriodID) << QStringLiteral("   AND PD.FLAT IS NULL");
    if (UseTransApproval)
        sql << QStringLiteral(" AND HD.STATUS_ID=%1").arg(kApproved);
    sql << QStringLiteral(" GROUP BY");
    if (byObject)
        sql << QStringLiteral("  PD.OBJECTTYPE_ID, PD.OBJECT_ID,");
    if (byJob)
        sql << QStringLiteral("  PD.JOB_ID,");
    sql << QStringLiteral("    ") + store << QStringLiteral("    ,IV.ID") << QStringLiteral("    ,%1, %2").arg(lot, location);
    sql << QStringLiteral(") d");
    // The order decides where one voucher ends and the next begins, so it is the outer query's:
    // the server keeps no order of a derived table. The item and the rest make it total.
    QString order = QStringLiteral(" ORDER BY\r\n    d.STOCK");
    if (byObject)
        order += QStringLiteral(", d.OBJECTTYPE_ID, d.OBJECT_ID");
    if (byJob)
        order += QStringLiteral(", d.JOB_ID");
    order += QStringLiteral(", d.PACKAGE, d.ID, d.EXPIREDDATE, d.LOCATION_ID");
    sql << order;
    return sql.join(kCrLf);
}

bool CarryOverToNewPeriod(TQorConnection &AConnection, int ANewPeriodID, TCarryOverOptions AOptions,
                          const QDateTime &AOldStart, const QDateTime &ANewStart, TQorProgress *AProgress, int ACommandID)
{
    const bool byObject = AOptions & coSplitByObject;
    const bool byJob = AOptions & coSplitByJob;
    const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(AConnection, GetCarryOverSQL(AOptions, AOldStart, ANewStart));
    if (rows->IsEmpty())
        return false;
    const std::vector<TOpeningLine> lines =
        CarryOverLines(*rows, ReadClosingLayers(AConnection, CurrentPeriodID), byObject, byJob, currencyDecimals());

    PeriodSwitch period(ANewPeriodID);
    const QString openingDate = DateToSqlStr(ANewStart.addDays(-1), true);
    // A carry-over run again replaces what the earlier run wrote, so that the opening balances
    // are never counted twice; opening vouchers entered by hand are left alone, even those the
    // opening stock form named "Tồn đầu kho: [number] - store" and dated the same day. A run
    // marks its vouchers by their reference; one written before the mark is known by its name,
    // the number in brackets alone or followed by an object's name.
    // Each is replaced only when it may be deleted, as from its list (the command's right, its
    // maker, its own lock and its period's, the vouchers made from it): one held refuses the run.
    TQorWriteRequest replaced =
        WriteRequestForCommand(AConnection, ACommandID, QStringLiteral("tblinvoiceheader"), TQorWriteAction::Delete);
    replaced.Voucher = true;
    replaced.IdsSql = QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE PERIOD_ID = %1 AND COMPANY_ID = %2 AND "
                                     "TRANSTYPE_ID = %3 AND SCREENTYPE_ID = %4 AND POSTEDDATE = %5 AND (REF_BILL_TEXT "
                                     "= '%6' OR (IFNULL(REF_BILL_TEXT, '') = '' AND (NAME = CONCAT('Tồn đầu kho: [', "
                                     "CODE, ']') OR (LEFT(NAME, CHAR_LENGTH(CODE) + 16) = CONCAT('Tồn đầu kho: [', "
                                     "CODE, '] ') AND LEFT(NAME, CHAR_LENGTH(CODE) + 18) <> CONCAT('Tồn đầu kho: [', "
                                     "CODE, '] - ')))))")
                          .arg(ANewPeriodID)
                          .arg(CurrentCompanyID)
                          .arg(kOpeningStock)
                          .arg(kOpeningScreen)
                          .arg(openingDate, kCarriedReference);
    // The new vouchers go into the new period, which must be open to them.
    TQorWriteRequest opening =
        WriteRequestForCommand(AConnection, ACommandID, QStringLiteral("tblinvoiceheader"), TQorWriteAction::Insert);
    opening.Voucher = true;
    opening.PeriodID = ANewPeriodID;
    opening.LockRows = true;

    const bool carried = RunGatedWrite(AConnection, replaced, TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &APassed) {
        if (const TQorWriteVerdict into = CheckWrite(AConnection, opening); !into.Passed())
            throw TQorWriteRefused(into);
        if (!APassed.Allowed.isEmpty())
            AConnection.ExecuteDirect(
                QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID IN (%1)").arg(IdListText(APassed.Allowed)));
        writeOpeningVouchers(AConnection, lines, openingDate, AProgress);
        return SetCompanyPeriod(AConnection, ANewPeriodID);
    });
    if (!carried)
        return false;
    ReadSysSettings();
    period.Keep();
    return true;
}
