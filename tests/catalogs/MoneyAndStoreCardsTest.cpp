// The currency, bank-account and store cards: built-in currency codes, the account's owner and
// its balance kept as one row a year, and the groups that may use a store.
#include "CatalogFixture.h"

#include "catalogs/QorBankAccountDetails.h"
#include "catalogs/QorCurrency.h"
#include "catalogs/QorStockDetails.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorEdit.h"

#include <QComboBox>
#include <QLabel>

namespace catalogtest {
namespace {

// Drives three cards the way a user would: a test opens a card from the fixture, fills its
// controls, saves, and then compares what the controls show with what the tables hold. Setting a
// control from code moves no focus, so the tests call the card's own handlers, such as edtCODEExit
// and ApplyOwnerKind, after the change they belong to. Session values such as the period start and
// the user's group are set before the card that reads them is opened. Reopening a card by its
// row's ID checks the way back from the database.
class MoneyAndStoreCardsTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        // This static method hides the fixture's one of the same name, so the base setup runs only
        // because it is called here.
        CatalogFixture::SetUpTestSuite();
        // IGNORE skips the insert when a row with ID 1 is already there, so suites sharing the
        // database can repeat it.
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcountry SET ID=1, CODE='VN', NAME='Việt Nam'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcurrency SET ID=1, CODE='VND', NAME='Đồng'"));
    }

protected:
    static TQorEdit *edit(TfrmDescribedCard &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
    }
};

TEST_F(MoneyAndStoreCardsTest, ABuiltInCurrencyCodeFillsItsNumber)
{
    auto card = open<TfrmCurrency>("TfrmCurrency", details(ctCurrency));
    // The nine currencies of payment QR codes, and the dollar and the euro a firm trades in.
    QStringList codes;
    for (int i = 0; i < card->cbCode()->count(); ++i)
        codes << card->cbCode()->itemText(i);
    // The comparison covers the order too: the codes are listed alphabetically.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("CNY"), QStringLiteral("EUR"), QStringLiteral("IDR"), QStringLiteral("JPY"),
                                  QStringLiteral("KRW"), QStringLiteral("MYR"), QStringLiteral("PHP"), QStringLiteral("SGD"),
                                  QStringLiteral("THB"), QStringLiteral("USD"), QStringLiteral("VND")}));
    // The rate of a new currency starts at 1.00, before a code is chosen.
    EXPECT_EQ(edit(*card, "ebtTYLE")->text(), QStringLiteral("1.00"));
    struct Chosen
    {
        const char *code, *number, *name;
    };
    // "usd" in small letters must still find 840: the code is matched without regard to letter
    // case.
    for (const Chosen c : {Chosen{"VND", "704", "Viet Nam"}, Chosen{"usd", "840", "Đô la Mỹ"}, Chosen{"EUR", "978", "Euro"}}) {
        card->cbCode()->setEditText(QString::fromLatin1(c.code));
        card->edtCODEExit();
        EXPECT_EQ(edit(*card, "edtCODENUMBER")->text(), QString::fromLatin1(c.number)) << c.code;
        EXPECT_EQ(card->cbCode()->toolTip(), QString::fromUtf8(c.name)) << c.code;
    }
    // A code outside the table after one of it: the number goes; another outside one keeps it.
    card->cbCode()->setEditText(QStringLiteral("XAU"));
    // The code before was EUR, so the 978 in the box is that code's number and goes with it, as
    // does the name in the tool tip.
    card->edtCODEExit();
    EXPECT_EQ(edit(*card, "edtCODENUMBER")->text(), QString());
    EXPECT_EQ(card->cbCode()->toolTip(), QString());
    // 959 is typed while XAU is the current code. Going from XAU to XAG touches no built-in code,
    // so the typed number must survive.
    edit(*card, "edtCODENUMBER")->setText(QStringLiteral("959"));
    card->cbCode()->setEditText(QStringLiteral("XAG"));
    card->edtCODEExit();
    EXPECT_EQ(edit(*card, "edtCODENUMBER")->text(), QStringLiteral("959"));
}

TEST_F(MoneyAndStoreCardsTest, ABankAccountBelongsToItsOwnerAndKeepsOneBalanceAYear)
{
    // Fixes the year of the balance: the save below must date its row 2026-01-01.
    SessionInfo[lrPeriodStart] = QDate(2026, 1, 1);
    const qint64 bank = insert(QStringLiteral("INSERT INTO tblbank SET CODE='TCB', SHORTNAME='Techcombank', NAME='Kỹ Thương'"));
    auto card = open<TfrmBankAccountDetails>("TfrmBankAccountDetails", details(ctBankAccount));
    // A new account belongs to the company with ID 1 and takes its name.
    EXPECT_EQ(edit(*card, "cboObjectType_ID")->SQLLookup()->ID(), 5);
    EXPECT_EQ(edit(*card, "ebtObject_ID")->SQLLookup()->CardType(), ctCompany);
    EXPECT_EQ(edit(*card, "ebtObject_ID")->SQLLookup()->ID(), 1);
    // Checked first because two empty texts would also pass the comparison that follows.
    EXPECT_FALSE(edit(*card, "edtNAME")->text().isEmpty());
    EXPECT_EQ(edit(*card, "edtNAME")->text(), edit(*card, "ebtObject_ID")->text());

    // The owner kind decides where the owner is looked up.
    edit(*card, "cboObjectType_ID")->SQLLookup()->SetID(3);
    // Kind 3 makes the owner box look among employees; going back to 5 below returns it to
    // companies, and the owner is then chosen anew.
    card->ApplyOwnerKind();
    EXPECT_EQ(edit(*card, "ebtObject_ID")->SQLLookup()->CardType(), ctEmployee);
    edit(*card, "cboObjectType_ID")->SQLLookup()->SetID(5);
    card->ApplyOwnerKind();
    edit(*card, "ebtObject_ID")->SQLLookup()->SetID(1);

    // The apostrophe checks that the save escapes the code; the query below writes it as \' for
    // the same reason.
    edit(*card, "edtCODE")->setText(QStringLiteral("1903'000"));
    edit(*card, "ebtBANK_ID")->SQLLookup()->SetID(bank);
    card->edtBALANCE->setText(QStringLiteral("1500000.5"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblbankaccount WHERE CODE='1903\\'000'")).toLongLong();
    ASSERT_GT(id, 0);
    // A balance of another year is left alone.
    insert(QStringLiteral("INSERT INTO tblbankaccountbalance SET BANKACCOUNT_ID=%1, BALANCE=7, BILLDATE='2025/01/01'").arg(id));

    auto stored = open<TfrmBankAccountDetails>("TfrmBankAccountDetails", details(ctBankAccount), id);
    // The account now has two balances, 7 for 2025 and 1500000.5 for 2026; the card must show the
    // one of the session's year.
    EXPECT_DOUBLE_EQ(stored->edtBALANCE->text().toDouble(), 1500000.5);
    EXPECT_EQ(stored->lbBankFullName->text(), QStringLiteral("Kỹ Thương"));
    stored->edtBALANCE->setText(QStringLiteral("2000000"));
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // One row after two saves: the second save changed the year's balance instead of adding
    // another.
    EXPECT_EQ(count(QStringLiteral("tblbankaccountbalance"), QStringLiteral("BANKACCOUNT_ID=%1 AND YEAR(BILLDATE)=2026").arg(id)), 1);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT BALANCE FROM tblbankaccountbalance WHERE BANKACCOUNT_ID=%1 AND "
                                           "YEAR(BILLDATE)=2026")
                                .arg(id))
                         .toDouble(),
                     2000000);
    // The first ten characters are the date, whether or not the column also carries a time.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(BILLDATE AS CHAR) FROM tblbankaccountbalance WHERE BANKACCOUNT_ID=%1 "
                                    "AND YEAR(BILLDATE)=2026")
                         .arg(id))
                  .toString()
                  .left(10),
              QStringLiteral("2026-01-01"));
    EXPECT_EQ(count(QStringLiteral("tblbankaccountbalance"), QStringLiteral("BANKACCOUNT_ID=%1 AND BALANCE=7").arg(id)), 1);
    EXPECT_DOUBLE_EQ(stored->CardDetails().BALANCE, 2000000);
}

TEST_F(MoneyAndStoreCardsTest, AStoreKeepsTheGroupsThatMayUseIt)
{
    const qint64 g1 = insert(QStringLiteral("INSERT INTO tblgroup SET NAME='Nhóm kho A'"));
    const qint64 g2 = insert(QStringLiteral("INSERT INTO tblgroup SET NAME='Nhóm kho B'"));
    // Set before the card opens, since a new store takes its group from here.
    UserDetails.GroupID = int(g1);
    auto card = open<TfrmStockDetails>("TfrmStockDetails", details(ctStock));
    // A new store is for the user's own group and on the account with ID 6.
    EXPECT_EQ(card->chlGroup->SQLLookup()->ListIDs(), QString::number(g1));
    EXPECT_EQ(edit(*card, "ebtACCOUNT_ID")->SQLLookup()->ID(), 6);
    // The card is not shown in this test, so isVisible would be false for every control;
    // isVisibleTo tells whether the box itself is hidden.
    EXPECT_FALSE(edit(*card, "ebtACCOUNT_ID")->isVisibleTo(card.get()));

    card->chlGroup->SQLLookup()->SetListIDs(QStringLiteral("%1,%2").arg(g1).arg(g2));
    // The list is set from code rather than ticked, so it is marked as changed by hand.
    card->chlGroup->SetIsDirty(true);
    edit(*card, "edtCODE")->setText(QStringLiteral("KHO-G"));
    edit(*card, "edtNAME")->setText(QStringLiteral("Kho tổng"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblstock WHERE CODE='KHO-G'")).toLongLong();
    ASSERT_GT(id, 0);
    const QString links = QStringLiteral("tblcardcard");
    const QString mine = QStringLiteral("TABLENAME='tblstock' AND CARD_ID=%1").arg(id);
    EXPECT_EQ(count(links, mine), 2);
    EXPECT_EQ(count(links, mine + QStringLiteral(" AND GROUP_ID IN (%1,%2)").arg(g1).arg(g2)), 2);

    // An edit that leaves the groups alone leaves their links as they are.
    const qint64 firstLink = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblcardcard WHERE %1").arg(mine)).toLongLong();
    auto stored = open<TfrmStockDetails>("TfrmStockDetails", details(ctStock), id);
    EXPECT_EQ(stored->chlGroup->SQLLookup()->ListIDs(), QStringLiteral("%1,%2").arg(g1).arg(g2));
    edit(*stored, "edtNAME")->setText(QStringLiteral("Kho tổng 2"));
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // Deleting and rewriting the links would give them new IDs, so an unchanged smallest ID shows
    // they were not touched.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MIN(ID) FROM tblcardcard WHERE %1").arg(mine)).toLongLong(), firstLink);
    EXPECT_EQ(count(links, mine), 2);
}

} // namespace
} // namespace catalogtest
