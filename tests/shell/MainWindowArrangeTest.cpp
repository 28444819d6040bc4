// The main window's forms in windows behind their tabs: the window menu cascades and tiles them,
// minimises them all and lines up the minimised ones, and the tab view comes back when a window
// is maximised or a form opens; the arrangements wait for a window to arrange, and closing a
// window closes its tab as the tab's button does.
#include "MainWindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>

using namespace shelltest;

namespace {

const char16_t *const kArrangeItems[] = {u"Sắp xếp lại", u"Sắp xếp theo hình thác", u"Sắp xếp theo chiều ngang",
                                         u"Sắp xếp theo chiều dọc", u"&Thu nhỏ tất cả"};

class MainWindowArrangeTest : public MainWindowFixture
{
protected:
    void openCommand(int ACommandID)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommandID;
        ASSERT_TRUE(main->DoCommand(info));
    }
    void choose(const char16_t *ACaption)
    {
        QAction *item = main->MenuAction(QString::fromUtf16(ACaption));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    QMdiSubWindow *window(int AIndex) const { return main->TabSet()->subWindow(AIndex); }
    QRect place(int AIndex) const { return window(AIndex)->geometry(); }
};

TEST_F(MainWindowArrangeTest, TheWindowMenuCascadesTilesAndMinimisesTheForms)
{
    signInGroups({90});
    main->show();
    for (const char16_t *caption : kArrangeItems)
        EXPECT_FALSE(main->MenuAction(QString::fromUtf16(caption))->isEnabled()) << "no window yet";
    for (int command : {9001, 9002, 9003})
        openCommand(command);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->TabCount(), 3);
    const QRect area = main->TabSet()->mdiArea()->viewport()->rect();
    const int W = area.width();
    const int H = area.height();
    ASSERT_GT(W, 300);
    ASSERT_GT(H, 300);
    // Each form opens maximised: the area shows the last one opened, whole, as a tab, and a tab
    // chosen shows its form the same way.
    EXPECT_TRUE(window(2)->isMaximized());
    EXPECT_EQ(place(2), area);
    main->TabSet()->setCurrentIndex(0);
    EXPECT_TRUE(window(0)->isMaximized());
    EXPECT_EQ(place(0), area);
    main->TabSet()->setCurrentIndex(2);

    // Vertically: three columns side by side, W/3 wide each (a pixel left over goes right).
    choose(u"Sắp xếp theo chiều dọc");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(place(k), QRect(k * W / 3, 0, (k + 1) * W / 3 - k * W / 3, H)) << k;

    // Horizontally: three rows one above another, H/3 high each, the whole width.
    choose(u"Sắp xếp theo chiều ngang");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(place(k), QRect(0, k * H / 3, W, (k + 1) * H / 3 - k * H / 3)) << k;

    // Cascade: a title bar's height apart, the current form (the last opened) in front; each the
    // area less two steps.
    choose(u"Sắp xếp theo hình thác");
    QStyleOptionTitleBar option;
    option.initFrom(window(0));
    const int step = window(0)->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window(0));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(place(k), QRect(k * step, k * step, W - 2 * step, H - 2 * step)) << k;
    EXPECT_EQ(main->TabSet()->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), window(2));

    // Minimise all: every window, their title bars in a row along the bottom; the tabs stay.
    choose(u"&Thu nhỏ tất cả");
    int x = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(window(k)->isMinimized()) << k;
        EXPECT_EQ(place(k).topLeft(), QPoint(x, H - window(k)->height())) << k;
        x += window(k)->width();
    }
    EXPECT_EQ(main->TabCount(), 3);

    // Arrange: a minimised window dragged away goes back to its place in the row.
    const QRect row = place(1);
    window(1)->move(W / 2, 10);
    choose(u"Sắp xếp lại");
    EXPECT_EQ(place(1), row);

    // The tab view comes back: a chosen tab's window returns; maximised, the next tab chosen
    // shows maximised too, and a form opened afterwards opens maximised.
    main->TabSet()->setCurrentIndex(0);
    EXPECT_FALSE(window(0)->isMinimized());
    window(0)->showMaximized();
    main->TabSet()->setCurrentIndex(1);
    EXPECT_TRUE(window(1)->isMaximized());
    EXPECT_EQ(place(1), area);
    openCommand(9004);
    EXPECT_TRUE(window(3)->isMaximized());
    EXPECT_EQ(main->TabSet()->currentIndex(), 3);
}

TEST_F(MainWindowArrangeTest, ClosingAWindowClosesItsTabButNotACentre)
{
    signInGroups({90});
    main->show();
    openCommand(9001);
    TQorCommandInfo centre;
    centre.ID = centre.COMMAND_ID = 5002;
    centre.COMMANDTYPE_ID = 5000;
    ASSERT_TRUE(main->DoCommand(centre));
    ASSERT_EQ(main->TabCount(), 2);
    QPointer<QWidget> form = main->GetTab(0);

    window(1)->close();   // the centre's window
    QCoreApplication::processEvents();
    EXPECT_EQ(main->TabCount(), 2);

    window(0)->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main->TabCount(), 1);
    EXPECT_EQ(main->TabSet()->tabBar()->tabData(0).toInt(), 5002);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(main->TabSet()->mdiArea()->subWindowList().size(), 1);
}

} // namespace
