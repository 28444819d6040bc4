// The checks an invoice passes before it is written: a locked period, a date outside the working
// period, a voucher locked by itself. Each refusal says why and writes nothing.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorDateEdit.h"

namespace invsave {

using InvoiceRefusalTest = InvoiceSaveTest;

TEST_F(InvoiceRefusalTest, ALockedPeriodAForeignDateOrALockedVoucherIsNotWritten)
{
    const QString first = periodStart.toString(QStringLiteral("dd/MM/yyyy"));
    const QString last = SessionInfo[lrPeriodEnd].toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const struct
    {
        const char *what;
        bool stored;
        std::function<void(Form &)> spoil;
        QString message; // %1: the voucher's number
    } cases[] = {
        {"the period locked, a new voucher", false, [](Form &) { Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1")); },
         QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.")},
        {"the period locked, a stored voucher", true, [](Form &) { Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1")); },
         QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.")},
        {"dated the day before the period", false,
         [this](Form &AForm) { AForm.dedBILLDATE->SetValue(periodStart.addDays(-1)); },
         QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (%1) và <= ngày cuối kỳ (%2).").arg(first, last)},
        {"dated the day after the period", true,
         [](Form &AForm) { AForm.dedBILLDATE->SetValue(SessionInfo[lrPeriodEnd].toDate().addDays(1)); },
         QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (%1) và <= ngày cuối kỳ (%2).").arg(first, last)},
        {"the voucher locked", true, {},
         QStringLiteral("Chứng từ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn cần liên hệ với người quản "
                        "trị hệ thống để mở khóa cho chứng từ này.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        auto form = voucher(40, kCredit);
        lines(*form, {{kRice, "1", "100"}});
        if (c.stored) {
            saved(*form);
            const qint64 id = form->GetCardID();
            if (!c.spoil)
                Exec(QStringLiteral("UPDATE tblinvoiceheader SET INACTIVE = 1 WHERE ID = %1").arg(id));
            form = voucher(40, 0, id);
            typeIn(*form, icQty, 1, QStringLiteral("3"));
        }
        if (c.spoil)
            c.spoil(*form);
        const QString before = savedRows();
        record(*form);
        EXPECT_EQ(savedRows(), before);
        ASSERT_FALSE(texts().isEmpty());
        EXPECT_EQ(texts().last(), c.message.contains(QStringLiteral("%1")) ? c.message.arg(form->edtCODE->text()) : c.message);
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
    }
}

} // namespace invsave
