/*
 * Writes a new workbook through libxlsxwriter, cell by cell, and turns the library's error codes
 * into qor::Error. Cells go to the sheet added last; a cell write, merge or page setting made
 * before AddSheet starts a sheet named Sheet1. Bold and right alignment are switches that hold for
 * later cells until changed, and together with the number format they select a shared format
 * object. The file is written on closing, so call Close last: the destructor also closes the book
 * but raises no failure. Rows and columns count from 0.
 */
#include "platform/xlsx/XlsxWriter.h"

#include "platform/core/CNumbers.h"
#include "platform/core/QorError.h"

#include <xlsxwriter.h>

#include <QSet>
#include <map>
#include <tuple>
#include <utility>

namespace xlsx {

// One format object per (number format, bold) pair: the library keeps every format it is given
// until the workbook closes, so creating one per cell would grow the file and the memory.
struct XlsxWriter::Formats
{
    std::map<std::tuple<QString, bool, bool>, lxw_format *> ByKey;
    lxw_format *Merged = nullptr;
    // Kept in lower case, since Excel takes names that differ only in case as the same.
    QSet<QString> SheetNames;
};

namespace {

// Sheet names may not hold []:*?/\ and are at most 31 characters; a clash gets a number.
QString ValidSheetName(const QString &wanted, const QSet<QString> &taken)
{
    QString name;
    for (const QChar c : wanted)
        name += QStringLiteral("[]:*?/\\").contains(c) ? QChar('_') : c;
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    name = name.left(31);
    QString candidate = name;
    // Numbers start at 2, so a second Data becomes Data (2). The name is shortened to make room: a
    // 31-character name keeps 27 characters before a 4-character suffix.
    for (int n = 2; taken.contains(candidate.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(31 - suffix.size()) + suffix;
    }
    return candidate;
}

lxw_datetime ToLxw(const QDate &d, const QTime &t)
{
    lxw_datetime v{};
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    v.hour = t.hour();
    v.min = t.minute();
    // Milliseconds become a fraction: 5 s and 250 ms give 5.25.
    v.sec = t.second() + t.msec() / 1000.0;
    return v;
}

} // namespace

XlsxWriter::XlsxWriter(const QString &path)
    : m_path(path), m_pathUtf8(path.toUtf8()), m_formats(new Formats)
{
    m_book = workbook_new(m_pathUtf8.constData());
    if (!m_book) {
        // The destructor does not run when a constructor throws, so the formats are freed here.
        delete m_formats;
        throw qor::Error(QStringLiteral("Không tạo được tệp bảng tính \"%1\".").arg(path));
    }
}

XlsxWriter::~XlsxWriter()
{
    // Still set only when Close was not called. The result is dropped because a destructor must
    // not throw.
    if (m_book) {
        const qor::CNumbersScope pointNumbers;
        workbook_close(m_book);
    }
    delete m_formats;
}

void XlsxWriter::Check(int error, const char *what) const
{
    if (error == LXW_NO_ERROR)
        return;
    // Passing the three strings to one arg call fills them in a single pass, so a percent sign in
    // the path is not taken for a placeholder.
    throw qor::Error(QStringLiteral("Lỗi ghi tệp bảng tính \"%1\" (%2): %3.")
                         .arg(m_path, QString::fromLatin1(what),
                              QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

int XlsxWriter::AddSheet(const QString &name)
{
    const QString valid = ValidSheetName(name, m_formats->SheetNames);
    const QByteArray utf8 = valid.toUtf8();
    m_sheet = workbook_add_worksheet(m_book, utf8.constData());
    if (!m_sheet)
        throw qor::Error(QStringLiteral("Không thêm được trang \"%1\" vào tệp bảng tính \"%2\".")
                             .arg(valid, m_path));
    m_formats->SheetNames.insert(valid.toLower());
    // The new sheet's index, from 0: each sheet adds one unique name, so the set's size is the
    // number of sheets.
    return m_formats->SheetNames.size() - 1;
}

void XlsxWriter::PrintOnePageWide(bool landscape)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    constexpr uint8_t A4 = 9;
    worksheet_set_paper(m_sheet, A4);
    if (landscape)
        worksheet_set_landscape(m_sheet);
    else
        worksheet_set_portrait(m_sheet);
    // One page wide; 0 lets the height run to as many pages as the rows need.
    worksheet_fit_to_pages(m_sheet, 1, 0);
}

lxw_format *XlsxWriter::Format(const QString &numberFormat)
{
    // A null format means the library's default, so plain cells add no format to the file.
    if (numberFormat.isEmpty() && !m_bold && !m_right)
        return nullptr;
    const auto key = std::make_tuple(numberFormat, m_bold, m_right);
    auto found = m_formats->ByKey.find(key);
    if (found != m_formats->ByKey.end())
        return found->second;
    lxw_format *format = workbook_add_format(m_book);
    if (!numberFormat.isEmpty())
        format_set_num_format(format, numberFormat.toUtf8().constData());
    if (m_bold)
        format_set_bold(format);
    if (m_right)
        format_set_align(format, LXW_ALIGN_RIGHT);
    m_formats->ByKey.emplace(key, format);
    return format;
}

void XlsxWriter::WriteText(int row, int col, const QString &text)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    Check(worksheet_write_string(m_sheet, row, lxw_col_t(col), text.toUtf8().constData(), Format({})),
          "text");
}

void XlsxWriter::WriteNumber(int row, int col, double value, const QString &numberFormat)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    Check(worksheet_write_number(m_sheet, row, lxw_col_t(col), value, Format(numberFormat)), "number");
}

void XlsxWriter::WriteDate(int row, int col, const QDate &date, const QString &format)
{
    if (!date.isValid())
        return WriteBlank(row, col);
    WriteDateTime(row, col, QDateTime(date, QTime(0, 0)), format);
}

void XlsxWriter::WriteDateTime(int row, int col, const QDateTime &value, const QString &format)
{
    if (!value.isValid())
        return WriteBlank(row, col);
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    lxw_datetime v = ToLxw(value.date(), value.time());
    Check(worksheet_write_datetime(m_sheet, row, lxw_col_t(col), &v, Format(format)), "date");
}

void XlsxWriter::WriteBool(int row, int col, bool value)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    Check(worksheet_write_boolean(m_sheet, row, lxw_col_t(col), value ? 1 : 0, Format({})), "bool");
}

void XlsxWriter::WriteBlank(int row, int col)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    // A blank without a format writes nothing, which is what an empty cell is.
    Check(worksheet_write_blank(m_sheet, row, lxw_col_t(col), Format({})), "blank");
}

void XlsxWriter::SetBold(bool bold)
{
    m_bold = bold;
}

void XlsxWriter::SetAlignRight(bool right)
{
    m_right = right;
}

void XlsxWriter::WriteFormula(int row, int col, const QString &formula)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    // The library stores 0 as the result; Excel calculates the formula when it opens the file.
    Check(worksheet_write_formula(m_sheet, row, lxw_col_t(col), formula.toUtf8().constData(), Format({})), "formula");
}

void XlsxWriter::MergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString &text)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    // One centred format serves every merge; the bold and right alignment switches do not reach
    // merged cells.
    if (!m_formats->Merged) {
        m_formats->Merged = workbook_add_format(m_book);
        format_set_align(m_formats->Merged, LXW_ALIGN_CENTER);
        format_set_align(m_formats->Merged, LXW_ALIGN_VERTICAL_CENTER);
    }
    Check(worksheet_merge_range(m_sheet, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                                lxw_col_t(lastCol), text.toUtf8().constData(), m_formats->Merged),
          "merge");
}

void XlsxWriter::SetColumnWidth(int col, double characters)
{
    if (!m_sheet)
        AddSheet(QStringLiteral("Sheet1"));
    Check(worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), characters, nullptr), "width");
}

void XlsxWriter::DefineName(const QString &name, const QString &formula)
{
    // Unlike the cell writers, this starts no sheet: the name goes to the workbook, and the
    // formula has to say which sheet it means, as in =Sheet1!$A$1.
    Check(workbook_define_name(m_book, name.toUtf8().constData(), formula.toUtf8().constData()),
          "name");
}

void XlsxWriter::Close()
{
    if (!m_book)
        return;
    // Taken out of m_book before the call: workbook_close frees the book and its sheets even when
    // it fails, and Check may then throw, so the destructor must not find the book and close it
    // again. A second Close returns at once.
    lxw_workbook *book = std::exchange(m_book, nullptr);
    m_sheet = nullptr;
    // The library writes every number, width and margin of the file as it closes it, with
    // printf: under a decimal-comma locale "3,5", which no spreadsheet reads as a number.
    const qor::CNumbersScope pointNumbers;
    Check(workbook_close(book), "close");
}

} // namespace xlsx
