// The working period bounds every voucher form: a voucher dated the day before the period's first
// day or the day after its last is refused with nothing written, while the first and the last day
// themselves are taken. A new cash voucher of a locked period is refused naming the period; a
// stored one by the voucher base's own lock.
#include "StockFixture.h"

#include "controls/QorMemo.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinMessageBox.h"
#include "stock/QorCashVoucher.h"
#include "support/LineDateFormats.h"

#include <QDialog>
#include <QDir>

#include <functional>

using namespace stocktest;

namespace {

enum : int { kCashAccount = 1, kReceivableAccount = 3 };

const QString kOutsideThePeriod =
    QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (01/04/2026) và <= ngày cuối kỳ (30/06/2026).");

// A voucher form filled as a clerk fills it, all but its date.
struct FilledVoucher
{
    std::unique_ptr<TfrmCustomInvoice> form;
    std::function<void(const QDate &)> setDate;
};

class VoucherPeriodTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // The working period is the second quarter of 2026: 1 April to 30 June.
        Exec(QStringLiteral("UPDATE tblperiod SET `DATE` = '2026-04-01', MONTHS = 3, NAME = 'Quý 2/2026' WHERE ID = %1")
                 .arg(CurrentPeriodID));
        LoadCompanyInfo(&cnn());
        // An issue may take the stock below zero here, so that no question stops its save.
        SessionInfo[lrAllowNegative] = 1;
    }

    static FilledVoucher stockVoucher(int ACommand, qint64 AObject)
    {
        auto form = open(ACommand);
        form->chbSearchInCard->setChecked(true);
        form->ebtOBJECT_ID->SQLLookup()->SetID(AObject);
        form->ebtStock->SQLLookup()->SetID(kStore);
        item(*form, 1, kFifo2);
        type(*form, scQty, 1, QStringLiteral("3"));
        TfrmStockReceive *f = form.get();
        return {std::move(form), [f](const QDate &ADate) {
                    f->dedBILLDATE->SetValue(ADate);
                    f->dedPOSTEDDATE->SetValue(ADate);
                }};
    }
    static FilledVoucher cashVoucher(int ACommand)
    {
        auto form = open<TfrmReceiveDetails>(ACommand);
        form->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCashAccount);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        TQorItemsGrid *grid = form->grdTK;
        grid->HideInplaceEdit();
        grid->SetCellCardDetailsID(cvAccount, 1, form->edlACCOUNT, kReceivableAccount);
        grid->EditCellDone(cvAccount, 1);
        grid->SetCells(cvAmount, 1, QStringLiteral("250000"));
        grid->EditCellDone(cvAmount, 1);
        TfrmReceiveDetails *f = form.get();
        return {std::move(form), [f](const QDate &ADate) { f->dedBILLDATE->SetValue(ADate); }};
    }
    static void record(TfrmCustomInvoice &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    // The voucher rows and their lines: what a refused save leaves as it was.
    static QString written()
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM tblinvoiceheader), (SELECT COUNT(*) FROM "
                                     "tblstockreceive), (SELECT COUNT(*) FROM tbljournaldetails))"))
            .toString();
    }
};

TEST_F(VoucherPeriodTest, EveryVoucherFormRefusesADateOutsideTheWorkingPeriod)
{
    const struct
    {
        const char *what;
        std::function<FilledVoucher()> fill;
        QDate inside; // a bound of the period, taken
    } forms[] = {
        {"stock receipt", [] { return stockVoucher(48, kSupplier); }, QDate(2026, 4, 1)},
        {"stock issue", [] { return stockVoucher(49, kCustomer); }, QDate(2026, 6, 30)},
        {"cash receipt", [] { return cashVoucher(50); }, QDate(2026, 4, 1)},
        {"cash payment", [] { return cashVoucher(51); }, QDate(2026, 6, 30)},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.what);
        FilledVoucher voucher = f.fill();
        for (const QDate &outside : {QDate(2026, 3, 31), QDate(2026, 7, 1)}) {
            sink.clear();
            const QString before = written();
            voucher.setDate(outside);
            record(*voucher.form);
            EXPECT_EQ(texts(), QStringList{kOutsideThePeriod}) << outside.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(written(), before) << outside.toString(Qt::ISODate).toStdString();
        }
        sink.clear();
        const qint64 last = lastVoucher();
        voucher.setDate(f.inside);
        record(*voucher.form);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        ASSERT_GT(lastVoucher(), last);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DATE(BILLDATE) FROM tblinvoiceheader WHERE ID = %1").arg(lastVoucher())).toDate(),
                  f.inside);
    }
    // The period's bounds are named in the program's date format, month first here.
    qortest::DateFormatScope format;
    format.Use("MM/dd/yyyy");
    FilledVoucher receipt = stockVoucher(48, kSupplier);
    sink.clear();
    receipt.setDate(QDate(2026, 7, 1));
    record(*receipt.form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (04/01/2026) và <= ngày cuối kỳ (06/30/2026).")});
}

// A new voucher starts inside the working period: on its first day when the period lies ahead
// of today (the next year's books opened early), on its last when it lies behind.
TEST_F(VoucherPeriodTest, ANewVoucherStartsOnADayOfTheWorkingPeriod)
{
    const struct
    {
        const char *start;
        QDate first, last;
        QDate expected;
    } periods[] = {{"2099-01-01", QDate(2099, 1, 1), QDate(2099, 3, 31), QDate(2099, 1, 1)},
                   {"2000-04-01", QDate(2000, 4, 1), QDate(2000, 6, 30), QDate(2000, 6, 30)}};
    for (const auto &p : periods) {
        Exec(QStringLiteral("UPDATE tblperiod SET `DATE` = '%1', MONTHS = 3 WHERE ID = %2").arg(QLatin1String(p.start)).arg(CurrentPeriodID));
        LoadCompanyInfo(&cnn());
        ASSERT_EQ(SessionInfo[lrPeriodStart].toDate(), p.first);
        ASSERT_EQ(SessionInfo[lrPeriodEnd].toDate(), p.last);
        EXPECT_EQ(open(48)->dedBILLDATE->Value(), p.expected) << "stock receipt, " << p.start;
        EXPECT_EQ(open<TfrmReceiveDetails>(50)->dedBILLDATE->Value(), p.expected) << "cash receipt, " << p.start;
    }
}

TEST_F(VoucherPeriodTest, ACashVoucherOfALockedPeriodIsRefusedWithNothingWritten)
{
    FilledVoucher stored = cashVoucher(50);
    stored.setDate(QDate(2026, 5, 4));
    record(*stored.form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 id = lastVoucher();
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));

    // A new voucher, received or paid: the form names the locked period.
    for (int command : {50, 51}) {
        sink.clear();
        FilledVoucher fresh = cashVoucher(command);
        fresh.setDate(QDate(2026, 5, 4));
        const QString before = written();
        record(*fresh.form);
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Kỳ \"Quý 2/2026\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, "
                                                      "bạn cần liên hệ với người quản trị hệ thống để mở khóa cho kỳ này.")})
            << command;
        EXPECT_EQ(written(), before) << command;
    }
    // The box as the clerk sees it.
    ASSERT_FALSE(sink.shown().isEmpty());
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerInUse(runner);
    runner.then([](QDialog &ABox) {
        QDir().mkpath(QStringLiteral("/tmp/shots-iso"));
        EXPECT_TRUE(ABox.grab().save(QStringLiteral("/tmp/shots-iso/cash-voucher-locked-period.png")));
        ABox.reject();
    });
    ui::WinMessageBox::showModal(sink.last());
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'|').toStdString();

    // The stored voucher of that period is held by the lock of its own period.
    sink.clear();
    auto again = open<TfrmReceiveDetails>(50, id);
    again->memNAME->setPlainText(QStringLiteral("Sửa trong kỳ khóa"));
    record(*again);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.")});
    EXPECT_NE(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("Sửa trong kỳ khóa"));
}

} // namespace
