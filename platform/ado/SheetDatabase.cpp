/*
 * Copies the cells of a workbook into an in-memory SQLite database and answers SQL from there. The
 * constructor loads the tables of sheets and workbook-wide names; query then adds tables for cell
 * ranges the SQL mentions, rewrites its date literals and runs it. loadArea picks a type for each
 * column, and the reading side later uses that declared type to turn stored values back into dates
 * and booleans. Dates are stored as ISO text. m_tableBytes adds up across the tables, so a range
 * loaded later counts against the same limit.
 */
#include "platform/ado/SheetDatabase.h"

#include "platform/xlsx/XlsxReader.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace ado {
namespace {

constexpr int kScanRows = 8;
// The load tells its progress every so many cells.
constexpr qint64 kCellsBetweenProgress = 4096;

// The values index the four counters in loadArea, so a new kind needs a larger array there.
enum class ColumnKind { Number, Date, Bool, Text };

ColumnKind sheetKindOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ColumnKind::Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ColumnKind::Date;
    case QMetaType::Bool:
        return ColumnKind::Bool;
    default:
        return ColumnKind::Text;
    }
}

// These names come back through sqlite3_column_decltype, so sheetReadValue and sheetFieldTypeOf
// must know the same words. DATE and BOOLEAN are no types of SQLite's own; it gives such columns
// numeric affinity.
const char *sqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Number: return "REAL";
    case ColumnKind::Date: return "DATE";
    case ColumnKind::Bool: return "BOOLEAN";
    case ColumnKind::Text: break;
    }
    return "TEXT";
}

// Sheet names and headings may hold quotes, so A"B becomes "A""B" and stays one identifier.
QString quotedName(const QString &name)
{
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 is written "0.3".
QString numberText(double d)
{
    return QString::number(d, 'g', 15);
}

// Midnight is left out, so the text has 10 characters for a date alone and 19 with a time;
// dateValue tells the two apart by that length.
QString dateText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    const QDateTime dt = v.toDateTime();
    return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One setting for the whole process, replaced by SetSheetCellNumbers. It is consulted while cells
// are being loaded, so values already in a table do not change with it.
SheetCellNumbers &cellNumbers()
{
    static SheetCellNumbers numbers;
    return numbers;
}

QString cellText(const QVariant &v)
{
    switch (sheetKindOf(v)) {
    case ColumnKind::Number:
        return cellNumbers().WriteNumber ? cellNumbers().WriteNumber(v.toDouble()) : numberText(v.toDouble());
    case ColumnKind::Date: return dateText(v);
    case ColumnKind::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ColumnKind::Text: break;
    }
    return v.canConvert<QString>() ? v.toString() : QString();
}

// Owns a prepared statement. sqlite3_close refuses a database that still has statements, so each
// must be finalized before the database goes; when a load fails, the unwinding does that before
// the constructor's handler closes it.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw Error(kEFail, QString::fromUtf8(sqlite3_errmsg(db)));
        // SQLite prepares a blank text or a lone comment without an error but gives no statement
        // for it.
        if (!m_stmt)
            throw Error(kEFail, QStringLiteral("Command text was not set for the command object."));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// A cell is stored as what it is, whatever its column's type: a number column that meets a text
// keeps that text, so that a reader sees it and can refuse the row, instead of an empty value.
// Only a text column turns every cell into its text. Answers the bytes the value takes.
qint64 bindValue(sqlite3_stmt *stmt, int index, ColumnKind column, const QVariant &v)
{
    // A null, number or boolean is charged eight bytes, and a text at least that, so a great many
    // short or empty cells still count towards the limit.
    constexpr qint64 kScalarBytes = 8;
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return kScalarBytes;
    }
    const ColumnKind kind = sheetKindOf(v);
    auto bindText = [&](const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when the lambda
        // returns.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return std::max(kScalarBytes, qint64(utf8.size()));
    };
    // A number in a text column passes this branch by and ends in bindText. A date takes that road
    // in every column, and so does a boolean outside a boolean column, as TRUE or FALSE.
    if (kind == ColumnKind::Number && column != ColumnKind::Text)
        sqlite3_bind_double(stmt, index, v.toDouble());
    else if (kind == ColumnKind::Text && column == ColumnKind::Number && cellNumbers().ReadNumber) {
        const QString text = v.toString();
        if (const std::optional<double> number = cellNumbers().ReadNumber(text.trimmed()))
            sqlite3_bind_double(stmt, index, *number);
        else {
            // Kept as bytes: a number column would read "1.5" as one and a half whatever the marks.
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_blob(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            return std::max(kScalarBytes, qint64(utf8.size()));
        }
    }
    else if (kind == ColumnKind::Bool && column == ColumnKind::Bool)
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    else if (kind != ColumnKind::Text || v.canConvert<QString>())
        return bindText(cellText(v));
    else
        sqlite3_bind_null(stmt, index);
    return kScalarBytes;
}

int sheetFieldTypeOf(const char *declared, int storage)
{
    // SQLite gives no declared type for an expression, so COUNT(*) is typed by the storage class
    // of its value and becomes adInteger.
    const QByteArray d = QByteArray(declared ? declared : "").toUpper();
    if (d == "REAL")
        return adDouble;
    if (d == "DATE")
        return adDate;
    if (d == "BOOLEAN")
        return adBoolean;
    if (d == "TEXT")
        return adVarWChar;
    switch (storage) {
    case SQLITE_INTEGER: return adInteger;
    case SQLITE_FLOAT: return adDouble;
    default: return adVarWChar;
    }
}

QVariant dateValue(const QString &text)
{
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate);
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Whether every value of the column is a date as the tables store them.
bool allDates(const QList<QVariantList> &rows, int column)
{
    // Only the shape is checked, not whether the day exists. Nulls are passed over, and a column
    // with nothing but nulls answers false, as nothing shows it to hold dates.
    static const QRegularExpression stored(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$)"));
    bool any = false;
    for (const QVariantList &row : rows) {
        const QVariant &v = row[column];
        if (!v.isValid())
            continue;
        if (v.typeId() != QMetaType::QString || !stored.match(v.toString()).hasMatch())
            return false;
        any = true;
    }
    return any;
}

QVariant sheetReadValue(sqlite3_stmt *stmt, int column, const char *declared)
{
    // The storage class of each value decides first and the declared type only refines it, since a
    // column may hold values of other kinds than its own. A stored 1 is read as true in a BOOLEAN
    // column and as the number 1 in a DATE column.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qlonglong n = sqlite3_column_int64(stmt, column);
        if (declared && qstricmp(declared, "BOOLEAN") == 0)
            return n != 0;
        if (declared && qstricmp(declared, "REAL") == 0)
            return double(n);
        return n;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    default: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                               sqlite3_column_bytes(stmt, column));
        // A date column's cell that holds no date is read as its text.
        if (declared && qstricmp(declared, "DATE") == 0)
            if (const QVariant date = dateValue(text); date.toDateTime().isValid())
                return date;
        return text;
    }
    }
}

// Two-digit years as the spreadsheet driver reads them: 00 to 29 in this century, the rest in
// the last.
int fullYear(int year, int digits)
{
    // With two digits, 29 gives 2029 and 30 gives 1930; a longer year is taken as written.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

void SetSheetCellNumbers(SheetCellNumbers ANumbers)
{
    cellNumbers() = std::move(ANumbers);
}

SheetDatabase::SheetDatabase(std::unique_ptr<office::Workbook> book, bool header, qint64 maxBytes,
                             const std::function<bool(qint64, qint64)> &progress)
    : m_book(std::move(book)), m_header(header), m_maxBytes(maxBytes), m_progress(progress)
{
    try {
        load();
    } catch (...) {
        // No destructor runs for a constructor that fails: the memory database goes here.
        sqlite3_close(m_db);
        throw;
    }
    // Only the first load reports its progress. The callback is dropped here, so tables that query
    // loads later do not call it.
    m_progress = nullptr;
}

void SheetDatabase::load()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE, nullptr)
        != SQLITE_OK)
        throw Error(kEFail, QStringLiteral("Không mở được CSDL tạm cho bảng tính."));
    // Nothing a query names may reach outside the memory database.
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // One transaction spans the whole load; otherwise SQLite would commit after each inserted row.
    exec(QStringLiteral("BEGIN"));
    // The tables: one per sheet, then one per workbook-wide name that no sheet's table takes.
    std::vector<std::pair<QString, office::CellArea>> areas;
    QSet<QString> tables;
    for (int i = 0; i < m_book->sheetCount(); ++i) {
        const office::Worksheet *sheet = m_book->sheet(i);
        const QString table = sheet->name() + u'$';
        tables.insert(table.toLower());
        // An empty sheet still gets a table, so that a query naming it does not fail: its area is
        // taken as the single cell A1, which gives one column F1, with no rows when a heading row
        // is expected.
        const auto used = sheet->usedArea();
        areas.emplace_back(table, used ? *used : office::CellArea{sheet->name(), 1, 1, 1, 1});
    }
    for (const office::DefinedName &name : m_book->names()) {
        // A name that belongs to one sheet gets no table. Names are compared in lower case because
        // SQLite's table names ignore case, and a clash would make CREATE TABLE fail.
        const auto area = m_book->resolve(name.name, name.sheet);
        if (area && !tables.contains(name.name.toLower()) && name.sheet.isEmpty()) {
            tables.insert(name.name.toLower());
            areas.emplace_back(name.name, *area);
        }
    }
    // Added up before the first table is loaded, so that progress has a fixed end. Heading rows
    // are counted here but not in loadArea, so the last call of this method is what brings
    // progress to the full total.
    for (const auto &[table, area] : areas)
        m_toLoad += qint64(area.rows) * area.columns;
    for (const auto &[table, area] : areas)
        loadArea(table, area);
    exec(QStringLiteral("COMMIT"));
    xlsx::TellProgress(m_progress, m_book->fullName(), m_toLoad, m_toLoad);
}

SheetDatabase::~SheetDatabase() { sqlite3_close(m_db); }

void SheetDatabase::exec(const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        throw Error(kEFail, text);
    }
}

// The running total belongs to the caller: m_tableBytes while tables load, a local count for the
// rows of one query.
void SheetDatabase::take(qint64 &held, qint64 bytes) const
{
    held += bytes;
    if (held <= m_maxBytes)
        return;
    throw Error(kEFail, QStringLiteral("Tệp bảng tính \"%1\" quá lớn để đọc: giá trị các ô của nó (mỗi ô một bản) vượt quá %2 MB.")
                            .arg(m_book->fullName(), QString::number(m_maxBytes / (1024 * 1024))));
}

void SheetDatabase::loadArea(const QString &table, const office::CellArea &area)
{
    const office::Worksheet *sheet = m_book->sheet(area.sheet);
    // An area that starts at row 3 with 5 rows has its headings in row 3 and its data in rows 4 to
    // 7; without headings the data starts at row 3.
    const int firstData = area.row + (m_header ? 1 : 0);
    const int lastRow = area.row + area.rows - 1;
    QStringList columns;
    QList<ColumnKind> kinds;
    QSet<QString> taken;
    for (int c = 0; c < area.columns; ++c) {
        QString name = m_header ? cellText(sheet->value(area.row, area.column + c)).trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        // SQLite refuses two columns whose names differ only in case. The suffixes add up: three
        // headings "Qty" become Qty, Qty1 and Qty12, because the third first tries Qty1 and then
        // appends 2 to it.
        for (int n = 1; taken.contains(name.toLower()); ++n)
            name = name + QString::number(n);
        taken.insert(name.toLower());
        columns.append(quotedName(name));
        std::array<int, 4> counts{};
        // Blank cells are not counted, so the scan goes on until it has seen eight filled cells or
        // reaches the end of the area.
        for (int r = firstData, seen = 0; r <= lastRow && seen < kScanRows; ++r) {
            const QVariant v = sheet->value(r, area.column + c);
            if (!v.isValid())
                continue;
            ++seen;
            ++counts[size_t(sheetKindOf(v))];
        }
        ColumnKind best = ColumnKind::Text;
        int bestCount = 0;
        // Only a strictly larger count replaces the best, so the order here settles ties: four
        // texts and four numbers make a text column, five numbers and three texts a number column.
        // A column with no filled cell stays text.
        for (ColumnKind k : {ColumnKind::Text, ColumnKind::Number, ColumnKind::Date, ColumnKind::Bool}) {
            if (counts[size_t(k)] > bestCount) {
                best = k;
                bestCount = counts[size_t(k)];
            }
        }
        kinds.append(best);
        columns.last() += u' ' + QLatin1String(sqlType(best));
    }
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(table), columns.join(u',')));
    QStringList marks;
    for (int c = 0; c < area.columns; ++c)
        marks.append(QStringLiteral("?"));
    Statement insert(m_db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedName(table), marks.join(u',')));
    for (int r = firstData; r <= lastRow; ++r) {
        // One statement serves all rows. Reset makes it ready to run again but keeps the old
        // bindings, so bindValue must bind each mark anew, nulls included.
        sqlite3_reset(insert.get());
        for (int c = 0; c < area.columns; ++c)
            take(m_tableBytes, bindValue(insert.get(), c + 1, kinds[c], sheet->value(r, area.column + c)));
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            throw Error(kEFail, QString::fromUtf8(sqlite3_errmsg(m_db)));
        const qint64 before = m_loaded;
        m_loaded += area.columns;
        // Tells when a row crosses a multiple of 4096 cells: going from 4095 to 4098 changes the
        // quotient from 0 to 1. Comparing quotients works for any row width, where a test for an
        // exact multiple could be stepped over.
        if (m_loaded / kCellsBetweenProgress != before / kCellsBetweenProgress)
            xlsx::TellProgress(m_progress, m_book->fullName(), std::min(m_loaded, m_toLoad), m_toLoad);
    }
}

// Finds names such as [Sheet1$A1:C10] or [Sheet1$B2] and loads each as a table of exactly that
// name, which SQLite then finds because it accepts brackets around identifiers. A table made for
// one query stays for the next ones. A range that does not resolve is left out, and preparing the
// query then fails on the missing table.
void SheetDatabase::loadRangeTables(const QString &sql)
{
    static const QRegularExpression rangeTable(QStringLiteral(R"(\[([^\]\[]+)\$([A-Za-z]{1,3}[0-9]{1,7}(?::[A-Za-z]{1,3}[0-9]{1,7})?)\])"));
    for (auto it = rangeTable.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1) + u'$' + m.captured(2);
        Statement exists(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ") + quotedName(table).replace(u'"', u'\''));
        if (sqlite3_step(exists.get()) == SQLITE_ROW)
            continue;
        const auto area = m_book->resolve(m.captured(1) + u'!' + m.captured(2));
        if (area)
            loadArea(table, *area);
    }
}

// Turns month/day/year literals into the text form the tables store, so that comparing them as
// text follows the calendar. #1/5/2024# becomes '2024-01-05', and #12/31/99 8:05# becomes
// '1999-12-31 08:05:00'. A "#" that starts no such literal is copied as it is.
QString SheetDatabase::RewriteDateLiterals(const QString &sql)
{
    static const QRegularExpression literal(
        QStringLiteral(R"(#(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?#)"));
    QString out;
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote inside a string flips this twice, so the state still holds after it.
        if (c == u'\'')
            inQuote = !inQuote;
        if (!inQuote && c == u'#') {
            const auto m = literal.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                const QDate date(fullYear(m.captured(3).toInt(), int(m.capturedLength(3))), m.captured(1).toInt(),
                                 m.captured(2).toInt());
                QString text = date.toString(Qt::ISODate);
                if (m.capturedLength(4))
                    text += QStringLiteral(" %1:%2:%3")
                                .arg(m.captured(4).toInt(), 2, 10, QLatin1Char('0'))
                                .arg(m.captured(5))
                                .arg(m.capturedLength(6) ? m.captured(6) : QStringLiteral("00"));
                out += u'\'' + text + u'\'';
                // The loop adds one itself, so this goes on with the character after the closing
                // "#".
                i = m.capturedEnd() - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Recordset SheetDatabase::query(const QString &sql)
{
    // Must come before the statement is prepared, since SQLite looks up the table names at that
    // point.
    loadRangeTables(sql);
    Statement stmt(m_db, RewriteDateLiterals(sql));
    sqlite3_stmt *s = stmt.get();
    const int count = sqlite3_column_count(s);
    QList<Field> fields;
    QList<const char *> declared;
    for (int i = 0; i < count; ++i) {
        fields.append({QString::fromUtf8(sqlite3_column_name(s, i)), 0});
        // These strings belong to the statement, so they may be used only while stmt lives.
        declared.append(sqlite3_column_decltype(s, i));
    }
    QList<QVariantList> rows;
    QList<int> storage(count, SQLITE_NULL);
    // A query's rows are bounded as the tables are: a join can multiply what they hold.
    qint64 rowBytes = 0;
    for (int rc = sqlite3_step(s);; rc = sqlite3_step(s)) {
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw Error(kEFail, QString::fromUtf8(sqlite3_errmsg(m_db)));
        QVariantList row;
        for (int i = 0; i < count; ++i) {
            // Keeps the storage class of the first value that is not null; it stays SQLITE_NULL
            // for a column without values, which is then typed as text unless it has a declared
            // type.
            if (storage[i] == SQLITE_NULL)
                storage[i] = sqlite3_column_type(s, i);
            const int type = sqlite3_column_type(s, i);
            take(rowBytes, type == SQLITE_TEXT || type == SQLITE_BLOB ? std::max(8, sqlite3_column_bytes(s, i)) : 8);
            row.append(sheetReadValue(s, i, declared[i]));
        }
        rows.append(row);
    }
    for (int i = 0; i < count; ++i) {
        fields[i].type = sheetFieldTypeOf(declared[i], storage[i]);
        // An expression over a date column (MIN(Ngày)) has no declared type: its values show it.
        if (!declared[i] && storage[i] == SQLITE_TEXT && allDates(rows, i)) {
            // The stored texts become real dates here, so that the values agree with the type the
            // field now reports.
            fields[i].type = adDate;
            for (QVariantList &row : rows)
                row[i] = dateValue(row[i].toString());
        }
    }
    return Recordset(fields, rows);
}

} // namespace ado
