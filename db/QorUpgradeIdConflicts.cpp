/*
 * Compares the rows a database holds with the rows the upgrade is about to insert, and names those
 * that occupy such an ID under a different name. The program's side comes from the schema
 * manifest, reduced per table to the names known for an ID and the IDs that the steps between the
 * stored and the target version add. The database side is then read with one query per table that
 * has such IDs. Nothing is written here, and the message tells the user that nothing has changed,
 * so the check belongs before the first step.
 */
#include "db/QorUpgradeIdConflicts.h"

#include "db/QorDBUtils.h"
#include "db/QorSchema.h"
#include "db/QorUpgrade.h"
#include "util/SqlGuards.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace {

// The catalogs a firm adds rows to and the column that tells what a row is.
const QHash<QString, QString> &checkedTables()
{
    static const QHash<QString, QString> tables{
        {QStringLiteral("tblaccount"), QStringLiteral("NAME")},       {QStringLiteral("tblaccountcat"), QStringLiteral("NAME")},
        {QStringLiteral("tbltranstype"), QStringLiteral("NAME")},     {QStringLiteral("tbltranstypecat"), QStringLiteral("NAME")},
        {QStringLiteral("tblservice"), QStringLiteral("NAME")},       {QStringLiteral("tblservicecat"), QStringLiteral("NAME")},
        {QStringLiteral("tblpaymentkind"), QStringLiteral("NAME")},   {QStringLiteral("tblkindofinventory"), QStringLiteral("NAME")},
        {QStringLiteral("tblshift"), QStringLiteral("NAME")},         {QStringLiteral("tblstatus"), QStringLiteral("NAME")},
        {QStringLiteral("tblsystem"), QStringLiteral("CODE")},
    };
    return tables;
}

// Undoes the manifest's escapes, which keep tabs and line breaks out of its tab-separated lines:
// \t becomes a tab, \n a line break, and a backslash before another character gives that
// character. A lone backslash at the end of the value stays.
QString unescaped(const QString &AValue)
{
    QString out;
    for (int i = 0; i < AValue.size(); ++i) {
        if (AValue[i] == u'\\' && i + 1 < AValue.size()) {
            const QChar n = AValue[++i];
            out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n;
            continue;
        }
        out += AValue[i];
    }
    return out;
}

bool addedAfter(const QString &ASince, const QString &AStored, const QString &ATarget)
{
    return ASince != QLatin1String("base") && CompareVersions(ASince, AStored) > 0 && CompareVersions(ASince, ATarget) <= 0;
}

struct TProgramRows
{
    QMap<int, QSet<QString>> NamesByID;   // every name any version gives the ID
    QMap<int, QString> Added;             // the IDs the steps to run insert, with their name
};

// The program's rows of the checked tables, from the schema manifest the program carries.
QMap<QString, TProgramRows> programRows(const QString &AStored, const QString &ATarget)
{
    QMap<QString, TProgramRows> rows;
    int idAt = -1, nameAt = -1;
    QString blockTable;
    for (const QString &line : SchemaScript(QStringLiteral("manifest.rows.tsv")).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("@")) {
            blockTable = f.value(1);
            // Column names start at the fourth field, as the values do in the rows below, so one
            // index serves both: with ID as the first column idAt is 0, and a row's ID is its
            // field 3.
            const QStringList columns = f.mid(3);
            idAt = columns.indexOf(QStringLiteral("ID"));
            nameAt = columns.indexOf(checkedTables().value(blockTable));
            continue;
        }
        if (f.value(0) != blockTable || !checkedTables().contains(blockTable) || idAt < 0 || nameAt < 0)
            continue;
        const int id = f.value(3 + idAt).toInt();
        const QString name = unescaped(f.value(3 + nameAt));
        TProgramRows &table = rows[blockTable];
        // Names are collected before the version test, so that a name given by a version outside
        // the range still marks a row as the program's.
        table.NamesByID[id].insert(name);
        if (addedAfter(f.value(1), AStored, ATarget))
            table.Added.insert(id, name);
    }
    return rows;
}

} // namespace

QStringList FindUpgradeIdConflicts(TQorConnection &AConnection, const QString &AStoredVersion, const QString &ATargetVersion)
{
    QStringList conflicts;
    const QMap<QString, TProgramRows> rows = programRows(AStoredVersion, ATargetVersion);
    for (auto table = rows.cbegin(); table != rows.cend(); ++table) {
        // Passing over tables without added IDs also keeps the IN list below from being empty,
        // which would be a syntax error.
        if (table->Added.isEmpty() || TableColumnNames(AConnection, table.key()).isEmpty())
            continue;
        QStringList ids;
        for (int id : table->Added.keys())
            ids.append(QString::number(id));
        const QString nameColumn = checkedTables().value(table.key());
        auto ds = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID, %1 FROM %2 WHERE ID IN (%3) ORDER BY ID")
                                                  .arg(SqlIdent(nameColumn), SqlIdent(table.key()), ids.join(QLatin1Char(','))));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int id = ds->Fields(0).AsInteger();
            // A NULL name is compared as empty text. The comparison is exact, so a program row
            // that was renamed is listed too.
            const QString stored = ds->Fields(1).IsNull() ? QString() : ds->Fields(1).AsString();
            if (table->NamesByID.value(id).contains(stored))
                continue;
            // The last two texts go in with one call: a stored name that itself contains %4 is
            // then not taken for a placeholder.
            conflicts.append(QStringLiteral("%1, ID %2: \"%3\" (chương trình cần ID này cho \"%4\")")
                                 .arg(table.key()).arg(id).arg(stored, table->Added.value(id)));
        }
    }
    return conflicts;
}

QString UpgradeIdConflictsMessage(const QStringList &AConflicts)
{
    return QStringLiteral("Chưa nâng cấp được CSDL: các dòng dữ liệu sau của đơn vị đang dùng số ID mà phiên bản mới cần cho dữ "
                          "liệu của chương trình. CSDL chưa bị thay đổi gì. Bạn cần chuyển các dòng này sang số ID khác "
                          "(hoặc liên hệ nhà cung cấp phần mềm) rồi đăng nhập lại.\r\n")
           + AConflicts.join(QStringLiteral("\r\n"));
}
