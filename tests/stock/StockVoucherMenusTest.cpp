// The stock receipt's own bar and menus: the line grid's search bar from the options menu, and
// the journal button, which lists what a stored receipt posted.
#include "StockFixture.h"

#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "controls/QorDBGrid2.h"
#include "framework/QorInvoiceButtons.h"
#include "platform/ui/ModalRunner.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace stocktest;

namespace {

class StockVoucherMenusTest : public StockFixture
{
protected:
    // What the journal button of AForm lists, one "debit credit amount" text a row (the amount as
    // a plain number); "no list" when no list opened.
    QStringList journalOf(TfrmStockReceive &AForm)
    {
        QStringList rows{QStringLiteral("no list")};
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &ADialog) {
            if (auto *grid = ADialog.findChild<TQorDBGrid2 *>(QStringLiteral("grdJournal"))) {
                rows.clear();
                for (int r = grid->FixedRows(); r < grid->FixedRows() + grid->DataRowCount(); ++r)
                    rows << QStringLiteral("%1 %2 %3").arg(grid->Cells(1, r), grid->Cells(2, r))
                                .arg(grid->CellValue(3, r).toDouble());
            }
            ADialog.reject();
        });
        AForm.InvoiceButtons()->ClickButton(ibtJournal);
        return rows;
    }
};

// "Thanh tìm kiếm" shows the line grid's search bar, which finds a line by the text of the
// current column; the bar's own close button clears the item's mark, so the next choice shows
// the bar again.
TEST_F(StockVoucherMenusTest, TheSearchBarFindsALineAndComesBackAfterItsCloseButton)
{
    auto receipt = open(48);
    receipt->resize(1100, 640);
    receipt->show();
    header(*receipt, 1, kSupplier);
    item(*receipt, 1, kFifo);
    item(*receipt, 2, kFifo2);
    QAction *search = receipt->mnSearch;
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), QStringLiteral("Thanh tìm kiếm"));
    auto *bar = receipt->findChild<TVoucherSearchBar *>();
    ASSERT_NE(bar, nullptr);
    // The item hangs on the options button, which the bar shows.
    EXPECT_TRUE(receipt->InvoiceButtons()->Button(ibtOptions)->isVisible());
    EXPECT_TRUE(receipt->InvoiceButtons()->ButtonMenu(ibtOptions)->actions().contains(search));
    search->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(search->isChecked());
    receipt->grdTK->GotoCell(scItem, 1);
    EXPECT_EQ(bar->FindLine(QStringLiteral("tr01")), 2) << "the second line holds TR01";
    bar->findChild<QToolButton *>(QStringLiteral("cmdCloseSearch"))->click();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(search->isChecked());
    search->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

// The journal of a stored receipt: each line with its debit and credit account and its amount
// (2 boxes at 4 800 = 9 600; 4 pieces at 100 000 = 400 000). A new voucher has posted nothing.
TEST_F(StockVoucherMenusTest, TheJournalButtonListsWhatAStoredReceiptPosted)
{
    auto receipt = open(48);
    header(*receipt, 1, kSupplier);
    EXPECT_EQ(journalOf(*receipt), QStringList{}) << "a new voucher";
    item(*receipt, 1, kAverage);
    type(*receipt, scQty, 1, QStringLiteral("2"));
    item(*receipt, 2, kFifo);
    type(*receipt, scQty, 2, QStringLiteral("4"));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 id = lastVoucher();
    const QString accounts =
        Scalar(QStringLiteral("SELECT CONCAT(d.CODE, ' ', c.CODE) FROM tblstockreceive l JOIN tblaccount d ON d.ID ="
                              " l.DEBITACCOUNT_ID JOIN tblaccount c ON c.ID = l.CREDITACCOUNT_ID WHERE l.INVOICEHEADER_ID = %1"
                              " LIMIT 1")
                   .arg(id))
            .toString();
    ASSERT_FALSE(accounts.isEmpty()) << "the receipt's lines post to a debit and a credit account";
    auto stored = open(48, id);
    const QStringList journal = journalOf(*stored);
    ASSERT_EQ(journal.size(), 2) << journal.join(u'|').toStdString();
    EXPECT_EQ(journal, (QStringList{accounts + QStringLiteral(" 9600"), accounts + QStringLiteral(" 400000")}));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

} // namespace
