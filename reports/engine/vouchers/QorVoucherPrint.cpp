/*
 * Prints vouchers as goods notes, voucher notes and cash notes, and builds the statements that
 * feed their templates. An entry call fills a TQorReportVars record; the printer then finds the
 * template, binds the header and line rows to the shared report module, works out the amount and
 * its words, sets the report variables and runs the print action. The template is loaded before
 * the variables are set, and the common variables come before those that override them. The print
 * menu at the end leads to the voucher note. Errors thrown on the way end in Guarded.
 */
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "reports/engine/core/ReportExpression.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorSystemSettings.h"
#include "framework/QorForm.h"
#include "framework/QorFormRegistry.h"
#include "platform/core/QorError.h"
#include "platform/ui/ProgramImages.h"
#include "reports/engine/core/TemplateStore.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorNoteCurrency.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"

#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QMenu>
#include <QSet>

#include <algorithm>

using rptsql::CrLf;

namespace {

using namespace MsgType;

const QString InvalidTypeText = QStringLiteral("Loại chứng từ không hợp lệ.");
const QString UnsavedText = QStringLiteral("Chương trình chỉ in chứng từ đã ghi sổ.");
const QString VoucherGoneText =
    QStringLiteral("Không tìm thấy chứng từ cần in: chứng từ có thể đã bị người dùng khác xóa.");

// Holds the one callback that is told about each finished copy. It is empty until
// SetVoucherCopyDone stores one through this reference, so the printers test it before calling.
TVoucherCopyDone &copyDone()
{
    static TVoucherCopyDone current;
    return current;
}

QString QuotedValue(const QString &text)
{
    // SetVariable takes an expression, as the ready-quoted "'Thực nhập'" further down shows. Plain
    // text has to become a text literal first, or a partner's name would be evaluated instead of
    // printed.
    return rpt::TextLiteral(text);
}

TRptMod &Module()
{
    // The printers use the module's connection without testing it again, so both are checked here.
    // The error thrown reaches the user through Guarded.
    if (!RptMod || !RptMod->Connection())
        throw qor::Error(QStringLiteral("Chưa có kết nối đến cơ sở dữ liệu để in báo cáo."));
    return *RptMod;
}

// The template must be a file that is there: "\" and any letter case of the stored path are
// found; a path that finds nothing is named in the message.
bool TemplateFound(const QString &AFile)
{
    // An empty path is refused before any lookup, and isFile refuses a path that leads to a
    // folder.
    if (!AFile.isEmpty() && QFileInfo(rpt::TemplateFileToRead(AFile)).isFile())
        return true;
    MsgBox(QStringLiteral("Chương trình không tìm được tệp mẫu in \"%1\".").arg(AFile), kError);
    return false;
}

QString FieldText(dac::DataSet &rows, const char *field)
{
    return rows.FieldByName(QLatin1String(field)).AsString();
}

TQorDecimal Amount(dac::DataSet &rows, const char *field)
{
    // Money stays a TQorDecimal through the sums and divisions of the printers; only AmountInWords
    // turns it into a double, at the very end.
    return TQorDecimal::FromVariant(rows.FieldByName(QLatin1String(field)).Value());
}

// The amount in words in the session's words language, naming the currency it is in, quoted.
QString AmountInWords(const TQorDecimal &AAmount, const TNoteCurrency &ACurrency)
{
    // Language 1 reads in Vietnamese (selector 3, Unicode), any other in English. The sub-unit
    // count of 1 reads the two decimals as they stand, and empty currency names fall back on the
    // settings' names. An amount that cannot be read prints as "#VALUE" and does not stop the
    // note.
    const double amount = AAmount.ToDouble();
    return QuotedValue(SessionInfo[lrNumToWordsLang].toInt() == 1 ? VND(amount, 3, ACurrency.Name, ACurrency.Name2, 1, true)
                                                              : USD(amount, ACurrency.Name, ACurrency.Name2, 1, true));
}

QString DayText(const QDateTime &ADate)
{
    // The result is already a quoted literal and must not go through QuotedValue again. Days and
    // months get no leading zero: 5 March 2024 gives 'Ngày 5 tháng 3 năm 2024'.
    const QDate d = ADate.date();
    return QStringLiteral("'Ngày %1 tháng %2 năm %3'").arg(d.day()).arg(d.month()).arg(d.year());
}

// The decimals money is rounded to in the statements: at least two, and all that the book
// currency and the voucher's own currency show.
int MoneyDecimals(int AVoucherDecimals = 0)
{
    // With a book currency of 0 decimals and a voucher currency of 3, the result is 3; with 0 and
    // 0 it is 2. This sets the rounding in the statements, while FormatMoneyIn sets what the memos
    // show.
    return std::max({2, SessionInfo[lrCurrencyDecimals].toInt(), AVoucherDecimals});
}

// The voucher's currency, read from its header row.
TNoteCurrency HeaderCurrency(TQorConnection &ACnn, dac::DataSet &AHeader)
{
    return VoucherNoteCurrency(ACnn, AHeader.FieldByName(QStringLiteral("CURRENCY_ID")).AsLargeInt());
}

// Money memos shown with the voucher currency's decimals; a voucher in the book currency keeps
// the program's money format as it is.
void FormatMoneyIn(TRptMod &AModule, const TNoteCurrency &ACurrency)
{
    // The value -1 stands for the program's own money format. The handler runs later, while the
    // report is being prepared, so it holds its own copy of the decimals; the module it refers to
    // has to outlive the run.
    const int decimals = ACurrency.IsBook ? -1 : ACurrency.Decimals;
    AModule.rpt.SetBeforePrint([&AModule, decimals](rpt::ReportObject &o) { AModule.rptFormatMoneyBeforePrint(o, decimals); });
}

// The voucher's header row; a voucher that is no longer there stops the print. The designer opens
// the template without one: a voucher not stored yet has its template edited too.
dac::DataSet &BindHeader(TReportRun &ARun, const QString &ASql, const QString &AUserName, const TQorReportVars &AVars)
{
    // The data set belongs to the run, so the returned reference is good only as long as ARun
    // lives. The user name is the one the template knows the rows by.
    dac::DataSet &header = ARun.Bind(ARun.Module().frxDBDataset, OpenReportQuery(*ARun.Module().Connection(), ASql),
                                     AUserName);
    header.First();
    if (header.Eof() && !AVars.ActionPrint.Contains(apDesign))
        throw qor::Error(VoucherGoneText);
    return header;
}

QString ObjectNameItem(const TQorReportVars &v)
{
    // Has to agree with ObjectJoinLines: the alias CUS exists only when the card type is known.
    // For an unknown type the name stored on the voucher itself is used.
    return v.Objects.CardType != ctUnknown ? QStringLiteral("     ,CUS.NAME AS OBJECT_NAME")
                                           : QStringLiteral("     ,HD.OBJECTNAME AS OBJECT_NAME");
}

QStringList ObjectJoinLines(const TQorReportVars &v)
{
    if (v.Objects.CardType == ctUnknown)
        return {};
    // The object type is tested in the join and not in WHERE, so a voucher with another kind of
    // partner keeps its header row and merely gets no partner name.
    return {QStringLiteral("   LEFT JOIN `") + CardTableNames[v.Objects.CardType].toString() + QStringLiteral("` CUS"),
            QStringLiteral("   ON HD.OBJECT_ID = CUS.ID AND HD.OBJECTTYPE_ID = ")
                + QString::number(int(CardTypeToObjectType(v.Objects.CardType)))};
}

// The joins every voucher header statement shares after its stock joins.
QStringList CommonHeaderJoins()
{
    // Outer joins keep the header row when a reference is empty or its row is gone. The order
    // counts, since a join can use only aliases placed before it: the user gives LOGEMP, and
    // LOGEMP gives LOGDEP.
    return {QStringLiteral("LEFT OUTER JOIN tbldepartment DEP"), QStringLiteral("ON HD.DEPARTMENT_ID = DEP.ID"),
            QStringLiteral("LEFT OUTER JOIN tblshift sh"),       QStringLiteral("ON HD.SHIFT_ID = sh.ID"),
            QStringLiteral("LEFT OUTER JOIN tblorderheader oh"), QStringLiteral("ON HD.ORDERHEADER_ID = oh.ID"),
            QStringLiteral("LEFT OUTER JOIN tblcontract con"),   QStringLiteral("ON HD.CONTRACT_ID = con.ID"),
            QStringLiteral("LEFT OUTER JOIN tblpaymentkind pk"), QStringLiteral("ON HD.PAYMENTKIND_ID = pk.ID"),
            QStringLiteral("LEFT OUTER JOIN tbldeliverymethod de"), QStringLiteral("ON HD.DELEVERYMETHOD_ID = de.ID"),
            QStringLiteral("LEFT OUTER JOIN tblpaymentmethod pm"), QStringLiteral("ON HD.PAYMENTMETHOD_ID = pm.ID"),
            QStringLiteral("LEFT OUTER JOIN tblstatus st"),      QStringLiteral("ON HD.STATUS_ID = st.ID"),
            QStringLiteral("LEFT OUTER JOIN tbluser us"),        QStringLiteral("ON HD.USER_ID = us.ID"),
            QStringLiteral("LEFT JOIN tblemployee LOGEMP"),      QStringLiteral("ON us.EMPLOYEE_ID = LOGEMP.ID"),
            QStringLiteral("LEFT OUTER JOIN tbldepartment LOGDEP"), QStringLiteral("ON LOGEMP.DEPARTMENT_ID = LOGDEP.ID")};
}

QStringList CommonHeaderItems()
{
    // These columns need the aliases of CommonHeaderJoins and also EMP, which both header
    // statements join by themselves at their end. A statement that takes these items without that
    // join fails.
    return {QStringLiteral("     ,sh.NAME AS SHIFT"),
            QStringLiteral("     ,DEP.NAME AS DEPARTMENTNAME"),
            QStringLiteral("     ,con.NAME AS CODE_CONTRACT"),
            QStringLiteral("     ,oh.CODE AS CODE_ORDER"),
            QStringLiteral("     ,oh.BILLDATE AS BILLDATE_ORDER"),
            QStringLiteral("     ,pk.NAME AS PAYMENT_KIND,pm.NAME AS PAYMENT_METHOD, de.NAME as DELEVERY_METHOD"),
            QStringLiteral("     ,concat_ws(' ', EMP.LASTNAME, EMP.NAME) AS EMPNAME"),
            QStringLiteral("     ,US.NAME AS USER_NAME"),
            QStringLiteral("     ,concat_ws(' ', LOGEMP.LASTNAME, LOGEMP.NAME) AS USER_EMPLOYEE"),
            QStringLiteral("     ,LOGDEP.NAME AS USER_DEPARTMENT")};
}

bool SwapsStocks(int ATransTypeID)
{
    // For these types the first stock of the note is the voucher's STOCKISSUE_ID and the second
    // its STOCK_ID; for every other type it is the other way round. The header and the lines both
    // ask here, so they name the same stock first.
    return ATransTypeID == 4 || ATransTypeID == 5 || ATransTypeID == 6 || ATransTypeID == 15;
}

QString StockHeaderSQL(const TQorReportVars &v)
{
    // The swap happens in the join conditions, so the template reads STOCK and STOCK2 under the
    // same names for every type. For type 4, tblstock is joined on HD.STOCKISSUE_ID and tblstock2
    // on HD.STOCK_ID; for type 1, tblstock is joined on HD.STOCK_ID.
    const bool swap = SwapsStocks(v.TransTypeID);
    const QString first = swap ? QStringLiteral("STOCKISSUE") : QStringLiteral("STOCK");
    const QString second = swap ? QStringLiteral("STOCK") : QStringLiteral("STOCKISSUE");
    QStringList s{QStringLiteral("SELECT HD.*"), ObjectNameItem(v),
                  QStringLiteral("     ,st.NAME AS STATUS"),
                  QStringLiteral("     ,tblstock.NAME AS STOCK"),
                  QStringLiteral("     ,tblstock2.NAME AS STOCK2"),
                  QStringLiteral("     ,tblstock.ADDRESS AS STOCKADDRESS"),
                  QStringLiteral("     ,tblstock2.ADDRESS AS STOCKADDRESS2"),
                  QStringLiteral("     ,tblstock.CODE AS CSTOCK"),
                  QStringLiteral("     ,tblstock2.CODE AS CSTOCK2"),
                  QStringLiteral("     ,concat_ws(' ', STOCK_EMP.LASTNAME, STOCK_EMP.NAME) AS STOCK_EMP_NAME"),
                  QStringLiteral("     ,concat_ws(' ', STOCK2_EMP.LASTNAME, STOCK2_EMP.NAME) AS STOCK2_EMP_NAME")};
    s << CommonHeaderItems();
    // Each stock is joined before its keeper, because the keeper is found through the stock's
    // EMPLOYEE_ID.
    s << QStringLiteral("FROM") << QStringLiteral("     ") + v.CardDetails.TABLENAME + QStringLiteral(" HD")
      << QStringLiteral("LEFT OUTER JOIN tblstock") << QStringLiteral("ON HD.") + first + QStringLiteral("_ID = tblstock.ID")
      << QStringLiteral("LEFT OUTER JOIN tblemployee STOCK_EMP") << QStringLiteral("ON tblstock.EMPLOYEE_ID = STOCK_EMP.ID")
      << QStringLiteral("LEFT OUTER JOIN tblstock tblstock2")
      << QStringLiteral("ON HD.") + second + QStringLiteral("_ID = tblstock2.ID")
      << QStringLiteral("LEFT OUTER JOIN tblemployee STOCK2_EMP")
      << QStringLiteral("ON tblstock2.EMPLOYEE_ID = STOCK2_EMP.ID");
    s << CommonHeaderJoins() << ObjectJoinLines(v);
    s << QStringLiteral("   LEFT JOIN tblemployee EMP") << QStringLiteral("   ON HD.S_P_PERSON_ID = EMP.ID")
      << QStringLiteral("WHERE") << QStringLiteral("  HD.ID = ") + QString::number(v.InvoiceID);
    return rptsql::Lines(s);
}

QString VoucherHeaderSQL(const TQorReportVars &v)
{
    // Differs from the goods note's statement in having a single stock, with no swap, and in
    // adding the header's debit and credit accounts. It gives the columns ReadHeader asks for
    // under the same names, so that one method serves both notes.
    QStringList s{QStringLiteral("SELECT HD.*"), ObjectNameItem(v),
                  QStringLiteral("     ,st.NAME AS STATUS"),
                  QStringLiteral("     ,tblstock.NAME AS STOCK"),
                  QStringLiteral("     ,tblstock.ADDRESS AS STOCKADDRESS"),
                  QStringLiteral("     ,tblstock.CODE AS CSTOCK"),
                  QStringLiteral("     ,concat_ws(' ', STOCK_EMP.LASTNAME, STOCK_EMP.NAME) AS STOCK_EMP_NAME")};
    s << CommonHeaderItems();
    s << QStringLiteral("     ,dr.CODE AS DEBITACCOUNT_CODE") << QStringLiteral("     ,dr.NAME AS DEBITACCOUNT_NAME")
      << QStringLiteral("     ,cr.CODE AS CREDITACCOUNT_CODE") << QStringLiteral("     ,cr.NAME AS CREDITACCOUNT_NAME");
    s << QStringLiteral("FROM") << QStringLiteral("     ") + v.CardDetails.TABLENAME + QStringLiteral(" HD")
      << QStringLiteral("LEFT OUTER JOIN tblstock") << QStringLiteral("ON HD.STOCK_ID = tblstock.ID")
      << QStringLiteral("LEFT OUTER JOIN tblemployee STOCK_EMP") << QStringLiteral("ON tblstock.EMPLOYEE_ID = STOCK_EMP.ID");
    s << CommonHeaderJoins();
    // A voucher that keeps its accounts on its lines alone still gives its header row, with these
    // account columns empty.
    s << QStringLiteral("LEFT JOIN tblaccount dr") << QStringLiteral("ON HD.DEBITACCOUNT_ID = dr.ID")
      << QStringLiteral("LEFT JOIN tblaccount cr") << QStringLiteral("ON HD.CREDITACCOUNT_ID = cr.ID");
    s << ObjectJoinLines(v);
    s << QStringLiteral("   LEFT JOIN tblemployee EMP") << QStringLiteral("   ON HD.S_P_PERSON_ID = EMP.ID")
      << QStringLiteral("WHERE") << QStringLiteral("  HD.ID = ") + QString::number(v.InvoiceID);
    return rptsql::Lines(s);
}

// The line amount after discounts: services and journal lines take the amount less the line's
// discount; goods take the quantity's amount, the discount per unit (PETROL) or per line.
QString TotalSaleAmountItem(bool AGoods)
{
    // A service line of 100 with a discount of 10 gives 90. The placeholders in all three forms
    // are filled later by FillLines, after LinesSQL has put the division by the rate around the
    // money columns.
    if (!AGoods)
        return QStringLiteral("     , Round(PD.AMOUNT - PD.DISCOUNTAMOUNT, %0:d) AS TOTALSALEAMOUNT\r\n");
    // The discount comes off the price before multiplying: price 20, discount 1 per unit and
    // quantity 5 give 95. A first price of 0 switches to the second price with the actual
    // quantity.
    if (SessionInfo[lrPetrol].toBool())
        return QStringLiteral("     , Round(IF(PD.ITEMSAMOUNT<>0,(PD.ITEMSAMOUNT-PD.DISCOUNTUNIT)*%2:s,"
                              "(PD.ITEMSAMOUNT2-PD.DISCOUNTUNIT)*%3:s), %0:d) AS TOTALSALEAMOUNT\r\n");
    // The discount comes off the whole line: price 20, quantity 5 and discount 10 give 90.
    return QStringLiteral("     , Round(IF(PD.ITEMSAMOUNT<>0,PD.ITEMSAMOUNT*%2:s - PD.DISCOUNTAMOUNT,"
                          "PD.ITEMSAMOUNT2*%3:s-PD.DISCOUNTAMOUNT), %0:d) AS TOTALSALEAMOUNT\r\n");
}

// Fills %0:d (money decimals), %1:d (quantity decimals) and %2:s .. %8:s of a line statement.
QString FillLines(QString text, const TQorReportVars &v, const QString &AQty, const QString &AActQty, int AMoneyDecimals)
{
    // The two number placeholders are replaced by hand because Fill is used here for the texts.
    // The position in the list is the number in the placeholder, so the first two entries only
    // hold places: entry 2 is AQty for %2:s, entry 4 the header table, entry 5 the line table.
    text.replace(QStringLiteral("%0:d"), QString::number(AMoneyDecimals));
    text.replace(QStringLiteral("%1:d"), QString::number(QuantityDecimals));
    return rptsql::Fill(text, {QString(), QString(), AQty, AActQty, v.CardDetails.TABLENAME, v.TableDetails,
                               QStringLiteral("tblcustomer"), QStringLiteral("tblsupplier"), QStringLiteral("tblemployee")});
}

// The line statement of both notes. AStockNote: the goods voucher's columns (loss, counted and
// actual quantities, the second stock); otherwise the voucher note's.
QString LinesSQL(const TQorReportVars &v, bool AStockNote, bool AGoodsAmount, const QString &AQty, const QString &AActQty,
                 int AMoneyDecimals)
{
    // The flags are independent. This one selects the columns that only goods lines on a goods
    // note have, while AGoodsAmount picks the formula of TOTALSALEAMOUNT. A voucher note over
    // stock lines has goods false and AGoodsAmount true.
    const bool goods = AStockNote && !v.ItemIsService;
    const bool swap = SwapsStocks(v.TransTypeID);
    // Only a goods note swaps the stocks of its lines, in step with StockHeaderSQL; a voucher note
    // reads PD.STOCK_ID for every type.
    const QString first = AStockNote && swap ? QStringLiteral("STOCKISSUE") : QStringLiteral("STOCK");
    const QString second = swap ? QStringLiteral("STOCK") : QStringLiteral("STOCKISSUE");
    // Aliases such as IV, IVC, VH, OE, UN, UNBASE, CUS and PV are not joined by the text written
    // in this function. They have to come from GetReportFromSQL, whose joins are put between the
    // header join and the tail.
    QString s = QStringLiteral("SELECT \r\n      PD.NAME AS ITEM_DESCRIPTION \r\n     , IV.NAME \r\n     , IV.CODE AS ITEM\r\n"
                               "     , VH.CODE AS VEHICLE\r\n     , IV.CODE AS ITEMCODE\r\n     , IV.NAME AS ITEMNAME\r\n");
    if (AStockNote) {
        s += QStringLiteral("     , IVC.NAME AS ITEMGROUPNAME\r\n     , OE.NAME AS EXPENSEOBJECTNAME\r\n"
                            "     , OE.CODE AS EXPENSEOBJECTCODE\r\n");
        if (goods)
            s += QStringLiteral("     , IV.SPECIFICATION\r\n     , IV.PIC AS ITEM_PICTURE\r\n     , UN2.NAME AS UNIT2\r\n");
    } else {
        s += QStringLiteral("     , IV.PIC AS ITEM_PICTURE\r\n") + QStringLiteral("     , IVC.NAME AS ITEMGROUPNAME") + CrLf
            + QStringLiteral("     , OE.NAME AS EXPENSEOBJECTNAME") + CrLf + QStringLiteral("     , OE.CODE AS EXPENSEOBJECTCODE")
            + CrLf;
    }
    // A line counted in a pack unit prints that unit beside its quantity and price (2 bags, not
    // 2 kilograms); the card's unit stands in only for a line that names none.
    QStringList items{QStringLiteral("     , CUS.NAME AS CUSNAME"), QStringLiteral("     , PD.ITEM_ID"),
                      QStringLiteral("     , IFNULL(UNBASE.NAME, UN.NAME) AS UNIT"), QStringLiteral("     , VAT.CODE AS VAT"),
                      QStringLiteral("     , VAT.NAME AS TAXNAME"), QStringLiteral("     , VAT.CODE AS TAXCODE"),
                      QStringLiteral("     , VAT.RATE AS TAXRATE"), QStringLiteral("     , ITAX.NAME AS IMPTAXNAME"),
                      QStringLiteral("     , ITAX.CODE AS IMPTAXCODE"), QStringLiteral("     , ITAX.RATE AS IMPTAXRATE"),
                      QStringLiteral("     , PD.ABS"),             QStringLiteral("     , PD.QTY"),
                      QStringLiteral("     , PD.BILLDATE"),        QStringLiteral("     , PD.NOTEITEM")};
    if (AStockNote) {
        items << QStringLiteral("     , %2:s AS QTY_ONINVOICE") << QStringLiteral("     , PD.QTY_LOSS");
        // A service line gets fixed values, so the template finds the same column names for goods
        // and for services. QTY_ONINVOICE above is the quantity expression of NoteLines, with the
        // loss already taken off.
        items << (goods ? QStringLiteral("     , PD.ACTQTY AS QTY_ACT\r\n     , PD.QTY_COUNT\r\n     , PD.RATEQTY")
                        : QStringLiteral("     , 0 AS QTY_ACT\r\n     , 0 AS QTY_COUNT\r\n     , 1 AS RATEQTY"));
        items << QStringLiteral("     , ST.CODE AS STOCK") << QStringLiteral("     , ST2.CODE AS STOCK2");
    } else {
        items << QStringLiteral("     , ST.CODE AS STOCK");
    }
    items << QStringLiteral("     , PD.PACKAGE") << QStringLiteral("     , PD.EXPIREDDATE") << QStringLiteral("     , HD.DISCOUNTING AS DISCOUNTING")
          << QStringLiteral("     , UNBASE.NAME AS UNIT_NAME") << QStringLiteral("     , LOC.NAME AS LOCATION")
          << QStringLiteral("     , PD.OBJECTTYPE_ID") << QStringLiteral("     , PD.OBJECT_ID");
    s += items.join(CrLf) + CrLf;
    // This is the amount before discounts. With a first price of 0, a second price of 12, an
    // actual quantity of 10 and a loss of 1, a goods line gives 12 × 9 = 108.
    s += goods ? QStringLiteral("     , Round(IF(PD.ITEMSAMOUNT<>0,PD.ITEMSAMOUNT*%2:s,PD.ITEMSAMOUNT2*%3:s), %0:d) AS TOTALAMOUNT\r\n")
               : QStringLiteral("     , Round(PD.AMOUNT, %0:d) AS TOTALAMOUNT\r\n");
    // One OBJECT_ID is looked up in the customer, supplier and employee tables at once, and the
    // same number may exist in each. The line's object type decides which name and code count: 3
    // the employee, 2 the supplier, any other value the customer.
    QStringList more{
        QStringLiteral("     , IF(PD.OBJECTTYPE_ID=3,concat_ws(' ', EMP1.LASTNAME, EMP1.NAME), IF(PD.OBJECTTYPE_ID=2, SUP.NAME, CUS2.NAME )) AS OBJECTNAME"),
        QStringLiteral("     , IF(PD.OBJECTTYPE_ID=3,EMP1.CODE, IF(PD.OBJECTTYPE_ID=2, SUP.CODE, CUS2.CODE)) AS OBJECTCODE"),
        QStringLiteral("     , SUP.NAME AS SPNAME"), QStringLiteral("     , PV.NAME AS PROVINCE"),
        QStringLiteral("     , concat_ws(' ', EMP2.LASTNAME, EMP2.NAME) AS EMPNAME"),
        QStringLiteral("     , concat_ws(' ', EMP.LASTNAME, EMP.NAME) AS S_P_EMPNAME"), QStringLiteral("     , PV.NAME AS CUSPROVICE"),
        QStringLiteral("     , PD.NOTEITEM AS SHIPADDRESS")};
    if (AStockNote)
        more << QStringLiteral("     , PD.NOTEITEM");
    // A goods line whose VAT its voucher did not post against the voucher's payment account (an
    // import's, owed to customs) owes that VAT to no partner.
    if (goods)
        more << QStringLiteral("     , EXISTS(SELECT 1 FROM tbljournaldetails JV WHERE JV.STOCKRECEIVE_ID = PD.ID AND "
                               "JV.SERVICE_ID = 5 AND HD.DEBITACCOUNT_ID NOT IN (JV.DEBITACCOUNT_ID, JV.CREDITACCOUNT_ID)) "
                               "AS VATNOTTOPARTNER");
    more << QStringLiteral("     , Round(PD.ITEMSAMOUNT, %0:d) AS ITEMSAMOUNT");
    // Lines other than goods repeat the first price under the second name, so a template that
    // shows ITEMSAMOUNT2 works for both.
    more << (goods ? QStringLiteral("     , Round(PD.ITEMSAMOUNT2, %0:d) AS ITEMSAMOUNT2")
                   : QStringLiteral("     , Round(PD.ITEMSAMOUNT, %0:d) AS ITEMSAMOUNT2"));
    more << QStringLiteral("     , Round(PD.UNITCOST, %0:d) AS UNITCOST") << QStringLiteral("     , Round(PD.UNITCOST*%2:s, %0:d) AS TOTALCOST")
         << QStringLiteral("     , Round(PD.AMOUNT, %0:d) AS AMOUNT") << QStringLiteral("     , Round(PD.DISCOUNTUNIT, %0:d) AS DISCOUNTUNIT")
         << QStringLiteral("     , Round(PD.DISCOUNTAMOUNT, %0:d) AS DISCOUNTAMOUNT")
         << QStringLiteral("     , Round(PD.OTHEREXPENSES, %0:d) AS OTHEREXPENSES")
         << QStringLiteral("     , Round(PD.OTHERAMOUNT, %0:d) AS OTHERAMOUNT")
         << QStringLiteral("     , Round(PD.IMPORTTAXAMOUNT, %0:d) AS IMPORTTAXAMOUNT")
         << QStringLiteral("     , Round(PD.TAXAMOUNT, %0:d) AS TAXAMOUNT") << QStringLiteral("     , Round(PD.SALEPRICE, %0:d) AS SALEPRICE");
    s += more.join(CrLf) + CrLf;
    // The sale amount and the joined fields are added before the replacement below, so money
    // columns in them are divided by the rate too.
    s += TotalSaleAmountItem(AGoodsAmount);
    s += QStringLiteral("     ,") + GetReportJoinFieldsSQL(v);
    // Lines of the linked voucher come along with the voucher's own: a header with ID 50 and
    // INVOICELINK_ID 40 gets the lines stored under 50 and under 40. The inner join gives no row
    // at all for a voucher without lines.
    s += CrLf + rptsql::Lines({QStringLiteral("FROM"), QStringLiteral(" %5:s PD"), QStringLiteral("INNER JOIN %4:s HD"),
                               QStringLiteral("ON PD.INVOICEHEADER_ID = HD.ID OR PD.INVOICEHEADER_ID = HD.INVOICELINK_ID")});
    // Aliases that the select list names only for a goods note are joined only for one: ST2 is
    // missing from a voucher note, and so is its STOCK2 column.
    QStringList tail{QStringLiteral("LEFT OUTER JOIN tblstock ST"), QStringLiteral("ON PD.") + first + QStringLiteral("_ID = ST.ID")};
    if (AStockNote)
        tail << QStringLiteral("LEFT OUTER JOIN tblstock ST2") << QStringLiteral("ON PD.") + second + QStringLiteral("_ID = ST2.ID");
    // The voucher is picked by InvoiceID2, which CheckDefinition fills from InvoiceID when it is
    // 0. A goods note of services reads only the lines whose SERVICE_ID is above 12. Sorting by
    // LINE keeps the order of the voucher's lines.
    tail << QStringLiteral("LEFT OUTER JOIN tbltax VAT") << QStringLiteral("ON PD.TAX_ID = VAT.ID")
         << QStringLiteral("LEFT OUTER JOIN tbltax ITAX") << QStringLiteral("ON PD.TAXIMPORT_ID = ITAX.ID")
         << QStringLiteral("LEFT OUTER JOIN tbllocation LOC") << QStringLiteral("ON PD.LOCATION_ID = LOC.ID ")
         << QStringLiteral(" LEFT OUTER JOIN %6:s CUS2 ON PD.OBJECT_ID = CUS2.ID  LEFT OUTER JOIN %7:s SUP ON PD.OBJECT_ID = SUP.ID "
                           " LEFT OUTER JOIN %8:s EMP1 ON PD.OBJECT_ID = EMP1.ID ")
         << QStringLiteral("WHERE")
         << QStringLiteral("  HD.ID = ") + QString::number(v.InvoiceID2)
                + (AStockNote && v.ItemIsService ? QStringLiteral(" AND PD.SERVICE_ID > 12") : QString())
         << QStringLiteral("ORDER BY ") << QStringLiteral("  PD.LINE ASC");
    // Lines (and the header's discount) store their money in the book currency; the note shows it
    // in the voucher's, as typed, and its costs with it: one currency on a note.
    static const QRegularExpression money(QStringLiteral(
        "\\b(PD\\.(?:ITEMSAMOUNT2?|AMOUNT|DISCOUNTUNIT|DISCOUNTAMOUNT|OTHEREXPENSES|OTHERAMOUNT|IMPORTTAXAMOUNT|TAXAMOUNT|"
        "SALEPRICE|UNITCOST)|HD\\.DISCOUNTING)\\b"));
    // PD.AMOUNT becomes "(PD.AMOUNT / IF(IFNULL(HD.RATE, 0) = 0, 1, HD.RATE))": 250000 stored at a
    // rate of 25000 shows as 10, and an empty or zero rate leaves the amount as it is. The pattern
    // wants the table prefix, so names after AS stay untouched. Round stands around the result, so
    // rounding happens in the voucher's currency. A new money column has to be added to the
    // pattern, or it prints in the book currency.
    s.replace(money, QStringLiteral("(\\1 / IF(IFNULL(HD.RATE, 0) = 0, 1, HD.RATE))"));
    // The catalog joins every line statement shares go between, filled already.
    return FillLines(s, v, AQty, AActQty, AMoneyDecimals)
        + GetReportFromSQL(v, QString(), v.TableDetails, QStringLiteral("HD"), QStringLiteral("PD"), v.IsLink, false,
                           QStringLiteral("INVOICEHEADER_ID"))
        + CrLf + FillLines(tail.join(CrLf), v, AQty, AActQty, AMoneyDecimals);
}

QString OrderProgressSQL(const TQorReportVars &v)
{
    // Adds up the ordered and the actual quantity per item of one order. The text from
    // GetReportWhereSQL follows " AND ", so it has to be a condition that can stand there.
    return QStringLiteral("SELECT OD.ITEM_ID\r\n     , IV.CODE AS ITEMCODE\r\n     , sum(OD.QTY) AS TOTAL_QTY\r\n"
                          "     , sum(OD.ACTQTY) AS TOTAL_ACTQTY\r\nFROM\r\n  tblorderdetails OD\r\nINNER JOIN tblorderheader OH\r\n"
                          "ON OD.INVOICEHEADER_ID = OH.ID\r\nINNER JOIN tblinventory IV\r\nON OD.ITEM_ID = IV.ID\r\nWHERE OH.ID = ")
        + QString::number(v.InvoiceID) + CrLf + QStringLiteral(" AND ")
        + GetReportWhereSQL(v, QStringLiteral("OH"), QStringLiteral("OD"), true, true, false, true)
        + rptsql::Lines({QString(), QStringLiteral("GROUP BY"), QStringLiteral("  OH.ID"), QStringLiteral(", OD.INVOICEHEADER_ID"),
                         QStringLiteral(", OD.ITEM_ID"), QStringLiteral(", IV.ID"), QStringLiteral(", IV.CODE"),
                         QStringLiteral("ORDER BY"), QStringLiteral("ITEMCODE")});
}

// The quantity expressions: stock lines count without their loss.
QString NoteLines(const TQorReportVars &v, bool AStockNote, int AMoneyDecimals = MoneyDecimals())
{
    // A voucher note may also read stock lines, so the name of the line table decides for it. A
    // quantity of 10 with a loss of 1 counts as 9. Journal and order lines use PD.QTY for both
    // quantities.
    const bool stockLines = AStockNote || v.TableDetails.compare(QLatin1String("tblstockreceive"), Qt::CaseInsensitive) == 0;
    const QString qty = stockLines ? QStringLiteral("(PD.QTY-PD.QTY_LOSS)") : QStringLiteral("PD.QTY");
    const QString actQty = stockLines ? QStringLiteral("(PD.ACTQTY-PD.QTY_LOSS)") : QStringLiteral("PD.QTY");
    // On a goods note the sale amount is worked out from price and quantity unless the voucher is
    // for services; on a voucher note only stock lines are worked out that way.
    return LinesSQL(v, AStockNote, AStockNote ? !v.ItemIsService : stockLines, qty, actQty, AMoneyDecimals);
}

bool IsCsItem(const QString &ACode)
{
    // "cs" and "CS_01" match, while "CSX" does not: a longer code needs the underscore.
    const QString code = ACode.toUpper();
    return code == QLatin1String("CS") || code.startsWith(QLatin1String("CS_"));
}

// The shared frame of the printers: each copy numbered on the page, its action run; the
// before-print handler and the data sets go when the run ends.
bool RunCopies(TReportRun &ARun, TQorReportVars &AVars, bool ASetCopyNumber)
{
    // The number of copies is read before the loop, because the loop sets the field to 1: each
    // pass runs the action for a single copy, so every copy can carry its own number. Three copies
    // are titled "Liên: 1" to "Liên: 3". With 0 copies no action runs and the result is still
    // true.
    rpt::Report &report = ARun.Module().rpt;
    const int copies = AVars.Copies;
    for (int i = 1; i <= copies; ++i) {
        AVars.Copies = 1;
        report.SetVariable(QStringLiteral("TITLE4"), QStringLiteral("'Liên: %1'").arg(i));
        if (ASetCopyNumber)
            report.SetVariableValue(QStringLiteral("NCOPIES"), i);
        DoReportAction(ARun.Module(), AVars, false);
        // The callback gets the copy number, counted from 1, after the action of that copy has
        // returned. An action that throws ends the loop, and no callback follows for it.
        if (copyDone())
            copyDone()(i);
    }
    return true;
}

// A print that fails is shown (and logged, passwords masked), never printed half.
template <typename F>
bool Guarded(F &&AWork)
{
    // Leaving the printer by an exception destroys its TReportRun first, so the run has ended by
    // the time the message shows. Checks that stop a print with a message of their own return
    // false without throwing.
    try {
        return AWork();
    } catch (const std::exception &e) {
        ShowReportError(e);
        return false;
    }
}

// Takes the record by value, because loading the report definition and the checks change it while
// the caller's record has to stay as it was. AReceipt picks between the receipt (type 7) and the
// payment (type 8).
bool CashNote(TQorReportVars v, bool AReceipt)
{
    TRptMod &module = Module();
    TQorConnection &cnn = *module.Connection();
    v.Objects.CardType = ctCustomer;
    LoadReportInfo(cnn, v);
    if (v.TransTypeID == 0) {
        MsgBox(InvalidTypeText, kError);
        return false;
    }
    if (!TemplateFound(v.ReportFile))
        return false;
    // The type is part of the header condition: an ID that belongs to a voucher of another type
    // gives no row, and BindHeader then stops the print.
    const QString type = AReceipt ? QStringLiteral("7") : QStringLiteral("8");
    // A receipt whose S_P_PERSON is an empty text shows the partner's name instead; a payment
    // shows the person as stored.
    const QString nameItem = AReceipt ? QStringLiteral("IF(HD.S_P_PERSON='',HD.OBJECTNAME,HD.S_P_PERSON) AS NAME")
                                      : QStringLiteral("HD.S_P_PERSON AS NAME");
    const QString headerSql =
        QStringLiteral("SELECT HD.CODEDOC\r\n     , HD.CODE\r\n     , HD.BILLDATE\r\n     , ") + nameItem
        + QStringLiteral("\r\n     , HD.ADDRESS\r\n     , HD.NAME AS LYDOCHI\r\n     , HD.ITEMSAMOUNT\r\nFROM\r\n  tblinvoiceheader HD \r\n")
        + QStringLiteral("   LEFT JOIN `") + CardTableNames[ctCustomer].toString() + QStringLiteral("` CUS") + CrLf
        + QStringLiteral("   ON HD.OBJECT_ID = CUS.ID AND HD.OBJECTTYPE_ID = ") + QString::number(int(CardTypeToObjectType(ctCustomer)))
        + CrLf + QStringLiteral("WHERE") + CrLf + QStringLiteral("  HD.ID = ") + QString::number(v.InvoiceID) + CrLf
        + QStringLiteral(" AND HD.TRANSTYPE_ID =") + type;
    TReportRun run(module);
    dac::DataSet &header = BindHeader(run, headerSql, QStringLiteral("frxDetail"), v);
    TQorDecimal amount;
    for (header.First(); !header.Eof(); header.Next())
        amount += Amount(header, "ITEMSAMOUNT");
    // The sum above leaves the cursor behind the last row. Going back to the first puts it on the
    // voucher again, where BILLDATE is read below.
    header.First();
    module.rpt.LoadFromFile(v.ReportFile);
    const QString where = AReceipt ? QStringLiteral("WHERE\r\n  HD.ID = ") + QString::number(v.InvoiceID)
                                   : QStringLiteral("WHERE\r\n  HD.ID in (") + QString::number(v.InvoiceID) + u')';
    // The accounts of the journal lines go before those of the header. The outer join gives one
    // row even for a voucher without journal lines, and IFNULL then takes the header's accounts.
    const QString accountsSql =
        QStringLiteral("SELECT IFNULL(cr.CODE,cr1.CODE) as CREDITACCOUNT_ID\r\n    ,IFNULL(dr.CODE,dr1.CODE) as DEBITACCOUNT_ID\r\n"
                       "FROM\r\n  tblinvoiceheader HD \r\n LEFT JOIN  tbljournaldetails PD\r\nON PD.INVOICEHEADER_ID = HD.ID\r\n"
                       "LEFT JOIN tblaccount cr\r\nON PD.CREDITACCOUNT_ID = cr.ID\r\nLEFT JOIN tblaccount dr\r\n"
                       "ON PD.DEBITACCOUNT_ID = dr.ID\r\nLEFT JOIN tblaccount cr1\r\nON HD.CREDITACCOUNT_ID = cr1.ID\r\n"
                       "LEFT JOIN tblaccount dr1\r\nON HD.DEBITACCOUNT_ID = dr1.ID\r\n")
        + where + CrLf + QStringLiteral(" AND HD.TRANSTYPE_ID =") + type;
    // Receipts list every credit and keep the last debit; payments the other way round.
    QStringList listed;
    QString last;
    const std::unique_ptr<dac::DataSet> accounts = OpenReportQuery(cnn, accountsSql);
    for (accounts->First(); !accounts->Eof(); accounts->Next()) {
        listed << FieldText(*accounts, AReceipt ? "CREDITACCOUNT_ID" : "DEBITACCOUNT_ID");
        last = FieldText(*accounts, AReceipt ? "DEBITACCOUNT_ID" : "CREDITACCOUNT_ID");
    }
    const QString debit = AReceipt ? last : listed.join(u',');
    const QString credit = AReceipt ? listed.join(u',') : last;
    // The common variables come first, so the settings below replace any of the same name.
    SetReportVariables(module, v);
    rpt::Report &r = module.rpt;
    // The note is dated by its voucher's day; the common variables put a period there.
    r.SetVariable(QStringLiteral("TITLE2"), DayText(header.FieldByName(QStringLiteral("BILLDATE")).AsDateTime()));
    r.SetVariable(QStringLiteral("sNO"), QuotedValue(debit));
    r.SetVariable(QStringLiteral("sCO"), QuotedValue(credit));
    // The header's ITEMSAMOUNT is in the book currency and is not divided by a rate here, so the
    // words name the book currency.
    r.SetVariable(QStringLiteral("SCURRENCY"), AmountInWords(amount, BookNoteCurrency()));
    // The number shown is the one in the caller's record: the header row of a cash note is not
    // read into the record as ReadHeader does for the other notes.
    r.SetVariable(QStringLiteral("TITLE3"), QuotedValue(QStringLiteral("Số: %1").arg(v.CardDetails.CODE)));
    r.SetVariable(QStringLiteral("CURRENCY"), QuotedValue(SessionInfo[lrCurrencyName].toString()));
    r.SetBeforePrint([&module](rpt::ReportObject &o) { module.rptFormatMoneyBeforePrint(o); });
    // The action runs once with the record's own number of copies, and the callback is told of
    // copy 1; the numbering of RunCopies is not used for cash notes.
    DoReportAction(module, v, false);
    if (copyDone())
        copyDone()(1);
    return true;
}

// Both notes start alike: defaults, the report definition, the checks that stop the print.
bool PrepareNote(TQorReportVars &v, const QString &ADefaultLines)
{
    // The table name has to be set before any line statement is built from it. A name already in
    // the record is kept; otherwise a voucher of tblorderheader gets the order lines, and any
    // other the default of the calling note.
    v.DoNotCheckApproval = true;
    if (v.TableDetails.isEmpty())
        v.TableDetails = v.CardDetails.TABLENAME.compare(QLatin1String("tblorderheader"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("tblorderdetails")
            : ADefaultLines;
    return true;
}

bool CheckDefinition(TQorReportVars &v)
{
    // Loading comes before the template check because it fills ReportFile. When no definition is
    // found, the record keeps the file it came with, and that one is checked.
    LoadVoucherReport(*Module().Connection(), v, v.TransTypeID);
    // InvoiceID2 is what LinesSQL selects by. Filling it only when it is 0 lets a caller take the
    // header of one voucher and the lines of another.
    if (v.InvoiceID2 == 0)
        v.InvoiceID2 = v.InvoiceID;
    if (v.TransTypeID == 0) {
        MsgBox(InvalidTypeText, kError);
        return false;
    }
    return TemplateFound(v.ReportFile);
}

void ReadHeader(dac::DataSet &header, TQorReportVars &v, TQorDecimal &AAmount, const char *APaidField)
{
    // The stored values replace what the caller had in the record, so the note shows the voucher
    // as it is in the database. The column names are aliases that both header statements provide.
    v.Date1 = header.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
    v.CardDetails.CODE = FieldText(header, "CODE");
    v.OBJECTNAME = FieldText(header, "OBJECT_NAME");
    v.DEPARTMENT = FieldText(header, "DEPARTMENTNAME");
    v.StockName = FieldText(header, "STOCK");
    // A paid amount of 0 falls back on the total: 0 paid with an ITEMSAMOUNT of 500 gives 500. The
    // goods note passes PAYMENT and the voucher note PAYMENTED.
    AAmount = Amount(header, APaidField);
    if (AAmount.IsZero())
        AAmount = Amount(header, "ITEMSAMOUNT");
}

bool StockNote(TQorReportVars v)
{
    PrepareNote(v, QStringLiteral("tblstockreceive"));
    // Cash receipts and payments print as cash notes; the stock note itself printed nothing.
    if (v.TransTypeID == 7 || v.TransTypeID == 8) {
        CashNote(v, v.TransTypeID == 7);
        return false;
    }
    // The definition is checked before the run is created, so a refused print has bound no data
    // and changed nothing in the report module.
    if (!CheckDefinition(v))
        return false;
    TRptMod &module = Module();
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    dac::DataSet &header = BindHeader(run, StockHeaderSQL(v), QStringLiteral("frxDBNX"), v);
    TQorDecimal amount;
    ReadHeader(header, v, amount, "PAYMENT");
    v.StockName2 = FieldText(header, "STOCK2");
    // The note speaks the voucher's currency: what the header stored in the book currency is
    // divided by its rate, as the lines are.
    const TNoteCurrency currency = HeaderCurrency(cnn, header);
    TQorDecimal discount = Amount(header, "DISCOUNTING");
    // The same rule as the division inside LinesSQL: 2500000 at a rate of 25000 becomes 100, and a
    // rate of 0 leaves the amount alone. The two have to stay alike, since the discount found here
    // is taken off the sum of the lines.
    if (const TQorDecimal rate = Amount(header, "RATE"); !rate.IsZero()) {
        amount = TQorDecimal::Div(amount, rate);
        discount = TQorDecimal::Div(discount, rate);
    }

    dac::DataSet &lines = run.Bind(module.frxDBDataset1,
                                   OpenReportQuery(cnn, NoteLines(v, true, MoneyDecimals(currency.Decimals))),
                                   QStringLiteral("frxDBNXDetail"));
    // Lines, when there are any, give the amount to pay: the sum of their amounts after discounts
    // and of the VAT owed to the partner, less the header's discount (the amount to pay the form
    // shows).
    QString cs;
    // From here on the header's amount counts only for a voucher without lines; otherwise the loop
    // starts from zero.
    if (lines.RecordCount() > 0)
        amount = TQorDecimal();
    // Only the statement for goods has this column. For services it is missing, and the tax of
    // every line counts as owed to the partner.
    const bool customsVat = lines.HasField(QStringLiteral("VATNOTTOPARTNER"));
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const bool vatToPartner = !customsVat || lines.FieldByName(QStringLiteral("VATNOTTOPARTNER")).AsInteger() == 0;
        // A line of 90 with a tax of 9 owed to the partner, a line of 45 whose tax is owed to
        // customs, and a header discount of 10 give 90 + 9 + 45 - 10 = 134.
        amount += Amount(lines, "TOTALSALEAMOUNT") + (vatToPartner ? Amount(lines, "TAXAMOUNT") : TQorDecimal());
        // Each matching line overwrites the text, so the last one counts. The bill number stays a
        // placeholder until the loop is over, and the quantity is cut to a whole number: 2.7
        // becomes 2.
        if (IsCsItem(FieldText(lines, "ITEM")))
            cs = QStringLiteral("{\"name\" : \"%1\", \"id\" : \"%2\", \"date\" : \"%3\", \"time\" : \"%4\"}")
                     .arg(QStringLiteral("shell_1"), QStringLiteral("[BILLCOUNT]"),
                          QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy/hh/mm")))
                     .arg(int(lines.FieldByName(QStringLiteral("QTY")).AsFloat()));
    }
    // The discount is taken off only when the amount was summed from lines; the header's own
    // amount is left as stored.
    if (lines.RecordCount() > 0)
        amount -= discount;
    // The loop ended behind the last line, so the cursor goes back to the first before the report
    // reads the rows.
    lines.First();
    run.Bind(module.frxDBDataset2, OpenReportQuery(cnn, OrderProgressSQL(v)), QStringLiteral("qry1"));

    run.LoadTemplate(v);
    FormatMoneyIn(module, currency);
    rpt::Report &r = module.rpt;
    if (!cs.isEmpty()) {
        // A number is claimed only when a matching line was found, and only after the statements
        // and the template have loaded, so a failure in those uses up no number.
        cs.replace(QStringLiteral("[BILLCOUNT]"), QString::number(ClaimBillNumber(cnn, QDate::currentDate())));
        r.SetVariable(QStringLiteral("JSON_CS"), QuotedValue(cs));
    }
    r.SetVariable(QStringLiteral("SCURRENCY2"), AmountInWords(amount, currency));
    // Amounts go in without quotes, so the template gets a number it can compute with and not a
    // text.
    r.SetVariable(QStringLiteral("DISCOUNT"), discount.ToString());
    r.SetVariable(QStringLiteral("TOPAY"), amount.ToString());
    r.SetVariable(QStringLiteral("CURRENCY2"), QuotedValue(currency.Name));
    r.SetVariable(QStringLiteral("TITLE2"), DayText(v.Date1));
    // "Đơn vị" starts with D with stroke (U+0110), the Vietnamese letter: the eth (U+00D0) that
    // looks like it would read and search as another word.
    r.SetVariable(QStringLiteral("HDLEFT1"), !v.OBJECTNAME.isEmpty() ? QuotedValue(QStringLiteral("\u0110ơn vị: ") + v.OBJECTNAME)
                                                                    : QuotedValue(QStringLiteral("Bộ phận: ") + v.DEPARTMENT));
    r.SetVariable(QStringLiteral("PURCHASER_SELLER"), QuotedValue(SessionInfo[lrPurchaserSeller].toString()));
    r.SetVariable(QStringLiteral("EMP_LOGIN"), QuotedValue(SessionInfo[lrEmployeeName].toString()));
    const int type = v.TransTypeID;
    // Every voucher whose goods come into a store prints as a receipt note: the stock receipts
    // (1, 2, 6), the opening stock (9), and the purchase (11) and the returns from customers
    // (39, 40) that receive goods on the same note; a note headed "PHIẾU NHẬP KHO" is never
    // signed "Xuất từ kho".
    static const QSet<int> kGoodsComeIn{1, 2, 6, 9, 11, 39, 40};
    // The branch sets three labels under the same variable names, so one template serves goods
    // coming in and goods going out.
    if (kGoodsComeIn.contains(type)) {
        r.SetVariable(QStringLiteral("S_P_PERSON"), QuotedValue(QStringLiteral("Họ và tên người giao: ") + v.S_P_PERSON));
        r.SetVariable(QStringLiteral("STOCK"), QuotedValue(QStringLiteral("Nhập vào kho (ngăn lô): ") + v.StockName));
        r.SetVariable(QStringLiteral("QTYACCTUAL"), QStringLiteral("'Thực nhập'"));
    } else {
        r.SetVariable(QStringLiteral("S_P_PERSON"), QuotedValue(QStringLiteral("Họ và tên người nhận: ") + v.S_P_PERSON));
        r.SetVariable(QStringLiteral("STOCK"), QuotedValue(QStringLiteral("Xuất từ kho (ngăn/lô): ") + v.StockName));
        r.SetVariable(QStringLiteral("QTYACCTUAL"), QStringLiteral("'Thực xuất'"));
    }
    // Neither type is in the set above, so the labels for goods going out were set first and are
    // replaced here. This block has to stay after that branch.
    if (type == 10 || type == 15) {
        r.SetVariable(QStringLiteral("S_P_PERSON"), QuotedValue(QStringLiteral("Họ tên người vận chuyển: ") + v.S_P_PERSON));
        r.SetVariable(QStringLiteral("STOREKEEPER"), QStringLiteral("'Thủ kho nhập'"));
        r.SetVariable(QStringLiteral("CHIEFACC"), QStringLiteral("'Thủ kho xuất'"));
        const QString out = QuotedValue(QStringLiteral("Xuất tại kho: ") + v.StockName);
        const QString in = QuotedValue(QStringLiteral("Nhập tại kho: ") + v.StockName2);
        // The "Xuất" text carries StockName and the "Nhập" text StockName2 for both types; only
        // their places differ. Type 10 shows the issuing stock in STOCK, type 15 the receiving
        // one. For type 15 the header statement has already swapped the stocks, so StockName is
        // the one from STOCKISSUE_ID.
        r.SetVariable(QStringLiteral("STOCK"), type == 10 ? out : in);
        r.SetVariable(QStringLiteral("STOCK2"), type == 10 ? in : out);
    }
    // The note carries two amounts in words: SCURRENCY2 reads the amount worked out above, and
    // SCURRENCY the total that came with the record.
    r.SetVariable(QStringLiteral("SCURRENCY"), AmountInWords(v.Total, currency));
    r.SetVariable(QStringLiteral("TITLE3"), QuotedValue(QStringLiteral("Số: %1").arg(v.CardDetails.CODE)));
    return RunCopies(run, v, false);
}

bool VoucherNote(TQorReportVars v)
{
    PrepareNote(v, QStringLiteral("tbljournaldetails"));
    // These titles are only a start: LoadVoucherReport replaces them with the title of the
    // definition when it finds one.
    if (v.InvoiceKind == ikReceiveNode)
        v.Title = QStringLiteral("PHIẾU THU");
    else if (v.InvoiceKind == ikPaidNode)
        v.Title = QStringLiteral("PHIẾU CHI");
    if (!CheckDefinition(v))
        return false;
    TRptMod &module = Module();
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    dac::DataSet &header = BindHeader(run, VoucherHeaderSQL(v), QStringLiteral("frxDBNX"), v);
    TQorDecimal amount;
    ReadHeader(header, v, amount, "PAYMENTED");
    const TNoteCurrency currency = HeaderCurrency(cnn, header);
    // The cash vouchers store their total in the book currency; the general journal (its screen,
    // 7) keeps its own in the voucher's currency, which its lines print in too. Its note then reads
    // as a goods note in that money does: its decimals, and words that name it.
    const bool journalTotal =
        Amount(header, "PAYMENTED").IsZero() && header.FieldByName(QStringLiteral("SCREENTYPE_ID")).AsInteger() == 7;
    // With nothing in PAYMENTED, ReadHeader has taken ITEMSAMOUNT, which the journal keeps in the
    // voucher's currency. The choice made here governs the words, the currency name and the money
    // format together, so the three cannot disagree.
    const TNoteCurrency totalCurrency = journalTotal ? currency : BookNoteCurrency();
    // The line statement is rounded with the voucher currency's decimals in mind, whichever
    // currency the total is shown in. First puts the rows at their start for the report.
    run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, NoteLines(v, false, MoneyDecimals(currency.Decimals))),
             QStringLiteral("frxDBNXDetail"))
        .First();
    rpt::Report &r = module.rpt;
    r.LoadFromFile(v.ReportFile);
    QString debit, credit;
    // Without an ID, GetVoucherAccountCodes puts no condition on its statement and would gather
    // the accounts of every voucher. A voucher not stored yet therefore shows empty codes.
    if (v.InvoiceID != 0)
        GetVoucherAccountCodes(cnn, v.CardDetails.TABLENAME, v.TableDetails, v.InvoiceID, debit, credit);
    r.SetVariable(QStringLiteral("DEBITACCOUNT"), QuotedValue(debit));
    r.SetVariable(QStringLiteral("CREDITACCOUNT"), QuotedValue(credit));
    r.SetVariable(QStringLiteral("TITLE2"), DayText(v.Date1));
    r.SetVariable(QStringLiteral("OBJECTNAME"), QuotedValue(QStringLiteral("\u0110ơn vị: ") + v.OBJECTNAME));
    r.SetVariable(QStringLiteral("DEPARTMENT"), QuotedValue(QStringLiteral("Bộ phận: ") + v.DEPARTMENT));
    r.SetVariable(QStringLiteral("PURCHASER_SELLER"), QuotedValue(SessionInfo[lrPurchaserSeller].toString()));
    r.SetVariable(QStringLiteral("EMP_LOGIN"), QuotedValue(SessionInfo[lrEmployeeName].toString()));
    r.SetVariable(QStringLiteral("STOCK"), QuotedValue(v.StockName));
    r.SetVariable(QStringLiteral("S_P_PERSON"), QuotedValue(v.S_P_PERSON));
    SetReportVariables(module, v);
    // The common variables put a period in TITLE2: the note keeps its voucher's day.
    r.SetVariable(QStringLiteral("TITLE2"), DayText(v.Date1));
    // A cash voucher's stored amount is in the book currency, and its note prints it: the money
    // format and its words stay the book's. The total the form hands over is the voucher's, as
    // typed, and its words name the voucher's currency.
    r.SetVariable(QStringLiteral("SCURRENCY2"), AmountInWords(amount, totalCurrency));
    r.SetVariable(QStringLiteral("CURRENCY2"), QuotedValue(totalCurrency.Name));
    r.SetVariable(QStringLiteral("SCURRENCY"), AmountInWords(v.Total, currency));
    r.SetVariable(QStringLiteral("TITLE3"), QuotedValue(QStringLiteral("Số: %1").arg(v.CardDetails.CODE)));
    FormatMoneyIn(module, totalCurrency);
    // Unlike the goods note, the voucher note also gives its template the copy number as the value
    // NCOPIES.
    return RunCopies(run, v, true);
}

TQorReportVars EntryRecord(const TQorCardDetails &ACardDetails, TQorInvoiceKind AInvoiceKind, TQorActionPrint AAction,
                           int ATransTypeID, int AInvoiceID, bool AItemIsService, int ACopies)
{
    // An ID of 0 makes LoadVoucherReport look the definition up by the transaction type. Fields
    // not set here keep the defaults of TQorReportVars, and a caller who needs more of them passes
    // a record to the DoPrint functions directly.
    TQorReportVars v;
    v.ID = 0;
    v.CardDetails = ACardDetails;
    v.InvoiceKind = AInvoiceKind;
    v.TableDetails = InvoiceKindDetailTable(AInvoiceKind);
    v.ItemIsService = AItemIsService;
    v.InvoiceID = AInvoiceID;
    v.TransTypeID = ATransTypeID;
    v.Copies = ACopies;
    // The record holds a set of actions, and an entry call puts exactly one in it. BindHeader
    // looks in this set for the designer.
    v.ActionPrint = TQorActionPrints{AAction};
    return v;
}

} // namespace

QString GetStockNoteHeaderSQL(const TQorReportVars &ARptVars)
{
    return StockHeaderSQL(ARptVars);
}

QString GetVoucherNoteHeaderSQL(const TQorReportVars &ARptVars)
{
    return VoucherHeaderSQL(ARptVars);
}

QString GetNoteLinesSQL(const TQorReportVars &ARptVars, bool AStockNote)
{
    // Builds the statement from the record as it stands: TableDetails and InvoiceID2 must be
    // filled by the caller, because PrepareNote and CheckDefinition do not run here. The decimals
    // are those of the default, which does not look at the voucher's currency.
    return NoteLines(ARptVars, AStockNote);
}

QString InvoiceKindDetailTable(TQorInvoiceKind AKind)
{
    // Every kind is named and there is no default branch, so a compiler that checks switches can
    // point out a kind added later. Kinds that break out, and values outside the list, read the
    // stock lines.
    switch (AKind) {
    case ikInvoiceOrder:
    case ikInvoiceQuote:
        return QStringLiteral("tblorderdetails");
    case ikInvoiceService:
    case ikReceiveNode:
    case ikPaidNode:
    case ikGeneral:
    case ikOpeningObjects:
    case ikOpeningAccounts:
        return QStringLiteral("tbljournaldetails");
    case ikInvoiceUnknown:
    case ikInvoiceItem:
    case ikPeriodicCount:
    case ikOpeningItems:
        break;
    }
    return QStringLiteral("tblstockreceive");
}

// Fills the record from the first matching report definition. The result is true even when there
// is none, and the record is then left as it was, so callers check the type and the template file
// themselves.
bool LoadVoucherReport(TQorConnection &ACnn, TQorReportVars &ARptVars, int ATransTypeID, int AReserved)
{
    Q_UNUSED(AReserved);
    // A report chosen by ID goes before the type. Several reports may belong to one type, and the
    // sort by ACTIVE puts the active one first; only the first row is read.
    const QString where = ARptVars.ID > 0 ? QStringLiteral("  rp.ID = ") + QString::number(ARptVars.ID)
                                          : QStringLiteral("  rp.TRANSTYPE_ID = ") + QString::number(ATransTypeID);
    const QString sql = QStringLiteral("SELECT rp.*\r\n     , ri.*\r\n     , ro.*\r\nFROM\r\n  tblreport rp\r\n"
                                       "LEFT JOIN tblreportinfo ri\r\nON rp.REPORTINFO_ID = ri.ID\r\n"
                                       "LEFT JOIN tblreportoptions ro\r\nON rp.OPTION_ID = ro.ID\r\nWHERE\r\n")
        + where + CrLf + QStringLiteral(" ORDER BY rp.ACTIVE DESC");
    const std::unique_ptr<dac::DataSet> rows = OpenReportQuery(ACnn, sql);
    rows->First();
    if (rows->Eof())
        return true;
    // The three tables share ID, NAME, NOTE and INACTIVE (the later ones read as NAME_1, ...);
    // every field read here belongs to one table alone: the report's, or its options'.
    ARptVars.Title = FieldText(*rows, "TITLE");
    ARptVars.ReportFile = GetReportFilePath(FieldText(*rows, "FILE"));
    ARptVars.REPORTINFO_ID = rows->FieldByName(QStringLiteral("REPORTINFO_ID")).AsInteger();
    ARptVars.HideInfo = rows->FieldByName(QStringLiteral("HIDEINFO")).AsInteger() == 1;
    // Pairs each column with the record field it fills. A further signature text needs only a line
    // here, provided the column exists in one of the joined tables under that plain name.
    const std::pair<const char *, QString TQorReportVars::*> fields[] = {
        {"ACCOUTAN", &TQorReportVars::ACCOUTAN},         {"CHIEFACC", &TQorReportVars::CHIEFACC},
        {"DIRECTOR", &TQorReportVars::DIRECTOR},         {"SHIPPER", &TQorReportVars::SHIPPER},
        {"STOREKEEPER", &TQorReportVars::STOREKEEPER},   {"TREASURER", &TQorReportVars::TREASURER},
        {"ACCOUTANNAME", &TQorReportVars::ACCOUTANNAME}, {"CHIEFACCNAME", &TQorReportVars::CHIEFACCNAME},
        {"DIRECTORNAME", &TQorReportVars::DIRECTORNAME}, {"TREASURERNAME", &TQorReportVars::TREASURERNAME},
        {"SHIPPERNAME", &TQorReportVars::SHIPPERNAME},   {"STOREKEEPERNAME", &TQorReportVars::STOREKEEPERNAME},
        {"SIG", &TQorReportVars::SIG},                   {"SIGMASK", &TQorReportVars::SIGMASK},
    };
    for (const auto &[name, member] : fields)
        ARptVars.*member = FieldText(*rows, name);
    return true;
}

// Gives the category's settings for a transaction type, the company's own values going first: an
// empty PRINTCOUNT of the company with 2 at the category gives 2. No matching row gives 0 for both
// results.
int GetRecordAndPrint(TQorConnection &ACnn, int ATransTypeID, int &APrintCount)
{
    // The company condition sits in the join: a category without the company's row gives no row.
    const QString sql = QStringLiteral("SELECT ifnull(tc.RECORDANDPRINT, t.RECORDANDPRINT) AS RECORDANDPRINT\r\n"
                                       "       ,ifnull(tc.PRINTCOUNT, t.PRINTCOUNT) AS PRINTCOUNT, tc.*\r\nFROM\r\n"
                                       "       tbltranstypecatcompany tc \r\n        LEFT OUTER JOIN tbltranstypecat t\r\n"
                                       "        ON t.ID = tc.TRANSTYPECAT_ID AND tc.COMPANY_ID = ")
        + QString::number(CurrentCompanyID) + CrLf + QStringLiteral("        LEFT JOIN tbltranstype tt") + CrLf
        + QStringLiteral("        on tt.TRANSTYPECAT_ID=t.ID") + CrLf
        + QStringLiteral("WHERE tt.ID=%1").arg(ATransTypeID);
    const std::unique_ptr<dac::DataSet> rows = OpenReportQuery(ACnn, sql);
    // Set before the row test, so the caller gets 0 and not a former value when no row is found.
    APrintCount = 0;
    rows->First();
    if (rows->Eof())
        return 0;
    // By position: tc.* repeats both names after the chosen values.
    APrintCount = rows->Fields(1).AsInteger();
    return rows->Fields(0).AsInteger();
}

bool DoPrintStockNote(TQorReportVars ARptVars)
{
    // False means that the print was refused or failed, or that the voucher was of type 7 or 8 and
    // went to the cash note.
    return Guarded([&] { return StockNote(ARptVars); });
}

bool DoPrintVoucherNote(TQorReportVars ARptVars)
{
    return Guarded([&] { return VoucherNote(ARptVars); });
}

bool DoPrintCashReceiptNote(TQorReportVars ARptVars)
{
    // The flag makes this the receipt and its twin below the payment; everything else the two
    // share in CashNote.
    return Guarded([&] { return CashNote(ARptVars, true); });
}

bool DoPrintCashPaymentNote(TQorReportVars ARptVars)
{
    return Guarded([&] { return CashNote(ARptVars, false); });
}

void GetVoucherAccountCodes(TQorConnection &ACnn, const QString &AHeaderTable, const QString &ALineTable, int AInvoiceID,
                            QString &ADebitCodes, QString &ACreditCodes)
{
    // Clearing first leaves both texts empty when the statement gives no result set.
    ADebitCodes.clear();
    ACreditCodes.clear();
    // A line's accounts go before the header's, and a voucher without lines still gives one row
    // with the header's. An AInvoiceID of 0 leaves the WHERE out and reads the whole table.
    QString sql = rptsql::Fill(
        QStringLiteral("SELECT DISTINCT IFNULL(cr.CODE,cr1.CODE) as CREDITACCOUNT_ID\r\n    ,IFNULL(dr.CODE,dr1.CODE) as DEBITACCOUNT_ID\r\n"
                       "FROM\r\n  %0:s HD \r\n LEFT JOIN %1:s PD\r\nON PD.INVOICEHEADER_ID = HD.ID\r\nLEFT JOIN tblaccount cr\r\n"
                       "ON PD.CREDITACCOUNT_ID = cr.ID\r\nLEFT JOIN tblaccount dr\r\nON PD.DEBITACCOUNT_ID = dr.ID\r\n"
                       "LEFT JOIN tblaccount cr1\r\nON HD.CREDITACCOUNT_ID = cr1.ID\r\nLEFT JOIN tblaccount dr1\r\n"
                       "ON HD.DEBITACCOUNT_ID = dr1.ID\r\n"),
        {AHeaderTable, ALineTable});
    if (AInvoiceID != 0)
        sql += QStringLiteral(" WHERE HD.ID = ") + QString::number(AInvoiceID);
    std::unique_ptr<TQorQuery> rows;
    ACnn.Execute(sql, nullptr, &rows);
    if (!rows)
        return;
    QStringList debit, credit;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString d = FieldText(*rows, "DEBITACCOUNT_ID");
        const QString c = FieldText(*rows, "CREDITACCOUNT_ID");
        // DISTINCT works on the pair, so one side can still repeat: the pairs 111/131 and 111/511
        // give "111" as debit and "131,511" as credit only because of this test.
        if (!debit.contains(d))
            debit << d;
        if (!credit.contains(c))
            credit << c;
    }
    ADebitCodes = debit.join(u',');
    ACreditCodes = credit.join(u',');
}

bool PrintStockNote(TQorConnection *ACnn, const TQorCardDetails &ACardDetails, TQorInvoiceKind AInvoiceKind,
                    TQorActionPrint AAction, int ATransTypeID, int AInvoiceID, bool AItemIsService, int ACopies, int AReserved)
{
    Q_UNUSED(ACnn);
    Q_UNUSED(AReserved);
    // The print goes through the report module's connection, whichever connection the caller
    // passes.
    return DoPrintStockNote(EntryRecord(ACardDetails, AInvoiceKind, AAction, ATransTypeID, AInvoiceID, AItemIsService, ACopies));
}

bool PrintVoucherNote(TQorConnection *ACnn, const TQorCardDetails &ACardDetails, TQorInvoiceKind AInvoiceKind,
                      TQorActionPrint AAction, int ATransTypeID, int AInvoiceID, bool AItemIsService, int ACopies, int AReserved)
{
    Q_UNUSED(ACnn);
    Q_UNUSED(AReserved);
    return DoPrintVoucherNote(EntryRecord(ACardDetails, AInvoiceKind, AAction, ATransTypeID, AInvoiceID, AItemIsService, ACopies));
}

bool PrintVoucherRecord(const TQorReportVars &ARptVars)
{
    // The invoice kind decides, not the table named in the record. Kinds with journal lines print
    // as voucher notes; kinds with order lines or stock lines print as goods notes.
    const QString lines = InvoiceKindDetailTable(ARptVars.InvoiceKind);
    if (lines == QLatin1String("tbljournaldetails"))
        return DoPrintVoucherNote(ARptVars);
    return DoPrintStockNote(ARptVars);
}

qint64 ParseBillDay(const QString &AText)
{
    // Reads the whole number at the start and ignores the rest: "45000.5" gives 45000 and "-3x"
    // gives -3. Empty text, text without a leading number and a number too large for 64 bits all
    // give 0.
    const QString text = AText.trimmed();
    qsizetype end = 0;
    if (end < text.size() && text[end] == u'-')
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool ok = false;
    const qint64 day = text.left(end).toLongLong(&ok);
    return ok ? day : 0;
}

int ClaimBillNumber(TQorConnection &ACnn, const QDate &AToday)
{
    // A named lock of the server is held by one connection at a time, whichever workstation it
    // comes from; the read and the write of the two rows happen under it.
    const QString lockName = QStringLiteral("'qorvelmar.BILLCOUNT.'");
    // DATABASE() is part of the lock name, so two databases on one server count their bills
    // without waiting for each other. The server waits up to 30 seconds and answers 1 only when
    // the lock was obtained; anything else raises before a row is read.
    const auto locked = ExecuteOrRaise(ACnn, QStringLiteral("SELECT GET_LOCK(CONCAT(") + lockName
                                                 + QStringLiteral(", DATABASE()), 30)"));
    if (locked->Eof() || locked->Fields(0).AsInteger() != 1)
        throw qor::Error(QStringLiteral("Không lấy được số thứ tự phiếu trong ngày: máy khác đang giữ số, xin in lại sau."));
    // The destructor gives the lock back on the normal return and also when reading or writing a
    // value throws. The name has to be put together exactly as in GET_LOCK, or another lock would
    // be released.
    struct Release
    {
        TQorConnection &cnn;
        QString name;
        ~Release() { cnn.ExecuteDirect(QStringLiteral("DO RELEASE_LOCK(CONCAT(") + name + QStringLiteral(", DATABASE()))")); }
    } release{ACnn, lockName};
    // Days are counted from 30 December 1899: 1 January 1900 is 2, and 1 January 2024 is 45292.
    const qint64 today = QDate(1899, 12, 30).daysTo(AToday);
    const QString todayText = QString::number(today);
    const qint64 last = ParseBillDay(GetSystemValue(ACnn, QStringLiteral("BILLDATE"), todayText));
    // A stored text that is not a number reads as 0, so the next number of the same day is 1.
    int count = GetSystemValue(ACnn, QStringLiteral("BILLCOUNT"), QStringLiteral("0")).trimmed().toInt();
    // A stored 17 becomes 18 on the same day and 1 on any other day. The day and the count are
    // then written together under the lock, so they always belong to each other for the next
    // reader.
    count = last == today ? count + 1 : 1;
    SetSystemValue(ACnn, QStringLiteral("BILLDATE"), todayText);
    SetSystemValue(ACnn, QStringLiteral("BILLCOUNT"), QString::number(count));
    return count;
}

TVoucherCopyDone SetVoucherCopyDone(TVoucherCopyDone ADone)
{
    // Returns the former callback, so a caller can put it back when done. Passing an empty one
    // ends the notices.
    return std::exchange(copyDone(), std::move(ADone));
}

bool ShowPrintOptions(TQorConnection *ACnn, const TQorCardDetails &ACardDetails, TQorReportVars &ARptVars,
                      const std::function<void(const TQorReportVars &)> &AOnPrintAction)
{
    TfrmQorForm *form = CreateForm(FindFormClass(QLatin1String(PrintOptionsFormClass)));
    // The form is created by its class name, so whether it offers the print options is known only
    // now. When it does not, the form is deleted here because nothing owns it yet.
    auto *card = dynamic_cast<IQorPrintOptions *>(form);
    if (!card) {
        delete form;
        MsgBox(ReportNotBuiltText, kInformation);
        return false;
    }
    // From here the form is deleted on every way out. card points at the same object, so it must
    // neither be deleted nor used after this function ends.
    std::unique_ptr<TfrmQorForm> owner(form);
    card->SetupPrintOptions(ACardDetails, ACnn);
    card->SetOptionsTransTypeID(ARptVars.TransTypeID);
    card->SetReportVars(ARptVars);
    // The handler holds AOnPrintAction by reference. That works because the dialog is modal: it
    // closes, and the form is destroyed, before this function returns.
    if (AOnPrintAction)
        card->SetOnPrintAction([&AOnPrintAction](IQorPrintOptions &c) { AOnPrintAction(c.ReportVars()); });
    // Cancelling leaves the caller's record as it was; only OK copies the dialog's record back.
    if (form->ShowModal() != mrOk)
        return false;
    ARptVars = card->ReportVars();
    return true;
}

// ------------------------------------------------------------------------------------------------
// The print menu

void SetPrintMenuKeys(QMenu *AMenu, QWidget *AForm)
{
    const QList<QAction *> items = AMenu->actions();
    // Every print menu shows the same pictures beside its items, whichever form built it.
    const QIcon printer = ui::ProgramImage(ui::imgPrinter);
    const std::pair<QString, QIcon> pictures[] = {
        {QStringLiteral("Xem in/Print Preview"), QIcon::fromTheme(QStringLiteral("document-print-preview"), printer)},
        {QStringLiteral("In/Print"), printer},
        {QStringLiteral("Sửa mẫu in"), ui::ProgramImage(ui::imgEdit)},
        {QStringLiteral("Chọn mẫu in - Thiết lập mẫu"), ui::ProgramImage(ui::imgLayout)},
        {QStringLiteral("In mã vạch"), printer},
    };
    // Only items without a picture are touched, and the caption has to match exactly: a menu that
    // words an item differently keeps it without a picture.
    for (QAction *item : items)
        for (const auto &[caption, picture] : pictures)
            if (item->icon().isNull() && item->text() == caption)
                item->setIcon(picture);
    // The keys go by position: F10 to the first item, F9 to the second, F2 to the third. A menu
    // built in another order gets the keys on the wrong items, and a separator counts as an item
    // too.
    const Qt::Key keys[] = {Qt::Key_F10, Qt::Key_F9, Qt::Key_F2};
    for (int i = 0; i < 3 && i < items.size(); ++i) {
        items[i]->setShortcut(QKeySequence(keys[i]));
        // The shortcut works only while the focus is in a widget that holds the action, or in a
        // child of it. Adding the items to the form makes the keys work there with the menu
        // closed, and two open forms do not compete for the same key.
        items[i]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (AForm)
            AForm->addAction(items[i]);
    }
    // The second item, printing in the usual order, is the one the menu marks as its default.
    if (items.size() > 1)
        AMenu->setDefaultAction(items[1]);
}

TQorCustomPrintNote::TQorCustomPrintNote(QWidget *AOwner, TQorConnection *ACnn, const TQorReportVars &ARptVars)
    : QObject(AOwner), FCnn(ACnn), FRptVars(ARptVars)
{
    // The menu and this object both belong to AOwner. The connections below name this object as
    // their context, so they end with it even if the menu lives longer.
    FMenu = new QMenu(AOwner);
    const QIcon printer = ui::ProgramImage(ui::imgPrinter);
    connect(FMenu->addAction(QIcon::fromTheme(QStringLiteral("document-print-preview"), printer),
                             QStringLiteral("Xem in/Print Preview")),
            &QAction::triggered, this, [this] { DoPrintPreview(); });
    connect(FMenu->addAction(printer, QStringLiteral("In/Print")), &QAction::triggered, this, [this] { DoPrint(); });
    connect(FMenu->addAction(ui::ProgramImage(ui::imgEdit), QStringLiteral("Sửa mẫu in")), &QAction::triggered, this,
            [this] { DoDesign(); });
    connect(FMenu->addAction(ui::ProgramImage(ui::imgLayout), QStringLiteral("Chọn mẫu in - Thiết lập mẫu")),
            &QAction::triggered, this, [this] { DoOptionsLayout(); });
    FMenu->addSeparator();
    // Comes after all items are added, because the keys and the default are given by position.
    SetPrintMenuKeys(FMenu, AOwner);
}

TQorCustomPrintNote::~TQorCustomPrintNote() = default;

// Cash and money vouchers make their print note before their form has a connection; the note then
// reads through the voucher form's own.
TQorConnection *TQorCustomPrintNote::Connection() const
{
    if (FCnn)
        return FCnn;
    // The owner passed to the constructor is the parent, which is how the form is found. The
    // result is null when the owner is not such a form.
    const auto *form = qobject_cast<const TfrmQorForm *>(parent());
    return form ? form->Connection() : nullptr;
}

void TQorCustomPrintNote::PrintAction(TQorActionPrint AAction)
{
    // The designer is let through without a stored voucher, as BindHeader also allows. Preview and
    // print need an ID, since the note is read from the database and not from the screen.
    if (AAction != apDesign && FRptVars.InvoiceID == 0) {
        MsgBox(UnsavedText, kError);
        return;
    }
    // Only the fields listed here go into the print: EntryRecord makes a fresh record from them.
    // The call asks for one copy and treats the voucher as one without services.
    PrintVoucherNote(Connection(), FRptVars.CardDetails, FRptVars.InvoiceKind, AAction, FRptVars.TransTypeID, FRptVars.InvoiceID,
                     false, 1, 1);
}

void TQorCustomPrintNote::DoPrintPreview()
{
    PrintAction(apPrintPreview);
}

void TQorCustomPrintNote::DoPrint()
{
    PrintAction(apPrint);
}

void TQorCustomPrintNote::DoDesign()
{
    PrintAction(apDesign);
}

void TQorCustomPrintNote::DoOptionsLayout()
{
    // The menu's layout item goes straight to the options dialog, which prints from there.
    DoPrintInvoiceCustom(true, {apPrintPreview});
}

void TQorCustomPrintNote::DoPrintActionFromForm(IQorPrintOptions &ACard)
{
    DoPrintVoucherNote(ACard.ReportVars());
}

void TQorCustomPrintNote::DoPrintInvoiceCustom(bool AHasDialog, TQorActionPrints AActionPrint)
{
    Q_UNUSED(AActionPrint);
    // Without the dialog this method does nothing; plain printing goes through PrintAction.
    if (!AHasDialog)
        return;
    // The dialog works on a copy, so choices made in it last for this print only and FRptVars
    // stays as it was.
    TQorReportVars vars = FRptVars;
    // The callback prints with the dialog's current record while the dialog is still open; OK
    // closes it and prints with the record it hands back.
    if (ShowPrintOptions(Connection(), FRptVars.CardDetails, vars, [](const TQorReportVars &v) { DoPrintVoucherNote(v); }))
        DoPrintVoucherNote(vars);
}
