// An import purchase whose import-tax card lost its accounts would post the tax to 1561 with no
// credit, and the trial balance would stop balancing: the save is refused with the line named and
// nothing is written. With the card's 3333 back the import posts both sides in full.
#include "sales/invoice/InvoiceSaveFixture.h"

namespace invsave {

enum : int { kImport10 = 761, kSewingMachine = 761, kDuties = 26 };

class InvoiceOneSidedTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID) VALUES (761, 'Thuế nhập khẩu 10%', 'NK10', 10, 2);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " IMPORTTAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (761, 'MAYKHAU', 'Máy khâu gia đình', 1, 1, 501, 501, 501, 5, 761, 6, 10, 17);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (761, 501, 501, 1, 1)"));
    }

protected:
    // One machine at 300 dollars bought on credit at 25,400 đồng the dollar.
    std::unique_ptr<Form> import()
    {
        auto form = voucher(40, kCredit);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        leave(form->edtRATE, QStringLiteral("25400"));
        lines(*form, {{kSewingMachine, "1", "300"}});
        return form;
    }
};

TEST_F(InvoiceOneSidedTest, AnImportTaxWithoutItsAccountIsRefusedAndWithItTheBooksBalance)
{
    auto refused = import();
    const QString before = savedRows();
    record(*refused);
    // 300 × 25,400 = 7,620,000; its import tax 10 % = 762,000.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dòng 1 \"Máy khâu gia đình\" (Thuế nhập khẩu) 762,000 ghi Nợ 1561 nhưng "
                                                  "thiếu tài khoản Có. Chứng từ chưa được lưu.")});
    EXPECT_EQ(savedRows(), before);
    sink.clear();

    Exec(QStringLiteral("UPDATE tbltax SET PURCHASEACCOUNT_ID = %1, SALEACCOUNT_ID = %1 WHERE ID = %2").arg(kDuties).arg(kImport10));
    auto form = import();
    saved(*form);
    // Goods 7,620,000 + import tax 762,000 = 8,382,000 into 1561; VAT 10 % of 8,382,000 = 838,200
    // owed to customs; the supplier is owed the goods alone. Debits 8,382,000 + 838,200 = 9,220,200
    // = credits 7,620,000 + 838,200 + 762,000.
    EXPECT_EQ(postings(form->GetCardID()),
              QStringLiteral("1331 838200 0 | 1561 8382000 0 | 331 0 7620000 | 33312 0 838200 | 3333 0 762000"));
}

} // namespace invsave
