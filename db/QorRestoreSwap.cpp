/*
 * Puts the tables of a restored staging database in place of the target's tables, in such a way
 * that a program stopped midway can be followed up later. SwapRestoredDatabase first writes a
 * journal into a separate database for the old tables, then removes views and triggers, moves the
 * tables with one RENAME TABLE and lets finishSwap rebuild the objects and clean up.
 * FinishInterruptedRestores reads journals that were left behind and either completes the swap or
 * undoes it, depending on whether the staging database still holds tables. The journal's database
 * is dropped last, since the journal is what makes a repeat possible.
 */
#include "db/QorRestoreSwap.h"

#include "db/QorAccountGrants.h"
#include "db/QorDBManagerSql.h"
#include "db/QorDatabaseLock.h"
#include "db/QorDumpObjects.h"
#include "db/QorObjectAccount.h"
#include "db/QorRestoreAccount.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstring>
#include <memory>

namespace {

const char *const kJournal = "qor_swap_journal";

// The hook lives in a function-local static, so it exists from its first use, whatever the order
// in which other statics are initialised.
TQorRestoreStepHook &stepHook()
{
    static TQorRestoreStepHook hook;
    return hook;
}

void stepDone(const char *step) { RestoreStepDone(step); }

using Objects = TQorStoredObjects;

bool databaseExists(dac::Connection &c, const QString &name)
{
    auto ds = c.Query(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1'")
                          .arg(SqlEscape(name)));
    return ds->Fields(0).AsInteger() > 0;
}

// Views are left out on purpose: only base tables are moved, and swapped and undo take a database
// with no base tables as empty.
QStringList baseTables(dac::Connection &c, const QString &database)
{
    auto ds = c.Query(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                     "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME")
                          .arg(SqlEscape(database)));
    QStringList names;
    for (ds->First(); !ds->Eof(); ds->Next())
        names.append(ds->Fields(0).AsString());
    return names;
}

// fromJson reads these same keys, possibly in a later run of the program, so a key renamed here
// must be renamed there too.
QString toJson(const Objects &o)
{
    QJsonArray views, triggers;
    for (const TQorDumpView &v : o.Views)
        views.append(QJsonObject{{QStringLiteral("name"), v.Name},
                                 {QStringLiteral("create"), v.CreateStatement},
                                 {QStringLiteral("cs"), v.CharacterSetClient},
                                 {QStringLiteral("coll"), v.CollationConnection}});
    for (const TQorDumpTrigger &t : o.Triggers)
        triggers.append(QJsonObject{{QStringLiteral("name"), t.Name},
                                    {QStringLiteral("create"), t.CreateStatement},
                                    {QStringLiteral("mode"), t.SqlMode},
                                    {QStringLiteral("cs"), t.CharacterSetClient},
                                    {QStringLiteral("coll"), t.CollationConnection}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("views"), views}, {QStringLiteral("triggers"), triggers}})
            .toJson(QJsonDocument::Compact));
}

// Text that is not valid JSON, or a missing key, raises nothing: it gives empty lists or empty
// strings.
Objects fromJson(const QString &text)
{
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    Objects o;
    for (const QJsonValue &v : root.value(QStringLiteral("views")).toArray()) {
        const QJsonObject x = v.toObject();
        o.Views.push_back(TQorDumpView{x.value(QStringLiteral("name")).toString(), x.value(QStringLiteral("create")).toString(),
                                       x.value(QStringLiteral("cs")).toString(), x.value(QStringLiteral("coll")).toString()});
    }
    for (const QJsonValue &v : root.value(QStringLiteral("triggers")).toArray()) {
        const QJsonObject x = v.toObject();
        o.Triggers.push_back(TQorDumpTrigger{x.value(QStringLiteral("name")).toString(),
                                             x.value(QStringLiteral("create")).toString(),
                                             x.value(QStringLiteral("mode")).toString(), x.value(QStringLiteral("cs")).toString(),
                                             x.value(QStringLiteral("coll")).toString()});
    }
    return o;
}

// Makes the views and triggers in the database, replacing any of the same name, under the
// database's own object account (a trigger or view runs with its definer's rights). The program's
// account is granted the database first, as it works there.
void createObjects(dac::Connection &admin, const QString &database, const Objects &o)
{
    GrantProgramAccess(admin, database);
    DefineObjects(admin, database, o);
}

// All that is needed to finish or undo a swap once the memory of the program that began it is
// gone.
struct Journal
{
    QString target;
    QString staging;
    // True when the target did not exist before the swap; undo may then drop it instead of giving
    // objects back.
    bool targetNew = false;
    // Read from staging and made again in the target after the move.
    Objects newObjects;
    // Read from the target before the move and made again there by undo; empty when the target is
    // new.
    Objects oldObjects;
};

void writeJournal(dac::Connection &c, const QString &old, const Journal &j)
{
    const QString table = QuoteName(old) + QLatin1Char('.') + QuoteName(QString::fromLatin1(kJournal));
    c.Execute(QStringLiteral("CREATE TABLE %1 (TARGET VARCHAR(64) NOT NULL, STAGING VARCHAR(64) NOT NULL, "
                             "TARGETNEW TINYINT NOT NULL, NEWOBJECTS LONGTEXT NOT NULL, OLDOBJECTS LONGTEXT NOT NULL, "
                             "CREATED DATETIME NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")
                  .arg(table));
    // The two JSON texts go in last and through one call, so that a percent sign followed by a
    // digit inside a view's or trigger's SQL is not taken for a place marker.
    c.Execute(QStringLiteral("INSERT INTO %1 VALUES ('%2', '%3', %4, '%5', '%6', NOW())")
                  .arg(table, SqlEscape(j.target), SqlEscape(j.staging))
                  .arg(j.targetNew ? 1 : 0)
                  .arg(SqlEscape(toJson(j.newObjects)), SqlEscape(toJson(j.oldObjects))));
}

// The journal of the old-tables database; false when it has none (the program stopped before
// writing it).
bool readJournal(dac::Connection &c, const QString &old, Journal &j)
{
    const QStringList tables = baseTables(c, old);
    if (!tables.contains(QString::fromLatin1(kJournal), Qt::CaseInsensitive))
        return false;
    auto ds = c.Query(QStringLiteral("SELECT TARGET, STAGING, TARGETNEW, NEWOBJECTS, OLDOBJECTS FROM %1.%2")
                          .arg(QuoteName(old), QuoteName(QString::fromLatin1(kJournal))));
    if (ds->IsEmpty())
        return false;
    j.target = ds->Fields(0).AsString();
    j.staging = ds->Fields(1).AsString();
    j.targetNew = ds->Fields(2).AsInteger() != 0;
    j.newObjects = fromJson(ds->Fields(3).AsString());
    j.oldObjects = fromJson(ds->Fields(4).AsString());
    return true;
}

void dropDatabase(dac::Connection &c, const QString &name)
{
    c.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteName(SqlIdent(name))));
}

// The restore's key is what follows this prefix: "qor_swap_ab_1" gives "ab_1", from which the
// names of the staging database and the account are built again.
const char *const kOldPrefix = "qor_swap_";

// The restore's account and its databases go; the old tables' database, with the record, last.
void dropRestore(dac::Connection &c, const QString &old, const Journal &j)
{
    TQorRestoreAccount::DropLeftOver(c, TQorRestoreNames{old.mid(int(strlen(kOldPrefix)))}.Account());
    dropDatabase(c, j.staging);
    dropDatabase(c, old);
}

// The new tables are in the target: their views and triggers follow, the rest goes.
void finishSwap(dac::Connection &c, const QString &old, const Journal &j)
{
    // Each step from here on can be run twice: objects replace those of the same name, and the
    // drops accept that nothing is there. A stop in between is therefore made good by calling this
    // again with the same journal.
    createObjects(c, j.target, j.newObjects);
    stepDone("objects");
    dropRestore(c, old, j);
    stepDone("done");
}

// The tables never moved: the target gets back what was taken from it, the rest goes.
void undo(dac::Connection &c, const QString &old, const Journal &j)
{
    if (j.targetNew) {
        // A target made for this swap goes only while it has no tables; one that has gained a
        // table is kept.
        if (databaseExists(c, j.target) && baseTables(c, j.target).isEmpty())
            dropDatabase(c, j.target);
    } else if (databaseExists(c, j.target)) {
        // This works whether the old views and triggers were all dropped, partly dropped or not
        // touched yet, since existing ones are replaced.
        createObjects(c, j.target, j.oldObjects);
    }
    dropRestore(c, old, j);
}

bool swapped(dac::Connection &c, const Journal &j)
{
    return !databaseExists(c, j.staging) || baseTables(c, j.staging).isEmpty();
}

// Takes a lock without waiting; false when another session holds it.
std::unique_ptr<TQorDatabaseLock> tryLock(dac::Connection &c, const QString &database)
{
    // Only the busy error becomes a null result; any other database error goes on to the caller.
    try {
        return std::make_unique<TQorDatabaseLock>(c, database, 0);
    } catch (const TQorDatabaseBusy &) {
        return nullptr;
    }
}

QStringList databasesLike(dac::Connection &c, const char *prefix)
{
    // An underscore stands for any one character in LIKE, so it is escaped to match only itself;
    // otherwise "qor_swap_" would also find a name like "qorXswapX1". The last percent sign of
    // '%1%' is LIKE's own wildcard and remains after the prefix is filled in.
    QString pattern = QString::fromLatin1(prefix);
    pattern.replace(QLatin1String("_"), QLatin1String("\\_"));
    auto ds = c.Query(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '%1%'")
                          .arg(SqlEscape(pattern)));
    QStringList names;
    for (ds->First(); !ds->Eof(); ds->Next())
        names.append(ds->Fields(0).AsString());
    return names;
}

} // namespace

// Milliseconds since 1970 and a random number below 2^30, both in base 36: eight and at most six
// lower-case letters or digits at present-day times. Two restores begun in the same millisecond
// are still told apart by the random part.
TQorRestoreNames TQorRestoreNames::New()
{
    return TQorRestoreNames{QStringLiteral("%1_%2")
                                .arg(QString::number(QDateTime::currentMSecsSinceEpoch(), 36))
                                .arg(QString::number(QRandomGenerator::global()->bounded(1 << 30), 36))};
}

void SetRestoreStepHook(TQorRestoreStepHook AHook) { stepHook() = std::move(AHook); }

// The hook runs inside the swap, so a std::exception it throws acts like a failure at that step:
// at "cleared" the swap is undone, at "swapped" it is left for FinishInterruptedRestores to
// complete.
void RestoreStepDone(const char *AStep)
{
    if (stepHook())
        stepHook()(QString::fromLatin1(AStep));
}

// Staging must be completely loaded, and the connection is expected to hold the locks on staging
// and target for the whole call, as the error handling relies on them. A normal return means that
// the swap and its clean-up are finished.
void SwapRestoredDatabase(dac::Connection &AAdmin, const TQorRestoreNames &ANames, const QString &ATarget)
{
    const QString staging = ANames.Staging();
    const QString old = ANames.Old();
    Journal j;
    j.target = SqlIdent(ATarget);
    j.staging = staging;
    // Asked before anything is created, because the target exists in either case later on.
    j.targetNew = !databaseExists(AAdmin, ATarget);
    // Views and triggers must be read before they are dropped below; from then on the journal
    // holds their definitions.
    j.newObjects = ReadStoredObjects(AAdmin, staging);
    const QStringList newTables = baseTables(AAdmin, staging);
    QStringList oldTables;
    if (!j.targetNew) {
        j.oldObjects = ReadStoredObjects(AAdmin, ATarget);
        oldTables = baseTables(AAdmin, ATarget);
    }
    // An error here or while the journal is written goes straight to the caller: the target has
    // not been touched yet, so there is nothing to undo.
    AAdmin.Execute(CreateDatabaseSql(old));
    writeJournal(AAdmin, old, j);
    stepDone("recorded");

    // Divides the failures: before the move the target can be put back as it was, after it the
    // only way is forward.
    bool moved = false;
    try {
        if (j.targetNew)
            AAdmin.Execute(CreateDatabaseSql(ATarget));
        // A table keeps its triggers in its own database and cannot move with them; views never
        // move. Both are in the journal and made again on the side that keeps the tables.
        DropStoredObjects(AAdmin, staging, j.newObjects, false);
        DropStoredObjects(AAdmin, ATarget, j.oldObjects, true);
        stepDone("cleared");
        // The server renames from left to right, so the old tables must come first to free their
        // names. With a table "a" on both sides, the target's "a" goes to the old database and
        // only then does staging's "a" enter the target.
        QStringList moves;
        for (const QString &t : oldTables)
            moves.append(QStringLiteral("%1.%2 TO %3.%2").arg(QuoteName(ATarget), QuoteName(t), QuoteName(old)));
        for (const QString &t : newTables)
            moves.append(QStringLiteral("%1.%2 TO %3.%2").arg(QuoteName(staging), QuoteName(t), QuoteName(ATarget)));
        // All moves are in one statement, so when one of them fails the server takes back those
        // already made and the target never holds a mixture. Without any table the statement would
        // have no pairs and be a syntax error.
        if (!moves.isEmpty())
            AAdmin.Execute(QStringLiteral("RENAME TABLE ") + moves.join(QStringLiteral(", ")));
        moved = true;
        stepDone("swapped");
        finishSwap(AAdmin, old, j);
    } catch (const std::exception &e) {
        const QString reason = QString::fromUtf8(e.what());
        // Nothing is undone here. The journal is still stored, so the next
        // FinishInterruptedRestores can find the staging database without tables and call
        // finishSwap again.
        if (moved)
            throw qor::Error(QStringLiteral("Dữ liệu mới đã vào CSDL \"%1\" nhưng chưa tạo lại được các view và trigger: %2\n"
                                            "Lần mở trình quản lý CSDL sau sẽ hoàn tất việc này.")
                                 .arg(ATarget, reason));
        // A lost connection has lost the locks with it: the record stays for the next start.
        if (AAdmin.IsOpen()) {
            try {
                undo(AAdmin, old, j);
            } catch (const std::exception &) {
                // The record stays; the next start undoes it.
            }
        }
        throw qor::Error(QStringLiteral("Không chuyển được dữ liệu khôi phục vào CSDL \"%1\"; CSDL vẫn như trước: %2")
                             .arg(ATarget, reason));
    }
}

// Works in two passes: first the swaps that left an old-tables database, then staging databases
// without one. The answer holds one text for the user per swap completed or undone; an error ends
// the run and leaves the remainder for the next.
QStringList FinishInterruptedRestores(dac::Connection &AAdmin)
{
    QStringList messages;
    for (const QString &old : databasesLike(AAdmin, kOldPrefix)) {
        const TQorRestoreNames names{old.mid(int(strlen(kOldPrefix)))};
        // Staging is locked first because its name follows from the key alone, while the target's
        // name is known only after the journal has been read.
        const auto stagingLock = tryLock(AAdmin, names.Staging());
        if (!stagingLock)
            continue; // its program is still at work
        Journal j;
        if (!readJournal(AAdmin, old, j)) {
            // Stopped before anything was recorded, so before anything moved.
            if (baseTables(AAdmin, old).isEmpty())
                dropDatabase(AAdmin, old);
            continue;
        }
        const auto targetLock = tryLock(AAdmin, j.target);
        if (!targetLock)
            continue;
        // Both locks are held by now, so the state tested here cannot be that of a swap still
        // running under them.
        if (swapped(AAdmin, j)) {
            finishSwap(AAdmin, old, j);
            messages.append(QStringLiteral("Lần khôi phục CSDL \"%1\" trước đây đã bị ngắt sau khi dữ liệu mới vào CSDL. "
                                           "Chương trình đã hoàn tất lần khôi phục đó.")
                                .arg(j.target));
        } else {
            undo(AAdmin, old, j);
            messages.append(j.targetNew ? QStringLiteral("Lần khôi phục (tạo) CSDL \"%1\" trước đây đã bị ngắt giữa chừng. "
                                                         "Chương trình đã hủy lần khôi phục đó; CSDL \"%1\" không được tạo.")
                                              .arg(j.target)
                                        : QStringLiteral("Lần khôi phục CSDL \"%1\" trước đây đã bị ngắt trước khi dữ liệu "
                                                         "được thay. Chương trình đã hủy lần khôi phục đó; CSDL \"%1\" vẫn "
                                                         "giữ dữ liệu cũ.")
                                              .arg(j.target));
        }
    }
    // Staging databases whose program no longer runs, with their accounts; one that still has
    // a record waits until the record is dealt with.
    const QStringList olds = databasesLike(AAdmin, kOldPrefix);
    // The list of old-tables databases was read anew just above, because the first pass has
    // dropped those it dealt with.
    for (const QString &staging : databasesLike(AAdmin, "qor_restore_")) {
        const TQorRestoreNames names{staging.mid(int(strlen("qor_restore_")))};
        if (olds.contains(names.Old(), Qt::CaseInsensitive))
            continue;
        const auto lock = tryLock(AAdmin, staging);
        if (!lock)
            continue;
        // The account goes before the database: its name is derived from the staging name, so if
        // the program stopped between the two drops in the other order, nothing would lead to the
        // account any more.
        TQorRestoreAccount::DropLeftOver(AAdmin, names.Account());
        dropDatabase(AAdmin, staging);
    }
    LockIdleObjectAccounts(AAdmin);
    return messages;
}
