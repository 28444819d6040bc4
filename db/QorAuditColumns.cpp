/*
 * Brings existing tables up to a shared set of columns. AddAuditColumns goes through the tables
 * that take the full set, then those that take a part of it, and hands each to addMissing. That
 * function reads the columns the table has now and sends a single ALTER TABLE for the difference.
 * kAuditColumns is the one source of names, types and order; the lists passed in only select from
 * it.
 */
#include "db/QorAuditColumns.h"

#include "db/QorDBUtils.h"
#include "util/SqlGuards.h"


namespace {

struct TColumnDef
{
    const char *Name;
    const char *Definition;
};

// In the order they are added.
const TColumnDef kAuditColumns[] = {
    {"CREATEDTIME", "TIMESTAMP DEFAULT CURRENT_TIMESTAMP"},
    {"ACCESSTIME", "DATETIME DEFAULT NULL"},
    {"MODIFYTIME", "DATETIME DEFAULT NULL"},
    {"USER_ID", "INT(11) DEFAULT NULL"},
    {"COMPANY_ID", "INT(11) DEFAULT NULL"},
    {"PERIOD_ID", "INT(11) DEFAULT NULL"},
    {"ISLOCKED", "TINYINT(1) DEFAULT 0"},
};

// Tables that take only some of the seven: the others they have under another name or from the
// start.
struct TPartialAudit
{
    const char *Table;
    QStringList Columns;
};

// A name here must match one in kAuditColumns letter for letter: addMissing looks up the
// definitions in this list, so a misspelled name is passed over without an error.
const TPartialAudit kPartialAudits[] = {
    {"tblinvoicestatus", {"ACCESSTIME", "COMPANY_ID", "PERIOD_ID", "ISLOCKED"}},
    {"tblcapitalpayment", {"CREATEDTIME", "ACCESSTIME", "MODIFYTIME", "PERIOD_ID", "ISLOCKED"}},
};

void addMissing(TQorConnection &AConnection, const QString &ATable, const QStringList &AColumns)
{
    const QStringList present = TableColumnNames(AConnection, ATable);
    QStringList additions;
    // The definitions drive the loop, so the clauses keep their order whatever the order of
    // AColumns, and a name listed twice there is still added once.
    for (const TColumnDef &column : kAuditColumns) {
        const QString name = QLatin1String(column.Name);
        if (AColumns.contains(name) && !present.contains(name))
            additions.append(QStringLiteral("ADD COLUMN %1 %2").arg(name, QLatin1String(column.Definition)));
    }
    // With nothing to add, the statement would have no clause after the table name, so none is
    // sent. If tblinvoicestatus lacks only PERIOD_ID and ISLOCKED, the two ADD COLUMN clauses go
    // out joined by a comma.
    if (!additions.isEmpty())
        AConnection.ExecuteDirect(QStringLiteral("ALTER TABLE %1 %2").arg(SqlIdent(ATable), additions.join(QStringLiteral(", "))));
}

QStringList allAuditColumns()
{
    QStringList names;
    for (const TColumnDef &column : kAuditColumns)
        names.append(QLatin1String(column.Name));
    return names;
}

} // namespace

const QStringList &AuditColumnTables()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList tables = {
        "tblaccount",        "tblaccountcat",    "tblaccountcat_qd",  "tblbank",           "tblbankaccount",
        "tblcompanies",      "tblcontract",      "tblcontractcat",    "tblcontractdetails", "tblcontractstatus",
        "tblcontractsupplier", "tblcos",         "tblcountry",        "tblcurrency",       "tblcustomercat",
        "tblcustomerpolicy", "tbldeliverymethod", "tbldepartment",    "tbldisburses",      "tblemployee",
        "tblemployeecat",    "tblexpense",       "tblexpensecat",     "tblgroup",          "tblinventory",
        "tblinventorycat",   "tbljob",           "tbljobcat",         "tbllocation",       "tblmaker",
        "tblperiod",         "tblplan",          "tblproject",        "tblprojectaccount", "tblprojectcat",
        "tblprovince",       "tblreason",        "tblservice",        "tblservicecat",     "tblstatus",
        "tblstock",          "tblsupplier",      "tblsuppliercat",    "tbltax",            "tbltaxcat",
        "tblterms",          "tbluser",          "tblvehicle",        "tblvehiclecapacity", "tblcustomer",
    };
    return tables;
}

void AddAuditColumns(TQorConnection &AConnection)
{
    const QStringList all = allAuditColumns();
    for (const QString &table : AuditColumnTables())
        addMissing(AConnection, table, all);
    for (const TPartialAudit &partial : kPartialAudits)
        addMissing(AConnection, QLatin1String(partial.Table), partial.Columns);
}
