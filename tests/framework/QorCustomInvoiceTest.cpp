// The voucher base over a company database made from the template: the save in one
// transaction and what a failure, a locked period or a busy connection leave behind, the number
// taken meanwhile by another client, the column settings of the user's groups, delete, closing,
// the two bars, and a screenshot of a voucher form.
#include "RecordFormTest.h"
#include "TestVoucherForm.h"

#include "db/QorCodes.h"
#include "db/QorRetriedTransaction.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorTransaction.h"
#include "framework/QorVoucherNumbering.h"
#include "support/StockSeed.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const QString kPeriodLocked =
    QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.");

// The database is seeded once for the whole suite, so vouchers saved by one test are still there
// in the next. Tests therefore compare with counts taken beforehand or look for codes and names of
// their own.
class CustomInvoiceTest : public qortest::RecordFormTest
{
public:
    // Hides the base's static set-up, so it has to call it, and first: the seed and the numbering
    // of company 1 both work on the database that the base prepares.
    static void SetUpTestSuite()
    {
        RecordFormTest::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
        CreateCompanyNumbering(cnn(), 1);
    }

protected:
    // The base runs first, then the working period is set. New vouchers go into period 1, the one
    // that the locked period test closes.
    void SetUp() override
    {
        RecordFormTest::SetUp();
        CurrentPeriodID = 1;
        CurrentCompanyName = QStringLiteral("Công ty của bạn");
    }
    // The unlock matters for the tests that follow. They share the database, and with period 1
    // still locked every save in it would be refused. It sits here so that it also runs when a
    // test stops at a fatal check.
    void TearDown() override
    {
        RecordFormTest::TearDown();
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
        CurrentCompanyID = 0;
        CurrentPeriodID = 0;
    }

    // Rights for a form that may do everything the tests try, printing included. The table name is
    // set here by hand, where the catalog cards are given a card type.
    static TQorCardDetails details()
    {
        TQorCardDetails d;
        d.TABLENAME = QStringLiteral("tblinvoiceheader");
        d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = d.RightDetails.DELETE = true;
        d.RightDetails.PRINT = true;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        return d;
    }

    // The id decides the mode: 0 starts a new voucher, a number above zero loads that one for
    // editing. The form belongs to the caller.
    static std::unique_ptr<TestVoucherForm> open(qint64 id)
    {
        auto form = std::make_unique<TestVoucherForm>();
        form->construct(nullptr, &cnn(), nullptr, details(), id > 0, id);
        return form;
    }

    // Writes a voucher past the form: a header and one line with quantity 4, a number several
    // tests count on. Code and name go into the SQL as they are, so they must not contain quotes.
    static qint64 storedVoucher(const QString &code, const QString &name, int period = 1)
    {
        // Code and name are filled in by one arg call, which does not search the inserted text
        // again; the period takes the place that is left.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%2', TRANSTYPE_ID=1, COMPANY_ID=1, "
                            "PERIOD_ID=%3, POSTEDDATE='2025-02-01', STATUS_ID=3, USER_ID=1")
                 .arg(code, name)
                 .arg(period));
        // The highest id is the new header just when nobody else inserts at the same moment, which
        // holds for the tests that call this.
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader")).toLongLong();
        Exec(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=1, QTY=4, UNIT_ID=1, "
                            "STOCK_ID=1, DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
                 .arg(id));
        return id;
    }

    // Presses the real button, so a form whose save is disabled does nothing here.
    static void save(TestVoucherForm &form) { form.InvoiceRecord()->RecordButton()->click(); }
};

// One click must store a header and its lines as a unit. Afterwards the form is empty and new
// again, while InvoiceCODE and the card details still describe the voucher just written.
TEST_F(CustomInvoiceTest, NewVoucherSavesHeaderAndLinesTogetherAndStaysOpenForTheNext)
{
    auto form = open(0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("PHIẾU NHẬP KHO"));
    EXPECT_FALSE(form->InvoiceRecord()->RecordButton()->isEnabled());
    EXPECT_EQ(form->InvoiceRecord()->CancelButton()->text(), QStringLiteral("Đóng"));
    EXPECT_FALSE(form->InvoiceButtons()->VisibleButtons().contains(ibtDelete));
    EXPECT_FALSE(form->InvoiceButtons()->VisibleButtons().contains(ibtPrint));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("User tạo: admin"));
    EXPECT_TRUE(form->StatusText(1).endsWith(QStringLiteral(" [Công ty của bạn]")));

    form->edtNAME->setText(QStringLiteral("Nhập hàng của O'Brien"));
    // The arguments are grid row, goods id and quantity: in a later test setLine(1, 3, "4") shows
    // up as 4 in column 2 of row 1.
    form->setLine(1, 1, QStringLiteral("5"));
    form->setLine(2, 2, QStringLiteral("7"));
    EXPECT_TRUE(form->InvoiceRecord()->RecordButton()->isEnabled());
    EXPECT_EQ(form->InvoiceRecord()->CancelButton()->text(), QStringLiteral("Hủy"));
    save(*form);

    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE NAME = 'Nhập hàng của O\\'Brien'"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("INVOICEHEADER_ID = %1").arg(id)), 2);
    // 5 and 7 from the two lines. The sum shows that the quantities arrived, which the count of
    // two rows does not.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(QTY) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(id)).toDouble(), 12.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString(), form->InvoiceCODE);
    // The test typed no code, so the number was supplied by the form. An empty one on both sides
    // would satisfy the comparison above, hence this extra check.
    EXPECT_FALSE(form->InvoiceCODE.isEmpty());
    EXPECT_EQ(form->CountSaved, 1);
    EXPECT_EQ(form->CardDetails().ID, id);
    EXPECT_TRUE(form->JustInserted);
    EXPECT_FALSE(cnn().InTransaction());
    // Cleared for the next voucher.
    EXPECT_FALSE(form->IsEdit());
    EXPECT_TRUE(form->edtNAME->text().isEmpty());
    EXPECT_FALSE(form->InvoiceRecord()->RecordButton()->isEnabled());
}

// New on a voucher that shows it, pressed while a line's quantity is still being typed under ','
// for decimals and '.' for thousands: the quantity is taken as the save takes it. "1,5,0" is
// refused with the box's reason, the stored 4 stays and the voucher with it; "12,5" is written,
// 12.5, before the new voucher starts (the voucher unchanged but for the cell, it was dropped).
TEST_F(CustomInvoiceTest, NewTakesTheQuantityStillBeingTypedOrRefusesIt)
{
    // Lives to the end of the test, so the comma counts as the decimal mark while typing and while
    // the form reads the cell.
    const qortest::VietnameseMarks marks(true);
    const qint64 id = storedVoucher(QStringLiteral("PN-F3"), QStringLiteral("Nhập rồi F3"));
    // Adding 0 makes the server return a plain number, whatever way the column would be written
    // out.
    const QString quantity = QStringLiteral("SELECT 0+QTY FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(id);
    // The refused text comes first, since it must leave the stored 4 alone. The other way round
    // the row would already hold 12.5 when the check for 4 is made.
    for (const char *typed : {"1,5,0", "12,5"}) {
        SCOPED_TRACE(typed);
        // Wrapped in a QByteArray so that the characters are compared; two plain char pointers
        // would be compared by address.
        const bool number = QByteArray(typed) != "1,5,0";
        auto form = open(id);
        // Marks column 2, the quantity, as a decimal column, so that what is typed there is judged
        // as a number.
        form->grdLines->FFloatCols.set(2);
        form->InvoiceButtons()->SetVisibleButtons(form->InvoiceButtons()->VisibleButtons().insert(ibtNew));
        form->show();
        // Qt reports a focus widget just for the active window. Without this line the cell editor
        // could not be found through focusWidget() below.
        QApplication::setActiveWindow(form.get());
        form->grdLines->setFocus(Qt::OtherFocusReason);
        form->grdLines->EditCell(2, 1);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The typed keys replace the 4 in the cell. Without the selection they would be added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        sink.clear();
        bool isDefault = true;
        // The handler is called while the cell editor is still open. A click elsewhere would first
        // take the focus away and could finish the cell on its own, which is not the case meant
        // here.
        form->DotrcarddetailsNew(form.get(), isDefault);
        if (number) {
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(Scalar(quantity).toDouble(), 12.5);
            EXPECT_FALSE(form->IsEdit()) << "a new voucher follows";
        } else {
            EXPECT_EQ(texts(), QStringList{RefusedNumberText(QString::fromLatin1(typed))});
            EXPECT_EQ(Scalar(quantity).toDouble(), 4.0);
            EXPECT_TRUE(form->IsEdit()) << "the voucher stays";
            EXPECT_EQ(form->edtNAME->text(), QStringLiteral("Nhập rồi F3"));
        }
        form->NotCloseQuery = true;
        form->hide();
    }
}

// The save breaks after part of the voucher has been written. Both tables must be back at their
// old counts and the form must hold what was typed, so that the second click can store the whole.
TEST_F(CustomInvoiceTest, FailureInTheMiddleOfTheLinesLeavesNothingAndKeepsWhatWasTyped)
{
    // Whole tables are counted, so a leftover row is noticed whatever number or name it carries.
    const int headersBefore = count(QStringLiteral("tblinvoiceheader"), QStringLiteral("1"));
    const int linesBefore = count(QStringLiteral("tblstockreceive"), QStringLiteral("1"));
    auto form = open(0);
    form->edtCODE->setText(QStringLiteral("PN-LOI-1"));
    form->edtNAME->setText(QStringLiteral("Phiếu hỏng"));
    form->setLine(1, 1, QStringLiteral("1"));
    form->setLine(2, 2, QStringLiteral("2"));
    form->setLine(3, 3, QStringLiteral("3"));
    // With three lines, an error at 2 comes when the header and at least one line have been sent.
    // Undoing just the last statement would not be enough.
    form->FailAtLine = 2;
    save(*form);

    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("NO_SUCH_COLUMN"))) << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().flags, 0x4010u);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("1")), headersBefore);
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("1")), linesBefore);
    EXPECT_FALSE(cnn().InTransaction());
    EXPECT_EQ(form->CountSaved, 0);
    // The header had received an id before the error. If the form kept it, the next save would
    // treat the voucher as stored although the row is gone.
    EXPECT_EQ(form->GetCardID(), 0);
    EXPECT_TRUE(form->IsDirty());
    EXPECT_TRUE(form->InvoiceRecord()->RecordButton()->isEnabled());
    EXPECT_EQ(form->edtCODE->text(), QStringLiteral("PN-LOI-1"));
    EXPECT_EQ(form->grdLines->Cells(2, 3), QStringLiteral("3"));

    // Put right, the same form saves the whole voucher once.
    form->FailAtLine = -1;
    sink.clear();
    save(*form);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE = 'PN-LOI-1'")), 1);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("1")), headersBefore + 1);
    // Three more than at the start, not four or more: the lines sent by the failed run did not
    // survive into the second.
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("1")), linesBefore + 3);
}

// Another clerk's open transaction holds the goods row that the voucher's save updates after
// its header: the update waits past the lock wait (1 second here). The save runs again from
// nothing; with the row freed by then it stores the voucher once and says nothing, and while the
// row stays held the clerk hears that the data are busy and keeps what was typed.
TEST_F(CustomInvoiceTest, ASaveThatWaitedTooLongRunsAgainWholeAndTellsOnlyWhenItNeverGetsThrough)
{
    // A second connection is needed, because a transaction does not wait for locks it holds
    // itself.
    auto holder = qortest::OpenQorConnection(Params());
    // Setting the name to itself changes nothing but still locks the row until the transaction
    // ends.
    const auto holdGoods = [&] {
        holder->StartTransaction();
        holder->ExecuteDirect(QStringLiteral("UPDATE tblinventory SET NAME = NAME WHERE ID = 3"));
    };
    const auto touchGoods = [] { cnn().ExecuteDirect(QStringLiteral("UPDATE tblinventory SET NAME = NAME WHERE ID = 3")); };
    // Applies to the form's connection alone and keeps the test short, as the server's usual wait
    // is far longer. It is put back in the last line because later tests use this connection.
    cnn().ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    const int headersBefore = count(QStringLiteral("tblinvoiceheader"), QStringLiteral("1"));

    auto form = open(0);
    form->edtNAME->setText(QStringLiteral("Chờ khóa"));
    form->setLine(1, 3, QStringLiteral("2"));
    // Counts the runs of the save. Run 1 waits a second and fails; in run 2 the hook first ends
    // the other transaction and then gets the row, so the count stops at 2.
    int runs = 0;
    form->BeforeLines = [&] {
        // The second run finds the goods free.
        if (++runs == 2)
            holder->Rollback();
        touchGoods();
    };
    holdGoods();
    save(*form);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(runs, 2);
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE NAME = 'Chờ khóa'")).toLongLong();
    // Both runs inserted the header, yet one is left: the first was rolled back as a whole, not
    // continued from the statement that failed.
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("NAME = 'Chờ khóa'")), 1);
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("INVOICEHEADER_ID = %1").arg(id)), 1);
    EXPECT_EQ(form->CardDetails().ID, id);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString(), form->InvoiceCODE);

    // Held through every run: nothing stored, the form still new and holding what was typed.
    auto second = open(0);
    second->edtCODE->setText(QStringLiteral("PN-KHOA-1"));
    second->edtNAME->setText(QStringLiteral("Không qua được"));
    second->setLine(1, 3, QStringLiteral("4"));
    // This hook does not free the row, so each run ends in the same wait until the allowed
    // attempts are used up.
    second->BeforeLines = touchGoods;
    holdGoods();
    sink.clear();
    save(*second);
    // Freed before the fatal check, so that a failure here does not leave the goods row locked
    // while the test ends.
    holder->Rollback();
    ASSERT_EQ(sink.shown().size(), 1);
    // The text is built from the policy's own number of attempts, so changing that number does not
    // break the test.
    EXPECT_EQ(sink.last().text, RetriesExhaustedText(TQorRetryPolicy().Attempts));
    // The one extra header is the first form's voucher; the second form added none.
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("1")), headersBefore + 1);
    EXPECT_FALSE(cnn().InTransaction());
    EXPECT_FALSE(second->IsEdit());
    EXPECT_EQ(second->GetCardID(), 0);
    EXPECT_TRUE(second->IsDirty());
    EXPECT_EQ(second->edtCODE->text(), QStringLiteral("PN-KHOA-1"));
    EXPECT_EQ(second->edtNAME->text(), QStringLiteral("Không qua được"));
    EXPECT_EQ(second->grdLines->Cells(2, 1), QStringLiteral("4"));
    cnn().ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
}

TEST_F(CustomInvoiceTest, ExistingVoucherLoadsSavesAndClosesWithOk)
{
    const qint64 id = storedVoucher(QStringLiteral("PN-SUA-1"), QStringLiteral("Cũ"));
    auto form = open(id);
    EXPECT_EQ(form->edtCODE->text(), QStringLiteral("PN-SUA-1"));
    EXPECT_EQ(form->OldCODE, QStringLiteral("PN-SUA-1"));
    // Compared as a number, because the text in the cell may carry decimals.
    EXPECT_DOUBLE_EQ(form->grdLines->Cells(2, 1).toDouble(), 4.0);
    EXPECT_TRUE(form->RecordAndClose);
    EXPECT_TRUE(form->InvoiceButtons()->VisibleButtons().contains(ibtDelete));
    EXPECT_TRUE(form->InvoiceButtons()->VisibleButtons().contains(ibtNewEasy));
    EXPECT_EQ(form->InvoiceButtons()->Button(ibtNewEasy)->text(), QStringLiteral("Sao chép"));
    EXPECT_FALSE(form->windowTitle().endsWith(TfrmCustomInvoice::LockedPeriodSuffix()));

    form->edtNAME->setText(QStringLiteral("Mới"));
    form->setLine(2, 5, QStringLiteral("1.5"));
    save(*form);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("Mới"));
    // One line was stored beforehand and one was added. A count of 2 shows that saving did not
    // write the loaded line a second time.
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("INVOICEHEADER_ID = %1").arg(id)), 2);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(form->CardDetails().CODE, QStringLiteral("PN-SUA-1"));
    EXPECT_EQ(form->CardDetails().NAME, QStringLiteral("Mới"));
}

// The lock is judged by the voucher's period when a stored one is opened and by the working period
// for a new one. In both cases it must stop the save before the write hook is reached.
TEST_F(CustomInvoiceTest, LockedPeriodRefusesSavingAndDeletingBeforeAnyTransaction)
{
    const qint64 id = storedVoucher(QStringLiteral("PN-KHOA-1"), QStringLiteral("Trong kỳ khóa"));
    // Locked before the form is opened, since the title is expected to carry the note right away.
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1"));
    bool wrote = false;

    auto form = open(id);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" [KỲ ĐÃ KHÓA]"))) << form->windowTitle().toStdString();
    // The hook runs when the save starts to write. The flag stays false, so the refusal came
    // earlier and there was nothing to roll back.
    form->BeforeWrite = [&] { wrote = true; };
    form->edtNAME->setText(QStringLiteral("Sửa trong kỳ khóa"));
    save(*form);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, kPeriodLocked);
    EXPECT_EQ(sink.last().flags, 16u);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("Trong kỳ khóa"));
    EXPECT_TRUE(form->IsDirty());

    // Deleting it is refused the same way, before the question.
    sink.clear();
    form->InvoiceButtons()->ClickButton(ibtDelete);
    // A single message, and it is the lock: no question came first, for which no answer was
    // prepared either.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, kPeriodLocked);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("ID = %1").arg(id)), 1);

    // A new voucher would go into the locked working period: refused too.
    sink.clear();
    auto fresh = open(0);
    EXPECT_TRUE(fresh->windowTitle().endsWith(TfrmCustomInvoice::LockedPeriodSuffix()));
    fresh->BeforeWrite = [&] { wrote = true; };
    fresh->edtNAME->setText(QStringLiteral("Mới trong kỳ khóa"));
    fresh->setLine(1, 1, QStringLiteral("1"));
    save(*fresh);
    EXPECT_EQ(texts(), QStringList{kPeriodLocked});
    EXPECT_FALSE(wrote);
}

TEST_F(CustomInvoiceTest, BusyConnectionRefusesTheSave)
{
    auto form = open(0);
    bool wrote = false;
    form->BeforeWrite = [&] { wrote = true; };
    form->edtNAME->setText(QStringLiteral("Chờ"));
    // Opened on the connection the form uses, in place of some other work that is still under way.
    cnn().StartTransaction();
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh.")});
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(cnn().InTransaction()); // the other work's transaction is not the save's to end
    cnn().Rollback();
}

// Two vouchers end up with one number because the check and the write lie apart. The later look
// must move this form's voucher to another number and leave the other client's alone.
TEST_F(CustomInvoiceTest, NumberTakenByAnotherClientMeanwhileIsRenumberedAfterTheCommit)
{
    auto form = open(0);
    form->edtCODE->setText(QStringLiteral("PN-TRUNG-1"));
    form->edtNAME->setText(QStringLiteral("Phiếu của máy A"));
    form->setLine(1, 1, QStringLiteral("2"));
    // Another client saves a voucher with the same number after this form checked it.
    form->BeforeWrite = [] {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='PN-TRUNG-1', NAME='Phiếu của máy B', "
                            "TRANSTYPE_ID=1, COMPANY_ID=1, PERIOD_ID=1"));
    };
    // Apply is used instead of the save button, so the form stays on the stored voucher and its id
    // can be read afterwards.
    form->DoApply();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();

    const qint64 id = form->GetCardID();
    const QString stored = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString();
    EXPECT_NE(stored, QStringLiteral("PN-TRUNG-1"));
    EXPECT_EQ(form->InvoiceCODE, stored);
    // The one voucher that keeps the number is the other client's, as the line above has shown
    // that this one carries a different code.
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE = 'PN-TRUNG-1'")), 1);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE = '%1' AND PERIOD_ID = 1").arg(stored)), 1);
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("INVOICEHEADER_ID = %1").arg(id)), 1);
    // The form shows the number as typed until the voucher is read again.
    EXPECT_EQ(form->edtCODE->text(), QStringLiteral("PN-TRUNG-1"));
}

// Two clients saving vouchers of one kind at once, each as the voucher form does: the number
// proposed outside the transaction, header and line written and committed, then the look for a
// number taken twice. Every voucher is stored once, and no number twice.
TEST_F(CustomInvoiceTest, TwoConnectionsSaving200VouchersEachEndWithUniqueNumbers)
{
    constexpr int kEach = 200;
    const QString tag = QStringLiteral("song song");
    // Changed by both threads, so it must be atomic.
    std::atomic<int> failures{0};
    const auto client = [&](int which) {
        // An exception that left the thread function would end the whole program, so it is turned
        // into a test failure here.
        try {
            // Each thread has a connection of its own. Transactions and the last inserted id
            // belong to a connection, and two threads on one would mix them up.
            auto own = qortest::OpenQorConnection(Params());
            for (int i = 0; i < kEach; ++i) {
                // Asked for outside the transaction, so both clients may well be given the same
                // number. The test needs such collisions for the renumbering to have work.
                const QString code = GetNewVoucherCode(*own, 1, TestVoucherForm::kTransType, QString(), QString(),
                                                       QStringLiteral("CODE"), QString(), 8);
                qint64 id = 0;
                // The block may run more than once when the server reports a conflict. It takes
                // the id afresh in each run, so the renumbering below gets the header that was
                // committed.
                RunRetriedTransaction(*own, [&] {
                    own->ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%2 %3', "
                                                      "TRANSTYPE_ID=1, COMPANY_ID=1, PERIOD_ID=1")
                                           .arg(code, tag)
                                           .arg(which));
                    // Read before the line is inserted, because that insert would replace the id.
                    id = own->LastInsertID();
                    own->ExecuteDirect(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=1, "
                                                      "QTY=1, UNIT_ID=1, STOCK_ID=1, DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
                                           .arg(id));
                    return true;
                });
                // Runs after the commit, when the other client's vouchers can be seen. The code
                // handed in is the one first proposed, to be compared with what others hold.
                RenumberTakenVoucherCode(*own, 1, QStringLiteral("tblinvoiceheader"), TestVoucherForm::kTransType, id,
                                         code);
            }
        } catch (const std::exception &error) {
            ADD_FAILURE() << "client " << which << ": " << error.what();
            ++failures;
        }
    };
    std::thread a(client, 1);
    std::thread b(client, 2);
    a.join();
    b.join();
    // Fatal, since the totals below would mean nothing if a client had stopped early.
    ASSERT_EQ(failures.load(), 0);

    // Names look like "song song 1" and "song song 2", so this finds the vouchers of both clients,
    // 400 in all, and the ending picks out one client's 200.
    const QString mine = QStringLiteral("NAME LIKE '%1 %%'").arg(tag);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), mine), 2 * kEach);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), mine + QStringLiteral(" AND NAME LIKE '% 1'")), kEach);
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"),
                    QStringLiteral("INVOICEHEADER_ID IN (SELECT ID FROM tblinvoiceheader WHERE %1)").arg(mine)),
              2 * kEach);
    // No number twice among all vouchers of the company and period.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT CODE FROM tblinvoiceheader WHERE COMPANY_ID = 1 AND "
                                    "PERIOD_ID = 1 GROUP BY CODE HAVING COUNT(*) > 1) d"))
                  .toInt(),
              0);
}

// Shows how the settings of several groups are joined for a user who belongs to them, and that
// closing a column in the grid is not the same as marking it in DisableColumns.
TEST_F(CustomInvoiceTest, ColumnSettingsOfTheUsersGroups)
{
    constexpr int kLayout = 77;
    // Clears this layout first, so the six columns below are the whole of it. The sixth is
    // inactive and has no part in the expected lists.
    Exec(QStringLiteral("DELETE FROM tblinvoicecolumns WHERE FORMTYPE_ID = %1").arg(kLayout));
    Exec(QStringLiteral("INSERT INTO tblinvoicecolumns (COLUMN_ID, NAME, WIDTH, FORMTYPE_ID, INACTIVE) VALUES "
                        "(1, 'Mã hàng', 50, 77, 0), (2, 'Tên hàng', 60, 77, 0), (3, 'Số lượng', 70, 77, 0), "
                        "(4, 'Đơn giá', 80, 77, 0), (5, 'Thành tiền', 90, 77, 0), (6, 'Cũ', 40, 77, 1)"));
    Exec(QStringLiteral("INSERT IGNORE INTO tblgroup (ID, NAME) VALUES (502, 'Kho A'), (503, 'Kho B'), (504, 'Kế toán')"));
    // Group 502 shows 1, 3 (read-only) and 4 (read-only); group 503 hides 1, shows 3 writable and
    // 4 read-only. Group 504 has none.
    Exec(QStringLiteral("INSERT INTO tbltranstypecolumns (TRANSTYPE_ID, COLUMN_ID, GROUP_ID, VIEW, READONLY) VALUES "
                        "(1, 1, 502, 1, 0), (1, 1, 503, 0, 0), (1, 3, 502, 1, 1), (1, 3, 503, 1, 0), "
                        "(1, 4, 502, 1, 1), (1, 4, 503, 1, 1)"));
    struct Case
    {
        TNativeIntArray groups;
        QList<int> widths;     // columns 1 to 5
        QList<bool> readOnly;  // columns 1 to 5, in the grid
        QList<bool> disabled;  // DisableColumns of 1 to 5
    };
    // With both groups, column 1 is shown by 502 and hidden by 503, so it keeps width 50. Column 3
    // is read-only for 502 alone and stays writable. Column 4 is read-only for both and is
    // disabled. Columns 2 and 5 have no setting and get width 0.
    const Case cases[] = {
        // No settings: the default columns 1,2,3, all writable but the grid's own column 2.
        {{504}, {50, 60, 70, 0, 0}, {false, true, false, true, true}, {false, false, false, false, false}},
        // Shown by one group is shown; read-only only where every group says so.
        {{502, 503}, {50, 0, 70, 80, 0}, {false, true, false, true, true}, {false, false, false, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups.size());
        // The groups are set before the form is opened and its widths are asked for.
        UserDetails.GroupIDs = c.groups;
        auto form = open(0);
        // Starts from a known state, so that the closed columns found later come from the grid's
        // own column 2 and from the settings.
        form->grdLines->FDisableCols.reset();
        form->grdLines->FDisableCols.set(2); // the grid's own read-only column
        form->DoGetWidthColumns(form->grdLines, kLayout);
        EXPECT_EQ(form->FormTypeID, kLayout);
        for (int col = 1; col <= 5; ++col) {
            SCOPED_TRACE(col);
            EXPECT_EQ(form->grdLines->columnWidth(col), c.widths[col - 1]);
            // A column of width 0 is closed in the grid as well: column 5 is true here in both
            // cases, while its entry in DisableColumns stays false.
            EXPECT_EQ(form->grdLines->FDisableCols.test(std::size_t(col)), c.readOnly[col - 1]);
            EXPECT_EQ(form->DisableColumns[std::size_t(col)], c.disabled[col - 1]);
        }
    }
}

TEST_F(CustomInvoiceTest, DeleteAsksThenRemovesTheVoucherWithItsLines)
{
    const qint64 id = storedVoucher(QStringLiteral("PN-XOA-1"), QStringLiteral("Xóa"));
    auto form = open(id);
    sink.answer(7);
    form->InvoiceButtons()->ClickButton(ibtDelete);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có muốn xóa chứng từ này không?")});
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("ID = %1").arg(id)), 1);

    sink.clear();
    sink.answer(6);
    form->InvoiceButtons()->ClickButton(ibtDelete);
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("ID = %1").arg(id)), 0);
    // The lines go with the header. Leftover lines would point to a voucher that is gone.
    EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("INVOICEHEADER_ID = %1").arg(id)), 0);
    // Nothing was saved, yet the delete counts as one change, as it does on the catalog cards.
    EXPECT_EQ(form->CountSaved, 1);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(cnn().InTransaction());

    // A voucher marked inactive is not deleted.
    const qint64 inactive = storedVoucher(QStringLiteral("PN-XOA-2"), QStringLiteral("Ngừng"));
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET INACTIVE = 1 WHERE ID = %1").arg(inactive));
    auto other = open(inactive);
    sink.clear();
    // No new answer is prepared, and the refusal is the one message expected: the guard comes
    // before the question.
    other->InvoiceButtons()->ClickButton(ibtDelete);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Đối tượng này đang ở chế độ ngừng hoạt động nên không thể xóa.")});
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("ID = %1").arg(inactive)), 1);
}

TEST_F(CustomInvoiceTest, EscAsksAboutADirtyVoucherAndTheCancelButtonClosesWithoutAsking)
{
    auto form = open(0);
    form->show();
    form->activateWindow();
    // Keyboard shortcuts reach the active window. If the window does not become active the test
    // stops here, instead of failing later over a question that was not asked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->edtNAME->setText(QStringLiteral("Chưa lưu"));
    sink.answer(2); // Cancel: stay
    QTest::keyClick(form->edtNAME, Qt::Key_Escape);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?")});
    EXPECT_EQ(sink.last().flags, 35u);
    EXPECT_TRUE(form->isVisible());

    sink.clear();
    // The text typed above is still unsaved, so the missing question comes from the button and not
    // from a form without changes.
    form->InvoiceRecord()->CancelButton()->click();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CustomInvoiceTest, VoucherBars)
{
    TQorInvoiceButtons bar;
    TQorTransaction transaction;
    bool newCalled = false;
    // One flag stands for three handlers, so a call to whichever of them would show.
    transaction.OnNew = transaction.OnNewEasy = transaction.OnEdit = [&](QObject *, bool &) { newCalled = true; };
    transaction.CardDetails = details();
    bar.SetTransaction(&transaction);
    // New, copy and edit are absent from the default set. A test that needs New on the bar has to
    // add it, as the one about the half-typed quantity does.
    EXPECT_EQ(bar.VisibleButtons(),
              (TQorInvoiceButtonSet{ibtDelete, ibtPrint, ibtSendTo, ibtJournal, ibtLayout, ibtRegister, ibtHelp}));
    // Side by side, 60 pixels each or what the caption needs.
    int width = 0;
    for (int i = 0; i < InvoiceButtonCount; ++i) {
        QToolButton *button = bar.Button(static_cast<TQorInvoiceButtonType>(i));
        if (!bar.VisibleButtons().contains(static_cast<TQorInvoiceButtonType>(i))) {
            // A hidden button is not just invisible but placed entirely to the left of the bar, so
            // it takes no room in the row.
            EXPECT_LT(button->geometry().right(), 0);
            continue;
        }
        // Each visible button begins where the one before it ended: after two buttons of 60 pixels
        // the third stands at 120. The bar is as wide as the sum.
        EXPECT_EQ(button->x(), width);
        EXPECT_GE(button->width(), qMax(60, button->sizeHint().width()));
        width += button->width();
    }
    EXPECT_EQ(bar.width(), width);
    for (int i = 0; i < InvoiceButtonCount; ++i) {
        const auto type = static_cast<TQorInvoiceButtonType>(i);
        SCOPED_TRACE(i);
        // The three stay disabled although the transaction has handlers for them.
        EXPECT_EQ(bar.Button(type)->isEnabled(), type != ibtNew && type != ibtNewEasy && type != ibtEdit);
        EXPECT_EQ(bar.Button(type)->toolTip(), bar.Button(type)->text().remove(u'&'));
    }
    EXPECT_EQ(bar.Button(ibtHelp)->toolTip(), QStringLiteral("Trợ giúp"));
    // Even when enabled and clicked, these three do not reach the handlers set on the transaction.
    // A form hears of them through OnClickButton, which is set next.
    bar.SetEnabledButtons({ibtNew, ibtNewEasy, ibtEdit});
    for (auto type : {ibtNew, ibtNewEasy, ibtEdit})
        bar.ClickButton(type);
    EXPECT_FALSE(newCalled);
    int clicked = -1;
    bar.OnClickButton = [&](QObject *, int type, bool &) { clicked = type; };
    bar.ClickButton(ibtEdit);
    EXPECT_EQ(clicked, int(ibtEdit));

    TQorInvoiceRecord record;
    EXPECT_EQ(record.RecordButton()->text(), QStringLiteral("&Ghi sổ"));
    EXPECT_EQ(record.RecordButton()->toolTip(), QStringLiteral("CTRL + ENTER - Ghi sổ"));
    EXPECT_EQ(record.CancelButton()->toolTip(), QStringLiteral("ALT+F4 - Hủy bỏ"));
    // In a dialog, Enter presses the default button. With neither being one, Enter pressed while
    // lines are typed neither posts nor cancels the voucher.
    EXPECT_FALSE(record.RecordButton()->isDefault());
    EXPECT_FALSE(record.CancelButton()->isDefault());
    QList<int> tags;
    record.OnClickButton = [&](QObject *, int tag, bool &isDefault) {
        tags << tag;
        isDefault = false;
    };
    record.RecordButton()->click();
    record.CancelButton()->click();
    // The tags tell a shared handler which button was pressed: 12 for recording, 13 for
    // cancelling, in the order of the clicks.
    EXPECT_EQ(tags, (QList<int>{12, 13}));
}

TEST_F(CustomInvoiceTest, ScreenshotOfAVoucherWithItsBars)
{
    const qint64 id = storedVoucher(QStringLiteral("PN00000042"), QStringLiteral("Nhập hàng từ nhà cung cấp Hoàng Gia"));
    // A second line beside the stored one gives the grid in the picture more than a single row.
    Exec(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=2, QTY=12, UNIT_ID=1, STOCK_ID=1, "
                        "DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
             .arg(id));
    auto form = open(id);
    form->show();
    // Lets pending layout and paint events run, so the picture shows the finished form.
    QCoreApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Making the path "." creates the folder itself with its parents. Fatal, because the picture
    // could not be saved without it.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(form->grab().save(folder.filePath(QStringLiteral("voucher-form.png"))));
    form->hide();
}

} // namespace
