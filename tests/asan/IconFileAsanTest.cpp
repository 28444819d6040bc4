// The icon-file reader under AddressSanitizer: a program file or icon file cut short anywhere is
// refused, and no byte outside the data is read on the way.
#include "support/IconModuleFixture.h"
#include "util/QorIconFile.h"

#include <gtest/gtest.h>

TEST(IconFileAsanTest, EveryCutOfAProgramFileIsRefused)
{
    const QByteArray whole = icontest::IconModule();
    IconFile::Module module;
    ASSERT_TRUE(module.load(whole));
    EXPECT_EQ(module.groupNames(), (QStringList{QStringLiteral("MAINICON"), QStringLiteral("5")}));
    for (qsizetype length = 0; length < whole.size(); ++length) {
        // A copy of exactly that many bytes, so that a read past it is a read past the block.
        const QByteArray cut(whole.constData(), length);
        EXPECT_FALSE(module.load(cut)) << length;
    }
}

TEST(IconFileAsanTest, EveryCutOfAnIconFileIsRefused)
{
    const QByteArray whole = icontest::ExpectedMainIconFile();
    ASSERT_TRUE(IconFile::ReadIcoFile(whole).has_value());
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const QByteArray cut(whole.constData(), length);
        EXPECT_FALSE(IconFile::ReadIcoFile(cut).has_value()) << length;
    }
}

TEST(IconFileAsanTest, OffsetsPointingOutsideTheFileAreRefused)
{
    QByteArray file = icontest::IconModule();
    // The resource directory's first entry sent far past the end.
    icontest::put32(file, 0x200 + 20, 0x80000000u | 0x7FFFFF00u);
    IconFile::Module module;
    EXPECT_FALSE(module.load(file));
    QByteArray ico = icontest::ExpectedMainIconFile();
    icontest::put32(ico, 6 + 12, 0xFFFFFFF0u);
    EXPECT_FALSE(IconFile::ReadIcoFile(ico).has_value());
}
