/*
 * Runs small lookups on a connection and builds SQL literals, joins and filters as text. The
 * single-value and row lookups go through ExecuteOrRaise, which turns a failed statement into an
 * exception, so an empty result after it means that no row matched. Column names and widths come
 * through the schema cache instead. The literal builders return text ready to be placed in a
 * statement, with the word NULL for values that count as empty. A fixed table translates ID column
 * names into catalog kinds and back.
 */
#include "db/QorDBUtils.h"
#include "db/QorSchemaCache.h"
#include "util/QorMessageTypes.h"

#include "platform/core/CalendarDateTime.h"
#include "platform/dac/DbError.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QStringList>

#include <array>
#include <climits>

// These globals start at zero or empty. The functions below do not read them: whatever a query
// depends on comes in as an argument.
int CurrentPeriodID = 0;
int CurrentCompanyID = 0;
QString CurrentCompanyName;
QString UserGroupIDList;
QString UserCompanyIDList;
QString UserStockIDList;

namespace {

// Without quotes, so that it lands in a statement as the SQL keyword and not as a string.
const QString kNull = QStringLiteral("NULL");

// The SQLSTATE at the start of a server error text ("#42S02Table ... doesn't exist").
QString sqlStateOf(const QString &errorText)
{
    // For "#42S02Table ..." this skips the # and takes the five characters 42S02. Text without the
    // # or shorter than six characters gives an empty state.
    return errorText.startsWith(u'#') && errorText.size() >= 6 ? errorText.mid(1, 5) : QString();
}

// ---------------------------------------------------------------------------------------------
// ID field names of the catalog kinds

struct FieldKind
{
    // A view only, so the text must outlive the entry; the string literals in the tables below do.
    QStringView name;
    TQorCardType kind;
};

// Searched in order, the first exact match wins; the first name of each kind is the one given
// back for it. COSACCOUNNT_ID is the goods table's column as it is spelled.
constexpr FieldKind kFieldKinds[] = {
    {u"CUSTOMERCAT_ID", ctCustomerCat},
    {u"CUSTOMER_ID", ctCustomer},
    {u"SUPPLIERCAT_ID", ctSupplierCat},
    {u"SUPPLIER_ID", ctSupplier},
    {u"EMPLOYEE_ID", ctEmployee},
    {u"SUPERVISER_ID", ctEmployee},
    {u"MANAGER_ID", ctEmployee},
    {u"INVENTORYCAT_ID", ctInventoryCat},
    {u"INVENTORY_ID", ctInventory},
    {u"HH_ID", ctInventory},
    {u"TAX_ID", ctTax},
    {u"COUNTRY_ID", ctCountry},
    {u"PROVINCE_ID", ctProvince},
    {u"JOBCAT_ID", ctJobCat},
    {u"JOB_ID", ctJob},
    {u"ACCOUNT_ID", ctAccount},
    {u"COSACCOUNNT_ID", ctAccount},
    {u"PURCHASEACCOUNT_ID", ctAccount},
    {u"SALERETURNACCOUNT_ID", ctAccount},
    {u"INCOMEACCOUNT_ID", ctAccount},
    {u"ACCOUNTCAT_ID", ctAccountCat},
    {u"DEPARTMENT_ID", ctDepartment},
    {u"DELIVERYMETHOD_ID", ctDeliveryMethod},
    {u"PAYMENTMETHOD_ID", ctPaymentMethod},
    {u"CURRENCY_ID", ctCurrency},
    {u"BILLLAYOUT_ID", ctBillLayout},
    {u"BILLPRINTLAYOUT_ID", ctBillPrintLayout},
    {u"COS_ID", ctCOS},
    {u"BANK_ID", ctBank},
    {u"PROJECT_ID", ctProject},
    {u"PROJECTCAT_ID", ctProjectCat},
    {u"EXPENSECAT_ID", ctExpenseCat},
    {u"EXPENSE_ID", ctExpense},
    {u"UNIT_ID", ctUnit},
    {u"PURCHASEUNIT_ID", ctUnit},
    {u"SALEUNIT_ID", ctUnit},
    {u"UNIT", ctUnit},
    {u"TAXCAT_ID", ctTaxCat},
    {u"COMPANY_ID", ctCompany},
    {u"BOOKTYPE_ID", ctBookType},
    {u"STOCK_ID", ctStock},
    {u"STATUS_ID", ctContractStatus},
    {u"MAKER_ID", ctMaker},
    {u"VEHICLE_ID", ctVehicle},
    {u"LOCATION_ID", ctLocation},
    {u"GROUP_ID", ctGroup},
    {u"USER_ID", ctUser},
    {u"SHIFT_ID", ctShift},
    {u"DISTRICT_ID", ctDistrict},
    {u"WARD_ID", ctWard},
    {u"VILLAGE_ID", ctVillage},
    {u"ROAD_ID", ctRoad},
};

// Every name with one of these beginnings belongs to the kind, after the exact names above.
constexpr std::array<FieldKind, 2> kFieldPrefixKinds{{
    {u"ACCOUNT_", ctAccount},
    {u"UNIT_", ctUnit},
}};

QString joinLine(const QString &joinWord, QStringView table, const QString &alias)
{
    // LEFT, tblaccount and the alias A give "LEFT JOIN tblaccount AS A"; an empty alias leaves out
    // the AS part.
    QString out = joinWord + QStringLiteral(" JOIN ") + table.toString();
    if (!alias.isEmpty())
        out += QStringLiteral(" AS ") + alias;
    return out;
}

QString inList(const QString &field, std::initializer_list<int> ids)
{
    // The ids 4 and 20 give "FIELD IN (4,20)". The list must not be empty, as MySQL does not
    // accept "IN ()".
    QString out = field + QStringLiteral(" IN (");
    bool first = true;
    for (const int id : ids) {
        if (!first)
            out += u',';
        out += QString::number(id);
        first = false;
    }
    return out + u')';
}

// Blank when nothing is left after trimming: every character up to the space (controls included)
// counts as blank.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        // A tab or line break is blank, but a no-break space (U+00A0) lies above the space and
        // counts as text.
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

// The field the lookups read: the named one, or the first when the name is empty.
dac::Field lookupField(TQorQuery &query, const QString &fieldName)
{
    // Callers check for an empty result first, so that there is a current row to read from.
    return fieldName.isEmpty() ? query.Fields(0) : query.FieldByName(fieldName);
}

} // namespace

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TQorQuery> ExecuteOrRaise(TQorConnection &AConnection, const QString &ASQL)
{
    std::unique_ptr<TQorQuery> query;
    AConnection.Execute(ASQL, nullptr, &query);
    // Success is judged by the query handed out alone: whatever leaves it null is raised as an
    // error.
    if (!query) {
        // The stored exception goes first, since rethrowing it keeps its type and details; an
        // error is built from the text only when there is none.
        if (AConnection.LastException())
            std::rethrow_exception(AConnection.LastException());
        const QString text = AConnection.LastError().isEmpty()
            ? QStringLiteral("Câu lệnh SQL không thực hiện được.")
            : AConnection.LastError();
        // Only the text is known here, so the error number is 0 and the SQLSTATE is read from the
        // text where it begins with one.
        throw dac::DbError(text, 0, sqlStateOf(text));
    }
    return query;
}

QStringList TableColumnNames(TQorConnection &AConnection, const QString &ATable)
{
    return CachedTableColumns(AConnection, ATable);
}

QMap<QString, int> TableColumnWidths(TQorConnection &AConnection, const QString &ATable)
{
    // Keys are upper-case column names, so look them up in upper case. Columns without a character
    // length, such as numbers and dates, are absent, which is not the same as a width of 0.
    QMap<QString, int> widths;
    // The table name is compared as a string here, hence SqlEscape and not SqlIdent. A LONGTEXT
    // column reports 4294967295, which does not fit an int and is cut to INT_MAX.
    for (const QVariantList &row : CachedSchemaRows(AConnection, QStringLiteral("SELECT UPPER(COLUMN_NAME), CHARACTER_MAXIMUM_LENGTH "
                                                                                 "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                                                                 "DATABASE() AND TABLE_NAME = '%1' AND "
                                                                                 "CHARACTER_MAXIMUM_LENGTH IS NOT NULL")
                                                                      .arg(SqlEscape(ATable))))
        widths.insert(row.value(0).toString(), int(std::min<qint64>(row.value(1).toLongLong(), INT_MAX)));
    return widths;
}

// ---------------------------------------------------------------------------------------------

int GetRecordCount(TQorConnection &AConnection, const QString &ATableName, const QString &ACondition)
{
    // Through the connection's own query road, so that a line-protocol connection counts too.
    const auto query = ExecuteOrRaise(
        AConnection, QStringLiteral("select count(*) from `") + SqlIdent(ATableName) + QStringLiteral("` ") + ACondition);
    // The condition was appended as it came, so it must bring its own WHERE; an empty one counts
    // the whole table.
    return query->IsEmpty() ? 0 : int(query->Fields(0).AsLargeInt());
}

qint64 GetNextAutoIncrement(TQorConnection &AConnection, const QString &ATableName)
{
    const auto query = ExecuteOrRaise(
        AConnection, FormatSql(QStringLiteral("SELECT Auto_increment FROM information_schema.tables WHERE "
                                              "table_name='%s' AND table_schema = DATABASE()"),
                               {SqlIdent(ATableName)}));
    // 0 when the current database has no such table. The number is not reserved: another insert
    // may take it before the caller does.
    return query->IsEmpty() ? 0 : query->Fields(0).AsLargeInt();
}

qint64 GetLastInsertID(TQorConnection &AConnection)
{
    // MySQL keeps this value per connection, so ask on the connection that did the insert, before
    // its next one. After an insert of several rows it is the id of the first.
    const auto query = ExecuteOrRaise(AConnection, QStringLiteral("SELECT LAST_INSERT_ID()"));
    return query->IsEmpty() ? 0 : query->Fields(0).AsLargeInt();
}

int GetDataSetRowCount(dac::DataSet &ADataSet)
{
    int count = 0;
    // Counting moves the cursor through all rows and leaves it on the first, so the caller's own
    // position is lost.
    ADataSet.First();
    while (!ADataSet.Eof()) {
        ++count;
        ADataSet.Next();
    }
    ADataSet.First();
    return count;
}

// ---------------------------------------------------------------------------------------------

TQorCardType GetCardTypeByFieldName(const QString &AFieldName)
{
    // The comparison is case-sensitive, and exact names go before the prefixes. UNIT_2 is found
    // only by the prefix UNIT_, while ACCOUNTCAT_ID does not match ACCOUNT_ and needs its own
    // entry.
    for (const FieldKind &f : kFieldKinds) {
        if (AFieldName == f.name)
            return f.kind;
    }
    for (const FieldKind &f : kFieldPrefixKinds) {
        if (AFieldName.startsWith(f.name))
            return f.kind;
    }
    return ctUnknown;
}

QString GetFieldNameByCardType(TQorCardType ACardType)
{
    // Table order decides: ctEmployee gives EMPLOYEE_ID, never MANAGER_ID. Moving entries of one
    // kind changes the name returned.
    for (const FieldKind &f : kFieldKinds) {
        if (f.kind == ACardType)
            return f.name.toString();
    }
    return QString();
}

const QMetaObject *GetCardFormClass(TQorCardType)
{
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

QString DateToSqlStr(const QDateTime &AValue, bool AWithTime)
{
    // The calendar value itself: a reading that the machine's time zone skips is still a date.
    const QDate date = AValue.date();
    const QTime time = AValue.time().isValid() ? AValue.time() : QTime(0, 0);
    // 30 December 1899 at midnight is the zero of OLE-style dates and stands for no date. The same
    // day with another time is still written out.
    if (!date.isValid() || (date == QDate(1899, 12, 30) && time == QTime(0, 0)))
        return kNull;
    QString text = date.toString(QStringLiteral("yyyy/MM/dd"));
    // With time the result looks like '2024/03/05 14:07:09', without it '2024/03/05'; fractions of
    // a second are dropped.
    if (AWithTime)
        text += u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    return u'\'' + text + u'\'';
}

QString StrDateToSqlStr(const QString &AText, bool AWithTime)
{
    if (AText.isEmpty())
        return kNull;
    QDateTime value;
    if (AWithTime) {
        // Text that cannot be read as a date gives NULL just as empty text does, so a caller that
        // must tell them apart has to check the text first.
        if (!TryStrToDateTime(AText, value))
            return kNull;
    } else {
        QDate date;
        if (!TryStrToDate(AText, date))
            return kNull;
        value = qor::CalendarDateTime(date, QTime(0, 0));
    }
    return DateToSqlStr(value, AWithTime);
}

QString TimeToSqlStr(const QTime &AValue)
{
    // Midnight counts as no time: 00:00:00 gives NULL, 00:00:30 gives '00:00:30'.
    if (!AValue.isValid() || AValue == QTime(0, 0))
        return kNull;
    return u'\'' + AValue.toString(QStringLiteral("HH:mm:ss")) + u'\'';
}

QString IntToSqlStr(quint32 AID, bool AIsCompare)
{
    // Id 0 stands for no reference. A comparison needs IS NULL because "= NULL" is never true in
    // SQL. The text has no leading space, so the caller puts one after the field name; id 7 gives
    // "=7".
    if (AID == 0)
        return AIsCompare ? QStringLiteral("IS NULL") : kNull;
    const QString digits = QString::number(AID);
    return AIsCompare ? u'=' + digits : digits;
}

QString StrToSqlStr(const QString &AText, bool AQuoted)
{
    // Here the caller supplies the quotes, and blank text stays as it is instead of becoming NULL.
    if (!AQuoted)
        return SqlEscape(AText);
    if (isBlank(AText))
        return kNull;
    // The text is not trimmed. Double quotes mark a string in MySQL only while the ANSI_QUOTES
    // mode is off.
    return u'"' + SqlEscape(AText) + u'"';
}

QString GetAccountJoinSql(const QString &AIDField, const QString &AJoinWord, const QString &AAccountAlias,
                          const QString &ACatAlias)
{
    // Once a table has an alias, MySQL no longer knows it by its own name, so the ON parts must
    // use the alias when there is one.
    const QString account = AAccountAlias.isEmpty() ? QStringLiteral("tblaccount") : AAccountAlias;
    const QString cat = ACatAlias.isEmpty() ? QStringLiteral("tblaccountcat") : ACatAlias;
    // The second join reads ACCOUNTCAT_ID from the first, so their order is fixed. With
    // D.ACCOUNT_ID, LEFT, A and C the conditions are D.ACCOUNT_ID = A.ID and A.ACCOUNTCAT_ID =
    // C.ID.
    return joinLine(AJoinWord, u"tblaccount", AAccountAlias) + kCrLf + QStringLiteral("  ON ") + AIDField
        + QStringLiteral(" = ") + account + QStringLiteral(".ID") + kCrLf
        + joinLine(AJoinWord, u"tblaccountcat", ACatAlias) + kCrLf + QStringLiteral("  ON ") + account
        + QStringLiteral(".ACCOUNTCAT_ID = ") + cat + QStringLiteral(".ID");
}

QString GetInventoryAccountCatFilter(const QString &AField)
{
    return inList(AField, {23, 24, 25, 26});
}

QString GetAccountCatFilter4And20(const QString &AField)
{
    return inList(AField, {4, 20});
}

QString GetAccountCatFilter5And6And21(const QString &AField)
{
    return inList(AField, {5, 6, 21});
}

QString GetAccountCatList4And20()
{
    // The bare list, without field or parentheses; keep its ids in step with
    // GetAccountCatFilter4And20.
    return QStringLiteral("4,20");
}

// ---------------------------------------------------------------------------------------------

bool GetFieldValues(TQorConnection &AConnection, const QString &ATable, const QString &AFields,
                    const QString &ACondition, TQorArrayVariant &AValues, bool AFirstRowOnly)
{
    // WHERE is already written here, so the condition must not be empty or repeat it. Only the
    // table name is checked; fields and condition go in as given.
    QString sql = QStringLiteral("SELECT ") + AFields + QStringLiteral(" FROM ") + SqlIdent(ATable)
        + QStringLiteral(" WHERE ") + ACondition + u' ';
    // Only the first row is read either way. Pass false when the condition ends with a LIMIT of
    // its own.
    if (AFirstRowOnly)
        sql += QStringLiteral(" LIMIT 0,1");
    const auto query = ExecuteOrRaise(AConnection, sql);
    if (query->IsEmpty())
        return false;
    // Cleared only once a row is there: without one the caller's values stay untouched.
    AValues.clear();
    for (int i = 0; i < query->FieldCount(); ++i)
        AValues.append(query->Fields(i).Value());
    return true;
}

int GetRowValues(TQorConnection &AConnection, const QString &ASQL, TQorArrayVariant &AValues,
                 const QString &AFieldNames)
{
    const auto query = ExecuteOrRaise(AConnection, ASQL);
    if (query->IsEmpty())
        return 0;
    int used = 0;
    for (const QString &part : AFieldNames.split(u',')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        // Named values are added behind what the list already holds; it is not cleared on this
        // path.
        AValues.append(query->FieldByName(name).Value());
        ++used;
    }
    if (used > 0)
        return used;
    // No usable name was given, as with an empty text or only commas: the list is replaced by the
    // whole row.
    AValues.clear();
    for (int i = 0; i < query->FieldCount(); ++i)
        AValues.append(query->Fields(i).Value());
    return query->FieldCount();
}

double GetSqlFloat(TQorConnection &AConnection, const QString &ASQL, const QString &AFieldName)
{
    const auto query = ExecuteOrRaise(AConnection, ASQL);
    // No row gives 0.0, which cannot be told from a stored zero; use GetSqlValue where that
    // matters.
    return query->IsEmpty() ? 0.0 : lookupField(*query, AFieldName).AsFloat();
}

QVariant SqlNullValue()
{
    // A valid QVariant holding a null pointer: isNull and isValid are both true, whereas
    // QVariant() is not valid.
    return QVariant::fromValue(nullptr);
}

QVariant GetSqlValue(TQorConnection &AConnection, const QString &ASQL, const QString &AFieldName)
{
    const auto query = ExecuteOrRaise(AConnection, ASQL);
    // No row gives an invalid QVariant, a NULL field gives SqlNullValue. Tell them apart with
    // isValid, as isNull is true for both.
    if (query->IsEmpty())
        return QVariant();
    const dac::Field field = lookupField(*query, AFieldName);
    return field.IsNull() ? SqlNullValue() : field.Value();
}
