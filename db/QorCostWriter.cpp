#include "db/QorCostWriter.h"

#include "db/QorCostRows.h"
#include "db/QorCostSql.h"
#include "platform/core/QorError.h"
#include "platform/dac/LocalRows.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <limits>


bool CostLinesAsLocalRows = true;
// The server first gathers what a joined UPDATE will write in a table of its own, which it keeps
// in memory up to its tmp_table_size (16 MiB unless set) and otherwise writes to disk: a million
// lines in one UPDATE took 2.6 times as long as in ten. At about 100 bytes a line, this many stay
// in memory.
int CostLinesPerUpdate = 100000;

namespace {

constexpr int kRowsPerStatement = 5000;
// Up to this many lines are written each by an UPDATE of its own, without the scratch table: a
// save's recalculation changes a few.
constexpr qint64 kLinesUpdatedEach = 50;
// Rows loaded at a time. Each load goes into the scratch table's key in the order of the lines'
// IDs, and a second load falls between the rows of the first all over the table, splitting its
// pages: a million lines of some 70 bytes each still go in one.
constexpr int kRowsPerLoad = 1000000;

const QString kLineColumns = QStringLiteral("ID, UNITCOST, COST_BALANCE, QTY_BALANCE, AMOUNT, AMOUNT2");

void appendValue(QByteArray &row, const std::optional<TQorDecimal> &v)
{
    row += '\t';
    if (v)
        AppendDecimalText(row, *v);
    else
        row += "\\N";
}

// Servers that do not take local rows: local_infile off, or the statement not allowed at all.
bool refusesLocalRows(const dac::DbError &e)
{
    return e.code() == 1148 /* not allowed with this version */ || e.code() == 3948 /* disabled (MySQL) */
        || e.code() == 4166 /* capability disabled (MariaDB) */;
}

// Sends the rows as INSERT statements of kRowsPerStatement rows each.
template <typename MakeSql>
void insertInChunks(TQorConnection &cnn, QStringList &rows, MakeSql makeSql)
{
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerStatement)
        cnn.ExecuteDirect(makeSql(rows.mid(from, kRowsPerStatement)));
    rows.clear();
}

} // namespace

TCostLineWriter::TCostLineWriter(TQorConnection &AConnection)
    : FConnection(AConnection), FLocalRowsRefused(!CostLinesAsLocalRows)
{
}

TCostLineWriter::~TCostLineWriter()
{
    if (FTable.isEmpty())
        return;
    try {
        FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    } catch (const std::exception &) {
        // The session keeps a scratch table until it ends; nothing of the caller's depends on it.
    }
}

// The scratch table is made when rows first go to the server, not for a save's few lines.
void TCostLineWriter::MakeTable()
{
    if (!FTable.isEmpty())
        return;
    FTable = ScratchTableName(QStringLiteral("qor_cost_lines"));
    FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    FConnection.ExecuteDirect(QStringLiteral("CREATE TEMPORARY TABLE %1 (ID INT NOT NULL PRIMARY KEY, "
                                             "UNITCOST DECIMAL(30,9) NULL, COST_BALANCE DECIMAL(30,9) NULL, "
                                             "QTY_BALANCE DECIMAL(30,9) NULL, AMOUNT DECIMAL(30,9) NULL, "
                                             "AMOUNT2 DECIMAL(30,9) NULL)")
                                  .arg(FTable));
}

void TCostLineWriter::Add(int ALineID, const TValues &AValues)
{
    FIDs.push_back(ALineID);
    FRows += QByteArray::number(ALineID);
    appendValue(FRows, AValues.UnitCost);
    appendValue(FRows, AValues.CostBalance);
    appendValue(FRows, AValues.QtyBalance);
    appendValue(FRows, AValues.Amount);
    appendValue(FRows, AValues.Amount2);
    FRows += '\n';
    if (++FRowCount >= kRowsPerLoad)
        SendRows();
}

// The rows in the order of their lines' IDs, each line's first row first: loaded in the order of
// the table's key, each row goes next to the one before it instead of into a page anywhere in the
// table.
void TCostLineWriter::SortRows()
{
    std::vector<std::pair<int, qsizetype>> rows; // each row's line ID and where it starts
    rows.reserve(size_t(FRowCount));
    for (qsizetype start = 0; start < FRows.size(); start = FRows.indexOf('\n', start) + 1)
        rows.emplace_back(std::atoi(FRows.constData() + start), start);
    const auto byLine = [](const auto &a, const auto &b) { return a.first < b.first; };
    if (std::is_sorted(rows.begin(), rows.end(), byLine))
        return;
    std::stable_sort(rows.begin(), rows.end(), byLine);
    QByteArray sorted;
    sorted.reserve(FRows.size());
    for (const auto &[id, start] : rows) {
        const qsizetype end = FRows.indexOf('\n', start);
        sorted.append(FRows.constData() + start, end + 1 - start);
    }
    FRows = std::move(sorted);
}

void TCostLineWriter::SendRows()
{
    if (FRowCount == 0)
        return;
    MakeTable();
    SortRows();
    if (FCarried) {
        FConnection.ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(FTable));
        FCarried = false;
    }
    if (!FLocalRowsRefused) {
        try {
            dac::LoadLocalRows(FConnection.Native(),
                               QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE %2 (%3)")
                                   .arg(QLatin1String(dac::kLocalRowsName), FTable, kLineColumns),
                               FRows);
        } catch (const dac::DbError &e) {
            if (!refusesLocalRows(e))
                throw;
            FLocalRowsRefused = true;
        }
    }
    if (FLocalRowsRefused)
        InsertRows();
    FPending += FRowCount;
    FRows.clear();
    FRowCount = 0;
}

// The same rows as many-row INSERTs: each tab-separated line becomes a tuple of its values.
void TCostLineWriter::InsertRows()
{
    QStringList tuples;
    for (const QByteArray &line : FRows.split('\n')) {
        if (line.isEmpty())
            continue;
        QByteArray tuple = '(' + line + ')';
        tuple.replace('\t', ',').replace("\\N", "NULL");
        tuples << QString::fromLatin1(tuple);
    }
    insertInChunks(FConnection, tuples, [this](const QStringList &rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(FTable, kLineColumns) + rows.join(u',');
    });
}

// A few lines, each its own UPDATE, all in one text: the values pass through the scratch table's
// type on the way, as they do through the table, so that the lines store the same digits. A line
// added twice keeps its first values, as the table's key keeps them.
void TCostLineWriter::UpdateEach()
{
    static const char *const columns[] = {"UNITCOST", "COST_BALANCE", "QTY_BALANCE", "AMOUNT", "AMOUNT2"};
    QList<QByteArray> updates;
    QSet<QByteArray> written;
    for (const QByteArray &line : FRows.split('\n')) {
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() != 6 || written.contains(cells[0]))
            continue;
        written.insert(cells[0]);
        QByteArray set;
        for (int c = 0; c < 5; ++c) {
            if (cells[c + 1] == "\\N")
                continue;
            set += (set.isEmpty() ? "" : ", ") + QByteArray(columns[c]) + " = CAST('" + cells[c + 1]
                + "' AS DECIMAL(30,9))";
        }
        if (!set.isEmpty())
            updates << "UPDATE tblstockreceive SET " + set + " WHERE ID = " + cells[0];
    }
    // Inside a save they go with its next statement (its commit, as a rule), and count as written.
    if (!updates.isEmpty() && FConnection.InTransaction()) {
        FConnection.ExecuteWithNext(QString::fromLatin1(updates.join(';')));
        FChanged += int(updates.size());
    } else if (!updates.isEmpty()) {
        FChanged += FConnection.ExecuteDirect(QString::fromLatin1(updates.join(';')));
    }
    FRows.clear();
    FRowCount = 0;
    FIDs.clear();
}

int TCostLineWriter::Flush(const std::function<void(int ALastLineID)> &ABeforeRange)
{
    if (FTable.isEmpty() && FRowCount <= kLinesUpdatedEach) {
        UpdateEach();
        return FChanged;
    }
    SendRows();
    if (FPending == 0)
        return FChanged;
    // The lines go in ranges of their IDs, each UPDATE walking its own part of the table in ID
    // order and touching each page once.
    std::sort(FIDs.begin(), FIDs.end());
    const qsizetype perUpdate = std::max(1, CostLinesPerUpdate);
    for (qsizetype from = 0; from < qsizetype(FIDs.size()); from += perUpdate) {
        const qsizetype last = std::min(from + perUpdate, qsizetype(FIDs.size())) - 1;
        if (ABeforeRange)
            ABeforeRange(FIDs[size_t(last)]);
        FChanged += FConnection.ExecuteDirect(
            QStringLiteral("UPDATE tblstockreceive i INNER JOIN %1 t ON i.ID = t.ID SET "
                           "i.UNITCOST = ifnull(t.UNITCOST, i.UNITCOST), "
                           "i.COST_BALANCE = ifnull(t.COST_BALANCE, i.COST_BALANCE), "
                           "i.QTY_BALANCE = ifnull(t.QTY_BALANCE, i.QTY_BALANCE), "
                           "i.AMOUNT = ifnull(t.AMOUNT, i.AMOUNT), i.AMOUNT2 = ifnull(t.AMOUNT2, i.AMOUNT2) "
                           "WHERE t.ID BETWEEN %2 AND %3")
                .arg(FTable)
                .arg(FIDs[size_t(from)])
                .arg(FIDs[size_t(last)]));
    }
    FIDs.clear();
    FPending = 0;
    FCarried = true; // emptied before more rows go in
    return FChanged;
}

// The walk goes item by item and each item's lines lie all over the table, so every load visits
// the pages of the whole table (the lines its rows name, the places in the keys of the cost
// items): the fewer loads, the fewer visits. A million rows (some 50 MB) are held at most,
// whatever the size of the company.
int CostItemsPerLoad = 1000000;

TCostItemInserter::TCostItemInserter(TQorConnection &AConnection)
    : FConnection(AConnection), FLocalRowsRefused(!CostLinesAsLocalRows)
{
}

void TCostItemInserter::Add(const TRow &ARow)
{
    FRows.push_back(ARow);
    if (qsizetype(FRows.size()) >= std::max(1, CostItemsPerLoad))
        Flush();
}

void TCostItemInserter::WriteUpTo(int ALastLineID)
{
    const auto byLine = [](const TRow &a, const TRow &b) { return a.LineID < b.LineID; };
    // Stable: a line's items keep the order it took its batches in, which their IDs show. Sorted
    // once, when the first rows go.
    if (FWritten == 0 && !std::is_sorted(FRows.begin(), FRows.end(), byLine))
        std::stable_sort(FRows.begin(), FRows.end(), byLine);
    const auto end = std::upper_bound(FRows.begin() + qsizetype(FWritten), FRows.end(), ALastLineID,
                                      [](int line, const TRow &row) { return line < row.LineID; });
    const std::span<const TRow> rows(FRows.data() + FWritten, size_t(end - FRows.begin()) - FWritten);
    if (!rows.empty() && !FLocalRowsRefused)
        Load(rows);
    if (!rows.empty() && FLocalRowsRefused)
        Insert(rows);
    FWritten += rows.size();
    if (FWritten == FRows.size()) {
        FRows.clear();
        FWritten = 0;
    }
}

void TCostItemInserter::Flush() { WriteUpTo(std::numeric_limits<int>::max()); }

// A row that a local load passes over (it takes every row as with IGNORE) would be a cost item
// lost without a word: every row must be written, and cleanly.
void TCostItemInserter::Load(std::span<const TRow> ARows)
{
    QByteArray text;
    const auto appendID = [&text](int id) {
        if (id == 0)
            text += "\\N";
        else
            text += QByteArray::number(id);
    };
    for (const TRow &row : ARows) {
        appendID(row.FromInvoiceID);
        text += '\t';
        appendID(row.ItemID);
        text += '\t';
        AppendDecimalText(text, row.Qty);
        text += '\t';
        AppendDecimalText(text, row.Cost);
        text += '\t';
        appendID(row.InvoiceID);
        text += '\t';
        appendID(row.LineID);
        text += '\n';
    }
    dac::ExecResult result;
    try {
        result = dac::LoadLocalRows(FConnection.Native(),
                                    QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE tblcositems "
                                                   "(FROM_INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, INVOICEHEADER_ID, "
                                                   "STOCKRECEIVE_ID)")
                                        .arg(QLatin1String(dac::kLocalRowsName)),
                                    text);
    } catch (const dac::DbError &e) {
        if (!refusesLocalRows(e))
            throw;
        FLocalRowsRefused = true;
        return;
    }
    if (result.affected != qint64(ARows.size()) || result.warnedWrites > 0)
        throw qor::Error(QStringLiteral("Không ghi được đủ chi tiết giá vốn: ghi được %1 trên %2 dòng.")
                             .arg(result.affected)
                             .arg(ARows.size()));
}

void TCostItemInserter::Insert(std::span<const TRow> ARows)
{
    QStringList rows;
    rows.reserve(qsizetype(ARows.size()));
    for (const TRow &row : ARows)
        rows << qorcost::CostItemRow(row.FromInvoiceID, row.ItemID, row.Qty, row.Cost, row.InvoiceID, row.LineID);
    insertInChunks(FConnection, rows, qorcost::InsertCostItemsSql);
}
