// The tooltip on the manual clock: its timer and hide rules, where it is shown, its clicks and
// links, deleting itself on close, following its parent, its icons and colours.
#include "platform/ui/Clock.h"
#include "platform/win/WinStyles.h"
#include "util/QorTooltip.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the tips on a clock that moves only when a test advances it, and records links in place of
// opening them. Tips are local to each test, so they are gone before the clock and the parent
// window are destroyed.
class TooltipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setGeometry(100, 80, 300, 200);
        parent.show();
        // The opener is set on the class and so is shared by all tips. The setter hands back the
        // previous one, which TearDown must put back, because this lambda captures the fixture and
        // would otherwise outlive it.
        previousOpener = TQorCustomToolTip::SetLinkOpener([this](const QUrl &link) {
            opened << link.toString();
            return true;
        });
    }
    void TearDown() override { TQorCustomToolTip::SetLinkOpener(previousOpener); }

    // Lets time pass one tick of the tip at a time; answers the ticks it took for the tip to hide.
    int ticksUntilHidden(TQorCustomToolTip &tip, int most)
    {
        // Advancing by one interval and checking after each step gives the exact tick of hiding; a
        // single long advance would lose it. A tip still shown after the last step answers -1.
        for (int tick = 1; tick <= most; ++tick) {
            clock.advance(tip.Interval());
            if (!tip.Active())
                return tick;
        }
        return -1;
    }

    ui::ManualClock clock;
    // Declared after the clock it refers to, so it is destroyed first and the manual clock is out
    // of use before it goes.
    ui::ScopedClock clockInUse{clock};
    QWidget parent;
    QStringList opened;
    TLinkOpener previousOpener;
};

} // namespace

TEST_F(TooltipTest, ANewTipHidesAfterTenTicksCountingThemAll)
{
    TQorCustomToolTip tip;
    EXPECT_EQ(tip.Interval(), 500);
    EXPECT_EQ(tip.DelayTime(), 5000);
    // The due count is the delay over the interval: 5000 / 500 = 10.
    EXPECT_EQ(tip.TimeDue(), 10);
    EXPECT_EQ(tip.Version(), QStringLiteral("1.0.0.0"));
    EXPECT_TRUE(tip.Balloon() && tip.btnClose() && tip.AutoColor() && tip.ClickClose && tip.OpenLink);
    EXPECT_FALSE(tip.FreeOnClose);
    EXPECT_GE(tip.IDEvent(), 1);
    EXPECT_LE(tip.IDEvent(), 9998);
    QList<std::pair<int, int>> ticks;
    tip.OnTimer = [&](TQorCustomToolTip *, int count, int due) { ticks.append({count, due}); };
    tip.SetPrompt(QStringLiteral("Nhập mã hàng"));
    tip.SetParentHandle(win::HandleOf(&parent));
    tip.SetActive(true);
    ASSERT_TRUE(tip.Active());
    EXPECT_TRUE(tip.TipWindow()->isVisible());
    // Ticks 1 to 10 raise OnTimer with their count; the eleventh hides the tip and raises nothing,
    // hence 11 here and 10 recorded events below.
    EXPECT_EQ(ticksUntilHidden(tip, 20), 11);
    ASSERT_EQ(ticks.size(), 10);
    EXPECT_EQ(ticks.first(), std::make_pair(1, 10));
    EXPECT_EQ(ticks.last(), std::make_pair(10, 10));
    EXPECT_FALSE(tip.TipWindow()->isVisible());
}

TEST_F(TooltipTest, DelayMinusOneNeverHidesAndDelayZeroRunsNoTimer)
{
    TQorCustomToolTip endless;
    int count = 0;
    // The check sits inside the handler, so the due value is tested at every one of the 30 ticks,
    // not just at the last.
    endless.OnTimer = [&](TQorCustomToolTip *, int c, int due) {
        count = c;
        EXPECT_EQ(due, -1);
    };
    endless.SetDelayTime(-1);
    EXPECT_EQ(endless.TimeDue(), -1);
    endless.SetActive(true);
    EXPECT_EQ(ticksUntilHidden(endless, 30), -1);
    EXPECT_EQ(count, 30);

    TQorCustomToolTip still;
    still.SetDelayTime(0);
    // Taken as a baseline because the endless tip above is still shown with its timer running;
    // comparing with 0 would fail.
    const int timers = clock.activeTimers();
    still.SetActive(true);
    EXPECT_EQ(clock.activeTimers(), timers);
    clock.advance(60000);
    EXPECT_TRUE(still.Active());
}

TEST_F(TooltipTest, ShownAtTheParentsCornerTheCursorOrAPointAndHiddenByItsOwnDelay)
{
    TQorCustomToolTip tip;
    tip.Show(win::HandleOf(&parent), 0, 0, 3000, 250);
    // 3000 / 250 = 12 ticks are due, and the tip hides on the one after, the 13th.
    EXPECT_EQ(tip.TimeDue(), 12);
    // The client area in screen coordinates. With the parent at 100, 80 and 300 by 200 in size,
    // the expected corner is 100 + 300 - 1 = 399 across and 80 + 200 - 2 = 278 down.
    const QRect shown(parent.mapToGlobal(QPoint(0, 0)), parent.size());
    // The parent's right edge less one, its bottom less two (Windows' exclusive corners).
    EXPECT_EQ(tip.TipWindow()->pos(), QPoint(shown.x() + shown.width() - 1, shown.y() + shown.height() - 2));
    EXPECT_EQ(ticksUntilHidden(tip, 20), 13);

    QCursor::setPos(QPoint(321, 123));
    TQorCustomToolTip atCursor;
    // Without a parent, the point 0, 0 stands for the cursor; with one, as above, it stands for
    // the parent's corner.
    atCursor.Show(0, 0, 0, 1000, 100);
    EXPECT_EQ(atCursor.TipWindow()->pos(), QCursor::pos());

    TQorCustomToolTip atPoint;
    atPoint.Show(win::HandleOf(&parent), 10, 20, 1000, 100);
    // Any other point is taken relative to the parent's client area.
    EXPECT_EQ(atPoint.TipWindow()->pos(), parent.mapToGlobal(QPoint(10, 20)));
}

TEST_F(TooltipTest, ClicksCloseOnlyWithTheLeftButtonAndRaiseTheirEventsInOrder)
{
    TQorCustomToolTip tip;
    QStringList events;
    tip.OnMouseDown = [&](TQorCustomToolTip *t, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
        events << (button == Qt::LeftButton ? QStringLiteral("down-left") : QStringLiteral("down-right"));
        events << (t->Active() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    };
    tip.OnClick = [&](TQorCustomToolTip *t) {
        events << QStringLiteral("click");
        events << (t->Active() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    };
    tip.SetActive(true);
    QTest::mouseClick(tip.TipWindow(), Qt::RightButton, {}, QPoint(5, 30));
    EXPECT_TRUE(tip.Active());
    QTest::mouseClick(tip.TipWindow(), Qt::LeftButton, {}, QPoint(5, 30));
    EXPECT_FALSE(tip.Active());
    // A right press raises only the mouse-down event. A left click raises it while the tip is
    // still shown, then hides the tip, then raises OnClick, so a click handler finds the tip
    // already inactive.
    EXPECT_EQ(events, (QStringList{QStringLiteral("down-right"), QStringLiteral("shown"), QStringLiteral("down-left"),
                                   QStringLiteral("shown"), QStringLiteral("click"), QStringLiteral("hidden")}));
}

TEST_F(TooltipTest, OnlyWebAndMailLinksAreOpened)
{
    struct Case
    {
        QString link;
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("https://x.example/huong-dan"), true},
        {QStringLiteral("http://x.example"), true},
        {QStringLiteral("mailto:hotro@x.example"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("/usr/bin/xterm"), false},
        {QStringLiteral("chay.sh"), false},
        {QStringLiteral("javascript:alert(1)"), false},
    };
    for (const Case &c : cases) {
        // The list belongs to the fixture and must be emptied for each case, or the size check
        // would count earlier links.
        opened.clear();
        TQorCustomToolTip tip;
        QStringList clicked;
        tip.OnClickLink = [&](TQorCustomToolTip *, const QString &link) { clicked << link; };
        tip.SetPrompt(QStringLiteral("Xem <a href=\"%1\">hướng dẫn</a> & hỏi").arg(c.link));
        tip.SetActive(true);
        auto *label = tip.TipWindow()->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        // The tip may hold several labels; the one with the anchor in its text is the prompt.
        for (QLabel *l : tip.TipWindow()->findChildren<QLabel *>()) {
            if (l->text().contains(QLatin1String("<a ")))
                label = l;
        }
        // The prompt's own text stays text; its link stays a link.
        EXPECT_TRUE(label->text().contains(QStringLiteral("&amp; hỏi"))) << label->text().toStdString();
        // Emitting the signal stands in for a click, which would need the link's place on the
        // screen.
        emit label->linkActivated(c.link);
        // OnClickLink is raised for refused links as well, and the tip closes either way; only the
        // opener is held back.
        EXPECT_EQ(clicked, QStringList{c.link});
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.link.toStdString();
        EXPECT_FALSE(tip.Active());
    }
}

TEST_F(TooltipTest, FreeOnCloseDeletesTheTipOnceTheClickIsHandled)
{
    // The guarded pointer turns null when the tip is destroyed, so the test can ask about it
    // afterwards without touching freed memory.
    QPointer<TQorCustomToolTip> tip = TQorCustomToolTip::CreateEx(win::HandleOf(&parent), QStringLiteral("Đã lưu"),
                                                                  QStringLiteral("Thông báo"), 1);
    tip->FreeOnClose = true;
    bool clicked = false;
    tip->OnClick = [&](TQorCustomToolTip *) { clicked = true; };
    tip->SetActive(true);
    QTest::mouseClick(tip->TipWindow(), Qt::LeftButton, {}, QPoint(5, 30));
    EXPECT_TRUE(clicked);
    // Deletion is deferred, so the tip outlives its own click handling. No event loop runs here,
    // and the pending delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tip.isNull());

    // Hidden by its own timer, the same.
    QPointer<TQorCustomToolTip> timed = TQorCustomToolTip::CreateEx(win::HandleOf(&parent), QStringLiteral("x"),
                                                                    QString(), 0);
    timed->FreeOnClose = true;
    timed->Show(win::HandleOf(&parent), 0, 0, 200, 100);
    // 200 / 100 = 2 ticks are due, so the third, at 300 ms, hides the tip.
    clock.advance(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timed.isNull());
}

TEST_F(TooltipTest, ATrackingTipFollowsItsParentAndGivesItsStyleBack)
{
    const win::HWND hwnd = win::HandleOf(&parent);
    const std::int32_t style = win::GetWindowLongW(hwnd, win::GWL_EXSTYLE);
    {
        TQorCustomToolTip tip;
        tip.Show(hwnd, 0, 0, 5000, 500);
        EXPECT_TRUE(win::GetWindowLongW(hwnd, win::GWL_EXSTYLE) & std::int32_t(win::WS_EX_LAYERED));
        parent.move(250, 260);
        // The move reaches the tip through events, so they must be processed before its place is
        // read. It now sits at the client point 0, 0, no longer at the lower right corner.
        QCoreApplication::processEvents();
        EXPECT_EQ(tip.TipWindow()->pos(), parent.mapToGlobal(QPoint(0, 0)));
        tip.SetActive(false);
        // A parent that was not layered is given its old style back, 0 included.
        EXPECT_EQ(win::GetWindowLongW(hwnd, win::GWL_EXSTYLE), style);
    }
}

TEST_F(TooltipTest, IconsAndColours)
{
    // A null parent leaves the tip without an owner, so the test holds it in a unique_ptr. Code 3
    // selects a built-in icon, while 7 is kept as an icon handle and leaves the icon kind at none.
    std::unique_ptr<TQorCustomToolTip> error(TQorCustomToolTip::CreateEx(0, QStringLiteral("p"), QStringLiteral("t"), 3));
    EXPECT_EQ(error->Icon(), IconERROR);
    EXPECT_EQ(error->IconHandle(), 0u);
    std::unique_ptr<TQorCustomToolTip> handle(TQorCustomToolTip::CreateEx(0, QStringLiteral("p"), QStringLiteral("t"), 7));
    EXPECT_EQ(handle->IconHandle(), 7u);
    EXPECT_EQ(handle->Icon(), IconNONE);

    TQorCustomToolTip tip;
    tip.SetIcon(IconERROR_LARGE);
    tip.SetActive(true);
    // Read before any colour is set, to compare with once AutoColor is on again.
    const std::uint32_t own = tip.BackColor();
    tip.SetAutoColor(false);
    tip.SetBackColor(0x00FF00);
    EXPECT_EQ(tip.BackColor(), 0x00FF00u);
    // Black with AutoColor off changes nothing on the window.
    tip.SetBackColor(0);
    EXPECT_EQ(tip.BackColor(), 0x00FF00u);
    // With AutoColor the window's own colour is used.
    tip.SetAutoColor(true);
    EXPECT_EQ(tip.BackColor(), own);

    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    tip.SetTitle(QStringLiteral("Lỗi nhập liệu"));
    tip.SetPrompt(QStringLiteral("Mã hàng đã có trong danh mục.\nXem <a href=\"https://x.example\">hướng dẫn</a>."));
    // The picture is written for viewing by eye; nothing is asserted about it.
    tip.TipWindow()->grab().save(shots + QStringLiteral("/tooltip.png"));
}
