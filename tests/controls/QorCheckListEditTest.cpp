// The check-list edit: the select-all rules, the lists of the checked cards and their texts.
#include "LookupItems.h"

#include "controls/QorCheckListEdit.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

class CheckListEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.SQLLookup()->ShowSelectAll = true;
        OpenOn(*edit.SQLLookup(), rows);
    }
    // A click on the item's check box, as the drop-down list reports it.
    void click(int AIndex)
    {
        QListWidgetItem *item = edit.ListWidget()->item(AIndex);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    dac::DataSet rows = CardRows({{1, QStringLiteral("A"), QStringLiteral("KA")},
                                  {3, QStringLiteral("B"), QStringLiteral("KB")},
                                  {4, QStringLiteral("C"), QStringLiteral("KC")},
                                  {5, QStringLiteral("D"), QStringLiteral("KD")},
                                  {7, QStringLiteral("E"), QStringLiteral("KE")}});
    TQorCheckListEdit edit;
};

TEST_F(CheckListEditTest, TheFirstItemStandsForAllCards)
{
    ASSERT_EQ(edit.Count(), 6);
    EXPECT_EQ(edit.ListWidget()->item(0)->text(), QStringLiteral("<<TẤT CẢ>>"));
    EXPECT_EQ(edit.SQLLookup()->Items()->Record(0)->ID, 0);
}

TEST_F(CheckListEditTest, CheckingSelectAllChecksEveryCard)
{
    click(0);
    for (int i = 1; i < edit.Count(); ++i)
        EXPECT_TRUE(edit.Checked(i)) << i;
    EXPECT_EQ(edit.text(), QStringLiteral("<<TẤT CẢ>>"));
    QString ids;
    edit.GetIDStrings(true, true, ids);
    EXPECT_EQ(ids, QStringLiteral("1,3,4,5,7"));
    EXPECT_TRUE(edit.SQLLookup()->CardDetails.IsCheckAll);
    EXPECT_TRUE(edit.CheckAll());

    // A click on a card while all are chosen ends "all" first.
    click(2);
    EXPECT_FALSE(edit.Checked(0));
    EXPECT_TRUE(edit.Checked(2));
    EXPECT_EQ(edit.text(), QStringLiteral("A,B,C,D,E"));
    EXPECT_TRUE(edit.CheckAll()); // every card is still checked
}

TEST_F(CheckListEditTest, NoChoiceMeansAllCardsOnlyWhenAskedFor)
{
    QString ids;
    edit.GetIDStrings(true, true, ids);
    EXPECT_EQ(ids, QStringLiteral("1,3,4,5,7"));
    edit.GetIDStrings(true, false, ids);
    EXPECT_TRUE(ids.isEmpty());
    std::vector<int> asNumbers;
    edit.GetIDs(true, true, asNumbers);
    EXPECT_EQ(asNumbers, (std::vector<int>{1, 3, 4, 5, 7}));
    EXPECT_FALSE(edit.CheckAll());
}

TEST_F(CheckListEditTest, TwoCheckedCardsGiveTheirListsAndTexts)
{
    click(2);
    click(4);
    EXPECT_EQ(edit.text(), QStringLiteral("B,D"));
    const TQorCardDetails card = edit.CardDetails();
    EXPECT_EQ(card.ListIDs, QStringLiteral("3,5"));
    EXPECT_EQ(card.ListNames, QStringLiteral("B, D"));
    EXPECT_EQ(card.ListCODEs, QStringLiteral("KB, KD"));
    EXPECT_EQ(card.CountChecked, 2);
    EXPECT_FALSE(card.IsCheckAll);
    EXPECT_EQ(card.ID, 3);

    // Read again without a change: the same lists, not rebuilt.
    edit.SQLLookup()->CardDetails.ListIDs = QStringLiteral("kept");
    EXPECT_EQ(edit.CardDetails().ListIDs, QStringLiteral("kept"));
    click(4);
    EXPECT_EQ(edit.CardDetails().ListIDs, QStringLiteral("3"));
}

TEST_F(CheckListEditTest, CheckAllAndItsReading)
{
    edit.SetCheckAll(true);
    EXPECT_TRUE(edit.CheckAll());
    EXPECT_EQ(edit.SQLLookup()->CardDetails.CountChecked, 5);
    EXPECT_TRUE(edit.SQLLookup()->CardDetails.IsCheckAll);
    edit.SetCheckAll(false);
    EXPECT_FALSE(edit.CheckAll());
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(edit.CardDetails().ListIDs, QString());

    // The text names the cards to check.
    edit.SetText(QStringLiteral("C,E"));
    EXPECT_TRUE(edit.Checked(3));
    EXPECT_TRUE(edit.Checked(5));
    EXPECT_EQ(edit.CardDetails().ListIDs, QStringLiteral("4,7"));
}

TEST(CheckListEditOneCard, OneCardCheckedIsNotAllCards)
{
    dac::DataSet rows = CardRows({{2, QStringLiteral("Kho chính"), QStringLiteral("K1")}});
    TQorCheckListEdit edit;
    OpenOn(*edit.SQLLookup(), rows);
    EXPECT_TRUE(TQorCheckListEdit().CheckAll()); // an empty list counts as all
    edit.SetChecked(0, true);
    EXPECT_TRUE(edit.CheckAll());
    EXPECT_FALSE(edit.CardDetails().IsCheckAll);
    EXPECT_EQ(edit.CardDetails().ListIDs, QStringLiteral("2"));
}

// The drop-down on a shown form, driven by keys and clicks as a user drives it.
class CheckListDropDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        edit = new TQorCheckListEdit;
        save = new QPushButton(QStringLiteral("Lưu"));
        layout->addWidget(edit);
        layout->addStretch(1); // the button lies below where the list opens
        layout->addWidget(save);
        edit->SQLLookup()->ShowSelectAll = true;
        OpenOn(*edit->SQLLookup(), rows);
        form.resize(300, 300);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        arrow = edit->findChild<QToolButton *>();
        ASSERT_NE(arrow, nullptr);
    }
    void openWithF4()
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F4);
        ASSERT_TRUE(edit->ListVisible());
    }
    // A key as the drop-down gets it: the open list has the keyboard.
    void key(Qt::Key AKey) { QTest::keyClick(edit->ListWidget(), AKey); }
    // A click as the window system delivers it: to the form's window, where an open drop-down
    // sees it first.
    void click(QWidget *AWidget)
    {
        const QPoint at = AWidget->mapTo(&form, AWidget->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    dac::DataSet rows = CardRows({{1, QStringLiteral("Kho chính"), QStringLiteral("K1")},
                                  {2, QStringLiteral("Cửa hàng 1"), QStringLiteral("K2")}});
    QWidget form;
    TQorCheckListEdit *edit = nullptr;
    QPushButton *save = nullptr;
    QToolButton *arrow = nullptr;
};

TEST_F(CheckListDropDownTest, EscapeClosesTheListAndKeepsWhatWasTicked)
{
    openWithF4();
    key(Qt::Key_Down); // past the select-all item
    key(Qt::Key_Space);
    key(Qt::Key_Escape);
    EXPECT_FALSE(edit->ListVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("Kho chính"));
    EXPECT_EQ(edit->CardDetails().ListIDs, QStringLiteral("1"));
}

TEST_F(CheckListDropDownTest, ItsArrowOpensAndClosesTheList)
{
    click(arrow);
    ASSERT_TRUE(edit->ListVisible());
    click(arrow);
    EXPECT_FALSE(edit->ListVisible());
    click(arrow);
    EXPECT_TRUE(edit->ListVisible());
}

TEST_F(CheckListDropDownTest, AClickOutsideClosesTheListAndTheFormAnswersAgain)
{
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    openWithF4();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    click(save);
    EXPECT_FALSE(edit->ListVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("Cửa hàng 1"));
    click(save);
    EXPECT_GE(saves, 1);
}

} // namespace
} // namespace controlstest
