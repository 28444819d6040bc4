#pragma once
// Reads the cells and defined names of an .xlsx/.xlsm workbook. The file is untrusted: a file
// over the size limit, a package that would expand beyond the expansion limit, a sheet whose
// declared or filled extent passes the sheet limits, and a damaged package are refused with
// qor::Error naming the file. Cells are kept sparsely, one entry per filled cell, so a few cells
// far apart cost no more than a few cells side by side. Values come back typed: text as QString,
// numbers as double, booleans as bool, errors ("#N/A") as QString, empty cells absent. Date
// cells stay numbers (serial days), as the file stores them; DateFromSerial() converts them.
// Packages are read with minizip, the zip library that libxlsxwriter writes with: QuaZip exports
// minizip's symbols under the same names, so the two in one process break each other.
#include "platform/core/QorError.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace xlsx {

struct XlsxLimits
{
    qint64 MaxFileBytes = 200ll * 1024 * 1024;
    // What a desktop handles: the XML of a workbook of about a million cells.
    qint64 MaxExpandedBytes = 64ll * 1024 * 1024;
    // A sheet is refused when the area from A1 to its last cell, as its dimension element
    // declares it or as its filled cells reach, passes these: the file format's own row and
    // column limits, and a cell count that the callers can walk cell by cell (they copy a
    // sheet's whole area into a table or a new workbook) without exhausting the machine. The
    // workbook as a whole holds no more filled cells (nor shared strings) than MaxCells either.
    qint64 MaxRows = 1048576;
    qint64 MaxColumns = 16384;
    qint64 MaxCells = 1'000'000;
    // Every part of the package is kept as read (Parts()), so that a save can write back what
    // it did not change byte for byte.
    bool KeepParts = false;
    // Told how far the read is, done of total in expanded bytes of the shared strings and the
    // sheets: after each of them and every few thousand cells or strings within one, so that a
    // read stopped here stops in bounded time. Answering false stops the read with ReadCancelled.
    std::function<bool(qint64 done, qint64 total)> Progress;
};

// A part of the package: its name ("xl/worksheets/sheet1.xml") and its bytes, expanded.
struct XlsxPart
{
    QString Name;
    QByteArray Bytes;
};

struct XlsxSheet
{
    struct Entry
    {
        QVariant Value;
        // The number format when it is other than General ("dd/mm/yyyy", "#,##0").
        QString Format;
    };
    QString Name;
    // The part that holds the sheet's cells ("xl/worksheets/sheet1.xml").
    QString Part;
    // The filled cells by (row, column) from 0; empty cells are absent.
    std::map<std::pair<int, int>, Entry> Cells;
    QVariant Cell(int row, int col) const;      // QVariant() when empty
    QString Format(int row, int col) const;
    int RowCount() const { return m_rows; }     // the last filled row + 1
    int ColumnCount() const { return m_columns; }
    // Fills a cell (the reader's; a later value of the same cell wins).
    void Put(int row, int col, const QVariant &value, const QString &format);

private:
    int m_rows = 0;
    int m_columns = 0;
};

// Raises when the area from A1 to the row and column (counted from 1) passes a sheet's limits,
// naming the sheet and the file.
void CheckSheetExtent(qint64 rows, qint64 columns, const XlsxLimits &limits, const QString &path, const QString &sheet);

// The message of a workbook that holds more cells than the limit.
QString TooManyCellsText(const QString &path, qint64 maxCells);

class XlsxWorkbook
{
public:
    static XlsxWorkbook Read(const QString &path, const XlsxLimits &limits = {});

    QStringList SheetNames() const;
    const std::vector<XlsxSheet> &Sheets() const { return m_sheets; }
    const XlsxSheet &Sheet(const QString &name) const;   // raises when there is no such sheet
    // Defined names as the file stores them: name -> "Sheet1!$A$1:$C$10" (no leading '=').
    const QHash<QString, QString> &DefinedNames() const { return m_names; }
    // The names that belong to one sheet, each with the sheet's position (from 0) and its text
    // as stored; a name several sheets declare appears once for each.
    struct LocalName
    {
        QString Name;
        int SheetIndex = 0;
        QString Text;
    };
    const std::vector<LocalName> &LocalNames() const { return m_localNames; }
    // The package's parts in its order, when the read was asked to keep them.
    const std::vector<XlsxPart> &Parts() const { return m_parts; }
    std::vector<XlsxPart> TakeParts() { return std::move(m_parts); }

private:
    std::vector<XlsxSheet> m_sheets;
    QHash<QString, QString> m_names;
    std::vector<LocalName> m_localNames;
    std::vector<XlsxPart> m_parts;
};

// The message of a read stopped by the user.
QString CancelledReadText(const QString &path);

// A read stopped by the user through its progress: nothing of it is kept. Callers that try
// another way after a failed read let this one pass.
class ReadCancelled : public qor::Error
{
public:
    explicit ReadCancelled(const QString &path) : qor::Error(CancelledReadText(path)) {}
};

// Tells a read's progress, when it has one, how far the read of the file is; raises
// ReadCancelled when the answer is no.
void TellProgress(const std::function<bool(qint64 done, qint64 total)> &progress, const QString &path, qint64 done,
                  qint64 total);

// The number format of a built-in format number ("#,##0" for 3); empty for an unknown number.
QString BuiltInNumberFormat(int id);
// The built-in number a format has; -1 when it has none.
int BuiltInNumberFormatId(const QString &format);

// Whether a number format shows a date or a time (its day, month, year, hour or second codes
// outside quoted text and brackets).
bool IsDateFormat(const QString &format);

// Spreadsheet serial day (1900 date system, 1 = 1900-01-01 with the 1900 leap-year quirk).
QDate DateFromSerial(double serial);
double SerialFromDate(const QDate &date);

} // namespace xlsx
