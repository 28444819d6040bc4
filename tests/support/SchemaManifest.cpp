/*
 * Reads the schema manifest's tab-separated files and compares them with what the connected
 * database reports about itself. Both sides are brought to the same form, one text per table,
 * column, key or row with its fields joined by '|', so that a comparison of texts finds the
 * differences. activeLines keeps the manifest lines that hold at the wanted version, StoredRows
 * fetches the database's side, and compareLists reports what is missing or unexpected. Fields that
 * servers spell differently are evened out before comparing.
 */
#include "SchemaManifest.h"

#include "db/QorRetriedTransaction.h"
#include "db/QorSchema.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace qortest {
namespace {

// An empty text sorts before any other, which puts "base" ahead of the numbered versions.
QString versionKey(const QString &v) { return v == QLatin1String("base") ? QString() : v; }

// The data lines of a manifest file, split at tabs (comments and the heading skipped).
QList<QStringList> manifestLines(const QString &AName)
{
    // The heading is the first line that is neither empty nor a comment. Empty fields survive the
    // split, so the column numbers used by the callers stay right.
    QList<QStringList> lines;
    bool heading = true;
    for (const QString &line : SchemaScript(AName).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (heading) {
            heading = false;
            continue;
        }
        lines.append(line.split(QLatin1Char('\t')));
    }
    return lines;
}

// The column that ends a line's validity must directly follow the one that starts it.
QList<QStringList> activeLines(const QString &AName, int ASinceColumn, const QString &AVersion)
{
    QList<QStringList> result;
    for (const QStringList &l : manifestLines(AName))
        if (ManifestHolds(l.value(ASinceColumn), l.value(ASinceColumn + 1), AVersion))
            result.append(l);
    return result;
}


// Newer servers say utf8mb3 where older ones say utf8: "utf8mb3_general_ci" becomes
// "utf8_general_ci". Only the database's side passes through here, so the manifest has to use the
// short form.
QString collationOf(const QString &c) { return QString(c).replace(QLatin1String("utf8mb3"), QLatin1String("utf8")); }

// set_difference needs sorted input, and sorting also makes the original order irrelevant. The
// lists are taken by value, so the caller's stay as they are. Duplicates count: a text expected
// twice and found once is reported missing once.
void compareLists(const QString &AWhat, QStringList AExpected, QStringList AActual, QStringList &ADiffs)
{
    std::sort(AExpected.begin(), AExpected.end());
    std::sort(AActual.begin(), AActual.end());
    QStringList missing, extra;
    std::set_difference(AExpected.begin(), AExpected.end(), AActual.begin(), AActual.end(), std::back_inserter(missing));
    std::set_difference(AActual.begin(), AActual.end(), AExpected.begin(), AExpected.end(), std::back_inserter(extra));
    for (const QString &m : missing)
        ADiffs.append(AWhat + QStringLiteral(" missing: ") + m);
    for (const QString &e : extra)
        ADiffs.append(AWhat + QStringLiteral(" unexpected: ") + e);
}

// Undoes the manifest's escapes: \t and \n become tab and newline, and another escaped character
// stands for itself, so a doubled backslash gives one. \N makes the whole value the NULL mark, the
// same text StoredRows gives for NULL. A single backslash at the very end is kept.
QString unescape(const QString &v)
{
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n == u'N' ? QChar() : n;
            if (n == u'N')
                return QStringLiteral("\\N");
            continue;
        }
        out += v[i];
    }
    return out;
}

} // namespace

// The first version is included and the last is not: a line from "2.0" until "2.3" holds at "2.0"
// and "2.2" but no longer at "2.3". An empty end means the line still holds.
bool ManifestHolds(const QString &ASince, const QString &AUntil, const QString &AVersion)
{
    const QString v = versionKey(AVersion);
    return versionKey(ASince) <= v && (AUntil.isEmpty() || v < versionKey(AUntil));
}

QStringList SchemaDifferences(dac::Connection &AConnection, const QString &AVersion)
{
    QStringList diffs;
    // Tables
    QHash<QString, QString> tableCollation;
    QStringList expectedTables, actualTables;
    // The table's collation is kept as well, for judging the column collations further down.
    for (const QStringList &l : activeLines(QStringLiteral("manifest.tables.tsv"), 1, AVersion)) {
        tableCollation.insert(l[0], l[4]);
        expectedTables.append(QStringList{l[0], l[3], l[4], l[5]}.join(QLatin1Char('|')));
    }
    for (const QStringList &r : StoredRows(AConnection, QStringLiteral(
             "SELECT TABLE_NAME, ENGINE, TABLE_COLLATION, TABLE_COMMENT FROM information_schema.TABLES "
             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'")))
        actualTables.append(QStringList{r[0], r[1], collationOf(r[2]), r[3]}.join(QLatin1Char('|')));
    compareLists(QStringLiteral("table"), expectedTables, actualTables, diffs);

    // Columns, in their order
    QMap<QString, QStringList> expectedColumns, actualColumns;
    for (const QStringList &l : activeLines(QStringLiteral("manifest.columns.tsv"), 2, AVersion))
        expectedColumns[l[0]].append(QStringList{l[1], l[4], l[5], l[6], l[7], l[8], l[9]}.join(QLatin1Char('|')));
    for (const QStringList &r : StoredRows(AConnection, QStringLiteral(
             "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, IFNULL(COLLATION_NAME, ''), "
             "COLUMN_COMMENT FROM information_schema.COLUMNS c WHERE TABLE_SCHEMA = DATABASE() AND EXISTS (SELECT 1 FROM "
             "information_schema.TABLES t WHERE t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME AND "
             "t.TABLE_TYPE = 'BASE TABLE') ORDER BY TABLE_NAME, ORDINAL_POSITION"))) {
        // A column with its table's own collation is shown with none, so the manifest names a
        // collation only where a column departs from its table.
        QString collation = collationOf(r[6]);
        if (collation == tableCollation.value(r[0]))
            collation.clear();
        actualColumns[r[0]].append(QStringList{r[1], r[2], r[3], r[4], r[5], collation, r[7]}.join(QLatin1Char('|')));
    }
    // Columns are compared by position, so one left out in the middle also reports those after it.
    // A table without any columns found is skipped, as the table comparison has already named it.
    // value(i) is empty past the end, which brings out a list that is too short or too long.
    for (auto it = expectedColumns.cbegin(); it != expectedColumns.cend(); ++it) {
        const QStringList actual = actualColumns.value(it.key());
        if (actual != it.value() && !actual.isEmpty()) {
            for (int i = 0; i < std::max(actual.size(), it.value().size()); ++i)
                if (actual.value(i) != it.value().value(i))
                    diffs.append(QStringLiteral("column %1 #%2: expected %3, found %4")
                                     .arg(it.key()).arg(i + 1).arg(it.value().value(i), actual.value(i)));
        }
    }

    // Keys; a foreign key that no index serves gets one of its own name from the server
    QStringList expectedKeys, actualKeys;
    // Each entry is an index's column list alone, which is what the search below needs.
    QHash<QString, QStringList> indexColumns;   // table -> "name|cols"
    QList<QStringList> foreign;
    for (const QStringList &l : activeLines(QStringLiteral("manifest.keys.tsv"), 2, AVersion)) {
        expectedKeys.append(QStringList{l[0], l[1], l[4], l[5], l[6], l[7], l[8]}.join(QLatin1Char('|')));
        if (l[4] == QLatin1String("FOREIGN"))
            foreign.append(l);
        else
            indexColumns[l[0]].append(l[5]);
    }
    // An index serves a foreign key when its columns begin with the key's: "a,b" serves "a", but
    // "b,a" does not. The comma in the test keeps "a" from matching "ab,c".
    for (const QStringList &f : foreign) {
        const bool served = std::any_of(indexColumns[f[0]].cbegin(), indexColumns[f[0]].cend(), [&](const QString &cols) {
            return cols == f[5] || cols.startsWith(f[5] + QLatin1Char(','));
        });
        // The index the server would add is expected too, and it is remembered so that a later
        // foreign key on the same columns does not expect a second one.
        if (!served) {
            expectedKeys.append(QStringList{f[0], f[1], QStringLiteral("INDEX"), f[5], QString(), QString(), QString()}.join(QLatin1Char('|')));
            indexColumns[f[0]].append(f[5]);
        }
    }
    // Index rows get three empty fields at the end, so that they have the seven fields of a
    // foreign key and the loop below can address fields 4 to 6 in both kinds.
    for (const QStringList &r : StoredRows(AConnection, QStringLiteral(
             "SELECT TABLE_NAME, INDEX_NAME, IF(INDEX_NAME = 'PRIMARY', 'PRIMARY', IF(NON_UNIQUE = 1, 'INDEX', 'UNIQUE')), "
             "GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
             "GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE")))
        actualKeys.append(QStringList{r[0], r[1], r[2], r[3], QString(), QString(), QString()}.join(QLatin1Char('|')));
    for (const QStringList &r : StoredRows(AConnection, QStringLiteral(
             "SELECT k.TABLE_NAME, k.CONSTRAINT_NAME, GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), "
             "k.REFERENCED_TABLE_NAME, r.DELETE_RULE, r.UPDATE_RULE FROM information_schema.KEY_COLUMN_USAGE k "
             "JOIN information_schema.REFERENTIAL_CONSTRAINTS r ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA "
             "AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME AND r.TABLE_NAME = k.TABLE_NAME WHERE k.TABLE_SCHEMA = DATABASE() "
             "AND k.REFERENCED_TABLE_NAME IS NOT NULL GROUP BY k.TABLE_NAME, k.CONSTRAINT_NAME, k.REFERENCED_TABLE_NAME, "
             "r.DELETE_RULE, r.UPDATE_RULE")))
        actualKeys.append(QStringList{r[0], r[1], QStringLiteral("FOREIGN"), r[2], r[3].toLower(), r[4], r[5]}.join(QLatin1Char('|')));
    // InnoDB checks RESTRICT and NO ACTION alike, and the server records a RESTRICT added while
    // foreign-key checks are off as NO ACTION.
    for (QStringList *list : {&expectedKeys, &actualKeys})
        for (QString &k : *list) {
            // Field 4 is the referenced table, lowercased on both sides so that its case does not
            // count; 5 and 6 are the delete and update rules.
            QStringList parts = k.split(QLatin1Char('|'));
            parts[4] = parts[4].toLower();
            for (int i : {5, 6})
                if (parts[i] == QLatin1String("NO ACTION"))
                    parts[i] = QStringLiteral("RESTRICT");
            k = parts.join(QLatin1Char('|'));
        }
    compareLists(QStringLiteral("key"), expectedKeys, actualKeys, diffs);
    return diffs;
}

// In the rows file a line starting with "@" opens a block with its table, condition and columns;
// the lines after it give a row each, with the versions in fields 1 and 2 and the values from
// field 3 on. The values must stand in the order of the block's columns.
QStringList RowDifferences(dac::Connection &AConnection, const QString &AVersion)
{
    QStringList diffs;
    QSet<QString> tables;
    for (const QStringList &l : activeLines(QStringLiteral("manifest.tables.tsv"), 1, AVersion))
        tables.insert(l[0]);
    struct TBlock { QString Table, Where; QStringList Columns; QStringList Rows; };
    QList<TBlock> blocks;
    for (const QStringList &l : manifestLines(QStringLiteral("manifest.rows.tsv"))) {
        if (l[0] == QLatin1String("@")) {
            blocks.append({l[1], l[2], l.mid(3), {}});
            continue;
        }
        if (!blocks.isEmpty() && ManifestHolds(l[1], l[2], AVersion)) {
            QStringList values;
            for (const QString &v : l.mid(3))
                values.append(unescape(v));
            blocks.last().Rows.append(values.join(QLatin1Char('|')));
        }
    }
    for (const TBlock &b : blocks) {
        // A table that does not exist at this version cannot be queried, so its block is passed
        // over.
        if (!tables.contains(b.Table))
            continue;
        QStringList select;
        // The cast makes values of any type comparable as text. Four backslashes here are two in
        // the SQL, which the server reads as one, so NULL arrives as \N.
        for (const QString &c : b.Columns)
            select.append(QStringLiteral("IFNULL(CAST(`%1` AS CHAR), '\\\\N')").arg(c));
        QString sql = QStringLiteral("SELECT %1 FROM `%2`").arg(select.join(QStringLiteral(", ")), b.Table);
        // The condition goes into the statement as the manifest writes it. It limits the
        // comparison: rows outside it are not reported as unexpected.
        if (!b.Where.isEmpty())
            sql += QStringLiteral(" WHERE ") + b.Where;
        QStringList actual;
        for (const QStringList &r : StoredRows(AConnection, sql))
            actual.append(r.join(QLatin1Char('|')));
        compareLists(QStringLiteral("row of ") + b.Table, b.Rows, actual, diffs);
    }
    return diffs;
}

// On a cluster the server may give up a read that met another node's change of structure and
// report it as a deadlock: a read changes nothing, so it is simply read again.
static std::unique_ptr<dac::DataSet> QueryReadAgainWhenCrossed(dac::Connection &AConnection, const QString &ASQL)
{
    // The waits grow from 50 to 450 ms, 2.25 seconds in all, before the tenth failure is passed
    // on. An error that is not worth retrying is passed on at once.
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            return AConnection.Query(ASQL);
        } catch (const std::exception &e) {
            if (attempt == kAttempts || !IsRetryableTransactionError(e))
                throw;
        }
        QThread::msleep(50 * attempt);
    }
}

// Only the query itself is repeated; an error raised while stepping through the rows goes to the
// caller.
QList<QStringList> StoredRows(dac::Connection &AConnection, const QString &ASQL)
{
    QList<QStringList> rows;
    auto ds = QueryReadAgainWhenCrossed(AConnection, ASQL);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList row;
        for (int i = 0; i < ds->FieldCount(); ++i)
            row.append(ds->Fields(i).IsNull() ? QStringLiteral("\\N") : ds->Fields(i).AsString());
        rows.append(row);
    }
    return rows;
}

} // namespace qortest
