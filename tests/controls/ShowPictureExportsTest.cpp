// The picture window's C functions as a macro inside the program calls them: a picture file
// shown and its window answered by number, hidden, closed; no name, a null text and an
// over-long name show an empty window or nothing, never a crash.
#include "controls/QorShowPicture.h"
#include "controls/QorShowPictureExports.h"
#include "platform/win/WinHandles.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A BSTR as a caller makes one: the byte length, the UTF-16 text, a terminating zero.
struct Bstr
{
    explicit Bstr(const QString &text) : buffer(4 + size_t(text.size()) * 2 + 2, 0)
    {
        const std::uint32_t bytes = std::uint32_t(text.size() * 2);
        std::memcpy(buffer.data(), &bytes, 4);
        std::memcpy(buffer.data() + 4, text.utf16(), bytes);
    }
    QORVARIANT variant()
    {
        QORVARIANT v{};
        v.vt = QOR_VT_BSTR;
        v.value.bstrVal = reinterpret_cast<QORBSTR>(buffer.data() + 4);
        return v;
    }
    std::vector<char> buffer;
};

TEST(ShowPictureExports, APictureIsShownByNumberHiddenAndClosed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ảnh.png"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(file));

    Bstr name(file);
    const std::uint32_t window = ShowPictureForm(nullptr, name.variant());
    ASSERT_NE(PictureForm(), nullptr);
    EXPECT_EQ(window, win::HandleOf(PictureForm()));
    EXPECT_TRUE(PictureForm()->isVisible());
    ClosePictureForm(std::uint8_t(0));
    ASSERT_NE(PictureForm(), nullptr);
    EXPECT_FALSE(PictureForm()->isVisible());

    // No text, a null text, a name of 100,000 characters: the one window, nothing shown in it.
    QORVARIANT nullText{};
    nullText.vt = QOR_VT_BSTR;
    Bstr longName(QString(100'000, u'ả'));
    for (QORVARIANT hostile : {QORVARIANT{}, nullText, longName.variant()})
        EXPECT_EQ(ShowPictureForm(nullptr, hostile), window);
    DoClickOnQor_PIC();
    ClosePictureForm(std::uint8_t(1));
    EXPECT_EQ(PictureForm(), nullptr);
    ClosePictureForm(std::uint8_t(1));   // no window: nothing
}

} // namespace
