#pragma once
// A workbook read into an in-memory SQLite database, so that SQL written for the spreadsheet
// driver runs over it: one table per sheet named "Sheet1$" (written [Sheet1$] in queries), one
// per defined name, and one per range named in a query as [Sheet1$A1:C9]. With a header, the
// first row of each area names the columns (empty names become F1, F2 ...); without, all rows
// are data and the columns are F1, F2 ... Each column's type is taken from its first eight
// data rows (number, date, yes/no or text, the most frequent; text on a tie). Each cell keeps its
// own value: a text in a number or date column reads as that text, never as nothing, so that a
// reader can name the cell it cannot use. A text column reads every cell as its text.
// Date literals of the form #MM/dd/yy# in a query are read as dates. The tables, and the rows of
// each query, hold at most maxBytes of cell values (a text as its UTF-8 bytes, any other value as
// 8): a text that many cells share in the workbook is a copy per cell here.
#include "platform/ado/Connection.h"

#include <functional>

struct sqlite3;

#include <optional>

namespace ado {

// How a cell of another kind than its column is kept: a number cell in a text column becomes the
// text WriteNumber gives, a text cell in a number column the number ReadNumber reads from it (a
// text it reads no number from stays that text, never read as a number by SQLite's own rules).
// The program gives the codec a person reads and types numbers with; unset, '.' is the decimal
// mark.
struct SheetCellNumbers
{
    std::function<std::optional<double>(const QString &)> ReadNumber;
    std::function<QString(double)> WriteNumber;
};
void SetSheetCellNumbers(SheetCellNumbers ANumbers);

class SheetDatabase final : public Backend
{
public:
    // The progress, when given, is told how many of the cells are loaded every few thousand
    // cells; answering false stops the load with xlsx::ReadCancelled.
    SheetDatabase(std::unique_ptr<office::Workbook> book, bool header,
                  qint64 maxBytes = office::ReadLimits().maxTableBytes,
                  const std::function<bool(qint64 done, qint64 total)> &progress = {});
    ~SheetDatabase() override;

    Recordset query(const QString &sql) override;

    // The query with the spreadsheet driver's date literals written for SQLite.
    static QString RewriteDateLiterals(const QString &sql);

private:
    // Opens the memory database and loads the workbook's tables.
    void load();
    void loadArea(const QString &table, const office::CellArea &area);
    void loadRangeTables(const QString &sql);
    void exec(const QString &sql);
    // Counts bytes against the limit; raises once they pass it.
    void take(qint64 &held, qint64 bytes) const;

    std::unique_ptr<office::Workbook> m_book;
    bool m_header;
    qint64 m_maxBytes;
    qint64 m_tableBytes = 0;
    // While the workbook's tables are loaded: the progress and the cells loaded of all.
    std::function<bool(qint64, qint64)> m_progress;
    qint64 m_loaded = 0;
    qint64 m_toLoad = 0;
    sqlite3 *m_db = nullptr;
};

} // namespace ado
