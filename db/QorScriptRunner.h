#pragma once
// Runs an SQL dump script on a connection statement by statement, in that connection's own
// session and database: the program's own dumps, dumps of the older program and dumps made by
// mariadb-dump or mysqldump alike (see TQorScriptReader for what a statement is).
//
// While the script runs, foreign-key and unique checks are off and sql_mode is
// NO_AUTO_VALUE_ON_ZERO (rows with ID 0 keep 0); afterwards every session setting is put back
// and table locks are released, whatever the script set and whether it failed or not.
//
// A script can only change the database it runs in: every statement is read as the server would
// read it (version comments opened or dropped) and must be of a kind a dump holds, with every
// name resolved to that database (see db/QorScriptGuard.h); any other stops the run before it
// reaches the server, and what the server receives is the text that was checked. So does a statement
// the server would cut otherwise than the reader: one holding a backslash once the script has
// set NO_BACKSLASH_ESCAPES or ANSI_QUOTES, or any statement after it has chosen a client
// character set whose letters can hold a backslash byte (big5, cp932, gbk, gb18030, sjis).
// A statement after which the session's sql_mode (read back from the server) holds a mode the
// program's own dumps never set stops the run as well (see SqlModeRefusal).
// A statement longer than the server's max_allowed_packet stops the run as soon as the reading
// passes that length, with the limit named.
// DEFINER clauses are taken out of CREATE statements, so the restoring account owns its views
// and triggers.
#include "platform/dac/Connection.h"

#include <QIODevice>
#include <QString>

#include <functional>

// Called whenever the share of the script done (0 to 100) grows, and once at the end.
using TQorScriptProgressEvent = std::function<void(int percent)>;

// Where a script comes from: handed to `read` as a device, with its size in bytes (for the
// progress; 0 when unknown) and the name messages give it. A source may raise after `read`
// returns, when only the end of the script shows that its bytes were not whole.
using TQorScriptReadEvent = std::function<void(QIODevice &script, qint64 size, const QString &name)>;
using TQorScriptSource = std::function<void(const TQorScriptReadEvent &read)>;
// The script file as a source; raises qor::Error when it cannot be read.
TQorScriptSource ScriptFileSource(const QString &fileName);

class TQorScriptRunner
{
public:
    explicit TQorScriptRunner(dac::Connection &connection);

    void SetOnProgress(TQorScriptProgressEvent onProgress) { FOnProgress = std::move(onProgress); }

    // Runs the script file. Stops at the first statement that fails and raises qor::Error naming
    // it (its number, line and beginning) with the server's message; the statements before it
    // stay done.
    void RunFile(const QString &fileName);
    // The same for a script already open; `size` (bytes) is for the progress, 0 when unknown.
    void Run(QIODevice &script, qint64 size, const QString &name);

    int StatementsRun() const { return FStatementsRun; }

private:
    void RunStatements(QIODevice &script, qint64 size, const QString &name);

    dac::Connection &FConnection;
    TQorScriptProgressEvent FOnProgress;
    int FStatementsRun = 0;
};
