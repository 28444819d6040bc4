// The construction contract card: a new contract's presets, the side its type chooses, the own
// empty check of the parties, the appendices beyond one screen of rows loaded and rewritten on
// save with the totals, the rates as percentages, and the status kept from users without the
// approval right.
#include "ModuleFixture.h"

#include "catalogs/contract-module/QorDMHDDetails.h"
#include "controls/QorDateEdit.h"
#include "controls/QorItemsGrid.h"
#include "support/VietnameseMarks.h"

#include <QDate>
#include <QTabWidget>

namespace moduletest {
namespace {

// Appendices belong to a contract through its code in dmpl.HOP_DONG, not through its id. That is
// why the tests seed fixed codes and why the copy test counts rows by code.
class ModuleContractCardTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmda SET MA_DA='DA1', TEN_DA='Dự án 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmct SET MA_CT='CT1', TEN_CT='Gói 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmkh SET MA_KH='KH1', TEN_KH='Khách 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmnb SET MA_NCC='NB1', TEN_NCC='Nhà cung cấp 1'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmcbnv SET MA_CBNV='CB1', TEN_CBNV='Nhân viên 1'"));
        // A type made with a customer besides the four supplier-side types of the template.
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO tblcontractcat (NAME, NOTE) SELECT 'XD', 'Xây dựng' FROM DUAL "
                                           "WHERE NOT EXISTS (SELECT 1 FROM tblcontractcat WHERE NAME='XD')"));
    }
    // An id of 0 gives a new contract with its presets; a row id loads that contract together with
    // its appendices.
    std::unique_ptr<TfrmDMHDDetails> contract(qint64 AID = 0)
    {
        return card<TfrmDMHDDetails>("TfrmDMHDDetails", 239, QStringLiteral("dmhd"), AID);
    }
    // A stored contract with appendices of 100, 200, ... for each of ACount rows.
    static qint64 storedContract(int ACount)
    {
        // The code is fixed, so call this once in a test. The rate is stored as a fraction, 0.05
        // for 5 %. GT_PL and TONG_GTHD are not set, so the totals a card shows must come from the
        // rows, and USER_ID is not set, so a stamp added by mistake would be seen.
        const qint64 id = insert(QStringLiteral("INSERT INTO dmhd SET HOP_DONG='HD000001', TEN_HD='Nhà kho', LOAI_HD='GK', "
                                                "MA_DA='DA1', MA_CT='CT1', MA_NCC='NB1', GT_HD=1000, TG_TC=6, TL_BH=0.05, "
                                                "STATUS_ID=2"));
        // The first arg() replaces both places of %1 with the row number, the second fills %2. Row
        // 3 becomes PL3, Phụ lục 3 and 300.
        for (int i = 1; i <= ACount; ++i)
            cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmpl SET HOP_DONG='HD000001', MA_PL='PL%1', TEN_PL='Phụ lục %1', "
                                               "GT_PL=%2, GHI_CHU='ghi', STATUS_ID=3, USER_ID=1")
                                    .arg(i)
                                    .arg(i * 100));
        return id;
    }
    // Gives one line of text for each appendix of every contract, in the order of insertion.
    // CONCAT returns NULL as soon as one part is NULL, so the code and the note, which may be
    // missing, are replaced by "-".
    static QStringList appendixRows()
    {
        QStringList rows;
        auto data = ExecuteOrRaise(cnn(), QStringLiteral("SELECT CONCAT(HOP_DONG,'|',TEN_PL,'|',GT_PL,'|',IFNULL(MA_PL,'-'),'|',"
                                                         "IFNULL(GHI_CHU,'-')) FROM dmpl ORDER BY ID"));
        for (data->First(); !data->Eof(); data->Next())
            rows << data->Fields(0).AsString();
        return rows;
    }
};

TEST_F(ModuleContractCardTest, ANewContractStartsOnTheSupplierSideAndTheTypeChoosesTheSide)
{
    auto hd = contract();
    EXPECT_EQ(text(*hd, "memHOP_DONG"), "HD000001");
    EXPECT_EQ(text(*hd, "edtLOAI_HD"), "GK");
    EXPECT_TRUE(hd->SupplierSide());
    EXPECT_TRUE(shown(*hd, "edtMA_NCC"));
    EXPECT_TRUE(shown(*hd, "edtMA_NHANVIEN"));
    EXPECT_FALSE(shown(*hd, "edtMA_KH"));
    EXPECT_EQ(edit(*hd, "ebtSTATUS_ID")->SQLLookup()->ID(), 1);
    EXPECT_EQ(text(*hd, "ebtSTATUS_ID"), "Chờ xét duyệt");
    EXPECT_EQ(hd->ControlAs<TQorDateEdit>(QStringLiteral("dedNGAY_KY"))->Value(), QDate::currentDate());

    // Gives the supplier field a value, so that the check for emptiness after the change of type
    // means something.
    choose(*hd, "edtMA_NCC", "NB1");
    choose(*hd, "edtLOAI_HD", "XD");
    EXPECT_FALSE(hd->SupplierSide());
    EXPECT_FALSE(shown(*hd, "edtMA_NCC"));
    EXPECT_FALSE(shown(*hd, "edtMA_NHANVIEN"));
    EXPECT_TRUE(shown(*hd, "edtMA_KH"));
    EXPECT_EQ(text(*hd, "edtMA_NCC"), "") << "the hidden side is emptied";

    // DV is a second type of the supplier side, so the side does not hang on GK alone.
    choose(*hd, "edtLOAI_HD", "DV");
    EXPECT_TRUE(hd->SupplierSide());
    EXPECT_TRUE(shown(*hd, "edtMA_NCC"));
    EXPECT_FALSE(shown(*hd, "edtMA_KH"));
}

TEST_F(ModuleContractCardTest, TheSidesPartyIsRequired)
{
    auto hd = contract();
    // Project and package are filled first, which leaves the party as the only thing to refuse.
    choose(*hd, "edtMA_DA", "DA1");
    choose(*hd, "edtMA_CT", "CT1");
    save(*hd);
    ASSERT_EQ(texts(), QStringList{QStringLiteral("Dữ liệu không được để trống.")});
    // The refused save also puts the cursor on the supplier, the first control the user has to
    // fill.
    EXPECT_EQ(hd->focusWidget(), hd->Control(QStringLiteral("edtMA_NCC")));
    EXPECT_EQ(count("dmhd", "TRUE"), 0);

    // An employee alone is enough on the supplier side.
    sink.clear();
    choose(*hd, "edtMA_NHANVIEN", "CB1");
    save(*hd);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    const qint64 id = lastId("dmhd");
    EXPECT_EQ(stored("dmhd", "HOP_DONG", id), "HD000001");
    EXPECT_EQ(stored("dmhd", "MA_NHANVIEN", id), "CB1");
    // The supplier stays NULL, which proves that the employee alone satisfied the check.
    EXPECT_EQ(stored("dmhd", "MA_NCC", id), "\\N");
    EXPECT_EQ(stored("dmhd", "LOAI_HD", id), "GK");
    EXPECT_EQ(stored("dmhd", "STATUS_ID", id), "1");
    EXPECT_EQ(stored("dmhd", "USER_ID", id), "1");

    // On the customer side the customer is required.
    sink.clear();
    // A new card, not the saved one, so nothing chosen on the supplier side carries over.
    auto customerSide = contract();
    choose(*customerSide, "edtLOAI_HD", "XD");
    choose(*customerSide, "edtMA_DA", "DA1");
    choose(*customerSide, "edtMA_CT", "CT1");
    save(*customerSide);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dữ liệu không được để trống.")});
    sink.clear();
    choose(*customerSide, "edtMA_KH", "KH1");
    save(*customerSide);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(stored("dmhd", "MA_KH", lastId("dmhd")), "KH1");
    // The first card's contract took HD000001, so this one was given the next code.
    EXPECT_EQ(stored("dmhd", "HOP_DONG", lastId("dmhd")), "HD000002");
}

TEST_F(ModuleContractCardTest, AppendicesBeyondOneScreenLoadAndAreRewrittenOnSave)
{
    // Twelve appendices, so rows outside the visible part of the grid have to load and be saved as
    // well.
    const qint64 id = storedContract(12);
    auto hd = contract(id);
    EXPECT_EQ(hd->OldCode(), "HD000001");
    EXPECT_TRUE(hd->SupplierSide());
    EXPECT_EQ(text(*hd, "edtMA_NCC"), "NB1");
    EXPECT_EQ(text(*hd, "edtTG_TC"), "6");
    // The stored fraction 0.05 is shown as a percentage.
    EXPECT_EQ(text(*hd, "edtTL_BH"), "5.00");
    EXPECT_EQ(edit(*hd, "ebtSTATUS_ID")->SQLLookup()->ID(), 2);
    ASSERT_EQ(hd->grdExpense->RowCount(), 13) << "12 appendices and the header row";
    for (int row = 1; row <= 12; ++row) {
        EXPECT_EQ(hd->grdExpense->Cells(TfrmDMHDDetails::colNo, row), QString::number(row));
        EXPECT_EQ(hd->grdExpense->Cells(TfrmDMHDDetails::colContent, row), QStringLiteral("Phụ lục %1").arg(row));
        // Decimals() is compared as a number, so the check does not depend on how the cell formats
        // the amount.
        EXPECT_EQ(hd->grdExpense->Decimals(TfrmDMHDDetails::colAmount, row).ToString(), QString::number(row * 100));
    }
    // 100 + 200 + ... + 1200 = 7800; with the contract's 1000, 8800.
    EXPECT_EQ(text(*hd, "edtGT_PL"), "7800.00");
    EXPECT_EQ(hd->edtTotalPayment->text(), "7800.00");
    EXPECT_EQ(text(*hd, "edtTONG_GTHD"), "8800.00");

    // An apostrophe and a backslash in the text would spoil the insert if the card did not escape
    // them.
    hd->grdExpense->SetCells(TfrmDMHDDetails::colContent, 3, QStringLiteral("O'Brien \\ phụ lục"));
    // The cell was changed from code and not by typing, so the test marks the grid as changed
    // itself.
    hd->grdExpense->SetIsDirty(true);
    save(*hd);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    const QStringList rows = appendixRows();
    // The rows are replaced, not added to: a save that kept the old ones would leave 24. It also
    // stops the test before rows[11] could reach past the end.
    ASSERT_EQ(rows.size(), 12);
    // The card writes code, content and amount only: what the appendix card kept besides is gone.
    EXPECT_EQ(rows[0], "HD000001|Phụ lục 1|100.0000|-|-");
    EXPECT_EQ(rows[2], "HD000001|O'Brien \\ phụ lục|300.0000|-|-");
    EXPECT_EQ(rows[11], "HD000001|Phụ lục 12|1200.0000|-|-");
    EXPECT_EQ(stored("dmhd", "GT_PL", id), "7800.0000");
    EXPECT_EQ(stored("dmhd", "TONG_GTHD", id), "8800.0000");
    // The 5.00 on the card goes back to the fraction it was loaded from. Storing the shown figure
    // would make it a hundred times too large.
    EXPECT_EQ(stored("dmhd", "TL_BH", id), "0.0500");
    EXPECT_EQ(stored("dmhd", "USER_ID", id), "\\N") << "an edited contract keeps its stamp";
}

TEST_F(ModuleContractCardTest, EmptyRowsAreDroppedAndARemovedRowLowersTheTotals)
{
    // The rows start as 100, 200 and 300.
    const qint64 id = storedContract(3);
    auto hd = contract(id);
    // A row without content and a row of amount 0 are not stored.
    hd->grdExpense->SetCells(TfrmDMHDDetails::colContent, 3, QString());
    hd->grdExpense->SetCells(TfrmDMHDDetails::colAmount, 1, QStringLiteral("0"));
    // The delete works on the focused row, so row 2 is focused first. The row with 300 then moves
    // up from 3 to 2.
    hd->grdExpense->FocusCell(TfrmDMHDDetails::colContent, 2);
    hd->cmdDelClick();
    // 100 set to 0, 200 removed, 300 without content: nothing is left.
    EXPECT_EQ(text(*hd, "edtGT_PL"), "300.00") << "the total counts amounts, stored or not";
    // Row 2 is now the former third row; it gets a content again, and 450.25 takes the place of
    // its 300.
    hd->grdExpense->SetCells(TfrmDMHDDetails::colContent, 2, QStringLiteral("Mới"));
    hd->grdExpense->SetCells(TfrmDMHDDetails::colAmount, 2, QStringLiteral("450.25"));
    // The amount was set from code, so the totals are brought up to date by this call: 0 + 450.25.
    hd->UpdateAppendixTotals();
    EXPECT_EQ(text(*hd, "edtGT_PL"), "450.25");
    edit(*hd, "edtTL_BH")->setText(QStringLiteral("5"));
    edit(*hd, "edtTL_TT")->setText(QStringLiteral("12.5"));
    save(*hd);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    // Only the refilled row is stored. The first still has its content but an amount of 0, and
    // that is enough to drop it.
    EXPECT_EQ(appendixRows(), QStringList{"HD000001|Mới|450.2500|-|-"});
    EXPECT_EQ(stored("dmhd", "GT_PL", id), "450.2500");
    // The contract's 1000 and 450.25.
    EXPECT_EQ(stored("dmhd", "TONG_GTHD", id), "1450.2500");
    EXPECT_EQ(stored("dmhd", "TL_BH", id), "0.0500");
    // The rate is typed as a percentage and stored divided by 100, so 12.5 becomes 0.1250.
    EXPECT_EQ(stored("dmhd", "TL_TT", id), "0.1250");
}

// On a Vietnamese desktop (decimal ",", thousands ".") a stored contract opened and saved, twice,
// keeps every figure; a value typed as the user writes it counts whole in the total.
TEST_F(ModuleContractCardTest, UnderTheVietnameseMarksAContractSavedUnchangedKeepsItsFigures)
{
    // Declared before the first card and in scope to the end of the test, so every card here is
    // opened and saved under these marks.
    const qortest::VietnameseMarks desktop;
    const qint64 id = storedContract(2);   // value 1000, warranty 0.05, appendices 100 + 200
    // The second round opens what the first one saved. A figure that is misread only when the
    // card's own output comes back would show there.
    for (int round = 1; round <= 2; ++round) {
        auto hd = contract(id);
        EXPECT_EQ(text(*hd, "edtTL_BH"), "5,00");
        EXPECT_EQ(text(*hd, "edtGT_PL"), "300,00");
        EXPECT_EQ(text(*hd, "edtTONG_GTHD"), "1300,00");   // 1000 + 300
        // Nothing was edited, so the card is marked as changed to make the save write its figures.
        hd->SetIsDirty(true);
        save(*hd);
        ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
        EXPECT_EQ(stored("dmhd", "GT_HD", id), "1000.0000") << "round " << round;
        EXPECT_EQ(stored("dmhd", "GT_PL", id), "300.0000") << "round " << round;
        EXPECT_EQ(stored("dmhd", "TONG_GTHD", id), "1300.0000") << "round " << round;
        EXPECT_EQ(stored("dmhd", "TL_BH", id), "0.0500") << "round " << round;
    }
    auto hd = contract(id);
    // The dots only group the thousands and the comma starts the decimals, so this is one and a
    // half million and a half.
    edit(*hd, "edtGT_HD")->setText(QStringLiteral("1.500.000,5"));
    // The total follows the typed value before any save, and is shown without thousands marks.
    EXPECT_EQ(text(*hd, "edtTONG_GTHD"), "1500300,50");   // 1,500,000.5 + 300
    edit(*hd, "edtTL_TT")->setText(QStringLiteral("12,5"));
    save(*hd);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(stored("dmhd", "GT_HD", id), "1500000.5000");
    EXPECT_EQ(stored("dmhd", "TONG_GTHD", id), "1500300.5000");
    EXPECT_EQ(stored("dmhd", "TL_TT", id), "0.1250");   // 12.5 %
}

TEST_F(ModuleContractCardTest, ACopyStoresTheAppendicesUnderTheNextCode)
{
    const qint64 id = storedContract(2);
    auto hd = contract(id);
    bool useDefault = true;
    // The copy takes the next code and keeps the appendices in the grid, so that the save can
    // store them again under that code.
    hd->DoTranCardDetailsCopy(nullptr, useDefault);
    EXPECT_EQ(text(*hd, "memHOP_DONG"), "HD000002");
    save(*hd);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    // The original still has its two rows: the copy neither moved nor removed them.
    EXPECT_EQ(count("dmpl", "HOP_DONG='HD000001'"), 2);
    EXPECT_EQ(count("dmpl", "HOP_DONG='HD000002'"), 2);
}

TEST_F(ModuleContractCardTest, WithoutTheApprovalRightTheStatusIsFixed)
{
    // Both the administrator flag and the approval right are taken away, so neither can open the
    // status to the user.
    UserDetails.IsAdmin = false;
    // The details are built here and passed to open(), because contract() offers no way to change
    // the rights.
    TQorCardDetails d = moduleDetails(239, QStringLiteral("dmhd"));
    d.RightDetails.APPROVAL = false;
    auto hd = open<TfrmDMHDDetails>("TfrmDMHDDetails", d);
    EXPECT_FALSE(hd->Control(QStringLiteral("ebtSTATUS_ID"))->isEnabled());
    choose(*hd, "edtMA_DA", "DA1");
    choose(*hd, "edtMA_CT", "CT1");
    choose(*hd, "edtMA_NCC", "NB1");
    save(*hd);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    // The control is locked but the preset status 1 is still saved with the contract.
    EXPECT_EQ(stored("dmhd", "STATUS_ID", lastId("dmhd")), "1");
}

// Only takes pictures and checks no values. Twelve appendices give the grid more than one screen
// to show.
TEST_F(ModuleContractCardTest, Screenshot)
{
    const qint64 id = storedContract(12);
    auto hd = contract(id);
    screenshot(*hd, QStringLiteral("contract-card.png"));
    // Brings up the appendices for the second picture.
    hd->ShowAppendices();
    screenshot(*hd, QStringLiteral("contract-card-appendices.png"));
}

} // namespace
} // namespace moduletest
