// The invoice's save and reload over a company database: the stock and cash vouchers made with
// it, its lines and journal lines as the database holds them, costs kept right when a stored
// sale is edited, the currency's rate, and what a refused save leaves behind.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMemo.h"
#include "stock/StockFixture.h"

#include <QGroupBox>

namespace invsave {

using namespace stocktest;

enum : int {
    kRice = 701, kBeans = 702, kSalt = 703, kOil = 704, kUsd = 702, kTenPercent = 5, kCredit = 1, kPaidInCash = 2
};

class InvoiceSaveTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE, RETAILPRICE) VALUES"
            " (701, 'GAO', 'Gạo tám thơm', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (702, 'DAU', 'Đậu xanh', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (703, 'MUOI', 'Muối Bạc Liêu', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (704, 'DAUAN', 'Dầu ăn Neptune', 1, 1, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (701, 501, 501, 1, 1), (702, 501, 501, 1, 1), (703, 501, 501, 1, 1), (704, 501, 501, 1, 1);"
            "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 'xu', 25000, 2);"));
    }

protected:
    using Form = TfrmPurchaseInvoice;

    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrImportIssueAuto] = 1;
        SessionInfo[lrAllowNegative] = 1;
    }

    std::unique_ptr<Form> voucher(int ACommand, int APaymentKind, qint64 AID = 0)
    {
        auto form = open<Form>(ACommand, AID);
        if (AID == 0) {
            form->dedBILLDATE->SetValue(periodStart.addDays(3));
            form->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
            form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? kSupplier : kCustomer);
            form->ebtStockIssue->SQLLookup()->SetID(kStore);
        }
        if (APaymentKind > 0)
            form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(APaymentKind);
        return form;
    }
    static void goods(Form &AForm, int ARow, int AItem)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        AForm.EditCellDone(AForm.grdTK, icItem, ARow, true);
    }
    static void typeIn(Form &AForm, int ACol, int ARow, const QString &AText)
    {
        // As the user types: into the cell's editor, not beside an editor left open.
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.EditCellDone(AForm.grdTK, ACol, ARow, false);
        AForm.grdTK->SetIsDirty(true);
    }
    struct TLine
    {
        int item;
        const char *qty;
        const char *price;
        const char *discount = "";
    };
    // The goods of every line first, then each line's quantity, price and discount.
    static void lines(Form &AForm, std::initializer_list<TLine> ALines)
    {
        int row = 1;
        for (const TLine &l : ALines)
            goods(AForm, row++, l.item);
        row = 1;
        for (const TLine &l : ALines) {
            typeIn(AForm, icQty, row, QString::fromLatin1(l.qty));
            typeIn(AForm, icPrice, row, QString::fromLatin1(l.price));
            if (*l.discount)
                typeIn(AForm, icDiscountPercent, row, QString::fromLatin1(l.discount));
            ++row;
        }
        AForm.DoUpdateTotal();
    }
    static void leave(TQorEdit *AEdit, const QString &AText)
    {
        AEdit->setText(AText);
        emit AEdit->editingFinished();
    }
    void saved(Form &AForm)
    {
        AForm.InvoiceRecord()->RecordButton()->click();
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        ASSERT_GT(AForm.GetCardID(), 0);
    }
    static QString rows(const QString &ASql)
    {
        QStringList out;
        auto q = Admin().Query(ASql);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i)
            {
                TQorDecimal number;
                const QString text = q->Fields(i).AsString();
                fields << (q->Fields(i).IsNull()                 ? QStringLiteral("NULL")
                           : TQorDecimal::TryParse(text, number) ? number.ToString()
                                                                 : text);
            }
            out << fields.join(u' ');
        }
        return out.join(QStringLiteral(" | "));
    }
    // The journal lines of kind AKind under header AHeader: amount and sign, by line.
    static QString journal(qint64 AHeader, int AKind)
    {
        return rows(QStringLiteral("SELECT 0+AMOUNT, `ABS` FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND SERVICE_ID=%2 "
                                   "ORDER BY LINE, ID")
                        .arg(AHeader)
                        .arg(AKind));
    }
};

// A purchase paid in cash makes a stock voucher and a cash voucher with itself; once on credit
// with nothing paid its cash voucher goes, and paid in cash again a new one comes.
TEST_F(InvoiceSaveTest, ACashPurchaseMakesItsStockAndCashVouchers)
{
    auto form = voucher(40, kPaidInCash);
    lines(*form, {{kRice, "10", "100"}});
    saved(*form);
    const qint64 id = form->GetCardID();
    const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(id)).toString();
    EXPECT_EQ(rows(QStringLiteral("SELECT `INDEX`, TRANSTYPE_ID, SCREENTYPE_ID, INVOICELINK_ID = %1, REF_BILL_TEXT FROM "
                                  "tblinvoiceheader WHERE ID=%1 OR INVOICELINK_ID=%1 ORDER BY ID")
                       .arg(id)),
              QStringLiteral("NULL 11 1 NULL NULL | 1 1 2 1 %1 | 2 36 23 1 %1").arg(code));

    auto edited = voucher(40, kCredit, id);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_GT(edited->ReceivePaymentVoucherID(), 0);
    edited->grdTK->SetIsDirty(true);
    saved(*edited);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=36").arg(id)),
              0);

    auto again = voucher(40, kPaidInCash, id);
    EXPECT_EQ(again->ReceivePaymentVoucherID(), 0);
    saved(*again);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=36").arg(id)),
              again->ReceivePaymentVoucherID());
    EXPECT_GT(again->ReceivePaymentVoucherID(), 0);
}

// The three lines of the row calculation sold on credit with 400,000 paid: revenue and VAT per
// line, the payment under the cash voucher, the header's payment and remainder.
TEST_F(InvoiceSaveTest, ASaleOnCreditPostsItsJournalLines)
{
    auto form = voucher(45, kCredit);
    lines(*form, {{kRice, "10", "120000", "5"}, {kBeans, "4", "35500", "5"}, {kSalt, "3", "9995", "5"}});
    leave(form->edtPaymented, QStringLiteral("400000"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(journal(id, 10), QStringLiteral("1140000 1 | 134900 1 | 28485 1"));
    EXPECT_EQ(journal(id, 5), QStringLiteral("114000 1 | 13490 1 | 2849 1"));
    const qint64 cash =
        Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=35").arg(id)).toLongLong();
    EXPECT_EQ(journal(cash, 12), QStringLiteral("400000 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+PAYMENT, 0+REFUND, 0+PAYMENTED FROM tblinvoiceheader WHERE ID=%1").arg(id)),
              QStringLiteral("1433724 -1033724 400000"));
    EXPECT_EQ(journal(id, 11), QString()) << "on credit nothing remains to post";

    // The insurance of the first line, edited on the reopened voucher.
    const struct
    {
        const char *insurance;
        const char *lines;
    } steps[] = {{"50", "50 1"}, {"50", "50 1"}, {"60", "60 1"}, {"0", ""}};
    for (const auto &s : steps) {
        auto edited = voucher(45, 0, id);
        typeIn(*edited, icInsurance, 1, QString::fromLatin1(s.insurance));
        saved(*edited);
        EXPECT_EQ(journal(id, 1), QString::fromLatin1(s.lines)) << s.insurance;
        EXPECT_EQ(journal(id, 10), QStringLiteral("1140000 1 | 134900 1 | 28485 1")) << s.insurance;
    }
}

} // namespace invsave
