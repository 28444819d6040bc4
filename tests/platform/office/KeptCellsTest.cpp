// The cells of a kept workbook as the saved file holds them: where a cell far to the right is
// written, what a cleared cell leaves, and the number formats of new and changed cells, each
// under an id of its own. Every case is saved, then read back from the file.
#include "platform/office/Workbook.h"
#include "support/MacroWorkbook.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qortest::PackageParts;

const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kStylesPart = QStringLiteral("xl/styles.xml");

// The plan workbook with number formats of its own, listed out of order (165, 170, 164) so that
// the highest is not the last: cell styles 2, 3 and 4 show them alone. A1 = 2 shows "0.000"
// (style 2), A2 = 7 shows General, A3 = 1,250,000 shows "#,##0 đ" (style 3); B1 = A1*2 stays.
QMap<QByteArray, QByteArray> FormattedPlan()
{
    QMap<QByteArray, QByteArray> parts = qortest::MacroWorkbookParts();
    QByteArray &styles = parts["xl/styles.xml"];
    styles.replace("<fonts ", "<numFmts count=\"3\"><numFmt numFmtId=\"165\" formatCode=\"0.000\"/>"
                              "<numFmt numFmtId=\"170\" formatCode=\"#,##0 &quot;\xc4\x91&quot;\"/>"
                              "<numFmt numFmtId=\"164\" formatCode=\"0.0000\"/></numFmts><fonts ");
    styles.replace("<cellXfs count=\"2\">", "<cellXfs count=\"5\">");
    styles.replace("</cellXfs>", "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                                 "<xf numFmtId=\"170\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                                 "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                                 "</cellXfs>");
    parts["xl/worksheets/sheet1.xml"].replace("<c r=\"A1\"><v>2</v></c>", "<c r=\"A1\" s=\"2\"><v>2</v></c>");
    parts["xl/worksheets/sheet1.xml"].replace("</row></sheetData>", "</row><row r=\"2\"><c r=\"A2\"><v>7</v></c></row>"
                                                                    "<row r=\"3\"><c r=\"A3\" s=\"3\"><v>1250000</v></c></row></sheetData>");
    return parts;
}

// The number format ids the styles part declares, by format code.
QMap<QString, int> DeclaredFormats(const QByteArray &styles)
{
    static const QRegularExpression numFmt(QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"/>"));
    QMap<QString, int> ids;
    for (const QRegularExpressionMatch &m : numFmt.globalMatch(QString::fromUtf8(styles)))
        ids.insert(m.captured(2).replace(QStringLiteral("&quot;"), QStringLiteral("\"")), m.captured(1).toInt());
    return ids;
}

class KeptCellsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("ke-hoach.xlsm")); }
    QTemporaryDir dir;
};

// Column letters run A..Z, then AA..AZ: column 26 is Z, column 52 = 1 × 26 + 26 is AZ, 27 is AA.
// Cells there are named so in the sheet that is there and in a sheet added, and read back at
// their own columns.
TEST_F(KeptCellsTest, CellsFarRightAreNamedByTheirColumnLetters)
{
    qortest::WriteMacroWorkbook(path());
    auto book = office::Workbook::Open(path());
    office::Worksheet *added = book->addSheet(QStringLiteral("Tổ cắt"));
    for (office::Worksheet *sheet : {book->sheet(0), added}) {
        sheet->setValue(1, 26, QStringLiteral("cột Z"));
        sheet->setValue(1, 27, QStringLiteral("cột AA"));
        sheet->setValue(2, 52, QStringLiteral("cột AZ"));
    }
    book->Save(path());

    const QMap<QString, QByteArray> parts = PackageParts(path());
    for (const QString &part : {kSheetPart, QStringLiteral("xl/worksheets/sheet2.xml")}) {
        const QByteArray xml = parts.value(part);
        for (const char *cell : {"<c r=\"Z1\"", "<c r=\"AA1\"", "<c r=\"AZ2\""})
            EXPECT_TRUE(xml.contains(cell)) << part.toStdString() << ": " << cell << " in " << xml.toStdString();
    }
    EXPECT_TRUE(parts.value(QStringLiteral("xl/worksheets/sheet2.xml")).contains("<dimension ref=\"Z1:AZ2\"/>"));
    auto reread = office::Workbook::Open(path());
    for (int s = 0; s < 2; ++s) {
        const office::Worksheet *sheet = reread->sheet(s);
        EXPECT_EQ(sheet->value(1, 26).toString(), QStringLiteral("cột Z")) << s;
        EXPECT_EQ(sheet->value(1, 27).toString(), QStringLiteral("cột AA")) << s;
        EXPECT_EQ(sheet->value(2, 52).toString(), QStringLiteral("cột AZ")) << s;
        EXPECT_EQ(sheet->lastColumn(), 52) << s;
    }
}

// A cell the user cleared holds nothing in the saved file, however it was cleared: its value
// typed away (it keeps its look, "0.000"), the cell cleared outright, a formula cell cleared (no
// formula, no value left). The cells around them stay.
TEST_F(KeptCellsTest, AClearedCellIsEmptyInTheSavedFile)
{
    qortest::WritePackage(path(), FormattedPlan());
    auto book = office::Workbook::Open(path());
    office::Worksheet *sheet = book->sheet(0);
    sheet->setValue(1, 1, QVariant());                 // A1: its value typed away
    sheet->clear({sheet->name(), 2, 1, 1, 1});         // A2 cleared
    sheet->clear({sheet->name(), 1, 2, 1, 1});         // B1, the formula
    book->Save(path());

    const QByteArray xml = PackageParts(path()).value(kSheetPart);
    EXPECT_TRUE(xml.contains("<c r=\"A1\" s=\"2\"/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<c r=\"B1\" s=\"1\"/>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("r=\"A2\"")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<f>")) << xml.toStdString();
    auto reread = office::Workbook::Open(path());
    const office::Worksheet *again = reread->sheet(0);
    for (const auto &[row, column] : {std::pair{1, 1}, {2, 1}, {1, 2}})
        EXPECT_FALSE(again->value(row, column).isValid()) << row << "," << column << ": " << again->value(row, column).toString().toStdString();
    EXPECT_DOUBLE_EQ(again->value(3, 1).toDouble(), 1250000);
}

// A format the styles part does not declare ("0.0%") is added under an id none of 164, 165 and
// 170 holds — the next after the highest, 171 — so every cell keeps the format it showed; a
// format it declares ("0.0000", 164) is used as it is, and a built-in one ("0.00%") by its own
// number, 10.
TEST_F(KeptCellsTest, ANewNumberFormatTakesAnIdNoFormatHolds)
{
    qortest::WritePackage(path(), FormattedPlan());
    auto book = office::Workbook::Open(path());
    office::Worksheet *sheet = book->sheet(0);
    const struct
    {
        int row, column;
        double value;
        QString format;
    } cases[] = {
        {4, 1, 0.125, QStringLiteral("0.0%")},
        {4, 2, 0.5, QStringLiteral("0.00%")},
        {4, 3, 3.14159, QStringLiteral("0.0000")},
        {4, 4, 0.25, QStringLiteral("0.0%")},   // the same new format again: no second id
    };
    for (const auto &c : cases) {
        sheet->setValue(c.row, c.column, c.value);
        sheet->setNumberFormat(c.row, c.column, c.format);
    }
    book->Save(path());

    const QMap<QString, int> declared = DeclaredFormats(PackageParts(path()).value(kStylesPart));
    EXPECT_EQ(declared, (QMap<QString, int>{{QStringLiteral("0.000"), 165}, {QStringLiteral("#,##0 \"đ\""), 170},
                                            {QStringLiteral("0.0000"), 164}, {QStringLiteral("0.0%"), 171}}));
    EXPECT_TRUE(PackageParts(path()).value(kStylesPart).contains("<numFmts count=\"4\">"));
    auto reread = office::Workbook::Open(path());
    const office::Worksheet *again = reread->sheet(0);
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(again->value(c.row, c.column).toDouble(), c.value) << c.format.toStdString();
        EXPECT_EQ(again->numberFormat(c.row, c.column), c.format);
    }
    EXPECT_EQ(again->numberFormat(1, 1), QStringLiteral("0.000"));
    EXPECT_EQ(again->numberFormat(3, 1), QStringLiteral("#,##0 \"đ\""));
}

// A new number format on a cell that is there is saved, with the value or without it changing:
// to a format the file declares, to a built-in one, to a new one, and back to General.
TEST_F(KeptCellsTest, AChangedNumberFormatOnACellThatIsThereIsSaved)
{
    qortest::WritePackage(path(), FormattedPlan());
    auto book = office::Workbook::Open(path());
    office::Worksheet *sheet = book->sheet(0);
    const struct
    {
        int row;
        QString format;   // the new format
        double value;
    } cases[] = {
        {1, QStringLiteral("0.0000"), 2},           // "0.000" -> a declared format, the value as it was
        {2, QStringLiteral("#,##0"), 7},            // General -> built-in 3
        {3, QStringLiteral("0.0%"), 0.75},          // "#,##0 đ" -> a new format, the value changed too
    };
    for (const auto &c : cases) {
        sheet->setValue(c.row, 1, c.value);
        sheet->setNumberFormat(c.row, 1, c.format);
    }
    book->Save(path());

    auto reread = office::Workbook::Open(path());
    const office::Worksheet *again = reread->sheet(0);
    for (const auto &c : cases) {
        EXPECT_EQ(again->numberFormat(c.row, 1), c.format) << c.row;
        EXPECT_DOUBLE_EQ(again->value(c.row, 1).toDouble(), c.value) << c.row;
    }

    // Back to General: the cell is written without a style.
    reread->sheet(0)->setNumberFormat(1, 1, QString());
    reread->Save(path());
    EXPECT_TRUE(PackageParts(path()).value(kSheetPart).contains("<c r=\"A1\"><v>2</v></c>"));
    EXPECT_EQ(office::Workbook::Open(path())->sheet(0)->numberFormat(1, 1), QString());
}

} // namespace
