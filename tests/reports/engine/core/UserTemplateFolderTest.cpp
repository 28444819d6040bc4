// The user's own folder of templates is read from, and saved into, only while it is his: the
// folder, each folder on the way down and the copy itself his, written by no other user, and no
// link among them. A copy passed over leaves the program's template printed, and the user is told
// why; a save there is refused in words, with nothing written through a link.
#include "reports/engine/core/TemplateStore.h"
#include "TemplateFoldersScope.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/core/ReportTemplateWriter.h"
#include "shell/QorSessionInfo.h"
#include "../qrcode/ScreenshotFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace user_template_folder_test {

constexpr uid_t kOtherUser = 65534;

QByteArray Titled(const QString &title)
{
    return QStringLiteral(R"(<QorReport version="1"><Page name="Page1" width="210" height="297" margins="10,10,10,10">
<Band kind="ReportTitle" name="T" height="40"><Memo name="lbTitle" x="0" y="0" w="300" h="20">%1</Memo></Band></Page></QorReport>
)").arg(title).toUtf8();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Name(const QString &path)
{
    return QFile::encodeName(path);
}

class UserTemplateFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = dir.filePath(QStringLiteral("program"));
        user = dir.filePath(QStringLiteral("user"));
        shipped = program + QStringLiteral("/reports/PHIEUTHU.fr3");
        copy = user + QStringLiteral("/reports/PHIEUTHU.fr3");
        outside = dir.filePath(QStringLiteral("outside"));
        Lay();
        folders.emplace(program, user);
    }
    void TearDown() override { folders.reset(); }

    // The program's template, and the user's copy in folders of his alone.
    void Lay()
    {
        Write(shipped, Titled(QStringLiteral("CỦA CHƯƠNG TRÌNH")));
        Write(copy, Titled(QStringLiteral("CỦA NGƯỜI DÙNG")));
        ::chmod(Name(dir.path()).constData(), 0700);
        ::chmod(Name(user).constData(), 0700);
        ::chmod(Name(user + QStringLiteral("/reports")).constData(), 0700);
        ::chmod(Name(copy).constData(), 0644);
        ASSERT_TRUE(QDir().mkpath(outside));
    }
    void Clear()
    {
        ::lchown(Name(dir.path()).constData(), 0, 0);
        for (const QString &name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString path = dir.filePath(name);
            ::lchown(Name(path).constData(), 0, 0);
            if (QFileInfo(path).isSymLink() || !QFileInfo(path).isDir())
                QFile::remove(path);
            else
                QDir(path).removeRecursively();
        }
    }

    QTemporaryDir dir;
    QString program, user, shipped, copy, outside;
    std::optional<qortest::TemplateFoldersScope> folders;
};

QString Title(const rpt::Report &report)
{
    const rpt::MemoView *memo = report.FindMemo(QStringLiteral("lbTitle"));
    return memo ? memo->text : QString();
}

// Each way the copy or a folder above it stops being the user's own: the program's template is
// read, and the preview says why the copy was passed over.
TEST_F(UserTemplateFolder, ACopyThatIsNotTheUsersOwnIsPassedOverAndTheUserTold)
{
    const QString reports = user + QStringLiteral("/reports");
    const struct
    {
        const char *what;
        std::function<void()> make;
        QString why;   // empty: the copy is read
    } cases[] = {
        {"the user's own copy", [] {}, QString()},
        {"a copy of another user", [&] { ASSERT_EQ(::lchown(Name(copy).constData(), kOtherUser, kOtherUser), 0); },
         QStringLiteral("tệp đó thuộc về một người dùng khác")},
        {"a copy others may write", [&] { ::chmod(Name(copy).constData(), 0666); }, QStringLiteral("tệp đó người dùng khác ghi được vào đó")},
        {"a copy that is a link", [&] {
             Write(outside + QStringLiteral("/planted.fr3"), Titled(QStringLiteral("CÀI VÀO")));
             QFile::remove(copy);
             ASSERT_EQ(::symlink(Name(outside + QStringLiteral("/planted.fr3")).constData(), Name(copy).constData()), 0);
         }, QStringLiteral("tệp đó là một liên kết")},
        {"a user folder of mode 0777", [&] { ::chmod(Name(user).constData(), 0777); },
         QStringLiteral("thư mục \"%1\" người dùng khác ghi được vào đó").arg(user)},
        {"a user folder of another user", [&] { ASSERT_EQ(::lchown(Name(user).constData(), kOtherUser, kOtherUser), 0); },
         QStringLiteral("thư mục \"%1\" thuộc về một người dùng khác").arg(user)},
        {"the folder above the user's folder of mode 0777", [&] { ::chmod(Name(dir.path()).constData(), 0777); },
         QStringLiteral("thư mục \"%1\" người dùng khác ghi được vào đó").arg(dir.path())},
        {"the folder above the user's folder of another user", [&] { ASSERT_EQ(::lchown(Name(dir.path()).constData(), kOtherUser, kOtherUser), 0); },
         QStringLiteral("thư mục \"%1\" thuộc về một người dùng khác").arg(dir.path())},
        {"the folder above of mode 01777, as /tmp: its sticky bit keeps the user's folder his", [&] { ::chmod(Name(dir.path()).constData(), 01777); },
         QString()},
        {"a folder on the way that is a link", [&] {
             Write(outside + QStringLiteral("/PHIEUTHU.fr3"), Titled(QStringLiteral("CÀI VÀO")));
             ASSERT_TRUE(QDir(reports).removeRecursively());
             ASSERT_EQ(::symlink(Name(outside).constData(), Name(reports).constData()), 0);
         }, QStringLiteral("thư mục \"%1\" là một liên kết").arg(reports)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        Lay();
        c.make();
        rpt::Report report;
        report.LoadFromFile(shipped);
        report.PrepareReport();
        rpt::ReportPreview preview(report, QStringLiteral("PHIẾU THU"));
        const auto *told = preview.findChild<QLabel *>(QStringLiteral("lblUserCopyNotUsed"));
        if (c.why.isEmpty()) {
            EXPECT_EQ(Title(report), QStringLiteral("CỦA NGƯỜI DÙNG"));
            EXPECT_EQ(told, nullptr);
            EXPECT_EQ(rpt::TemplateFileToRead(shipped), copy);
        } else {
            EXPECT_EQ(Title(report), QStringLiteral("CỦA CHƯƠNG TRÌNH"));
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->text(), QStringLiteral("Bản mẫu in riêng \"%1\" không được dùng vì %2; chương trình in theo mẫu in của chính nó.")
                                        .arg(copy, c.why));
            EXPECT_EQ(rpt::TemplateFileToRead(shipped), shipped);
            if (c.why.contains(QStringLiteral("tệp đó thuộc về"))) {
                // The preview as the user sees it, kept to be looked at.
                preview.resize(900, 420);
                preview.show();
                QCoreApplication::processEvents();
                EXPECT_TRUE(preview.grab().save(ScreenshotPath(QStringLiteral("user-copy-of-another-user.png"))));
            }
        }
    }
}

// A copy passed over at reading is the user's own work, printed no more: the designer's next
// save never writes over it nor puts the program's template in its backup. The save is refused
// saying why the copy is not used and how to make it one the program reads; done so, the copy
// is read again and saved into.
TEST_F(UserTemplateFolder, ACopyPassedOverIsNeverWrittenOverBySave)
{
    const struct
    {
        const char *what;
        std::function<void()> make;
        QString why, how;
    } cases[] = {
        {"a copy of mode 0664 (a umask of 002)", [&] { ::chmod(Name(copy).constData(), 0664); },
         QStringLiteral("người dùng khác ghi được vào đó"), QStringLiteral("bỏ quyền ghi của người khác (chmod go-w \"%1\")").arg(copy)},
        {"a copy of mode 0646", [&] { ::chmod(Name(copy).constData(), 0646); },
         QStringLiteral("người dùng khác ghi được vào đó"), QStringLiteral("bỏ quyền ghi của người khác (chmod go-w \"%1\")").arg(copy)},
        {"a copy of another user", [&] { ASSERT_EQ(::lchown(Name(copy).constData(), kOtherUser, kOtherUser), 0); },
         QStringLiteral("thuộc về một người dùng khác"),
         QStringLiteral("chép nó thành tệp của chính bạn (cp \"%1\" \"%1.moi\" rồi mv \"%1.moi\" \"%1\")").arg(copy)},
    };
    const QString backup = rpt::TemplateBackupPath(copy);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        Lay();
        c.make();
        ASSERT_EQ(rpt::TemplateFileToRead(shipped), shipped);
        try {
            rpt::StoreTemplate(shipped, Titled(QStringLiteral("LƯU TỪ TRÌNH THIẾT KẾ")));
            ADD_FAILURE() << "saved over the copy";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Không lưu mẫu in vào \"%1\": bản mẫu in riêng ở đó không được dùng vì tệp đó %2, nên "
                                               "chương trình không ghi đè lên nó. Để chương trình dùng bản đó, hãy %3 rồi mở lại mẫu in. "
                                               "Mẫu in \"%1\" và bản cũ \"%4\" vẫn như trước khi lưu.")
                                    .arg(copy, c.why, c.how, backup));
        }
        EXPECT_EQ(Read(copy), Titled(QStringLiteral("CỦA NGƯỜI DÙNG")));
        EXPECT_FALSE(QFileInfo::exists(backup));
        EXPECT_EQ(Read(shipped), Titled(QStringLiteral("CỦA CHƯƠNG TRÌNH")));
    }
    // Made trusted as the refusal says, the copy is read and the save goes into it.
    Clear();
    Lay();
    ::chmod(Name(copy).constData(), 0664);
    ::chmod(Name(copy).constData(), 0644);
    EXPECT_EQ(rpt::TemplateFileToRead(shipped), copy);
    rpt::StoreTemplate(shipped, Titled(QStringLiteral("LƯU TỪ TRÌNH THIẾT KẾ")));
    EXPECT_EQ(Read(copy), Titled(QStringLiteral("LƯU TỪ TRÌNH THIẾT KẾ")));
    EXPECT_EQ(Read(backup), Titled(QStringLiteral("CỦA NGƯỜI DÙNG")));
}

// A save goes into the user's folder only while the folders on the way are his and no link:
// otherwise it is refused in words and nothing is written, outside least of all. A saved copy
// takes the user's own mode (0644 under a umask of 022), never set-id bits of the file it
// replaces, and the folders a save makes are his alone.
TEST_F(UserTemplateFolder, ASaveGoesOnlyIntoFoldersThatAreTheUsersOwn)
{
    const QString reports = user + QStringLiteral("/reports");
    ::chmod(Name(copy).constData(), 06755);
    rpt::StoreTemplate(shipped, Titled(QStringLiteral("LƯU")));
    struct stat st {};
    ASSERT_EQ(::stat(Name(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(Read(copy), Titled(QStringLiteral("LƯU")));

    const QString deeper = program + QStringLiteral("/reports/ban-hang/HOADON.fr3");
    Write(deeper, Titled(QStringLiteral("HÓA ĐƠN")));
    rpt::StoreTemplate(deeper, Titled(QStringLiteral("HÓA ĐƠN MỚI")));
    ASSERT_EQ(::stat(Name(reports + QStringLiteral("/ban-hang")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    const auto refused = [&] {
        try {
            rpt::StoreTemplate(shipped, Titled(QStringLiteral("KHÔNG ĐƯỢC LƯU")));
        } catch (const qor::Error &e) {
            return e.text();
        }
        return QString();
    };
    const QString unchanged = QStringLiteral(" Mẫu in \"%1\" và bản cũ \"%1.bak\" vẫn như trước khi lưu.").arg(copy);
    ASSERT_TRUE(QDir(reports).rename(QStringLiteral("PHIEUTHU.fr3"), QStringLiteral("../../outside/PHIEUTHU.fr3")));
    ASSERT_TRUE(QDir(reports).removeRecursively());
    ASSERT_EQ(::symlink(Name(outside).constData(), Name(reports).constData()), 0);
    EXPECT_EQ(refused(), QStringLiteral("Không lưu mẫu in vào thư mục \"%1\": thư mục đó là một liên kết.").arg(reports) + unchanged);
    EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("PHIEUTHU.fr3")});
    EXPECT_EQ(Read(outside + QStringLiteral("/PHIEUTHU.fr3")), Titled(QStringLiteral("LƯU")));

    ASSERT_EQ(::unlink(Name(reports).constData()), 0);
    ASSERT_EQ(::lchown(Name(user).constData(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(refused(), QStringLiteral("Không lưu mẫu in vào thư mục \"%1\": thư mục đó thuộc về một người dùng khác.").arg(user) + unchanged);
    EXPECT_FALSE(QFileInfo::exists(reports));
    ::lchown(Name(user).constData(), 0, 0);
}

// The folders above the user's folder are held to the same check: one others can write (without
// the sticky bit /tmp has) refuses the save. Folders a save makes on the way are the user's alone
// (0700) whatever the umask, a umask of 0 included.
TEST_F(UserTemplateFolder, TheFoldersAboveTheUsersFolderAreCheckedAndMadeHisAlone)
{
    ::chmod(Name(dir.path()).constData(), 0777);
    try {
        rpt::StoreTemplate(shipped, Titled(QStringLiteral("KHÔNG ĐƯỢC LƯU")));
        ADD_FAILURE() << "saved under a folder others can write";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Không lưu mẫu in vào thư mục \"%1\": thư mục \"%2\" ở trên nó người dùng khác ghi được vào đó. "
                                           "Mẫu in \"%3\" và bản cũ \"%3.bak\" vẫn như trước khi lưu.")
                                .arg(user, dir.path(), copy));
    }
    EXPECT_EQ(Read(copy), Titled(QStringLiteral("CỦA NGƯỜI DÙNG")));
    ::chmod(Name(dir.path()).constData(), 0700);

    const QString deep = dir.filePath(QStringLiteral("moi/du-lieu/Tavrin"));
    rpt::SetUserTemplateFolder(deep + QStringLiteral("/qorvelmar"));
    ::umask(0);
    rpt::StoreTemplate(shipped, Titled(QStringLiteral("LƯU")));
    ::umask(022);
    EXPECT_EQ(Read(deep + QStringLiteral("/qorvelmar/reports/PHIEUTHU.fr3")), Titled(QStringLiteral("LƯU")));
    for (const QString &folder : {dir.filePath(QStringLiteral("moi")), dir.filePath(QStringLiteral("moi/du-lieu")), deep,
                                  deep + QStringLiteral("/qorvelmar"), deep + QStringLiteral("/qorvelmar/reports")}) {
        struct stat st {};
        ASSERT_EQ(::stat(Name(folder).constData(), &st), 0) << folder.toStdString();
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder.toStdString();
    }
}

// XDG_DATA_HOME names the user's data folder only when it is an absolute path: a relative one
// would follow the working folder.
TEST(UserTemplateFolderPlace, OnlyAnAbsoluteDataHomeIsTaken)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/du-lieu");
    EXPECT_TRUE(rpt::DefaultUserTemplateFolder().startsWith(QStringLiteral("/srv/du-lieu/Tavrin/")));
    qputenv("XDG_DATA_HOME", "du-lieu");
    EXPECT_TRUE(rpt::DefaultUserTemplateFolder().startsWith(QDir::homePath() + QStringLiteral("/.local/share/Tavrin/")))
        << rpt::DefaultUserTemplateFolder().toStdString();
    if (had)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace user_template_folder_test
