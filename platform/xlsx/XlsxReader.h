#pragma once
// Reads the cells and defined names of an .xlsx/.xlsm workbook. The file is untrusted: a file
// over the size limit, a package that would expand beyond the expansion limit, and a damaged
// package are refused with qor::Error naming the file. Values come back typed: text as QString,
// numbers as double, booleans as bool, errors ("#N/A") as QString, empty cells absent. Date
// cells stay numbers (serial days), as the file stores them; DateFromSerial() converts them.
// Packages are read with minizip, the zip library that libxlsxwriter writes with: QuaZip exports
// minizip's symbols under the same names, so the two in one process break each other.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace xlsx {

struct XlsxLimits
{
    qint64 MaxFileBytes = 200ll * 1024 * 1024;
    qint64 MaxExpandedBytes = 1024ll * 1024 * 1024;
};

struct XlsxSheet
{
    QString Name;
    // Rows[r][c] from 0; rows are as long as their last written cell; QVariant() = empty.
    std::vector<std::vector<QVariant>> Rows;
    // Formats[r][c]: the number format of a cell that has one other than General ("dd/mm/yyyy",
    // "#,##0"); shorter than Rows where cells have none.
    std::vector<std::vector<QString>> Formats;
    QVariant Cell(int row, int col) const;
    QString Format(int row, int col) const;
    int RowCount() const { return int(Rows.size()); }
};

class XlsxWorkbook
{
public:
    static XlsxWorkbook Read(const QString &path, const XlsxLimits &limits = {});

    QStringList SheetNames() const;
    const std::vector<XlsxSheet> &Sheets() const { return m_sheets; }
    const XlsxSheet &Sheet(const QString &name) const;   // raises when there is no such sheet
    // Defined names as the file stores them: name -> "Sheet1!$A$1:$C$10" (no leading '=').
    const QHash<QString, QString> &DefinedNames() const { return m_names; }

private:
    std::vector<XlsxSheet> m_sheets;
    QHash<QString, QString> m_names;
};

// Whether a number format shows a date or a time (its day, month, year, hour or second codes
// outside quoted text and brackets).
bool IsDateFormat(const QString &format);

// Spreadsheet serial day (1900 date system, 1 = 1900-01-01 with the 1900 leap-year quirk).
QDate DateFromSerial(double serial);
double SerialFromDate(const QDate &date);

} // namespace xlsx
