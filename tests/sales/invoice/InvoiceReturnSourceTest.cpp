// A return picks the invoice it takes back in its "Hóa đơn" box, typed as a user types it: the
// invoice's lines come once the number is confirmed, and taking the same invoice again never
// puts its lines on the return twice.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "sales/invoice/QorInvoiceKinds.h"
#include "util/QorMessageTypes.h"

#include "platform/ui/Clock.h"

#include <QApplication>
#include <QTest>

namespace invsave {
namespace {

class InvoiceReturnSourceTest : public InvoiceSaveTest
{
protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    qint64 purchaseID = 0;
    // A purchase on credit of 10 rice at 100,000 and 4 beans at 50,000; its number.
    QString purchased()
    {
        auto form = voucher(40, kCredit);
        lines(*form, {{kRice, "10", "100000"}, {kBeans, "4", "50000"}});
        saved(*form);
        purchaseID = form->GetCardID();
        return Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(purchaseID)).toString();
    }
    std::unique_ptr<Form> shownReturn()
    {
        auto form = voucher(40, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        form->resize(1100, 700);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->ebtOrderID->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return form;
    }
    static QStringList linesOf(Form &AForm)
    {
        QStringList out;
        for (int r = AForm.grdTK->FixedRows(); AForm.LineFilled(r); ++r)
            out << AForm.grdTK->Cells(icItem, r) + u'=' + AForm.Cell(icQty, r).ToString();
        return out;
    }
    ui::ManualClock clock;
    ui::ScopedClock clockInUse{clock};
    // The pause after a key, in which the typing search runs.
    void waitTyping()
    {
        for (int i = 0; i < 400; i += 10) {
            clock.advance(10);
            QCoreApplication::processEvents();
        }
    }
    static void key(QWidget *AWidget, Qt::Key AKey)
    {
        QTest::keyClick(AWidget, AKey);
        QCoreApplication::processEvents();
    }
};

// Typing "MH000001" completes to the purchase on its first letter; its lines come only when the
// number is confirmed with Enter, Tab or by leaving the box, once, without the question about
// lines already on the voucher (there are none), and confirming again takes nothing more.
TEST_F(InvoiceReturnSourceTest, ATypedInvoiceNumberBringsItsLinesOnceConfirmed)
{
    const QString code = purchased();
    const QStringList both{QStringLiteral("GAO=-10"), QStringLiteral("DAU=-4")};
    for (const Qt::Key confirm : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_unknown}) {
        SCOPED_TRACE(confirm == Qt::Key_Return ? "Enter" : confirm == Qt::Key_Tab ? "Tab" : "clicked away");
        sink.clear();
        auto form = shownReturn();
        for (const QChar c : code) {
            QTest::keyClicks(form->ebtOrderID, QString(c));
            waitTyping();
            ASSERT_EQ(linesOf(*form), QStringList()) << "typed so far: " << form->ebtOrderID->text().toStdString();
        }
        EXPECT_TRUE(form->ebtOrderID->SQLLookup()->CardDetails.Found);
        if (confirm == Qt::Key_unknown) {
            form->edtCODE->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
        } else {
            key(form->ebtOrderID, confirm);
        }
        EXPECT_EQ(linesOf(*form), both);
        form->ebtOrderID->setFocus(Qt::OtherFocusReason);
        key(form->ebtOrderID, Qt::Key_Return);
        key(form->ebtOrderID, Qt::Key_Tab);
        EXPECT_EQ(linesOf(*form), both) << "confirmed again";
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
}

// The purchase taken again into a return that holds its lines (3 rice typed over the 10): right
// after itself it changes nothing and asks nothing; after another purchase's lines were added,
// "Có" puts the purchase's lines back as they were bought and "Không" keeps the lines as they are
// and adds none. The saved return holds each line once: 3 rice and 4 beans back, 3 × 100,000 +
// 4 × 50,000 = 500,000, plus 2 salt of the other purchase at 20,000 = 40,000 when it was added.
TEST_F(InvoiceReturnSourceTest, TakingTheSameInvoiceAgainNeverDoublesItsLines)
{
    purchased();
    const qint64 first = purchaseID;
    auto other = voucher(40, kCredit);
    lines(*other, {{kSalt, "2", "20000"}});
    saved(*other);
    struct Case
    {
        const char *name;
        bool otherFirst;
        int answer; // 0: no question
        QStringList shown;
        const char *saved;
    } const cases[] = {
        {"the same again", false, 0, {"GAO=-3", "DAU=-4"}, "2 7 500000"},
        {"Có after another invoice", true, MsgType::kYes, {"GAO=-10", "DAU=-4"}, nullptr},
        {"Không after another invoice", true, MsgType::kNo, {"GAO=-3", "DAU=-4", "MUOI=-2"}, "3 9 540000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the two purchases alone: a return proposes no more than the store
        // holds, and what an earlier case sent back is in the store again.
        Exec(QStringLiteral("DELETE FROM tblcositems WHERE INVOICEHEADER_ID NOT IN (%1,%2);"
                            " DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID NOT IN (%1,%2);"
                            " DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID NOT IN (%1,%2);"
                            " DELETE FROM tblinvoiceheader WHERE ID NOT IN (%1,%2) AND IFNULL(INVOICELINK_ID, 0) NOT IN (%1,%2)")
                 .arg(first)
                 .arg(other->GetCardID()));
        sink.clear();
        auto form = voucher(40, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        form->ebtOrderID->SQLLookup()->SetID(first);
        typeIn(*form, icQty, 1, QStringLiteral("3"));
        form->DoUpdateTotal();
        if (c.otherFirst) {
            sink.answer(MsgType::kNo);
            form->ebtOrderID->SQLLookup()->SetID(other->GetCardID());
        }
        sink.clear();
        if (c.answer)
            sink.answer(c.answer);
        form->ebtOrderID->SQLLookup()->SetID(first);
        EXPECT_EQ(texts(), c.answer ? QStringList{QStringLiteral("Bạn có muốn xóa các mặt hàng đã có trong phiếu/chứng từ không?")}
                                    : QStringList());
        EXPECT_EQ(linesOf(*form), c.shown);
        if (!c.saved)
            continue;
        sink.clear();
        saved(*form);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), 0+SUM(QTY), 0+SUM(AMOUNT) FROM tblstockreceive WHERE "
                                      "INVOICEHEADER_ID = %1")
                           .arg(form->GetCardID())),
                  QString::fromLatin1(c.saved));
    }
}

}  // namespace
} // namespace invsave
