// The capital payment voucher over a company database made from the template: the contract's
// figures and advance balance, the cost-item columns, the lines replaced on save, more lines than
// the grid's designed rows, and the description kept as stored.
#include "catalogs/CatalogFixture.h"

#include "catalogs/contract-module/QorCapitalPayment.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "framework/QorInvoiceRecord.h"
#include "support/LineDateFormats.h"
#include "util/QorMoneyFormat.h"

#include <QApplication>
#include <QPushButton>

using catalogtest::CatalogFixture;

namespace {

constexpr int kBuild = 9101;   // cost item: construction
constexpr int kPlant = 9102;   // cost item: equipment
constexpr int kContract = 9501;
constexpr int kContractUnpaid = 9503;

class CapitalPaymentTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        RegisterCapitalPayment();
        // The contract's items are kept by the ID the cost items share with the services.
        Exec(QStringLiteral(
            "INSERT INTO tblexpense (ID, NAME, CODE) VALUES (9101, 'Chi phí xây lắp', 'XL'), (9102, 'Chi phí thiết bị', 'TB');"
            "INSERT INTO tblservice (ID, NAME, CODE) VALUES (9101, 'Xây lắp', 'XL'), (9102, 'Thiết bị', 'TB');"
            "INSERT INTO tblproject (ID, NAME, CODE) VALUES (9201, 'Dự án cầu Cần Thơ', 'DA01');"
            "INSERT INTO tblcapitalsource (ID, NAME) VALUES (9301, 'Ngân sách tỉnh');"
            "INSERT INTO tblprojectaccount (ID, CODE, PROJECT_ID, CAPITALSOURCE_ID) VALUES"
            " (9401, '9527.1.1001', 9201, 9301), (9402, '9527.1.1002', 9201, 9301);"
            "INSERT INTO tblcontract (ID, CODE, NAME, DATE_SIGN, DATE_ACCEPT, CODE_ACCEPT, PROJECT_ID, COMPANY_ID) VALUES"
            " (9501, 'HĐ-01', 'Hợp đồng thi công cầu', '2026-02-01', '2026-06-30', 'NT-07', 9201, 1),"
            " (9502, 'HĐ-02', 'Hợp đồng cùng dự án', '2026-02-02', NULL, NULL, 9201, 1),"
            " (9503, 'HĐ-03', 'Hợp đồng chưa thanh toán', '2026-03-01', NULL, NULL, 9201, 1);"
            "INSERT INTO tblcontractdetails (CONTRACT_ID, SERVICE_ID, AMOUNT, LINE) VALUES"
            " (9501, 9101, 600, 1), (9501, 9102, 400, 2), (9503, 9101, 300, 1);"
            // An advance of 100 on construction, then a payment of 50 that deducts 30 of it.
            "INSERT INTO tblcapitalpayment (ID, CODE, BILLDATE, NAME, DISBURSE_ID, CONTRACT_ID, COMPANY_ID, PERIOD_ID,"
            " USER_ID) VALUES (9601, 'TT-01', '2026-03-01', 'Tạm ứng', 1, 9501, 1, 1, 1),"
            " (9602, 'TT-02', '2026-04-01', 'Thanh toán', 2, 9501, 1, 1, 1);"
            "INSERT INTO tblcapitalpaymentdetails (CAPITALPAYMENT_ID, EXPENSE_ID, AMOUNT, RECOVERYOFADVANCE, LINE) VALUES"
            " (9601, 9101, 100, 0, 1), (9602, 9101, 50, 30, 1)"));
    }

protected:
    // Each test starts from the two payments above.
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tblcapitalpayment WHERE ID > 9602"));
        CatalogFixture::TearDown();
    }
    static TQorCardDetails paymentDetails()
    {
        TQorCardDetails d = details(ctCapitalPayment, QStringLiteral("tblcapitalpayment"));
        d.RightDetails.NotCheckRights = true;
        return d;
    }
    std::unique_ptr<TfrmCapitalPayment> openPayment(qint64 AID = 0)
    {
        return open<TfrmCapitalPayment>("TfrmCapitalPayment", paymentDetails(), AID);
    }
    static void chooseContract(TfrmCapitalPayment &AForm, int AContract)
    {
        AForm.ebtCONTRACT_ID->SQLLookup()->SetID(AContract);
    }
    // A cost item chosen in the line's key cell, as the cell editor leaves it.
    static void chooseItem(TfrmCapitalPayment &AForm, int ARow, int AItem)
    {
        AForm.grd->HideInplaceEdit();
        AForm.grd->SetCellCardDetailsID(cpExpense, ARow, AForm.QorEditBtnEditLink1, AItem);
        AForm.grd->EditCellDone(cpExpense, ARow);
    }
    // A number typed into a cell.
    static void type(TfrmCapitalPayment &AForm, int ACol, int ARow, const char *AValue)
    {
        AForm.grd->HideInplaceEdit();
        AForm.grd->SetCells(ACol, ARow, QString::fromLatin1(AValue));
        AForm.grd->EditCellDone(ACol, ARow);
    }
    static QString number(TfrmCapitalPayment &AForm, int ACol, int ARow)
    {
        return AForm.grd->Decimals(ACol, ARow).ToString();
    }
    static void savePayment(TfrmCapitalPayment &AForm)
    {
        AForm.grd->HideInplaceEdit();
        AForm.InvoiceRecord()->RecordButton()->click();
    }
    static QStringList storedLines(qint64 AID)
    {
        QStringList out;
        dac::Connection &admin = Admin();
        auto rows = admin.Query(QStringLiteral("SELECT LINE, EXPENSE_ID, CAST(AMOUNT AS CHAR), "
                                               "CAST(RECOVERYOFADVANCE AS CHAR), NAME FROM tblcapitalpaymentdetails "
                                               "WHERE CAPITALPAYMENT_ID = %1 ORDER BY LINE")
                                    .arg(AID));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rows->Fields(0).AsString(), rows->Fields(1).AsString(), rows->Fields(2).AsString(),
                            rows->Fields(3).AsString(), rows->Fields(4).AsString());
        return out;
    }
};

// The contract's dates, value, project and accounts; its advance balance is the advances paid less
// the advances its payments deducted (100 - 30), and 0 for a contract without payments.
TEST_F(CapitalPaymentTest, TheContractShowsItsFiguresAndAdvanceBalance)
{
    auto form = openPayment();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->grd->isEnabled()) << "no lines before a contract";
    EXPECT_EQ(form->ebtDISBURSE_ID->currentText(), QStringLiteral("Tạm ứng")) << "the first kind";
    EXPECT_FALSE(form->edtCODE->text().isEmpty());

    chooseContract(*form, kContract);
    EXPECT_TRUE(form->grd->isEnabled());
    EXPECT_EQ(form->edtCODE_ACCEPT->text(), QStringLiteral("NT-07"));
    EXPECT_EQ(form->edtAMOUNT->text(), FormatMoney(false, 1000));
    EXPECT_EQ(form->edtAdvanceBalance->text(), FormatMoney(false, 70));
    EXPECT_EQ(form->edtPROJECTNAME->text(), QStringLiteral("Dự án cầu Cần Thơ"));
    EXPECT_EQ(form->edtDESCRIPTION->text(), QStringLiteral("THANH TOÁN VỐN ĐẦU TƯ [HĐ: HĐ-01]"));
    // Three contracts of the project list each account three times: each is offered once.
    ASSERT_EQ(form->cbbBANKACCOUNT_ID->count(), 2);
    EXPECT_EQ(form->cbbBANKACCOUNT_ID->currentText(), QStringLiteral("9527.1.1001"));

    chooseContract(*form, kContractUnpaid);
    EXPECT_EQ(form->edtAdvanceBalance->text(), FormatMoney(false, 0));
    chooseContract(*form, 0);
    EXPECT_FALSE(form->grd->isEnabled());
    EXPECT_TRUE(form->edtAdvanceBalance->text().isEmpty());
}

// A cost item shows its value under the contract and what was paid on it (100 + 50), and the
// caret moves on to the amount; 50 paid and 20 deducted make a payment of 70.
TEST_F(CapitalPaymentTest, ALineShowsItsItemsFiguresAndAddsUp)
{
    auto form = openPayment();
    chooseContract(*form, kContract);
    EXPECT_FALSE(form->grdCanEditCell(1, cpAmount)) << "no amount before an item";
    chooseItem(*form, 1, kBuild);
    EXPECT_EQ(number(*form, cpContractValue, 1), QStringLiteral("600"));
    EXPECT_EQ(number(*form, cpPaidSoFar, 1), QStringLiteral("150"));
    EXPECT_EQ(form->grd->Col(), cpAmount);
    EXPECT_TRUE(form->grdCanEditCell(1, cpAmount));
    type(*form, cpAmount, 1, "50");
    type(*form, cpRecovery, 1, "20");
    EXPECT_EQ(number(*form, cpPayment, 1), QStringLiteral("70"));
    chooseItem(*form, 2, kPlant);
    EXPECT_EQ(number(*form, cpContractValue, 2), QStringLiteral("400"));
    EXPECT_EQ(number(*form, cpPaidSoFar, 2), QStringLiteral("0"));
    type(*form, cpAmount, 2, "0.5");
    EXPECT_EQ(form->edtTotalPayment->text(), FormatMoney(false, 70.5));
}

// Saved, reopened, changed and saved again: the header as typed (an apostrophe included), the
// stored description rather than a new one, and the lines replaced whole, more of them than the
// grid's designed rows.
TEST_F(CapitalPaymentTest, SavingWritesTheHeaderAndReplacesTheLines)
{
    qint64 id = 0;
    {
        auto form = openPayment();
        chooseContract(*form, kContract);
        form->cbbBANKACCOUNT_ID->setCurrentIndex(1);
        form->edtDESCRIPTION->setText(QStringLiteral("Thanh toán đợt 1 cho nhà thầu O'Brien \\ Hà Nội"));
        chooseItem(*form, 1, kBuild);
        type(*form, cpAmount, 1, "50");
        type(*form, cpRecovery, 1, "20");
        chooseItem(*form, 2, kPlant);
        type(*form, cpAmount, 2, "12.25");
        savePayment(*form);
        EXPECT_EQ(texts(), QStringList());
        id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblcapitalpayment")).toLongLong();
        EXPECT_GT(id, 9602);
        EXPECT_FALSE(form->grd->isEnabled()) << "until the next contract";
    }
    const QString typed = QStringLiteral("Thanh toán đợt 1 cho nhà thầu O'Brien \\ Hà Nội");
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("NAME"), id), typed);
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("CONTRACT_ID"), id), QStringLiteral("9501"));
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("DISBURSE_ID"), id), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("PROJECTACCOUNTCODE"), id),
              QStringLiteral("9527.1.1002"));
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("RECEIVER_ID"), id), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("COMPANY_ID"), id), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("PERIOD_ID"), id), QStringLiteral("1"));
    EXPECT_EQ(storedLines(id), (QStringList{QStringLiteral("1 9101 50.0000 20.0000 ") + typed,
                                            QStringLiteral("2 9102 12.2500 0.0000 ") + typed}));
    // The list of payments reads the payment's value from the header: 50 + 12.25.
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("AMOUNT"), id), QStringLiteral("62.2500"));

    {
        auto form = openPayment(id);
        EXPECT_EQ(form->edtDESCRIPTION->text(), typed) << "the stored description, not a new one";
        EXPECT_EQ(form->cbbBANKACCOUNT_ID->currentText(), QStringLiteral("9527.1.1002"));
        EXPECT_TRUE(form->grd->isEnabled());
        EXPECT_EQ(form->grd->Cells(cpExpense, 1), QStringLiteral("Chi phí xây lắp"));
        EXPECT_EQ(number(*form, cpPayment, 1), QStringLiteral("70"));
        // The sums include this voucher's own lines: 100 + 50 + 50.
        EXPECT_EQ(number(*form, cpPaidSoFar, 1), QStringLiteral("200"));
        EXPECT_EQ(form->edtTotalPayment->text(), FormatMoney(false, 82.25));
        EXPECT_FALSE(form->InvoiceButtons()->VisibleButtons().contains(ibtPrint)) << "no print layout";

        // Twelve lines now, more than the grid's eight designed rows.
        form->grd->ClearRect(0, 1, cpColumnCount - 1, form->grd->LastDataRow());
        form->grd->SetRowCount(13);
        for (int r = 1; r <= 12; ++r) {
            chooseItem(*form, r, r % 2 ? kBuild : kPlant);
            type(*form, cpAmount, r, QByteArray::number(r).constData());
        }
        savePayment(*form);
        EXPECT_EQ(texts(), QStringList());
    }
    const QStringList lines = storedLines(id);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("AMOUNT"), id), QStringLiteral("78.0000"));
    EXPECT_EQ(lines.first(), QStringLiteral("1 9101 1.0000 0.0000 ") + typed);
    EXPECT_EQ(lines.last(), QStringLiteral("12 9102 12.0000 0.0000 ") + typed);
    auto again = openPayment(id);
    EXPECT_EQ(again->grd->Cells(cpExpense, 12), QStringLiteral("Chi phí thiết bị"));
    EXPECT_EQ(again->edtTotalPayment->text(), FormatMoney(false, 78)) << "1 + 2 + ... + 12";
}

// A payment's bill and posting dates are stored as its boxes show them under every date format the
// settings card accepts (year first, two-digit year, month first): never NULL, never another day.
TEST_F(CapitalPaymentTest, TheDatesAreStoredAsShownUnderEveryDateFormat)
{
    qortest::DateFormatScope dateFormat;
    for (const char *format : {"yyyy/MM/dd", "yy/MM/dd", "MM/dd/yyyy", "dd/MM/yyyy"}) {
        SCOPED_TRACE(format);
        dateFormat.Use(format);
        auto form = openPayment();
        chooseContract(*form, kContract);
        chooseItem(*form, 1, kBuild);
        type(*form, cpAmount, 1, "5");
        form->dedBILLDATE->SetValue(QDate(2026, 3, 1));
        form->dedPOSTDATE->SetValue(QDate(2026, 3, 14));
        savePayment(*form);
        ASSERT_EQ(texts(), QStringList());
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblcapitalpayment")).toLongLong();
        EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("BILLDATE"), id), QStringLiteral("2026-03-01 00:00:00"));
        EXPECT_EQ(stored(QStringLiteral("tblcapitalpayment"), QStringLiteral("POSTDATE"), id), QStringLiteral("2026-03-14 00:00:00"));
        auto again = openPayment(id);
        EXPECT_EQ(again->dedBILLDATE->Value(), QDate(2026, 3, 1));
        EXPECT_EQ(again->dedPOSTDATE->Value(), QDate(2026, 3, 14));
    }
}

TEST_F(CapitalPaymentTest, ScreenshotOfTheVoucher)
{
    auto form = openPayment();
    chooseContract(*form, kContract);
    chooseItem(*form, 1, kBuild);
    type(*form, cpAmount, 1, "50");
    type(*form, cpRecovery, 1, "20");
    chooseItem(*form, 2, kPlant);
    type(*form, cpAmount, 2, "125000");
    screenshot(*form, QStringLiteral("capital-payment-voucher.png"));
}

} // namespace
