/*
 * Keeps the structure record of a company database: makes its table, reads the row of one
 * application code and writes it back. Reading opens short-lived queries through one helper and,
 * when the first read fails, probes two voucher tables before it creates the record table and
 * reads again. Creating and reading turn errors into an answer, while writing lets them reach the
 * caller.
 */
#include "db/QorDBInfo.h"

#include "db/QorDBUtils.h"
#include "db/QorSchema.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <memory>

QString QorAppCode() { return QStringLiteral("1000"); }
QString QorAppVersion() { return QStringLiteral("2.0.3.036"); }
QString QorStructureVersion() { return QStringLiteral("1.1.5.8"); }

namespace {

// The caller owns the open query, which holds the connection by pointer, so the connection must
// outlive it.
std::unique_ptr<TQorQuery> openQuery(TQorConnection &AConnection, const QString &ASQL)
{
    auto query = std::make_unique<TQorQuery>();
    query->SetSQLConnection(&AConnection);
    query->SQL.SetText(ASQL);
    query->Open();
    return query;
}

QString dbInfoSql(const QString &AAppCode)
{
    return Format(QStringLiteral("select * from tbldbinfo where APPCODE = '%s'"), {SqlEscape(AAppCode)});
}

} // namespace

bool CreateDBInfoTable(TQorConnection &AConnection)
{
    try {
        TQorQuery query;
        query.SetSQLConnection(&AConnection);
        query.SQL.SetText(SchemaScript(QStringLiteral("upgrade/dbinfo.sql")));
        query.ExecSQL();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool ReadDBInfo(TQorConnection &AConnection, const QString &AAppCode, int ACompanyID, TQorDBInfo &AInfo)
{
    // Clears what an earlier read left in the record; BACKUPDATE and USER stay at their defaults,
    // as nothing below fills them.
    AInfo = TQorDBInfo();
    bool result = false;
    try {
        std::unique_ptr<TQorQuery> query;
        try {
            query = openQuery(AConnection, dbInfoSql(AAppCode));
        } catch (const std::exception &) {
            // No structure record: an old company database still has its voucher tables.
            openQuery(AConnection, QStringLiteral("select * from tblinvoiceheader limit 0,1"));
            // These two queries are run only for their errors: if either table cannot be read, the
            // outer catch ends the reading before a record table is made in a database that is not
            // a company's.
            openQuery(AConnection, QStringLiteral("select * from tblstockreceive limit 0,1"));
            // The answer is not needed: if the table could not be made, the next read raises and
            // the outer catch returns false.
            CreateDBInfoTable(AConnection);
            query = openQuery(AConnection, dbInfoSql(AAppCode));
        }
        if (!query->IsEmpty()) {
            AInfo.VERSION = query->FieldByName(QStringLiteral("VERSION")).AsString();
            AInfo.APPCODE = query->FieldByName(QStringLiteral("APPCODE")).AsString();
            AInfo.APPVERSION = query->FieldByName(QStringLiteral("APPVERSION")).AsString();
            AInfo.DATE = query->FieldByName(QStringLiteral("DATE")).AsDateTime();
            result = true;
        }
        if (ACompanyID > 0) {
            // Reset before the query, so that a missing company or an error answers false even
            // when the structure row was read.
            result = false;
            auto company = openQuery(AConnection, Format(QStringLiteral("select * from tblcompany where ID = %d"), {ACompanyID}));
            if (!company->IsEmpty()) {
                AInfo.COMMAPNY = company->FieldByName(QStringLiteral("NAME")).AsString();
                result = true;
            }
        }
    } catch (const std::exception &) {
    }
    return result;
}

// Only updates: no row is inserted for a code that has none, and COMMAPNY and USER are not stored.
bool WriteDBInfo(TQorConnection &AConnection, const QString &AAppCode, const TQorDBInfo &AInfo)
{
    Q_UNUSED(AAppCode);
    TQorQuery query;
    query.SetSQLConnection(&AConnection);
    query.SQL.SetText(QStringLiteral("UPDATE tbldbinfo\r\nSET\r\nVERSION = '") + SqlEscape(AInfo.VERSION) + QStringLiteral("',\r\n")
                      + QStringLiteral("`DATE` = ") + DateToSqlStr(AInfo.DATE, true) + QStringLiteral(",\r\n")
                      + QStringLiteral("APPVERSION = '") + SqlEscape(AInfo.APPVERSION) + QStringLiteral("',\r\n")
                      + QStringLiteral("CREATEDDATE = ") + DateToSqlStr(AInfo.BACKUPDATE, true) + QStringLiteral("\r\n")
                      + QStringLiteral("WHERE\r\n  APPCODE = '") + SqlEscape(AInfo.APPCODE) + QStringLiteral("'"));
    query.ExecSQL();
    return true;
}
