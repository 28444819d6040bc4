// The contract card: its side fixed by the command (or the stored type), its counterparties and
// value lines replaced as a whole on every save under the contract's own ID, the copy with a
// unique name and the same lines, and the total of the value lines.
#include "CatalogFixture.h"

#include "catalogs/QorContractDetails.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"

#include <QFocusEvent>
#include <QTabWidget>

namespace catalogtest {
namespace {

// Drives the contract card against a real database: opens it, fills or clears its edits and grids,
// saves it, then compares the rows read back by SQL with what was entered. The suite's setup
// plants services, a supplier and customers under fixed IDs, and the tests name those IDs
// directly. A typical test opens a card through contract(), fills grid rows through choose(),
// saves with the fixture's save(), finds the row with idOf() and checks its detail lines through
// values() and parties(). Messages gathered by the fixture are checked after a save, so a refusal
// shows its own text before later checks fail.
class ContractCardTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        // GoogleTest calls only the most derived SetUpTestSuite, and this one hides the fixture's,
        // so the base setup has to be called by hand, ahead of the inserts.
        CatalogFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblservice (ID, CODE, NAME) VALUES (901, 'DV1', 'Thiết kế'), (902, 'DV2', 'Thi công')"));
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (801, 'NCC1', 'Công ty Xây dựng Hòa Bình')"));
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (701, 'KH1', 'Công ty May Việt Tiến'), "
                            "(702, 'KH2', 'Siêu thị Sài Gòn')"));
    }

protected:
    using T = TfrmContractDetails;

    // An AID of 0 opens a new contract, another value the stored one. The command is put into the
    // details before the card opens, so the card already has it when it settles its side.
    std::unique_ptr<T> contract(int ACommand, qint64 AID = 0)
    {
        TQorCardDetails d = details(ctContract, QStringLiteral("tblcontract"));
        d.CommandInfo.COMMAND_ID = ACommand;
        return open<T>("TfrmContractDetails", d, AID);
    }
    static TQorEdit *edit(T &ACard, const char *AName) { return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName)); }
    static void header(T &ACard, const QString &ACode, const QString &AName)
    {
        edit(ACard, "edtCODE")->setText(ACode);
        edit(ACard, "edtNAME")->setText(AName);
    }
    // A card chosen into a line's cell, as the cell editor leaves it.
    static void choose(TQorItemsGrid *AGrid, int ARow, TQorCardType AType, int AID, const QString &AName)
    {
        TQorCardDetails card;
        card.CardType = AType;
        card.ID = AID;
        card.NAME = AName;
        card.Found = true;
        AGrid->SetCells(0, ARow, QString::number(ARow));
        AGrid->SetCells(1, ARow, AName);
        AGrid->SetCellCardDetails(1, ARow, card);
    }
    // Returns one string per stored row, its columns joined by "|", for example
    // "1|901|1500000.5000". CONCAT_WS leaves NULLs out, so a column that was not written shortens
    // the string and fails the comparison. Sorting by LINE makes the result independent of the
    // order of insertion.
    static QStringList lines(const char *ATable, const char *AColumns, qint64 AContract)
    {
        QStringList out;
        auto rows = ExecuteOrRaise(cnn(), QStringLiteral("SELECT CONCAT_WS('|', %1) AS R FROM %2 WHERE CONTRACT_ID = %3 ORDER BY LINE, ID")
                                              .arg(QString::fromLatin1(AColumns), QString::fromLatin1(ATable))
                                              .arg(AContract));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("R")).AsString();
        return out;
    }
    static QStringList values(qint64 AContract) { return lines("tblcontractdetails", "LINE, SERVICE_ID, AMOUNT", AContract); }
    static QStringList parties(qint64 AContract) { return lines("tblcontractsupplier", "LINE, OBJECTTYPE_ID, OBJECT_ID", AContract); }
    // Gives 0 when no contract has the code, which the refused save relies on. The lookup is by
    // code alone, so the tests use codes that differ from one another.
    static qint64 idOf(const QString &ACode)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblcontract WHERE CODE='%1'").arg(ACode)).toLongLong();
    }
};

TEST_F(ContractCardTest, TheCommandChoosesTheSideAndANewContractsLinesCarryItsID)
{
    // Two runs: command 6 must give a purchase (type 1) with supplier 801 stored as object type 2,
    // command 215 a sale (type 2) with customer 702 stored as object type 1. The quotes column is
    // the command expected on the quote lookup, 39 or 44.
    struct
    {
        int command;
        const char *code;
        int type;
        TQorCardType parties;
        int quotes;
        int party;
        int objectType;
    } cases[] = {{6, "HDM-01", 1, ctSupplier, 39, 801, 2}, {215, "HDB-01", 2, ctCustomer, 44, 702, 1}};
    for (const auto &c : cases) {
        auto card = contract(c.command);
        EXPECT_EQ(card->IsPurchase(), c.command == 6);
        // The side is shown but cannot be changed by the user, on a new contract too.
        EXPECT_FALSE(card->cbContractType->isEnabled());
        EXPECT_EQ(card->edlObject->SQLLookup()->CardType(), c.parties);
        EXPECT_EQ(edit(*card, "ebtQUOTE_ID")->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID, c.quotes);

        header(*card, QString::fromLatin1(c.code), QStringLiteral("Hợp đồng ") + QString::fromLatin1(c.code));
        choose(card->grdSupplier, 1, c.parties, c.party, QStringLiteral("Bên B"));
        choose(card->grdExpense, 1, ctService, 901, QStringLiteral("Thiết kế"));
        card->grdExpense->SetCells(2, 1, QStringLiteral("1500000.5"));
        choose(card->grdExpense, 2, ctService, 902, QStringLiteral("Thi công"));
        card->grdExpense->SetCells(2, 2, QStringLiteral("2000000"));
        // A row without its service: counted in the total, never saved.
        card->grdExpense->SetCells(0, 3, QStringLiteral("3"));
        card->grdExpense->SetCells(2, 3, QStringLiteral("100"));
        // Asked for directly, so the check does not depend on cell writes from code refreshing the
        // total: 1,500,000.5 + 2,000,000 + 100 = 3,500,100.50.
        card->UpdateTotalPayment();
        EXPECT_EQ(card->edtTotalPayment->text(), QStringLiteral("3,500,100.50"));

        TQorCardDetails handedBack;
        // Set before the save, because the card reports its record while saving. A new contract
        // has no ID until its row is written, so the record handed back must carry the one just
        // given.
        card->OnAfterRecord = [&](QObject *, const TQorCardDetails &ACard) { handedBack = ACard; };
        save(*card);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        const qint64 id = idOf(QString::fromLatin1(c.code));
        ASSERT_GT(id, 0);
        EXPECT_EQ(handedBack.ID, id);
        EXPECT_EQ(handedBack.CODE, QString::fromLatin1(c.code));
        EXPECT_EQ(stored(QStringLiteral("tblcontract"), QStringLiteral("CONTRACTTYPE_ID"), id), QString::number(c.type));
        // Two lines, not three: the row with an amount of 100 but no service is left out. Amounts
        // come back with the column's four decimals.
        EXPECT_EQ(values(id), (QStringList{QStringLiteral("1|901|1500000.5000"), QStringLiteral("2|902|2000000.0000")}));
        EXPECT_EQ(parties(id), QStringList{QStringLiteral("1|%1|%2").arg(c.objectType).arg(c.party)});
    }
}

TEST_F(ContractCardTest, AStoredContractKeepsItsSideAndItsLinesAreRewritten)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblcontract SET CODE='HDB-02', NAME='Bán đồng phục', CONTRACTTYPE_ID=2, "
                                            "DATE_SIGN='2025-03-01', CODE_ACCEPT='NT-03/A'"));
    // Every row of the grid filled, and more: the grid grows and the last line comes back too.
    for (int line = 1; line <= 10; ++line)
        Exec(QStringLiteral("INSERT INTO tblcontractdetails SET CONTRACT_ID=%1, SERVICE_ID=%2, AMOUNT=%3, LINE=%4")
                 .arg(id)
                 .arg(line % 2 ? 901 : 902)
                 .arg(line * 10)
                 .arg(11 - line));
    Exec(QStringLiteral("INSERT INTO tblcontractsupplier SET CONTRACT_ID=%1, OBJECTTYPE_ID=1, OBJECT_ID=701, LINE=1").arg(id));
    // Opened with the purchase command although the stored type is 2, a sale: for a stored
    // contract the type has to win over the command.
    auto card = contract(6, id);
    EXPECT_FALSE(card->IsPurchase());
    EXPECT_EQ(card->cbContractType->currentText(), QStringLiteral("Hợp đồng bán"));
    EXPECT_EQ(card->edlObject->SQLLookup()->CardType(), ctCustomer);
    EXPECT_EQ(edit(*card, "edtCODE_ACCEPT")->text(), QStringLiteral("NT-03/A"));
    EXPECT_DOUBLE_EQ(card->grdExpense->Floats(2, 1), 100);  // LINE 1 is the tenth row inserted
    EXPECT_DOUBLE_EQ(card->grdExpense->Floats(2, 10), 10);
    // 10 + 20 + ... + 100 = 550, which also shows that the tenth line was loaded.
    EXPECT_EQ(card->edtTotalPayment->text(), QStringLiteral("550.00"));
    // The stored line holds only an object type and an ID; the name has to be looked up among the
    // customers.
    EXPECT_EQ(card->grdSupplier->Cells(1, 1), QStringLiteral("Công ty May Việt Tiến"));
    EXPECT_EQ(card->grdSupplier->GetCellCardDetails(1, 1)->CardType, ctCustomer);

    edit(*card, "edtNAME")->setText(QStringLiteral("Bán đồng phục 2025"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("tblcontract"), QStringLiteral("CONTRACTTYPE_ID"), id), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("tblcontract"), QStringLiteral("CODE_ACCEPT"), id), QStringLiteral("NT-03/A"));
    const QStringList saved = values(id);
    ASSERT_EQ(saved.size(), 10);
    EXPECT_EQ(saved.last(), QStringLiteral("10|901|10.0000"));
    EXPECT_EQ(parties(id), QStringList{QStringLiteral("1|1|701")});

    // Every line removed: both detail lists of the contract are emptied.
    card->grdExpense->ClearRect(0, 1, 2, card->grdExpense->LastDataRow());
    card->grdSupplier->ClearRect(0, 1, 1, card->grdSupplier->LastDataRow());
    // The card is marked changed by hand, so the second save does not depend on clearing cells
    // from code having done it.
    card->SetIsDirty(true);
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_TRUE(values(id).isEmpty());
    EXPECT_TRUE(parties(id).isEmpty());
}

TEST_F(ContractCardTest, ACopyIsNamedUniquelyAndKeepsTheLines)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblcontract SET CODE='HDM-03', NAME='Mua thép', CONTRACTTYPE_ID=1"));
    // Takes the first name a copy would get, so the copy has to move on to "Mua thép - Copy1".
    insert(QStringLiteral("INSERT INTO tblcontract SET CODE='HDM-04', NAME='Mua thép - Copy', CONTRACTTYPE_ID=1"));
    Exec(QStringLiteral("INSERT INTO tblcontractdetails SET CONTRACT_ID=%1, SERVICE_ID=902, AMOUNT=75, LINE=1").arg(id));
    Exec(QStringLiteral("INSERT INTO tblcontractsupplier SET CONTRACT_ID=%1, OBJECTTYPE_ID=2, OBJECT_ID=801, LINE=1").arg(id));
    auto card = contract(6, id);
    bool useDefault = true;
    card->DoTranCardDetailsCopy(nullptr, useDefault);
    // Passed by reference and turned off by the card, which tells the caller that the copying is
    // done and the default must not follow.
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(edit(*card, "edtNAME")->text(), QStringLiteral("Mua thép - Copy1"));
    // The copy needs a code of its own for idOf() to tell it from HDM-03.
    edit(*card, "edtCODE")->setText(QStringLiteral("HDM-05"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 copy = idOf(QStringLiteral("HDM-05"));
    ASSERT_GT(copy, 0);
    EXPECT_EQ(values(copy), QStringList{QStringLiteral("1|902|75.0000")});
    EXPECT_EQ(parties(copy), QStringList{QStringLiteral("1|2|801")});
    // The source still has its line, so the save wrote the copy's lines under the new ID instead
    // of moving the old ones.
    EXPECT_EQ(values(id).size(), 1);
}

TEST_F(ContractCardTest, SigningDateStartsTheWorkAndATakenNameIsRefused)
{
    insert(QStringLiteral("INSERT INTO tblcontract SET CODE='HDM-06', NAME='Mua xi măng', CONTRACTTYPE_ID=1"));
    auto card = contract(6);
    auto *sign = card->ControlAs<TQorDateEdit>(QStringLiteral("dedDATE_SIGN"));
    auto *begin = card->ControlAs<TQorDateEdit>(QStringLiteral("dedDATE_BEGIN"));
    // A start date earlier than the signing date, so that the check sees a filled value replaced
    // and not just an empty one filled.
    begin->SetValue(QDate(2025, 1, 10));
    sign->SetValue(QDate(2025, 2, 3));
    // Leaving the signing date is what copies it to the start date. The event is sent straight to
    // the edit, so no window has to be shown or focused.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(sign, &out);
    EXPECT_EQ(begin->text(), sign->text());

    // The code is new and only the name is taken, so the refusal comes from the name.
    header(*card, QStringLiteral("HDM-07"), QStringLiteral("Mua xi măng"));
    choose(card->grdExpense, 1, ctService, 901, QStringLiteral("Thiết kế"));
    save(*card);
    // Stops here if the count is wrong, since first() must not be called on an empty list.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("Duplicate"))) << texts().first().toStdString();
    // No contract row is left behind by the refused save.
    EXPECT_EQ(idOf(QStringLiteral("HDM-07")), 0);
}

TEST_F(ContractCardTest, Screenshot)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblcontract SET CODE='HDB-2025-01', NAME='Cung cấp đồng phục công nhân', "
                                            "CONTRACTTYPE_ID=2, DATE_SIGN='2025-03-01', DATE_BEGIN='2025-03-01', "
                                            "DATE_END='2025-12-31', NOTE='Giao hàng theo từng đợt'"));
    Exec(QStringLiteral("INSERT INTO tblcontractsupplier SET CONTRACT_ID=%1, OBJECTTYPE_ID=1, OBJECT_ID=701, LINE=1").arg(id));
    Exec(QStringLiteral("INSERT INTO tblcontractsupplier SET CONTRACT_ID=%1, OBJECTTYPE_ID=1, OBJECT_ID=702, LINE=2").arg(id));
    Exec(QStringLiteral("INSERT INTO tblcontractdetails SET CONTRACT_ID=%1, SERVICE_ID=901, AMOUNT=12500000, LINE=1").arg(id));
    Exec(QStringLiteral("INSERT INTO tblcontractdetails SET CONTRACT_ID=%1, SERVICE_ID=902, AMOUNT=48000000, LINE=2").arg(id));
    auto card = contract(215, id);
    screenshot(*card, QStringLiteral("contract-card.png"));
    // Pages count from 0, so this turns to the second page for the second picture.
    card->Pages()->setCurrentIndex(1);
    screenshot(*card, QStringLiteral("contract-card-values.png"));
}

} // namespace
} // namespace catalogtest
