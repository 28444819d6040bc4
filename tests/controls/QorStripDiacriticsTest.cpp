#include "controls/QorStripDiacritics.h"
#include <gtest/gtest.h>

TEST(StripDiacriticsTest, VietnameseLettersLoseTheirMarks)
{
    EXPECT_EQ(StripDiacritics(QStringLiteral("Đường Ỏ ử")), QStringLiteral("Duong O u"));
    EXPECT_EQ(StripDiacritics(QStringLiteral("Thanh toán hóa đơn số 12 – Nguyễn Văn Ấn")),
              QStringLiteral("Thanh toan hoa don so 12  Nguyen Van An"));
    // Listed Latin-1 capitals are plain; unlisted Latin-1 stays; other characters go.
    EXPECT_EQ(StripDiacritics(QStringLiteral("Ç ñ ß €")), QStringLiteral("C ñ ß "));
    // A decomposed letter keeps its base, and the text ends at U+0000.
    EXPECT_EQ(StripDiacritics(QStringLiteral("e\u0301t") + QChar(0) + QStringLiteral("x")), QStringLiteral("et"));
}
