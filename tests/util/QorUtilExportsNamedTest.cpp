// The named exports of libqorutil over the window skins and the SQL translation, called through
// dlopen as a macro calls them: with sound arguments, and with null, empty and over-long ones,
// which answer their "nothing" value without harm.
#include "UtilExportsLibrary.h"

#include <QTemporaryDir>
#include <QWidget>

namespace {

// Builds and takes apart the variants that these exports accept and answer by value. The strings,
// numbers and library handle behind them come from the base class.
class UtilExportsNamed : public UtilExportsLibrary
{
protected:
    // Declaring this overload hides the text of the base class, which reads a string back, so the
    // using line below makes both callable: a QString goes in as a variant, a QORBSTR comes out as
    // a QString.
    static QORVARIANT text(const QString &value) { return textValue(bstr(value)); }
    using UtilExportsLibrary::text;
    // Uses up the variant: its text is copied out before the library clears it, so the value must
    // not be read or cleared again. A variant of another type gives an empty QString, the same as
    // an empty text.
    static QString takeText(QORVARIANT value)
    {
        const QString t = value.vt == QOR_VT_BSTR ? UtilExportsLibrary::text(value.value.bstrVal) : QString();
        fn<void(QORVARIANT *)>("QorVariantClear")(&value);
        return t;
    }
    // Stores the bare pointer and adds no reference, so the object must outlive the variant and is
    // still released by its owner.
    static QORVARIANT object(QOROBJECT *o)
    {
        QORVARIANT v{};
        v.vt = QOR_VT_DISPATCH;
        v.value.pdispVal = o;
        return v;
    }
};

// The point calls answer the highest index, not the count: three points give 2, one gives 0 and an
// empty list gives -1.
TEST_F(UtilExportsNamed, PointListsRegionsAndSkins)
{
    const auto fromText = fn<int32_t(QORVARIANT, int32_t *, int32_t *, int32_t)>("GetPointFromStr");
    const auto fromFile = fn<int32_t(QORVARIANT, int32_t *, int32_t *, int32_t)>("GetPointFromFile");
    // The -9 marks slots that a call has not written, as no list here holds that number.
    int32_t x[3] = {-9, -9, -9}, y[3] = {-9, -9, -9};
    EXPECT_EQ(fromText(text(QStringLiteral("|300,200|10,10|20,20|")), x, y, 3), 2);
    EXPECT_EQ((std::vector<int32_t>(x, x + 3)), (std::vector<int32_t>{300, 10, 20}));
    EXPECT_EQ((std::vector<int32_t>(y, y + 3)), (std::vector<int32_t>{200, 10, 20}));
    // Room for one: the answer still counts all, one point is written.
    int32_t one[2] = {-9, -9};
    // The y array may be null; the x values are written all the same.
    EXPECT_EQ(fromText(text(QStringLiteral("|1,2|3,4|")), one, nullptr, 1), 1);
    EXPECT_EQ(one[0], 1);
    EXPECT_EQ(one[1], -9);
    EXPECT_EQ(fromText(QORVARIANT{}, nullptr, nullptr, 0), -1);                  // empty
    EXPECT_EQ(fromText(text(QStringLiteral("|1,2|")), x, y, -5), 0);             // no room
    // 100,000 points: highest index 99,999.
    EXPECT_EQ(fromText(text(QStringLiteral("|7,8|").repeated(100'000)), x, y, 3), 99'999);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("điểm.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("|5,6|7,8|\n");
    // Closed first so that the buffered bytes are on disk when the export opens the file by name.
    // The newline after the last bar adds no point: two points still give 1.
    file.close();
    EXPECT_EQ(fromFile(text(file.fileName()), x, y, 3), 1);
    EXPECT_EQ(x[1], 7);
    EXPECT_EQ(fromFile(QORVARIANT{}, x, y, 3), -1);                              // no name
    // A name that cannot be opened answers 0, while a missing name answers -1.
    EXPECT_EQ(fromFile(text(QString(70'000, u'đ')), x, y, 3), 0);                // a name no file has

    const auto region = fn<uint32_t(QORVARIANT, uint8_t)>("CreateRgn");
    const uint32_t made = region(text(QStringLiteral("|0,0|10,10|")), 1);
    EXPECT_NE(made, 0u);
    QORVARIANT handle = number(made), deleted{};
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORVARIANT *)>("_DeleteObject")(handle, &deleted), 0);
    EXPECT_EQ(region(QORVARIANT{}, 0), 0u);
    // Coordinates that are not numbers make no region, just like an empty list.
    EXPECT_EQ(region(text(QStringLiteral("|a,b|")), 1), 0u);

    QWidget form;
    form.setWindowTitle(QStringLiteral("Khung ảnh"));
    form.resize(200, 100);
    QORVARIANT found{};
    // Asserted, because the skin calls below need the number of this window.
    ASSERT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR, QORVARIANT *)>("_FindWindow")(bstr(QStringLiteral("QWidget")),
                                                                           bstr(QStringLiteral("Khung ảnh")), &found),
              0);
    const uint32_t window = found.value.ulVal;
    ASSERT_NE(window, 0u);
    const auto skin = fn<void(uint32_t, QORVARIANT, const char *)>("SetWinSkin");
    skin(window, text(QStringLiteral("|150,80|10,10|")), nullptr);
    // The first point gives the width and height of the mask, here smaller than the 200 by 100
    // form.
    EXPECT_EQ(form.mask().boundingRect(), QRect(0, 0, 150, 80));
    skin(window, text(QStringLiteral("|150,80|10,10|")), "g4");   // the preset's rectangles cut too
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
    skin(0, text(QStringLiteral("|1,1|")), "G4");                  // no window
    // The temporary string lives until the end of this statement, so its pointer stays valid
    // during the call.
    skin(window, QORVARIANT{}, std::string(100'000, 'G').c_str());   // no points, a long preset
    const auto drag = fn<void(uint32_t, uint8_t)>("DragForm_");
    drag(window, 2);   // any flag but 1 does nothing
    // Flag 1 is passed only with window 0, so the test never starts a real drag.
    drag(0, 1);
    EXPECT_TRUE(form.mask().boundingRect().isValid());
}

// Cell B2 of a new workbook holds abc, and the range calls below read it through the host variant.
TEST_F(UtilExportsNamed, SqlTranslationAndRangeCalls)
{
    QTemporaryDir dir;
    const QByteArray file = dir.filePath(QStringLiteral("tham số.xlsx")).toUtf8();
    QOROBJECT *book = nullptr;
    // The directory is fresh, so no such file exists yet, and the open must still succeed.
    ASSERT_EQ(fn<QORHRESULT(const char *, QOROBJECT **)>("QorWorkbookOpen")(file.constData(), &book), 0);
    QOROBJECT *cell = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, QOROBJECT **)>("QorWorkbookRange")(book, "Sheet1!B2", &cell), 0);
    // Row 1, column 1 counts from the range itself, so this writes B2 and not A1.
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT)>("QorRangeSetValue")(cell, 1, 1, text(QStringLiteral("abc"))), 0);
    const QORVARIANT host = object(book);
    constexpr uint16_t kMySql = 7;

    const auto convert = fn<QORVARIANT(QORVARIANT, QORVARIANT)>("ConvertToSql");
    EXPECT_EQ(takeText(convert(text(QStringLiteral("SELECT Tên FROM Hàng")), QORVARIANT{})), QStringLiteral("SELECT Tên FROM Hàng"));
    const QString longSql = QStringLiteral("SELECT ") + QString(1'000'000, u'x');
    // All 1,000,007 characters must come back, with nothing cut off.
    EXPECT_EQ(takeText(convert(text(longSql), QORVARIANT{})), longSql);
    EXPECT_EQ(takeText(convert(QORVARIANT{}, QORVARIANT{})), QString());

    const auto ranges = fn<QORVARIANT(QORVARIANT, QORVARIANT, uint8_t, uint16_t)>("ConvertRangeFunc");
    // The call is replaced by the value of the cell, and a text gets single quotes around it.
    EXPECT_EQ(takeText(ranges(host, text(QStringLiteral("SELECT * FROM T WHERE A=RANGE(B2)")), 1, kMySql)),
              QStringLiteral("SELECT * FROM T WHERE A='abc'"));
    EXPECT_EQ(takeText(ranges(QORVARIANT{}, text(QStringLiteral("WHERE A=RANGE(B2)")), 1, kMySql)), QString());   // no host
    EXPECT_EQ(takeText(ranges(host, QORVARIANT{}, 1, kMySql)), QString());

    const auto params = fn<int32_t(QORVARIANT, uint16_t, QORBSTR *, QORBSTR *, int32_t *, int32_t, uint8_t)>("GetRangeFromSql");
    // Passed by address because the export puts the rewritten statement in its place; the string
    // held afterwards is the one to free.
    QORBSTR sql = bstr(QStringLiteral("WHERE D=RANGE(B2) AND E=RANGE(B3)"));
    QORBSTR references[1] = {nullptr};
    int32_t types[1] = {0};
    // Two calls, room for one.
    EXPECT_EQ(params(host, kMySql, &sql, references, types, 1, 0), 2);
    EXPECT_EQ(text(sql), QStringLiteral("WHERE D=? AND E=?"));
    EXPECT_EQ(text(references[0]), QStringLiteral("B2"));
    EXPECT_EQ(types[0], -8);   // a text
    freeBstr(references[0]);
    freeBstr(sql);
    EXPECT_EQ(params(host, kMySql, nullptr, references, types, 1, 0), 0);   // no SQL
    QORBSTR none = nullptr;
    EXPECT_EQ(params(host, kMySql, &none, nullptr, nullptr, 0, 0), 0);      // an empty one
    freeBstr(none);

    fn<void(QOROBJECT *)>("QorObjectRelease")(cell);
    // The host variant shares this pointer without a reference of its own, so it must not be used
    // after this release.
    fn<void(QOROBJECT *)>("QorObjectRelease")(book);
}

} // namespace
