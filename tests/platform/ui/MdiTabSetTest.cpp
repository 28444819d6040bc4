// The forms' windows behind their tabs, on the offscreen platform: where each arrangement puts
// the windows of a 900 x 600 area, and the tabs following the windows (the current one in front,
// a maximised front window keeping the next one maximised, a closed window only asking).
#include "platform/ui/MdiTabSet.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

constexpr int kAreaWidth = 900;
constexpr int kAreaHeight = 600;

// A shown tab set whose area is exactly 900 x 600, with ACount windows in normal state.
struct MdiWindows
{
    explicit MdiWindows(int ACount)
    {
        set.mdiArea()->setFrameShape(QFrame::NoFrame);
        set.mdiArea()->setFixedSize(kAreaWidth, kAreaHeight);
        set.show();
        for (int i = 0; i < ACount; ++i)
            set.setCurrentIndex(set.addTab(new QLabel(QStringLiteral("trang %1").arg(i)), QStringLiteral("Cửa sổ %1").arg(i),
                                           Qt::WindowNoState));
        QCoreApplication::processEvents();
    }
    QRect place(int AIndex) const { return set.subWindow(AIndex)->geometry(); }
    QList<QRect> places() const
    {
        QList<QRect> all;
        for (int i = 0; i < set.count(); ++i)
            all << place(i);
        return all;
    }
    ui::MdiTabSet set;
};

TEST(MdiTabSetTest, TilingsSplitTheAreaIntoColumnsRowsOrAGrid)
{
    struct Case
    {
        const char *what;
        int windows;
        void (ui::MdiTabSet::*tile)();
        QList<QRect> expected;
    };
    const Case cases[] = {
        // Side by side: 900 / 3 = 300 wide each, the whole 600 high.
        {"three side by side", 3, &ui::MdiTabSet::tileSideBySide,
         {QRect(0, 0, 300, 600), QRect(300, 0, 300, 600), QRect(600, 0, 300, 600)}},
        // One above another: 600 / 3 = 200 high each, the whole 900 wide.
        {"three one above another", 3, &ui::MdiTabSet::tileOneAboveAnother,
         {QRect(0, 0, 900, 200), QRect(0, 200, 900, 200), QRect(0, 400, 900, 200)}},
        // Five side by side: floor(sqrt 5) = 2 a column, 5 / 2 = 2 columns of 450; the last
        // column takes the three left over, 600 / 3 = 200 high each.
        {"five side by side", 5, &ui::MdiTabSet::tileSideBySide,
         {QRect(0, 0, 450, 300), QRect(0, 300, 450, 300), QRect(450, 0, 450, 200), QRect(450, 200, 450, 200),
          QRect(450, 400, 450, 200)}},
        // Five one above another: 2 rows of 300; the second row takes three, 900 / 3 = 300 wide.
        {"five one above another", 5, &ui::MdiTabSet::tileOneAboveAnother,
         {QRect(0, 0, 450, 300), QRect(450, 0, 450, 300), QRect(0, 300, 300, 300), QRect(300, 300, 300, 300),
          QRect(600, 300, 300, 300)}},
    };
    for (const Case &c : cases) {
        MdiWindows windows(c.windows);
        // A maximised window is tiled as well: it comes back to its normal state first.
        windows.set.subWindow(0)->showMaximized();
        (windows.set.*c.tile)();
        EXPECT_EQ(windows.places(), c.expected) << c.what;
        EXPECT_FALSE(windows.set.subWindow(0)->isMaximized()) << c.what;
    }
}

TEST(MdiTabSetTest, CascadeMinimiseAllAndTheRowOfMinimisedWindows)
{
    MdiWindows windows(3);
    ui::MdiTabSet &set = windows.set;
    set.setCurrentIndex(1);
    set.cascade();
    QMdiSubWindow *first = set.subWindow(0);
    QStyleOptionTitleBar option;
    option.initFrom(first);
    const int step = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, first);
    ASSERT_GT(step, 0);
    // Each a title bar's height below the one before, the current window (tab 1) last and in
    // front; all the area's size less two steps.
    const QSize size(kAreaWidth - 2 * step, kAreaHeight - 2 * step);
    EXPECT_EQ(windows.place(0), QRect(QPoint(0, 0), size));
    EXPECT_EQ(windows.place(2), QRect(QPoint(step, step), size));
    EXPECT_EQ(windows.place(1), QRect(QPoint(2 * step, 2 * step), size));
    EXPECT_EQ(set.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), set.subWindow(1));

    // Every window minimised, their title bars in a row along the bottom, in the order of the tabs.
    set.minimizeAll();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        QMdiSubWindow *window = set.subWindow(i);
        EXPECT_TRUE(window->isMinimized()) << i;
        EXPECT_EQ(window->geometry(), QRect(QPoint(x, kAreaHeight - window->height()), window->size())) << i;
        x += window->width();
    }

    // A minimised window moved away goes back to its place in the row.
    const QRect iconPlace = windows.place(1);
    set.subWindow(1)->move(400, 100);
    set.arrangeIcons();
    EXPECT_EQ(windows.place(1), iconPlace);

    // Choosing a tab brings its window back; tiled alone, it takes the whole width above the row,
    // where the two minimised windows now begin at the left edge.
    set.setCurrentIndex(0);
    ASSERT_FALSE(set.subWindow(0)->isMinimized());
    set.tileSideBySide();
    const int iconTop = kAreaHeight - set.subWindow(1)->height();
    EXPECT_EQ(windows.place(0), QRect(0, 0, kAreaWidth, iconTop));
    EXPECT_EQ(windows.place(1), QRect(QPoint(0, iconTop), iconPlace.size()));
    EXPECT_EQ(windows.place(2).topLeft(), QPoint(iconPlace.width(), iconTop));
}

TEST(MdiTabSetTest, TabsFollowTheWindowsAndAClosedWindowOnlyAsks)
{
    MdiWindows windows(3);
    ui::MdiTabSet &set = windows.set;
    QWidget *firstPage = set.widget(0);

    // A maximised front window: the window of the next tab chosen is maximised too (the tab view).
    set.setCurrentIndex(0);
    set.subWindow(0)->showMaximized();
    set.setCurrentIndex(2);
    EXPECT_TRUE(set.subWindow(2)->isMaximized());
    EXPECT_EQ(windows.place(2), QRect(0, 0, kAreaWidth, kAreaHeight));
    EXPECT_EQ(set.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), set.subWindow(2));

    // A window chosen in the area makes its tab the current one.
    set.mdiArea()->setActiveSubWindow(set.subWindow(1));
    EXPECT_EQ(set.currentIndex(), 1);

    // The tabs dragged into another order take their windows along.
    set.tabBar()->moveTab(0, 2);
    EXPECT_EQ(set.widget(2), firstPage);
    EXPECT_EQ(set.tabText(2), QStringLiteral("Cửa sổ 0"));

    // Closing a window asks for its tab to be closed and leaves it to the owner.
    QSignalSpy asked(&set, &ui::MdiTabSet::tabCloseRequested);
    set.setTabText(2, QStringLiteral("Nhập && Xuất"));
    EXPECT_EQ(set.subWindow(2)->windowTitle(), QStringLiteral("Nhập & Xuất"));
    set.subWindow(2)->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toInt(), 2);
    EXPECT_EQ(set.count(), 3);

    // Removing the tab hands its page back, without a parent, and the window goes.
    set.removeTab(2);
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(firstPage->parent(), nullptr);
    EXPECT_EQ(set.indexOf(firstPage), -1);
    EXPECT_EQ(set.mdiArea()->subWindowList().size(), 2);
    delete firstPage;
}

} // namespace
