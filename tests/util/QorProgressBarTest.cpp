/*
 * Checks a progress bar wrapper on real Qt widgets: creation under a parent window, reuse of a bar
 * already there, range and position rules, and the message shown without a parent. The first test
 * looks through the wrapper's handle at the QProgressBar behind it.
 */
#include "util/QorProgressBar.h"

#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"

#include <QProgressBar>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TProgressTest, MakesABarWithTheDefaultRangeOrTakesTheOneThere)
{
    QWidget window;
    // Height 0 asks for the style's scroll bar height.
    auto progress = std::make_unique<TProgress>(win::HandleOf(&window), 5, 6, 70, 0);
    auto *bar = qobject_cast<QProgressBar *>(win::WidgetOf(progress->Handle()));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(5, 6, 70, window.style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(progress->Step(), 10);
    // Values unlike the defaults, so that the reset by the second object shows.
    bar->setRange(3, 9);
    bar->setValue(7);

    TProgress second(win::HandleOf(&window), 0, 0, 10, 10);
    EXPECT_EQ(second.Handle(), progress->Handle()) << "no second bar";
    EXPECT_EQ(bar->geometry().topLeft(), QPoint(5, 6)) << "not moved";
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(second.Position(), 0);
    EXPECT_EQ(window.findChildren<QProgressBar *>().size(), 1);

    // The bar goes although second still refers to it, so second is later destroyed with its bar
    // already gone.
    progress.reset();
    EXPECT_TRUE(window.findChildren<QProgressBar *>().isEmpty()) << "the bar goes with its object";
}

TEST(TProgressTest, RangeRulesAndPosition)
{
    QWidget window;
    TProgress progress(win::HandleOf(&window), 0, 0, 50, 10);
    progress.SetMin(60);
    EXPECT_THROW(progress.SetMax(50), qor::Error);
    try {
        progress.SetRange(10, 5);
    } catch (const qor::Error &error) {
        EXPECT_EQ(error.text(), QStringLiteral("TProgress property out of range"));
    }
    progress.SetRange(60, 90);
    progress.SetPosition(80);
    // 80 lies within 20 to 90, yet the position drops to 20.
    progress.SetMin(20);
    EXPECT_EQ(progress.Position(), 20) << "a lower minimum takes the position with it";
    progress.SetPosition(70000);
    EXPECT_EQ(progress.Position(), 90);
}

TEST(TProgressTest, NoWindowNoBarAndOneMessage)
{
    ui::RecordingMessageSink sink;
    // In place before the constructor runs, because the message is shown from there.
    ui::ScopedMessageSink scope(sink);
    TProgress progress(0, 0, 0, 10, 10);
    EXPECT_EQ(progress.Handle(), 0u);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Loi khong tao duoc Object msctls_progress32"));
    EXPECT_EQ(sink.last().title, QStringLiteral("Loi tao Object"));
    // Without a bar the object still remembers its position.
    progress.SetPosition(5);
    EXPECT_EQ(progress.Position(), 5);
}

} // namespace
