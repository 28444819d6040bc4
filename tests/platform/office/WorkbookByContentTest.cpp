// Workbook files are read by what they hold, not by their name: a package named .xls or .xlsb, an
// old workbook named .xlsx; the defined names of an .xls; a binary workbook refused by what it
// holds, whatever its name.
#include "platform/office/Workbook.h"

#include "platform/core/QorError.h"
#include "support/MacroWorkbook.h"
#include "support/XlsFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString refusalOf(const QString &path)
{
    try {
        office::Workbook::Open(path);
    } catch (const qor::Error &e) {
        return e.text();
    }
    return QStringLiteral("<opened>");
}

const QList<testsupport::XlsSheet> kPlanSheets = {
    {QStringLiteral("Tổng hợp"), {{QStringLiteral("Kế hoạch"), 12.5}}},
    {QStringLiteral("Cắt vải"), {{QStringLiteral("Công đoạn cắt")}}},
    {QStringLiteral("May"), {{QStringLiteral("Công đoạn may"), 3.0}}},
};

} // namespace

TEST(WorkbookByContent, ReadsEitherFormWhateverItsName)
{
    struct Case
    {
        const char *name;
        bool oldForm;   // written as an .xls (compound document) rather than a package
    };
    for (const Case &c : {Case{"ke-hoach.xls", false}, Case{"ke-hoach.XLT", false}, Case{"ke-hoach.xlsb", false},
                          Case{"ke-hoach.xlsx", true},
                          Case{"ke-hoach.xlsm", true}, Case{"ke-hoach.xls", true}, Case{"ke-hoach.xlsx", false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.oldForm ? " as .xls" : " as a package"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.oldForm)
            testsupport::WriteXlsFile(path, kPlanSheets);
        else
            testsupport::WriteXlsxFile(path, kPlanSheets);
        const auto book = office::Workbook::Open(path);
        ASSERT_EQ(book->sheetCount(), 3);
        EXPECT_EQ(book->sheet(0)->value(1, 1).toString(), QStringLiteral("Kế hoạch"));
        EXPECT_EQ(book->sheet(0)->value(1, 2).toDouble(), 12.5);
        EXPECT_EQ(book->sheet(2)->name(), QStringLiteral("May"));
    }
}

TEST(WorkbookByContent, ReadsTheDefinedNamesOfAnXls)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mẫu kế hoạch.xls"));
    testsupport::WriteXlsFile(path, kPlanSheets,
                              {{QStringLiteral("STEP1"), -1, 1, QStringLiteral("A1:D20")},
                               {QStringLiteral("STEP2"), -1, 2, QStringLiteral("B2")},
                               {QStringLiteral("TONG"), 0, 2, QStringLiteral("A1:A3")}});
    const auto book = office::Workbook::Open(path);

    // Each name on its own sheet, though the file lists its sheets' references last to first.
    struct Case
    {
        const char *name;
        const char *scope;
        const char *refersTo;
    };
    for (const Case &c : {Case{"STEP1", "", "='Cắt vải'!$A$1:$D$20"}, Case{"STEP2", "", "=May!$B$2"},
                          Case{"TONG", "Tổng hợp", "=May!$A$1:$A$3"}}) {
        SCOPED_TRACE(c.name);
        const auto name = book->findName(QString::fromLatin1(c.name), QString::fromUtf8(c.scope));
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(name->refersTo, QString::fromUtf8(c.refersTo));
    }
    EXPECT_FALSE(book->findName(QStringLiteral("TONG")).has_value()) << "a sheet's own name is not the workbook's";
    // The plan module finds a step's worksheet through its name, in any letter case.
    const auto area = book->resolve(QStringLiteral("step1"));
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->sheet, QStringLiteral("Cắt vải"));
    EXPECT_EQ(std::tuple(area->row, area->column, area->rows, area->columns), std::tuple(1, 1, 20, 4));
}

TEST(WorkbookByContent, RefusesAnXlsbAndWhatIsNoWorkbook)
{
    QTemporaryDir dir;
    // A binary workbook is a package too, of a binary workbook part: refused by what it holds,
    // under its own name or another.
    for (const char *name : {"ke-hoach.xlsb", "ke-hoach.xlsx"}) {
        const QString binary = qortest::WritePackage(
            dir.filePath(QString::fromLatin1(name)),
            {{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                     "content-types\"/>"},
             {"xl/workbook.bin", QByteArray("\x83\x01\x00\x84\x01\x00", 6)},
             {"xl/_rels/workbook.bin.rels", "<?xml version=\"1.0\"?><Relationships/>"}});
        EXPECT_EQ(refusalOf(binary), QStringLiteral("Tệp \"%1\" là sổ tính nhị phân (.xlsb), chương trình không đọc được; hãy mở "
                                                    "nó bằng chương trình bảng tính và lưu lại thành .xlsx hoặc .xls.")
                                         .arg(binary));
    }
    // Neither form under a workbook's name: damaged; under another name: not read.
    const QString text = dir.filePath(QStringLiteral("ke-hoach.xlsm"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Mã;Tên\r\n");
    f.close();
    EXPECT_EQ(refusalOf(text), QStringLiteral("Tệp \"%1\" bị hỏng hoặc không phải là bảng tính.").arg(text));
    const QString other = dir.filePath(QStringLiteral("ke-hoach.txt"));
    ASSERT_TRUE(QFile::copy(text, other));
    EXPECT_EQ(refusalOf(other), QStringLiteral("Không đọc được loại tệp \"%1\".").arg(other));
}
