/*
 * Drives the invoice form against a database and turns the stored rows into strings a test can
 * compare. A test usually opens a form with voucher, fills its grid with lines, which works
 * through goods and typeIn, and clicks the save button through saved or record. It then reads the
 * outcome with rows, or with postings and journal, which build their queries on it. The catalog
 * rows are inserted once for the suite, while two session settings are set again before each test.
 */
#pragma once
// A company database with a few goods, a service and the dollar at 25,000, on which invoices are
// typed as a user types them (the goods of a line, then its numbers) and saved through the save
// button; the rows they leave are read back as text.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "stock/StockFixture.h"

namespace invsave {

using namespace stocktest;

// These are row IDs, not amounts: kTenPercent is tax row 5. kBeans and kUsd are both 702 without
// clashing, because they belong to different tables.
enum : int {
    kRice = 701, kBeans = 702, kSalt = 703, kOil = 704, kWater = 705, kTea = 706, kUsd = 702, kTenPercent = 5, kCredit = 1, kPaidInCash = 2
};

class InvoiceSaveTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        // Must run first: the inserts below refer to unit 501, tax 5 and accounts that they don't
        // create themselves.
        StockFixture::SetUpTestSuite();
        // Only the oil has COS_ID 1, and it is the item the moving average test costs. Purchase
        // prices start at 0, so a test can see a purchase at 120 fill the price and a later one at
        // 130 leave it.
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE, RETAILPRICE) VALUES"
            " (701, 'GAO', 'Gạo tám thơm', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (702, 'DAU', 'Đậu xanh', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (703, 'MUOI', 'Muối Bạc Liêu', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (704, 'DAUAN', 'Dầu ăn Hướng Dương', 1, 1, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (705, 'NUOC', 'Nước suối Mây Ngàn', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0),"
            " (706, 'TRA', 'Trà Ô long', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (701, 501, 501, 1, 1), (702, 501, 501, 1, 1), (703, 501, 501, 1, 1), (704, 501, 501, 1, 1),"
            " (705, 501, 501, 1, 1), (706, 501, 501, 1, 1);"
            "INSERT INTO tblservice (ID, CODE, NAME, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
            " (701, 'VC01', 'Vận chuyển nội thành', 8, 9);"
            "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 'xu', 25000, 2);"));
    }

protected:
    using Form = TfrmPurchaseInvoice;

    void SetUp() override
    {
        StockFixture::SetUp();
        // Set before each test, so a test that switches either one to 0 doesn't pass that on to
        // the next.
        SessionInfo[lrImportIssueAuto] = 1;
        SessionInfo[lrAllowNegative] = 1;
    }

    // An AID of 0 opens a new voucher and fills its header; any other ID opens a stored one and
    // keeps its dates, partner and store. The caller owns the form.
    std::unique_ptr<Form> voucher(int ACommand, int APaymentKind, qint64 AID = 0)
    {
        auto form = open<Form>(ACommand, AID);
        if (AID == 0) {
            form->dedBILLDATE->SetValue(periodStart.addDays(3));
            form->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
            form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? kSupplier : kCustomer);
            form->ebtStockIssue->SQLLookup()->SetID(kStore);
        }
        // Applies to stored vouchers too, which is how a cash purchase is turned into a credit
        // one. Passing 0 leaves the payment kind alone.
        if (APaymentKind > 0)
            form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(APaymentKind);
        return form;
    }
    static void goods(Form &AForm, int ARow, int AItem)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        // Setting the cell alone leaves the line without its facts, and the save then refuses it,
        // as the "no facts" case shows.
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
        // Empty means the discount cell is not typed into at all. It must not be null, since lines
        // reads its first character.
        const char *discount = "";
    };
    // The goods of every line first, then each line's quantity, price and discount.
    static void lines(Form &AForm, std::initializer_list<TLine> ALines)
    {
        // Row 0 holds the column titles. Filling starts at row 1 on each call, so a second call
        // overwrites lines instead of appending.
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
        // setText does not emit editingFinished, so the signal is sent by hand to run whatever
        // handles leaving the field.
        emit AEdit->editingFinished();
    }
    static void record(Form &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    // Any message still in texts() fails this, so a test that expected one clears the sink first.
    // A failed ASSERT leaves only this helper; the test itself goes on.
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
                // NULL is tested before parsing. Text that parses as a number is printed again by
                // TQorDecimal, codes included. A query without rows gives an empty string.
                fields << (q->Fields(i).IsNull()                 ? QStringLiteral("NULL")
                           : TQorDecimal::TryParse(text, number) ? number.ToString()
                                                                 : text);
            }
            out << fields.join(u' ');
        }
        return out.join(QStringLiteral(" | "));
    }
    // Debits and credits of every line the voucher AID and its linked vouchers post, by account
    // code ("-" for a side without an account).
    static QString postings(qint64 AID)
    {
        // UNION ALL matters: a plain UNION would merge two equal postings into one. A single line
        // of 100 yields 100 in the debit column of one account and 100 in the credit column of the
        // other.
        const QString sides = QStringLiteral(
            "SELECT DEBITACCOUNT_ID AS ACC, AMOUNT AS D, 0 AS C FROM %1 WHERE INVOICEHEADER_ID IN (%2) UNION ALL "
            "SELECT CREDITACCOUNT_ID, 0, AMOUNT FROM %1 WHERE INVOICEHEADER_ID IN (%2)");
        const QString vouchers =
            QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE ID = %1 OR INVOICELINK_ID = %1").arg(AID);
        return rows(QStringLiteral("SELECT IFNULL(a.CODE, '-'), 0+SUM(D), 0+SUM(C) FROM (%1 UNION ALL %2) t LEFT JOIN "
                                   "tblaccount a ON a.ID = t.ACC GROUP BY a.CODE ORDER BY a.CODE")
                        .arg(sides.arg(QStringLiteral("tbljournaldetails"), vouchers),
                             sides.arg(QStringLiteral("tblstockreceive"), vouchers)));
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

} // namespace invsave
