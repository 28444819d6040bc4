// The search's folded texts as UTF-8 bytes: what the search list's workers compare byte for byte.
#include "controls/QorSearchFold.h"

#include <gtest/gtest.h>

namespace {

std::string FoldedBytes(const QString &text)
{
    std::string bytes;
    AppendFoldedUtf8(text, bytes);
    return bytes;
}

// Each text's bytes are the UTF-8 of its folded text (Qt's encoder as the reference), for one,
// two, three and four bytes a character, so that a typed "100°" finds "100°C".
TEST(QorSearchFold, FoldedTextsKeepTheirUtf8BytesExactly)
{
    for (const QString &text : {QStringLiteral("100°C"), QStringLiteral("Ống Φ21 – giá 5€"), QStringLiteral("Gạo 😀 nếp"),
                                QStringLiteral("abc")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(FoldedBytes(text), FoldSearchText(text).toStdString());
    }
    EXPECT_NE(FoldedBytes(QStringLiteral("Nhiệt kế 100°C")).find(FoldedBytes(QStringLiteral("100°"))), std::string::npos);
    EXPECT_EQ(FoldedBytes(QStringLiteral("100°")), std::string("100\xC2\xB0"));   // ° is U+00B0: C2 B0
}

} // namespace
