/*
 * Writes cell values into worksheet XML, either by patching an existing sheet or by building a new
 * one. For a patch, ScanSheet first records where rows and cells stand in the text, and
 * PatchSheetCells then turns the writes into edits at those offsets, so the rest of the sheet
 * stays as written. Both ways ask a StyleSheetEdit for style numbers, and it collects the formats
 * and styles it has to add. Its Bytes() must therefore be taken after the last sheet is written,
 * or cells would name styles that the saved style part lacks.
 */
#include "platform/xlsx/XlsxSheetEdits.h"

#include "platform/core/QorError.h"
#include "platform/xlsx/XlsxPartEdits.h"
#include "platform/xlsx/XlsxReader.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace xlsx {
namespace {

// Letters count from A = 1 with no zero digit, hence the c - 1 at each step. For 28, 27 % 26 = 1
// gives B and 27 / 26 = 1 goes on to give A, so the name is AB. A column below 1 gives an empty
// name.
QString ColumnName(int column)
{
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString CellName(int row, int column) { return ColumnName(column) + QString::number(row); }

// "AB12" -> row 12, column 28; false when it is no cell reference.
bool ParseCellName(QStringView ref, int &row, int &column)
{
    // AB is read as 1 * 26 + 2 = 28. The cap keeps col at 2,600,000 or less, which fits an int;
    // letters left over after it make the row number fail to parse.
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128 && col < 100000)
        col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // The outputs are not touched on failure. A reference needs at least one letter and a row from
    // 1, so both 12 and A0 are refused.
    if (i == 0 || !ok || r < 1)
        return false;
    row = r;
    column = int(col);
    return true;
}

// The number written for a value: dates as serial days.
std::optional<double> NumberOf(const QVariant &value)
{
    // Booleans and texts give no number here; CellXml writes each in its own way.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toDouble();
    case QMetaType::QDate: return SerialFromDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        // The time is a fraction of a day of 86,400,000 milliseconds, so 18:00 adds 0.75 to the
        // serial day.
        return SerialFromDate(at.date()) + at.time().msecsSinceStartOfDay() / 86400000.0;
    }
    default: return std::nullopt;
    }
}

// The format a value shows with when it names none: dates as the program writes them elsewhere.
QString FormatOf(const CellWrite &cell)
{
    // A format named by the caller wins over the ones for dates. Without them a date would show as
    // its bare serial number.
    if (!cell.Format.isEmpty())
        return cell.Format;
    if (cell.Value.typeId() == QMetaType::QDate)
        return QStringLiteral("dd/mm/yyyy");
    if (cell.Value.typeId() == QMetaType::QDateTime)
        return QStringLiteral("dd/mm/yyyy hh:mm:ss");
    return QString();
}

// The cell's element; `style` is the s attribute to write (empty for none). Empty for a cell
// that has neither a value nor a style.
QString CellXml(const QString &prefix, int row, int column, const CellWrite &cell, const QString &style)
{
    // Style 0 is what a cell without the attribute has, so it is not written.
    const QString s = style.isEmpty() || style == u"0" ? QString() : QStringLiteral(" s=\"%1\"").arg(style);
    const QString head = u'<' + prefix + QStringLiteral("c r=\"") + CellName(row, column) + u'"' + s;
    const QVariant &v = cell.Value;
    // A cell with a style but no value is still written, so that it keeps its look. The empty
    // result otherwise makes the patch delete an existing cell, or add none.
    if (!v.isValid() || v.isNull())
        return s.isEmpty() ? QString() : head + QStringLiteral("/>");
    const QString value = u'<' + prefix + QStringLiteral("v>%1</") + prefix + QStringLiteral("v>");
    const QString end = QStringLiteral("</") + prefix + QStringLiteral("c>");
    if (v.typeId() == QMetaType::Bool)
        return head + QStringLiteral(" t=\"b\">") + value.arg(v.toBool() ? 1 : 0) + end;
    // NaN and infinity have no number form in a cell and fall through to text. The shortest form
    // that reads back as the same double is written, so 0.1 stays 0.1, with a point whatever the
    // user's locale.
    if (const std::optional<double> number = NumberOf(v); number && std::isfinite(*number))
        return head + u'>' + value.arg(QString::number(*number, 'g', QLocale::FloatingPointShortest)) + end;
    // The text goes into the cell itself, so the shared string table needs no change. Without
    // xml:space, leading and trailing spaces could be lost on reading.
    return head + QStringLiteral(" t=\"inlineStr\"><") + prefix + QStringLiteral("is><") + prefix
           + QStringLiteral("t xml:space=\"preserve\">") + XmlEscaped(v.toString()) + QStringLiteral("</") + prefix
           + QStringLiteral("t></") + prefix + QStringLiteral("is>") + end;
}

// The cells must come joined in ascending column order; nothing is sorted here.
QString RowXml(const QString &prefix, int row, const QString &cells)
{
    return u'<' + prefix + QStringLiteral("row r=\"%1\">").arg(row) + cells + QStringLiteral("</") + prefix + QStringLiteral("row>");
}

// Asking may add a style to the sheet of styles, so this is more than a lookup. Style 0 comes back
// as empty text, meaning no attribute.
QString StyleText(StyleSheetEdit &styles, const CellWrite &cell)
{
    const int style = styles.StyleFor(FormatOf(cell));
    return style ? QString::number(style) : QString();
}

// A tag without a count attribute comes back unchanged; the attribute is optional.
QString SetCount(const QString &startTag, int count)
{
    static const QRegularExpression attribute(QStringLiteral("\\bcount=\"\\d*\""));
    QString tag = startTag;
    return tag.replace(attribute, QStringLiteral("count=\"%1\"").arg(count));
}

// Where a sheet's rows and cells stand in its XML.
struct CellSpan
{
    // Offsets into the sheet's text, end being just past the element, so that replacing start to
    // end replaces the whole cell.
    qsizetype start = 0, end = 0;
    QString style;
    bool formula = false;
    // The cell that holds the text of a shared formula and the range it covers; the other cells of
    // the range refer to it by number.
    bool sharedMaster = false;
};
struct RowSpan
{
    qsizetype start = 0, tagEnd = 0, end = 0;
    bool selfClosing = false;
    // By column from 1. The order of the map is what finds the next cell to the right when one is
    // inserted.
    std::map<int, CellSpan> cells;
};
// The result of one scan. The offsets hold for the scanned text alone, so the edits must be
// applied to that same text in one go.
struct SheetSpans
{
    QString prefix;
    qsizetype contentEnd = -1;   // where rows go at the end of sheetData
    qsizetype tagEnd = 0;        // the end of a self-closing <sheetData/>
    bool selfClosing = false;
    std::map<int, RowSpan> rows;
};

// Numbers rows and cells as the format does: the r attribute is optional, and an element without
// it follows the one before. After row 5 a row without r is row 6, and after C5 a cell without r
// is in column 4.
SheetSpans ScanSheet(const QString &text, const QString &file, const QString &part)
{
    SheetSpans spans;
    PartWalk walk(text, file, part);
    QXmlStreamReader &xml = walk.Xml();
    int nextRow = 1, nextColumn = 1;
    RowSpan *row = nullptr;
    CellSpan *cell = nullptr;
    // Negative until sheetData is met. Rows and cells are recognised by their depth below it, so
    // elements of the same name elsewhere are not taken.
    int sheetDataDepth = -1;
    while (walk.Next()) {
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == u"sheetData" && sheetDataDepth < 0) {
                sheetDataDepth = walk.Depth();
                spans.prefix = PrefixOf(xml.qualifiedName());
                spans.selfClosing = walk.SelfClosing();
                spans.tagEnd = walk.Offset();
            } else if (name == u"row" && walk.Depth() == sheetDataDepth + 1) {
                bool ok = false;
                const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                const int number = ok && r >= 1 ? r : nextRow;
                nextRow = number + 1;
                nextColumn = 1;
                // The pointer stays valid while more rows are added, since a std::map does not
                // move its entries.
                row = &spans.rows[number];
                row->start = walk.StartOf();
                row->tagEnd = walk.Offset();
                row->selfClosing = walk.SelfClosing();
            } else if (name == u"c" && row && walk.Depth() == sheetDataDepth + 2) {
                int r = 0, column = nextColumn;
                const QStringView ref = xml.attributes().value(QLatin1String("r"));
                // Only the column of the reference is used; the row is that of the enclosing
                // element. A missing reference takes the next column, while a malformed one is
                // refused because the cell's place would be a guess.
                if (!ref.isEmpty() && !ParseCellName(ref, r, column))
                    throw NotKeptError(file, part, QStringLiteral("địa chỉ ô \"%1\" sai").arg(ref.toString()));
                nextColumn = column + 1;
                cell = &row->cells[column];
                cell->start = walk.StartOf();
                // Copied into a QString because the attribute's view does not outlive the reader's
                // current token.
                cell->style = xml.attributes().value(QLatin1String("s")).toString();
            } else if (name == u"f" && cell) {
                cell->formula = true;
                cell->sharedMaster = xml.attributes().value(QLatin1String("t")) == u"shared"
                                     && xml.attributes().hasAttribute(QLatin1String("ref"));
            }
        }
        if (xml.isEndElement()) {
            const QStringView name = xml.name();
            if (name == u"c" && cell && walk.Depth() == sheetDataDepth + 1) {
                cell->end = walk.Offset();
                cell = nullptr;
            } else if (name == u"row" && row && walk.Depth() == sheetDataDepth) {
                row->end = walk.Offset();
                row = nullptr;
            } else if (name == u"sheetData" && walk.Depth() == sheetDataDepth - 1) {
                // New rows go before the closing tag. A self-closing element has none, so there
                // its own end is recorded and PatchSheetCells opens it up.
                spans.contentEnd = spans.selfClosing ? spans.tagEnd : walk.StartOf();
                sheetDataDepth = -2;   // one sheetData only
            }
        }
    }
    if (spans.contentEnd < 0)
        throw NotKeptError(file, part, QStringLiteral("không có phần dữ liệu ô"));
    return spans;
}

} // namespace

// Records which formats and styles exist, so that StyleFor can reuse them. An empty style part
// leaves it all blank, and StyleFor can then serve the General format only.
StyleSheetEdit::StyleSheetEdit(const QByteArray &styles, const QString &file) : m_text(QString::fromUtf8(styles)), m_file(file)
{
    if (m_text.isEmpty())
        return;
    PartWalk walk(m_text, file, QStringLiteral("xl/styles.xml"));
    QXmlStreamReader &xml = walk.Xml();
    bool inCellXfs = false;
    while (walk.Next()) {
        if (xml.isStartElement() && walk.Depth() == 1)
            m_prefix = PrefixOf(xml.qualifiedName());
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            m_formatIds.insert(xml.attributes().value(QLatin1String("formatCode")).toString(), id);
            // Keeps the number for the next added format above those already met.
            m_nextFormatId = std::max(m_nextFormatId, id + 1);
            ++m_formatCount;
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            // xf elements also stand in cellStyleXfs, which has a numbering of its own; a cell's s
            // attribute counts those in cellXfs.
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            const auto a = xml.attributes();
            // Plain means the first font, fill and border and no child element such as an
            // alignment, so that reusing the style changes nothing but the number format.
            const bool plain = a.value(QLatin1String("fontId")).toInt() == 0 && a.value(QLatin1String("fillId")).toInt() == 0
                               && a.value(QLatin1String("borderId")).toInt() == 0 && walk.SelfClosing();
            const int format = a.value(QLatin1String("numFmtId")).toInt();
            if (plain && !m_plainStyles.contains(format))
                m_plainStyles.insert(format, m_styleCount);
            // Every xf counts, plain or not, because a style's number is its position in the list.
            ++m_styleCount;
        }
    }
}

// Finds or adds in two steps, first the number of the format and then a plain style that uses it.
// With 5 styles in the list and no match, the new one gets number 5 and the next one 6; asking
// again for the same format returns 5.
int StyleSheetEdit::StyleFor(const QString &format)
{
    // Answered before the check below, so values without a format can be written even when the
    // workbook has no styles.
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return 0;
    if (m_text.isEmpty() || m_styleCount == 0)
        throw NotKeptError(m_file, QStringLiteral("xl/styles.xml"), QStringLiteral("không có kiểu ô cho định dạng \"%1\"").arg(format));
    // The file's own definition comes before the built-in number; -1 means that neither has the
    // format.
    int id = m_formatIds.value(format, BuiltInNumberFormatId(format));
    if (id < 0) {
        id = m_nextFormatId++;
        m_formatIds.insert(format, id);
        m_addedFormats += u'<' + m_prefix + QStringLiteral("numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(id).arg(XmlEscaped(format));
        ++m_addedFormatCount;
    }
    if (const auto found = m_plainStyles.constFind(id); found != m_plainStyles.constEnd())
        return *found;
    m_addedStyles += u'<' + m_prefix
                     + QStringLiteral("xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>").arg(id);
    // Remembered under the position it will have once appended, so later cells share it instead of
    // adding another.
    m_plainStyles.insert(id, m_styleCount);
    return m_styleCount++;
}

// Added styles have to follow the existing ones in order, because StyleFor has already given out
// their positions to cells.
QByteArray StyleSheetEdit::Bytes() const
{
    if (!Changed())
        return m_text.toUtf8();
    std::vector<TextEdit> edits;
    PartWalk walk(m_text, m_file, QStringLiteral("xl/styles.xml"));
    QXmlStreamReader &xml = walk.Xml();
    qsizetype rootEnd = -1;
    bool hasFormats = false;
    while (walk.Next()) {
        if (xml.isStartElement() && walk.Depth() == 1)
            rootEnd = walk.Offset();
        if (xml.isStartElement() && (xml.name() == u"numFmts" || xml.name() == u"cellXfs") && walk.Depth() == 2) {
            const bool numFmts = xml.name() == u"numFmts";
            const int count = numFmts ? m_formatCount + m_addedFormatCount : m_styleCount;
            const qsizetype start = walk.StartOf();
            const QString tag = m_text.mid(start, walk.Offset() - start);
            hasFormats |= numFmts;
            if (walk.SelfClosing()) {
                const QString open = SetCount(tag.left(tag.size() - 2), count) + u'>';
                edits.push_back({start, walk.Offset(), open + (numFmts ? m_addedFormats : m_addedStyles) + QStringLiteral("</")
                                                           + xml.qualifiedName().toString() + u'>'});
            } else {
                edits.push_back({start, walk.Offset(), SetCount(tag, count)});
            }
        } else if (xml.isEndElement() && walk.Depth() == 1 && (xml.name() == u"numFmts" || xml.name() == u"cellXfs")) {
            edits.push_back({walk.StartOf(), walk.StartOf(), xml.name() == u"numFmts" ? m_addedFormats : m_addedStyles});
        }
    }
    // The schema wants numFmts as the first child of the root, so a missing list is put right
    // after the root's start tag.
    if (!hasFormats && !m_addedFormats.isEmpty())
        edits.push_back({rootEnd, rootEnd,
                         u'<' + m_prefix + QStringLiteral("numFmts count=\"%1\">").arg(m_addedFormatCount) + m_addedFormats
                             + QStringLiteral("</") + m_prefix + QStringLiteral("numFmts>")});
    return ApplyEdits(m_text, std::move(edits)).toUtf8();
}

// Takes the writes row by row, which needs them sorted by row and then column. Several insertions
// can fall on the same offset, and they are pushed in ascending order, so the result depends on
// ApplyEdits keeping that order.
QByteArray PatchSheetCells(const QByteArray &sheet, const CellWrites &cells, StyleSheetEdit &styles, bool hasCalcChain,
                           const QString &file, const QString &part)
{
    const QString text = QString::fromUtf8(sheet);
    const SheetSpans spans = ScanSheet(text, file, part);
    const QString &p = spans.prefix;
    std::vector<TextEdit> edits;
    QString rowsAtEnd;   // rows for a sheet whose sheetData is self-closing
    for (auto it = cells.begin(); it != cells.end();) {
        const int rowNumber = it->first.first;
        auto rowEnd = it;
        while (rowEnd != cells.end() && rowEnd->first.first == rowNumber)
            ++rowEnd;
        // A missing row goes before the next higher one: with rows 2 and 7 present, row 5 is
        // inserted where row 7 starts, or at the end of the data when none is higher. Rows must
        // ascend in the file.
        const auto row = spans.rows.find(rowNumber);
        if (row == spans.rows.end()) {
            QString xml;
            for (auto c = it; c != rowEnd; ++c)
                xml += CellXml(p, rowNumber, c->first.second, c->second, StyleText(styles, c->second));
            // Writes that come to nothing, with neither value nor style, do not create a row.
            if (!xml.isEmpty()) {
                const auto after = spans.rows.upper_bound(rowNumber);
                if (spans.selfClosing)
                    rowsAtEnd += RowXml(p, rowNumber, xml);
                else
                    edits.push_back({after == spans.rows.end() ? spans.contentEnd : after->second.start,
                                     after == spans.rows.end() ? spans.contentEnd : after->second.start, RowXml(p, rowNumber, xml)});
            }
        } else {
            const RowSpan &r = row->second;
            QString closing;   // cells for a self-closing row
            for (auto c = it; c != rowEnd; ++c) {
                const int column = c->first.second;
                const auto found = r.cells.find(column);
                if (found != r.cells.end()) {
                    const CellSpan &old = found->second;
                    const QString where = CellName(rowNumber, column);
                    // Overwriting this cell would take the formula away from the others that refer
                    // to it, so the write is refused.
                    if (old.sharedMaster)
                        throw NotKeptError(file, part, QStringLiteral("ô %1 giữ công thức dùng chung cho các ô khác").arg(where));
                    // The calculation chain lists the cells that have formulas; putting a value
                    // here would leave it naming a cell without one.
                    if (old.formula && hasCalcChain)
                        throw NotKeptError(file, QStringLiteral("xl/calcChain.xml"), QStringLiteral("ô %1 của \"%2\" có công thức").arg(where, part));
                    // KeepStyle matters for existing cells only: the stored number is written back
                    // as it was, and the format in the write is not consulted.
                    const QString style = c->second.KeepStyle ? old.style : StyleText(styles, c->second);
                    // The whole element is replaced, so a formula gives way to the value, and an
                    // empty result removes the cell.
                    edits.push_back({old.start, old.end, CellXml(p, rowNumber, column, c->second, style)});
                    continue;
                }
                const QString xml = CellXml(p, rowNumber, column, c->second, StyleText(styles, c->second));
                if (xml.isEmpty())
                    continue;
                if (r.selfClosing) {
                    closing += xml;
                    continue;
                }
                const auto after = r.cells.upper_bound(column);
                // With no cell further right, the new one goes before the row's closing tag. r.end
                // lies just past that tag, so the last '<' before it is where the tag starts.
                const qsizetype at = after == r.cells.end() ? text.lastIndexOf(u'<', r.end - 1) : after->second.start;
                edits.push_back({at, at, xml});
            }
            // The last two characters of a self-closing tag are its slash and bracket; they make
            // way for an open tag, the cells and a closing tag.
            if (!closing.isEmpty())
                edits.push_back({r.end - 2, r.end, u'>' + closing + QStringLiteral("</") + p + QStringLiteral("row>")});
        }
        it = rowEnd;
    }
    // Opens a self-closing sheetData in the same way, with all its new rows in one edit.
    if (!rowsAtEnd.isEmpty())
        edits.push_back({spans.tagEnd - 2, spans.tagEnd, u'>' + rowsAtEnd + QStringLiteral("</") + p + QStringLiteral("sheetData>")});
    return ApplyEdits(text, std::move(edits)).toUtf8();
}

// Builds the sheet without a prefix, as the root declares the main namespace as the default one.
// The writes must be sorted here too, since rows and cells are written in the order they come.
QByteArray NewSheetXml(const CellWrites &cells, StyleSheetEdit &styles)
{
    QString rows;
    // 0 stands for nothing yet, which works because rows and columns count from 1.
    int lastRow = 0, lastColumn = 0, firstRow = 0, firstColumn = 0;
    for (auto it = cells.begin(); it != cells.end();) {
        const int rowNumber = it->first.first;
        QString xml;
        for (; it != cells.end() && it->first.first == rowNumber; ++it) {
            const QString cell = CellXml(QString(), rowNumber, it->first.second, it->second, StyleText(styles, it->second));
            // A cell that is not written must not widen the dimension either.
            if (cell.isEmpty())
                continue;
            xml += cell;
            firstRow = firstRow ? std::min(firstRow, rowNumber) : rowNumber;
            firstColumn = firstColumn ? std::min(firstColumn, it->first.second) : it->first.second;
            lastRow = std::max(lastRow, rowNumber);
            lastColumn = std::max(lastColumn, it->first.second);
        }
        if (!xml.isEmpty())
            rows += RowXml(QString(), rowNumber, xml);
    }
    // The smallest and largest row and column are tracked separately, so cells D2 and B5 give
    // B2:D5 although neither corner is filled. A sheet with no cells gets A1.
    const QString dimension = lastRow ? CellName(firstRow, firstColumn) + u':' + CellName(lastRow, lastColumn) : QStringLiteral("A1");
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                           "<dimension ref=\"")
            + dimension + QStringLiteral("\"/><sheetData>") + rows
            + QStringLiteral("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>"))
        .toUtf8();
}

} // namespace xlsx
