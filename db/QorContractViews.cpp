#include "db/QorContractViews.h"

#include "db/QorSchema.h"

namespace {

// What a script stopped halfway leaves: its closing statement never ran, and one view may
// stand without the other (or over a table that is missing).
const QString kAfterFailure = QStringLiteral(
    "DROP VIEW IF EXISTS qrydmhd, qryth_hd_pl;"
    "/*!40014 SET FOREIGN_KEY_CHECKS = IFNULL(@OLD_FOREIGN_KEY_CHECKS, 1) */");

} // namespace

bool CreateContractViews(TQorConnection &AConnection)
{
    try {
        TQorQuery query;
        query.SetSQLConnection(&AConnection);
        query.SQL.SetText(SchemaScript(QStringLiteral("contract-views.sql")));
        query.ExecSQL();
        return true;
    } catch (const std::exception &) {
    }
    try {
        AConnection.Native().Execute(kAfterFailure);
    } catch (const std::exception &) {
        // A connection that is gone has no views to tidy.
    }
    return false;
}
