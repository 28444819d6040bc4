#include "platform/core/QorError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using xlsx::XlsxWorkbook;
using xlsx::XlsxWriter;

class XlsxTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Sổ kho.xlsx"));

    void WriteSample()
    {
        XlsxWriter w(path);
        w.AddSheet(QStringLiteral("Hàng hóa"));
        w.SetBold(true);
        w.WriteText(0, 0, QStringLiteral("Mã"));
        w.WriteText(0, 1, QStringLiteral("Tên hàng"));
        w.WriteText(0, 2, QStringLiteral("Số lượng"));
        w.SetBold(false);
        w.WriteText(1, 0, QStringLiteral("H001"));
        w.WriteText(1, 1, QStringLiteral("Đường kính trắng \"loại 1\""));
        w.WriteNumber(1, 2, 1234567.5, QStringLiteral("#,##0.00"));
        w.WriteText(2, 0, QStringLiteral("H002"));
        w.WriteText(2, 1, QStringLiteral("Nước mắm Phú Quốc"));
        w.WriteNumber(2, 2, -3);
        w.WriteDate(3, 4, QDate(2026, 12, 13));
        w.WriteBool(3, 5, true);
        w.SetColumnWidth(1, 30);
        w.AddSheet(QStringLiteral("Tổng/hợp?"));   // characters a sheet name may not hold
        w.WriteText(0, 0, QStringLiteral("x"));
        w.DefineName(QStringLiteral("DuLieu"), QStringLiteral("='Hàng hóa'!$A$1:$C$3"));
        w.Close();
    }
};

TEST_F(XlsxTest, WrittenWorkbookReadsBackTypedWithNamesAndVietnameseText)
{
    WriteSample();
    const XlsxWorkbook book = XlsxWorkbook::Read(path);
    EXPECT_EQ(book.SheetNames(), QStringList({QStringLiteral("Hàng hóa"), QStringLiteral("Tổng_hợp_")}));
    const auto &goods = book.Sheet(QStringLiteral("hàng hóa"));
    ASSERT_EQ(goods.RowCount(), 4);
    EXPECT_EQ(goods.Cell(0, 1).toString(), QStringLiteral("Tên hàng"));
    EXPECT_EQ(goods.Cell(1, 1).toString(), QStringLiteral("Đường kính trắng \"loại 1\""));
    // Numbers stay numbers, whatever format they are shown with.
    EXPECT_EQ(goods.Cell(1, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(goods.Cell(1, 2).toDouble(), 1234567.5);
    EXPECT_EQ(goods.Cell(2, 2).toDouble(), -3.0);
    EXPECT_EQ(xlsx::DateFromSerial(goods.Cell(3, 4).toDouble()), QDate(2026, 12, 13));
    EXPECT_EQ(goods.Cell(3, 5), QVariant(true));
    EXPECT_FALSE(goods.Cell(3, 0).isValid());
    EXPECT_FALSE(goods.Cell(99, 99).isValid());
    EXPECT_EQ(book.DefinedNames().value(QStringLiteral("DuLieu")), QStringLiteral("'Hàng hóa'!$A$1:$C$3"));
    EXPECT_THROW(book.Sheet(QStringLiteral("Không có")), qor::Error);
}

TEST_F(XlsxTest, SerialDaysFollowTheNineteenHundredDateSystem)
{
    const struct { QDate date; double serial; } cases[] = {
        {QDate(1900, 1, 1), 1},
        {QDate(1900, 2, 28), 59},
        {QDate(1900, 3, 1), 61},   // 60 is the 29th of February 1900 that never was
        {QDate(2000, 1, 1), 36526},
        {QDate(2026, 12, 13), 46369},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(xlsx::SerialFromDate(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(xlsx::DateFromSerial(c.serial + 0.75), c.date) << c.serial;
    }
    EXPECT_FALSE(xlsx::DateFromSerial(0).isValid());
}

TEST_F(XlsxTest, UntrustedFilesAreRefusedWithTheFileNamed)
{
    WriteSample();
    xlsx::XlsxLimits small;
    small.MaxFileBytes = 100;
    EXPECT_THROW(XlsxWorkbook::Read(path, small), qor::Error);

    xlsx::XlsxLimits tight;
    tight.MaxExpandedBytes = 2000;   // the parts of the sample expand to more than this
    try {
        XlsxWorkbook::Read(path, tight);
        FAIL() << "expansion limit not applied";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(path)) << e.what();
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    EXPECT_THROW(XlsxWorkbook::Read(path), qor::Error);

    EXPECT_THROW(XlsxWorkbook::Read(dir.filePath(QStringLiteral("missing.xlsx"))), qor::Error);
    EXPECT_THROW(XlsxWriter(dir.filePath(QStringLiteral("no/such/folder/a.xlsx"))).Close(), qor::Error);
}

} // namespace
