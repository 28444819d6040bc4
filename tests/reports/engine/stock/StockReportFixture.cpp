#include "StockReportFixture.h"

namespace qortest {

void StockReportFixture::SetUpTestSuite()
{
    ReportDatabase::SetUpTestSuite();
    // Revenue is the statement group 4 of the revenue category, as the stock card reads it.
    Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (4, 'Doanh thu', 0)"));
    Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 4 WHERE ID = 4"));
}

void StockReportFixture::AddItem(int id, const QString &code, const QString &name)
{
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES (%1, '%2', '%3', 1, 0)")
             .arg(id)
             .arg(code, name));
}

void StockReportFixture::AddVoucher(int id, const QString &posted, int screenType, int transType)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                        "SCREENTYPE_ID, TRANSTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '%2', '%2', 3, %3, %4, 'CT%1', "
                        "'Chứng từ %1')")
             .arg(id)
             .arg(posted)
             .arg(screenType)
             .arg(transType == 0 ? QStringLiteral("NULL") : QString::number(transType)));
}

void StockReportFixture::AddLine(int id, int voucher, int item, Kind kind, const QString &qty, const QString &cost,
                                 const QString &loss, int unit, int stock)
{
    const int debit = kind == Kind::Receipt ? 6 : 10;
    const int credit = kind == Kind::Receipt ? 4 : 6;
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                        "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (%1, %2, %3, %4, %5, %6, %5 * %6, "
                        "%7, %8, %9, %10)")
             .arg(id)
             .arg(voucher)
             .arg(item)
             .arg(unit)
             .arg(qty, cost)
             .arg(stock)
             .arg(debit)
             .arg(credit)
             .arg(loss));
}

void StockReportFixture::AddRevenue(int voucher, int item, int stockLine, const QString &amount)
{
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, ITEM_ID, STOCKRECEIVE_ID, AMOUNT, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID) VALUES (%1, %2, %3, %4, 3, 9, 6)")
             .arg(voucher)
             .arg(item)
             .arg(stockLine)
             .arg(amount));
}

} // namespace qortest
