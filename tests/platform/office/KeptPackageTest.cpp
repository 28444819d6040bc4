// A workbook read from a package and saved again writes only what changed: a new sheet comes as
// new parts with its entries in the sheet list, relationships and content types; a changed cell
// is patched into its sheet; every other part — the formula and its bold red style, the defined
// name, the macro project, the macro-enabled content type — comes back byte for byte. What
// cannot be kept is refused, naming the part, with the file left as it was.
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "support/MacroWorkbook.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qortest::InsertedRun;
using qortest::PackageParts;

const QString kPlan = QStringLiteral("Kế hoạch");

class KeptPackageTest : public ::testing::Test
{
protected:
    QString file() { return qortest::WriteMacroWorkbook(dir.filePath(QStringLiteral("ke-hoach.xlsm"))); }
    QTemporaryDir dir;
};

TEST_F(KeptPackageTest, ANewSheetIsAddedAsNewPartsAndEveryOtherPartStaysByteForByte)
{
    const QString path = file();
    const QMap<QString, QByteArray> before = PackageParts(path);
    auto book = office::Workbook::Open(path);
    office::Worksheet *cut = book->addSheet(QStringLiteral("Tổ cắt"));
    cut->setValue(1, 1, QStringLiteral("Công đoạn cắt"));
    cut->setValue(3, 2, 125.5);
    book->Save(path);

    const QMap<QString, QByteArray> after = PackageParts(path);
    // The sheet list, the relationships and the content types gain one entry each, and nothing else.
    const QMap<QString, QByteArray> inserted = {
        {QStringLiteral("xl/workbook.xml"), "name=\"Tổ cắt\" sheetId=\"2\" r:id=\"rId4\""},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), "Id=\"rId4\""},
        {QStringLiteral("[Content_Types].xml"), "PartName=\"/xl/worksheets/sheet2.xml\""},
    };
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString();
        if (inserted.contains(it.key()))
            EXPECT_TRUE(InsertedRun(*it, after[it.key()]).contains(inserted[it.key()])) << after[it.key()].toStdString();
        else
            EXPECT_EQ(after[it.key()], *it) << it.key().toStdString();
    }
    ASSERT_TRUE(after.contains(QStringLiteral("xl/worksheets/sheet2.xml")));
    EXPECT_EQ(after.size(), before.size() + 1);

    auto reread = office::Workbook::Open(path);
    ASSERT_EQ(reread->sheetCount(), 2);
    EXPECT_EQ(reread->sheet(1)->value(1, 1).toString(), QStringLiteral("Công đoạn cắt"));
    EXPECT_DOUBLE_EQ(reread->sheet(1)->value(3, 2).toDouble(), 125.5);
    EXPECT_DOUBLE_EQ(reread->sheet(0)->value(1, 2).toDouble(), 4);   // B1 = A1*2 as the file keeps it

    // A second sheet on the saved book: again new parts only, the first added sheet untouched.
    reread->addSheet(QStringLiteral("Tổ may"))->setValue(1, 1, QStringLiteral("Công đoạn may"));
    reread->Save(path);
    const QMap<QString, QByteArray> third = PackageParts(path);
    EXPECT_EQ(third.value(QStringLiteral("xl/worksheets/sheet2.xml")), after.value(QStringLiteral("xl/worksheets/sheet2.xml")));
    EXPECT_EQ(third.value(QStringLiteral("xl/vbaProject.bin")), before.value(QStringLiteral("xl/vbaProject.bin")));
    EXPECT_EQ(office::Workbook::Open(path)->sheet(2)->value(1, 1).toString(), QStringLiteral("Công đoạn may"));
}

TEST_F(KeptPackageTest, ChangedCellsArePatchedIntoTheirSheetAndTheFormulaCellStays)
{
    const QString path = file();
    const QMap<QString, QByteArray> before = PackageParts(path);
    auto book = office::Workbook::Open(path);
    office::Worksheet *sheet = book->sheet(kPlan);
    sheet->setValue(1, 1, 5.0);                               // a cell that is there
    sheet->setValue(1, 3, QStringLiteral("ghi chú <1> & 2"));  // a new cell in a row that is there
    sheet->setValue(4, 2, QDate(2026, 12, 16));               // a new row, a date that needs a style
    book->Save(path);

    const QMap<QString, QByteArray> after = PackageParts(path);
    for (const char *same : {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml", "xl/vbaProject.bin", "_rels/.rels"})
        EXPECT_EQ(after.value(QString::fromLatin1(same)), before.value(QString::fromLatin1(same))) << same;
    const QByteArray cells = after.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(cells.contains("<c r=\"B1\" s=\"1\"><f>A1*2</f><v>4</v></c>")) << cells.toStdString();
    EXPECT_TRUE(cells.contains("<c r=\"A1\"><v>5</v></c>")) << cells.toStdString();
    // The styles gain a date style after the two there; the bold red one keeps its place.
    const QByteArray styles = after.value(QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/><xf numFmtId=\"164\""))
        << styles.toStdString();
    EXPECT_TRUE(styles.contains("<cellXfs count=\"3\">"));

    auto reread = office::Workbook::Open(path);
    const office::Worksheet *again = reread->sheet(kPlan);
    EXPECT_DOUBLE_EQ(again->value(1, 1).toDouble(), 5);
    EXPECT_EQ(again->value(1, 3).toString(), QStringLiteral("ghi chú <1> & 2"));
    EXPECT_EQ(again->value(4, 2).toDate(), QDate(2026, 12, 16));
    EXPECT_EQ(reread->findName(QStringLiteral("HeSo"))->refersTo, QStringLiteral("='Kế hoạch'!$A$1"));
}

// The plan workbook whose B1 = A1*2 is the master of a formula B2 shares (B2 = A2*2, shown 6).
QMap<QByteArray, QByteArray> SharedFormulaPlan()
{
    QMap<QByteArray, QByteArray> parts = qortest::MacroWorkbookParts();
    QByteArray &sheet = parts["xl/worksheets/sheet1.xml"];
    sheet.replace("<f>A1*2</f>", "<f t=\"shared\" ref=\"B1:B2\" si=\"0\">A1*2</f>");
    sheet.replace("</row></sheetData>", "</row><row r=\"2\"><c r=\"A2\"><v>3</v></c><c r=\"B2\" s=\"1\"><f t=\"shared\" si=\"0\"/><v>6</v></c>"
                                        "</row></sheetData>");
    return parts;
}

TEST_F(KeptPackageTest, WhatCannotBeKeptIsRefusedNamingThePartAndTheFileStaysAsItWas)
{
    struct Case
    {
        const char *what;
        QMap<QByteArray, QByteArray> parts;
        std::function<void(office::Workbook &)> change;
        const char *part;
    };
    const Case cases[] = {
        {"a formula the calculation chain lists", qortest::MacroWorkbookParts(true),
         [](office::Workbook &b) { b.sheet(0)->setValue(1, 2, 9.0); }, "xl/calcChain.xml"},
        {"a sheet renamed", qortest::MacroWorkbookParts(), [](office::Workbook &b) { b.sheet(0)->setName(QStringLiteral("Đổi")); },
         "xl/workbook.xml"},
        // B2 takes its formula from B1: a value over B1 would leave B2 without one.
        {"a value over a shared formula's master", SharedFormulaPlan(), [](office::Workbook &b) { b.sheet(0)->setValue(1, 2, 9.0); },
         "xl/worksheets/sheet1.xml"},
    };
    for (const Case &c : cases) {
        const QString path = qortest::WritePackage(dir.filePath(QStringLiteral("ke-hoach.xlsm")), c.parts);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        auto book = office::Workbook::Open(path);
        c.change(*book);
        try {
            book->Save(path);
            ADD_FAILURE() << c.what << ": saved";
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.part))) << c.what << ": " << e.text().toStdString();
        }
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), bytes) << c.what;
        original.close();
        QFile::remove(path);
    }
}

} // namespace
