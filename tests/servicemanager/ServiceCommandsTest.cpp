// The commands the service manager gives the system: built as argument lists, checked without
// running them.
#include "ServiceFakes.h"

#include "platform/service/FirewallRules.h"
#include "platform/service/SystemdService.h"

#include <gtest/gtest.h>

namespace {

using qortest::RecordingRunner;
using svc::ServiceState;

TEST(ServiceCommands, SystemdStatesReadAsServiceStates)
{
    // Reloading counts as Running and failed as Stopped, so a unit that has crashed reads as one
    // that can be started. Words outside the table and empty output give Unknown, not Stopped.
    const std::pair<const char *, ServiceState> cases[] = {
        {"active", ServiceState::Running},         {"reloading", ServiceState::Running},
        {"inactive", ServiceState::Stopped},       {"failed", ServiceState::Stopped},
        {"activating", ServiceState::StartPending}, {"deactivating", ServiceState::StopPending},
        {"unknown", ServiceState::Unknown},        {"", ServiceState::Unknown},
    };
    // The line feed stands for the one that ends systemctl's output, so the parser must drop it
    // before comparing.
    for (const auto &[output, state] : cases)
        EXPECT_EQ(svc::StateOfIsActive(QString::fromLatin1(output) + u'\n'), state) << output;
}

TEST(ServiceCommands, SystemctlRunsWithoutBlockingAndThroughPkexecForOthersThanRoot)
{
    // The last argument says whether the caller is root; with false the same command gets pkexec
    // in front. The "--" ends the options, so the unit name after it is read as a name only.
    EXPECT_EQ(svc::SystemctlControlCommand(QStringLiteral("start"), QStringLiteral("mariadb"), true),
              QStringList({"systemctl", "--no-block", "start", "--", "mariadb"}));
    EXPECT_EQ(svc::SystemctlControlCommand(QStringLiteral("stop"), QStringLiteral("mariadb"), false),
              QStringList({"pkexec", "systemctl", "--no-block", "stop", "--", "mariadb"}));

    RecordingRunner runner;
    // The recorder gives this text for every run, whatever the command.
    runner.output = QStringLiteral("activating");
    svc::SystemdService service(QStringLiteral("mysql@main"), runner);
    EXPECT_EQ(service.Status(), ServiceState::StartPending);
    // Status() needs the output and goes through run(), while Start() goes through launch(), so
    // the two commands land in different lists.
    EXPECT_EQ(runner.ran.last(), QStringList({"systemctl", "is-active", "--", "mysql@main"}));
    EXPECT_TRUE(service.Start());
    // The cut at "systemctl" drops a pkexec prefix, so the check holds whether or not the tests
    // run as root.
    EXPECT_EQ(runner.launched.last().mid(runner.launched.last().indexOf("systemctl")),
              QStringList({"systemctl", "--no-block", "start", "--", "mysql@main"}));
}

TEST(ServiceCommands, AUnitNameThatCouldBeAnOptionOrMoreIsNeverUsed)
{
    for (const char *bad : {"-H evil", "a b", "a;reboot", "", "--force"}) {
        RecordingRunner runner;
        // With systemctl present, a false Available() can only come from the unit name.
        runner.programs << QStringLiteral("systemctl");
        svc::SystemdService service(QString::fromLatin1(bad), runner);
        EXPECT_FALSE(service.Available()) << bad;
        EXPECT_FALSE(service.Start()) << bad;
        EXPECT_EQ(service.Status(), ServiceState::Unknown) << bad;
        // Both lists must stay empty: a bad name is refused before a command reaches the runner,
        // for the status query too.
        EXPECT_TRUE(runner.ran.isEmpty() && runner.launched.isEmpty()) << bad;
    }
}

TEST(ServiceCommands, FirewallCommandsOpenTheTcpPortUnderTheServiceName)
{
    using svc::FirewallTool;
    // ufw takes the name as a rule comment in one command. firewall-cmd gets no name but needs
    // two: --permanent changes only the stored configuration, and --reload brings it into force.
    EXPECT_EQ(svc::OpenPortCommands(FirewallTool::Ufw, QStringLiteral("MySQL"), 3307, true),
              QList<QStringList>({{"ufw", "allow", "3307/tcp", "comment", "MySQL"}}));
    EXPECT_EQ(svc::OpenPortCommands(FirewallTool::FirewallCmd, QStringLiteral("MySQL"), 3307, false),
              QList<QStringList>({{"pkexec", "firewall-cmd", "--permanent", "--add-port=3307/tcp"},
                                  {"pkexec", "firewall-cmd", "--reload"}}));
    // Ports 0 and 65536 lie just outside 1 to 65535. In the third call the port is valid, so the
    // name alone causes the exception.
    EXPECT_THROW(svc::OpenPortCommands(FirewallTool::Ufw, QStringLiteral("MySQL"), 0, true), std::exception);
    EXPECT_THROW(svc::OpenPortCommands(FirewallTool::Ufw, QStringLiteral("MySQL"), 65536, true), std::exception);
    EXPECT_THROW(svc::OpenPortCommands(FirewallTool::Ufw, QStringLiteral("x; reboot"), 3306, true), std::exception);
}

TEST(ServiceCommands, OpeningThePortUsesTheToolThereIsAndReportsWhatHappened)
{
    RecordingRunner none;
    EXPECT_EQ(svc::OpenFirewallPort(none, QStringLiteral("MySQL"), 3306), svc::FirewallOutcome::NoTool);
    EXPECT_TRUE(none.ran.isEmpty());

    RecordingRunner firewalld;
    firewalld.programs << QStringLiteral("firewall-cmd");
    EXPECT_EQ(svc::OpenFirewallPort(firewalld, QStringLiteral("MySQL"), 3306), svc::FirewallOutcome::Opened);
    // Exit code 0 from the first command lets the reload follow.
    EXPECT_EQ(firewalld.ran.size(), 2);

    RecordingRunner refusing;
    refusing.programs << QStringLiteral("firewall-cmd") << QStringLiteral("ufw");
    // Every run now fails, so a second entry in ran would mean that the other tool was tried.
    refusing.exitCode = 1;
    EXPECT_EQ(svc::OpenFirewallPort(refusing, QStringLiteral("MySQL"), 3306), svc::FirewallOutcome::Failed);
    ASSERT_EQ(refusing.ran.size(), 1);   // ufw first; nothing after its failure
    EXPECT_TRUE(refusing.ran.first().contains(QStringLiteral("ufw")));
}

} // namespace
