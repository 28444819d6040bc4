// Icons read from a small program file and from icon files: a group written back as an icon file
// byte for byte, handles of the sizes asked for, and the icon of a file's type through the
// registry's classes.
#include "ConfigHomeScope.h"

#include "platform/win/Registry.h"
#include "support/IconModuleFixture.h"
#include "util/QorIconFile.h"
#include "platform/core/QorError.h"
#include "util/QorIcons.h"

#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace WindowUtils;

namespace {

class IconsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = write(QStringLiteral("tool.exe"), icontest::IconModule());
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QColor colourOf(win::HICON icon, int size)
    {
        return win::IconOf(icon).pixmap(size, size).toImage().pixelColor(size / 2, size / 2);
    }

    ConfigHomeScope home;
    QTemporaryDir folder;
    QString module;
};

} // namespace

TEST_F(IconsTest, AGroupIsWrittenBackAsAnIconFileWithTheExpectedBytes)
{
    const QString out = folder.filePath(QStringLiteral("main.ico"));
    EXPECT_EQ(ExtractIconGroup(module, out, QStringLiteral("MAINICON"), nullptr, nullptr), 2);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), icontest::ExpectedMainIconFile());

    // A group that names an image the module lacks: that one is counted out and left out.
    const QString partial = folder.filePath(QStringLiteral("five.ico"));
    EXPECT_EQ(ExtractIconGroup(module, partial, QStringLiteral("5"), nullptr, nullptr), 1);
    const auto images = IconFile::ReadIcoFile([&] {
        QFile f(partial);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    ASSERT_TRUE(images.has_value());
    ASSERT_EQ(images->size(), 1);
    EXPECT_EQ(images->first().width, 32);
}

TEST_F(IconsTest, HandlesTakeTheImagesOfTheirSize)
{
    win::HICON large = 0;
    win::HICON small = 0;
    EXPECT_EQ(ExtractIconGroup(module, QString(), QStringLiteral("mainicon"), &large, &small), 2);
    ASSERT_NE(large, 0u);
    ASSERT_NE(small, 0u);
    EXPECT_EQ(colourOf(small, 16), QColor(0xFF, 0, 0));
    EXPECT_EQ(colourOf(large, 32), QColor(0, 0, 0xFF));
    win::DestroyIcon(large);
    win::DestroyIcon(small);

    EXPECT_EQ(module.isEmpty(), false);
    EXPECT_EQ(ExtractIconGroup(module, QString(), QStringLiteral("17"), &large, &small), 0);
    EXPECT_THROW(ExtractIconGroup(module, QString(), QStringLiteral("NOTHING"), &large, &small), qor::Error);
    EXPECT_EQ(ExtractIconGroup(folder.filePath(QStringLiteral("missing.exe")), QString(), QStringLiteral("1"), &large,
                               &small),
              0);

    // By position in the module's groups, and by id for a negative index.
    EXPECT_EQ(ExtractModuleIcon(module, QString(), 1, &large, nullptr), 1);
    EXPECT_EQ(colourOf(large, 32), QColor(0, 0, 0xFF));
    win::DestroyIcon(large);
    EXPECT_EQ(ExtractModuleIcon(module, QString(), -5, &large, nullptr), 1);
    win::DestroyIcon(large);
    EXPECT_THROW(ExtractModuleIcon(module, QString(), 2, &large, nullptr), qor::Error);
}

TEST_F(IconsTest, TheIconOfAFileFollowsItsTypeOrItself)
{
    win::HICON large = 7;
    win::HICON small = 7;
    // No extension: nothing.
    EXPECT_EQ(GetAssociatedIcon(folder.filePath(QStringLiteral("README")), &large, &small), 0);
    EXPECT_EQ(large, 0u);
    EXPECT_EQ(small, 0u);

    // An existing program: its own first group.
    EXPECT_GE(GetAssociatedIcon(module, &large, &small), 1);
    EXPECT_EQ(colourOf(large, 32), QColor(0, 0, 0xFF));
    EXPECT_EQ(colourOf(small, 16), QColor(0xFF, 0, 0));
    win::DestroyIcon(large);
    win::DestroyIcon(small);

    // A text file whose type names "file,index" as its default icon.
    win::RegWriteString(win::Hive::ClassesRoot, QStringLiteral(".txt"), QString(), QStringLiteral("txtfile"));
    win::RegWriteString(win::Hive::ClassesRoot, QStringLiteral("txtfile\\DefaultIcon"), QString(),
                        QStringLiteral("\"%1\",-5").arg(module));
    EXPECT_EQ(GetDefaultIconPath(QStringLiteral(".txt")), module + QStringLiteral("\",-5"));
    EXPECT_GE(GetAssociatedIcon(folder.filePath(QStringLiteral("notes.TXT")), &large, &small), 1);
    // Group 5 has only a 32-pixel image: the small handle is the large one.
    EXPECT_NE(large, 0u);
    EXPECT_EQ(small, large);
    win::DestroyIcon(large);

    // An icon file: its own images.
    const QString ico = write(QStringLiteral("own.ico"), icontest::ExpectedMainIconFile());
    EXPECT_EQ(GetAssociatedIcon(ico, &large, &small), 1);
    EXPECT_EQ(colourOf(small, 16), QColor(0xFF, 0, 0));
    win::DestroyIcon(large);
    win::DestroyIcon(small);

    // An extension outside the table and without a type: no icon.
    EXPECT_EQ(GetAssociatedIcon(folder.filePath(QStringLiteral("data.qqq")), &large, &small), 0);
    EXPECT_EQ(large, 0u);
    // The open command's program, when the type names no default icon.
    win::RegWriteString(win::Hive::ClassesRoot, QStringLiteral(".run"), QString(), QStringLiteral("runfile"));
    win::RegWriteString(win::Hive::ClassesRoot, QStringLiteral("runfile\\Shell\\Open\\Command"), QString(),
                        QStringLiteral("\"%1\" \"%2\"").arg(module, QStringLiteral("%1")));
    EXPECT_EQ(GetOpenCommand(QStringLiteral(".run")), QStringLiteral("\"%1\" \"%2\"").arg(module, QStringLiteral("%1")));
    EXPECT_GE(GetAssociatedIcon(folder.filePath(QStringLiteral("job.run")), &large, &small), 1);
    win::DestroyIcon(large);
    win::DestroyIcon(small);
}
