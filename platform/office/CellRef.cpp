/*
 * Turns the text of a cell reference into a rectangle with 1-based row and column, and back into
 * text. ParseCellRef splits off the sheet and gives each side of the ':' to parseCorner, which
 * tries the A1 form and then R1C1. FormatCellRef goes the other way, with ColumnLetters undoing
 * what columnNumber does. Text that is no reference gives nullopt, not an error.
 */
#include "platform/office/CellRef.h"

#include <QRegularExpression>

namespace office {
namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

int columnNumber(const QString &letters)
{
    int n = 0;
    for (const QChar c : letters) {
        // Letters count from A = 1 to Z = 26 with no zero: "AB" gives 1 * 26 + 2 = 28. "XFD" gives
        // 16384, the last column; "XFE" passes it and gives 0, which parseA1 refuses.
        n = n * 26 + (c.toUpper().unicode() - u'A' + 1);
        if (n > kMaxColumns)
            return 0;
    }
    return n;
}

struct Corner
{
    int row = 0, column = 0;
};

std::optional<Corner> parseA1(const QString &text)
{
    // Seven digits cover the row limit and still fit an int. The $ signs are accepted but not
    // kept.
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int column = columnNumber(m.captured(1)), row = m.captured(2).toInt();
    if (column < 1 || row < 1 || row > kMaxRows)
        return std::nullopt;
    return Corner{row, column};
}

std::optional<Corner> parseR1C1(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[Rr]([0-9]{1,7})[Cc]([0-9]{1,5})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int row = m.captured(1).toInt(), column = m.captured(2).toInt();
    if (column < 1 || row < 1 || row > kMaxRows || column > kMaxColumns)
        return std::nullopt;
    return Corner{row, column};
}

std::optional<Corner> parseCorner(const QString &text)
{
    // No text fits both patterns, since R1C1 has a letter after digits and A1 cannot.
    if (auto c = parseA1(text))
        return c;
    return parseR1C1(text);
}

QString quotedSheet(const QString &sheet)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (plain.match(sheet).hasMatch())
        return sheet;
    // A quote inside the name is doubled: Q1's becomes 'Q1''s'.
    QString doubled = sheet;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

} // namespace

QString ColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        // The 1 is taken off because there is no zero digit: 28 gives B and leaves 27 / 26 = 1,
        // which gives A, so "AB".
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(char16_t(u'A' + rest)));
        column = (column - 1) / 26;
    }
    return letters;
}

std::optional<CellArea> ParseCellRef(const QString &textIn)
{
    QString text = textIn.trimmed();
    if (text.startsWith(u'='))
        text.remove(0, 1);
    CellArea area;
    // The last '!' is the separator, as a quoted sheet name may hold one itself.
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0) {
        QString sheet = text.left(bang);
        if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
            sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        // An external reference names the workbook first: "[Book.xlsx]Sheet1".
        if (sheet.startsWith(u'[') && sheet.indexOf(u']') > 0)
            sheet = sheet.mid(sheet.indexOf(u']') + 1);
        if (sheet.isEmpty())
            return std::nullopt;
        area.sheet = sheet;
        text = text.mid(bang + 1);
    }
    const QStringList corners = text.split(u':');
    if (corners.size() > 2)
        return std::nullopt;
    const auto first = parseCorner(corners[0]);
    const auto last = corners.size() == 2 ? parseCorner(corners[1]) : first;
    if (!first || !last)
        return std::nullopt;
    // The corners may come in either order: "C5:A2" gives row 2, column 1, 4 rows and 3 columns.
    area.row = std::min(first->row, last->row);
    area.column = std::min(first->column, last->column);
    area.rows = std::abs(last->row - first->row) + 1;
    area.columns = std::abs(last->column - first->column) + 1;
    return area;
}

QString FormatCellRef(const CellArea &area, bool r1c1, bool withSheet)
{
    auto corner = [&](int row, int column) {
        return r1c1 ? QStringLiteral("R%1C%2").arg(row).arg(column)
                    : QStringLiteral("$%1$%2").arg(ColumnLetters(column)).arg(row);
    };
    QString text = corner(area.row, area.column);
    // The far corner is the start plus the size less one: 4 rows from row 2 end at row 5.
    if (area.rows > 1 || area.columns > 1)
        text += u':' + corner(area.row + area.rows - 1, area.column + area.columns - 1);
    return withSheet && !area.sheet.isEmpty() ? quotedSheet(area.sheet) + u'!' + text : text;
}

} // namespace office
