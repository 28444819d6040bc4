#pragma once
// Writes an .xlsx workbook: sheets of text, numbers, dates and booleans, column widths and
// defined names. Numbers are written as numbers (never as text) so that the spreadsheet can sum
// them. Every failure of the underlying writer raises qor::Error with the file named; Close()
// reports whether the file really reached the disk.
#include <QDate>
#include <QDateTime>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

class XlsxWriter
{
public:
    explicit XlsxWriter(const QString &path);
    ~XlsxWriter();   // closes quietly when Close() was not called
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // Adds a sheet and makes it the one written to; returns its index from 0.
    // Names longer than 31 characters or holding []:*?/\ are made valid.
    int AddSheet(const QString &name);

    // Rows and columns count from 0.
    void WriteText(int row, int col, const QString &text);
    // numberFormat is a spreadsheet format such as "#,##0" or "#,##0.00"; empty = General.
    void WriteNumber(int row, int col, double value, const QString &numberFormat = {});
    void WriteDate(int row, int col, const QDate &date, const QString &format = QStringLiteral("dd/mm/yyyy"));
    void WriteDateTime(int row, int col, const QDateTime &value,
                       const QString &format = QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    void WriteBool(int row, int col, bool value);
    void WriteBlank(int row, int col);
    // A formula ("=SUM(H12:H14)"); the spreadsheet works out its value when it opens the file.
    void WriteFormula(int row, int col, const QString &formula);
    // The text over the merged range, centred across and down, not wrapped.
    void MergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString &text);
    void SetBold(bool bold);   // for the cells written after it (header rows)
    void SetAlignRight(bool right);   // for the cells written after it
    void SetColumnWidth(int col, double characters);
    // The sheet printed on A4 as one page wide (as many pages down as its rows need), across the
    // paper when landscape.
    void PrintOnePageWide(bool landscape);
    // A workbook-wide name, e.g. DefineName("DuLieu", "=Sheet1!$A$1:$C$10").
    void DefineName(const QString &name, const QString &formula);

    void Close();   // raises when the file cannot be written

private:
    lxw_format *Format(const QString &numberFormat);
    void Check(int error, const char *what) const;
    QString m_path;
    QByteArray m_pathUtf8;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    bool m_bold = false;
    bool m_right = false;
    struct Formats;
    Formats *m_formats = nullptr;
};

} // namespace xlsx
