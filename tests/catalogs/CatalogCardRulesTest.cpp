// The rules single cards add to the family: the next code on leaving the name or on a new card,
// presets, accounts taken from a chosen group or category, a code column only for kinds that
// have one, labels by kind, time pickers that make the card dirty, the country's code kept for
// the next row, a referenced row's delete refused with the program's message; and every card
// found by its class name through the registry and the details launcher.
#include "CatalogFixture.h"

#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorTransCard.h"
#include "platform/ui/ModalRunner.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QTimeEdit>

namespace catalogtest {
namespace {

// Cards are opened by class name, as the registry knows them, and their boxes are reached by
// control name. The helpers stand in for the user: leave() for moving on from a box, and SetID
// followed by Found for choosing from a list.
class CatalogCardRulesTest : public CatalogFixture
{
protected:
    static TQorEdit *edit(TfrmDescribedCard &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
    }
    // Reads what the card holds at that moment, which need not be saved yet.
    static qint64 lookupID(TfrmDescribedCard &ACard, const char *AName) { return edit(ACard, AName)->SQLLookup()->ID(); }
    static void leave(QWidget *AWidget)
    {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked on the next line. No window needs to have the real
        // focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(AWidget, &out);
    }
};

TEST_F(CatalogCardRulesTest, CodesAreProposedOnLeavingTheNameOrOnANewCard)
{
    // A card of a catalog with codes: leaving the name on a new card proposes the next code.
    auto card = open("TfrmCusCatWithCode", details(ctBookType));
    edit(*card, "edtNAME")->setText(QStringLiteral("Chứng từ ghi sổ"));
    leave(edit(*card, "edtNAME"));
    const QString proposed = edit(*card, "edtCODE")->text();
    EXPECT_EQ(proposed.size(), 8);
    // The proposal must be free at the time it is made; the card has not been saved yet, so a row
    // found here would be somebody else's.
    EXPECT_EQ(count(QStringLiteral("tblbooktype"), QStringLiteral("CODE='%1'").arg(proposed)), 0);
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // Finding the row by the proposed code also proves that the code was saved as it was shown.
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblbooktype WHERE CODE='%1'").arg(proposed)).toLongLong();
    ASSERT_GT(id, 0);
    // On a stored card with a code, leaving the name changes nothing.
    auto stored = open("TfrmCusCatWithCode", details(ctBookType), id);
    leave(edit(*stored, "edtNAME"));
    EXPECT_EQ(edit(*stored, "edtCODE")->text(), proposed);

    // An expense card shows the next code as soon as it is new.
    auto expense = open("TfrmExpenseDetails", details(ctExpense));
    EXPECT_EQ(edit(*expense, "edtCODE")->text().size(), 8);
}

// Accounts are crossed between purchase and sale throughout, so that a card which mixed up the
// two, or took them from the wrong record, would show it.
TEST_F(CatalogCardRulesTest, ChosenGroupsAndCategoriesBringTheirAccounts)
{
    // The lowest and the highest account serve as two different ones; with a single account in the
    // table the checks could not tell purchase from sale.
    const qint64 a1 = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccount")).toLongLong();
    const qint64 a2 = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblaccount")).toLongLong();
    const qint64 group = insert(QStringLiteral("INSERT INTO tblservicecat SET NAME='Nhóm vận tải', PURCHASEACCOUNT_ID=%1, "
                                               "SALEACCOUNT_ID=%2")
                                    .arg(a1)
                                    .arg(a2));
    auto service = open("TfrmServiceDetails", details(ctService));
    edit(*service, "ebtTAXCAT_ID")->SQLLookup()->SetID(group);
    // SetID alone only names the group. Found plays the end of a choice from the list, which is
    // when the accounts are brought over.
    edit(*service, "ebtTAXCAT_ID")->Found(true);
    EXPECT_EQ(lookupID(*service, "edtPURCHASEACCOUNT_ID"), a1);
    EXPECT_EQ(lookupID(*service, "edtSALEACCOUNT_ID"), a2);

    // A stored tax keeps its own accounts whatever its category says.
    const qint64 taxCat = insert(QStringLiteral("INSERT INTO tbltaxcat SET NAME='GTGT', PURCHASEACCOUNT_ID=%1, "
                                                "SALEACCOUNT_ID=%2")
                                     .arg(a2)
                                     .arg(a1));
    // Both of the tax's accounts are a1 while its category has a2 for purchases, so a category
    // that overrode the stored values would show up in the purchase account.
    const qint64 tax = insert(QStringLiteral("INSERT INTO tbltax SET CODE='T5', NAME='Thuế 5%', RATE=5, TAXCAT_ID=%1, "
                                             "PURCHASEACCOUNT_ID=%2, SALEACCOUNT_ID=%2")
                                  .arg(taxCat)
                                  .arg(a1));
    auto stored = open("TfrmTaxDetails", details(ctTax), tax);
    EXPECT_EQ(lookupID(*stored, "edtPURCHASEACCOUNT_ID"), a1);
    EXPECT_EQ(lookupID(*stored, "edtSALEACCOUNT_ID"), a1);
    // Shows that the category was loaded with the card, so the accounts were kept even though the
    // category was known.
    EXPECT_EQ(lookupID(*stored, "ebtTAXCAT_ID"), taxCat);
    // A new tax starts on the accounts 16 and 24; choosing a category takes the category's.
    auto fresh = open("TfrmTaxDetails", details(ctTax));
    EXPECT_EQ(lookupID(*fresh, "edtPURCHASEACCOUNT_ID"), 16);
    EXPECT_EQ(lookupID(*fresh, "edtSALEACCOUNT_ID"), 24);
    edit(*fresh, "ebtTAXCAT_ID")->SQLLookup()->SetID(taxCat);
    edit(*fresh, "ebtTAXCAT_ID")->Found(true);
    // The category's purchase account is a2 and its sale account a1, the reverse of the service
    // group above, and neither value may be left from the card's starting accounts.
    EXPECT_EQ(lookupID(*fresh, "edtPURCHASEACCOUNT_ID"), a2);
    EXPECT_EQ(lookupID(*fresh, "edtSALEACCOUNT_ID"), a1);
}

TEST_F(CatalogCardRulesTest, ShapeOfTheCardFollowsItsKind)
{
    // A kind without a code column: no code box, and no code written.
    auto terms = open("TfrmCustomCat", details(ctTerms));
    // isVisibleTo asks whether the box would be seen if the card were, so the answer does not
    // depend on the card's window being on the screen.
    EXPECT_FALSE(edit(*terms, "edtCODE")->isVisibleTo(terms.get()));
    EXPECT_FALSE(terms->BuildStatement().contains(QStringLiteral("CODE")));
    // The kind stays the same and only the column list changes, which shows that ccCode in
    // CardColumns is what brings both the box and the column in the statement.
    TQorCardDetails withCode = details(ctTerms);
    withCode.CardColumns = {ccID, ccName, ccCode};
    auto coded = open("TfrmCustomCat", withCode);
    EXPECT_TRUE(edit(*coded, "edtCODE")->isVisibleTo(coded.get()));
    // An empty code box still writes its column, as an empty string and not by leaving it out.
    EXPECT_TRUE(coded->BuildStatement().contains(QStringLiteral(",CODE = ''")));

    // Payment kinds name their accounts as payment accounts.
    auto payment = open("TfrmTaxCatDetails", details(ctPaymentKind));
    EXPECT_EQ(edit(*payment, "ebtPURCHASEACCOUNT_ID")->LabelCaption(), QStringLiteral("TK thanh toán mua:"));
    EXPECT_EQ(edit(*payment, "ebtSALEACCOUNT_ID")->LabelCaption(), QStringLiteral("TK thanh toán bán:"));
    auto taxCat = open("TfrmTaxCatDetails", details(ctTaxCat));
    EXPECT_EQ(edit(*taxCat, "ebtPURCHASEACCOUNT_ID")->LabelCaption(), QStringLiteral("TK thuế đầu vào (mua):"));

    // A new province starts in the working company's country.
    const qint64 country = insert(QStringLiteral("INSERT INTO tblcountry SET CODE='TH', NAME='Thái Lan'"));
    // Set before the card opens, because nothing else is done to the new card before its country
    // is read.
    SessionInfo[lrCountryID] = country;
    auto province = open("TfrmProvinceDetails", details(ctProvince));
    EXPECT_EQ(lookupID(*province, "ebtCOUNTRY_ID"), country);

    // A stored account category offers no copy; the account card's copy takes the next free name.
    const qint64 cat = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccountcat")).toLongLong();
    auto accountCat = open("TfrmAccCat", details(ctAccountCat), cat);
    EXPECT_FALSE(accountCat->CardButtons()->VisibleButtons().contains(cbtNewEasy));
    // Both the name and its first copy are taken, so a plain "Quỹ - Copy" would be a duplicate and
    // the card has to find another.
    const qint64 account = insert(QStringLiteral("INSERT INTO tblaccount SET CODE='9991', NAME='Quỹ', ACCOUNTCAT_ID=%1").arg(cat));
    insert(QStringLiteral("INSERT INTO tblaccount SET CODE='9992', NAME='Quỹ - Copy', ACCOUNTCAT_ID=%1").arg(cat));
    auto copied = open("TfrmAccounts", details(ctAccount), account);
    // Starts as true so that the change to false can be seen: that is how the card says it has
    // made the copy itself and the default one must not follow.
    bool useDefault = true;
    copied->DoTranCardDetailsCopy(nullptr, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_NE(edit(*copied, "edtNAME")->text(), QStringLiteral("Quỹ - Copy"));
    // Only the beginning is fixed; how the name is made different after it is left open.
    EXPECT_TRUE(edit(*copied, "edtNAME")->text().startsWith(QStringLiteral("Quỹ - Copy")));
}

TEST_F(CatalogCardRulesTest, ShiftTimesMakeTheCardDirtyAndStayForTheNextShift)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblshift SET NAME='Ca gãy', STARTHOUR='13:00:00', ENDHOUR='17:00:00'"));
    auto shift = open("TfrmQorShift", details(ctUnknown, QStringLiteral("tblshift")), id);
    // Filling the pickers from the stored row must not count as a change, or every shift would be
    // dirty as soon as it was opened.
    EXPECT_FALSE(shift->IsDirty());
    shift->ControlAs<QTimeEdit>(QStringLiteral("edtSTARTHOUR"))->setTime(QTime(13, 30));
    EXPECT_TRUE(shift->IsDirty());
    save(*shift);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("tblshift"), QStringLiteral("STARTHOUR"), id), QStringLiteral("13:30:00"));

    // A new shift at midnight writes no start time, which the server refuses: the card says so and
    // keeps what was typed.
    auto fresh = open("TfrmQorShift", details(ctUnknown, QStringLiteral("tblshift")));
    // Only the name and the end are entered; the start is left as the new card shows it.
    fresh->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Ca đêm"));
    fresh->ControlAs<QTimeEdit>(QStringLiteral("edtENDHOUR"))->setTime(QTime(6, 0));
    save(*fresh);
    // One message, no row and the name still in its box: a failed save must not clear the card the
    // way a successful one does.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(count(QStringLiteral("tblshift"), QStringLiteral("NAME='Ca đêm'")), 0);
    EXPECT_EQ(fresh->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->text(), QStringLiteral("Ca đêm"));
}

// Covers both ends of a country's life: the card that empties itself for the next row after a
// save, and the delete that is refused while a province still points to the country.
TEST_F(CatalogCardRulesTest, CountryKeepsItsCodeForTheNextAndAReferencedOneIsNotDeleted)
{
    auto card = open("TfrmCountry", details(ctCountry));
    edit(*card, "edtCODE")->setText(QStringLiteral("KH"));
    edit(*card, "edtNAME")->setText(QStringLiteral("Cam-pu-chia"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // The save leaves the card ready for another country, with the name emptied and the code kept.
    EXPECT_EQ(edit(*card, "edtCODE")->text(), QStringLiteral("KH"));
    EXPECT_TRUE(edit(*card, "edtNAME")->text().isEmpty());

    const qint64 country = Scalar(QStringLiteral("SELECT ID FROM tblcountry WHERE NAME='Cam-pu-chia'")).toLongLong();
    // This reference is what the delete has to run into.
    insert(QStringLiteral("INSERT INTO tblprovince SET CODE='PP', NAME='Phnôm Pênh', COUNTRY_ID=%1").arg(country));
    auto stored = open("TfrmCountry", details(ctCountry), country);
    sink.clear();
    // Says yes to the delete's question, so that the refusal comes from the reference and not from
    // the user.
    sink.answer(6);
    EXPECT_FALSE(stored->TranCard()->DoDelete());
    // The question and then the refusal; the row count below confirms that the country is still
    // there.
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_TRUE(sink.last().text.startsWith(
        QStringLiteral("Đối tượng này không xóa được vì nó đã tham gia ít nhất một lần vào các sổ/table khác.")))
        << sink.last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("tblcountry"), QStringLiteral("ID=%1").arg(country)), 1);
}

// Opens each listed card the way a catalog would: the class is found by name, handed to the
// launcher and shown as a modal dialog, which the script closes at once without saving.
TEST_F(CatalogCardRulesTest, EveryCardOpensByItsClassNameThroughTheDetailsLauncher)
{
    // An empty caption means that any title will do as long as there is one. Kinds given as
    // ctUnknown name their table, since the kind cannot supply it.
    struct Open
    {
        const char *cls;
        TQorCardType kind;
        QString table;
        QString caption;
    };
    const QList<Open> cards{
        {"TfrmCusCatNoCode", ctCustomerCat, {}, QStringLiteral("DANH MỤC LOẠI KHÁCH HÀNG")},
        {"TfrmCusCatWithCode", ctBookType, {}, QStringLiteral("DANH MỤC HÌNH THỨC GHI SỔ")},
        {"TfrmCustomCat", ctTerms, {}, {}},
        {"TfrmKindOfInv", ctUnknown, QStringLiteral("tblkindofinventory"), QStringLiteral("CHI TIẾT CHỦNG LOẠI")},
        {"TfrmServiceCatDetails", ctUnknown, QStringLiteral("tblservicecat"), QStringLiteral("CHI TIẾT NHÓM DỊCH VỤ")},
        {"TfrmServiceDetails", ctService, {}, {}},
        {"TfrmAccounts", ctAccount, {}, QStringLiteral("DANH MỤC TÀI KHOẢN")},
        {"TfrmAccCat", ctAccountCat, {}, {}},
        {"TfrmTaxDetails", ctTax, {}, {}},
        {"TfrmTaxCatDetails", ctTaxCat, {}, {}},
        {"TfrmCountry", ctCountry, {}, QStringLiteral("DANH MỤC NƯỚC")},
        {"TfrmProvinceDetails", ctProvince, {}, QStringLiteral("DANH MỤC TỈNH")},
        {"TfrmExpenseDetails", ctExpense, {}, {}},
        {"TfrmQorShift", ctShift, {}, {}},
        {"TfrmBankDetails", ctBank, {}, {}},
        {"TfrmVehicle", ctVehicle, {}, {}},
    };
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner(runner);
    for (const Open &o : cards) {
        SCOPED_TRACE(o.cls);
        TQorFormClass cls = FindFormClass(QString::fromLatin1(o.cls));
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(InheritsFormClass(cls, &TfrmCustomCard::staticMetaObject));
        QString title;
        // Queued before Execute, which returns only after the dialog has closed. The title is
        // captured by reference and is read after that, so it must outlive the call.
        runner.then([&title](QDialog &dialog) {
            title = dialog.windowTitle();
            dynamic_cast<TfrmCustomCard &>(dialog).CardRecord()->CloseButton()->click();
        });
        TQorCustomCardDetailsForm launcher(nullptr, nullptr, &cnn(), nullptr, details(o.kind, o.table), false, 0);
        // The launcher asks for its form class through this hook, so the class found in the
        // registry is the one that is opened.
        launcher.OnGetFormCardClass = [cls](QObject *, TQorFormClass &AClass) { AClass = cls; };
        EXPECT_FALSE(launcher.Execute(nullptr, false, false, false)); // closed without a save
        // Collects what went wrong inside the scripted dialog, which would otherwise not reach the
        // test.
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        EXPECT_FALSE(title.isEmpty());
        if (!o.caption.isEmpty())
            EXPECT_EQ(title, o.caption);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    }
}

// Checks no values: it fills two cards with realistic, long Vietnamese texts and saves their
// pictures, so that clipped or overlapping boxes can be seen by eye.
TEST_F(CatalogCardRulesTest, Screenshots)
{
    // The account needs an existing category, and any will do for the picture.
    const qint64 cat = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccountcat")).toLongLong();
    const qint64 account = insert(QStringLiteral("INSERT INTO tblaccount SET CODE='1121', NAME='Tiền gửi ngân hàng VNĐ', "
                                                 "ACCOUNTCAT_ID=%1, ISHEADER=0, NOTE='Tài khoản tiền gửi tại ngân hàng'")
                                      .arg(cat));
    auto accountCard = open("TfrmAccounts", details(ctAccount), account);
    screenshot(*accountCard, QStringLiteral("account-card.png"));

    // Holds the ID of a customer category, which the generic card then shows.
    const qint64 maker = insert(QStringLiteral("INSERT INTO tblcustomercat SET NAME='Khách hàng bán lẻ khu vực phía Nam', "
                                               "NOTE='Nhóm khách mua lẻ tại cửa hàng'"));
    auto generic = open("TfrmCusCatNoCode", details(ctCustomerCat), maker);
    screenshot(*generic, QStringLiteral("generic-card.png"));
}

} // namespace
} // namespace catalogtest
