// The service manager's window on the offscreen platform, with a service whose state the test
// sets and a clock the test moves.
#include "ServiceFakes.h"

#include "platform/ui/Clock.h"
#include "platform/ui/MessageSink.h"
#include "servicemanager/QorMAIN.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qortest::FakeService;
using qortest::RecordingRunner;
using svc::ServiceState;
using State = TfrmMgrSV::TMgrState;

// Holds a window whose clock, message sink, service and command runner all belong to the test.
// Tests set m_service.state, move time with Advance() or call DoRefresh(), then read the widgets.
class ServiceWindow : public ::testing::Test
{
protected:
    // The clock and the sink are in place before the body builds the window, so the window meets
    // the manual clock from its construction on.
    ServiceWindow() : m_clockScope(m_clock), m_sinkScope(m_sink)
    {
        TDovraneSettings settings;
        settings.ServiceName = QStringLiteral("mariadb");
        // The factory ignores the unit name and wraps m_service, so what a test sets there is what
        // the window reads. It captures this, so the fixture must outlive the manager.
        auto manager = std::make_unique<TServiceManager>(
            [this](const QString &) { return std::unique_ptr<svc::ServiceController>(new Forward(m_service)); });
        m_window = std::make_unique<TfrmMgrSV>(settings, std::move(manager), m_runner);
    }

    // Moves time on in the window's steps.
    void Advance(int ms) { m_clock.advance(ms); }

    // The window owns its backend; this one hands every call on to the test's service.
    struct Forward final : svc::ServiceController
    {
        // Keeps a reference, not a copy: later changes to the test's service show through, and the
        // counters rise in the test's own object.
        explicit Forward(FakeService &s) : s(s) {}
        bool Available() override { return s.Available(); }
        ServiceState Status() override { return s.Status(); }
        bool Start() override { return s.Start(); }
        bool Stop() override { return s.Stop(); }
        FakeService &s;
    };

    // The order matters: each scope follows the object it refers to, and m_window comes last.
    // Members are destroyed in reverse, so the window goes while its service, runner, sink and
    // clock still exist.
    ui::ManualClock m_clock;
    ui::ScopedClock m_clockScope;
    ui::RecordingMessageSink m_sink;
    ui::ScopedMessageSink m_sinkScope;
    FakeService m_service;
    RecordingRunner m_runner;
    std::unique_ptr<TfrmMgrSV> m_window;
};

TEST_F(ServiceWindow, TheDisplayFollowsRunningAndStoppedAndIgnoresPendingStates)
{
    TfrmMgrSV &w = *m_window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QUẢN TRỊ CSDL MÁY CHỦ [mariadb]"));
    EXPECT_EQ(w.lbStatus->text(), QStringLiteral("Status..."));

    m_service.state = ServiceState::Running;
    // One refresh falls within 1000 ms; until then the label keeps its "Status..." text.
    Advance(1000);
    EXPECT_EQ(w.State(), State::Running);
    EXPECT_EQ(w.cmdStart->text(), QStringLiteral("Stop"));
    EXPECT_EQ(w.lbStatus->text(), QStringLiteral("Đang chia sẻ (RUNNING)"));
    EXPECT_EQ(w.lbStatus->palette().color(QPalette::WindowText), QColor(0x22, 0xB1, 0x4C));
    EXPECT_TRUE(w.cmdUserRights->isEnabled());
    // The cache key changes when another icon is set, so it shows whether a refresh replaced the
    // glyph.
    const qint64 runningGlyph = w.cmdStart->icon().cacheKey();

    // Refreshes without a change of state swap nothing back.
    Advance(3000);
    EXPECT_EQ(w.cmdStart->icon().cacheKey(), runningGlyph);

    // A pending state that the window did not ask for must leave button and label as they were,
    // here still those of Running.
    m_service.state = ServiceState::StopPending;
    Advance(1000);
    EXPECT_EQ(w.cmdStart->text(), QStringLiteral("Stop"));
    EXPECT_EQ(w.lbStatus->text(), QStringLiteral("Đang chia sẻ (RUNNING)"));

    m_service.state = ServiceState::Stopped;
    Advance(1000);
    EXPECT_EQ(w.State(), State::Stopped);
    EXPECT_EQ(w.cmdStart->text(), QStringLiteral("Start"));
    EXPECT_EQ(w.lbStatus->text(), QStringLiteral("Ngừng chia chia (STOP)"));
    EXPECT_EQ(w.lbStatus->palette().color(QPalette::WindowText), QColor(0xED, 0x1C, 0x24));
    EXPECT_FALSE(w.cmdUserRights->isEnabled());
    EXPECT_NE(w.cmdStart->icon().cacheKey(), runningGlyph);
}

TEST_F(ServiceWindow, AStopEndsAsSoonAsTheServiceIsNoLongerRunning)
{
    TfrmMgrSV &w = *m_window;
    m_service.state = ServiceState::Running;
    // Reads the state at once, without moving the clock. The click acts on the state last read, so
    // without this it would not know that the service runs.
    w.DoRefresh();
    w.cmdStartClick();
    EXPECT_EQ(m_service.stops, 1);
    EXPECT_EQ(w.State(), State::Stopping);
    EXPECT_FALSE(w.ProgressBar1->isHidden());
    // The bar counts in milliseconds up to the time limit for a stop: after 500 ms its value is
    // 500 of 3000.
    EXPECT_EQ(w.ProgressBar1->maximum(), 3000);

    Advance(500);
    EXPECT_EQ(w.ProgressBar1->value(), 500);
    m_service.state = ServiceState::StopPending;
    // One 50 ms step is enough to notice that the state is no longer Running. The wait ends there,
    // though StopPending is not yet Stopped.
    Advance(50);
    EXPECT_TRUE(w.ProgressBar1->isHidden());
    EXPECT_EQ(w.State(), State::Stopping);   // until the service says it has stopped
    m_service.state = ServiceState::Stopped;
    // The wait is over, so the regular refresh brings the final state.
    Advance(1000);
    EXPECT_EQ(w.State(), State::Stopped);
    EXPECT_EQ(w.cmdStart->text(), QStringLiteral("Start"));
    EXPECT_TRUE(m_sink.shown().isEmpty());
}

TEST_F(ServiceWindow, ARequestThatDoesNotChangeTheServiceInItsTimeFails)
{
    struct Case
    {
        ServiceState from;
        int limit;
        const char *message;
    };
    // The limits are in milliseconds and differ by direction: 3 seconds for a stop, 12 for a
    // start. The fake service accepts the request but keeps its state, so both run out.
    const Case cases[] = {
        {ServiceState::Running, 3000, "Dịch vụ CSDL chưa dừng sau 3 giây."},
        {ServiceState::Stopped, 12000, "Dịch vụ CSDL chưa khởi động sau 12 giây."},
    };
    for (const Case &c : cases) {
        // Both cases share one window and one sink. Clearing keeps the message count at one per
        // case, and the second case starts from the Failed state left by the first.
        m_sink.clear();
        m_service.state = c.from;
        m_window->DoRefresh();
        m_window->cmdStartClick();
        // Stops one 50 ms step short of the limit: at 2950 or 11950 ms the request is still open,
        // at 3000 or 12000 ms it has failed.
        Advance(c.limit - 50);
        EXPECT_NE(m_window->State(), State::Failed) << c.limit;
        EXPECT_FALSE(m_window->ProgressBar1->isHidden());
        Advance(50);
        EXPECT_EQ(m_window->State(), State::Failed) << c.limit;
        EXPECT_TRUE(m_window->ProgressBar1->isHidden());
        ASSERT_EQ(m_sink.shown().size(), 1);
        EXPECT_EQ(m_sink.last().text, QString::fromUtf8(c.message));
    }
    // One of each over the whole loop: a request that times out is not sent again.
    EXPECT_EQ(m_service.starts, 1);
    EXPECT_EQ(m_service.stops, 1);
}

TEST_F(ServiceWindow, ARefusedRequestFailsAtOnce)
{
    // The fake service begins as Stopped, so the click asks for a start. The clock is not moved,
    // so the failure must come from Start() returning false and not from the time limit.
    m_service.accepts = false;
    m_window->DoRefresh();
    m_window->cmdStartClick();
    EXPECT_EQ(m_window->State(), State::Failed);
    EXPECT_TRUE(m_window->ProgressBar1->isHidden());
    ASSERT_EQ(m_sink.shown().size(), 1);
    EXPECT_EQ(m_sink.last().text, QStringLiteral("Không gửi được lệnh khởi động tới dịch vụ CSDL."));
}

TEST_F(ServiceWindow, ThePortButtonChecksThePortBeforeAnyCommand)
{
    m_window->edtPort->setText(QString());
    m_window->BitBtn2->click();
    EXPECT_TRUE(m_runner.ran.isEmpty());
    ASSERT_EQ(m_sink.shown().size(), 1);
    // The mask keeps bits 4 to 7 of the flags; of these only the one worth 16 may be set.
    EXPECT_EQ(m_sink.last().flags & 0xF0u, 16u);

    m_sink.clear();
    m_window->edtPort->setText(QStringLiteral("3307"));
    m_window->BitBtn2->click();
    EXPECT_TRUE(m_runner.ran.isEmpty());   // this machine (as the test sets it) has no tool
    ASSERT_EQ(m_sink.shown().size(), 1);
    // The message must name a tool that could be installed.
    EXPECT_TRUE(m_sink.last().text.contains(QStringLiteral("ufw")));

    m_sink.clear();
    // The same window finds the tool now, so the lookup happens at each click and not once at
    // construction.
    m_runner.programs << QStringLiteral("ufw");
    m_window->BitBtn2->click();
    ASSERT_EQ(m_runner.ran.size(), 1);
    // The cut drops a pkexec prefix, which depends on the user running the tests. The rule's
    // comment is the service name from the settings.
    EXPECT_EQ(m_runner.ran.first().mid(m_runner.ran.first().indexOf(QStringLiteral("ufw"))),
              QStringList({"ufw", "allow", "3307/tcp", "comment", "mariadb"}));
    EXPECT_TRUE(m_sink.shown().isEmpty());
}

TEST_F(ServiceWindow, Screenshot)
{
    m_service.state = ServiceState::Running;
    m_window->show();
    m_window->DoRefresh();
    // Fixed texts replace the labels' own, so the picture does not show the name and address of
    // the machine running the test.
    m_window->lbServerName->setText(QStringLiteral("may-chu-kho"));
    m_window->lbServerIP->setText(QStringLiteral("192.168.1.20"));
    const QString path = QDir::current().filePath(QStringLiteral("dovrane-window.png"));
    EXPECT_TRUE(m_window->grab().save(path, "PNG"));
    EXPECT_GE(m_window->width(), 435);
}

} // namespace
