/*
 * Inspects one database through information_schema and throws at the first object it does not
 * accept; returning normally is the only sign of acceptance. Routines and events come first, since
 * one of them settles the matter without reading any text. The names of the server's other
 * databases are then gathered once, and the qualifiers found in trigger bodies and view
 * definitions are looked up in that set. Nothing is changed here, so the caller still has the
 * database to deal with after an error.
 */
#include "db/QorRestoredObjects.h"

#include "db/QorScriptGuard.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QSet>

namespace {

// The databases of the server other than this one, folded as the server folds them (names of
// databases are read without regard to letter case on the program's servers).
QSet<QString> otherDatabases(dac::Connection &admin, const QString &own)
{
    QSet<QString> names;
    auto ds = admin.Query(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"));
    for (ds->First(); !ds->Eof(); ds->Next())
        names.insert(ServerFoldedName(ds->Fields(0).AsString()));
    // A view's definition names this database before its tables, so leaving it in the set would
    // refuse ordinary views. It is folded like the inserted names, or the removal would miss it
    // when the letter case differs.
    names.remove(ServerFoldedName(own));
    return names;
}

// The first name of another database that the text qualifies a name with; empty when none.
QString otherDatabaseNamed(const QString &text, const QSet<QString> &others)
{
    for (const QString &name : QualifierNames(text))
        if (others.contains(ServerFoldedName(name)))
            return name;
    return QString();
}

// The reason is placed right after the quoted name, so callers word it to continue the sentence.
[[noreturn]] void refuse(const QString &kind, const QString &name, const QString &why)
{
    throw qor::Error(QStringLiteral("Bản sao lưu có %1 \"%2\" %3; dữ liệu không được khôi phục.").arg(kind, name, why));
}

} // namespace

void RefuseObjectsReachingOut(dac::Connection &AAdmin, const QString &ADatabase)
{
    const QString db = SqlEscape(ADatabase);
    auto routines = AAdmin.Query(
        QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '%1' "
                       "UNION ALL SELECT 'EVENT', EVENT_NAME FROM information_schema.EVENTS WHERE EVENT_SCHEMA = '%1'")
            .arg(db));
    // One row is enough to refuse, and only the first is named in the message.
    if (!routines->IsEmpty())
        refuse(routines->Fields(0).AsString().toLower(), routines->Fields(1).AsString(),
               QStringLiteral("(thủ tục, hàm lưu sẵn hoặc sự kiện), mà CSDL của chương trình không dùng"));

    const QSet<QString> others = otherDatabases(AAdmin, ADatabase);
    auto triggers = AAdmin.Query(QStringLiteral("SELECT TRIGGER_NAME, ACTION_STATEMENT, SQL_MODE, EVENT_OBJECT_SCHEMA "
                                                "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1'")
                                     .arg(db));
    const QString trigger = QStringLiteral("trigger");
    for (triggers->First(); !triggers->Eof(); triggers->Next()) {
        const QString name = triggers->Fields(0).AsString();
        // Checked before the body is scanned, because the mode decides how the names in it are
        // read.
        const QString mode = SqlModeRefusal(triggers->Fields(2).AsString());
        if (!mode.isEmpty())
            refuse(trigger, name, mode);
        if (triggers->Fields(3).AsString().compare(ADatabase, Qt::CaseInsensitive) != 0)
            refuse(trigger, name, QStringLiteral("gắn với bảng của CSDL khác (%1)").arg(triggers->Fields(3).AsString()));
        const QString other = otherDatabaseNamed(triggers->Fields(1).AsString(), others);
        if (!other.isEmpty())
            refuse(trigger, name, QStringLiteral("dùng đối tượng của CSDL khác (%1)").arg(other));
    }
    // The server writes a view's definition with every table named by its database.
    auto views = AAdmin.Query(QStringLiteral("SELECT TABLE_NAME, VIEW_DEFINITION FROM information_schema.VIEWS "
                                             "WHERE TABLE_SCHEMA = '%1'")
                                  .arg(db));
    for (views->First(); !views->Eof(); views->Next()) {
        const QString other = otherDatabaseNamed(views->Fields(1).AsString(), others);
        if (!other.isEmpty())
            refuse(QStringLiteral("view"), views->Fields(0).AsString(),
                   QStringLiteral("dùng đối tượng của CSDL khác (%1)").arg(other));
    }
}
