// The catalog cards' number boxes with the separators Vietnamese users write numbers with, the
// decimal "," and the thousands ".": what is typed is read by them whatever the save writes with
// (the save's SQL always takes a point), and a stored number comes back with the decimal comma.
#include "CatalogFixture.h"

#include "catalogs/QorUnitCalc.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorUnitRateGrid.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

namespace catalogtest {
namespace {

class DecimalCommaCardsTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT IGNORE INTO tblinventorycat (ID, NAME) VALUES (1, 'Bánh kẹo');"
                            "INSERT INTO tblunit (ID, NAME) VALUES (951, 'Cuộn')"));
    }

protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        CatalogFixture::TearDown();
    }
    static TQorEdit *edit(TfrmDescribedCard &ACard, const char *AName)
    {
        TQorEdit *described = ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
        return described ? described : ACard.findChild<TQorEdit *>(QString::fromLatin1(AName));
    }
    static double number(const QString &ATable, const QString &AColumn, const QString &AWhere)
    {
        return Scalar(QStringLiteral("SELECT `%1` FROM %2 WHERE %3").arg(AColumn, ATable, AWhere)).toDouble();
    }

    TQorFormatSettings saved;
};

} // namespace

// A new currency's rate of one is shown with the decimal comma, and read back as one.
TEST_F(DecimalCommaCardsTest, ANewCurrencysRateOfOneShowsInTheUsersMarks)
{
    auto card = open<TfrmDescribedCard>("TfrmCurrency", details(ctCurrency));
    ASSERT_NE(edit(*card, "ebtTYLE"), nullptr);
    EXPECT_EQ(edit(*card, "ebtTYLE")->text(), QStringLiteral("1,00"));
    EXPECT_EQ(edit(*card, "ebtTYLE")->FloatValue(), 1.0);
}

// Each box typed as the user writes the number, saved, and opened again:
// "10,5" % is 10.5 (not 105), "0,5" % is 0.5 (not 5), a dollar at "27.300,25" is 27,300.25, a
// service at "1.234,5" is 1,234.5, a goods card sold at "1.234.567,5" is 1,234,567.5, a bank
// account's balance "1.500.000,75" is 1,500,000.75.
TEST_F(DecimalCommaCardsTest, EveryNumberBoxReadsTheSeparatorsTheSettingsGive)
{
    const qint64 bank = insert(QStringLiteral("INSERT INTO tblbank SET CODE='DCB', SHORTNAME='DCB', NAME='Ngân hàng DC'"));
    const struct
    {
        const char *cls;
        TQorCardType kind;
        QList<QPair<const char *, QString>> texts; // the boxes filled before the number
        const char *box, *typed;
        const char *table, *column;
        double value;
        const char *shown; // the box opened again
    } cases[] = {
        {"TfrmTaxDetails", ctTax, {{"edtNAME", QStringLiteral("Thuế 10,5%")}, {"edtCODE", QStringLiteral("T105")}},
         "ebtTYLE", "10,5", "tbltax", "RATE", 10.5, "10,50"},
        {"TfrmTaxDetails", ctTax, {{"edtNAME", QStringLiteral("Thuế 0,5%")}, {"edtCODE", QStringLiteral("T05")}},
         "ebtTYLE", "0,5", "tbltax", "RATE", 0.5, "0,50"},
        {"TfrmCurrency", ctCurrency, {{"edtNAME", QStringLiteral("Đồng Euro")}, {"edtNAME2", QStringLiteral("Xu")}},
         "ebtTYLE", "27.300,25", "tblcurrency", "RATE", 27300.25, nullptr},
        {"TfrmServiceDetails", ctService, {{"edtNAME", QStringLiteral("Giao hàng")}, {"edtCODE", QStringLiteral("DV-DC")}},
         "edtSALEPRICE", "1.234,5", "tblservice", "PRICE", 1234.5, "1234,50"},
        {"TfrmInventDetails", ctInventory, {},
         "edtSALEPRICE", "1.234.567,5", "tblinventory", "SALEPRICE", 1234567.5, "1234567,50"},
        {"TfrmBankAccountDetails", ctBankAccount, {{"edtCODE", QStringLiteral("0099")}, {"edtNAME", QStringLiteral("TK DC")}},
         "edtBALANCE", "1.500.000,75", "tblbankaccountbalance", "BALANCE", 1500000.75, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        sink.clear();
        // A goods card asks for much before it saves: a stored one is opened and its price typed.
        const qint64 item = c.kind == ctInventory
                                ? insert(QStringLiteral("INSERT INTO tblinventory SET CODE='HH-DC', NAME='Máy xay', INVENTORYCAT_ID=1, "
                                                        "KIND_ID=1, UNIT_ID=1, UNIT2_ID=1, PURCHASEUNIT_ID=1, SALEUNIT_ID=1, COS_ID=1, "
                                                        "PURCHASEACCOUNT_ID=6, COSACCOUNNT_ID=10, INCOMEACCOUNT_ID=9, "
                                                        "SALERETURNACCOUNT_ID=11"))
                                : 0;
        auto card = open(c.cls, details(c.kind), item);
        ASSERT_NE(card, nullptr);
        for (const auto &[name, text] : c.texts) {
            ASSERT_NE(edit(*card, name), nullptr) << name;
            edit(*card, name)->setText(text);
        }
        if (c.kind == ctCurrency) {
            card->ControlAs<QComboBox>(QStringLiteral("cbCode"))->setEditText(QStringLiteral("eur"));
            card->ControlAs<QSpinBox>(QStringLiteral("chbDEC"))->setValue(2);
        }
        if (c.kind == ctBankAccount)
            edit(*card, "ebtBANK_ID")->SQLLookup()->SetID(bank);
        ASSERT_NE(edit(*card, c.box), nullptr) << c.box;
        edit(*card, c.box)->setText(QString::fromLatin1(c.typed));
        save(*card);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        const qint64 id = item > 0 ? item : card->CardDetails().ID;
        ASSERT_GT(id, 0);
        const QString where = c.kind == ctBankAccount ? QStringLiteral("BANKACCOUNT_ID = %1").arg(id)
                                                      : QStringLiteral("ID = %1").arg(id);
        EXPECT_DOUBLE_EQ(number(QString::fromLatin1(c.table), QString::fromLatin1(c.column), where), c.value);
        if (!c.shown)
            continue;
        auto again = open(c.cls, details(c.kind), id);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(edit(*again, c.box)->text(), QString::fromLatin1(c.shown));
        // Saved again untouched, the number stays what it was.
        save(*again);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(number(QString::fromLatin1(c.table), QString::fromLatin1(c.column), where), c.value);
    }
}

// A service's price typed and saved with Ctrl+Enter while the focus is still in the price box:
// "1,5,0", "12,5%" and "1.5.0" (once read as 150) are refused with the card's reason and no service
// is written; "1.234,5" is saved as 1,234.5.
TEST_F(DecimalCommaCardsTest, APriceSavedFromItsBoxIsRefusedOrTakenAsTyped)
{
    auto card = open("TfrmServiceDetails", details(ctService));
    ASSERT_NE(card, nullptr);
    edit(*card, "edtNAME")->setText(QStringLiteral("Lắp đặt tại nhà"));
    edit(*card, "edtCODE")->setText(QStringLiteral("DV-GO"));
    card->show();
    QApplication::setActiveWindow(card.get());
    TQorEdit *price = edit(*card, "edtSALEPRICE");
    const QString stored = QStringLiteral("SELECT CONCAT(COUNT(*), '/', IFNULL(0+MAX(PRICE), '-')) FROM tblservice WHERE CODE = 'DV-GO'");
    const auto typeAndSave = [&](const QString &AText) {
        price->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), price);
        QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(price, AText);
        QTest::keyClick(price, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    for (const char *typed : {"1,5,0", "12,5%", "1.5.0"}) {
        SCOPED_TRACE(typed);
        sink.clear();
        typeAndSave(QString::fromLatin1(typed));
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Giá trị \"%1\" của \"Giá bán:\" không phải là số.").arg(QString::fromLatin1(typed))});
        EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("0/-"));
    }
    sink.clear();
    typeAndSave(QStringLiteral("1.234,5"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("1/1234.5000"));
    card->hide();
}

// A unit conversion typed "0,5" (half a unit) is 0.5, in the card and where a voucher asks for
// a conversion it lacks through that card (it answered 0 there, which the voucher took as
// cancelled). A new conversion card starts at "1,00".
TEST_F(DecimalCommaCardsTest, AConversionRateOfAHalfIsAHalf)
{
    const qint64 item = insert(QStringLiteral("INSERT INTO tblinventory SET CODE='DC-C', NAME='Dây điện', UNIT_ID=1, UNIT2_ID=1"));
    ui::ScriptedModalRunner runner;
    QString start;
    runner.then([&](QDialog &ADialog) {
        auto &dialog = static_cast<TfrmUnitCalc &>(ADialog);
        start = dialog.Edit("edtRATE")->text();
        dialog.Edit("edtRATE")->setText(QStringLiteral("0,5"));
        EXPECT_DOUBLE_EQ(dialog.Rate(), 0.5);
        save(dialog);
        ADialog.accept();
    });
    ui::ScopedModalRunner scoped(runner);
    EXPECT_DOUBLE_EQ(ShowUnitCalcCard(cnn(), int(item), 0, 951), 0.5);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(start, QStringLiteral("1,00"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("tblunitcalc"), QStringLiteral("RATE"), QStringLiteral("ITEM_ID = %1").arg(item)), 0.5);
}

// The template holds an import duty on 3333 (never input VAT); a new tax card given the import
// category takes 3333 on both sides, where a new card otherwise proposes 1331 and 33311.
TEST_F(DecimalCommaCardsTest, AnImportDutyTaxIsOn3333)
{
    const QString duties = Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '3333'")).toString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', NAME, ROUND(RATE), TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) FROM "
                                    "tbltax WHERE CODE = 'NK10'"))
                  .toString(),
              QStringLiteral("Thuế nhập khẩu 10%|10|2|%1|%1").arg(duties));
    auto card = open("TfrmTaxDetails", details(ctTax));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(edit(*card, "edtPURCHASEACCOUNT_ID")->text(), QStringLiteral("1331"));
    TQorEdit *category = edit(*card, "ebtTAXCAT_ID");
    category->SQLLookup()->SetID(2);
    category->Found(true);
    EXPECT_EQ(edit(*card, "edtPURCHASEACCOUNT_ID")->text(), QStringLiteral("3333"));
    EXPECT_EQ(edit(*card, "edtSALEACCOUNT_ID")->text(), QStringLiteral("3333"));
}

} // namespace catalogtest
