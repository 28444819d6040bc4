/*
 * Writes the given sheets to an .xlsx file with libxlsxwriter, turning A1 addresses into the
 * library's zero-based rows and columns. The value's type picks the kind of cell: dates, numbers,
 * and text for the rest.
 */
#include "support/TemplateWorkbook.h"

#include <QDate>
#include <QRegularExpression>

#include <stdexcept>
#include <xlsxwriter.h>

namespace testsupport {

void WriteTemplateWorkbook(const QString &path, const QList<TemplateSheet> &sheets)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    if (!book)
        throw std::runtime_error("cannot create the workbook");
    lxw_format *day = workbook_add_format(book);
    format_set_num_format(day, "dd/mm/yyyy");
    static const QRegularExpression address(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    for (const TemplateSheet &sheet : sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
            const QRegularExpressionMatch m = address.match(it.key());
            int col = 0;
            // Reads the letters as a number in base 26 with A as 1: "AA" gives 1 * 26 + 1 = 27.
            // One is taken off when writing, so "B3" goes to column 1, row 2.
            for (QChar c : m.captured(1))
                col = col * 26 + (c.unicode() - 'A' + 1);
            const lxw_row_t row = lxw_row_t(m.captured(2).toInt() - 1);
            const QVariant &v = it.value();
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, lxw_col_t(col - 1), &when, day);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) {
                worksheet_write_number(ws, row, lxw_col_t(col - 1), v.toDouble(), nullptr);
            } else {
                worksheet_write_string(ws, row, lxw_col_t(col - 1), v.toString().toUtf8().constData(), nullptr);
            }
        }
        // The sheet's name and "!" before a name make it local to that sheet.
        for (auto it = sheet.names.cbegin(); it != sheet.names.cend(); ++it)
            workbook_define_name(book, (sheet.name + u'!' + it.key()).toUtf8().constData(),
                                 it.value().toUtf8().constData());
    }
    // libxlsxwriter writes the file only on closing, so a path that cannot be written shows up
    // here.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook");
}

} // namespace testsupport
