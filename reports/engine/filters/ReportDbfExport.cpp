// A dBASE III table: one record for every row of the report's table, one field for every column.
// A column whose cells are all numbers is a numeric field with the most decimals printed in it;
// any other a character field as wide as its longest text (254 bytes at most), where numbers are
// written plain ("5640", "1.5"): printed with the program's grouping, "5.640" is read back as five
// and a bit. Texts are UTF-8: the format's code pages have no place for every Vietnamese letter.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QDate>

namespace rpt {

namespace {

constexpr int MaxText = 254;
constexpr int NumberWidth = 20;

struct Field
{
    bool numeric = true;
    bool used = false;
    int width = 1;
    int decimals = 0;
};

// The decimals a number needs when its format told none (four at most).
int NeededDecimals(double value)
{
    QString text = QString::number(value, 'f', 4);
    int places = 4;
    while (places > 0 && text.endsWith(u'0')) {
        text.chop(1);
        --places;
    }
    return places;
}

// The text cut to whole letters within the bytes given.
QByteArray Utf8Within(const QString &text, int bytes)
{
    QByteArray out = text.toUtf8();
    if (out.size() <= bytes)
        return out;
    out.truncate(bytes);
    while (!out.isEmpty() && (uchar(out.back()) & 0xC0) == 0x80)
        out.chop(1);
    if (!out.isEmpty() && (uchar(out.back()) & 0x80))
        out.chop(1);
    return out;
}

QString FieldText(const TableCell &cell)
{
    return cell.kind == TableCell::Kind::Number ? PlainNumber(cell.number) : cell.text;
}

void DbfPut16(QByteArray &out, int at, int value)
{
    out[at] = char(value & 0xFF);
    out[at + 1] = char((value >> 8) & 0xFF);
}

void DbfPut32(QByteArray &out, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

void ExportDbf(const PreparedReport &report, const QString &path)
{
    const CellTable table = ReportTable(report);
    QList<Field> fields(qMax(1, table.ColumnCount()));
    for (const TableRow &row : table.rows) {
        for (const TableCell &cell : row.cells) {
            Field &f = fields[cell.column];
            f.used = true;
            if (cell.kind == TableCell::Kind::Number)
                f.decimals = qMax(f.decimals, qMin(15, cell.decimals >= 0 ? cell.decimals : NeededDecimals(cell.number)));
            else if (!cell.text.isEmpty())
                f.numeric = false;
            f.width = qMin(MaxText, qMax(f.width, int(FieldText(cell).toUtf8().size())));
        }
    }
    for (Field &f : fields) {
        if (!f.used)
            f.numeric = false;
        if (f.numeric)
            f.width = NumberWidth;
    }

    const int headerSize = 32 + 32 * int(fields.size()) + 1;
    int recordSize = 1;
    for (const Field &f : fields)
        recordSize += f.width;
    QByteArray out(headerSize, '\0');
    const QDate today = QDate::currentDate();
    out[0] = 0x03;
    out[1] = char(today.year() - 1900);
    out[2] = char(today.month());
    out[3] = char(today.day());
    DbfPut32(out, 4, quint32(table.rows.size()));
    DbfPut16(out, 8, headerSize);
    DbfPut16(out, 10, recordSize);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int at = 32 + 32 * int(i);
        const QByteArray name = QStringLiteral("COT%1").arg(i + 1).toLatin1();
        for (int k = 0; k < name.size(); ++k)
            out[at + k] = name[k];
        out[at + 11] = fields[i].numeric ? 'N' : 'C';
        out[at + 16] = char(fields[i].width);
        out[at + 17] = char(fields[i].numeric ? fields[i].decimals : 0);
    }
    out[headerSize - 1] = 0x0D;

    for (const TableRow &row : table.rows) {
        QList<const TableCell *> byColumn(fields.size(), nullptr);
        for (const TableCell &cell : row.cells)
            byColumn[cell.column] = &cell;
        QByteArray record(" ");
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const Field &f = fields[i];
            const TableCell *cell = byColumn[i];
            QByteArray value;
            if (f.numeric) {
                if (cell && cell->kind == TableCell::Kind::Number)
                    value = QByteArray::number(cell->number, 'f', f.decimals).right(f.width).rightJustified(f.width, ' ');
                else
                    value = QByteArray(f.width, ' ');
            } else {
                value = Utf8Within(cell ? FieldText(*cell) : QString(), f.width);
                value += QByteArray(f.width - value.size(), ' ');
            }
            record += value;
        }
        out += record;
    }
    out += char(0x1A);
    WriteExportFile(path, out);
}

} // namespace rpt
