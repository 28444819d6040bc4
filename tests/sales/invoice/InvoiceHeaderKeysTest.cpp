// Tab and Enter in the invoice's header boxes move the caret on as a user typing a paper voucher
// expects: the number to the partner (or the partner's name when the partner is typed freely),
// the posting date to the paper's form number on a purchase and to the partner on a sale, the
// store and the contract to the lines.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"

#include <QApplication>
#include <QTest>

namespace invsave {

namespace {

class InvoiceHeaderKeysTest : public InvoiceSaveTest
{
};

} // namespace

TEST_F(InvoiceHeaderKeysTest, TabAndEnterInTheHeaderMoveTheCaretOn)
{
    const struct
    {
        const char *what;
        int command;
        bool partnerFromCatalog;
        const char *box;
        Qt::Key key;
        const char *next;
    } cases[] = {
        {"the number, Tab", 40, true, "edtCODE", Qt::Key_Tab, "ebtOBJECT_ID"},
        {"the number, Enter", 40, true, "edtCODE", Qt::Key_Return, "ebtOBJECT_ID"},
        {"the number, Tab, partner typed freely", 40, false, "edtCODE", Qt::Key_Tab, "memOBJECTNAME"},
        {"the posting date of a purchase, Tab", 40, true, "dedPOSTEDDATE", Qt::Key_Tab, "edtCODEDOC"},
        {"the posting date of a purchase, Enter", 40, true, "dedPOSTEDDATE", Qt::Key_Return, "edtCODEDOC"},
        {"the posting date of a sale, Tab", 45, true, "dedPOSTEDDATE", Qt::Key_Tab, "ebtOBJECT_ID"},
        {"the posting date of a sale, Enter, partner typed freely", 45, false, "dedPOSTEDDATE", Qt::Key_Return,
         "memOBJECTNAME"},
        {"the store, Tab", 40, true, "ebtStockIssue", Qt::Key_Tab, "grdTK"},
        {"the contract, Tab", 45, true, "ebtContract", Qt::Key_Tab, "grdTK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        auto form = voucher(c.command, kCredit);
        form->resize(1280, 760);
        form->show();
        QApplication::setActiveWindow(form.get());
        if (form->chbSearchInCard->isChecked() != c.partnerFromCatalog)
            form->chbSearchInCard->click();
        auto *box = form->findChild<QWidget *>(QString::fromLatin1(c.box));
        auto *next = form->findChild<QWidget *>(QString::fromLatin1(c.next));
        ASSERT_TRUE(box && next);
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, c.key);
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == next || next->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : std::string("nothing"));
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        form->hide();
    }
}

} // namespace invsave
