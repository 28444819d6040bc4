// The exports for macros as a caller outside the program sees them: the library is loaded with
// dlopen and every export called through its C interface.
#include "ConfigHomeScope.h"
#include "UtilExportsLibrary.h"

#include "support/IconModuleFixture.h"
#include "util/exports/qorutil_types.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using UtilExportsTest = UtilExportsLibrary;

// Checks the exports that need no window or file, both in the plain form that returns its value
// and in the form that returns a HRESULT and fills an out variant.
TEST_F(UtilExportsTest, PlainNumberFunctions)
{
    // GetHiWord answers the low 16 bits and GetLoWord the high 16 bits, so 0x12345678 gives 0x5678
    // and 0x1234. Callers rely on this pairing, whatever the names suggest.
    EXPECT_EQ(fn<int32_t(int32_t)>("GetHiWord")(0x12345678), 0x5678);
    EXPECT_EQ(fn<int32_t(int32_t)>("GetLoWord")(0x12345678), 0x1234);
    // The first argument becomes the low half and the second the high half, which puts the two
    // values above together again.
    EXPECT_EQ(fn<int32_t(int32_t, int32_t)>("IntegersToLong")(0x5678, 0x1234), 0x12345678);
    // Only the low 16 bits of each argument count. Without that cut, the sign bits of -1 would
    // fill the high half and the answer would be -1 instead of 0xFFFF.
    EXPECT_EQ(fn<int32_t(int32_t, int32_t)>("IntegersToLong")(-1, 0), 0xFFFF);
    int probe = 0;
    EXPECT_EQ(fn<intptr_t(void *)>("GetFuncPtr")(&probe), reinterpret_cast<intptr_t>(&probe));
    EXPECT_EQ(fn<int32_t(uint32_t)>("PixelsPerInch")(0), 96);
    // Starts at 5 so that the check below proves the call has replaced the value.
    QORVARIANT out = number(5);
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORVARIANT *)>("_GetFuncPtr")(number(0x1234), &out), 0);
    EXPECT_EQ(out.value.llVal, 0x1234);
    EXPECT_EQ(fn<QORHRESULT(int32_t)>("_Sleep")(1), 0);
}

// Follows one form and its label through the exports. The steps build on each other: the window
// number found first is used by the later calls, and the label is found again after its text has
// changed.
TEST_F(UtilExportsTest, WindowsAreFoundReadAndChangedThroughTheirNumbers)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Phiếu nhập"));
    form.resize(200, 100);
    // The form is the parent, so it deletes the label and gives the child search something to
    // find.
    auto *label = new QLabel(QStringLiteral("cũ"), &form);

    QORVARIANT found{};
    QORBSTR title = bstr(QStringLiteral("Phiếu nhập"));
    QORBSTR cls = bstr(QStringLiteral("QWidget"));
    QORBSTR emptyText = bstr(QString());
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR, QORVARIANT *)>("_FindWindow")(cls, title, &found), 0);
    EXPECT_EQ(found.vt, QOR_VT_UI4);
    const uint32_t window = found.value.ulVal;
    ASSERT_NE(window, 0u);
    // An empty class finds nothing; an empty text only a window whose text is empty.
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR, QORVARIANT *)>("_FindWindow")(emptyText, title, &found), 0);
    EXPECT_EQ(found.value.ulVal, 0u);

    QORVARIANT child{};
    // A QLabel answers to the class name Static, while the plain form answers to QWidget.
    QORBSTR staticClass = bstr(QStringLiteral("Static"));
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORVARIANT, QORBSTR, QORBSTR, QORVARIANT *)>("_FindWindowEx")(
                  number(window), number(0), staticClass, bstr(QStringLiteral("cũ")), &child),
              0);
    ASSERT_NE(child.value.ulVal, 0u);

    QORVARIANT same{};
    QORBSTR unicode = bstr(QStringLiteral("mới: Đồng ý"));
    // The answer is the number of the window itself, so a macro can go on with it.
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORBSTR, QORVARIANT *)>("_SetTextUnicode")(number(child.value.ulVal), unicode,
                                                                                 &same),
              0);
    EXPECT_EQ(same.value.ulVal, child.value.ulVal);
    EXPECT_EQ(label->text(), QStringLiteral("mới: Đồng ý"));

    QORVARIANT start = number(window);
    QORVARIANT deep{};
    // A null text matches on the class alone, which finds the label although its text is new. The
    // export returns nothing, so the out variant is the only answer.
    fn<void(QORVARIANT *, QORBSTR, QORBSTR, QORVARIANT *)>("_FindHwnd")(&start, staticClass, nullptr, &deep);
    EXPECT_EQ(deep.value.ulVal, child.value.ulVal);

    QORVARIANT previous{};
    // Must run before the style is read below, which expects the caption bits to be gone.
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t)>("_SetFormNoCaption")(number(window), 0), 0);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QORVARIANT style{};
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t, QORVARIANT *)>("_GetWindowLong")(number(window), -16, &style), 0);
    EXPECT_EQ(style.vt, QOR_VT_I4);
    EXPECT_EQ(style.value.lVal & 0x00C00000, 0);
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t, QORVARIANT, QORVARIANT *)>("_SetWindowLong")(
                  number(window), -20, number(0x20000), &previous),
              0);
    // The mask leaves just the bit set by the call above, so other bits in the answer do not
    // matter.
    EXPECT_EQ(fn<int32_t(uint32_t, int32_t, uint8_t)>("WindowStyle")(window, 0x20000, 0) & 0x20000, 0x20000);

    QORBSTR points = bstr(QStringLiteral("|150,80|10,10|"));
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORBSTR, int32_t)>("_SetWinSkinEx")(number(window), points, 0), 0);
    EXPECT_EQ(form.mask().boundingRect(), QRect(0, 0, 150, 80));
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t)>("_DragForm")(number(window), 2), 0);

    QORVARIANT answer{};
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t, QORVARIANT, QORVARIANT, QORVARIANT *)>("_SendMessage")(
                  number(window), 0x0001, number(0), number(0), &answer),
              0);
    // Only the type is checked; the value of the answer is left open.
    EXPECT_EQ(answer.vt, QOR_VT_I4);

    // A failure inside: the HRESULT says so and the out value stays empty.
    QORVARIANT bad = textValue(bstr(QStringLiteral("không phải số")));
    // Starts as a number, so an empty type afterwards proves that the failing call has reset it.
    QORVARIANT out = number(9);
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t, QORVARIANT, QORVARIANT, QORVARIANT *)>("_SendMessage")(
                  number(window), 0x0001, bad, number(0), &out),
              Unexpected);
    EXPECT_EQ(out.vt, QOR_VT_EMPTY);

    // The exports only borrowed these strings, so the caller frees them, and only here because the
    // calls above share them. The text inside the bad variant is freed through its own pointer.
    for (QORBSTR b : {title, cls, emptyText, staticClass, unicode, points, bad.value.bstrVal})
        freeBstr(b);
}

// Runs the exports for fonts, icons and paths on a module file written into a temporary folder, so
// the icon counts do not depend on the machine.
TEST_F(UtilExportsTest, FontsIconsFilesAndFolders)
{
    // Declared first, so it is destroyed last and stays in place for every call below, the font
    // changes included.
    ConfigHomeScope home;
    QTemporaryDir folder;
    QORVARIANT font{};
    QORBSTR face = bstr(QStringLiteral("Tahoma"));
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, uint8_t, int16_t, int16_t, int16_t, int16_t, QORVARIANT *)>("_CreatehFont")(
                  face, 10, -1, 0, 0, 0, &font),
              0);
    ASSERT_NE(font.value.ulVal, 0u);
    QORVARIANT deleted{};
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORVARIANT *)>("_DeleteObject")(number(font.value.ulVal), &deleted), 0);
    EXPECT_EQ(deleted.vt, QOR_VT_BOOL);
    EXPECT_EQ(deleted.value.boolVal, -1);
    // A second delete of the same number still returns 0 as its HRESULT; only the out value tells
    // that nothing was deleted. True is -1 and false is 0, as in the file checks below.
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORVARIANT *)>("_DeleteObject")(number(font.value.ulVal), &deleted), 0);
    EXPECT_EQ(deleted.value.boolVal, 0);

    const QString module = folder.filePath(QStringLiteral("tool.exe"));
    QFile file(module);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(icontest::IconModule());
    // The exports open the module by its name, so its bytes must be written out before the first
    // icon call.
    file.close();
    QORBSTR moduleName = bstr(module);
    QORVARIANT icon{};
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORBSTR, int32_t, QORVARIANT *)>("_ExtractIcon")(number(0), moduleName, 0, &icon),
              0);
    ASSERT_NE(icon.value.ulVal, 0u);
    int32_t destroyed = 0;
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t *)>("_DestroyIcon")(number(icon.value.ulVal), &destroyed), 0);
    EXPECT_NE(destroyed, 0);
    // Zeroed, so a number other than 0 must come from the call. Both arrays need room for the two
    // icons asked for.
    uint32_t large[2] = {};
    uint32_t small[2] = {};
    QORVARIANT count{};
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int32_t, uint32_t *, uint32_t *, uint32_t, QORVARIANT *)>("_ExtractIconEx")(
                  moduleName, 0, large, small, 2, &count),
              0);
    EXPECT_EQ(count.value.lVal, 2);
    EXPECT_NE(large[0], 0u);
    EXPECT_NE(small[0], 0u);
    EXPECT_NE(large[1], 0u);
    uint32_t l = 0;
    uint32_t s = 0;
    EXPECT_GE(fn<int32_t(QORBSTR, uint32_t *, uint32_t *)>("GetAssociatedIcon")(moduleName, &l, &s), 1);
    EXPECT_NE(l, 0u);
    QORVARIANT vl{};
    QORVARIANT vs{};
    int32_t n = 0;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORVARIANT *, QORVARIANT *, int32_t *)>("_GetAssociatedIcon")(moduleName, &vl, &vs, &n),
              0);
    EXPECT_GE(n, 1);
    // The icon numbers come back as signed here, unlike the unsigned window number from
    // _FindWindow.
    EXPECT_EQ(vl.vt, QOR_VT_I4);

    int16_t exists = 0;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int16_t *)>("_FileExists")(moduleName, &exists), 0);
    EXPECT_EQ(exists, -1);
    QORBSTR dir = bstr(folder.path());
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int16_t *)>("_DirectoryExists")(dir, &exists), 0);
    EXPECT_EQ(exists, -1);
    // A folder is not a file. The variable still holds -1 from the call before, so the 0 must have
    // been written by this one.
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int16_t *)>("_FileExists")(dir, &exists), 0);
    EXPECT_EQ(exists, 0);
    QORVARIANT sys{};
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT *)>("_GetSysDir")(&sys), 0);
    EXPECT_EQ(sys.vt, QOR_VT_BSTR);
    EXPECT_FALSE(text(sys.value.bstrVal).isEmpty());
    // The text belongs to the caller, who clears the variant once it has been read. Clearing also
    // sets the type to empty, so no stale pointer looks like a text.
    fn<void(QORVARIANT *)>("QorVariantClear")(&sys);
    EXPECT_EQ(sys.vt, QOR_VT_EMPTY);

    // The fonts: saved, changed (the old caption face handed back), restored.
    EXPECT_EQ(fn<int16_t(int32_t)>("SaveFontSys")(0), -1);
    QORBSTR old = nullptr;
    const QString serif = QStringLiteral("DejaVu Serif");
    // The face is passed as plain UTF-16 and not as a QORBSTR. The named QString keeps that buffer
    // alive during the call, and the old face comes back as a string that the caller frees.
    EXPECT_NE(fn<int32_t(const uint16_t *, QORBSTR *, uint32_t)>("ChangeFont")(
                  reinterpret_cast<const uint16_t *>(serif.utf16()), &old, 0),
              0);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(text(old).isEmpty());
    EXPECT_NE(fn<int32_t(uint32_t)>("RestoreFontSys")(0), 0);
    freeBstr(old);

    QORVARIANT noWindow = textValue(nullptr);
    EXPECT_EQ(fn<int32_t(uint32_t, int32_t)>("SetFormNoCaption")(0, 0), 0);
    // Returns nothing, so the test only asks that window 0 with a null text gets through the call.
    fn<void(uint32_t, QORVARIANT, int32_t)>("SetWinSkinEx")(0, noWindow, 0);
    for (QORBSTR b : {face, moduleName, dir})
        freeBstr(b);
}
