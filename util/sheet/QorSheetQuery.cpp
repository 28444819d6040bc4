/*
 * Runs SQL against a data source and lays the rows into a workbook range, moving cells down to
 * make room, then names the result. RunSqlA works on the shared connection, RunSqlW on one of its
 * own; both apply RECNO() and turn RANGE calls into SQL before the query runs. A single run ends
 * in placeResult. A kept query becomes a KeptQueryRun stored in the workbook's query table, which
 * repeats the query over its last result. Defined names go through addName: CreateName drops a
 * refusal, AddName reports it.
 */
#include "util/sheet/QorSheetQuery.h"
#include "util/QorMessageTypes.h"

#include "platform/ui/MessageSink.h"
#include "util/sheet/QorRangeSql.h"
#include "util/sheet/QorSheetRanges.h"

#include <QRegularExpression>

namespace {

using namespace MsgType;
constexpr long kNameNotValid = -2146827284;   // 0x800A03EC

// Whether the spreadsheet program would take the text as a name: a letter, "_" or "\" first,
// then letters, digits, "_", "." or "\"; not a cell reference, not R or C alone.
bool isValidName(const QString &name)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[\p{L}_\\][\p{L}\p{N}_.\\]*$)"));
    if (!shape.match(name).hasMatch() || name.size() > 255)
        return false;
    if (name.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return false;
    // A text such as "AB12" has the right shape, so this test is what keeps a cell reference from
    // becoming a name.
    return !office::ParseCellRef(name);
}

// Gives false with the workbook untouched when the name is not valid or the reference resolves to
// nothing. The stored text starts with "=", but resolve gets it without.
bool addName(office::Workbook &book, const QString &sheet, const QString &name, QString refersTo)
{
    if (!refersTo.startsWith(u'='))
        refersTo.prepend(u'=');
    if (!isValidName(name) || !book.resolve(refersTo.mid(1)))
        return false;
    book.setName({name, refersTo, sheet});
    return true;
}

// Writes the rows at the output's corner: a header row of field names, then the records.
void writeRows(const office::Range &output, const ado::Recordset &rs, bool header)
{
    const int first = header ? 2 : 1;
    if (header) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            output.setValue(1, i + 1, rs.fields()[i].name);
    }
    for (qsizetype r = 0; r < rs.rows().size(); ++r) {
        const QVariantList &row = rs.rows()[r];
        for (int c = 0; c < rs.fieldCount(); ++c) {
            QVariant v = row.value(c);
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                v = v.toDouble();
            output.setValue(first + int(r), c + 1, v);
        }
    }
}

// The positions count columns from 0: under a header, position 0 puts the number of record 3 into
// row 4, column 1. Runs after writeRows, which fills the same cells.
void numberRecords(const office::Range &output, int records, bool header, const QList<int> &positions)
{
    for (int r = 1; r <= records; ++r) {
        for (int p : positions)
            output.setValue(r + (header ? 1 : 0), p + 1, double(r));
    }
}

office::Range outputOf(const office::Range &target, int rows, int columns)
{
    office::Range out = target;
    out.area.rows = std::max(rows, 1);
    out.area.columns = std::max(columns, 1);
    return out;
}

// The result at the target: the target row takes the first row written, the rest go into cells
// inserted below it; the target becomes the whole result, named when a name is given, with its
// RECNO() columns numbered.
void placeResult(office::Range &target, const ado::Recordset &rs, const QString &name, bool header, const QList<int> &recNo)
{
    // With a header and 5 records there are 6 rows: the target row takes one and 5 are inserted
    // below it. The insertion comes before the writing, otherwise the rows would land on whatever
    // stands under the target.
    const int rows = (header ? 1 : 0) + rs.RecordCount();
    if (rows > 1)
        target.sheet()->insertShiftDown({target.area.sheet, target.area.row + 1, target.area.column, rows - 1, rs.fieldCount()});
    const office::Range output = outputOf(target, rows, rs.fieldCount());
    writeRows(output, rs, header);
    target = output;
    if (!name.isEmpty())
        CreateName(*target.book, QString(), name, RangeAddress(output, true));
    numberRecords(output, rs.RecordCount(), header, recNo);
}

} // namespace

// Reopens the shared connection only when it is closed or its name differs from connText. The
// answer counts records without the header, so an empty result also gives 0 although its header
// was written.
int RunSqlA(office::Range &ATarget, const QString &ASQL, const QString &AConnection, const QString &AName, bool AHeader)
{
    if (!ATarget.isValid())
        return 0;
    try {
        office::Workbook &book = *ATarget.book;
        QString connText = AConnection.toUpper();
        if (connText.isEmpty())
            connText = book.fullName();
        AdoConnection shared = SharedConnection();
        const bool open = shared && shared->State() == ado::adStateOpen;
        if (!open || SharedDatabaseName() != connText) {
            if (open)
                shared->Close();
            // The new connection is stored under the old name first and gets connText as its name
            // only once it is known to be open. After a failed opening the next call finds no open
            // connection and tries again.
            shared = OpenConnText(connText, QString());
            SetSharedConnection(shared, SharedDatabaseName());
        }
        if (!shared || shared->State() != ado::adStateOpen)
            return 0;
        SetSharedConnection(shared, connText);
        QString sql = ASQL;
        QList<int> recNo;
        ApplyRecNo(sql, recNo);
        // GetLastSourceKind is read after the connection is settled, because opening a source
        // changes it.
        sql = ConvertRangeFunc(ATarget, sql, true, GetLastSourceKind());
        AdoRecordset rs = GetRS(sql, shared);
        if (!rs || rs->State() != ado::adStateOpen)
            return 0;
        const int records = rs->RecordCount();
        placeResult(ATarget, *rs, AName, AHeader, recNo);
        rs->Close();
        return records;
    } catch (const qor::Error &) {
        return 0;
    }
}

namespace {

void showQueryError(const qor::Error &e)
{
    const long code = dynamic_cast<const ado::Error *>(&e) ? static_cast<const ado::Error &>(e).hresult() : ado::kEFail;
    ui::MessageBoxW(0, QStringLiteral("Error %1: %2").arg(code).arg(MaskConnString(e.text())), QStringLiteral("RunSqlW"), 0);
}

// A kept query's run: the SQL with each RANGE call read from its cell now, run on a connection
// of its own; the rows replace the last run's, cells being inserted below when there are more of
// them so that nothing under the result is overwritten. The result's names follow it.
struct KeptQueryRun
{
    QString sql;   // RECNO() applied, RANGE calls kept
    QString odbcText;
    TDataSourceKind kind;
    bool header;
    QList<int> recNo;
    QString name;  // the caller's name for the result; empty when none

    // The old rows are cleared only after the query has answered: if the connection or the SQL
    // fails, the error is shown and the last result stays in the sheet.
    void operator()(office::Workbook &book, office::QueryTable &table) const
    {
        office::Range host{&book, table.result};
        if (!host.isValid())
            return;
        try {
            auto connection = std::make_shared<ado::Connection>();
            connection->Open(odbcText);
            AdoRecordset rs = GetRS(ConvertRangeFunc(host, sql, true, kind), connection);
            const int rows = (header ? 1 : 0) + rs->RecordCount();
            office::Worksheet *sheet = host.sheet();
            sheet->clear(table.result);
            // If the last run gave 4 rows and this one gives 7, 3 rows are inserted right below
            // the old 4, as wide as the wider result. With fewer rows nothing moves up.
            if (rows > table.result.rows)
                sheet->insertShiftDown({table.result.sheet, table.result.row + table.result.rows, table.result.column,
                                        rows - table.result.rows, std::max(rs->fieldCount(), table.result.columns)});
            const office::Range output = outputOf(host, rows, rs->fieldCount());
            writeRows(output, *rs, header);
            numberRecords(output, rs->RecordCount(), header, recNo);
            table.result = output.area;
            const QString address = RangeAddress(output, true);
            CreateName(book, table.result.sheet, table.name, address);
            if (!name.isEmpty())
                CreateName(book, QString(), name, address);
        } catch (const qor::Error &e) {
            showQueryError(e);
        }
    }
};

// A kept query read back from a workbook file runs as it ran before it was saved.
const bool keptQueriesRunAgain = [] {
    office::SetQueryRefreshMaker([](const office::QueryTable &t) -> office::QueryRefresh {
        // The values go in by position, so this line and the one in keepQuery depend on the field
        // order of KeptQueryRun. With an empty last value only the table's own name is renewed.
        return KeptQueryRun{t.sourceSql, t.connection, TDataSourceKind(t.kind), t.header, t.numbered, QString()};
    });
    return true;
}();

// The query kept at the target, bound to the cells its RANGE calls name, and run.
int keepQuery(office::Range &target, const QString &sql, const QString &odbcText, TDataSourceKind kind, const QString &name,
              bool header, const QList<int> &recNo)
{
    office::Workbook &book = *target.book;
    QString paramSql = sql;
    QStringList references;
    QList<int> types;
    GetRangeFromSql(target, kind, paramSql, references, types, false);
    // A query already kept at the target cell is reused with new settings, so a second call does
    // not stack another one there.
    office::QueryTable *table = book.queryTableAt(target.area.sheet, target.area.row, target.area.column);
    if (!table) {
        office::QueryTable made;
        made.name = QStringLiteral("ZentabQueryTable_ExternalData_%1").arg(book.queryTables().size() + 1);
        made.result = target.area;
        // A new table starts as a single cell, and the first run makes room for the rest: 6 rows
        // mean 5 inserted below.
        made.result.rows = made.result.columns = 1;
        table = &book.addQueryTable(std::move(made));
    }
    table->connection = odbcText;
    table->commandText = paramSql;
    table->parameters.clear();
    for (qsizetype i = 0; i < references.size(); ++i) {
        // A reference with a call or an operator in it gets no parameter. The numbers follow the
        // place in the list, so a skipped second entry leaves Range1 and Range3.
        if (!StrIsExcelName(references[i]))
            continue;
        if (const std::optional<office::CellArea> cell = RangeArgArea(target, references[i]))
            table->parameters.append({QStringLiteral("ZentabParam_Range%1").arg(i + 1), *cell, types.value(i), true});
    }
    table->sourceSql = sql;
    table->kind = kind;
    table->header = header;
    table->numbered = recNo;
    // The refresh is set before runQuery, and the area is read back after it, because a run
    // changes table.result.
    table->refresh = KeptQueryRun{sql, odbcText, kind, header, recNo, name};
    book.runQuery(*table);
    target.area = table->result;
    return target.area.rows;
}

} // namespace

int RunSqlW(office::Range &ATarget, const QString &ASQL, const QString &AConnection, const QString &AName, bool AHeader,
            bool AUseParameters)
{
    if (!ATarget.isValid())
        return 0;
    office::Workbook &book = *ATarget.book;
    const QString connText = AConnection.isEmpty() ? book.fullName() : AConnection;
    QString odbcText;
    const TDataSourceKind kind = BuildConnString(connText, odbcText, QString(), true);
    if (kind == dskSQLServer)
        CreateSqlServerDsn(GetServer(), QStringLiteral("ODBCSQLSERVER"), QStringLiteral("ODBC SQLServer DO NOT DELETE"),
                           GetSvrDatabase(), IsAuthSvrWinNT(), 1);
    QString sql = ASQL;
    QList<int> recNo;
    ApplyRecNo(sql, recNo);
    // A kept query receives the SQL with its RANGE calls, so that each run reads the cells again.
    if (AUseParameters)
        return keepQuery(ATarget, sql, odbcText, kind, AName, AHeader, recNo);
    sql = ConvertRangeFunc(ATarget, sql, true, kind);
    try {
        auto connection = std::make_shared<ado::Connection>();
        connection->Open(odbcText);
        AdoRecordset rs = GetRS(sql, connection);
        placeResult(ATarget, *rs, AName, AHeader, recNo);
        return ATarget.area.rows;
    } catch (const qor::Error &e) {
        showQueryError(e);
    }
    return 0;
}

void CreateName(office::Workbook &ABook, const QString &ASheet, const QString &AName, const QString &ARefersTo)
{
    if (AName.isEmpty() || AName.contains(u' '))
        return;
    addName(ABook, ASheet, AName, u'=' + ARefersTo);
}

void AddName(office::Workbook &ABook, const QString &AName, const QString &ARefersTo)
{
    if (AName.isEmpty() || AName.contains(u' '))
        return;
    if (addName(ABook, QString(), AName, ARefersTo))
        return;
    // The name and the reference are filled in by one arg call, so a "%3" inside the name is not
    // taken for a place marker.
    const QString text = QStringLiteral("%1: The name that you entered is not valid.\r\nTên \"%2\" đặt cho vùng \"%3\" bị lỗi.")
                             .arg(kNameNotValid)
                             .arg(AName, ARefersTo);
    ui::MessageBoxW(0, text, QStringLiteral("Name is not valid - Lỗi đặt tên"), kErrorIcon);
}

// removeName takes the name before the sheet, the reverse of the order here.
void DeleleName(office::Workbook &ABook, const QString &ASheet, const QString &AName) { ABook.removeName(AName, ASheet); }

void CreateAutoNames(const office::Range &ARange, const QStringList &ANames, const QString &APrefix, const QString &AColumnPrefix,
                     bool AHeader)
{
    if (!ARange.isValid())
        return;
    const bool hasList = !ANames.isEmpty();
    QString prefix = APrefix;
    prefix.replace(u' ', u'_');
    if (!prefix.isEmpty())
        AddName(*ARange.book, prefix, RangeAddress(ARange, true));
    QString columnPrefix = AColumnPrefix;
    if (!hasList && columnPrefix.isEmpty())
        columnPrefix = prefix;
    for (int c = 1; c <= ARange.area.columns; ++c) {
        office::Range column = ARange;
        column.area.column += c - 1;
        column.area.columns = 1;
        // With a list the name covers the data only: a column of rows 1 to 5 is named for rows 2
        // to 5.
        if (AHeader && hasList && column.area.rows > 1) {
            column.area.row += 1;
            column.area.rows -= 1;
        }
        QString name;
        if (hasList) {
            // A column the list has no entry for is named as without a list.
            if (c <= ANames.size())
                name = columnPrefix + ANames[c - 1];
            else
                name = columnPrefix.size() < 4 ? QStringLiteral("%1_%2").arg(columnPrefix, QString::number(c)) : columnPrefix + QString::number(c);
        } else {
            // A short prefix and a number could read as a cell: "Q" and 1 would give Q1, so the
            // name is Q_1. Column letters end at XFD, so four characters, as in Data1, need no
            // underscore.
            name = columnPrefix.size() < 4 ? QStringLiteral("%1_%2").arg(columnPrefix, QString::number(c)) : columnPrefix + QString::number(c);
        }
        name.replace(u' ', u'_');
        AddName(*ARange.book, name, RangeAddress(column, true));
    }
}

void CreateAutoNames(const office::Range &ARange, const ado::Recordset &AFields, const QString &APrefix,
                     const QString &AColumnPrefix, bool AHeader)
{
    QStringList names;
    for (const ado::Field &f : AFields.fields())
        names.append(f.name);
    CreateAutoNames(ARange, names, APrefix, AColumnPrefix, AHeader);
}

// keepQuery uses it to tell a bare reference from an expression: "Sheet1!A1:B2" passes,
// "OFFSET(A1,1,0)" fails at its first bracket. An empty text passes.
bool StrIsExcelName(const QString &AText)
{
    for (const QChar c : AText) {
        if (QStringLiteral("#%&(),/;<=>?@\\^").contains(c))
            return false;
    }
    return true;
}
