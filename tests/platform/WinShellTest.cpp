/*
 * Checks starting programs, picking a folder and reading route tables for a way out to the
 * internet. The program tests look for files created by touch, as the started process runs on its
 * own. The folder tests arm a timer first, because PickFolder blocks until its dialog is answered.
 * The route tests pass table text straight to the parsers, so the machine's own network plays no
 * part.
 */
#include "platform/win/FolderPicker.h"
#include "platform/win/InternetState.h"
#include "platform/win/ShellExecute.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

// Looks every 20 ms for at most 10 seconds. The last look decides the result, so a file that
// appears just as the time runs out still counts.
bool waitForFile(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

TEST(WinShellExecuteTest, StartsProgramsWithArgumentListsOnly)
{
    QTemporaryDir dir;
    const QString touch = QStringLiteral("/usr/bin/touch");
    ASSERT_TRUE(QFileInfo(touch).isExecutable());

    // Every argument reaches the program as it is: nothing is read by a shell.
    const QString literal = QStringLiteral("$(touch injected); echo x > also");
    // As in Windows, a result above 32 means success and lower values are error codes.
    EXPECT_GT(win::ShellExecute(nullptr, QStringLiteral("open"), touch, {literal, QStringLiteral("second file")},
                                dir.path(), win::SW_SHOWNORMAL),
              32);
    ASSERT_TRUE(waitForFile(dir.filePath(literal)));
    ASSERT_TRUE(waitForFile(dir.filePath(QStringLiteral("second file"))));
    // Looked for only after both expected files exist, when touch has handled its arguments. A
    // shell would have created "injected" and "also"; passed literally, the whole string is one
    // file name.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("injected"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("also"))));

    // A program named without a folder is found on the search path; "\" is read as "/".
    EXPECT_GT(win::ShellExecute(nullptr, QString(), QStringLiteral("touch"), {QStringLiteral("by-name")}, dir.path(), 1),
              32);
    EXPECT_TRUE(waitForFile(dir.filePath(QStringLiteral("by-name"))));

    // The program exists, so the verb alone causes this error.
    EXPECT_EQ(win::ShellExecute(nullptr, QStringLiteral("print"), touch, {}, QString(), 1), win::SE_ERR_NOASSOC);
    EXPECT_EQ(win::ShellExecute(nullptr, QStringLiteral("open"), dir.filePath(QStringLiteral("missing")), {},
                                QString(), 1),
              win::SE_ERR_FNF);
    EXPECT_EQ(win::ShellExecute(nullptr, QStringLiteral("open"), QString(), {}, QString(), 1), win::SE_ERR_FNF);
    // Here the program is found and the working folder is not, which gives a different code from a
    // missing program.
    EXPECT_EQ(win::ShellExecute(nullptr, QStringLiteral("open"), touch, {QStringLiteral("x")},
                                dir.filePath(QStringLiteral("no-folder")), 1),
              win::SE_ERR_PNF);
}

// Drives the program's own folder dialog: waits for it, lets check run on it, then accepts or
// cancels it.
void answerDialog(bool accept, const std::function<void(QFileDialog &)> &check)
{
    // The timer fires inside the dialog's event loop, after this function has returned, so accept
    // and check are captured by value. Whatever check itself refers to must live until the dialog
    // closes.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Sets a new timer and returns, so waiting does not deepen the stack.
            answerDialog(accept, check);
            return;
        }
        check(*dialog);
        // QFileDialog makes accept() protected; calling it through QDialog is allowed and, being
        // virtual, still runs the dialog's own version.
        if (accept)
            static_cast<QDialog *>(dialog)->accept();   // as the OK button does
        else
            dialog->reject();
    });
}

TEST(WinFolderPickerTest, TheProgramsDialog)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("good"));
    QDir(dir.path()).mkdir(QStringLiteral("bad"));

    win::FolderPickerRequest request;
    request.caption = QStringLiteral("Chọn thư mục sao lưu");
    request.okCaption = QStringLiteral("Đồng ý");
    // Starts in the refused folder, so the first OK meets the check before any folder has been
    // changed.
    request.startFolder = dir.filePath(QStringLiteral("bad"));
    request.acceptSelection = [](const QString &folder) { return !folder.endsWith(QLatin1String("bad")); };

    bool stayedOpenOnBad = false;
    QString title;
    // The first accept must leave the dialog open on "bad". The step then moves to "good", and
    // answerDialog accepts a second time, which ends PickFolder.
    answerDialog(true, [&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        static_cast<QDialog &>(dialog).accept();   // OK on a folder the check refuses
        stayedOpenOnBad = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        dialog.setDirectory(dir.filePath(QStringLiteral("good")));
    });
    const std::optional<QString> chosen = win::PickFolder(request);
    EXPECT_EQ(title, request.caption);
    EXPECT_TRUE(stayedOpenOnBad);
    ASSERT_TRUE(chosen.has_value());
    // Canonical paths make the comparison hold even if the temporary folder is reached through a
    // symbolic link.
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(dir.filePath(QStringLiteral("good"))).canonicalPath());

    answerDialog(false, [](QFileDialog &) {});
    EXPECT_FALSE(win::PickFolder(request).has_value());
}

TEST(WinInternetStateTest, DefaultRoutes)
{
    const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // The first route has destination and mask 0 and flags 0003, up (1) plus gateway (2), so it
    // counts as a default.
    EXPECT_TRUE(win::Ipv4RouteTableHasDefault(
        header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                 "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"));
    // Only a local network, a default route that is down, or one that rejects: no way out.
    EXPECT_FALSE(win::Ipv4RouteTableHasDefault(header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"));
    // 0002 lacks the up bit; in the next case 0201 has it, together with the reject bit 0200.
    EXPECT_FALSE(win::Ipv4RouteTableHasDefault(header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"));
    EXPECT_FALSE(win::Ipv4RouteTableHasDefault(header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"));
    EXPECT_FALSE(win::Ipv4RouteTableHasDefault(header));
    EXPECT_FALSE(win::Ipv4RouteTableHasDefault(QByteArray()));

    // An IPv6 address is written here as 32 hex digits, 4 bits each: 128 bits, all zero.
    const QByteArray zero(32, '0');
    EXPECT_TRUE(win::Ipv6RouteTableHasDefault(zero + " 00 " + zero + " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n"));
    // Destination and prefix length are zero as in the case above, but the flags 00200200 hold the
    // reject bit and not the up bit.
    EXPECT_FALSE(win::Ipv6RouteTableHasDefault(zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200       lo\n"));
    // The prefix length is hexadecimal: 40 means 64 bits, so this route covers a local network and
    // is no default.
    EXPECT_FALSE(win::Ipv6RouteTableHasDefault("fe800000000000000000000000000000 40 " + zero + " 00 " + zero + " 00000100 00000002 00000000 00000001     eth0\n"));
}

} // namespace
