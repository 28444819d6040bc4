#include "db/QorSystemSettings.h"

#include "db/QorDBUtils.h"
#include "db/QorRetriedTransaction.h"
#include "platform/core/QorError.h"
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
    // A code cut to the column's width would never be found again under its own name.
    const int codeWidth = TableColumnWidths(AConnection, QStringLiteral("tblsystem")).value(QStringLiteral("CODE"));
    if (codeWidth > 0 && ACode.size() > codeWidth)
        throw qor::Error(QStringLiteral("Không lưu được thiết lập \"%1\": mã dài %2 ký tự, quá độ rộng %3 ký tự của cột "
                                        "\"CODE\".")
                             .arg(ACode)
                             .arg(ACode.size())
                             .arg(codeWidth));
    const QString code = SqlEscape(ACode);
    const QString value = SqlEscape(AValue);
    // A value the server cuts fails the write (the connection reads its warning); the
    // transaction makes sure nothing cut stays stored.
    RunInOwnTransaction(AConnection, true, [&] {
        const int changed = AConnection.ExecuteDirect(
            FormatSql(QStringLiteral("UPDATE tblsystem SET VALUE = '%s' WHERE CODE = '%s'"), {value, code}));
        // The server counts changed rows: an update that stores the value already there changes
        // none, and the code still has its row.
        if (changed == 0 && readValue(AConnection, ACode)->IsEmpty())
            AConnection.ExecuteDirect(
                FormatSql(QStringLiteral("INSERT INTO tblsystem SET CODE='%s',NAME='%s',VALUE = '%s'"), {code, code, value}));
        return true;
    });
}
