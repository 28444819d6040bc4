// The goods card with its unit conversions and plans, on a company database made from the
// template with units 1 "Cái", 2 "Hộp" and 3 "Bộ", stores 1 and 2 and goods 1 to 9.
#include "catalogs/QorInventDetails.h"
#include "util/QorMessageTypes.h"
#include "catalogs/QorItemPlans.h"
#include "catalogs/QorItemUnitCalc.h"
#include "catalogs/QorUnitCalc.h"
#include "controls/QorEdit.h"
#include "controls/QorImage.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorStringGrid.h"
#include "db/QorCostItems.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorUnitRateGrid.h"
#include "support/StockSeed.h"
#include "support/VietnameseMarks.h"
#include "tests/catalogs/CatalogFixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace catalogtest {
namespace {

using namespace MsgType;

// Runs the goods card and the conversion card as a user would: controls are set by name, dialogs
// are answered by a script, and the result is read back with plain SQL past the cards. The stock
// seed and the goods group are written once for the suite, while the session values are put back
// before each test. Tests find their items by code, name or inserted ID, not by counting rows from
// an empty table.
class GoodsCardTest : public CatalogFixture
{
public:
    // The base set-up comes first, since the seed and the group are written to the database it
    // stands on.
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
        // newItem chooses group 1 on every card it opens, so this row has to exist before the
        // first test.
        Exec(QStringLiteral("INSERT INTO tblinventorycat (ID, NAME) VALUES (1, 'Bánh kẹo')"));
    }

protected:
    // These values are set again for every test because a test may change them: the on-hand test
    // ends with lrPackageMethod on. The two quantity decimals decide the expected conversion
    // names, such as "12.00\tCái = 1 Hộp".
    void SetUp() override
    {
        CatalogFixture::SetUp();
        QuantityDecimals = 2;
        SessionInfo[lrPackageMethod] = false;
        SessionInfo[lrAllowLocation] = false;
        SessionInfo[lrCostMethod] = 1; // the template's costing method, as the sign-in reads it
    }

    // Callers use the result without checking it, so AName has to be the name of a TQorEdit on
    // that card.
    static TQorEdit *edit(TfrmDescribedCard &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
    }
    // Picks a row by its ID through the box's lookup, so the tests do not depend on how typed text
    // is matched to a row.
    static void choose(TfrmDescribedCard &ACard, const char *AName, qint64 AID)
    {
        edit(ACard, AName)->SQLLookup()->SetID(AID);
    }

    // A new goods card with a name and the group filled in; every unit "Cái".
    std::unique_ptr<TfrmInventDetails> newItem(const QString &AName)
    {
        // Nothing is stored yet: the item gets its row only when the test saves the card. The code
        // is left as the card proposes it.
        auto card = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory));
        edit(*card, "edtNAME")->setText(AName);
        choose(*card, "ebtINVENTORYCAT_ID", 1);
        return card;
    }

    // Adds a conversion through the conversion dialog, which the user saves and closes.
    static void addConversion(TfrmInventDetails &ACard, qint64 AUnit2, const char *ARate)
    {
        // The script runs inside ShowUnitCalc, while the modal dialog is open, so capturing the
        // parameters by reference holds. The runner is declared before the scope that installs it
        // and so outlives it.
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            auto &dialog = static_cast<TfrmUnitCalc &>(ADialog);
            choose(dialog, "ebtUNIT2_ID", AUnit2);
            // The rate goes in as raw text, so a test can pass one written with the user's marks,
            // "0,125", or one the dialog must refuse, "1.2.3".
            dialog.Edit("edtRATE")->setText(QString::fromLatin1(ARate));
            save(dialog);
            // Saving a new conversion leaves the dialog open for another one, so without this the
            // modal call would not return.
            ADialog.reject();
        });
        ui::ScopedModalRunner scoped(runner);
        // The dialog ends by being rejected, so the call answers false even when the conversion
        // was saved. Callers that care look at ConversionCount or the stored rows instead. The
        // false passed in asks for a new conversion; true opens the row in focus.
        EXPECT_FALSE(ACard.ItemUnitCalc(true)->ShowUnitCalc(false, ACard.BaseUnitID(), AUnit2));
        // Trouble in the scripted dialog shows up here, as a failure of the calling test with the
        // runner's own text.
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    }

    // The stored conversions of an item: "NAME|RATE|UNIT_ID|UNIT2_ID|INDEX" by INDEX.
    static QStringList conversions(qint64 AItem)
    {
        // A row without an INDEX ends in a bare "|", as in "12.00\tCái = 1 Hộp|12.0000|1|2|". Rows
        // with the same INDEX follow by ID, so the one inserted later comes last.
        QStringList out;
        auto rows = ExecuteOrRaise(cnn(), QStringLiteral("SELECT NAME, RATE, UNIT_ID, UNIT2_ID, `INDEX` FROM tblunitcalc "
                                                         "WHERE ITEM_ID = %1 ORDER BY `INDEX`, ID")
                                              .arg(AItem));
        // All five values go in through one arg call, which replaces the marks in a single pass,
        // so a "%1" inside a name would stay as it is.
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rows->FieldByName(QStringLiteral("NAME")).AsString(),
                            rows->FieldByName(QStringLiteral("RATE")).AsString(),
                            rows->FieldByName(QStringLiteral("UNIT_ID")).AsString(),
                            rows->FieldByName(QStringLiteral("UNIT2_ID")).AsString(),
                            rows->FieldByName(QStringLiteral("INDEX")).AsString());
        return out;
    }

    // Everything stored of an item but the times of its stamp.
    static QString storedItem(qint64 AItem)
    {
        // CONCAT_WS leaves out null columns, so the text has no fixed number of fields and is only
        // good for comparing with another result of this query. The picture takes part as its MD5,
        // which keeps a failure message short, and an item without one shows "no picture".
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', NAME, CODE, CODEMAKER, KIND_ID, UNIT_ID, UNIT2_ID, "
                                     "PURCHASEUNIT_ID, SALEUNIT_ID, INVENTORYCAT_ID, PURCHASEPRICE, SALEPRICE, RETAILPRICE, "
                                     "PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, TAX_ID, "
                                     "MIN_IN_STOCK, MAXRECEIVE, DAYBEFOREXPIRED, NOTE, INACTIVE, ISEXPENSEOBJECT, "
                                     "IFNULL(MD5(PIC), 'no picture')) FROM tblinventory WHERE ID = %1")
                          .arg(AItem))
            .toString();
    }
    static QString storedPlans(qint64 AItem)
    {
        // GROUP_CONCAT gives null when there are no rows, and that would turn the whole CONCAT
        // null; with IFNULL an item without plans reads "0:". The count stands in front, so it is
        // compared even if the server cuts a long list at its length limit.
        return Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(CONCAT_WS('|', ID, POSTEDDATE, "
                                     "IFNULL(EMPLOYEE_ID, 'null'), QTY_INPUT, AMOUNT_INPUT, QTY_OUTPUT, AMOUNT_OUTPUT) "
                                     "ORDER BY ID), '')) FROM tblitemplan WHERE ITEM_ID = %1")
                          .arg(AItem))
            .toString();
    }

    // A picture file's bytes: a PNG of the size given, filled up to ABytes with bytes after its
    // end, which readers of the picture pass over.
    static QByteArray pictureBytes(int ABytes, QSize ASize = QSize(64, 48))
    {
        // The size is exact only when ABytes is larger than the encoded PNG. With 0, or anything
        // smaller than the PNG, the plain PNG comes back unpadded.
        QImage image(ASize, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        QPainter painter(&image);
        // Half the width and half the height, so 32 by 24 of the usual 64 by 48: a yellow corner
        // on blue that makes the picture recognisable in a screenshot.
        painter.fillRect(QRect(QPoint(0, 0), ASize / 2), QColor(250, 200, 40));
        // Painting is finished before the image is encoded below.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The padding goes after the finished PNG and makes up just the difference, so asking for
        // 16777215 gives a file of exactly that length.
        if (ABytes > bytes.size())
            bytes.append(QByteArray(ABytes - int(bytes.size()), '\x5a'));
        return bytes;
    }
};

// One item is followed through its whole life: conversions and a plan held by the card, one save
// that writes them all, reopening, a save without changes, removal of a conversion and repair of
// the base one. Each stage builds on the rows the stage before left, so the steps cannot be
// reordered.
TEST_F(GoodsCardTest, AnItemIsSavedWithItsConversionsAndPlanInOneSaveAndReloadsEqual)
{
    auto card = newItem(QStringLiteral("Bánh quy O'B\\x bơ sữa"));
    // Read before the save, because a saved new card moves on to the next item and shows another
    // code. The name above holds an apostrophe and a backslash, which would break or alter a
    // statement that did not escape them.
    const QString code = edit(*card, "edtCODE")->text();
    EXPECT_FALSE(code.isEmpty());
    // The defaults of a new item: kind 1, unit "Cái" everywhere, the template's accounts.
    EXPECT_EQ(edit(*card, "ebtKind_ID")->SQLLookup()->ID(), 1);
    for (const char *unit : {"ebtUnit_ID", "ebtUnit2_ID", "ebtPURCHASEUNIT_ID", "ebtSALEUNIT_ID"})
        EXPECT_EQ(edit(*card, unit)->SQLLookup()->ID(), 1) << unit;
    EXPECT_EQ(edit(*card, "ebtPURCHASEACCOUNT_ID")->SQLLookup()->ID(), 6);
    EXPECT_EQ(edit(*card, "ebtSALERETURNACCOUNT_ID")->SQLLookup()->ID(), 11);

    addConversion(*card, 2, "12");
    addConversion(*card, 3, "6");
    EXPECT_EQ(card->ItemUnitCalc(false)->ConversionCount(), 2);
    // Until the item has an ID its conversions live only in the card. None may wait in the table
    // under a null or zero item, where they would stay behind if the card were closed unsaved.
    EXPECT_EQ(count(QStringLiteral("tblunitcalc"), QStringLiteral("ITEM_ID IS NULL OR ITEM_ID = 0")), 0);
    // The units are chosen after their conversions were added; a unit that differs from the base
    // unit and has no conversion makes the save ask for one.
    choose(*card, "ebtUnit2_ID", 2);
    choose(*card, "ebtPURCHASEUNIT_ID", 2);
    choose(*card, "ebtSALEUNIT_ID", 3);
    // Typed with a thousands mark: "1,250.5" is stored as 1250.5000 and shown as 1250.50 when the
    // card is opened again.
    edit(*card, "edtSALEPRICE")->setText(QStringLiteral("1,250.5"));
    edit(*card, "edtDAYBEFOREXPIRED")->setText(QStringLiteral("30"));
    TfrmItemPlans *plans = card->ItemPlans(true);
    plans->edtYear->setText(QStringLiteral("2025"));
    // Column 1 of row 1 is January's planned input. MonthCellDone stands for leaving the cell and
    // spreads the month over its days: 310 over 31 days is 10 a day, which is what Value gives for
    // 31 January.
    plans->sgdMonthPlan->SetCells(1, 1, QStringLiteral("310"));
    plans->MonthCellDone(1, 1);
    EXPECT_DOUBLE_EQ(plans->Value(1, 31, 1), 10);

    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE CODE = '%1'").arg(code)).toLongLong();
    // The seed holds goods 1 to 9, so a larger ID shows that a new row was made. It is an
    // assertion because everything after it reads by this ID.
    ASSERT_GT(id, 9);
    EXPECT_EQ(stored(QStringLiteral("tblinventory"), QStringLiteral("NAME"), id), QStringLiteral("Bánh quy O'B\\x bơ sữa"));
    EXPECT_EQ(stored(QStringLiteral("tblinventory"), QStringLiteral("CODEMAKER"), id), QStringLiteral("\\N"));
    EXPECT_EQ(stored(QStringLiteral("tblinventory"), QStringLiteral("SALEPRICE"), id), QStringLiteral("1250.5000"));
    EXPECT_EQ(stored(QStringLiteral("tblinventory"), QStringLiteral("COMPANY_ID"), id), QStringLiteral("1"));
    // The two conversions in the order entered, then the base unit's own conversion.
    EXPECT_EQ(conversions(id), (QStringList{QStringLiteral("12.00\tCái = 1 Hộp|12.0000|1|2|1"),
                                            QStringLiteral("6.00\tCái = 1 Bộ|6.0000|1|3|2"),
                                            QStringLiteral("1.00\tCái = 1 Cái|1.0000|1|1|3")}));
    // One row for each day of January 2025 with 10 on each, together the 310 typed for the month,
    // and no employee on any of them.
    EXPECT_EQ(count(QStringLiteral("tblitemplan"), QStringLiteral("ITEM_ID = %1 AND QTY_INPUT = 10 AND EMPLOYEE_ID IS NULL "
                                                                 "AND POSTEDDATE BETWEEN '2025-01-01' AND '2025-01-31'")
                                                      .arg(id)),
              31);

    // Opened again, the card shows what was saved.
    const QString item = storedItem(id);
    // The plan text includes the rows' own IDs, so a later save that deleted the plans and
    // inserted equal ones would be noticed.
    const QString itemPlans = storedPlans(id);
    auto again = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory), id);
    EXPECT_EQ(edit(*again, "edtNAME")->text(), QStringLiteral("Bánh quy O'B\\x bơ sữa"));
    EXPECT_EQ(edit(*again, "ebtUnit2_ID")->SQLLookup()->ID(), 2);
    EXPECT_EQ(edit(*again, "ebtPURCHASEUNIT_ID")->SQLLookup()->ID(), 2);
    EXPECT_EQ(edit(*again, "ebtSALEUNIT_ID")->SQLLookup()->ID(), 3);
    EXPECT_EQ(edit(*again, "edtSALEPRICE")->text(), QStringLiteral("1250.50"));
    TfrmCustomItemUnitCalc *grid = again->ItemUnitCalc(true);
    EXPECT_EQ(grid->ConversionCount(), 3);
    EXPECT_EQ(grid->grdGroups->Cells(TfrmCustomItemUnitCalc::colName, 1), QStringLiteral("12.00\tCái = 1 Hộp"));
    TfrmItemPlans *loadedPlans = again->ItemPlans(true);
    // The year is set before loading because it decides which plans are read. The 31 stored days
    // of 10 add up to the month's 310.00 again.
    loadedPlans->edtYear->setText(QStringLiteral("2025"));
    loadedPlans->DoLoadData();
    EXPECT_EQ(loadedPlans->sgdMonthPlan->DisplayText(1, 1), QStringLiteral("310.00"));
    EXPECT_DOUBLE_EQ(loadedPlans->Value(1, 15, 1), 10);

    // Saved again without a change: nothing stored changes.
    again->DoDirty(nullptr, true);
    save(*again);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(storedItem(id), item);
    EXPECT_EQ(storedPlans(id), itemPlans);
    // The base unit's own conversion is in the table by now, and saving must not add it a second
    // time.
    EXPECT_EQ(conversions(id).size(), 3);

    // A conversion removed from the grid is removed from the database; the base unit's own
    // conversion cannot be removed.
    sink.answer(kYes);
    // RemoveSelected works on the row in focus. The check of unit 3 that follows is an assertion,
    // so that a grid in another order stops the test before the wrong conversion is removed.
    grid->grdGroups->FocusCell(TfrmCustomItemUnitCalc::colName, 2);
    ASSERT_EQ(grid->grdGroups->Cells(TfrmCustomItemUnitCalc::colUnit2, 2), QStringLiteral("3"));
    grid->RemoveSelected();
    EXPECT_EQ(texts().value(0), QStringLiteral("Bạn có muốn gỡ bỏ đơn vị quy đổi \"6.00\tCái = 1 Bộ\" không?"));
    // The removal reaches the database at once, without a save of the card, and closes the gap in
    // the numbering: the base conversion moves from INDEX 3 to 2.
    EXPECT_EQ(conversions(id), (QStringList{QStringLiteral("12.00\tCái = 1 Hộp|12.0000|1|2|1"),
                                            QStringLiteral("1.00\tCái = 1 Cái|1.0000|1|1|2")}));
    sink.clear();
    // After the removal the base conversion has moved up to row 2. No answer is queued this time,
    // since the refusal comes as a plain message and not as a question.
    grid->grdGroups->FocusCell(TfrmCustomItemUnitCalc::colName, 2);
    grid->RemoveSelected();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn không được xóa đơn vị quy đổi cơ sở bắt buộc \"1.00\tCái = 1 Cái\".")});
    EXPECT_EQ(conversions(id).size(), 2);

    // The identity row deleted behind the card's back comes back with the next save.
    Exec(QStringLiteral("DELETE FROM tblunitcalc WHERE ITEM_ID = %1 AND UNIT_ID = UNIT2_ID").arg(id));
    sink.clear();
    // The item was saved with sale unit 3, whose conversion has just been removed. Unit 2 still
    // has one, so this save has nothing to ask for.
    choose(*again, "ebtSALEUNIT_ID", 2);
    save(*again);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // It takes the number after the rows this save inserted: none.
    EXPECT_EQ(conversions(id).last(), QStringLiteral("1.00\tCái = 1 Cái|1.0000|1|1|1"));
}

// A purchase unit without a conversion stops the save midway, when the card has already opened a
// dialog. The test holds that neither the item nor a conversion is written then, and that the same
// card can be saved once the rate is given.
TEST_F(GoodsCardTest, AMissingConversionRefusesTheSaveOnItsPageWithNothingWritten)
{
    auto card = newItem(QStringLiteral("Kẹo dừa"));
    // The base unit is still "Cái" (1), so buying by the "Hộp" (2) needs a rate that nobody has
    // entered.
    choose(*card, "ebtPURCHASEUNIT_ID", 2);
    // The condition 1 holds for every row, so the whole table is counted and a half-written item
    // would show even without its name.
    const int before = count(QStringLiteral("tblinventory"), QStringLiteral("1"));
    const int conversionsBefore = count(QStringLiteral("tblunitcalc"), QStringLiteral("1"));
    // The dialog asks for the purchase unit's conversion; the user closes it without saving.
    ui::ScriptedModalRunner runner;
    QString asked;
    runner.then([&](QDialog &ADialog) {
        auto &dialog = static_cast<TfrmUnitCalc &>(ADialog);
        // Read while the dialog is open, as the script is the only place that has it. The base
        // unit stands left, the unit without a rate right.
        asked = dialog.Edit("ebtUNIT_ID")->text() + u'>' + dialog.Edit("ebtUNIT2_ID")->text();
        ADialog.reject();
    });
    {
        // The inner block takes this runner away again before addConversion below installs one of
        // its own.
        ui::ScopedModalRunner scoped(runner);
        save(*card);
    }
    EXPECT_EQ(asked, QStringLiteral("Cái>Hộp"));
    // The card turns to the page that holds the unit at fault, so the user sees what to correct.
    EXPECT_EQ(card->tabThuoctinh()->currentIndex(), TfrmInventDetails::pgPurchase);
    EXPECT_EQ(count(QStringLiteral("tblinventory"), QStringLiteral("1")), before);
    EXPECT_EQ(count(QStringLiteral("tblunitcalc"), QStringLiteral("1")), conversionsBefore);

    // Saved in the dialog, the conversion joins the grid and the next save goes through.
    addConversion(*card, 2, "24");
    // Drops whatever the refused save reported, so the next check sees only the messages of the
    // second save.
    sink.clear();
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE NAME = 'Kẹo dừa'")).toLongLong();
    EXPECT_EQ(conversions(id), (QStringList{QStringLiteral("24.00\tCái = 1 Hộp|24.0000|1|2|1"),
                                            QStringLiteral("1.00\tCái = 1 Cái|1.0000|1|1|2")}));
    // The card is ready for the next item: the group, units and accounts stay, the code is new.
    EXPECT_TRUE(edit(*card, "edtNAME")->text().isEmpty());
    EXPECT_EQ(edit(*card, "ebtINVENTORYCAT_ID")->SQLLookup()->ID(), 1);
    EXPECT_EQ(edit(*card, "ebtPURCHASEUNIT_ID")->SQLLookup()->ID(), 2);
    // The saved item keeps its code, so the card has to propose another one or the next save would
    // bring a second item under it.
    EXPECT_NE(edit(*card, "edtCODE")->text(), stored(QStringLiteral("tblinventory"), QStringLiteral("CODE"), id));
}

// Rice counted by the "Cái" with 25 to the "Hộp", saved; the next new item on the same card is
// counted by the "Bộ" alone and is stored with its own base conversion only, and its grid shows
// nothing of the rice.
TEST_F(GoodsCardTest, TheNextNewItemDoesNotTakeTheConversionsOfTheOneBefore)
{
    auto card = newItem(QStringLiteral("Gạo tám thơm"));
    addConversion(*card, 2, "25");
    choose(*card, "ebtUnit2_ID", 2);
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 rice = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE NAME = 'Gạo tám thơm'")).toLongLong();
    // The "Hộp" at 25 and the base conversion that the save adds.
    EXPECT_EQ(conversions(rice).size(), 2);

    // The save has already turned the card to the next new item. Rows still in the grid here would
    // be stored with that item as well.
    EXPECT_EQ(card->ItemUnitCalc(true)->ConversionCount(), 0);
    edit(*card, "edtNAME")->setText(QStringLiteral("Bút bi"));
    // The group is not chosen again, since the card keeps it from one new item to the next; only
    // the name and these units differ.
    for (const char *unit : {"ebtUnit_ID", "ebtUnit2_ID"})
        choose(*card, unit, 3);
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 pen = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE NAME = 'Bút bi'")).toLongLong();
    // A larger ID shows that the pen got a row of its own and did not overwrite the rice.
    ASSERT_GT(pen, rice);
    EXPECT_EQ(conversions(pen), QStringList{QStringLiteral("1.00\tBộ = 1 Bộ|1.0000|3|3|1")});
    EXPECT_EQ(conversions(rice).size(), 2);
}

// The original is written with SQL, not through a card, so the conversions and plans of the copy
// can only come from what is stored.
TEST_F(GoodsCardTest, ACopyTakesTheConversionsAndPlansOfTheItemCopied)
{
    const qint64 item = insert(QStringLiteral("INSERT INTO tblinventory SET CODE='CP1', NAME='Trà xanh', INVENTORYCAT_ID=1, "
                                              "KIND_ID=1, UNIT_ID=1, UNIT2_ID=3, PURCHASEUNIT_ID=1, SALEUNIT_ID=1, COS_ID=1, "
                                              "PURCHASEACCOUNT_ID=6, COSACCOUNNT_ID=10, INCOMEACCOUNT_ID=9, "
                                              "SALERETURNACCOUNT_ID=11"));
    // The names hold a real tab between rate and unit, as the card writes them. One arg call fills
    // every %1.
    Exec(QStringLiteral("INSERT INTO tblunitcalc (NAME, ITEM_ID, RATE, UNIT_ID, UNIT2_ID, `INDEX`) VALUES "
                        "('10.00\tCái = 1 Bộ', %1, 10, 1, 3, 1), ('1.00\tCái = 1 Cái', %1, 1, 1, 1, 2)")
             .arg(item));
    Exec(QStringLiteral("INSERT INTO tblitemplan (ITEM_ID, POSTEDDATE, QTY_OUTPUT) VALUES (%1, '%2-07-01', 3)")
             .arg(item)
             .arg(QDate::currentDate().year()));
    auto card = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory), item);
    // The open card becomes an unsaved copy: the name gets " - Copy" added, and the row is made
    // only by the save below.
    card->CardButtons()->ClickButton(cbtNewEasy);
    EXPECT_EQ(edit(*card, "edtNAME")->text(), QStringLiteral("Trà xanh - Copy"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 copy = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE NAME = 'Trà xanh - Copy'")).toLongLong();
    ASSERT_GT(copy, item);
    // The copy brings its base conversion along at INDEX 2, and the save does not add another. The
    // plan checked next has to come across with its quantity too.
    EXPECT_EQ(conversions(copy), (QStringList{QStringLiteral("10.00\tCái = 1 Bộ|10.0000|1|3|1"),
                                              QStringLiteral("1.00\tCái = 1 Cái|1.0000|1|1|2")}));
    EXPECT_EQ(count(QStringLiteral("tblitemplan"), QStringLiteral("ITEM_ID = %1 AND QTY_OUTPUT = 3").arg(copy)), 1);
    // The original still has both conversions, so they were copied and not moved to the new item.
    EXPECT_EQ(conversions(item).size(), 2);
}

// The same item is used for both halves: the largest picture is stored first, so the refused one
// has something it must leave in place.
TEST_F(GoodsCardTest, ThePictureRoundTripsAtItsLargestAndALargerOneIsRefusedBeforeSending)
{
    // The limit is 16777215 bytes. The small PNG is padded up to exactly that, which tests the
    // length without the time a really large image would take to encode.
    const QByteArray largest = pictureBytes(int(TfrmInventDetails::kPictureColumnLimit));
    auto card = newItem(QStringLiteral("Ảnh lớn"));
    ASSERT_TRUE(card->imgPIC->Assign(largest));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE NAME = 'Ảnh lớn'")).toLongLong();
    // Length and checksum are worked out by the server. The length alone would show a picture cut
    // short, the MD5 one whose bytes were changed on the way.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LENGTH(PIC) FROM tblinventory WHERE ID = %1").arg(id)).toLongLong(),
              largest.size());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MD5(PIC) FROM tblinventory WHERE ID = %1").arg(id)).toString(),
              QString::fromLatin1(QCryptographicHash::hash(largest, QCryptographicHash::Md5).toHex()));

    auto again = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory), id);
    // The padding comes back too, so the card keeps the bytes of the file and does not encode the
    // picture anew.
    EXPECT_EQ(again->imgPIC->PictureBytes(), largest);
    EXPECT_TRUE(again->tabThuoctinh()->isTabVisible(TfrmInventDetails::pgPicture));

    // One byte more than the column holds: refused with a message, no statement sent.
    QStringList sent;
    // The item exists already, so a save that went ahead would send an UPDATE. Only the first 40
    // characters are kept, because the whole statement could carry megabytes of picture into a
    // failure message.
    cnn().Native().SetObserver([&](const QString &ASQL) {
        if (ASQL.contains(QStringLiteral("tblinventory")) && ASQL.startsWith(QStringLiteral("UPDATE")))
            sent << ASQL.left(40);
    });
    // The picture box itself accepts the extra byte; it is the save that refuses it.
    ASSERT_TRUE(again->imgPIC->Assign(pictureBytes(int(TfrmInventDetails::kPictureColumnLimit) + 1)));
    save(*again);
    // The observer writes into a local list, so it is taken off before the test goes on to its own
    // queries and before that list goes out of scope.
    cnn().Native().SetObserver({});
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'\n').toStdString();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("16777215 bytes"))) << texts().first().toStdString();
    // The refusal leaves the earlier picture stored at its full length.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LENGTH(PIC) FROM tblinventory WHERE ID = %1").arg(id)).toLongLong(),
              largest.size());

    // The packet limit of the server counts the statement as well as the picture.
    struct
    {
        // A picture of 16777215 bytes is one byte short of a 16 MB packet (16777216), yet with a
        // statement of 2000 bytes it does not fit. The last two cases sit on the edge: 1000 and
        // 2000 just fit 4024, and one more statement byte does not, so room is kept beyond the
        // plain sum of 3000.
        qint64 picture, statement, packet;
        bool fits;
    } cases[] = {{16777215, 2000, 64 * 1024 * 1024, true},
                 {16777215, 2000, 16 * 1024 * 1024, false},
                 {1000, 2000, 4024, true},
                 {1000, 2001, 4024, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TfrmInventDetails::PictureFitsPacket(c.picture, c.statement, c.packet), c.fits) << c.picture << ' ' << c.packet;
}

TEST_F(GoodsCardTest, APictureUntouchedIsKeptAReplacedOneStoredAClearedOneEmptied)
{
    const QByteArray first = pictureBytes(0);
    // Another size gives other bytes, so the replaced picture cannot be mistaken for the first.
    const QByteArray second = pictureBytes(0, QSize(30, 30));
    auto card = newItem(QStringLiteral("Hàng có ảnh"));
    card->imgPIC->Assign(first);
    save(*card);
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE NAME = 'Hàng có ảnh'")).toLongLong();
    // Asks the database afresh at every call. A null column reads as the word NULL, which keeps it
    // apart from an empty picture. HEX writes capitals, hence the toUpper on the expected side.
    const auto storedPicture = [&] {
        return Scalar(QStringLiteral("SELECT IFNULL(HEX(PIC), 'NULL') FROM tblinventory WHERE ID = %1").arg(id)).toString();
    };
    EXPECT_EQ(storedPicture(), QString::fromLatin1(first.toHex().toUpper()));

    auto again = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory), id);
    // Changing another field gives the save something to write while the picture is left alone;
    // the stored bytes must come through unchanged.
    edit(*again, "edtNAME2")->setText(QStringLiteral("Tên khác"));
    save(*again);
    EXPECT_EQ(storedPicture(), QString::fromLatin1(first.toHex().toUpper()));
    // A card opened on a stored item stays on it after saving, unlike a new one, so the next steps
    // go on with the same row.
    again->imgPIC->Assign(second);
    save(*again);
    EXPECT_EQ(storedPicture(), QString::fromLatin1(second.toHex().toUpper()));
    sink.answer(kYes);
    // Clearing asks first, and the answer queued above agrees. The question is then dropped from
    // the record, so the last check sees only what the save reports.
    again->imgPIC->AskAndClear();
    sink.clear();
    save(*again);
    // A cleared picture is stored as an empty value, not as null, which would have read "NULL"
    // here.
    EXPECT_EQ(storedPicture(), QString());
    EXPECT_FALSE(again->tabThuoctinh()->isTabVisible(TfrmInventDetails::pgPicture));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

TEST_F(GoodsCardTest, TheOnHandGridListsTheStoresWithABalanceAndTheirTotal)
{
    // Item 4: 6 received in store 1, 3 in store 2 less 3 issued there; item 5 has no receipt.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, POSTEDDATE, STATUS_ID) VALUES "
                        "(41, 'N41', 1, 1, '2025-02-01', 3), (42, 'X42', 1, 1, '2025-02-03', 3)"));
    // Debit account 6 brings goods in and credit account 6 takes them out. Store 1 has 6 + 1234.5
    // = 1240.5; store 2 has 3 - 3 = 0 and gets no row.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (41, 4, 1, 6, 100, 1, 6, 4), (41, 4, 1, 3, 100, 2, 6, 4), "
                        "(42, 4, 1, 3, 100, 2, 10, 6), (41, 4, 1, 1234.5, 100, 1, 6, 4)"));
    auto card = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory), 4);
    QTableWidget *grid = card->vleOnhands;
    ASSERT_EQ(grid->columnCount(), 2);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("K1"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1,240.50"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("KHO"));
    // The total has no row of its own: it stands as the heading of the quantity column. With one
    // store left it equals that store's balance.
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("1,240.50"));

    // Refreshed after the last of store 1 went out: no row of the earlier fill stays.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (42, 4, 1, 1240.5, 100, 1, 10, 6), "
                        "(41, 4, 1, 2, 100, 2, 6, 4)"));
    // The rows above were written behind the open card, so it has to read them again. Store 1 is
    // now 1240.5 - 1240.5 = 0 and store 2 is 0 + 2 = 2, which swaps the single row from K1 to K2.
    card->CardButtons()->ClickButton(cbtRefresh);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("K2"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("2.00"));

    // With lots kept, the lot has a column of its own.
    SessionInfo[lrPackageMethod] = true;
    // The setting is read when the grid is filled, not when the card is opened, so the same card
    // changes its columns. The lot goes between the store and the quantity.
    card->DoShowOnHands();
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("LÔ"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

// Here the conversion card works alone on a stored item, so each save writes to the table directly
// instead of into the grid of a goods card.
TEST_F(GoodsCardTest, TheConversionCardDescribesTheRateAndRefusesWhatCannotBe)
{
    const qint64 item = insert(QStringLiteral("INSERT INTO tblinventory SET CODE='C1', NAME='Sữa hộp', UNIT_ID=1, UNIT2_ID=1"));
    TQorCardDetails cd = details(ctUnitCalc, QStringLiteral("tblunitcalc"));
    auto card = open<TfrmUnitCalc>("TfrmUnitCalc", cd);
    choose(*card, "ebtITEM_ID", item);
    choose(*card, "ebtUNIT_ID", 1);
    choose(*card, "ebtUNIT2_ID", 2);
    card->Edit("edtRATE")->setText(QStringLiteral("12"));
    // The text follows the units and the rate before anything is saved, and the same words become
    // the stored name.
    EXPECT_EQ(card->Label1->text(), QStringLiteral("(12.00\tCái = 1 Hộp)"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // The last field is empty: a conversion written by this card gets no INDEX, while those saved
    // with an item are numbered.
    EXPECT_EQ(conversions(item), QStringList{QStringLiteral("12.00\tCái = 1 Hộp|12.0000|1|2|")});

    struct
    {
        // Both cases keep the item and base unit from the save before. The first repeats the unit
        // already converted, with another rate; the second converts "Cái" to itself at 2, where
        // only 1 makes sense.
        qint64 unit2;
        const char *rate;
        QString message;
    } refused[] = {{2, "10", QStringLiteral("Đơn vị quy đổi \"Hộp\" đã có.")},
                   {1, "2", QStringLiteral("Nếu cùng đơn vị đo thì hệ số phải = 1.")}};
    for (const auto &r : refused) {
        // Cleared for each case, so the comparison below holds exactly one message, that of this
        // refusal.
        sink.clear();
        choose(*card, "ebtUNIT2_ID", r.unit2);
        card->Edit("edtRATE")->setText(QString::fromLatin1(r.rate));
        save(*card);
        EXPECT_EQ(texts(), QStringList{r.message});
    }
    EXPECT_EQ(conversions(item).size(), 1);
    // The same unit at rate 1 is accepted.
    sink.clear();
    // Only the rate changes: the last refused case left "Cái" chosen on both sides.
    card->Edit("edtRATE")->setText(QStringLiteral("1"));
    save(*card);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(conversions(item).size(), 2);
}

// Under ',' for decimals and '.' for thousands a rate is typed, shown and stored as the number
// boxes read it, on both roads: a new item's conversions wait in its grid for the item's save, a
// stored item's are written by the card. "1.2.3" is no rate (never 123); 0,125 keeps its three
// decimals (shown with two it came back 0,13, and was written 0.13).
TEST_F(GoodsCardTest, ARateIsTypedShownAndStoredWithTheUsersMarks)
{
    // Made before any card is opened and kept until the test ends, so every number box below works
    // with these marks.
    const qortest::VietnameseMarks marks(true);
    auto card = newItem(QStringLiteral("Kẹo dừa non"));
    const QString code = edit(*card, "edtCODE")->text();
    addConversion(*card, 2, "0,125");
    sink.answer(1).answer(kNo); // OK to the refusal, then No: the card closes unsaved
    addConversion(*card, 3, "1.2.3");
    // The expected text is built by the same function for every refusal here, so only the number
    // typed differs.
    EXPECT_EQ(texts().value(0), RefusedNumberText(QStringLiteral("1.2.3")));
    TfrmCustomItemUnitCalc *grid = card->ItemUnitCalc(false);
    EXPECT_EQ(grid->ConversionCount(), 1);
    // The row opened again shows the rate as it was typed.
    QString shown;
    {
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            shown = static_cast<TfrmUnitCalc &>(ADialog).Edit("edtRATE")->text();
            ADialog.reject();
        });
        ui::ScopedModalRunner scoped(runner);
        // The row has to be in focus first, because true opens the focused conversion; the two
        // zeros name no units.
        grid->grdGroups->FocusCell(TfrmCustomItemUnitCalc::colName, 1);
        grid->ShowUnitCalc(true, 0, 0);
    }
    EXPECT_EQ(shown, QStringLiteral("0,125"));
    sink.clear();
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE CODE = '%1'").arg(code)).toLongLong();
    // The name is text for the user, rounded to two decimals with the user's marks, so 0,125 reads
    // "0,13". The rate column keeps 0.1250 and is what the item is reckoned with.
    EXPECT_EQ(conversions(id), (QStringList{QStringLiteral("0,13\tCái = 1 Hộp|0.1250|1|2|1"),
                                            QStringLiteral("1,00\tCái = 1 Cái|1.0000|1|1|2")}));

    // A stored item's conversion: "1.2.3" refused with nothing written, "2,5" stored as 2.5 and
    // shown with the column's four decimals when the card is opened again.
    TQorCardDetails cd = details(ctUnitCalc, QStringLiteral("tblunitcalc"));
    auto conversion = open<TfrmUnitCalc>("TfrmUnitCalc", cd);
    choose(*conversion, "ebtITEM_ID", id);
    choose(*conversion, "ebtUNIT_ID", 1);
    choose(*conversion, "ebtUNIT2_ID", 3);
    // With '.' for thousands "2.5" is not two and a half, and "2,5,0" has two decimal marks. Each
    // must be refused rather than read as some other number.
    for (const char *typed : {"1.2.3", "2.5", "2,5,0"}) {
        sink.clear();
        conversion->Edit("edtRATE")->setText(QString::fromLatin1(typed));
        save(*conversion);
        EXPECT_EQ(texts(), QStringList{RefusedNumberText(QString::fromLatin1(typed))}) << typed;
    }
    // Still the two conversions saved with the item: none of the three refused rates left a row.
    EXPECT_EQ(conversions(id).size(), 2);
    sink.clear();
    conversion->Edit("edtRATE")->setText(QStringLiteral("2,5"));
    EXPECT_EQ(conversion->Label1->text(), QStringLiteral("(2,50\tCái = 1 Bộ)"));
    save(*conversion);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // Looked for anywhere in the list, because this row has no INDEX and so does not come after
    // the numbered ones.
    EXPECT_TRUE(conversions(id).contains(QStringLiteral("2,50\tCái = 1 Bộ|2.5000|1|3|"))) << conversions(id).join(u' ').toStdString();
    const qint64 row = Scalar(QStringLiteral("SELECT ID FROM tblunitcalc WHERE ITEM_ID = %1 AND UNIT2_ID = 3").arg(id)).toLongLong();
    auto again = open<TfrmUnitCalc>("TfrmUnitCalc", cd, row);
    // A stored rate comes back with the four decimals of its column, unlike the row waiting in the
    // grid above, which showed "0,125" as typed.
    EXPECT_EQ(again->Edit("edtRATE")->text(), QStringLiteral("2,5000"));
}

// The way a voucher gets a rate it lacks: it calls for the conversion card, the user enters the
// rate there, and the row is written for the item.
TEST_F(GoodsCardTest, AVoucherAsksForAMissingConversionThroughTheConversionCard)
{
    const qint64 item = insert(QStringLiteral("INSERT INTO tblinventory SET CODE='C2', NAME='Nước suối', UNIT_ID=1, UNIT2_ID=1"));
    ui::ScriptedModalRunner runner;
    QString shown;
    runner.then([&](QDialog &ADialog) {
        auto &dialog = static_cast<TfrmUnitCalc &>(ADialog);
        // Taken before the save, while the dialog still shows the units it was opened with.
        shown = dialog.Edit("ebtUNIT_ID")->text() + u'>' + dialog.Edit("ebtUNIT2_ID")->text();
        dialog.Edit("edtRATE")->setText(QStringLiteral("24"));
        save(dialog);
        ADialog.reject();
    });
    ui::ScopedModalRunner scoped(runner);
    // A new conversion's dialog stays open after saving, so the voucher still hears "none".
    EXPECT_DOUBLE_EQ(ShowUnitCalcCard(cnn(), int(item), 0, 3), 0);
    // The voucher passed 0 for the first unit, and the dialog shows "Cái": the item's own base
    // unit was filled in.
    EXPECT_EQ(shown, QStringLiteral("Cái>Bộ"));
    // The rate is stored although the call answered 0, so it is there for the next look-up.
    EXPECT_EQ(conversions(item), QStringList{QStringLiteral("24.00\tCái = 1 Bộ|24.0000|1|3|")});
}

// Mainly makes pictures of the card for a person to look at, from an item with most fields filled,
// so that cut or misplaced controls would show. The one thing checked is that no message appears
// on the way.
TEST_F(GoodsCardTest, TheCardWithAPictureAsTheUserSeesIt)
{
    const qint64 item = insert(QStringLiteral("INSERT INTO tblinventory SET CODE='SP000123', NAME='Cà phê sữa đá hộp 250ml', "
                                              "NAME2='Iced milk coffee', INVENTORYCAT_ID=1, KIND_ID=1, UNIT_ID=1, UNIT2_ID=2, "
                                              "PURCHASEUNIT_ID=2, SALEUNIT_ID=1, PURCHASEACCOUNT_ID=6, COSACCOUNNT_ID=10, "
                                              "INCOMEACCOUNT_ID=9, SALERETURNACCOUNT_ID=11, COS_ID=1, TAX_ID=5, "
                                              "MIN_IN_STOCK=20, NOTE='Bảo quản nơi khô ráo'"));
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, POSTEDDATE, STATUS_ID) VALUES "
                        "(61, 'N61', 1, 1, '2025-03-01', 3)"));
    // Receipts of 48 in store 1 and 120 in store 2 give the on-hand grid two rows to draw.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (61, %1, 1, 48, 100, 1, 6, 4), (61, %1, 1, 120, 100, 2, 6, 4)")
             .arg(item));
    Exec(QStringLiteral("INSERT INTO tblunitcalc (NAME, ITEM_ID, RATE, UNIT_ID, UNIT2_ID, `INDEX`) VALUES "
                        "('24.00\tCái = 1 Hộp', %1, 24, 1, 2, 1), ('1.00\tCái = 1 Cái', %1, 1, 1, 1, 2)")
             .arg(item));
    auto card = open<TfrmInventDetails>("TfrmInventDetails", details(ctInventory), item);
    // The picture is only put on the card and not saved, which is enough for the screenshot.
    card->imgPIC->Assign(pictureBytes(0, QSize(160, 120)));
    screenshot(*card, QStringLiteral("goods-card.png"));
    card->tabThuoctinh()->setCurrentIndex(TfrmInventDetails::pgUnitCalc);
    screenshot(*card, QStringLiteral("goods-card-conversions.png"));
    card->tabThuoctinh()->setCurrentIndex(TfrmInventDetails::pgPlan);
    screenshot(*card, QStringLiteral("goods-card-plans.png"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

} // namespace
} // namespace catalogtest
