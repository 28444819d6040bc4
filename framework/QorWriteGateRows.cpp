/*
 * Finds which vouchers a write reaches beyond the records it names, and reads the locks that hold
 * them. ReachedVouchers builds a Walk over the foreign keys read from information_schema, follows
 * a delete level by level, adds the rows the caller touches, and reports each voucher with the
 * named record it came from. Deleted rows and changed vouchers are kept apart during the walk and
 * merged at the end. With the lock flag set, the queries on rows and periods end in FOR UPDATE, so
 * they belong inside the write's transaction.
 */
#include "framework/QorWriteGateRows.h"

#include "db/QorDBUtils.h"
#include "db/QorSchemaCache.h"
#include "util/SqlGuards.h"

#include <QSet>

namespace qorgate {
namespace {

// Cost items are the cost recalculation's own record of what each issue took: it deletes and
// writes them again for every voucher it walks, so a cascade into them changes no voucher.
bool derivedTable(const QString &ATable)
{
    return ATable == QLatin1String("tblcositems");
}

QString lockClause(bool ALock)
{
    return ALock ? QStringLiteral(" FOR UPDATE") : QString();
}

// A foreign key whose parent's delete reaches its rows: CASCADE deletes them, SET NULL changes them.
struct Edge
{
    QString Child;
    QString Column;
    QString Parent;
    bool Cascade = true;
};

struct TableShape
{
    bool HasId = false;
    bool Voucher = false;
};

class Schema
{
public:
    // Read through the connection's kept answers of the schema: a delete walks the cascades
    // every time, and the schema changes only with the program's own schema changes.
    explicit Schema(TQorConnection &AConnection)
    {
        // Table names are lowered in the query because they are compared exactly with names
        // lowered by Touch and ReachedVouchers. Keys with other delete rules are left out: through
        // them the server neither removes nor changes a child row.
        const QList<QVariantList> edges = CachedSchemaRows(
            AConnection,
            QStringLiteral("SELECT LOWER(k.TABLE_NAME), k.COLUMN_NAME, LOWER(k.REFERENCED_TABLE_NAME), r.DELETE_RULE FROM "
                           "information_schema.REFERENTIAL_CONSTRAINTS r INNER JOIN information_schema.KEY_COLUMN_USAGE k ON "
                           "k.CONSTRAINT_SCHEMA = r.CONSTRAINT_SCHEMA AND k.CONSTRAINT_NAME = r.CONSTRAINT_NAME AND "
                           "k.TABLE_NAME = r.TABLE_NAME WHERE r.CONSTRAINT_SCHEMA = DATABASE() AND r.DELETE_RULE IN "
                           "('CASCADE','SET NULL') AND k.REFERENCED_TABLE_NAME IS NOT NULL"));
        for (const QVariantList &row : edges) {
            Edge edge{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                      row.value(3).toString().compare(QStringLiteral("CASCADE"), Qt::CaseInsensitive) == 0};
            // Dropping the edge also cuts off whatever lies beyond the derived table, as the walk
            // never enters it.
            if (!derivedTable(edge.Child))
                FEdges.append(edge);
        }
        // The columns are counted per table, so the lock and period test yields 1 only when both
        // are there; a table with PERIOD_ID alone is no voucher.
        const QList<QVariantList> shapes = CachedSchemaRows(
            AConnection, QStringLiteral("SELECT LOWER(TABLE_NAME), SUM(COLUMN_NAME = 'ID') > 0, SUM(COLUMN_NAME IN "
                                        "('ISLOCKED','PERIOD_ID')) = 2 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                        "DATABASE() AND COLUMN_NAME IN ('ID','ISLOCKED','PERIOD_ID') GROUP BY TABLE_NAME"));
        for (const QVariantList &row : shapes) {
            const QString table = row.value(0).toString();
            const bool hasId = row.value(1).toInt() == 1;
            // The period itself carries a lock and a period: it holds vouchers, it is not one.
            FShapes.insert(table, {hasId, hasId && row.value(2).toInt() == 1 && table != QLatin1String("tblperiod")});
        }
    }

    TableShape Shape(const QString &ATable) const { return FShapes.value(ATable); }
    QList<Edge> Into(const QString &AParent) const
    {
        QList<Edge> found;
        for (const Edge &edge : FEdges)
            if (edge.Parent == AParent)
                found << edge;
        return found;
    }
    // The columns of ATable naming the voucher a row of it belongs to, but AExcept.
    QList<Edge> Owners(const QString &ATable, const QString &AExcept = QString()) const
    {
        // A cascading key to a voucher table is taken as belonging to that voucher; a SET NULL key
        // is a mere mention and makes no owner. AExcept drops the column just followed, whose
        // parent row is itself being deleted.
        QList<Edge> found;
        for (const Edge &edge : FEdges)
            if (edge.Child == ATable && edge.Cascade && edge.Column != AExcept && Shape(edge.Parent).Voucher)
                found << edge;
        return found;
    }

private:
    QList<Edge> FEdges;
    QHash<QString, TableShape> FShapes;
};

// table → ID → the named record it comes from
using RowRoots = QHash<QString, QHash<qint64, qint64>>;

class Walk
{
public:
    Walk(TQorConnection &AConnection, bool ALock)
        : FCnn(AConnection)
        , FSchema(AConnection)
        , FLock(ALock)
    {
    }

    // Goes breadth first from the named records, each its own root. An ID is queued only when it
    // is new to FDeleted, so self-references and circular keys cannot keep the loop going.
    void Delete(const QString &ATable, const QList<qint64> &AIDs)
    {
        QList<QPair<QString, QList<qint64>>> frontier{{ATable, AIDs}};
        for (const qint64 id : AIDs)
            FDeleted[ATable].insert(id, id);
        while (!frontier.isEmpty()) {
            const auto [table, ids] = frontier.takeFirst();
            QHash<QString, QList<qint64>> next;
            for (const Edge &edge : FSchema.Into(table))
                follow(edge, ids, FDeleted[table], next);
            for (auto it = next.constBegin(); it != next.constEnd(); ++it)
                frontier.append({it.key(), it.value()});
        }
    }

    // These rows belong to the write as a whole and not to one named record, so they are marked
    // with root 0, on which checkReached refuses everything.
    void Touch(const TQorTouchedRows &ARows)
    {
        const QString table = ARows.Table.toLower();
        QList<qint64> ids;
        const auto found = ExecuteOrRaise(FCnn, ARows.IdsSql + lockClause(FLock));
        for (found->First(); !found->Eof(); found->Next())
            ids << found->Fields(0).AsLargeInt();
        if (ids.isEmpty())
            return;
        if (FSchema.Shape(table).Voucher) {
            for (const qint64 id : ids)
                FChanged[table].insert(id, 0);
            return;
        }
        const QList<Edge> owners = FSchema.Owners(table);
        if (owners.isEmpty())
            return;
        QStringList columns{QStringLiteral("ID")};
        for (const Edge &owner : owners)
            columns << QStringLiteral("`%1`").arg(SqlIdent(owner.Column));
        const auto rows = ExecuteOrRaise(FCnn, QStringLiteral("SELECT %1 FROM `%2` WHERE ID IN (%3)%4")
                                                   .arg(columns.join(u','), SqlIdent(table), IdListText(ids), lockClause(FLock)));
        for (rows->First(); !rows->Eof(); rows->Next())
            markOwners(*rows, 1, owners, 0);
    }

    // Leaves out the named records, which CheckWrite has judged already, and rows that are no
    // vouchers. The root passed along lets checkReached refuse just the record that led there.
    QList<TReachedVoucher> Reached(const QString &ANamedTable, const QList<qint64> &ANamed) const
    {
        const QSet<qint64> named(ANamed.cbegin(), ANamed.cend());
        QList<TReachedVoucher> reached;
        for (auto t = FDeleted.constBegin(); t != FDeleted.constEnd(); ++t) {
            if (!FSchema.Shape(t.key()).Voucher)
                continue;
            for (auto r = t->constBegin(); r != t->constEnd(); ++r)
                if (t.key() != ANamedTable || !named.contains(r.key()))
                    reached.append({t.key(), r.key(), r.value(), true});
        }
        for (auto t = FChanged.constBegin(); t != FChanged.constEnd(); ++t) {
            // A voucher can be both changed and deleted, when a line of it goes and the voucher
            // itself goes too; it is reported once, as deleted.
            const QHash<qint64, qint64> gone = FDeleted.value(t.key());
            for (auto r = t->constBegin(); r != t->constEnd(); ++r)
                if (!gone.contains(r.key()) && (t.key() != ANamedTable || !named.contains(r.key())))
                    reached.append({t.key(), r.key(), r.value(), false});
        }
        return reached;
    }

private:
    // The rows of the edge's child that name the deleted AIDs of its parent: deleted in turn (a
    // cascade) or changed (SET NULL), and the vouchers they belong to changed.
    void follow(const Edge &AEdge, const QList<qint64> &AIDs, const QHash<qint64, qint64> &ARoots,
                QHash<QString, QList<qint64>> &ANext)
    {
        const TableShape shape = FSchema.Shape(AEdge.Child);
        const QList<Edge> owners = FSchema.Owners(AEdge.Child, AEdge.Column);
        // Rows without an ID cannot be followed further, and without an owner they change no
        // voucher, so the query is spared. A table with an owner but no ID is still read.
        if (!shape.HasId && owners.isEmpty())
            return;
        // NULL stands in for a missing ID so that positions stay fixed: 0 the ID, 1 the followed
        // key, 2 onward the owners.
        QStringList columns{shape.HasId ? QStringLiteral("ID") : QStringLiteral("NULL"),
                            QStringLiteral("`%1`").arg(SqlIdent(AEdge.Column))};
        for (const Edge &owner : owners)
            columns << QStringLiteral("`%1`").arg(SqlIdent(owner.Column));
        const auto rows =
            ExecuteOrRaise(FCnn, QStringLiteral("SELECT %1 FROM `%2` WHERE `%3` IN (%4)%5")
                                     .arg(columns.join(u','), SqlIdent(AEdge.Child), SqlIdent(AEdge.Column),
                                          IdListText(AIDs), lockClause(FLock)));
        QHash<qint64, qint64> &deleted = FDeleted[AEdge.Child];
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const qint64 root = ARoots.value(rows->Fields(1).AsLargeInt());
            if (shape.HasId) {
                const qint64 id = rows->Fields(0).AsLargeInt();
                // With SET NULL the row survives, so it is not queued and its own children are
                // left alone; it counts as changed only when it is a voucher itself.
                if (!AEdge.Cascade) {
                    if (shape.Voucher && !FChanged[AEdge.Child].contains(id))
                        FChanged[AEdge.Child].insert(id, root);
                } else if (!deleted.contains(id)) {
                    deleted.insert(id, root);
                    ANext[AEdge.Child] << id;
                }
            }
            // Runs for deleted rows too: when a line goes because the invoice it names is deleted,
            // the payment that owns the line is changed by the loss.
            markOwners(*rows, 2, owners, root);
        }
    }

    void markOwners(TQorQuery &ARow, int AFirst, const QList<Edge> &AOwners, qint64 ARoot)
    {
        for (int i = 0; i < AOwners.size(); ++i) {
            const dac::Field value = ARow.Fields(AFirst + i);
            if (value.IsNull())
                continue;
            QHash<qint64, qint64> &changed = FChanged[AOwners[i].Parent];
            if (!changed.contains(value.AsLargeInt()))
                changed.insert(value.AsLargeInt(), ARoot);
        }
    }

    TQorConnection &FCnn;
    Schema FSchema;
    bool FLock;
    // Holds rows of ordinary tables as well, since a cascade may pass through them to a voucher;
    // FChanged holds vouchers alone.
    RowRoots FDeleted;
    RowRoots FChanged;
};

} // namespace

QHash<qint64, TVoucherLock> VoucherLocks(TQorConnection &AConnection, const QString &ATable, const QList<qint64> &AIDs,
                                         bool ALock)
{
    // An ID with no entry in the result has no row any more, and checkReached skips it on that
    // ground. The left join keeps vouchers without a period, and FOR UPDATE covers the joined
    // period rows too. A voucher with ISLOCKED 0 in a period with ISLOCKED 1 comes back locked.
    QHash<qint64, TVoucherLock> locks;
    if (AIDs.isEmpty())
        return locks;
    // A voucher without a lock value counts as unlocked, as does one without a period.
    const auto rows = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT h.ID, IFNULL(h.ISLOCKED, 0) = 1 OR IFNULL(p.ISLOCKED, 0) = 1 FROM `%1` h "
                                    "LEFT JOIN tblperiod p ON p.ID = h.PERIOD_ID WHERE h.ID IN (%2)%3")
                         .arg(SqlIdent(ATable), IdListText(AIDs), lockClause(ALock)));
    for (rows->First(); !rows->Eof(); rows->Next())
        locks.insert(rows->Fields(0).AsLargeInt(), {rows->Fields(1).AsInteger() == 1});
    return locks;
}

QString VoucherName(TQorConnection &AConnection, const QString &ATable, qint64 AID)
{
    // The column is looked for first, because selecting a missing CODE would fail. Voucher 12
    // without a code is named #12.
    const bool hasCode = CachedTableColumns(AConnection, ATable).contains(QLatin1String("CODE"));
    const QString code =
        hasCode ? GetSqlValue(AConnection, QStringLiteral("SELECT CODE FROM `%1` WHERE ID = %2").arg(SqlIdent(ATable)).arg(AID)).toString()
                : QString();
    return code.isEmpty() ? QStringLiteral("#%1").arg(AID) : code;
}

bool PeriodLocked(TQorConnection &AConnection, int APeriodID, bool ALock)
{
    const QVariant locked = GetSqlValue(
        AConnection, QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID=%1%2").arg(APeriodID).arg(lockClause(ALock)));
    // A period that does not exist or has no lock value counts as open.
    return locked.isValid() && !locked.isNull() && locked.toInt() == 1;
}

QList<TReachedVoucher> ReachedVouchers(TQorConnection &AConnection, const QString &ATable, const QList<qint64> &ADeleted,
                                       const QList<TQorTouchedRows> &ATouched, bool ALock)
{
    Walk walk(AConnection, ALock);
    const QString table = ATable.toLower();
    // An edit comes with no deleted IDs; walking with none would put an empty IN list into the
    // queries.
    if (!ADeleted.isEmpty())
        walk.Delete(table, ADeleted);
    for (const TQorTouchedRows &rows : ATouched)
        walk.Touch(rows);
    return walk.Reached(table, ADeleted);
}

} // namespace qorgate
