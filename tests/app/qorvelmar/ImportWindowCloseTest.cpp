// The import window of the main menu (Dữ liệu → Nhập và Xuất dữ liệu → Nhập dữ liệu từ CSDL
// ngoài) closed with its close button while its import writes or its file is read: the window
// stays on screen until that has ended, its user is asked whether to stop it, every message of it
// is told while the window is still there, and afterwards no window is left holding the main
// window.
#include "ProgramFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "db/QorStatusProgress.h"
#include "framework/QorCardRecord.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorLongRun.h"
#include "stock/QorImportCards.h"
#include "stock/QorImportData.h"
#include "support/LongRunClosing.h"
#include "support/XlsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace shelltest;

namespace {

constexpr int kSuppliers = 40;

QString stopQuestion(const QString &AWork)
{
    return QStringLiteral("Chương trình đang %1. Cửa sổ này chỉ đóng được khi việc đó đã xong hoặc đã dừng.\r\n"
                          "Bạn có muốn dừng lại không? Dừng lại thì không có dữ liệu nào được ghi.")
        .arg(AWork);
}

using CloseAt = testsupport::CloseAtPosition;

using AnsweringSink = testsupport::StopAnswers;

class ImportWindowCloseTest : public ProgramFixture
{
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tblsupplier WHERE CODE LIKE 'NCC97%'"));
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    static QString supplierFile(const QTemporaryDir &ADir, int ASuppliers = kSuppliers)
    {
        QList<QVariantList> rows{{QStringLiteral("MA"), QStringLiteral("HO"), QStringLiteral("TEN"), QStringLiteral("MST"),
                                  QStringLiteral("DIACHI"), QStringLiteral("QUANHUYEN"), QStringLiteral("TINHTHANHPHO"),
                                  QStringLiteral("NUOC"), QStringLiteral("TEL"), QStringLiteral("FAX"), QStringLiteral("WEBSITE"),
                                  QStringLiteral("EMAIL")}};
        for (int i = 1; i <= ASuppliers; ++i)
            rows.append({QStringLiteral("NCC97%1").arg(i, 3, 10, QLatin1Char('0')), QVariant(),
                         QStringLiteral("Nhà cung cấp số %1").arg(i), QVariant(), QStringLiteral("12 Lê Lợi"), QVariant(),
                         QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        const QString file = ADir.filePath(QStringLiteral("Nhà cung cấp.xlsx"));
        testsupport::WriteXlsxFile(file, {{QStringLiteral("NHACUNGCAP"), rows}});
        return file;
    }

    static QList<QPointer<QWidget>> shownWindows()
    {
        QList<QPointer<QWidget>> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.append(w);
        return shown;
    }

    // Nothing is left of the import window, and nothing holds the main window: no run, no modal
    // window, no window shown that was not shown before the road (earlier tests of the program
    // may leave theirs), its commands on.
    void expectNothingLeftOf(const QPointer<TfrmImport> &AWindow, const QList<QPointer<QWidget>> &AShownBefore)
    {
        EXPECT_TRUE(AWindow.isNull());
        EXPECT_FALSE(TQorLongRun::Running());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_TRUE(w == main.get() || !w->isVisible() || AShownBefore.contains(w))
                << w->metaObject()->className() << " " << w->windowTitle().toStdString();
        EXPECT_TRUE(main->menuBar()->isEnabled());
    }

    // Opens the import window from the main menu and does AWork in it (the work presses its close
    // button meanwhile), then presses its close button; checks that every box was told while the
    // window was there and that nothing is left of it. Answers whether the window was still on
    // screen once the work had ended.
    bool throughTheMenu(AnsweringSink &AAnswers, const std::function<void(TfrmImport &)> &AWork)
    {
        QAction *item = main->menuBar()->findChild<QAction *>(QStringLiteral("mnImport"));
        EXPECT_NE(item, nullptr);
        if (!item)
            return false;
        const QList<QPointer<QWidget>> shownBefore = shownWindows();
        ui::ScopedMessageSink answering(AAnswers);
        QPointer<TfrmImport> window;
        bool shownAfter = false;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            auto &form = dynamic_cast<TfrmImport &>(d);
            window = &form;
            AAnswers.Window = &form;
            AWork(form);
            shownAfter = form.isVisible();
            form.close();
        });
        {
            ui::ScopedModalRunner inUse(runner);
            item->trigger();
        }
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        for (const AnsweringSink::Told &t : AAnswers.told)
            EXPECT_TRUE(t.windowShown) << t.text.toStdString();
        expectNothingLeftOf(window, shownBefore);
        return shownAfter;
    }

    int suppliersAdded() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsupplier WHERE CODE LIKE 'NCC97%'")).toInt(); }
};

} // namespace

TEST_F(ImportWindowCloseTest, ClosedWhileItsImportWritesTheWindowStaysAndAsksToStopTheImportFirst)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    QTemporaryDir dir;
    const QString file = supplierFile(dir);
    struct Case
    {
        const char *what;
        int answer;
        int added;
        QString ending;
    };
    const Case cases[] = {
        // Not stopped: the import writes every row, and says so in the window.
        {"No: the import goes on", win::IDNO, kSuppliers,
         QStringLiteral("Hệ thống đã nhập 40 đối tượng vào CSDL.\r\nThêm mới: 40, cập nhật: 0, bỏ qua (đã có trong danh mục): 0.")},
        // Stopped: the row being written is the last, the transaction rolls back.
        {"Yes: the import stops", win::IDYES, 0,
         QStringLiteral("Việc nhập dữ liệu đã dừng theo yêu cầu; không có dữ liệu nào được ghi.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AnsweringSink answers;
        answers.StopAnswer = c.answer;
        bool pressed = false;
        const bool shownAfterImport = throughTheMenu(answers, [&](TfrmImport &AForm) {
            // The file as its "..." button opens it: the suppliers' sheet is found and checked.
            AForm.edtFileRestore->setText(file);
            ASSERT_TRUE(AForm.OpenDBsource(file));
            ASSERT_TRUE(AForm.CardRecord()->RecordButton()->isEnabled());
            CloseAt closing(&AForm, 10);
            AForm.CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
            pressed = closing.Pressed;
        });
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(shownAfterImport);
        // The stop question first, then the import's ending.
        const QStringList texts = answers.texts();
        ASSERT_GE(texts.size(), 2) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.at(0), stopQuestion(QStringLiteral("nhập dữ liệu")));
        EXPECT_TRUE(texts.contains(c.ending)) << texts.join(u'|').toStdString();
        EXPECT_EQ(suppliersAdded(), c.added);
        Exec(QStringLiteral("DELETE FROM tblsupplier WHERE CODE LIKE 'NCC97%'"));
    }
}

TEST_F(ImportWindowCloseTest, ClosedWhileItsFileIsReadTheWindowStaysAndAsksToStopTheReadFirst)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    QTemporaryDir dir;
    // 36,000 cells: read in several steps.
    const QString file = supplierFile(dir, 3000);
    for (const int answer : {win::IDNO, win::IDYES}) {
        SCOPED_TRACE(answer == win::IDYES ? "Yes: the read stops" : "No: the read goes on");
        AnsweringSink answers;
        answers.StopAnswer = answer;
        bool pressed = false;
        QStringList sheets;
        const bool shownAfterRead = throughTheMenu(answers, [&](TfrmImport &AForm) {
            AForm.edtFileRestore->setText(file);
            {
                // A quarter through the read, as the "..." button starts it.
                CloseAt closing(&AForm, 250);
                Guarded([&] { AForm.OpenDBsource(file); });
                pressed = closing.Pressed;
            }
            for (int i = 0; i < AForm.cbTable->count(); ++i)
                sheets << AForm.cbTable->itemText(i);
        });
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(shownAfterRead);
        const QStringList texts = answers.texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.at(0), stopQuestion(QStringLiteral("mở tệp \"Nhà cung cấp.xlsx\"")));
        if (answer == win::IDYES) {
            EXPECT_TRUE(texts.contains(QStringLiteral("Đã dừng đọc tệp bảng tính \"%1\" theo yêu cầu.").arg(file)))
                << texts.join(u'|').toStdString();
            EXPECT_TRUE(sheets.isEmpty());
        } else {
            EXPECT_EQ(sheets, QStringList{QStringLiteral("NHACUNGCAP$")});
        }
        EXPECT_EQ(suppliersAdded(), 0);
    }
}

// The goods import, a tab of the main window, closed at row 100 of 400 while it writes: it asks
// whether to stop, in the window still on screen. Yes: nothing is written and the window says so;
// No: every good is written and the window tells it. Before, the window went away at once, the
// import wrote all 400 rows and told its success over no window.
TEST_F(ImportWindowCloseTest, TheGoodsImportClosedWhileItWritesAsksToStopFirst)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    QTemporaryDir dir;
    QList<QVariantList> rows{{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"),
                              QStringLiteral("VITRI"), QStringLiteral("DONVI"), QStringLiteral("QUYCACH"),
                              QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"), QStringLiteral("DONGIA"),
                              QStringLiteral("NHACC"), QStringLiteral("TON_AN_TOAN"), QStringLiteral("SODUDAU")}};
    for (int i = 1; i <= 400; ++i)
        rows.append({QStringLiteral("NK97%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Nước ngọt số %1").arg(i), QVariant(),
                     QVariant(), QStringLiteral("Chai"), QVariant(), QVariant(), QVariant(), 8000.0, QVariant(), 1.0, 0.0});
    const QString file = dir.filePath(QStringLiteral("Danh mục hàng.xlsx"));
    testsupport::WriteXlsxFile(file, {{QStringLiteral("DMHANG"), rows}});
    const auto goods = [] { return Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE CODE LIKE 'NK97%'")).toInt(); };
    main->show();
    for (const int answer : {win::IDYES, win::IDNO}) {
        SCOPED_TRACE(answer == win::IDYES ? "Yes: the import stops" : "No: the import goes on");
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = 115;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        QPointer<TfrmImportData> window = qobject_cast<TfrmImportData *>(form);
        ASSERT_FALSE(window.isNull());
        window->OpenWorkbook(file);
        window->cbb->setCurrentText(QStringLiteral("DMHANG$"));
        window->cbbChange();
        ASSERT_TRUE(window->btnImport->isEnabled());
        window->chb->setChecked(false);
        window->chkCreateOpenInvoice->setChecked(false);
        AnsweringSink answers;
        answers.StopAnswer = answer;
        answers.Window = window.data();
        ui::ScopedMessageSink answering(answers);
        bool imported = false;
        {
            // At row 100 the user presses the close button of the import's tab, the one tab that
            // stays enabled while the import runs.
            struct TabClose : CloseAt
            {
                using CloseAt::CloseAt;
                TfrmMain *Main = nullptr;
                bool Enabled = false;
                void SetPosition(int APosition) override
                {
                    if (APosition >= 100 && !Pressed) {
                        const QTabBar *tabs = Main->TabSet()->tabBar();
                        Enabled = tabs->isEnabled() && tabs->isTabEnabled(tabs->currentIndex())
                                  && (tabs->count() < 2 || !tabs->isTabEnabled(tabs->currentIndex() == 0 ? 1 : 0));
                        Pressed = true;
                        QTimer::singleShot(0, Main, [main = Main] { main->CloseTab(main->TabSet()->tabBar()->currentIndex()); });
                    }
                }
            } closing(window, 100);
            closing.Main = main.get();
            imported = window->btnImportClick();
            EXPECT_TRUE(closing.Pressed);
            EXPECT_TRUE(closing.Enabled);
        }
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(TQorLongRun::Running());
        const QStringList texts = answers.texts();
        ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.at(0), stopQuestion(QStringLiteral("nhập dữ liệu")));
        for (const AnsweringSink::Told &t : answers.told)
            EXPECT_TRUE(t.windowShown) << t.text.toStdString();
        if (answer == win::IDYES) {
            EXPECT_FALSE(imported);
            EXPECT_EQ(texts.at(1), QStringLiteral("Việc nhập dữ liệu đã dừng theo yêu cầu; không có dữ liệu nào được ghi."));
            EXPECT_EQ(goods(), 0);
        } else {
            EXPECT_TRUE(imported);
            EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("Đã nạp dữ liệu thành công!"))) << texts.at(1).toStdString();
            EXPECT_EQ(goods(), 400);
        }
        main->CloseChildForms();
        Exec(QStringLiteral("DELETE FROM tblinventory WHERE CODE LIKE 'NK97%'"));
    }
}
