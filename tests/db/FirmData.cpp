/*
 * Fills a database with a firm's own records and shows, as text, what later work on that database
 * did to them. One path reads those records into a map before and after and lists the values lost
 * or altered; the other turns the structure and rows of a whole database into sorted lines, so
 * that two databases can be compared line by line. Both read cells through the same column
 * expressions, which leave out columns defaulting to the current time, because these would differ
 * from run to run.
 */
#include "FirmData.h"

#include "support/SchemaManifest.h"

#include <QRegularExpression>

#include <algorithm>

namespace qortest {
namespace {

// Business tables the firm fills; its own rows are numbered from 901.
const char *const kFirmTables[] = {"tblunit",     "tblstock",        "tblinventorycat", "tblinventory", "tblsupplier",
                                   "tblcustomer", "tblemployee",     "tblaccount",      "tbltranstype", "tblinvoiceheader",
                                   "tblstockreceive", "tblcositems", "tbluser",         "tblgroup",     "tblusergroup",
                                   "tblgroupfunction"};

// Columns that later versions carry under another name.
const QMap<QString, QString> kRenamed{{QStringLiteral("tblstockreceive|IMPORTAXAMOUNT"), QStringLiteral("IMPORTTAXAMOUNT")}};

const char *const kFirm = R"SQL(
INSERT INTO tblunit (ID, NAME, NOTE, INACTIVE) VALUES
  (901, 'Chai', NULL, 0), (902, 'Thùng', 'thùng 24 chai', 0), (903, 'Kg', '', 1);
INSERT INTO tblstock (ID, NAME, CODE, ADDRESS, EMPLOYEE_ID, ACCOUNT_ID, NOTE, INACTIVE) VALUES
  (901, 'Kho chính', 'KHO901', '12 Lê Lợi, Q.1', NULL, 6, NULL, 0),
  (902, 'Kho phụ "B"', 'KHO902', NULL, 901, 6, 'kho d\\u', 0);
INSERT INTO tblinventorycat (ID, NAME, CODE, NOTE, INACTIVE) VALUES
  (901, 'Đồ uống', 'DU', NULL, 0), (902, 'Hàng ''khô''', 'HK', 'ghi chú', 0);
INSERT INTO tblemployee (ID, NAME, CODE, LASTNAME, ADDRESS, DOB, DOC, MARRIED, CHILDREN, PIC, NOTE, INACTIVE) VALUES
  (901, 'Nguyễn Thị Ánh', 'NV901', 'Nguyễn', 'Hà Nội', '1990-02-28 00:00:00', '0000-00-00 00:00:00', 1, 2,
   X'89504E470D0A1A0A005C27', NULL, 0);
INSERT INTO tblsupplier (ID, NAME, CODE, LASTNAME, ADDRESS, TAXCODE, TEL1, EMAIL, INDIVIDUAL, PIC, NOTE, INACTIVE) VALUES
  (901, 'Công ty TNHH Ánh Dương', 'NCC901', NULL, '5 Trần Hưng Đạo', '0101234567', '024-3826 1234', NULL, 0, NULL, NULL, 0),
  (902, 'Cửa hàng "Bà Tư"', 'NCC902', 'Tư', NULL, NULL, NULL, 'batu@example.vn', 1, X'00FF5C00', 'nợ cũ \\ 2019', 0);
INSERT INTO tblcustomer (ID, NAME, CODE, ADDRESS, TAXCODE, INDIVIDUAL, PIC, NOTE, INACTIVE) VALUES
  (901, 'Khách lẻ', 'KH901', NULL, NULL, 1, NULL, NULL, 0),
  (902, 'Nhà hàng Phố Cổ', 'KH902', '36 Hàng Đào', '0109876543', 0, NULL, 'giao trước 9h', 0);
INSERT INTO tblaccount (ID, NAME, CODE, PARENT_ID, ACCOUNTCAT_ID, ISHEADER, NOTE, INACTIVE) VALUES
  (901, 'Phải trả người bán - NCC ''A''', '3311', 4, 9, 0, NULL, 0);
INSERT INTO tbltranstype (ID, NAME, NOTE, TRANSTYPECAT_ID, SCREENTYPE_ID, INACTIVE) VALUES
  (901, 'Nhập hàng ký gửi', 'của đơn vị', 2, 2, 0);
INSERT INTO tblinventory (ID, NAME, CODE, NAME2, SPECIFICATION, INVENTORYCAT_ID, SUPPLIER_ID, PURCHASEUNIT_ID, SALEUNIT_ID,
    COS_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, PURCHASEPRICE, SALEPRICE, PIC, NOTE,
    INACTIVE) VALUES
  (901, 'Bia Hà Nội', 'HH901', 'Hanoi beer', '330 ml', 901, 901, 902, 901, 1, 6, 10, 9, 11, 240000.5, 12500, X'FFD8FFE000104A46', NULL, 0),
  (902, 'Nước mắm "Phú Quốc"', 'HH902', NULL, NULL, 902, NULL, 901, 901, 2, NULL, NULL, NULL, NULL, 0, 85000.25, NULL, '', 0),
  (903, 'Gạo ST25', 'HH903', NULL, NULL, 902, 902, 903, 903, 1, NULL, 4, NULL, 3, 18000, 22000, NULL, NULL, 0),
  (904, 'Đường \\ túi 1kg', 'HH904', NULL, NULL, 902, NULL, 903, 903, 1, 6, 10, 9, 11, 15000, 19000, X'00', NULL, 1);
INSERT INTO tblinvoiceheader (ID, NAME, CODE, TRANSTYPE_ID, SCREENTYPE_ID, BILLDATE, POSTEDDATE, OBJECTTYPE_ID, OBJECT_ID,
    OBJECTNAME, ADDRESS, STOCK_ID, STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, ITEMSAMOUNT, TAXAMOUNT, PAYMENTED,
    STATUS_ID, USER_ID, COMPANY_ID, PERIOD_ID, NOTE, INACTIVE) VALUES
  (901, 'Mua bia tháng 1', 'MH000901', 1, 1, '2025-01-05 00:00:00', '2025-01-05 08:30:00', 2, 901, 'Công ty TNHH Ánh Dương',
   '5 Trần Hưng Đạo', 901, NULL, 6, 901, 6120012.25, 612001.23, 0, 1, 1, 1, 1, NULL, 0),
  (902, 'Trả lại hàng', 'XK000902', 3, 6, '0000-00-00 00:00:00', '2025-01-07 00:00:00', 2, 902, 'Cửa hàng "Bà Tư"', NULL,
   NULL, 902, 4, 6, 170000.5, 0, 170000.5, 1, 1, 1, 1, 'hàng vỡ \\ móp', 0),
  (903, 'Nhập ký gửi', 'NK000903', 901, 2, NULL, '2025-01-09 00:00:00', NULL, NULL, NULL, NULL, 902, NULL, NULL, NULL, 0, 0, 0,
   1, NULL, 1, 1, '', 0);
INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, LINE, ITEM_ID, NAME, UNIT_ID, QTY, UNITCOST, ITEMSAMOUNT, AMOUNT, AMOUNT2,
    IMPORTAXAMOUNT, TAXAMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID, STOCKISSUE_ID, COMPANY_ID, NOTE) VALUES
  (901, 901, 1, 901, 'Bia Hà Nội', 902, 24.5, 240000.5, 5880012.25, 5880012.25, 0, 1.5, 588001.23, NULL, 901, 901, NULL, 1, NULL),
  (902, 901, 2, 901, 'Bia Hà Nội (tặng)', 902, 1, 240000, 240000, 240000, NULL, 0, 24000, 6, 901, 901, NULL, 1, 'khuyến mãi'),
  (903, 902, 1, 902, 'Nước mắm "Phú Quốc"', 901, 2, 85000.25, 170000.5, 170000.5, 0, 0, 0, 10, NULL, NULL, 902, 1, NULL),
  (904, 903, 1, 904, 'Đường \\ túi', 903, 10, 15000, 150000, NULL, 0, 0, 0, 6, 901, 902, NULL, 1, 'ký gửi \\ tạm');
INSERT INTO tblcositems (ID, FROM_INVOICEHEADER_ID, INVOICEHEADER_ID, STOCKRECEIVE_ID, ITEM_ID, QTY, UNITCOST) VALUES
  (901, 901, 902, 903, 901, 2, 240000.5);
INSERT INTO tblgroup (ID, NAME, NOTE, INACTIVE) VALUES (901, 'Kế toán "tổng hợp"', NULL, 0);
INSERT INTO tbluser (ID, NAME, CODE, PASSWORD, EMPLOYEE_ID, GROUP_ID, NOTE, INACTIVE) VALUES
  (901, 'ketoan', 'KT01', 'mật''khẩu\\1', 901, 901, NULL, 0), (902, 'thukho', NULL, NULL, NULL, 27, 'nghỉ', 1);
INSERT INTO tblusergroup (ID, USER_ID, GROUP_ID) VALUES (901, 901, 901), (902, 902, 27);
INSERT INTO tblgroupfunction (ID, GROUP_ID, COMMAND_ID, `VIEW`, `INSERT`, EDIT, `DELETE`, PRINT) VALUES
  (901, 901, 1, 1, 1, 0, 0, 0), (902, 901, 2, 0, 0, 0, 0, 1), (903, 27, 3, 1, 0, 0, 0, 1);
)SQL";

// Drops the zeros that only a column's scale adds, so a value still compares equal after its
// column gains decimals: "240000.5000" and "240000.5" both give "240000.5".
QString normalized(const QString &AValue)
{
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    // Without this test the loop below would also shorten whole numbers, turning "100" into "1".
    if (!decimal.match(AValue).hasMatch())
        return AValue;
    QString v = AValue;
    while (v.endsWith(QLatin1Char('0')))
        v.chop(1);
    // When all the decimals were zeros the point is left over: "12.00" is "12." here and ends as
    // "12".
    if (v.endsWith(QLatin1Char('.')))
        v.chop(1);
    return v;
}

// The columns of a table, each as the expression that reads it as text; without the columns that
// take the time a row was written (the audit columns an upgrade adds take the time of the upgrade).
QList<QPair<QString, QString>> readableColumns(dac::Connection &AAdmin, const QString &ATable)
{
    QList<QPair<QString, QString>> columns;
    // IFNULL is needed because NULL NOT LIKE gives NULL, which would drop every column without a
    // default. Ordering by position keeps the cells in table order, and FirmRows relies on that to
    // find the ID in the first cell.
    for (const QStringList &c : StoredRows(AAdmin, QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS "
                                                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                                                  "AND IFNULL(COLUMN_DEFAULT, '') NOT LIKE 'current_timestamp%' "
                                                                  "ORDER BY ORDINAL_POSITION").arg(ATable))) {
        // HEX carries bytes that are not valid text through unharmed. Everything else is cast by
        // the server, so a zero date arrives as the text '0000-00-00 00:00:00' and never has to
        // become a calendar date on the client.
        const bool binary = c[1].contains(QLatin1String("blob")) || c[1].contains(QLatin1String("binary"));
        columns.append({c[0], (binary ? QStringLiteral("HEX(`%1`)") : QStringLiteral("CAST(`%1` AS CHAR)")).arg(c[0])});
    }
    return columns;
}

// Keeps the order of the columns, so cell i of a row read with these expressions belongs to column
// i.
QStringList expressions(const QList<QPair<QString, QString>> &AColumns)
{
    QStringList e;
    for (const auto &c : AColumns)
        e.append(c.second);
    return e;
}

} // namespace

void FillFirmData(dac::Connection &AAdmin)
{
    // The literal holds UTF-8, hence fromUtf8. All the statements go in one call, and the IDs from
    // 901 on must still be free in these tables.
    AAdmin.Execute(QString::fromUtf8(kFirm));
}

// Each cell has its own key, "table|ID|column": "tblunit|902|NAME" holds "Thùng". The column list
// is read at the time of the call, so the same function works before and after columns are added
// or renamed.
QMap<QString, QString> FirmRows(dac::Connection &AAdmin)
{
    QMap<QString, QString> values;
    for (const char *t : kFirmTables) {
        const QString table = QLatin1String(t);
        const auto columns = readableColumns(AAdmin, table);
        for (const QStringList &row : StoredRows(AAdmin, QStringLiteral("SELECT %1 FROM %2 WHERE ID >= 901 ORDER BY ID")
                                                             .arg(expressions(columns).join(QLatin1Char(',')), table))) {
            // row[0] serves as the row's ID, so each table in the list must have ID as its first
            // column.
            for (int i = 0; i < columns.size(); ++i)
                values.insert(QStringList{table, row[0], columns[i].first}.join(QLatin1Char('|')), normalized(row[i]));
        }
    }
    return values;
}

// Goes through the earlier cells only: rows and columns that exist only afterwards are not
// reported. An empty result means that every earlier value is still there, under its own name or
// its new one.
QStringList FirmRowChanges(const QMap<QString, QString> &ABefore, const QMap<QString, QString> &AAfter)
{
    QStringList changes;
    for (auto it = ABefore.cbegin(); it != ABefore.cend(); ++it) {
        QString key = it.key();
        // Leaves out the row ID, because a rename holds for the whole column:
        // "tblstockreceive|901|IMPORTAXAMOUNT" is looked up as "tblstockreceive|IMPORTAXAMOUNT".
        const QString tableColumn = key.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + key.section(QLatin1Char('|'), 2, 2);
        // Only the key used for the later map changes; messages keep the earlier name. Once a
        // column is listed as renamed, finding it still under its old name counts as gone.
        if (kRenamed.contains(tableColumn))
            key = key.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + kRenamed.value(tableColumn);
        // Presence is tested first because value() gives a null QString for a missing key, and
        // that equals an empty text: a lost empty cell would otherwise go unnoticed.
        if (!AAfter.contains(key))
            changes.append(it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> (gone)"));
        else if (AAfter.value(key) != it.value())
            changes.append(it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + AAfter.value(key));
    }
    return changes;
}

// AWithoutIDs lists tables whose numbering may differ between the two databases; their rows are
// compared by the remaining columns.
QStringList WholeDatabase(dac::Connection &AAdmin, const QStringList &AWithoutIDs)
{
    QStringList lines;
    // The literal in the first cell keeps the three kinds of line apart. Column position is
    // included, so the same columns in another order count as a difference. Table options such as
    // the engine are not read.
    for (const char *sql : {
             "SELECT 'column', TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-'), "
             "EXTRA, IFNULL(COLLATION_NAME, ''), COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()",
             "SELECT 'index', TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME FROM information_schema.STATISTICS "
             "WHERE TABLE_SCHEMA = DATABASE()",
             "SELECT 'foreign key', TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, DELETE_RULE, UPDATE_RULE "
             "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE()"})
        for (const QStringList &r : StoredRows(AAdmin, QLatin1String(sql)))
            lines.append(r.join(QLatin1Char('|')));
    // Views are left out here, as their rows only repeat those of the tables; their columns still
    // appear among the structure lines.
    for (const QStringList &t : StoredRows(AAdmin, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'"))) {
        auto columns = readableColumns(AAdmin, t[0]);
        // A table treated this way needs at least one other readable column, or the SELECT below
        // would have nothing to select.
        if (AWithoutIDs.contains(t[0]))
            columns.removeIf([](const QPair<QString, QString> &c) { return c.first == QLatin1String("ID"); });
        // Unlike in FirmRows, values are not normalized, so "1.50" and "1.5" differ here.
        for (const QStringList &r : StoredRows(AAdmin, QStringLiteral("SELECT %1 FROM `%2`").arg(expressions(columns).join(QLatin1Char(',')), t[0])))
            lines.append(t[0] + QLatin1Char('|') + r.join(QLatin1Char('|')));
    }
    // The rows were read without an ORDER BY. Sorting makes their order irrelevant and meets the
    // precondition of set_difference in LineDifferences.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Both lists must be sorted as WholeDatabase leaves them. Repeated lines are counted: three equal
// lines expected against one found give two "missing" entries. A changed row shows up twice, once
// as missing and once as unexpected, and equal lists give an empty result.
QStringList LineDifferences(const QStringList &AExpected, const QStringList &AActual)
{
    QStringList missing, extra;
    std::set_difference(AExpected.begin(), AExpected.end(), AActual.begin(), AActual.end(), std::back_inserter(missing));
    std::set_difference(AActual.begin(), AActual.end(), AExpected.begin(), AExpected.end(), std::back_inserter(extra));
    QStringList diffs;
    for (const QString &m : missing)
        diffs.append(QStringLiteral("missing: ") + m);
    for (const QString &e : extra)
        diffs.append(QStringLiteral("unexpected: ") + e);
    return diffs;
}

} // namespace qortest
