// What the base form does for the lookup controls on it: after cards of a kind were saved it marks
// the lookups of that kind to read their lists again, it keeps Esc from closing the form while a
// check list is open, and it brackets the lookups' database calls.
#include "controls/QorCheckListEdit.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "framework/QorForm.h"
#include "platform/dac/DataSet.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Builds the rows in memory, so these tests need no database. The fields are added before the rows
// that fill them, and SetActive makes the set count as an opened query.
dac::DataSet twoCards()
{
    dac::DataSet rows;
    rows.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    rows.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    rows.AppendRow({1, QStringLiteral("Kho chính")});
    rows.AppendRow({2, QStringLiteral("Kho phụ")});
    rows.SetActive(true);
    return rows;
}

// Prepares a lookup as an opened one of the given kind, with the table name that belongs to the
// kind. The lookup gets the address of ARows, so rows appended later are found at its next read.
// The SQL text is no real statement, as the rows come from the linked set. Enabling comes last,
// when all the rest is set.
void open(TQorSQLLookup &ALookup, dac::DataSet &ARows, TQorCardType AKind)
{
    ALookup.UpdateCardType(AKind);
    ALookup.CardDetails.TABLENAME = CardTableNames[AKind].toString();
    ALookup.SetLinkQuery(&ARows);
    ALookup.SetSQL(QStringLiteral("select ID, NAME from the rows"));
    ALookup.SetEnableSQLLookup(true);
}

TEST(LookupForm, SavedCardsOfAKindMarkThatKindsLookupsToReadAgain)
{
    TfrmQorForm form;
    dac::DataSet rows = twoCards();
    auto *stockEdit = new TQorEdit(&form);
    auto *stockCombo = new TQorComboBox(&form);
    auto *jobEdit = new TQorEdit(&form);
    auto *closedStock = new TQorEdit(&form); // not enabled: nothing to read again
    open(*stockEdit->SQLLookup(), rows, ctStock);
    open(*stockCombo->SQLLookup(), rows, ctStock);
    open(*jobEdit->SQLLookup(), rows, ctJob);
    closedStock->SQLLookup()->UpdateCardType(ctStock);

    TQorCardDetails saved;
    saved.CardType = ctStock;
    saved.TABLENAME = QStringLiteral("tblstock");
    // The result is the number of lookups marked. Of the four on the form two count: jobEdit is of
    // another kind, and closedStock has the right kind but was never enabled.
    EXPECT_EQ(form.DoRequestUpdateConrols(saved), 2);
    EXPECT_TRUE(stockEdit->SQLLookup()->MustUpdate);
    EXPECT_TRUE(stockCombo->SQLLookup()->MustUpdate);
    EXPECT_FALSE(jobEdit->SQLLookup()->MustUpdate);
    EXPECT_FALSE(closedStock->SQLLookup()->MustUpdate);
}

// A catalog list in which the user added a card and chose it.
class ListThatSaved : public TQorCardListLauncher
{
public:
    void GetParams(TQorSQLLookup *, const TQorCardDetails &, TQorConnection *) override {}
    // Runs in place of the list's dialog. It notes whether Esc is blocked on the form at that
    // moment, which could not be seen afterwards, and returns true as if a card had been chosen.
    // Without a form escBlocked stays false.
    bool Execute(QWidget *, const QString &, const TProvideListData &, bool) override
    {
        escBlocked = form && form->PreventESC;
        return true;
    }
    const TQorCardDetails &CardDetails() const override { return chosen; }
    // A count above zero is what tells the lookup that cards were saved and that lists of this
    // kind are out of date.
    int CountSaved() const override { return 1; }

    TfrmQorForm *form = nullptr;
    TQorCardDetails chosen;
    bool escBlocked = false;
};

// The lookup that opened the list reads its rows again at once and has three items, since it must
// show the new card. The other one is only marked and reads later.
TEST(LookupForm, CardsSavedInTheListAreReadAgainByEveryLookupOfTheirKind)
{
    TfrmQorForm form;
    dac::DataSet rows = twoCards();
    auto *chooser = new TQorEdit(&form);
    auto *other = new TQorEdit(&form);
    open(*chooser->SQLLookup(), rows, ctStock);
    open(*other->SQLLookup(), rows, ctStock);
    rows.AppendRow({3, QStringLiteral("Kho mới")}); // the card added in the list

    ListThatSaved list;
    list.form = &form;
    list.chosen.ID = 3;
    list.chosen.TextDisplay = QStringLiteral("Kho mới");
    list.chosen.CardType = ctStock;
    list.chosen.TABLENAME = QStringLiteral("tblstock");
    chooser->SQLLookup()->CardListForm = &list;
    EXPECT_TRUE(chooser->SQLLookup()->Execute(&form, QStringLiteral("mới"), false));
    EXPECT_TRUE(list.escBlocked);
    // The block holds only while the list is open; left on, it would keep Esc from closing the
    // form afterwards.
    EXPECT_FALSE(form.PreventESC);
    EXPECT_TRUE(other->SQLLookup()->MustUpdate);
    EXPECT_EQ(chooser->SQLLookup()->Items()->Count(), 3);
    EXPECT_EQ(chooser->CardDetails().ID, 3);
    EXPECT_EQ(chooser->text(), QStringLiteral("Kho mới"));
}

TEST(LookupForm, AnOpenCheckListKeepsEscFromClosingTheForm)
{
    TfrmQorForm form;
    dac::DataSet rows = twoCards();
    auto *list = new TQorCheckListEdit(&form);
    open(*list->SQLLookup(), rows, ctStock);
    form.show();
    list->ShowList();
    EXPECT_TRUE(form.PreventESC);
    list->HideList();
    EXPECT_FALSE(form.PreventESC);
}

// The form's own card details take precedence. While they name no user the signed-in user 3 is
// returned; once they hold 8, that wins although the global user is still 3.
TEST(LookupForm, TheFormsUserIsTheSignedInUserUnlessItsCardDetailsNameOne)
{
    TfrmQorForm form;
    // UserDetails is shared by the whole program, so it is copied here and restored at the end.
    const TQorUserDetails saved = UserDetails;
    UserDetails.UserID = 3;
    EXPECT_EQ(form.FormUserDetails().UserID, 3);
    form.CardDetails().UserDetails.UserID = 8;
    EXPECT_EQ(form.FormUserDetails().UserID, 8);
    UserDetails = saved;
}

} // namespace
