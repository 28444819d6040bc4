// The carry-over card says what it leaves to the user, and says it whole: it carries the stock
// alone, and the balances of accounts and partners are entered in the new period through the
// opening vouchers.
#include "ShellCardFixture.h"

#include "shell/QorPostToNewPeriod.h"

#include <QLabel>
#include <QTest>

using namespace shelltest;

namespace {

class PostToNewPeriodCardTest : public ShellCardFixture
{
};

TEST_F(PostToNewPeriodCardTest, TheCardSaysItCarriesTheStockAloneAndWhereTheOtherOpeningsGo)
{
    TfrmPostToNewPeriod &card = open<TfrmPostToNewPeriod>(120, QStringLiteral("tblperiod"), true, 0);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QLabel *note = card.lblStockOnly;
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    for (const char *said : {"chỉ chuyển tồn kho", "không được chuyển", "chứng từ tồn đầu"})
        EXPECT_TRUE(note->text().contains(QString::fromUtf8(said))) << said;
    // Whole on the page: its wrapped text fits its height, and the label fits the page.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
    EXPECT_LE(note->geometry().bottom(), note->parentWidget()->height());
}

} // namespace
