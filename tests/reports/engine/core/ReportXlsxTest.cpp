// The prepared report as a spreadsheet, read back: the rows the report printed, numbers as numbers.
#include "ReportTestSupport.h"

#include "platform/xlsx/XlsxReader.h"

#include <QTemporaryDir>

TEST_F(EveryBandTest, SpreadsheetHoldsThePrintedRowsWithNumbersAsNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bao-cao.xlsx"));
    mod->ExportXlsx(path);
    const xlsx::XlsxWorkbook book = xlsx::XlsxWorkbook::Read(path);
    ASSERT_EQ(book.SheetNames(), QStringList{"Báo cáo"});
    const xlsx::XlsxSheet &sheet = book.Sheets().front();

    // Title 2 lines, page header 2 (once), group A 1 + 30 + 1, group B 1 + 80 + 1, summary 2.
    ASSERT_EQ(sheet.RowCount(), 120);
    EXPECT_EQ(sheet.Cell(0, 0), QVariant("Công ty TNHH Quốc Việt"));
    EXPECT_EQ(sheet.Cell(1, 0), QVariant("BÁO CÁO MẪU"));
    EXPECT_EQ(sheet.Cell(2, 0), QVariant("Tại kho: Tất cả"));
    EXPECT_EQ(sheet.Cell(3, 1), QVariant("Tên hàng"));
    EXPECT_EQ(sheet.Cell(4, 0), QVariant("Nhóm A"));

    // A data row: line, name, quantity and amount; numbers are number cells.
    const int first = 5;
    EXPECT_EQ(sheet.Cell(first, 0).typeId(), QMetaType::Double);
    EXPECT_EQ(sheet.Cell(first, 0).toDouble(), 1.0);
    EXPECT_EQ(sheet.Cell(first, 1), QVariant("Hàng số 1 – đường ống Ư"));
    EXPECT_EQ(sheet.Cell(first, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(sheet.Cell(first, 2).toDouble(), 1.5);
    EXPECT_EQ(sheet.Cell(first, 3).toDouble(), 1.0);
    // Row 43 of the report is line 13 of group B: no page header between pages.
    EXPECT_EQ(sheet.Cell(first + 30 + 2 + 12, 0).toDouble(), 13.0);
    EXPECT_EQ(sheet.Cell(first + 30 + 2 + 12, 3).toDouble(), 43.0);

    EXPECT_EQ(sheet.Cell(first + 30, 0), QVariant("Cộng Nhóm A (30 dòng)"));
    EXPECT_EQ(sheet.Cell(first + 30, 3).toDouble(), 465.0);
    EXPECT_EQ(sheet.Cell(first + 30 + 1, 0), QVariant("Nhóm B"));
    EXPECT_EQ(sheet.Cell(117, 3).toDouble(), 5640.0);
    EXPECT_EQ(sheet.Cell(118, 0), QVariant("Tổng cộng: 110 dòng, số lượng 165"));
    EXPECT_EQ(sheet.Cell(118, 3).typeId(), QMetaType::Double);
    EXPECT_EQ(sheet.Cell(118, 3).toDouble(), 6105.0);
    EXPECT_TRUE(sheet.Cell(119, 0).toString().startsWith(QStringLiteral("Bằng chữ: Sáu")));

    // Page footers are paper only.
    for (int row = 0; row < sheet.RowCount(); ++row)
        for (int col = 0; col < sheet.ColumnCount(); ++col)
            EXPECT_FALSE(sheet.Cell(row, col).toString().startsWith(QStringLiteral("Cộng trang")));
}
