// The change of the signed-in user's password on the template database: the refusals that write
// nothing, the new password stored as a hash that verifies exactly what was typed, and a second
// change in the same run that asks for the new password.
#include "ShellCardFixture.h"

#include "controls/QorEdit.h"
#include "db/QorPasswords.h"
#include "shell/QorChangePass.h"
#include "shell/QorSessionInfo.h"

#include <QCoreApplication>
#include <QDir>

using namespace shelltest;

namespace {

class ChangePassTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = '' WHERE ID = 1"));
        SessionInfo[lrUserID] = 1;
        SessionInfo[lrPassword] = QString();
        TQorCardDetails details;
        details.Tag = 117;
        form = std::make_unique<TfrmChangePass>();
        form->construct(nullptr, details, cnn.get());
    }
    void TearDown() override
    {
        form.reset();
        Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = '' WHERE ID = 1"));
        ShellCardFixture::TearDown();
    }
    void type(const QString &AOld, const QString &ANew, const QString &AAgain)
    {
        form->edtOldPass->setText(AOld);
        form->edtNewPass->setText(ANew);
        form->edtReenterNewPass->setText(AAgain);
    }
    bool recordEnabled() const { return form->QorCardRecord1->RecordButton()->isEnabled(); }
    void record() { form->QorCardRecord1->RecordButton()->click(); }
    static QString stored() { return Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = 1")).toString(); }

    std::unique_ptr<TfrmChangePass> form;
};

TEST_F(ChangePassTest, RefusalsWriteNothing)
{
    EXPECT_EQ(form->edtOldPass->echoMode(), QLineEdit::Password);
    type(QStringLiteral("x"), QStringLiteral("mới"), QStringLiteral("mới"));
    EXPECT_TRUE(recordEnabled());
    record();
    EXPECT_EQ(sink.last().text, QStringLiteral("Mật khẩu hiện tại không đúng."));

    type(QString(), QStringLiteral("mới"), QStringLiteral("Mới"));
    EXPECT_FALSE(recordEnabled()); // the repetition differs in letter case only
    bool useDefault = true; // the button is off: the save itself must refuse too
    form->QorTransCard1Select(nullptr, useDefault);
    EXPECT_EQ(sink.last().text, QStringLiteral("Mật khẩu nhập lại không khớp."));
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(sink.shown().size(), 2);
}

TEST_F(ChangePassTest, TheNewPasswordIsStoredAsAHashAndAskedForNext)
{
    const QString first = QStringLiteral("Mật'khẩu\\1");
    type(QString(), first, first);
    record();
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã thay đổi mật khẩu thành công!"));
    EXPECT_TRUE(IsPasswordHash(stored()));
    EXPECT_FALSE(stored().contains(QStringLiteral("khẩu")));
    EXPECT_TRUE(VerifyPassword(first, stored()));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("mật'khẩu\\1"), stored()));
    EXPECT_EQ(SessionInfo[lrPassword].toString(), first);

    // Again: the old password is now the new one; an empty new password is taken too.
    type(QString(), QString(), QString());
    record();
    EXPECT_EQ(sink.last().text, QStringLiteral("Mật khẩu hiện tại không đúng."));
    type(first, QString(), QString());
    record();
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã thay đổi mật khẩu thành công!"));
    EXPECT_TRUE(VerifyPassword(QString(), stored()));
    // No message carried a password.
    for (const ui::MessageRequest &m : sink.shown())
        EXPECT_FALSE(m.text.contains(QStringLiteral("khẩu\\1"))) << m.text.toStdString();
}

TEST_F(ChangePassTest, Screenshot)
{
    type(QStringLiteral("cũ"), QStringLiteral("mới"), QStringLiteral("mới"));
    form->show();
    QCoreApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(form->grab().save(folder.filePath(QStringLiteral("change-password.png"))));
}

} // namespace
