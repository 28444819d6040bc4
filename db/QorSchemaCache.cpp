#include "db/QorSchemaCache.h"

#include "db/QorDBUtils.h"
#include "platform/dac/SchemaChanges.h"
#include "util/SqlGuards.h"

#include <QHash>
#include <QObject>

namespace {

// The answers kept for one connection: a child of it, so that they end with it and are never
// found by a later connection at the same address.
class TSchemaAnswers : public QObject
{
public:
    explicit TSchemaAnswers(QObject *AConnection) : QObject(AConnection) { setObjectName(kName); }

    static constexpr const char *kName = "qorSchemaAnswers";

    // Where the answers were read: the server, its session, the database and the schema changes
    // counted then. Any of them different, the answers are read again.
    struct Scope
    {
        QString Server, Database;
        unsigned long Session = 0;
        std::uint64_t Changes = 0;
        bool operator==(const Scope &) const = default;
    };
    Scope Read;
    QHash<QString, QList<QVariantList>> Answers;
};

TSchemaAnswers::Scope scopeNow(TQorConnection &AConnection)
{
    return {AConnection.Server, AConnection.Database, AConnection.Native().ThreadId(), dac::SchemaChanges()};
}

} // namespace

QList<QVariantList> CachedSchemaRows(TQorConnection &AConnection, const QString &ASql)
{
    auto *answers = AConnection.findChild<TSchemaAnswers *>(QLatin1String(TSchemaAnswers::kName), Qt::FindDirectChildrenOnly);
    const TSchemaAnswers::Scope before = scopeNow(AConnection);
    if (answers && answers->Read == before && before.Session != 0) {
        const auto found = answers->Answers.constFind(ASql);
        if (found != answers->Answers.constEnd())
            return *found;
    }
    const auto query = ExecuteOrRaise(AConnection, ASql);
    QList<QVariantList> rows;
    for (int r = 0; r < query->RecordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < query->FieldCount(); ++f)
            row << query->Cell(r, f);
        rows << row;
    }
    // Read in a session opened by the read itself or after a change: kept for the scope as it is now.
    const TSchemaAnswers::Scope after = scopeNow(AConnection);
    if (after.Session == 0)
        return rows;
    if (!answers)
        answers = new TSchemaAnswers(&AConnection);
    if (!(answers->Read == after)) {
        answers->Answers.clear();
        answers->Read = after;
    }
    answers->Answers.insert(ASql, rows);
    return rows;
}

QStringList CachedTableColumns(TQorConnection &AConnection, const QString &ATable)
{
    QStringList names;
    for (const QVariantList &row : CachedSchemaRows(AConnection, QStringLiteral("SELECT UPPER(COLUMN_NAME) FROM information_schema.COLUMNS "
                                                                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                                                                "ORDER BY ORDINAL_POSITION")
                                                                     .arg(SqlEscape(ATable))))
        names << row.value(0).toString();
    return names;
}
