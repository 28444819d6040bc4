/*
 * Lists a database's objects with SHOW statements run through the caller's reader, then asks for
 * the CREATE text of each view and trigger. That text loses its definer before it is stored, and
 * the views are sorted last so that each follows those it names. The two statement builders turn a
 * stored object back into session settings followed by its CREATE. Nothing read from a database is
 * kept between calls.
 */
#include "db/QorDumpObjects.h"

#include "util/SqlGuards.h"

#include <QRegularExpression>
#include <QSet>

namespace {

QString fieldText(dac::DataSet &ds, const QString &name)
{
    return ds.FieldByName(name).AsString();
}

// Goes by position because the server puts the database's name into the heading of the name column
// of SHOW FULL TABLES, so no fixed field name would fit. No rows give an empty list.
QStringList firstColumn(const TQorSqlReader &read, const QString &sql)
{
    QStringList out;
    auto ds = read(sql);
    for (ds->First(); !ds->Eof(); ds->Next())
        out.append(ds->Fields(0).AsString());
    return out;
}

// Only the value is escaped, so the variable must be a plain name. Both go in with one arg call,
// so a percent sign in the value is not taken for a placeholder.
QString setSession(const QString &variable, const QString &value)
{
    return QStringLiteral("SET SESSION %1 = '%2'").arg(variable, SqlEscape(value));
}

// The views each view selects from, judged by the backquoted names in its definition (the
// server writes every name it resolved between backquotes). A column alias that happens to
// carry a view's name only adds an ordering constraint that does no harm.
std::vector<TQorDumpView> inCreationOrder(std::vector<TQorDumpView> views)
{
    // needs[i] holds the indexes of the views that view i must wait for.
    std::vector<QSet<int>> needs(views.size());
    // A view's statement contains its own name, so without i != j it would wait for itself. The
    // quotes keep `v1` from matching inside `v10`.
    for (size_t i = 0; i < views.size(); ++i)
        for (size_t j = 0; j < views.size(); ++j)
            if (i != j && views[i].CreateStatement.contains(QuoteName(views[j].Name), Qt::CaseInsensitive))
                needs[i].insert(int(j));
    std::vector<TQorDumpView> ordered;
    std::vector<bool> placed(views.size(), false);
    // Each pass places the views whose needs are all met. With A needing C, B needing nothing and
    // C needing B, the first pass skips A and places B, then C; the second places A.
    while (ordered.size() < views.size()) {
        bool progress = false;
        for (size_t i = 0; i < views.size(); ++i) {
            if (placed[i])
                continue;
            bool ready = true;
            for (int j : needs[i])
                ready = ready && placed[size_t(j)];
            if (ready) {
                placed[i] = true;
                ordered.push_back(views[i]);
                progress = true;
            }
        }
        if (!progress) { // a cycle of names: keep the server's order for the rest
            // Placing all the rest at once also ends the outer loop, which would otherwise run
            // forever.
            for (size_t i = 0; i < views.size(); ++i)
                if (!placed[i]) {
                    placed[i] = true;
                    ordered.push_back(views[i]);
                }
        }
    }
    return ordered;
}

} // namespace

QString QuoteName(const QString &name)
{
    QString doubled = name;
    // Doubling comes before the outer quotes are added, or they would be doubled too: a`b becomes
    // `a``b`.
    doubled.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + doubled + QLatin1Char('`');
}

QStringList ReadBaseTables(const TQorSqlReader &read)
{
    return firstColumn(read, QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
}

std::vector<TQorDumpView> ReadViews(const TQorSqlReader &read)
{
    std::vector<TQorDumpView> views;
    for (const QString &name : firstColumn(read, QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'VIEW'"))) {
        auto ds = read(QStringLiteral("SHOW CREATE VIEW %1").arg(QuoteName(name)));
        if (ds->IsEmpty())
            continue;
        // The definer goes before the ordering, so an account name in backquotes cannot be
        // mistaken for a view of the same name.
        views.push_back(TQorDumpView{name, WithoutDefiner(fieldText(*ds, QStringLiteral("Create View"))),
                                     fieldText(*ds, QStringLiteral("character_set_client")),
                                     fieldText(*ds, QStringLiteral("collation_connection"))});
    }
    return inCreationOrder(std::move(views));
}

std::vector<TQorDumpTrigger> ReadTriggers(const TQorSqlReader &read)
{
    std::vector<TQorDumpTrigger> triggers;
    for (const QString &name : firstColumn(read, QStringLiteral("SHOW TRIGGERS"))) {
        auto ds = read(QStringLiteral("SHOW CREATE TRIGGER %1").arg(QuoteName(name)));
        if (ds->IsEmpty())
            continue;
        // The sql_mode is kept because it decides how the body is parsed, for example whether
        // double quotes enclose a string or a name.
        triggers.push_back(TQorDumpTrigger{name, WithoutDefiner(fieldText(*ds, QStringLiteral("SQL Original Statement"))),
                                           fieldText(*ds, QStringLiteral("sql_mode")),
                                           fieldText(*ds, QStringLiteral("character_set_client")),
                                           fieldText(*ds, QStringLiteral("collation_connection"))});
    }
    return triggers;
}

QStringList CreateViewStatements(const TQorDumpView &view)
{
    // The settings belong to the session, so all three statements must run in this order on one
    // connection.
    return {setSession(QStringLiteral("character_set_client"), view.CharacterSetClient),
            setSession(QStringLiteral("collation_connection"), view.CollationConnection),
            view.CreateStatement};
}

QStringList CreateTriggerStatements(const TQorDumpTrigger &trigger)
{
    return {setSession(QStringLiteral("sql_mode"), trigger.SqlMode),
            setSession(QStringLiteral("character_set_client"), trigger.CharacterSetClient),
            setSession(QStringLiteral("collation_connection"), trigger.CollationConnection),
            trigger.CreateStatement};
}

QString WithoutDefiner(const QString &statement)
{
    // The statement proper, past the version comments other dump programs wrap it in.
    static const QRegularExpression createOrAlter(QStringLiteral(R"(^(?:\s|/\*M?!\d*)*(?:CREATE|ALTER)\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression objectWord(QStringLiteral(R"(\b(?:VIEW|TRIGGER|PROCEDURE|FUNCTION|EVENT)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QString part = QStringLiteral(R"((?:`(?:[^`]|``)*`|'(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"|[\w$.%:-]+))");
    // The equals sign is required, so SQL SECURITY DEFINER stays in place. %1 stands twice, so
    // user and host follow the same pattern: quoted in one of three ways, or bare.
    static const QRegularExpression definer(
        QStringLiteral(R"(DEFINER\s*=\s*(?:CURRENT_USER(?:\s*\(\s*\))?|%1(?:\s*@\s*%1)?))").arg(part),
        QRegularExpression::CaseInsensitiveOption);
    // Guards other statements, such as an INSERT whose data happens to contain the clause.
    if (!createOrAlter.match(statement).hasMatch())
        return statement;
    const auto word = objectWord.match(statement);
    if (!word.hasMatch())
        return statement;
    // The clause always stands before the object's kind; nothing after it is touched.
    QString head = statement.left(word.capturedStart());
    const auto m = definer.match(head);
    if (!m.hasMatch())
        return statement;
    // CREATE DEFINER=`root`@`%` VIEW `v` becomes CREATE VIEW `v`, with two spaces left where the
    // clause stood.
    head.remove(m.capturedStart(), m.capturedLength());
    return head + statement.mid(word.capturedStart());
}
