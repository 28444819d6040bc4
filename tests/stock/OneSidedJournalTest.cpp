// No journal line without its other side: a stock or cash voucher whose save would post an amount
// to one account alone is refused with the line named, and nothing of it is written. Opening
// balances are one side by nature; when their debits and credits differ the user is asked first.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorOpeningAccounts.h"

using namespace stocktest;

namespace {

enum : int { kCash = 1, kAdminCost = 8, kCapital = 19, kBareVat = 601, kLoneAccount = 901 };

class OneSidedJournalTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        // A VAT card whose accounts were cleared, and an account another user is about to delete.
        Exec(QStringLiteral("INSERT INTO tbltax (ID, NAME, CODE, RATE) VALUES (601, 'Thuế GTGT tạm 10%', 'T10', 10);"
                            "INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) SELECT 901, 'Phải trả khác', '33881',"
                            " ACCOUNTCAT_ID FROM tblaccount WHERE ID = 4"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrCurrencyID] = 1;
        SessionInfo[lrAllowNegative] = 1;
    }
    template <class T>
    static void cell(T &AForm, int ACol, int ARow, TQorEditBtnEditLink *ALink, int AID)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(ACol, ARow, ALink, AID);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    template <class T>
    static void typed(T &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    template <class T>
    static void record(T &AForm)
    {
        AForm.InvoiceRecord()->RecordButton()->click();
    }
    // Saving AForm is refused with AMessage alone and writes nothing.
    template <class T>
    void refused(T &AForm, const QString &AMessage)
    {
        const QString before = savedRows();
        record(AForm);
        EXPECT_EQ(texts(), QStringList{AMessage});
        EXPECT_EQ(savedRows(), before);
        sink.clear();
    }
};

} // namespace

// A payment of 1,000,000 for a meal with 10 % VAT on a card without accounts: the VAT line,
// 100,000, would credit 111 with no debit.
TEST_F(OneSidedJournalTest, ACashLineWhoseTaxCardHasNoAccountIsRefused)
{
    auto payment = open<TfrmReceiveDetails>(51);
    payment->dedBILLDATE->SetValue(periodStart.addDays(2));
    payment->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCash);
    payment->ebtStockIssue->SQLLookup()->SetID(kStore);
    payment->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    cell(*payment, cvAccount, 1, payment->edlACCOUNT, kAdminCost);
    typed(*payment, cvAmount, 1, QStringLiteral("1000000"));
    cell(*payment, cvTax, 1, payment->edlTAX, kBareVat);
    typed(*payment, cvName, 1, QStringLiteral("Tiếp khách Hải Phòng"));
    refused(*payment, QStringLiteral("Bút toán \"Tiếp khách Hải Phòng\" (Thuế GTGT tạm 10%) 100,000 ghi Có 111 nhưng thiếu "
                                     "tài khoản Nợ. Chứng từ chưa được lưu."));
    // With the card's account back (1331) the same voucher saves.
    Exec(QStringLiteral("UPDATE tbltax SET PURCHASEACCOUNT_ID = 16, SALEACCOUNT_ID = 24 WHERE ID = %1").arg(kBareVat));
    record(*payment);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    Exec(QStringLiteral("UPDATE tbltax SET PURCHASEACCOUNT_ID = NULL, SALEACCOUNT_ID = NULL WHERE ID = %1").arg(kBareVat));
}

// A receipt of 2 × 1,000 whose credit account is deleted from the chart while the voucher is
// open: the line would debit 1561 with 2,000 against an account that no longer exists.
TEST_F(OneSidedJournalTest, AStockLineWhoseAccountLeftTheChartIsRefused)
{
    auto receipt = open(48);
    header(*receipt, 1, kSupplier);
    item(*receipt, 1, kFifo2);
    typed(*receipt, scQty, 1, QStringLiteral("2"));
    typed(*receipt, scPrice, 1, QStringLiteral("1000"));
    cell(*receipt, scCredit, 1, receipt->edlCreat, kLoneAccount);
    Exec(QStringLiteral("DELETE FROM tblaccount WHERE ID = %1").arg(kLoneAccount));
    refused(*receipt, QStringLiteral("Dòng 1 \"Trà Thái Nguyên\" 2,000 ghi Nợ 1561 nhưng thiếu tài khoản Có. Chứng từ chưa "
                                     "được lưu."));
}

// Opening balances of 5,000,000 cash against a capital line of 0: the user is told of the
// difference and the voucher is saved only on Yes.
TEST_F(OneSidedJournalTest, AnUnbalancedOpeningIsSavedOnlyWhenTheUserSaysSo)
{
    auto opening = open<TfrmOpeningAccounts>(73);
    opening->ebtStockIssue->SQLLookup()->SetID(kStore);
    cell(*opening, gjAccount, 1, opening->edlDEBIT, kCash);
    typed(*opening, gjDebit, 1, QStringLiteral("5000000"));
    cell(*opening, gjAccount, 2, opening->edlDEBIT, kCapital);
    EXPECT_EQ(opening->edtTotal->LabelCaption(), QStringLiteral("Lệch:"));
    const QString question =
        QStringLiteral("Số dư đầu kỳ đang lệch 5,000,000: tổng Nợ 5,000,000, tổng Có 0. Bạn vẫn muốn lưu chứng từ này?");
    refused(*opening, question); // Enter answers No, the default
    sink.answer(6);
    record(*opening);
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', IFNULL(DEBITACCOUNT_ID, '-'), IFNULL(CREDITACCOUNT_ID, "
                                    "'-'), ROUND(AMOUNT)) ORDER BY LINE) FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1")
                         .arg(lastVoucher()))
                  .toString(),
              QStringLiteral("1 - 5000000,- - 0"));
}
