// The modes of the user's own template folder as a user meets them: a copy or a folder his group
// can write is written by other users as well, and is not read; what his group may only read is
// his all the same. Each case runs as the process's user (root in CI) and again as an ordinary
// user, for whom a folder he cannot write refuses the save in words.
#include "reports/engine/core/TemplateStore.h"
#include "TemplateFoldersScope.h"

#include "platform/core/QorError.h"
#include "shell/QorSessionInfo.h"
#include "support/ScopedUnprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace user_template_modes_test {

using qortest::ScopedUnprivileged;

const QByteArray kShipped = "<QorReport version=\"1\"><Page name=\"Page1\"/></QorReport>\n";
const QByteArray kOwn = "<QorReport version=\"1\"><Page name=\"Page1\" width=\"148\"/></QorReport>\n";

class UserTemplateModes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);   // an ordinary user reaches into it
        program = dir.filePath(QStringLiteral("program"));
        user = dir.filePath(QStringLiteral("user"));
        reports = user + QStringLiteral("/reports");
        shipped = program + QStringLiteral("/reports/PHIEUCHI.fr3");
        copy = reports + QStringLiteral("/PHIEUCHI.fr3");
        folders.emplace(program, user);
    }
    void TearDown() override
    {
        folders.reset();
        ::chmod(QFile::encodeName(reports).constData(), 0700);   // so that the folder can be removed
    }

    // The program's template, and the user's copy in folders of modes AUser, AReports and a copy
    // of mode ACopy, all belonging to AOwner.
    void lay(mode_t AUser, mode_t AReports, mode_t ACopy, uid_t AOwner)
    {
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(shipped).absolutePath()));
        ASSERT_TRUE(QDir().mkpath(reports));
        write(shipped, kShipped);
        write(copy, kOwn);
        for (const QString &path : {user, reports, copy})
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), AOwner, gid_t(-1)), 0);
        ::chmod(QFile::encodeName(user).constData(), AUser);
        ::chmod(QFile::encodeName(reports).constData(), AReports);
        ::chmod(QFile::encodeName(copy).constData(), ACopy);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QTemporaryDir dir;
    QString program, user, reports, shipped, copy;
    std::optional<qortest::TemplateFoldersScope> folders;
};

// 0664 is what a umask of 002 gives a new file, 0770 a new folder: the user's group writes there,
// so another user of the group could put his own template in the user's place. Group reading
// alone (0640, 0750) leaves it the user's.
TEST_F(UserTemplateModes, WhatTheUsersGroupCanWriteIsNotTrusted)
{
    const QString others = QStringLiteral("người dùng khác ghi được vào đó");
    struct Case
    {
        const char *what;
        mode_t user, reports, copy;
        QString passedOver;   // what is not used, and why; empty: the copy is read
    };
    const Case cases[] = {
        {"a copy of mode 0664", 0700, 0700, 0664, QStringLiteral("tệp đó ") + others},
        {"a copy of mode 0620", 0700, 0700, 0620, QStringLiteral("tệp đó ") + others},
        {"the user folder of mode 0770", 0770, 0700, 0644, QStringLiteral("thư mục \"%1\" ").arg(user) + others},
        {"a folder on the way of mode 0730", 0700, 0730, 0644, QStringLiteral("thư mục \"%1\" ").arg(reports) + others},
        {"group reading only: 0750 and 0640", 0750, 0750, 0640, QString()},
    };
    for (const bool ordinary : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ordinary ? ", as an ordinary user" : ", as the process's user"));
            lay(c.user, c.reports, c.copy, ordinary ? ScopedUnprivileged::User() : ::geteuid());
            std::optional<ScopedUnprivileged> asUser;
            if (ordinary)
                asUser.emplace(ScopedUnprivileged::AsRealUser);
            const rpt::TemplateSource source = rpt::TemplateToRead(shipped);
            if (c.passedOver.isEmpty()) {
                EXPECT_EQ(source.file, copy);
                EXPECT_TRUE(source.notUsed.isEmpty()) << source.notUsed.toStdString();
                EXPECT_EQ(rpt::ReadTemplateBytes(source, copy), kOwn);
            } else {
                EXPECT_EQ(source.file, shipped);
                EXPECT_EQ(source.notUsed, QStringLiteral("Bản mẫu in riêng \"%1\" không được dùng vì %2; chương trình in theo "
                                                         "mẫu in của chính nó.")
                                              .arg(copy, c.passedOver));
            }
        }
    }
}

// As an ordinary user, his own folder that he made read-only (0500: no one else writes there,
// so his copy is read) refuses the save in words, and the copy stays as it was. Root would have
// written into it.
TEST_F(UserTemplateModes, AFolderTheUserCannotWriteRefusesTheSaveInWords)
{
    lay(0700, 0500, 0644, ScopedUnprivileged::User());
    ScopedUnprivileged asUser(ScopedUnprivileged::AsRealUser);
    ASSERT_EQ(rpt::TemplateFileToRead(shipped), copy);
    try {
        rpt::StoreTemplate(shipped, kShipped);
        ADD_FAILURE() << "saved into a folder the user cannot write";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Không ghi được mẫu in \"%1\": không có quyền ghi vào thư mục đó. Mẫu in \"%1\" và "
                                           "bản cũ \"%2\" vẫn như trước khi lưu.")
                                .arg(copy, rpt::TemplateBackupPath(copy)));
    }
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), kOwn);
    EXPECT_EQ(QDir(reports).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("PHIEUCHI.fr3")});
}

} // namespace user_template_modes_test
