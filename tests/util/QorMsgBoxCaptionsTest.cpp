/*
 * Checks the shared list of button captions for message boxes, and the font and text helpers used
 * with it. Captions enter through DefButton, SetButtonText, SetButtonTextExt or SetButtonTextArr
 * and are read by GetButtonText under button ids 1 to 13; an id without an entry reads "Loi".
 * SaveButtons keeps a copy that RestoreButtons can bring back one time. The font and conversion
 * tests do not touch the list and so run without the fixture.
 */
#include "util/QorMsgBoxCaptions.h"

#include "util/QorDpi.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace WindowUtils;

// Each test starts, as the program does, with no captions at all.
class ButtonCaptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ButtonCaptions().Captions.clear();
        ButtonCaptions().Saved.clear();
    }
    // The list outlives the fixture, so it is emptied again for whatever other test runs later in
    // the same program.
    void TearDown() override { SetUp(); }
};

TEST_F(ButtonCaptionsTest, ListStartsEmptyAndTakesOneLanguageAtATime)
{
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("Loi"));
    DefButton(false, false);
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("&Chấp nhận"));
    EXPECT_EQ(GetButtonText(6, false), QStringLiteral("Đồ&ng ý"));
    EXPECT_EQ(GetButtonText(13, false), QStringLiteral("Bỏ tất cả"));
    // The first argument picks English, the second forces a refill. Without the second, a list
    // that already has captions is left alone.
    DefButton(true, false);
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("&Chấp nhận")) << "filled: no reset, no change";
    DefButton(true, true);
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("OK"));
    RestoreButtonText(false);
    EXPECT_EQ(GetButtonText(7, false), QStringLiteral("&Không"));
    EXPECT_EQ(GetButtonText(0, false), QStringLiteral("Loi"));
    EXPECT_EQ(GetButtonText(14, false), QStringLiteral("Loi"));
    // With true the answer is the built-in English caption, although the list holds Vietnamese at
    // this point.
    EXPECT_EQ(GetButtonText(3, true), QStringLiteral("&Abort"));
}

TEST_F(ButtonCaptionsTest, SingleAndWholeSetsKeepWhatIsNotGiven)
{
    SetButtonText(2, QStringLiteral("Thôi"));
    EXPECT_EQ(GetButtonText(2, false), QStringLiteral("Thôi")) << "an empty list is filled first";
    SetButtonText(0, QStringLiteral("x"));
    SetButtonText(14, QStringLiteral("x"));
    // The caption ends at the first null character, so "rest" is dropped.
    SetButtonText(1, QString(QStringLiteral("Được")) + QChar(0) + QStringLiteral("rest"));
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("Được"));

    QVariantList texts;
    // Entry 7 is a null string, which means "not given": id 7 keeps its Vietnamese caption while
    // its neighbours change.
    for (int i = 1; i <= 13; ++i)
        texts.append(i == 7 ? QString() : QStringLiteral("b%1").arg(i));
    SetButtonTextExt(texts);
    EXPECT_EQ(GetButtonText(6, false), QStringLiteral("b6"));
    EXPECT_EQ(GetButtonText(7, false), QStringLiteral("&Không"));
}

TEST_F(ButtonCaptionsTest, ArraysReplaceTheWholeList)
{
    EXPECT_EQ(SetButtonTextArr(QStringLiteral("no array")), -1);
    // The answer is the last index, 2, not the number of entries. The invalid middle value falls
    // back to the default caption, and the list now ends at id 3, so id 4 reads "Loi".
    EXPECT_EQ(SetButtonTextArr(QVariantList{QStringLiteral("A"), QVariant(), QStringLiteral("C")}), 2);
    EXPECT_EQ(GetButtonText(2, false), QStringLiteral("&Hủy bỏ"));
    EXPECT_EQ(GetButtonText(4, false), QStringLiteral("Loi"));

    SetButtonTextExt({QStringLiteral("one")});
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("one"));
    EXPECT_EQ(GetButtonText(3, false), QStringLiteral("C"));
    EXPECT_EQ(GetButtonText(13, false), QStringLiteral("Bỏ tất cả")) << "a short list grows to 13";

    // An empty array answers -1 like a value that is no array, and the list is empty afterwards.
    EXPECT_EQ(SetButtonTextArr(QVariantList()), -1);
    EXPECT_EQ(GetButtonText(1, false), QStringLiteral("Loi"));
}

TEST_F(ButtonCaptionsTest, SaveAndRestoreBringTheSavedCaptionsBackOnce)
{
    DefButton(false, false);
    SetButtonText(6, QStringLiteral("Lưu"));
    SaveButtons();
    DefButton(true, true);
    RestoreButtons();
    EXPECT_EQ(GetButtonText(6, false), QStringLiteral("Lưu"));
    SetButtonText(6, QStringLiteral("khác"));
    // The first RestoreButtons used up the saved copy, so this one must leave the newer caption in
    // place.
    RestoreButtons();
    EXPECT_EQ(GetButtonText(6, false), QStringLiteral("khác")) << "nothing is saved any more";
}

TEST(MsgBoxFontsTest, FontsAreBuiltAtTheDevicesDensity)
{
    QWidget window;
    const win::HFONT bold = CreateHFont(&window);
    const std::optional<QFont> font = win::FontOf(bold);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family(), QStringLiteral("tahoma"));
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67, which MulDiv rounds to 11 pixels.
    EXPECT_EQ(font->pixelSize(), MulDiv(8, window.logicalDpiY(), 72));
    EXPECT_EQ(font->weight(), QFont::Bold);

    // The four flags begin with bold, italic and underline, so this font is italic and underlined
    // at normal weight.
    const win::HFONT italic = CreateFontEx(win::HandleOf(&window), QStringLiteral("Tahoma"), 10,
                                           false, true, true, false);
    EXPECT_EQ(win::FontOf(italic)->weight(), QFont::Normal);
    EXPECT_TRUE(win::FontOf(italic)->italic());
    EXPECT_TRUE(win::FontOf(italic)->underline());
    EXPECT_EQ(CreateFontEx(0, QString(), 8, true, false, false, false), win::GetStockGuiFont());
    // Only the two created fonts are deleted; the stock font belongs to the system.
    win::DeleteObject(bold);
    win::DeleteObject(italic);
}

TEST(ConvertInputTextTest, ConvertsFromTheCallersEncoding)
{
    // "Việt" in VNI (e + ä) and TCVN3 (0xD6 is ệ).
    const QString vni = QStringLiteral("Vie") + QChar(0xE4) + QStringLiteral("t");
    const QString tcvn3 = QStringLiteral("Vi") + QChar(0xD6) + QStringLiteral("t");
    EXPECT_EQ(ConvertInputText(vni, itVNI), QStringLiteral("Việt"));
    EXPECT_EQ(ConvertInputText(tcvn3, itTCVN3), QStringLiteral("Việt"));
    // Unicode and the input type 0 both leave the text as it is, even where its characters would
    // mean something else in TCVN3.
    EXPECT_EQ(ConvertInputText(tcvn3, itUnicode), tcvn3);
    EXPECT_EQ(ConvertInputText(tcvn3, 0), tcvn3);
}

} // namespace
