#pragma once
// The objects of a database besides table rows, as a dump writes them and as a restore puts them
// back: base tables, views in an order in which each can be created, and triggers. The CREATE
// statements carry no DEFINER clause: the account that restores becomes the definer, so a
// restore never needs the right to act as another account.
#include "platform/dac/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Runs a SELECT or SHOW statement on the database to read and answers its rows.
using TQorSqlReader = std::function<std::unique_ptr<dac::DataSet>(const QString &sql)>;

struct TQorDumpView
{
    QString Name;
    QString CreateStatement;      // "CREATE ALGORITHM=… SQL SECURITY … VIEW `name` AS …"
    QString CharacterSetClient;   // the session the view was created in
    QString CollationConnection;
};

struct TQorDumpTrigger
{
    QString Name;
    QString CreateStatement;      // "CREATE TRIGGER … END"
    QString SqlMode;
    QString CharacterSetClient;
    QString CollationConnection;
};

// The base tables of the current database, by name.
QStringList ReadBaseTables(const TQorSqlReader &read);

// The views of the current database; a view that selects from another view comes after it.
std::vector<TQorDumpView> ReadViews(const TQorSqlReader &read);

// The triggers of the current database.
std::vector<TQorDumpTrigger> ReadTriggers(const TQorSqlReader &read);

// The statements that create the object in a session set up like the one it was made in: the
// session settings first, the CREATE last. The caller sets its own session back afterwards.
QStringList CreateViewStatements(const TQorDumpView &view);
QStringList CreateTriggerStatements(const TQorDumpTrigger &trigger);

// A CREATE or ALTER statement of a view, trigger or routine without its DEFINER clause (also
// inside the version comments of other dump programs). Other statements come back unchanged.
QString WithoutDefiner(const QString &statement);

// A name between backquotes, with backquotes inside it doubled.
QString QuoteName(const QString &name);
