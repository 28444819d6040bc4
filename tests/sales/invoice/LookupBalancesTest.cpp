// The "SỐ DƯ" column of a voucher's lookups, read from the lists the forms set up, after a
// purchase and a sale typed and saved on their forms: 10 bags of rice bought on credit at 100,000
// with VAT 10 %, 4 sold on credit at 150,000 with VAT 10 %.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorSQLLookup.h"
#include "shell/QorCardFormClasses.h"
#include "util/QorFormat.h"

namespace invsave {

class LookupBalancesTest : public InvoiceSaveTest
{
protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // The BALANCE the lookup's list shows on the row whose column AColumn reads AValue.
    static QString shown(TQorSQLLookup &ALookup, const char *AColumn, const char *AValue)
    {
        return shown(ALookup.SQL(), AColumn, AValue);
    }
    // The same in the rows of the list text ASql.
    static QString shown(const QString &ASql, const char *AColumn, const char *AValue)
    {
        auto q = Admin().Query(ASql);
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QString::fromLatin1(AColumn)).AsString() == QString::fromUtf8(AValue))
                return TQorDecimal::FromVariant(q->FieldByName(QStringLiteral("BALANCE")).Value()).ToString();
        return QStringLiteral("not listed");
    }
};

TEST_F(LookupBalancesTest, TheBalanceColumnShowsStockDebtsAndAccounts)
{
    auto purchase = voucher(40, kCredit);
    lines(*purchase, {{kRice, "10", "100000"}});
    saved(*purchase);
    auto sale = voucher(45, kCredit);
    lines(*sale, {{kRice, "4", "150000"}});
    saved(*sale);
    // A line set aside from the ledgers repeats another one: it moves no balance.
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT,"
                        " OBJECTTYPE_ID, OBJECT_ID, FLAT) SELECT %1, d.ID, c.ID, 999, 1, %2, 2 FROM tblaccount d, tblaccount c"
                        " WHERE d.CODE = '131' AND c.CODE = '5111'")
             .arg(sale->GetCardID())
             .arg(kCustomer));

    auto form = voucher(45, kCredit);
    const struct
    {
        const char *what;
        TQorSQLLookup *lookup;
        const char *column, *value, *balance;
    } cases[] = {
        // 10 in, 4 out.
        {"goods on hand", form->edlInventory->SQLLookup(), "CODE", "GAO", "6"},
        {"goods never moved", form->edlInventory->SQLLookup(), "CODE", "DAU", "0"},
        // 4 × 150,000 + 10 % = 660,000 owed by the customer.
        {"the customer", form->ebtOBJECT_ID->SQLLookup(), "CODE", "KH01", "660000"},
        {"the receivable account", form->edlDebit->SQLLookup(), "CODE", "131", "660000"},
        // 10 × 100,000 + 10 % = 1,100,000 owed to the supplier, a credit balance.
        {"the payable account", form->edlDebit->SQLLookup(), "CODE", "331", "1100000"},
        // 1,000,000 in less the 4 × 100,000 the sale took out.
        {"the goods account", form->edlDebit->SQLLookup(), "CODE", "1561", "600000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(*c.lookup, c.column, c.value), QString::fromLatin1(c.balance));
    }
    auto buying = voucher(40, kCredit);
    EXPECT_EQ(shown(*buying->ebtOBJECT_ID->SQLLookup(), "CODE", "NCC01"), QStringLiteral("1100000")) << "the supplier";

    // The program's pickers, which give every goods and account lookup its list as it opens,
    // list the same balances.
    for (const auto &[kind, code, balance] : {std::tuple{ctInventory, "GAO", "6"}, std::tuple{ctAccount, "131", "660000"}}) {
        TQorCardDetails picker;
        picker.CardType = kind;
        picker.TABLENAME = CardTableNames[kind].toString();
        SetupCardListDetails(&cnn(), picker, true);
        EXPECT_EQ(shown(picker.SQL, "CODE", code), QString::fromLatin1(balance)) << code;
    }
}

// In a book currency of two decimals, what a customer owes keeps its cents: a sale line of
// 1,234.56 debited to 131 shows 1234.56 on the customer's row of the sale's partner lookup.
TEST_F(LookupBalancesTest, APartnersBalanceKeepsTheCurrencysDecimals)
{
    const TQorFormatSettings before = FormatSettings();
    FormatSettings().CurrencyDecimals = 2;
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (COMPANY_ID, PERIOD_ID, BILLDATE, POSTEDDATE, SCREENTYPE_ID, TRANSTYPE_ID,"
                        " CODE, OBJECTTYPE_ID, OBJECT_ID) VALUES (1, %1, '%2', '%2', 5, 4, 'HDXU', 1, %3)")
             .arg(CurrentPeriodID)
             .arg(periodStart.addDays(1).toString(Qt::ISODate))
             .arg(kCustomer));
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT,"
                        " OBJECTTYPE_ID, OBJECT_ID) SELECT LAST_INSERT_ID(), d.ID, c.ID, 1234.56, 1, %1 FROM tblaccount d,"
                        " tblaccount c WHERE d.CODE = '131' AND c.CODE = '5111'")
             .arg(kCustomer));
    auto form = voucher(45, kCredit);
    EXPECT_EQ(shown(*form->ebtOBJECT_ID->SQLLookup(), "CODE", "KH01"), QStringLiteral("1234.56"));
    FormatSettings() = before;
}

} // namespace invsave
