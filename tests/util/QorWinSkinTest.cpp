// Point lists and the regions they make, the window styles and dragging.
#include "platform/win/WinHooks.h"
#include "platform/win/WinStyles.h"
#include "util/QorWinSkin.h"

#include <QRegion>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace WindowUtils;

TEST(WinSkinTest, PointTextsParseAsTheLinesSay)
{
    struct Case
    {
        QString text;
        int result;
        TDarray x;
        TDarray y;
    };
    const Case cases[] = {
        {QStringLiteral("|300,200|10,10|20,20|"), 2, {300, 10, 20}, {200, 10, 20}},
        // The last point has no closing "|".
        {QStringLiteral("|300,200|10,10"), 0, {300}, {200}},
        {QStringLiteral("|300,200|ab,10|"), -1, {300}, {200}},
        {QStringLiteral("|x,y|"), -1, {0}, {0}},
        // No point at all; an item without "," is passed over.
        {QStringLiteral("|nothing|"), 0, {0}, {0}},
        {QStringLiteral("|5,6|skip|7,8|tail"), 1, {5, 7}, {6, 8}},
        // Lines: the first character of each is skipped; a single character after the last LF is
        // no line.
        {QStringLiteral("|1,2|\n|3,4|\r\n#5,6|\nx"), 2, {1, 3, 5}, {2, 4, 6}},
    };
    for (const Case &c : cases) {
        TDarray x;
        TDarray y;
        EXPECT_EQ(GetPointFromStr(c.text, x, y), c.result) << c.text.toStdString();
        EXPECT_EQ(x, c.x) << c.text.toStdString();
        EXPECT_EQ(y, c.y) << c.text.toStdString();
    }
    TDarray x{7};
    TDarray y{8};
    EXPECT_EQ(GetPointFromStr(QString(), x, y), -1);
    EXPECT_EQ(x, TDarray{7});
}

TEST(WinSkinTest, PointFilesReadUpToTheirFirstEmptyLine)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("skin.txt"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("|100,50|1,1|\r\n|2,2|3,3|\r\n\r\n|9,9|\r\n");
    file.close();
    TDarray x;
    TDarray y;
    EXPECT_EQ(GetPointFromFile(name, x, y), 3);
    EXPECT_EQ(x, (TDarray{100, 1, 2, 3}));
    EXPECT_EQ(GetPointFromFile(QString(), x, y), -1);
    EXPECT_EQ(GetPointFromFile(folder.filePath(QStringLiteral("missing.txt")), x, y), 0);
    EXPECT_EQ(x, TDarray{0});

    // A region from the file: its size, less the pixels of points 1 to n - 1.
    const win::HRGN region = CreateRgn(name, false);
    const QRegion shape = *win::RegionOf(region);
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, 100, 50));
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));
    EXPECT_FALSE(shape.contains(QPoint(2, 2)));
    EXPECT_TRUE(shape.contains(QPoint(3, 3)));
    win::DeleteObject(region);
}

TEST(WinSkinTest, PixelModeCutsPixelsAndRectangleModeCutsInclusiveRectangles)
{
    const QString points = QStringLiteral("|300,200|10,10|20,20|");
    const win::HRGN pixels = CreateRgn(points, false);
    const QRegion pixelShape = *win::RegionOf(pixels);
    EXPECT_FALSE(pixelShape.contains(QPoint(10, 10)));
    EXPECT_TRUE(pixelShape.contains(QPoint(11, 10)));
    EXPECT_TRUE(pixelShape.contains(QPoint(20, 20)));
    EXPECT_TRUE(pixelShape.contains(QPoint(299, 199)));
    EXPECT_FALSE(pixelShape.contains(QPoint(300, 200)));

    const win::HRGN rectangles = CreateRgn(points, true);
    const QRegion rectShape = *win::RegionOf(rectangles);
    EXPECT_FALSE(rectShape.contains(QPoint(10, 10)));
    EXPECT_FALSE(rectShape.contains(QPoint(20, 20)));
    EXPECT_TRUE(rectShape.contains(QPoint(21, 20)));
    EXPECT_TRUE(rectShape.contains(QPoint(9, 10)));
    EXPECT_EQ(CreateRgn(QString(), true), 0u);
    win::DeleteObject(pixels);
    win::DeleteObject(rectangles);
}

TEST(WinSkinTest, SkinsTakeTheCaptionAwayAndShapeTheWindow)
{
    QWidget form;
    form.resize(400, 300);
    const win::HWND hwnd = win::HandleOf(&form);
    const int objects = win::GdiObjectCount();
    // Pixel mode: the last point of the list is not cut.
    SetWinSkin(hwnd, QStringLiteral("|400,40|50,30|60,30|"), QStringLiteral("g4"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(win::GetWindowLongW(hwnd, win::GWL_STYLE) & std::int32_t(win::WS_CAPTION), 0);
    const QRegion mask = form.mask();
    EXPECT_FALSE(mask.contains(QPoint(50, 30)));   // the point
    EXPECT_TRUE(mask.contains(QPoint(60, 30)));
    EXPECT_FALSE(mask.contains(QPoint(8, 39)));    // the preset's first rectangle
    EXPECT_FALSE(mask.contains(QPoint(200, 5)));   // its last
    EXPECT_TRUE(mask.contains(QPoint(20, 5)));
    EXPECT_TRUE(mask.contains(QPoint(44, 15)));
    // The window took the region over: no handle is left behind.
    EXPECT_EQ(win::GdiObjectCount(), objects);

    SetWinSkinEx(hwnd, QStringLiteral("|100,100|10,10|20,20|"), 0x101);
    EXPECT_FALSE(form.mask().contains(QPoint(15, 15)));
    EXPECT_EQ(form.mask().boundingRect(), QRect(0, 0, 100, 100));

    WindowUtils::SetFormNoCaption(hwnd, 1);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(WinSkinTest, StyleValuesOfTheExtendedTableChangeTheExtendedStyle)
{
    QWidget form;
    const win::HWND hwnd = win::HandleOf(&form);
    const std::int32_t style = win::GetWindowLongW(hwnd, win::GWL_STYLE);
    // 10000h is the control-parent extended style, never WS_TABSTOP; 20000h the static edge,
    // never WS_GROUP.
    for (const std::int32_t value : {0x10000, 0x20000}) {
        WindowUtils::WindowStyle(hwnd, value, 1);
        EXPECT_EQ(win::GetWindowLongW(hwnd, win::GWL_STYLE), style);
        EXPECT_EQ(win::GetWindowLongW(hwnd, win::GWL_EXSTYLE) & value, value);
    }
    EXPECT_EQ(WindowUtils::WindowStyle(hwnd, 0x20000, 0) & 0x20000, 0x20000);
    EXPECT_EQ(win::GetWindowLongW(hwnd, win::GWL_EXSTYLE) & 0x20000, 0);
    // Any other value is a style bit; a Set other than 1 clears.
    WindowUtils::WindowStyle(hwnd, 0x00C00000, 2);
    EXPECT_EQ(win::GetWindowLongW(hwnd, win::GWL_STYLE) & 0x00C00000, 0);
}

namespace {

class SysCommandSpy final : public win::WindowProcedure
{
public:
    int moves = 0;

protected:
    bool WindowProc(win::WinMessage &message) override
    {
        if (message.message == WM_SYSCOMMAND && message.wParam == SC_DRAGMOVE)
            ++moves;
        return false;
    }
};

} // namespace

TEST(WinSkinTest, OnlyFlagOneStartsADrag)
{
    QWidget form;
    SysCommandSpy spy;
    spy.Subclass(win::HandleOf(&form));
    DragForm_(win::HandleOf(&form), 2);
    EXPECT_EQ(spy.moves, 0);
    DragForm_(win::HandleOf(&form), 1);
    EXPECT_EQ(spy.moves, 1);
}
