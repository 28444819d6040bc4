// The database manager's window over a company database made from the template, driven as a
// user drives it: each mode opened as the program opens it, its boxes filled, the record button
// pressed, every question answered by the test's script. Backups, creates, restores and deletes
// happen on the test server for real.
#include "db/QorBuiltinAccounts.h"
#include "db/QorDbMessages.h"
#include "framework/QorCardRecord.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDBManagerForm.h"
#include "shell/QorDataMod.h"
#include "shell/QorLongRun.h"
#include "db/QorStatusProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "support/TemplateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the real database manager window against a test server, with a scripted modal runner in
// place of the user and a recording sink that keeps the messages and gives the prepared answers.
// SetUp points the program's globals at a temporary folder and at the fixture's database, then
// opens the program's connection; TearDown undoes this and drops the databases the tests named.
// Most steps go through run(), which queues what to do in the window, opens it and returns the
// opener's answer. The tests then compare messages, files, settings and table counts with what
// that step should have left.
class DBManagerFormTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        auto cnn = qortest::OpenQorConnection(Params());
        // The template is built once for the whole suite, so a test that changed the fixture's own
        // database would change it for the tests after it.
        qortest::BuildCompanyTemplate(*cnn);
    }

protected:
    void SetUp() override
    {
        // These globals are shared by the whole test program; each one changed below is kept here
        // and put back in TearDown.
        savedSession = SessionInfo;
        savedPort = LoginPort;
        savedSettings = SysInfoFileName;
        savedUser = UserDetails;
        SysInfoFileName = tmp.filePath(QStringLiteral("sysinfo.ini"));
        // Creates an empty settings file: the temporary QFile closes when the statement ends, so
        // nothing holds the file when the program reads or writes it.
        QFile(SysInfoFileName).open(QIODevice::WriteOnly);
        SessionInfo[SettingsFilePath] = SysInfoFileName;
        programFolder = tmp.filePath(QStringLiteral("program"));
        QDir().mkpath(programFolder);
        SessionInfo[lrServer] = qortest::Server().host;
        // The session's folder ends in a slash while programFolder does not, which is why the
        // tests add "/sysdb.qrd" to the latter.
        SessionInfo[ProgramFolder] = programFolder + QLatin1Char('/');
        SessionInfo[lrDatabase] = DatabaseName();
        LoginPort = qortest::Server().port;
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("admin");
        UserDetails.UserID = 1;
        UserDetails.IsAdmin = true;
        // The handler that was set is kept for TearDown, and an empty one stands in its place
        // before the data module is made.
        previousHandler = SetDbMessageHandler({});
        CreateDataMod();
        openProgramConnection(DatabaseName());
    }

    void TearDown() override
    {
        // The program's connection may be open on one of the databases in made, as it is at the
        // end of the long test, so the data module goes before they are dropped.
        FreeDataMod();
        for (const QString &name : made)
            DropProgramDatabase(name);
        SetDbMessageHandler(previousHandler);
        SessionInfo = savedSession;
        LoginPort = savedPort;
        SysInfoFileName = savedSettings;
        UserDetails = savedUser;
    }

    void openProgramConnection(const QString &database)
    {
        const TQorAccount account = ProgramAccount();
        // An empty database name connects to the server with no database open. A failed assertion
        // leaves only this helper, so lrDatabase then keeps its old value and the calling test
        // goes on.
        ASSERT_TRUE(DataMod->Open(qortest::Server().host, QString::number(qortest::Server().port), account.UserName,
                                  account.Password, database));
        SessionInfo[lrDatabase] = database;
    }

    // A database name of this test, dropped after it.
    QString newName(const QString &tag)
    {
        // The process ID keeps two runs on the same server apart: tag "created" in process 4711
        // gives qt_dbmf_created_4711. The drop that follows clears a leftover of that name, so the
        // name is free when the test gets it.
        const QString name = QStringLiteral("qt_dbmf_%1_%2").arg(tag).arg(QCoreApplication::applicationPid());
        Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        // Noted before anything creates the database, so it is cleaned up even when the test stops
        // halfway.
        made << name;
        return name;
    }

    static bool exists(const QString &name)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1'").arg(name))
                   .toInt() == 1;
    }

    static int tables(const QString &name)
    {
        // The count takes in views as well as base tables, and is 0 for a database that does not
        // exist.
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(name))
            .toInt();
    }

    QString setting(const char *section, const char *key) const
    {
        // A missing key reads as an empty string, so it can't be told from a key with an empty
        // value.
        return TIniFile(SysInfoFileName).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
    }

    // Opens the manager in the mode as the program does; AFill fills the boxes, then the record
    // button is pressed. A run that did not close the form closes it. Answers the opener's answer.
    bool run(TFormType mode, const std::function<void(TfrmDBManager &)> &fill, const QString &screenshot = QString())
    {
        ui::ScriptedModalRunner runner(120000);
        ui::ScopedModalRunner scoped(runner);
        // The step must be queued before the opener is called, because that call returns only when
        // the window has closed. For the same reason the references captured here stay valid while
        // the step runs.
        runner.then([&](QDialog &dialog) {
            // The cast to a reference throws if another dialog comes up, so the step can't go on
            // with the wrong window.
            auto &form = dynamic_cast<TfrmDBManager &>(dialog);
            fill(form);
            if (!screenshot.isEmpty())
                saveScreenshot(form, screenshot);
            form.CardRecord()->RecordButton()->click();
            // A refused or failed record leaves the window open; without this click the modal call
            // would not come back.
            if (form.ModalResult() != mrOk)
                form.CardRecord()->CloseButton()->click();
        });
        const bool result = OpenDatabaseManager(nullptr, mode);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        // Exactly one dialog may open per run; questions and notices go to the sink and are not
        // counted here.
        EXPECT_EQ(runner.opened(), 1);
        return result;
    }

    static void saveScreenshot(QWidget &form, const QString &name)
    {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        QDir().mkpath(folder.path());
        // A picture that can't be saved fails the test.
        EXPECT_TRUE(form.grab().save(folder.filePath(name)));
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ui::MessageRequest &m : sink.shown())
            out << m.text;
        return out;
    }

    QTemporaryDir tmp;
    QString programFolder;
    ui::RecordingMessageSink sink;
    // Must stay declared after sink: members are destroyed in reverse order, so the redirection
    // ends while the sink it points to still exists.
    ui::ScopedMessageSink scopedSink{sink};
    TLoginRecord savedSession;
    int savedPort = 0;
    QString savedSettings;
    TQorUserDetails savedUser;
    TQorMessageHandler previousHandler;
    // Names handed out by newName, dropped in TearDown.
    QStringList made;
};

TEST_F(DBManagerFormTest, ModesShowTheirPageCaptionAndRecordButton)
{
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scoped(runner);
    struct Case
    {
        TFormType mode;
        const char16_t *caption;
        const char16_t *record;
        const char16_t *page;
        bool fileBoxes;
    };
    const Case cases[] = {
        {ftBackup, u"SAO LƯU CƠ SỞ DỮ LIỆU", u"&Sao lưu", u"SAO LƯU DỮ LIỆU", true},
        {ftRestore, u"KHÔI PHỤC CƠ SỞ DỮ LIỆU", u"&Khôi phục", u"KHÔI PHỤC DỮ LIỆU", false},
        {ftCreate, u"TẠO MỚI CƠ SỞ DỮ LIỆU", u"&Tạo mới", u"TẠO CƠ SỞ DỮ LIỆU", false},
        {ftDelete, u"XÓA CSDL", u"&Xóa CSDL", u"XÓA CSDL", false},
    };
    for (const Case &c : cases) {
        // One step is queued per mode and used up by the opener call at the end of the same pass,
        // so the captured case is still the right one.
        runner.then([&](QDialog &dialog) {
            auto &form = dynamic_cast<TfrmDBManager &>(dialog);
            EXPECT_EQ(form.windowTitle(), QString::fromUtf16(c.caption));
            EXPECT_EQ(form.CardRecord()->RecordButton()->text(), QString::fromUtf16(c.record));
            EXPECT_TRUE(form.CardRecord()->RecordButton()->isEnabled());
            int shown = 0;
            // Counts the visible tabs: one visible tab, together with the caption of the current
            // one, shows that the mode's page is there and the others are hidden.
            for (int i = 0; i < form.pclDetails->count(); ++i)
                shown += form.pclDetails->isTabVisible(i) ? 1 : 0;
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(form.pclDetails->tabText(form.pclDetails->currentIndex()), QString::fromUtf16(c.page));
            EXPECT_EQ(form.pnFile->isVisible(), c.fileBoxes);
            // The database can be chosen only for deleting; the other modes show the open one in a
            // disabled box.
            EXPECT_EQ(form.cbbDB->isEnabled(), c.mode == ftDelete);
            EXPECT_EQ(form.cbbDB->currentText(), DatabaseName());
            EXPECT_EQ(form.edtFileName->text(), DatabaseName());
            // With a database open, a restore can't be given another name, so this box is disabled
            // in all four modes.
            EXPECT_FALSE(form.edtDB2->isEnabled());
            if (c.mode == ftCreate)
                EXPECT_EQ(form.edtFileRestore->text(), programFolder + QStringLiteral("/sysdb.qrd"));
            saveScreenshot(form, QStringLiteral("dbmanager-mode-%1.png").arg(int(c.mode)));
            form.CardRecord()->CloseButton()->click();
        });
        // Closing without recording must answer false, and the sink must stay empty to the end.
        EXPECT_FALSE(OpenDatabaseManager(nullptr, c.mode));
    }
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_TRUE(sink.shown().isEmpty()) << texts().join(u'\n').toStdString();
}

// The steps build on each other and can't be reordered: the plain backup becomes the template for
// creating, the created database is the one restored over, and the last restore leaves its own
// database open so that the created one can be deleted.
TEST_F(DBManagerFormTest, BackUpCreateRestoreAndDelete)
{
    // Back up without the stamp: the database's name and ".qrd".
    const QString backups = tmp.filePath(QStringLiteral("backups"));
    QDir().mkpath(backups);
    const QString plain = backups + QLatin1Char('/') + DatabaseName() + QStringLiteral(".qrd");
    ASSERT_TRUE(run(ftBackup, [&](TfrmDBManager &form) {
        form.edtPath->setText(backups);
        // The box starts ticked, as the stamped run below checks, so one click turns the stamp
        // off.
        form.chkIncTime->click();
        EXPECT_EQ(form.lblName2->text(), QStringLiteral(".qrd"));
    }, QStringLiteral("dbmanager-backup.png"))) << texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(plain));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Sao lưu CSDL thành công. Dữ liệu đã được lưu vào tệp \"%1\".").arg(plain)});
    EXPECT_EQ(setting("DATABASE", "PATHDB"), backups);

    // The same again is refused before anything is written.
    sink.clear();
    EXPECT_FALSE(run(ftBackup, [&](TfrmDBManager &form) {
        form.edtPath->setText(backups);
        form.chkIncTime->click();
    }));
    // The list must hold this one message and nothing else, so a success notice after the refusal
    // would fail too.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tệp \"%1\" đã có. Bạn cần đổi tên tệp hoặc địa chỉ lưu trữ.").arg(plain)});

    // With the stamp: the name, a blank, the date and time, ".qrd"; the backup folder is the one
    // kept from the last backup.
    sink.clear();
    QString stamped;
    ASSERT_TRUE(run(ftBackup, [&](TfrmDBManager &form) {
        EXPECT_EQ(form.edtPath->text(), backups);
        EXPECT_TRUE(form.chkIncTime->isChecked());
        // Eight digits, a blank, four digits and the extension.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8} \\d{4}\\.qrd$")).match(form.lblName2->text()).hasMatch())
            << form.lblName2->text().toStdString();
        // Taken from the window's label before the button is pressed; the file must then exist
        // under exactly the name the user was shown.
        stamped = backups + QLatin1Char('/') + DatabaseName() + QLatin1Char(' ') + form.lblName2->text();
    })) << texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(stamped));

    // The backup serves as the program's template.
    ASSERT_TRUE(QFile::copy(plain, programFolder + QStringLiteral("/sysdb.qrd")));

    // Create with a name in use: refused, and the program's database stays as it was.
    sink.clear();
    // The yardstick for the rest of the test: a database made or restored from this backup must
    // have the same number of tables.
    const int tablesBefore = tables(DatabaseName());
    EXPECT_FALSE(run(ftCreate, [&](TfrmDBManager &form) { form.edtDBCreate->setText(DatabaseName()); }));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tên CSDL \"%1\" đã có trong máy. Bạn hãy chọn lại tên.").arg(DatabaseName())});
    EXPECT_EQ(tables(DatabaseName()), tablesBefore);
    EXPECT_EQ(DataMod->cnn->Database, DatabaseName());
    EXPECT_EQ(SessionInfo[lrDatabase].toString(), DatabaseName());

    // Create from the template.
    sink.clear();
    const QString created = newName(QStringLiteral("created"));
    ASSERT_TRUE(run(ftCreate, [&](TfrmDBManager &form) { form.edtDBCreate->setText(created); },
                    QStringLiteral("dbmanager-create.png")))
        << texts().join(u'\n').toStdString();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tạo CSDL mới thành công.")});
    EXPECT_EQ(tables(created), tablesBefore);
    // Creating also moves the program to the new database, and the settings file keeps that
    // database and the user for the next login.
    EXPECT_EQ(SessionInfo[lrDatabase].toString(), created);
    EXPECT_EQ(setting("LOGIN", "DB"), created);
    EXPECT_EQ(setting("LOGIN", "USER"), QStringLiteral("admin"));

    // Restore over the open database (now the created one): asked first, then replaced.
    Exec(QStringLiteral("CREATE TABLE `%1`.tbl_extra (ID INT)").arg(created));
    // Replacing the open database deletes it: without the right to delete, the restore is refused
    // before its question and the database stays as it was.
    sink.clear();
    EXPECT_FALSE(run(ftRestore, [&](TfrmDBManager &form) {
        // The rights are changed on this one window after it has opened. The next run does not set
        // them back and still succeeds, so the change ends with the window.
        form.CardDetails().RightDetails.DELETE = false;
        form.CardDetails().RightDetails.NotCheckRights = false;
        form.edtFileRestore->setText(plain);
    }));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                                  "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.")});
    // tbl_extra makes the count one higher than the yardstick; as long as the two differ, the
    // database has not been replaced.
    EXPECT_NE(tables(created), tablesBefore);
    sink.clear();
    // 6 is the message box code for Yes. It has to be set before the run, since the question comes
    // up while run() is still inside the window.
    sink.answer(6);
    ASSERT_TRUE(run(ftRestore, [&](TfrmDBManager &form) {
        EXPECT_FALSE(form.edtDB2->isEnabled());
        // The fixed name says how a backup becomes a new company instead.
        EXPECT_FALSE(form.lblRestoreNew->isHidden());
        EXPECT_TRUE(form.lblRestoreNew->text().contains(QStringLiteral("\"<<Khôi phục CSDL cũ>>\"")));
        form.edtFileRestore->setText(plain);
    })) << texts().join(u'\n').toStdString();
    ASSERT_EQ(sink.shown().size(), 2) << texts().join(u'\n').toStdString();
    // Only the start and the end of the question are compared, because the company's name stands
    // between them.
    EXPECT_TRUE(sink.shown()[0].text.startsWith(QStringLiteral("Tệp CSDL là của đơn vị/công ty \"")));
    EXPECT_TRUE(sink.shown()[0].text.endsWith(QStringLiteral(
        "\r\nViệc khôi phục sẽ thay thế toàn bộ dữ liệu của CSDL đang mở.\r\n(*) Để an toàn bạn NÊN SAO LƯU CSDL ĐANG "
        "MỞ TRƯỚC KHI khôi phục dữ liệu.\r\nBạn có chắc chắn muốn tiếp tục khôi phục (không sao lưu) không?")));
    EXPECT_EQ(sink.shown()[1].text, QStringLiteral("Khôi phục dữ liệu thành công."));
    // The count is back at the yardstick, so tbl_extra is gone: the restore replaced the database
    // and did not merge into it.
    EXPECT_EQ(tables(created), tablesBefore);

    // Restore with no database open: into a new name, which must be free.
    FreeDataMod();
    CreateDataMod();
    // Connects without a database and empties lrDatabase as well; in this state the window lets
    // the user type a name to restore into.
    openProgramConnection(QString());
    sink.clear();
    EXPECT_FALSE(run(ftRestore, [&](TfrmDBManager &form) {
        EXPECT_TRUE(form.edtDB2->isEnabled());
        EXPECT_TRUE(form.lblRestoreNew->isHidden());
        form.edtFileRestore->setText(plain);
        // The created database still exists, so its name is refused, and the sink shows that this
        // happens before the restore question is asked.
        form.edtDB2->setText(created);
    }));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tên CSDL \"%1\" đã có trong máy. Bạn hãy chọn lại tên.").arg(created)});
    sink.clear();
    const QString restored = newName(QStringLiteral("restored"));
    ASSERT_TRUE(run(ftRestore, [&](TfrmDBManager &form) {
        form.edtFileRestore->setText(plain);
        form.edtDB2->setText(restored);
    }, QStringLiteral("dbmanager-restore.png"))) << texts().join(u'\n').toStdString();
    // A new database replaces nothing: the question names it and warns of no loss.
    ASSERT_EQ(sink.shown().size(), 2) << texts().join(u'\n').toStdString();
    EXPECT_TRUE(sink.shown()[0].text.endsWith(
        QStringLiteral("\r\nDữ liệu sẽ được khôi phục vào CSDL mới \"%1\".\r\nBạn có muốn tiếp tục khôi phục không?")
            .arg(restored)))
        << sink.shown()[0].text.toStdString();
    EXPECT_FALSE(sink.shown()[0].text.contains(QStringLiteral("thay thế")));
    EXPECT_FALSE(sink.shown()[0].text.contains(QStringLiteral("SAO LƯU")));
    EXPECT_EQ(sink.shown()[1].text, QStringLiteral("Khôi phục dữ liệu thành công."));
    EXPECT_EQ(tables(restored), tablesBefore);
    // Restoring into a new name also makes it the open database, which the refusal to delete it
    // below relies on.
    EXPECT_EQ(SessionInfo[lrDatabase].toString(), restored);

    // Delete: not the open database; another one after the question is answered "No" (do not
    // cancel).
    sink.clear();
    // The box is set by looking up the name; a name missing from the list would give index -1 and
    // leave nothing chosen.
    EXPECT_FALSE(run(ftDelete, [&](TfrmDBManager &form) { form.cbbDB->setCurrentIndex(form.cbbDB->findText(restored)); }));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("CSDL \"%1\" đang đang mở bạn không được xóa.").arg(restored)});
    sink.clear();
    // The question is whether to cancel, so Yes (6) keeps the database and No (7) further down
    // deletes it. Swapping the two would turn both checks round.
    sink.answer(6);
    EXPECT_FALSE(run(ftDelete, [&](TfrmDBManager &form) { form.cbbDB->setCurrentIndex(form.cbbDB->findText(created)); }));
    EXPECT_TRUE(exists(created));
    EXPECT_EQ(sink.last().title, QStringLiteral("CHÚ Ý: XÓA CSDL"));
    sink.clear();
    sink.answer(7);
    ASSERT_TRUE(run(ftDelete, [&](TfrmDBManager &form) { form.cbbDB->setCurrentIndex(form.cbbDB->findText(created)); },
                    QStringLiteral("dbmanager-delete.png")))
        << texts().join(u'\n').toStdString();
    EXPECT_FALSE(exists(created));
    EXPECT_EQ(sink.last().text, QStringLiteral("CSDL \"%1\" đã bị xóa khỏi hệ thống.").arg(created));
}

// The manager's window closed while its backup writes: it stays, asks whether to stop the
// backup, and on Yes the backup stops with no file under its name nor its work folder left, the
// failure told in the window; on No the backup is written. The close is pressed once the dump has
// reached a tenth.
TEST_F(DBManagerFormTest, ClosedWhileItsBackupWritesTheWindowAsksToStopIt)
{
    // Stands in as the program's status progress for as long as it lives: making it installs it
    // and keeps the one before, and destroying it puts that one back.
    class CloseAt : public TQorProgress
    {
    public:
        // Becomes null by itself when the window is destroyed, so progress reported after that is
        // ignored.
        QPointer<QWidget> Window;
        bool Pressed = false;
        TQorProgress *Previous = SetStatusProgress(this);
        ~CloseAt() override { SetStatusProgress(Previous); }
        void SetMax(int AMax) override { FMax = AMax; }
        void SetPosition(int APosition) override
        {
            // With a maximum of 50, positions 0 to 4 are passed over and 5 presses the close.
            // Without a maximum nothing happens, and once pressed it does not press again.
            if (Pressed || !Window || FMax <= 0 || APosition * 10 < FMax)
                return;
            Pressed = true;
            // The close is posted, not called, so that it arrives as an event like a user's click
            // and does not run inside the progress report. Having the window as context drops the
            // call if the window goes first.
            QTimer::singleShot(0, Window, [w = Window] {
                if (w)
                    w->close();
            });
        }
        // Without this no events would be handled here while the backup writes, and the posted
        // close would have to wait for another event loop.
        void ProcessEvents() override { QCoreApplication::processEvents(); }

    private:
        int FMax = 0;
    };
    const QString backups = tmp.filePath(QStringLiteral("backups"));
    QDir().mkpath(backups);
    const QString file = backups + QLatin1Char('/') + DatabaseName() + QStringLiteral(".qrd");
    const QString question = QStringLiteral("Chương trình đang sao lưu dữ liệu. Cửa sổ này chỉ đóng được khi việc đó đã xong hoặc đã "
                                            "dừng.\r\nBạn có muốn dừng lại không? Dừng lại thì không có dữ liệu nào được ghi.");
    // Yes comes first because it leaves no file behind; after a finished backup the same file name
    // would be refused.
    for (const int answer : {win::IDYES, win::IDNO}) {
        SCOPED_TRACE(answer == win::IDYES ? "Yes: the backup stops" : "No: the backup goes on");
        sink.clear();
        sink.answer(answer);
        // Made anew for each answer, so Pressed starts false and the progress before it is back
        // between the passes.
        CloseAt closing;
        const bool done = run(ftBackup, [&](TfrmDBManager &form) {
            form.edtPath->setText(backups);
            // Clicks only when ticked, so both passes end up with the name without a stamp
            // whatever state the box opens in.
            if (form.chkIncTime->isChecked())
                form.chkIncTime->click();
            // The window exists only from here on; until this is set, SetPosition does nothing.
            closing.Window = &form;
        });
        EXPECT_TRUE(closing.Pressed);
        // Whichever way the backup ended, no long run may still count as running once the window
        // has closed.
        EXPECT_FALSE(TQorLongRun::Running());
        const QStringList told = texts();
        ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
        EXPECT_EQ(told.at(0), question);
        if (answer == win::IDYES) {
            EXPECT_FALSE(done);
            EXPECT_TRUE(told.at(1).contains(QStringLiteral("Việc sao lưu dữ liệu đã dừng theo yêu cầu; không có dữ liệu nào được ghi.")))
                << told.at(1).toStdString();
            // Hidden entries are listed too, so a work folder or partial file left under a hidden
            // name would also be found.
            EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        } else {
            EXPECT_TRUE(done);
            EXPECT_EQ(told.at(1), QStringLiteral("Sao lưu CSDL thành công. Dữ liệu đã được lưu vào tệp \"%1\".").arg(file));
            EXPECT_TRUE(QFile::exists(file));
        }
    }
}

TEST_F(DBManagerFormTest, LoginEntriesOpenTheManager)
{
    RegisterDatabaseManager();
    // Takes out the opener that the registration has just put in, leaving an empty one; the test
    // then calls it directly, as the login would.
    const TDatabaseManagerOpener opener = SetDatabaseManagerOpener({});
    ASSERT_TRUE(opener);
    FreeDataMod();
    CreateDataMod();
    // No database is open, as is the case before a login.
    openProgramConnection(QString());
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scoped(runner);
    QStringList captions;
    const auto look = [&](QDialog &dialog) {
        captions << dialog.windowTitle();
        dynamic_cast<TfrmDBManager &>(dialog).CardRecord()->CloseButton()->click();
    };
    // One look for each opener call below; the captions are collected in the order the windows
    // open, so they also show that each mode led to its own window.
    runner.then(look).then(look);
    opener(TDatabaseManagerMode::Create);
    opener(TDatabaseManagerMode::Restore);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("TẠO MỚI CƠ SỞ DỮ LIỆU"), QStringLiteral("KHÔI PHỤC CƠ SỞ DỮ LIỆU")}));
    EXPECT_TRUE(sink.shown().isEmpty()) << texts().join(u'\n').toStdString();
}

} // namespace
