#include "db/QorSystemSettings.h"

#include "db/QorDBUtils.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

namespace {

std::unique_ptr<TQorQuery> readValue(TQorConnection &cnn, const QString &code)
{
    return ExecuteOrRaise(cnn, FormatSql(QStringLiteral("SELECT VALUE\r\nFROM\r\n  tblsystem\r\nWHERE\r\n  CODE = '%s';"),
                                         {SqlEscape(code)}));
}

} // namespace

QString GetSystemValue(TQorConnection &AConnection, const QString &ACode, const QString &ADefault)
{
    std::unique_ptr<TQorQuery> q = readValue(AConnection, ACode);
    if (q->IsEmpty() || q->Fields(0).IsNull())
        return ADefault;
    return q->Fields(0).AsString();
}

void SetSystemValue(TQorConnection &AConnection, const QString &ACode, const QString &AValue)
{
    const QString code = SqlEscape(ACode);
    const QString value = SqlEscape(AValue);
    const int changed =
        AConnection.ExecuteDirect(FormatSql(QStringLiteral("UPDATE tblsystem SET VALUE = '%s' WHERE CODE = '%s'"), {value, code}));
    // The server counts changed rows: an update that stores the value already there changes
    // none, and the code still has its row.
    if (changed > 0 || !readValue(AConnection, ACode)->IsEmpty())
        return;
    AConnection.ExecuteDirect(
        FormatSql(QStringLiteral("INSERT INTO tblsystem SET CODE='%s',NAME='%s',VALUE = '%s'"), {code, code, value}));
}
