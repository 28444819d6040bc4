// A formula copied with its sheet names the copy wherever it named the sheet itself, and nothing
// else: not a text constant, not a sheet of another workbook, not a sheet whose name only begins
// or ends like it.
#include "platform/xlsx/XlsxSheetCopy.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsxFormulaSheetNames, OnlyReferencesToTheSheetItselfAreRenamed)
{
    struct Case
    {
        const char *formula, *from, *to, *expected;
    };
    const Case cases[] = {
        {"Sheet1!A1+sheet1!B2", "Sheet1", "Kế hoạch", "'Kế hoạch'!A1+'Kế hoạch'!B2"},
        {"\"Sheet1!A1\"&Sheet1!A1", "Sheet1", "Tổ", "\"Sheet1!A1\"&'Tổ'!A1"},
        {"\"a\"\"Sheet1!A1\"&1", "Sheet1", "Tổ", "\"a\"\"Sheet1!A1\"&1"},
        {"[1]Sheet1!A1+Sheet12!A1+MySheet1!A1", "Sheet1", "Tổ", "[1]Sheet1!A1+Sheet12!A1+MySheet1!A1"},
        {"SUM('It''s'!A1:B2)", "It's", "Bản sao", "SUM('Bản sao'!A1:B2)"},
        {"'Cắt vải'!A1*2", "Cắt vải", "O'Neil", "'O''Neil'!A1*2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xlsx::RenameSheetInFormula(QString::fromUtf8(c.formula), QString::fromUtf8(c.from), QString::fromUtf8(c.to)),
                  QString::fromUtf8(c.expected))
            << c.formula;
}

} // namespace
