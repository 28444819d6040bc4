#pragma once
// A workbook held in memory: its sheets of cells, its defined names and the file it came from.
// It stands where the program otherwise drives a spreadsheet program: queries read it, results
// are written into it, and it is read from and saved to files (.xlsx, .xlsm, .xls read only,
// .csv). Rows and columns count from 1.
//
// A cell holds a QVariant: empty, QString, double, bool, QDate, QDateTime or a CellError.
#include "platform/office/CellRef.h"
#include "platform/office/QueryTable.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace office {

// A cell that shows an error (#DIV/0! ...), by its 32-bit error code.
struct CellError
{
    int code = 0;
    bool operator==(const CellError &other) const { return code == other.code; }
};

// Limits on a workbook file read from outside, what a desktop handles: a file over
// maxFileBytes, a packed file that unpacks beyond maxExpandedBytes, or one that holds more than
// maxCells filled cells, is refused before its cells take the memory.
struct ReadLimits
{
    qint64 maxFileBytes = 64LL * 1024 * 1024;
    qint64 maxExpandedBytes = 64LL * 1024 * 1024;
    qint64 maxCells = 1'000'000;
    // What the cells may take once copied out of the workbook, as the tables queries run over
    // and as a query's rows: a text many cells share is counted once per cell.
    qint64 maxTableBytes = 64LL * 1024 * 1024;
    // Told how far the read is (done of total, in a unit of the file's reader: a display shows the
    // share), at each sheet's end and every so many cells within one; answering false stops the
    // read with xlsx::ReadCancelled and nothing of it is kept.
    std::function<bool(qint64 done, qint64 total)> progress;
};

struct PackageOrigin;

class Worksheet
{
public:
    struct Cell
    {
        QVariant value;
        QString numberFormat;
        bool operator==(const Cell &other) const = default;
    };
    using Key = std::pair<int, int>;   // row, column

    explicit Worksheet(const QString &name, Workbook *book = nullptr) : m_name(name), m_book(book) {}

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    QString numberFormat(int row, int column) const;
    void setNumberFormat(int row, int column, const QString &format);

    // The used extent: the last row and column that hold a value (0 when empty).
    int lastRow() const;
    int lastColumn() const;

    // The area from the first to the last row and column that hold a value; none when empty.
    std::optional<CellArea> usedArea() const;

    // Inserts a block of empty cells at the area; the cells below it in its columns move down.
    void insertShiftDown(const CellArea &area);
    // Empties the cells of the area.
    void clear(const CellArea &area);

    // The cells that hold a value or a number format, by (row, column).
    const QMap<Key, Cell> &cells() const { return m_cells; }

private:
    QString m_name;
    Workbook *m_book;   // told of every value set, for the queries that read the cell
    QMap<Key, Cell> m_cells;
};

struct DefinedName
{
    QString name;
    QString refersTo;   // "=Sheet1!$A$1:$C$9" or the R1C1 form
    QString sheet;      // the sheet the name belongs to; empty for the workbook's own names
};

class Workbook
{
public:
    Workbook() = default;
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Reads a workbook file by what it holds, whatever its name; qor::Error with a clear message for a missing,
    // damaged, too large or unknown file. The path is found without regard to letter case.
    static std::unique_ptr<Workbook> Open(const QString &path, const ReadLimits &limits = {});

    const QString &fullName() const { return m_fullName; }
    void setFullName(const QString &path) { m_fullName = path; }

    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet *sheet(int index) const { return m_sheets.at(size_t(index)).get(); }
    // A sheet by name without regard to case; nullptr when there is none.
    Worksheet *sheet(const QString &name) const;
    Worksheet *addSheet(const QString &name);
    int indexOf(const Worksheet *sheet) const;
    // Appends a copy of another workbook's sheet under the name: its cells at once and, when both
    // workbooks were read from packages, the sheet whole (formulas, styles, column widths, row
    // heights, merged areas) at the next save into the package.
    Worksheet *copySheet(const Workbook &from, int index, const QString &name);
    // The sheets copied from a package since the workbook was last saved, with their source.
    struct SheetCopy
    {
        const Worksheet *sheet = nullptr;
        std::shared_ptr<const PackageOrigin> from;
        int index = 0;   // the source sheet's position in that package
    };
    const std::vector<SheetCopy> &sheetCopies() const { return m_sheetCopies; }

    const QList<DefinedName> &names() const { return m_names; }
    // Adds or replaces a name (compared without regard to case, in the same scope).
    void setName(const DefinedName &name);
    bool removeName(const QString &name, const QString &sheet = QString());
    std::optional<DefinedName> findName(const QString &name, const QString &sheet = QString()) const;

    // The area a reference or a defined name stands for; a reference without a sheet is on
    // defaultSheet. None when it names nothing in this workbook.
    std::optional<CellArea> resolve(const QString &reference, const QString &defaultSheet = QString()) const;

    // Writes the workbook as .xlsx (the only form written); qor::Error when that fails. A
    // workbook read from a package is written into that package: only the cells, sheets and
    // names that changed are written, every other part stays as it was, byte for byte; what
    // cannot be kept so is refused, naming the part, and nothing is written.
    void Save(const QString &path);

    // The package the workbook was read from; none for a new one, or one read from another form.
    void setOrigin(std::shared_ptr<PackageOrigin> origin) { m_origin = std::move(origin); }

    // The queries kept with their results (they are not written to files).
    const std::vector<std::unique_ptr<QueryTable>> &queryTables() const { return m_queryTables; }
    QueryTable &addQueryTable(QueryTable table);
    void removeQueryTable(const QueryTable *table);
    // The query whose result starts at the cell; nullptr when none does.
    QueryTable *queryTableAt(const QString &sheet, int row, int column) const;
    // A value was set: every query a parameter of which reads the cell runs again (a query's
    // own writes start no run).
    void cellChanged(const Worksheet &sheet, int row, int column);
    // Runs the query; what it writes starts no other query.
    void runQuery(QueryTable &table);

private:
    QString m_fullName;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    QList<DefinedName> m_names;
    std::vector<std::unique_ptr<QueryTable>> m_queryTables;
    bool m_refreshing = false;
    std::shared_ptr<PackageOrigin> m_origin;
    std::vector<SheetCopy> m_sheetCopies;
};

} // namespace office

Q_DECLARE_METATYPE(office::CellError)
