#include "platform/dac/SchemaChanges.h"

#include "platform/dac/SqlSplitter.h"

#include <QRegularExpression>

#include <atomic>

namespace dac {
namespace {

std::atomic<std::uint64_t> g_changes{0};

// The words a statement that changes the schema (or the database the session works in) begins
// with: a text holding none of them anywhere is passed over without a closer look, as nearly
// every text is.
constexpr const char *kSchemaWords[] = {"ALTER", "CREATE", "DROP", "RENAME", "IMPORT", "USE ", "USE`"};

bool holdsSchemaWord(const QString &sql)
{
    for (const char *word : kSchemaWords)
        if (sql.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

bool statementChangesSchema(const QString &statement)
{
    // Past comments and brackets, the statement's first word; CREATE and DROP of a temporary
    // table touch no other session's schema.
    static const QRegularExpression head(
        QStringLiteral(R"(^(?:\s|/\*.*?\*/|--[^\n]*\n|#[^\n]*\n|\()*(ALTER|CREATE|DROP|RENAME|IMPORT|USE)\b(?!\s+TEMPORARY\b))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return head.match(statement).hasMatch();
}

} // namespace

bool ChangesSchema(const QString &sql)
{
    if (!holdsSchemaWord(sql))
        return false;
    for (const QString &statement : splitStatements(sql))
        if (statementChangesSchema(statement))
            return true;
    return false;
}

void NoteSchemaChange(const QString &sql)
{
    if (ChangesSchema(sql))
        CountSchemaChange();
}

void CountSchemaChange()
{
    g_changes.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t SchemaChanges()
{
    return g_changes.load(std::memory_order_relaxed);
}

} // namespace dac
