/*
 * Gives each cost test a small company database with known stock movements. The suite builds the
 * tables and the stocks, locations and units once; before each test the vouchers, goods and unit
 * conversions are emptied, and the test then adds its own through helpers that write SQL directly.
 * Other helpers read stored costs back as text for comparison. SetUp also assigns program-wide
 * settings, which the engine under test shares with every later test, so TearDown has to follow
 * it.
 */
#include "CostFixture.h"

#include "CostSeed.h"

#include "db/QorCostRows.h"
#include "db/QorCostWriter.h"
#include "db/QorDBUtils.h"
#include "util/QorDecimal.h"
#include "util/SqlGuards.h"

namespace qortest {

namespace {

// Rows go before the rows they refer to: cost items, then stock lines, then voucher headers; unit
// conversions before items. The UPDATE resets a flag that a test may have set. Stocks, locations
// and units stay, since they are seeded only once per suite.
const char *const kEmpty = R"SQL(
DELETE FROM tblcositems; DELETE FROM tblstockreceive; DELETE FROM tblinvoiceheader; DELETE FROM tblunitcalc;
DELETE FROM tblinventory; UPDATE tblcards SET CHECK_COMPANY = 0 WHERE CODE = 'tblstock';
)SQL";

// Pass quoted as true for text and dates, false for numbers: "2025-01-31" becomes '2025-01-31',
// while "1.5" goes in as written. An empty text gives the bare keyword NULL, so an empty string
// cannot be stored this way.
QString literalOrNull(const QString &text, bool quoted)
{
    if (text.isEmpty())
        return QStringLiteral("NULL");
    return quoted ? u'\'' + SqlEscape(text) + u'\'' : text;
}

// The sizes the program runs with (constants, set before any test starts), put back after each
// test.
const int kProgramRowsPageSize = CostRowsPageSize;
const int kProgramLinesPerUpdate = CostLinesPerUpdate;
const int kProgramItemsPerLoad = CostItemsPerLoad;

} // namespace

void CostFixture::SetUpTestSuite()
{
    QorConnectionFixture::SetUpTestSuite();
    // The seed inserts into tables that the template makes, so the template has to be built first.
    BuildCompanyTemplate(*OpenQorConnection(Params()));
    Exec(QString::fromUtf8(CostSeedSql()));
}

void CostFixture::SetUp()
{
    QorConnectionFixture::SetUp();
    EmptyVouchersAndGoods();
    // Company 1 is the one AddVoucher writes into each header, and period 1 is its default; other
    // values here would not match those vouchers.
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UseTransApproval = true;
    QuantityDecimals = 2;
    UserStockIDList.clear();
    // Pages of two rows: every recalculation reads across pages, writes its lines back in
    // UPDATEs of two and its cost items two at a time.
    CostRowsPageSize = 2;
    CostLinesPerUpdate = 2;
    CostItemsPerLoad = 2;
}

void CostFixture::TearDown()
{
    CostRowsPageSize = kProgramRowsPageSize;
    CostLinesPerUpdate = kProgramLinesPerUpdate;
    CostItemsPerLoad = kProgramItemsPerLoad;
    UseTransApproval = true;
    QuantityDecimals = 2;
    UserStockIDList.clear();
    QorConnectionFixture::TearDown();
}

void CostFixture::EmptyVouchersAndGoods() { Exec(QString::fromUtf8(kEmpty)); }

// AddVoucher(5, "2025-01-10") stores header 5 in period 1 with screen type 2 and status 3, both
// dates being 2025-01-10.
int CostFixture::AddVoucher(int id, const QString &postedDate, int screenType, int status, int period)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                        "SCREENTYPE_ID) VALUES (%1, 1, %2, '%3', '%3', %4, %5)")
             .arg(id)
             .arg(period)
             .arg(postedDate)
             .arg(status)
             .arg(screenType));
    return id;
}

int CostFixture::AddLine(const CostLine &l)
{
    // These defaults are the receipt's pair, 6 against 4. An issue becomes 10 against 6, a
    // transfer 6 against 6, and Other 10 against 4, which leaves the goods account on neither
    // side.
    int debit = 6, credit = 4;
    switch (l.Kind) {
    case LineKind::Receipt:
        break;
    case LineKind::Issue:
        debit = 10;
        credit = 6;
        break;
    case LineKind::Transfer:
        credit = 6;
        break;
    case LineKind::Other:
        debit = 10;
        break;
    }
    // The server multiplies quantity by unit cost for both amounts: "3" at "1.5" gives 4.5,
    // rounded to the column's scale.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                        "AMOUNT2, PACKAGE, EXPIREDDATE, STOCK_ID, LOCATION_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                        "QTY_BALANCE, COST_BALANCE, STOCKISSUE_ID) VALUES (%1, %2, %3, %4, %5, %6, %5 * %6, %5 * %6, "
                        "%7, %8, %9, %10, %11, %12, %13, %14, %15)")
             .arg(l.ID > 0 ? QString::number(l.ID) : QStringLiteral("NULL"))
             .arg(l.Voucher)
             .arg(l.Item)
             .arg(l.Unit)
             .arg(l.Qty, l.UnitCost, literalOrNull(l.Package, true), literalOrNull(l.Expiry, true))
             .arg(l.Stock)
             .arg(l.Location > 0 ? QString::number(l.Location) : QStringLiteral("NULL"))
             .arg(debit)
             .arg(credit)
             .arg(literalOrNull(l.QtyBalance, false), literalOrNull(l.CostBalance, false))
             .arg(l.StockIssue > 0 ? QString::number(l.StockIssue) : QStringLiteral("NULL")));
    // LAST_INSERT_ID() belongs to the connection and reports generated keys only, so an explicit
    // ID is returned as it was given.
    return l.ID > 0 ? l.ID : Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

void CostFixture::AddItem(int id, int cosID, const QString &name)
{
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID, DAYBEFOREXPIRED) VALUES (%1, 'HH%1', '%2', "
                        "%3, 30)")
             .arg(id)
             .arg(name.isEmpty() ? QStringLiteral("Hàng %1").arg(id) : name)
             .arg(cosID));
}

// Unit 1 is the base: AddUnit(5, 2, "24") makes one unit 2 of item 5 worth 24 of unit 1, under the
// name '5-2'.
void CostFixture::AddUnit(int item, int unit, const QString &rate)
{
    Exec(QStringLiteral("INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, NAME) VALUES (%1, 1, %2, %3, "
                        "CONCAT(%1, '-', %2))")
             .arg(item)
             .arg(unit)
             .arg(rate));
}

QString CostFixture::LineValue(int lineID, const QString &column)
{
    const QVariant v = Scalar(QStringLiteral("SELECT %1 FROM tblstockreceive WHERE ID = %2").arg(column).arg(lineID));
    return v.isNull() ? QStringLiteral("NULL") : TQorDecimal::FromVariant(v).ToString();
}

// Two items taken from vouchers 1 and 2 read as "1:10@5 2:3@6"; a line without cost items gives an
// empty text.
QString CostFixture::CostItemsOf(int lineID)
{
    auto rows = Admin().Query(QStringLiteral("SELECT FROM_INVOICEHEADER_ID, QTY, UNITCOST FROM tblcositems WHERE "
                                             "STOCKRECEIVE_ID = %1 ORDER BY ID")
                                  .arg(lineID));
    QStringList items;
    for (rows->First(); !rows->Eof(); rows->Next())
        items << QStringLiteral("%1:%2@%3")
                     .arg(rows->Fields(0).AsInteger())
                     .arg(TQorDecimal::FromVariant(rows->Fields(1).Value()).ToString(),
                          TQorDecimal::FromVariant(rows->Fields(2).Value()).ToString());
    return items.join(u' ');
}

// A text without a time fails the first format and becomes midnight of its day.
QDateTime CostFixture::Date(const QString &text)
{
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? dt : QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

// Rows keep the order the server answers in, so each query needs its own ORDER BY for two results
// to be comparable.
QString CostFixture::RowsOf(std::initializer_list<QString> queries)
{
    QStringList out;
    for (const QString &sql : queries) {
        auto rows = Admin().Query(sql);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList cells;
            for (int c = 0; c < rows->FieldCount(); ++c)
                cells << rows->Fields(c).AsString();
            out << cells.join(u',');
        }
    }
    return out.join(u'\n');
}

} // namespace qortest
