// Where the settings file is taken from: the program folder when it can be written, else the
// per-user copy with the program folder's copy rules, else a message and no settings.
#include "ShellFixture.h"

#include "db/QorTypes.h"
#include "platform/ini/IniFile.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"

#include <QDate>
#include <QFile>

using namespace shelltest;

namespace {

// Runs LocateSysInfoFile on pairs of folders made for the test and checks what it leaves behind:
// the SessionInfo entries, SysInfoFileName, the file on disk and the messages caught by sink. The
// helpers read the file afresh from disk, so the checks see what was written, not what the call
// remembers. The tests go from a writable program folder, through a read-only one with a usable
// per-user folder, to no usable folder at all. Where write access is missing, the call runs inside
// a ScopedUnprivileged block and the checks follow after it.
const QString kUserFolderTail = QStringLiteral("/Tavrin/Qor Marevo/");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString dbOf(const QString &file)
{
    return TIniFile(file).ReadString(QStringLiteral("LOGIN"), QStringLiteral("DB"), QString());
}

// Only the day is compared, not the time. A missing DATE yields the null default, whose invalid
// date never equals today's, so an undated file gives false.
bool datedToday(const QString &file)
{
    return TIniFile(file).ReadDateTime(QStringLiteral("LOGIN"), QStringLiteral("DATE"), QDateTime()).date()
        == QDate::currentDate();
}

// Clears the owner and user read and write bits and wants nothing left: 0600 passes, while 0644
// leaves the group and other read bits and fails.
bool othersCannotRead(const QString &file)
{
    return (QFile::permissions(file) & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) == 0;
}

} // namespace

class SysInfoLocationTest : public ShellFixture
{
};

TEST_F(SysInfoLocationTest, AWritableProgramFolderHoldsTheFileAndGetsTodaysDate)
{
    const QString prog = folder(QStringLiteral("prog"));
    const QString roaming = folder(QStringLiteral("roaming"));

    // No file yet: one is made there, readable by its owner only.
    ASSERT_TRUE(LocateSysInfoFile({prog, roaming}));
    const QString made = prog + QStringLiteral("/sysinfo.ini");
    // The folders are passed without a closing slash but stored with one, so a file name can be
    // appended directly.
    EXPECT_EQ(SessionInfo[ProgramFolder].toString(), prog + u'/');
    EXPECT_EQ(SessionInfo[SettingsFolder].toString(), prog + u'/');
    EXPECT_EQ(SessionInfo[SettingsFilePath].toString(), made);
    EXPECT_EQ(SysInfoFileName, made);
    EXPECT_TRUE(datedToday(made));
    EXPECT_TRUE(othersCannotRead(made));
    // The per-user folder must not appear as a side effect when the program folder is used.
    EXPECT_FALSE(QFile::exists(roaming + kUserFolderTail));
    EXPECT_TRUE(sink.shown().isEmpty());

    // A file copied from Windows keeps its letter case and is used as it is.
    QFile::remove(made);
    writeFile(prog + QStringLiteral("/SysInfo.ini"),
              "[LOGIN]\r\nDB=kho\r\n[DATABASE]\r\nCONNSTR=Provider=X;Data Source=%s;HDR=YES\r\n");
    ASSERT_TRUE(LocateSysInfoFile({prog, roaming}));
    EXPECT_EQ(SysInfoFileName, prog + QStringLiteral("/SysInfo.ini"));
    EXPECT_EQ(dbOf(SysInfoFileName), QStringLiteral("kho"));
    EXPECT_EQ(SessionInfo[lrSpreadsheetConnStr].toString(), QStringLiteral("Provider=X;Data Source=%s;HDR=YES"));
    // Where letter case matters in file names, a lower-case lookup would miss SysInfo.ini and
    // could leave a second file beside it.
    EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/sysinfo.ini")));
}

TEST_F(SysInfoLocationTest, AReadOnlyProgramFolderUsesThePerUserCopy)
{
    // Taken once, so the ages of all cases count back from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char *what;
        const char *programDb;   // nullptr: no file in the program folder
        int programAgeDays;
        const char *userDb;      // nullptr: no per-user copy yet
        int userAgeDays;
        const char *expectedDb;
    } cases[] = {
        {"no copy yet: the program folder's file is copied", "from-program", 3, nullptr, 0, "from-program"},
        {"the program folder's file is older: the copy stays", "from-program", 3, "own", 1, "own"},
        {"the program folder's file is newer: it replaces the copy", "from-program", 1, "own", 3, "from-program"},
        {"nothing anywhere: a new copy is made", nullptr, 0, nullptr, 0, ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own tree (case1/, case2/ and so on), so a copy left by one case
        // cannot decide the next.
        const QString base = QStringLiteral("case%1/").arg(++n);
        const QString prog = folder(base + QStringLiteral("prog"));
        const QString roaming = folder(base + QStringLiteral("roaming"));
        const QString userFile = roaming + kUserFolderTail + QStringLiteral("sysinfo.ini");
        if (c.programDb)
            writeFile(prog + QStringLiteral("/sysinfo.ini"), QByteArray("[LOGIN]\nDB=") + c.programDb + '\n',
                      now.addDays(-c.programAgeDays));
        if (c.userDb) {
            // Made only when a copy is to exist already; in the other cases the call has to create
            // this folder itself.
            folder(base + QStringLiteral("roaming") + kUserFolderTail);
            writeFile(userFile, QByteArray("[LOGIN]\nDB=") + c.userDb + '\n', now.addDays(-c.userAgeDays));
        }
        // Must follow the writing of the program folder's file, which needs the folder writable.
        folder(base + QStringLiteral("prog"), false);
        {
            ScopedUnprivileged asUser;
            ASSERT_TRUE(LocateSysInfoFile({prog, roaming}));
        }
        EXPECT_EQ(SessionInfo[ProgramFolder].toString(), prog + u'/');
        EXPECT_EQ(SessionInfo[SettingsFolder].toString(), roaming + kUserFolderTail);
        EXPECT_EQ(SysInfoFileName, userFile);
        // In the last case the new file has no DB, so dbOf returns a null string, which compares
        // equal to "".
        EXPECT_EQ(dbOf(userFile), QString::fromLatin1(c.expectedDb));
        EXPECT_TRUE(datedToday(userFile));
        // A copy that existed before was written by the test, so its permissions would not show
        // how the call creates one.
        if (!c.userDb)
            EXPECT_TRUE(othersCannotRead(userFile));
        // The test wrote only DB into this file, so a date of today could only come from the call.
        if (c.programDb)   // the program folder's file is never written
            EXPECT_FALSE(datedToday(prog + QStringLiteral("/sysinfo.ini")));
        EXPECT_TRUE(sink.shown().isEmpty());
    }
}

TEST_F(SysInfoLocationTest, NoWritablePlaceShowsTheMessageAndFails)
{
    // The per-user folder cannot be made.
    const QString prog = folder(QStringLiteral("prog"), false);
    const QString lockedRoaming = folder(QStringLiteral("locked"), false);
    {
        ScopedUnprivileged asUser;
        EXPECT_FALSE(LocateSysInfoFile({prog, lockedRoaming}));
    }
    // Asserted rather than expected, because the lines below read the last message.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Chương trình không tạo được thư mục lưu thông tin tại \"%1\". Xin hãy liên hệ với quản "
                             "trị hệ thống để thiết lập trên Hệ điều hành.")
                  .arg(lockedRoaming + kUserFolderTail));
    EXPECT_EQ(sink.last().flags, 16u);
    // A failed call must leave no file name for later readers to use.
    EXPECT_TRUE(SysInfoFileName.isEmpty());

    // The per-user folder exists but cannot be written.
    sink.clear();
    const QString roaming = folder(QStringLiteral("roaming"));
    // The parent is made writable first and only the innermost folder is locked, so creating
    // folders is not what fails here and the other message is due.
    folder(QStringLiteral("roaming") + kUserFolderTail, false);
    {
        ScopedUnprivileged asUser;
        EXPECT_FALSE(LocateSysInfoFile({prog, roaming}));
    }
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Thư mục chương trình không thể lưu dữ liệu."));
    EXPECT_EQ(sink.last().flags, 16u);
    EXPECT_TRUE(SysInfoFileName.isEmpty());
}
