// The construction-contract module's catalog cards on a table of cases: the code a new card
// proposes, every column saved in its stored form (quoted, NULL for a blank, status 3, the stamp
// of a new row), read back into its control, the card copied (the next free code, or " - Copy"
// for typed codes) and the copy deleted; then the rules single cards have: the duplicate check on
// the operations card, the empty checks, the stamp an edited row keeps, the picture a stored row
// keeps, the goods card's kept unit and group, and the inactive cost item.
#include "ModuleFixture.h"

#include "catalogs/contract-module/QorModuleCatalogs.h"
#include "controls/QorCheckBox.h"
#include "controls/QorImage.h"
#include "shell/QorCardFormClasses.h"

#include <QBuffer>
#include <QImage>

namespace moduletest {
namespace {

// Holds Vietnamese letters, both kinds of quotation mark, a backslash and a dash. An unescaped
// quote would end the SQL string early, and MySQL would drop an unescaped backslash before the x,
// so the text only comes back whole if quoting and encoding are right.
const QString kTricky = QStringLiteral("Đắk Lắk \"O'B\\x\" – it's");

// One value for put() to enter. For a check box "1" ticks it and other text clears it.
struct Input
{
    QString control;
    QString value;
};

struct Stored
{
    QString column;
    QString value; // as the server gives it; "\N" for NULL
};

// One card's run through the test of all cards. Adding a card to that test means adding one of
// these, with no new code as long as put() can handle its controls.
struct CardCase
{
    const char *cls;
    int command;
    QString table;
    QString codeControl;
    QString firstCode; // proposed by a new card on an empty table; empty for typed codes
    // Entered in this order. A card that proposes no code needs its code control in the list as
    // well.
    std::vector<Input> inputs;
    // The code column has to be the first entry, because the copy's code is read back through
    // stored.front().
    std::vector<Stored> stored;
    // The next free number for a proposed code, or the typed code with " - Copy" behind it.
    QString copyCode;
};

// put() and shownValue() are a pair: what the first enters, the second returns in the same form,
// so one list of inputs serves both for filling a card and for checking the reloaded one.
class ModuleCatalogCardsTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // The package case chooses DA-X and the appendix case HD-X, so both must exist before
        // those cards look them up. DA-X also stands in the table from which the project card
        // draws its first code.
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmda SET MA_DA='DA-X', TEN_DA='Dự án X'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmhd SET HOP_DONG='HD-X', TEN_HD='Hợp đồng X'"));
        // The goods card's unit and group are required and name cards of their catalogs.
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblunit (NAME) VALUES ('Cái'), ('Tấn')"));
        // IGNORE lets the insert pass over names that already exist under a unique key.
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblinventorycat (NAME) VALUES ('Vật tư'), ('Thép')"));
    }

    // Puts a value into a control: a code lookup chooses its row, other edits take the text.
    static void put(TfrmModuleCard &ACard, const Input &AInput)
    {
        QWidget *w = ACard.Control(AInput.control);
        // In a helper ASSERT_NE leaves only the helper. The test is marked as failed but goes on
        // with the next input.
        ASSERT_NE(w, nullptr) << AInput.control.toStdString();
        // The kind of control decides the branch, not the prefix of its name: memTEN_PL on the
        // appendix card, for one, is reached with edit() in a later test. What is left after the
        // check box, memo and lookup branches is cast to TQorEdit unchecked, so a new kind of
        // control needs its own branch before the last one.
        const TQorCardField *field = ACard.Field(AInput.control);
        if (auto *check = qobject_cast<TQorCheckBox *>(w))
            check->setChecked(AInput.value == QLatin1String("1"));
        else if (auto *memo = qobject_cast<TQorMemo *>(w))
            memo->setPlainText(AInput.value);
        else if (field && TfrmModuleCard::IsCodeLookup(*field))
            choose(ACard, AInput.control, AInput.value);
        else
            static_cast<TQorEdit *>(w)->setText(AInput.value);
    }
    // A check box answers "1" or "0", the same form the inputs use, so the caller can compare
    // without knowing the control.
    static QString shownValue(TfrmModuleCard &ACard, const QString &AName)
    {
        if (auto *check = ACard.ControlAs<TQorCheckBox>(AName))
            return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return text(ACard, AName);
    }
};

TEST_F(ModuleCatalogCardsTest, EachCommandOfTheModuleFindsItsCard)
{
    // The eleven commands run from 231 to 241 without a gap. A command added to the module needs a
    // pair here to be covered.
    const std::pair<int, const char *> cards[] = {
        {231, "TfrmDMCBNVDetails"}, {232, "TfrmDMDADetails"},   {233, "TfrmDMNVDetails"}, {234, "TfrmDMHHDetails"},
        {235, "TfrmDMGTXLDetails"}, {236, "TfrmDMKHDetails"},   {237, "TfrmDMNBDetails"}, {238, "TfrmDMPLDetails"},
        {239, "TfrmDMHDDetails"},   {240, "TfrmDATADetails"},   {241, "TfrmDMKMDetails"}};
    for (const auto &[command, name] : cards) {
        // The table name is left empty, so the command alone has to lead to the class.
        TQorFormClass cls = GetFormCardClass(moduleDetails(command, QString()));
        // Stops the test before className() is called on a null class.
        ASSERT_NE(cls, nullptr) << command;
        EXPECT_STREQ(cls->className(), name);
        // Opened without a table, the card still writes its own.
        auto opened = open<TfrmModuleCard>(name, moduleDetails(command, QString()));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->CardDetails().TABLENAME, opened->StatementTable());
        EXPECT_EQ(opened->CardDetails().CardType, ctUnknown);
    }
}

// Each case takes four cards in turn: a new one that saves, one that reloads the row, the same one
// turned into a copy and saved, and a last one that deletes the copy. The steps build on each
// other, so the ids and message checks in between use ASSERT.
TEST_F(ModuleCatalogCardsTest, EveryCardProposesSavesReloadsCopiesAndDeletes)
{
    // Two spaces, to show that a field with only blanks is stored as NULL and not as spaces.
    const QString blank = QStringLiteral("  ");
    // The escaped backslash makes this the two characters \N, the form in which stored() reports
    // NULL.
    const QString null = QStringLiteral("\\N");
    // Blanks are not stored alike by all cards. The operations card writes an empty string for
    // PHONG_NV and NOTE, and the cost item card for NOTE, while the other blanks in the table
    // become NULL. The contract and data-entry cards are not listed, as they have tests of their
    // own.
    const CardCase cases[] = {
        {"TfrmDMCBNVDetails", 231, "dmcbnv", "edtMA_CBNV", "CNNV0001",
         {{"memTEN_CBNV", kTricky}, {"edtCHUC_VU", blank}, {"edtBO_PHAN", "Kỹ thuật"}, {"memDIA_CHI", ""}, {"edtMST", "0101"}},
         {{"MA_CBNV", "CNNV0001"}, {"TEN_CBNV", kTricky}, {"CHUC_VU", null}, {"BO_PHAN", "Kỹ thuật"}, {"DIA_CHI", null},
          {"MST", "0101"}},
         "CNNV0002"},
        // DA-X counts among the codes of the prefix, but DA000001 is still free.
        {"TfrmDMDADetails", 232, "dmda", "edtMA_DA", "DA000001",
         {{"memTEN_DA", "Nhà xưởng"}, {"memGHI_CHU", ""}},
         {{"MA_DA", "DA000001"}, {"TEN_DA", "Nhà xưởng"}, {"GHI_CHU", null}},
         "DA000002"},
        {"TfrmDMNVDetails", 233, "dmnv", "edtMA_NV", "",
         {{"edtMA_NV", "NV01"}, {"memTEN_NV", "Tạm ứng"}, {"edtPHONG_NV", ""}, {"memNOTE", ""}},
         {{"MA_NV", "NV01"}, {"TEN_NV", "Tạm ứng"}, {"PHONG_NV", ""}, {"NOTE", ""}},
         "NV01 - Copy"},
        {"TfrmDMHHDetails", 234, "dmhh", "edtMA_VLSPHH", "HH000001",
         {{"ebtDVT", "Cái"}, {"memTEN", kTricky}, {"ebtNHOM", "Vật tư"}, {"memNOTE", ""}},
         {{"MA_VLSPHH", "HH000001"}, {"DVT", "Cái"}, {"TEN", kTricky}, {"NHOM", "Vật tư"}, {"NOTE", null}},
         "HH000002"},
        {"TfrmDMGTXLDetails", 235, "dmct", "edtMA_CT", "CT000001",
         {{"memTEN_CT", "Gói móng"}, {"edtDU_AN", "DA-X"}, {"memNOTE", "ghi"}},
         {{"MA_CT", "CT000001"}, {"TEN_CT", "Gói móng"}, {"DU_AN", "DA-X"}, {"NOTE", "ghi"}},
         "CT000002"},
        {"TfrmDMKHDetails", 236, "dmkh", "edtMA_KH", "KH000001",
         {{"memTEN_KH", kTricky}, {"memDIA_CHI", ""}, {"edtCHUC_VU", "Giám đốc"}, {"edtMST", ""}, {"edtNGUOI_DD", "Bà An"},
          {"memNOTE", ""}},
         {{"MA_KH", "KH000001"}, {"TEN_KH", kTricky}, {"DIA_CHI", null}, {"CHUC_VU", "Giám đốc"}, {"MST", null},
          {"NGUOI_DD", "Bà An"}, {"NOTE", null}},
         "KH000002"},
        {"TfrmDMNBDetails", 237, "dmnb", "edtMA_NCC", "NB000001",
         {{"memTEN_NCC", "Công ty Thép"}, {"edtCHUC_VU", ""}, {"memDIA_CHI", "Huế"}, {"edtMST", "0309"},
          {"edtNGUOI_DD", ""}, {"memNOTE", ""}},
         {{"MA_NCC", "NB000001"}, {"TEN_NCC", "Công ty Thép"}, {"CHUC_VU", null}, {"DIA_CHI", "Huế"}, {"MST", "0309"},
          {"NGUOI_DD", null}, {"NOTE", null}},
         "NB000002"},
        {"TfrmDMPLDetails", 238, "dmpl", "edtMA_PL", "",
         {{"edtMA_PL", "PL1"}, {"memTEN_PL", kTricky}, {"edtGT_PL", "1500.5"}, {"memHOP_DONG", "HD-X"}, {"memGHI_CHU", ""}},
         {{"MA_PL", "PL1"}, {"TEN_PL", kTricky}, {"GT_PL", "1500.5000"}, {"HOP_DONG", "HD-X"}, {"GHI_CHU", null}},
         "PL1 - Copy"},
        {"TfrmDMKMDetails", 241, "dmkm", "edtMA_KM", "KM000001",
         {{"memTEN_KM", "Nhân công"}, {"memNOTE", ""}, {"chbINACTIVE", "0"}},
         {{"MA_KM", "KM000001"}, {"TEN_KM", "Nhân công"}, {"NOTE", ""}, {"INACTIVE", "0"}},
         "KM000002"},
    };
    for (const CardCase &c : cases) {
        // Adds the card's class name to each failure inside the loop, which otherwise would not
        // tell the cases apart.
        SCOPED_TRACE(c.cls);
        // Messages left by the previous card would fail the empty check of this one.
        sink.clear();
        auto fresh = card(c.cls, c.command, c.table);
        ASSERT_TRUE(fresh);
        // Has to be checked before the inputs go in, since a typed code overwrites the control.
        EXPECT_EQ(text(*fresh, c.codeControl), c.firstCode);
        for (const Input &input : c.inputs)
            put(*fresh, input);
        save(*fresh);
        ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
        const qint64 id = lastId(c.table);
        ASSERT_GT(id, 0);
        for (const Stored &s : c.stored)
            EXPECT_EQ(stored(c.table, s.column, id), s.value) << s.column.toStdString();
        EXPECT_EQ(stored(c.table, "STATUS_ID", id), "3");
        // A new row carries the signed-in user's stamp.
        EXPECT_EQ(stored(c.table, "USER_ID", id), "1");
        EXPECT_EQ(stored(c.table, "COMPANY_ID", id), "1");
        EXPECT_EQ(stored(c.table, "PERIOD_ID", id), "1");

        // A second card reads the row from the database, so the values compared below cannot be
        // left over from typing.
        auto loaded = card(c.cls, c.command, c.table, id);
        for (const Input &input : c.inputs) {
            // The two blanks were stored as NULL and come back as an empty text, which is what
            // trimming makes of the input.
            const QString expected = input.value.trimmed();
            const QString actual = shownValue(*loaded, input.control);
            // The value has three forms: typed as 1500.5, stored as 1500.5000 and shown with two
            // decimals as 1500.50.
            if (input.control == QLatin1String("edtGT_PL"))
                EXPECT_EQ(actual, "1500.50");
            else
                EXPECT_EQ(actual, expected) << input.control.toStdString();
        }
        // Starts as true so that the card has to change it; false afterwards tells the caller that
        // the card did the copying itself.
        bool useDefault = true;
        loaded->DoTranCardDetailsCopy(nullptr, useDefault);
        EXPECT_FALSE(useDefault);
        // The card no longer counts as editing the loaded row, so the save below adds a row
        // instead of overwriting the original.
        EXPECT_FALSE(loaded->IsEdit());
        EXPECT_EQ(text(*loaded, c.codeControl), c.copyCode);
        save(*loaded);
        ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
        const qint64 copyId = lastId(c.table);
        // A higher id proves that the copy was inserted as a row of its own.
        ASSERT_GT(copyId, id);
        EXPECT_EQ(stored(c.table, c.stored.front().column, copyId), c.copyCode);
        auto copy = card(c.cls, c.command, c.table, copyId);
        // The answer has to be waiting before DoDelete() is called, because the test cannot step
        // in while the call runs.
        sink.answer(6);
        EXPECT_TRUE(copy->TranCard()->DoDelete()) << messages().toStdString();
        EXPECT_EQ(count(c.table, QStringLiteral("ID = %1").arg(copyId)), 0);
        // The original must outlive its copy, which shows that the delete went by the copy's id.
        EXPECT_EQ(count(c.table, QStringLiteral("ID = %1").arg(id)), 1);
    }
}

TEST_F(ModuleCatalogCardsTest, TheOperationsCardChecksItsTypedCodeForDuplicates)
{
    cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmnv SET MA_NV='NV01', TEN_NV='Tạm ứng'"));
    auto operation = card("TfrmDMNVDetails", 233, "dmnv");
    edit(*operation, "edtMA_NV")->setText(QStringLiteral("NV01"));
    save(*operation);
    // The taken code is replaced by the typed code with a running number, and the save waits
    // for the user to confirm it.
    ASSERT_EQ(texts().size(), 1);
    // The new code is the typed NV01 with the four digits 0001 behind it.
    EXPECT_EQ(texts().front(), QStringLiteral("Mã \"NV01\" đã có trong CSDL, chương trình tạo mã mới là \"NV010001\""));
    EXPECT_EQ(text(*operation, "edtMA_NV"), "NV010001");
    // Only the row inserted at the start is there, so the first save changed the control but not
    // the table.
    EXPECT_EQ(count("dmnv", "TRUE"), 1);
    // Saving again without touching the code counts as the confirmation.
    save(*operation);
    EXPECT_EQ(count("dmnv", "MA_NV='NV010001'"), 1);

    // Neither the code nor the name of an operation is required.
    sink.clear();
    auto empty = card("TfrmDMNVDetails", 233, "dmnv");
    edit(*empty, "edtPHONG_NV")->setText(QStringLiteral("Kế toán"));
    save(*empty);
    EXPECT_TRUE(texts().isEmpty()) << messages().toStdString();
    // The missing code is stored as an empty string, not as NULL.
    EXPECT_EQ(count("dmnv", "MA_NV=''"), 1);
}

TEST_F(ModuleCatalogCardsTest, RequiredControlsAreRefusedAsEachCardMarksThem)
{
    // The appendix card needs its name and contract, not its code or value.
    auto appendix = card("TfrmDMPLDetails", 238, "dmpl");
    // Empties the value as well, so the save further down proves that a blank value does not block
    // it.
    edit(*appendix, "edtGT_PL")->clear();
    save(*appendix);
    EXPECT_EQ(count("dmpl", "TRUE"), 0);
    ASSERT_FALSE(texts().isEmpty());
    // Drops the refusal so that the next check sees only the second save.
    sink.clear();
    edit(*appendix, "memTEN_PL")->setText(QStringLiteral("Bổ sung"));
    choose(*appendix, "memHOP_DONG", QStringLiteral("HD-X"));
    save(*appendix);
    EXPECT_TRUE(texts().isEmpty()) << messages().toStdString();
    // Here a missing code becomes NULL, unlike on the operations card, and the emptied value below
    // becomes 0.
    EXPECT_EQ(stored("dmpl", "MA_PL", lastId("dmpl")), "\\N");
    EXPECT_EQ(stored("dmpl", "GT_PL", lastId("dmpl")), "0.0000");

    // A customer without a name is refused.
    sink.clear();
    auto customer = card("TfrmDMKHDetails", 236, "dmkh");
    edit(*customer, "edtCHUC_VU")->setText(QStringLiteral("Kế toán"));
    save(*customer);
    EXPECT_FALSE(texts().isEmpty());
    EXPECT_EQ(count("dmkh", "TRUE"), 0);
}

TEST_F(ModuleCatalogCardsTest, AnEditedRowKeepsItsStampAndIsMarkedStatusThreeAgain)
{
    // All stamp values differ from the 1 a new row gets for user, company and period, so a save
    // that stamped the row again would show.
    cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmkh SET MA_KH='KH000009', TEN_KH='Cũ', USER_ID=7, COMPANY_ID=8, "
                                       "STOCK_ID=5, PERIOD_ID=9, DEPARTMENT_ID=4, DBKEY='K', STATUS_ID=1"));
    const qint64 id = lastId("dmkh");
    auto customer = card("TfrmDMKHDetails", 236, "dmkh", id);
    memo(*customer, "memTEN_KH")->setPlainText(QStringLiteral("Mới"));
    save(*customer);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(stored("dmkh", "TEN_KH", id), "Mới");
    EXPECT_EQ(stored("dmkh", "STATUS_ID", id), "3");
    for (const auto &[column, value] : std::vector<std::pair<QString, QString>>{
             {"USER_ID", "7"}, {"COMPANY_ID", "8"}, {"STOCK_ID", "5"}, {"PERIOD_ID", "9"}, {"DEPARTMENT_ID", "4"}, {"DBKEY", "K"}})
        EXPECT_EQ(stored("dmkh", column, id), value) << column.toStdString();
}

TEST_F(ModuleCatalogCardsTest, AStoredPictureStaysWhenTheCardHoldsNone)
{
    // A small picture is encoded to PNG in memory, so the test needs no picture file.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    auto customer = card("TfrmDMKHDetails", 236, "dmkh");
    memo(*customer, "memTEN_KH")->setPlainText(QStringLiteral("Có ảnh"));
    ASSERT_TRUE(customer->PictureControl()->Assign(png));
    save(*customer);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    const qint64 id = lastId("dmkh");
    // The bytes are compared one for one: the card stores what it was given and does not encode it
    // again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PIC FROM dmkh WHERE ID=%1").arg(id)).toByteArray(), png);

    auto loaded = card("TfrmDMKHDetails", 236, "dmkh", id);
    EXPECT_TRUE(loaded->PictureControl()->HasPicture());
    screenshot(*loaded, QStringLiteral("module-customer-card.png"));
    // An emptied control does not empty the column. The name is changed in the same save to prove
    // that the row really was written while PIC stayed as it was.
    loaded->PictureControl()->Clear();
    memo(*loaded, "memTEN_KH")->setPlainText(QStringLiteral("Bỏ ảnh"));
    save(*loaded);
    EXPECT_EQ(stored("dmkh", "TEN_KH", id), "Bỏ ảnh");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PIC FROM dmkh WHERE ID=%1").arg(id)).toByteArray(), png);
}

TEST_F(ModuleCatalogCardsTest, TheGoodsCardKeepsUnitAndGroupForTheNextRow)
{
    auto goods = card("TfrmDMHHDetails", 234, "dmhh");
    edit(*goods, "ebtDVT")->setText(QStringLiteral("Tấn"));
    edit(*goods, "ebtNHOM")->setText(QStringLiteral("Thép"));
    memo(*goods, "memTEN")->setPlainText(QStringLiteral("Thép cuộn"));
    // Keeps the card open after the save, so that the next new row can be looked at in it.
    goods->RecordAndClose = false;
    save(*goods);
    ASSERT_TRUE(texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(text(*goods, "ebtDVT"), "Tấn");
    EXPECT_EQ(text(*goods, "ebtNHOM"), "Thép");
    EXPECT_EQ(text(*goods, "memTEN"), "");
    // The saved row took HH000001, so the next proposal is 2.
    EXPECT_EQ(text(*goods, "edtMA_VLSPHH"), "HH000002");
}

TEST_F(ModuleCatalogCardsTest, AnInactiveCostItemLoadsTickedAndSavesOne)
{
    cnn().ExecuteDirect(QStringLiteral("INSERT INTO dmkm SET MA_KM='KM000001', TEN_KM='Cũ', NOTE='', INACTIVE=1"));
    const qint64 id = lastId("dmkm");
    auto item = card("TfrmDMKMDetails", 241, "dmkm", id);
    EXPECT_TRUE(item->ControlAs<TQorCheckBox>(QStringLiteral("chbINACTIVE"))->isChecked());
    // Changes another field, so the tick has to survive a save that was not about it.
    memo(*item, "memNOTE")->setPlainText(QStringLiteral("ngừng"));
    save(*item);
    EXPECT_EQ(stored("dmkm", "INACTIVE", id), "1");
    EXPECT_EQ(stored("dmkm", "NOTE", id), "ngừng");
}

} // namespace
} // namespace moduletest
