#include "db/QorScriptRunner.h"

#include "db/QorDumpObjects.h"
#include "db/QorScriptGuard.h"
#include "db/QorScriptRunnerReader.h"
#include "db/QorScriptRunnerSession.h"
#include "platform/core/QorError.h"

#include <QFile>
#include <QRegularExpression>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>


namespace {

constexpr int kShownStatementLength = 200;

QString shortened(const QString &statement)
{
    QString s = statement.simplified();
    if (s.size() > kShownStatementLength)
        s = s.left(kShownStatementLength) + QStringLiteral(" …");
    return s;
}

// Row statements, the bulk of a dump, cannot change how the session reads text; any other
// statement may (SET, but also EXECUTE of a prepared SET).
bool isRowStatement(const QString &statement)
{
    static const QRegularExpression rows(QStringLiteral(R"(^(?:\s|/\*M?!\d*)*(?:INSERT|REPLACE)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rows.match(statement).hasMatch();
}

// How the session reads statement text, as far as cutting a script into statements goes.
enum class TextReading {
    AsTheReader,      // backslash escapes in quoted text, as the reader takes them
    NoBackslashes,    // NO_BACKSLASH_ESCAPES or ANSI_QUOTES: a backslash escapes nothing
                      // (inside double quotes at least); text without one reads the same
    Unsafe            // a character set whose letters may hold the bytes of "\\" or "`"
};

// How the session reads text now; `mode` receives its sql_mode.
TextReading sessionReading(dac::Connection &connection, QString &mode)
{
    auto ds = connection.Query(QStringLiteral("SELECT @@SESSION.sql_mode, @@SESSION.character_set_client"));
    mode = ds->Fields(0).AsString().toUpper();
    const QString charset = ds->Fields(1).AsString().toLower();
    static const QStringList multiByteWithAsciiTrail{QStringLiteral("big5"), QStringLiteral("cp932"), QStringLiteral("gbk"),
                                                     QStringLiteral("gb18030"), QStringLiteral("sjis")};
    if (multiByteWithAsciiTrail.contains(charset))
        return TextReading::Unsafe;
    if (mode.contains(QLatin1String("NO_BACKSLASH_ESCAPES")) || mode.contains(QLatin1String("ANSI_QUOTES")))
        return TextReading::NoBackslashes;
    return TextReading::AsTheReader;
}

// A statement read and checked ahead of the server, or what stopped the reading.
struct TQorScriptStatement
{
    QString text;
    QString refusal;              // why the guard refuses it; empty when it may run
    int number = 0;
    int line = 0;
    qint64 position = 0;          // bytes of the script read up to its end
    std::exception_ptr error;     // the reading failed here
    bool last = false;            // the script ended
};

// The statements read ahead, a few at a time and a few megabytes at most: the reader reads the
// next statement only while the queue has room and the statements read but not yet run (the one
// running among them) hold less than kAheadBytes, so a script of any size, or of statements as
// long as the server takes, holds little more than the statement being run.
class TQorScriptStatementQueue
{
public:
    // Waits until the next statement may be read; false once the runner stopped listening.
    bool WaitForRoom()
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_stopped || (m_items.size() < kAhead && m_held < kAheadBytes); });
        return !m_stopped;
    }
    // False once the runner stopped listening.
    bool Push(TQorScriptStatement &&statement)
    {
        std::unique_lock lock(m_mutex);
        if (m_stopped)
            return false;
        m_held += bytesOf(statement);
        m_items.push_back(std::move(statement));
        m_ready.notify_one();
        return true;
    }
    // The next statement; the one before it has run.
    TQorScriptStatement Pop()
    {
        std::unique_lock lock(m_mutex);
        m_held -= m_running;
        m_running = 0;
        m_room.notify_one();
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        TQorScriptStatement statement = std::move(m_items.front());
        m_items.pop_front();
        m_running = bytesOf(statement);
        return statement;
    }
    void Stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_room.notify_all();
    }

private:
    static qint64 bytesOf(const TQorScriptStatement &statement) { return statement.text.size() * qint64(sizeof(QChar)); }

    static constexpr size_t kAhead = 3;
    static constexpr qint64 kAheadBytes = 16 * 1024 * 1024;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::deque<TQorScriptStatement> m_items;
    qint64 m_held = 0;      // of the queued statements and the one running
    qint64 m_running = 0;
    bool m_stopped = false;
};

} // namespace

TQorScriptRunner::TQorScriptRunner(dac::Connection &connection) : FConnection(connection) {}

TQorScriptSource ScriptFileSource(const QString &fileName)
{
    return [fileName](const TQorScriptReadEvent &read) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw qor::Error(QStringLiteral("Không đọc được tệp \"%1\": %2").arg(fileName, file.errorString()));
        read(file, file.size(), fileName);
    };
}

void TQorScriptRunner::RunFile(const QString &fileName)
{
    ScriptFileSource(fileName)([this](QIODevice &script, qint64 size, const QString &name) { Run(script, size, name); });
}

void TQorScriptRunner::Run(QIODevice &script, qint64 size, const QString &name)
{
    const TQorSessionSettings saved = TQorSessionSettings::Read(FConnection);
    FConnection.Execute(QStringLiteral("SET NAMES utf8mb4"));
    FConnection.Execute(QStringLiteral("SET SESSION foreign_key_checks = 0, SESSION unique_checks = 0, "
                                       "SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'"));
    try {
        RunStatements(script, size, name);
    } catch (...) {
        try {
            FConnection.Execute(QStringLiteral("UNLOCK TABLES"));
            saved.Restore(FConnection);
        } catch (const std::exception &) {
            // The script's own error is the one to report.
        }
        throw;
    }
    FConnection.Execute(QStringLiteral("UNLOCK TABLES"));
    saved.Restore(FConnection);
}

void TQorScriptRunner::RunStatements(QIODevice &script, qint64 size, const QString &name)
{
    constexpr qsizetype kKeptReadBuffer = 1024 * 1024;
    const unsigned long serverVersion = FConnection.ServerVersionNumber();
    const bool mariaDB = FConnection.IsMariaDB();
    // A statement the server would refuse for its length is refused before it is read whole.
    const qint64 maxStatement = FConnection.Query(QStringLiteral("SELECT @@max_allowed_packet"))->Fields(0).AsLargeInt();
    TQorScriptStatementQueue queue;
    // Reading, expanding and checking the next statements goes on while the server runs the
    // current one: a restore then takes about as long as the server's own work.
    std::thread preparer([&] {
        TQorScriptReader reader(script, maxStatement);
        QByteArray bytes;
        int line = 0;
        int number = 0;
        try {
            while (queue.WaitForRoom() && reader.Next(bytes, line)) {
                ++number;
                // What the server would run of the statement is what is checked and what is sent.
                TQorScriptStatement next;
                QString text = QString::fromUtf8(bytes);
                if (bytes.capacity() > kKeptReadBuffer)
                    bytes = QByteArray(); // a long statement's bytes go once it is text
                text = ExpandVersionComments(text, serverVersion, mariaDB);
                next.text = WithoutDefiner(text).trimmed();
                text = QString();
                if (next.text.isEmpty())
                    continue;
                next.number = number;
                next.line = line;
                next.position = reader.Position();
                next.refusal = DumpStatementRefusal(next.text);
                if (!queue.Push(std::move(next)))
                    return;
            }
            TQorScriptStatement end;
            end.last = true;
            queue.Push(std::move(end));
        } catch (...) {
            TQorScriptStatement failed;
            failed.error = std::current_exception();
            queue.Push(std::move(failed));
        }
    });
    struct Joiner
    {
        TQorScriptStatementQueue &queue;
        std::thread &thread;
        ~Joiner()
        {
            queue.Stop();
            thread.join();
        }
    } joiner{queue, preparer};

    int lastPercent = -1;
    TextReading reading = TextReading::AsTheReader;
    // Each statement goes before the next is asked for: the reader reads on only once the one run
    // is no longer held.
    for (;;) {
        const TQorScriptStatement item = queue.Pop();
        if (item.last)
            break;
        if (item.error)
            std::rethrow_exception(item.error);
        const QString &statement = item.text;
        // The server must cut the text where the reader did, or it could run a statement the
        // reader never saw (and never checked).
        if (reading == TextReading::Unsafe || (reading == TextReading::NoBackslashes && statement.contains(u'\\')))
            throw qor::Error(QStringLiteral("Tệp \"%1\" có câu lệnh không đọc được an toàn trong chế độ làm việc mà tệp "
                                            "đã đặt (câu lệnh thứ %2, dòng %3): %4")
                                 .arg(name, QString::number(item.number), QString::number(item.line),
                                      shortened(statement)));
        const auto refuse = [&](const QString &why) {
            return qor::Error(QStringLiteral("Tệp \"%1\" có câu lệnh không được phép chạy khi khôi phục (câu lệnh thứ %2, "
                                             "dòng %3; %4): %5")
                                  .arg(name, QString::number(item.number), QString::number(item.line), why,
                                       shortened(statement)));
        };
        if (!item.refusal.isEmpty())
            throw refuse(item.refusal);
        try {
            FConnection.Execute(statement);
        } catch (const dac::DbError &e) {
            throw qor::Error(QStringLiteral("Lỗi ở câu lệnh thứ %1 (dòng %2) của tệp \"%3\": %4\n%5")
                                     .arg(item.number)
                                     .arg(item.line)
                                     .arg(name, shortened(statement), e.text()));
        }
        if (!isRowStatement(statement)) {
            // The mode is read back from the server, whatever the statement set it with.
            QString mode;
            reading = sessionReading(FConnection, mode);
            const QString modeRefusal = SqlModeRefusal(mode);
            if (!modeRefusal.isEmpty())
                throw refuse(modeRefusal);
        }
        ++FStatementsRun;
        if (FOnProgress && size > 0) {
            const int percent = int(std::min<qint64>(100, item.position * 100 / size));
            if (percent != lastPercent) {
                lastPercent = percent;
                FOnProgress(percent);
            }
        }
    }
    if (FOnProgress)
        FOnProgress(100);
}
