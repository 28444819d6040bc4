// The data-entry card of the construction-contract module: numbers drawn per operation within the
// working period and company, the description taken from the operation, clearing for the next
// entry, the parties taken over from a chosen contract (but not into a stored entry), the own
// empty check and the approval status.
#include "ModuleFixture.h"

#include "catalogs/contract-module/QorDATADetails.h"

#include <QApplication>

namespace moduletest {
namespace {

// The two contracts are opposites on purpose. HDGK has type GK with supplier NB1 and employee CB1
// and no customer; HDXD has type XD with only customer KH1. Their CT1 and CT2 differ too, so
// switching from one to the other shows which values the card replaces and which it empties.
class DataEntryCardTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmnv (MA_NV, TEN_NV) VALUES ('NV01','Chi tạm ứng'),('NV02','Thu tiền')"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmct (MA_CT, TEN_CT) VALUES ('CT1','Gói 1'),('CT2','Gói 2')"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmkh SET MA_KH='KH1', TEN_KH='Khách 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmnb SET MA_NCC='NB1', TEN_NCC='Nhà cung cấp 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmcbnv SET MA_CBNV='CB1', TEN_CBNV='Nhân viên 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmkm SET MA_KM='KM1', TEN_KM='Vật liệu'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmhd (HOP_DONG, LOAI_HD, MA_NCC, MA_KH, MA_NHANVIEN, MA_CT) VALUES "
                                           "('HDGK','GK','NB1',NULL,'CB1','CT1'),('HDXD','XD',NULL,'KH1',NULL,'CT2')"));
    }
    // An id of 0 opens a blank card; a row id opens that stored entry.
    std::unique_ptr<TfrmDATADetails> entry(qint64 AID = 0)
    {
        return card<TfrmDATADetails>("TfrmDATADetails", 240, QStringLiteral("data"), AID);
    }
    // Writes the row past the card, so a number can sit in a period or company the card itself
    // does not work in.
    static void storeEntry(const QString &ANumber, int APeriod, int ACompany)
    {
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO data SET SO_CT='%1', MA_NV='NV01', PERIOD_ID=%2, COMPANY_ID=%3")
                                .arg(ANumber)
                                .arg(APeriod)
                                .arg(ACompany));
    }
};

TEST_F(DataEntryCardTest, TheOperationDrawsTheNumberAndTheDescription)
{
    auto e = entry();
    // The number begins with the operation's code, so there is none to draw before an operation is
    // chosen.
    EXPECT_EQ(text(*e, "edtSO_CT"), "");
    choose(*e, "ebtMA_NV", "NV01");
    // The number is the operation code followed by ten digits: NV01 and 0000000001.
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV010000000001");
    EXPECT_EQ(text(*e, "memDIEN_GIAI"), "Chi tạm ứng");
    // The drawn number still begins with NV01, so a change of operation has to draw a new one, and
    // the description follows it.
    choose(*e, "ebtMA_NV", "NV02");
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV020000000001");
    EXPECT_EQ(text(*e, "memDIEN_GIAI"), "Thu tiền");

    // Choosing the same operation again keeps an untouched number; a typed number stays while it
    // is free and is replaced by the next free one when the period and company have it.
    choose(*e, "ebtMA_NV", "NV02");
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV020000000001");
    // No stored row has this number, so choosing the operation again leaves it alone.
    edit(*e, "edtSO_CT")->setText(QStringLiteral("NV02-TAY"));
    choose(*e, "ebtMA_NV", "NV02");
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV02-TAY");
    // Both rows carry MA_NV NV01 although their numbers begin with NV02. The count further down
    // therefore rests on the start of SO_CT, not on the operation column. The first row makes the
    // typed number taken, the second blocks the first number the card tries.
    storeEntry(QStringLiteral("NV02-X"), 1, 1);
    storeEntry(QStringLiteral("NV020000000002"), 1, 1);
    edit(*e, "edtSO_CT")->setText(QStringLiteral("NV02-X"));
    choose(*e, "ebtMA_NV", "NV02");
    // Two rows of the period begin with NV02: the count starts at 2, whose number is taken.
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV020000000003");
}

TEST_F(DataEntryCardTest, NumbersAreFreeWithinThePeriodAndCompanyOnly)
{
    // Each row differs from the working period 1 and company 1 in one value only: the first in the
    // period, the second in the company. Either one would push the new number to 2 if its column
    // were left out of the search.
    storeEntry(QStringLiteral("NV010000000001"), 2, 1);
    storeEntry(QStringLiteral("NV010000000001"), 1, 7);
    auto e = entry();
    choose(*e, "ebtMA_NV", "NV01");
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV010000000001");
    // The contract brings NB1 and CB1 with it, which gives the save the party it demands.
    choose(*e, "edtHOP_DONG", "HDGK");
    save(*e);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    // The two rows stored above and the new one share the number.
    EXPECT_EQ(count("data", "SO_CT='NV010000000001'"), 3);
    const qint64 id = lastId("data");
    EXPECT_EQ(stored("data", "PERIOD_ID", id), "1");
    EXPECT_EQ(stored("data", "COMPANY_ID", id), "1");
}

TEST_F(DataEntryCardTest, SavingClearsForTheNextEntryOfTheSameOperation)
{
    auto e = entry();
    e->show();
    choose(*e, "ebtMA_NV", "NV01");
    choose(*e, "edtHOP_DONG", "HDGK");
    // The amount is typed after quantity and price and is stored as typed, sign included: -3001,
    // not the product 2 x 1500.5 = 3001.
    edit(*e, "edtSO_LUONG")->setText(QStringLiteral("2"));
    edit(*e, "edtDON_GIA")->setText(QStringLiteral("1500.5"));
    edit(*e, "edtSO_TIEN")->setText(QStringLiteral("-3001"));
    choose(*e, "edtMA_KM", "KM1");
    save(*e);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    const qint64 id = lastId("data");
    // The values are compared as the server's text, so the zeros show each column's decimals: nine
    // for the quantity, four for price and amount. MA_GTXL is filled from the contract's MA_CT,
    // and MA_KH is NULL because HDGK names no customer.
    for (const auto &[column, value] : std::vector<std::pair<QString, QString>>{{"SO_CT", "NV010000000001"},
                                                                                 {"MA_NV", "NV01"},
                                                                                 {"DIEN_GIAI", "Chi tạm ứng"},
                                                                                 {"SO_LUONG", "2.000000000"},
                                                                                 {"DON_GIA", "1500.5000"},
                                                                                 {"SO_TIEN", "-3001.0000"},
                                                                                 {"HOP_DONG", "HDGK"},
                                                                                 {"MA_GTXL", "CT1"},
                                                                                 {"MA_CBNV", "CB1"},
                                                                                 {"MA_KH", "\\N"},
                                                                                 {"MA_NCC", "NB1"},
                                                                                 {"MA_KM", "KM1"},
                                                                                 {"STATUS_ID", "1"},
                                                                                 {"USER_ID", "1"}})
        EXPECT_EQ(stored("data", column, id), value) << column.toStdString();
    // The server compares the date with its own CURDATE(), so the test needs no date format.
    EXPECT_EQ(count("data", QStringLiteral("ID = %1 AND DATE(NGAY) = CURDATE()").arg(id)), 1);

    // The row just saved now holds number 1, so the cleared card moves on to 2. Amount, quantity
    // and cost item are reset, while operation, contract, description and supplier stay.
    EXPECT_EQ(text(*e, "edtSO_CT"), "NV010000000002");
    EXPECT_EQ(text(*e, "edtSO_TIEN"), "0.00");
    EXPECT_EQ(text(*e, "edtSO_LUONG"), "0.00");
    EXPECT_EQ(text(*e, "edtMA_KM"), "");
    EXPECT_EQ(text(*e, "ebtMA_NV"), "NV01");
    EXPECT_EQ(text(*e, "edtHOP_DONG"), "HDGK");
    EXPECT_EQ(text(*e, "memDIEN_GIAI"), "Chi tạm ứng");
    EXPECT_EQ(text(*e, "edtMA_NCC"), "NB1");
    // focusWidget() gives the child that last took the focus within the card, so the check does
    // not need the window to be active.
    EXPECT_EQ(e->focusWidget(), e->Control(QStringLiteral("edtSO_TIEN")));
}

TEST_F(DataEntryCardTest, AContractGivesItsSideAndPartiesButNotToAStoredEntry)
{
    auto e = entry();
    // Without a contract the card is on the customer side.
    EXPECT_FALSE(e->SupplierSide());
    choose(*e, "edtHOP_DONG", "HDGK");
    EXPECT_TRUE(e->SupplierSide());
    EXPECT_EQ(text(*e, "edtMA_NCC"), "NB1");
    EXPECT_EQ(text(*e, "edtMA_CBNV"), "CB1");
    EXPECT_EQ(text(*e, "edtMA_GTXL"), "CT1");
    EXPECT_FALSE(shown(*e, "edtMA_KH"));
    // The supplier left by HDGK must go, or NB1 would remain in a field the user no longer sees.
    choose(*e, "edtHOP_DONG", "HDXD");
    EXPECT_FALSE(e->SupplierSide());
    EXPECT_EQ(text(*e, "edtMA_KH"), "KH1");
    EXPECT_EQ(text(*e, "edtMA_GTXL"), "CT2");
    EXPECT_EQ(text(*e, "edtMA_NCC"), "");
    EXPECT_FALSE(shown(*e, "edtMA_NCC"));
    EXPECT_FALSE(shown(*e, "edtMA_CBNV"));

    // A stored entry shows its own parties, whatever its contract names now.
    const qint64 id = insert(QStringLiteral("INSERT INTO data SET SO_CT='NV010000000009', MA_NV='NV01', HOP_DONG='HDGK', "
                                            "MA_GTXL='CT2', MA_NCC=NULL, MA_CBNV='CB1', STATUS_ID=3, PERIOD_ID=1, COMPANY_ID=1"));
    // The row disagrees with HDGK in two places: CT2 against CT1, and no supplier against NB1. If
    // loading filled the parties from the contract again, both checks below would fail. The local
    // name hides the fixture's stored() in this test.
    auto stored = entry(id);
    // The side follows the contract's type, even though the row has no supplier.
    EXPECT_TRUE(stored->SupplierSide());
    EXPECT_EQ(text(*stored, "edtMA_GTXL"), "CT2");
    EXPECT_EQ(text(*stored, "edtMA_NCC"), "");
    EXPECT_EQ(text(*stored, "edtMA_CBNV"), "CB1");
    EXPECT_EQ(text(*stored, "edtSO_CT"), "NV010000000009");
    EXPECT_EQ(edit(*stored, "ebtSTATUS_ID")->SQLLookup()->ID(), 3);
    // Another operation on a numbered stored entry changes neither number nor description.
    choose(*stored, "ebtMA_NV", "NV02");
    EXPECT_EQ(text(*stored, "edtSO_CT"), "NV010000000009");
}

TEST_F(DataEntryCardTest, AnEntryWithoutTheSidesPartyIsRefused)
{
    auto e = entry();
    choose(*e, "ebtMA_NV", "NV01");
    choose(*e, "edtHOP_DONG", "HDGK");
    // The parties are emptied after the contract is chosen, because choosing it fills them.
    choose(*e, "edtMA_NCC", "");
    choose(*e, "edtMA_CBNV", "");
    save(*e);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dữ liệu không được để trống.")});
    // The same card changes sides here: HDXD fills in KH1, which is then emptied in turn.
    choose(*e, "edtHOP_DONG", "HDXD");
    choose(*e, "edtMA_KH", "");
    // Without this the first refusal would still be in the list and the comparison with a single
    // message would fail.
    sink.clear();
    save(*e);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dữ liệu không được để trống.")});
    // The condition TRUE counts the whole table, so neither refused save left a row.
    EXPECT_EQ(count("data", "TRUE"), 0);
}

TEST_F(DataEntryCardTest, Screenshot)
{
    auto e = entry();
    choose(*e, "ebtMA_NV", "NV01");
    choose(*e, "edtHOP_DONG", "HDGK");
    edit(*e, "edtSO_TIEN")->setText(QStringLiteral("2500000.00"));
    screenshot(*e, QStringLiteral("data-entry-card.png"));
}

} // namespace
} // namespace moduletest
