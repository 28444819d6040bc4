// A purchase saved with Ctrl+Enter while the focus is still in "Chi phí", under the Vietnamese
// marks: what was typed there is taken as leaving the box takes it. A text that is no number is
// refused with the box's reason, the text it had comes back and nothing is written; a number is
// saved as typed, spread over the goods as leaving the box spreads it.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace invsave {

class InvoicePendingNumberTest : public InvoiceSaveTest
{
protected:
    // A purchase of 10 sacks of rice at 30 dollars on credit, shown and active.
    auto riceInDollars()
    {
        auto form = voucher(40, kCredit);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        lines(*form, {{kRice, "10", "30"}});
        form->resize(1280, 760);
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // AText typed over the box's text, then Ctrl+Enter without leaving the box.
    static void typeAndSave(TQorEdit *ABox, const QString &AText)
    {
        ABox->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), ABox);
        QTest::keyClick(ABox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ABox, AText);
        ASSERT_EQ(ABox->text(), AText);
        QTest::keyClick(ABox, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
};

// 10 sacks of rice at 30 dollars (25,000 đồng each): "1,5,0" and "12,5%" typed as other costs are
// refused, the box shows what it had, no table changes; "1.500,5" is 1,500.5 dollars of other
// costs, 1,500.5 × 25,000 = 37,512,500 đồng on the header and all of it on the only line.
TEST_F(InvoicePendingNumberTest, OtherCostsSavedFromTheirBoxAreRefusedOrTakenAsTyped)
{
    const qortest::VietnameseMarks desktop;
    auto form = riceInDollars();
    TQorEdit *costs = form->edtORTHEREXPENSES;
    const QString shown = costs->text();
    const QString before = savedRows();
    for (const char *typed : {"1,5,0", "12,5%"}) {
        SCOPED_TRACE(typed);
        sink.clear();
        typeAndSave(costs, QString::fromLatin1(typed));
        EXPECT_EQ(texts(), QStringList{RefusedNumberText(QString::fromLatin1(typed))});
        EXPECT_EQ(savedRows(), before);
        EXPECT_EQ(form->GetCardID(), 0);
        EXPECT_EQ(costs->text(), shown);
        EXPECT_EQ(QApplication::focusWidget(), costs);
    }
    sink.clear();
    typeAndSave(costs, QStringLiteral("1.500,5"));
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_GT(form->GetCardID(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+h.ORTHEREXPENSES, (SELECT 0+SUM(OTHEREXPENSES) FROM tblstockreceive WHERE "
                                  "INVOICEHEADER_ID = h.ID) FROM tblinvoiceheader h WHERE h.ID = %1")
                       .arg(form->GetCardID())),
              QStringLiteral("37512500 37512500"));
    form->hide();   // left while the form still stands: its reactions need it whole
}

// The purchase saved with 1,500.5 dollars of other costs, opened again: "2.000" typed over them
// and saved with Ctrl+Enter is 2,000 × 25,000 = 50,000,000 đồng on the header and all of it on the
// only line, not the 37,512,500 the line had.
TEST_F(InvoicePendingNumberTest, OtherCostsChangedOnAStoredPurchaseAreSpreadOverItsLinesAgain)
{
    const qortest::VietnameseMarks desktop;
    qint64 id = 0;
    {
        auto form = riceInDollars();
        typeAndSave(form->edtORTHEREXPENSES, QStringLiteral("1.500,5"));
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        id = form->GetCardID();
        form->hide();
    }
    ASSERT_GT(id, 0);
    auto stored = voucher(40, 0, id);
    stored->resize(1280, 760);
    stored->show();
    QApplication::setActiveWindow(stored.get());
    ASSERT_EQ(stored->edtORTHEREXPENSES->text(), QStringLiteral("1.500,50"));
    typeAndSave(stored->edtORTHEREXPENSES, QStringLiteral("2.000"));
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+h.ORTHEREXPENSES, (SELECT 0+SUM(OTHEREXPENSES) FROM tblstockreceive WHERE "
                                  "INVOICEHEADER_ID = h.ID) FROM tblinvoiceheader h WHERE h.ID = %1")
                       .arg(id)),
              QStringLiteral("50000000 50000000"));
    stored->hide();
}

// Closed with the typing still in "Chi phí" and Yes to saving: the save takes it the same way.
// "1,5,0" is refused after the question, nothing is written and the voucher stays open;
// "1.500,5" is saved as typed, 1,500.5 × 25,000 = 37,512,500 đồng.
TEST_F(InvoicePendingNumberTest, OtherCostsLeftInTheirBoxWhenClosingAreRefusedOrTakenAsTyped)
{
    const qortest::VietnameseMarks desktop;
    const QString asked = QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?");
    const QString before = savedRows();
    for (const char *typed : {"1,5,0", "1.500,5"}) {
        SCOPED_TRACE(typed);
        const bool number = QByteArray(typed) != "1,5,0";
        auto form = riceInDollars();
        TQorEdit *costs = form->edtORTHEREXPENSES;
        costs->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), costs);
        QTest::keyClick(costs, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(costs, QString::fromLatin1(typed));
        sink.clear();
        sink.answer(MsgType::kYes);
        // A refused save keeps the voucher open; a written one closes it.
        EXPECT_EQ(form->CloseQuery(), number);
        if (!number) {
            EXPECT_EQ(texts(), (QStringList{asked, RefusedNumberText(QStringLiteral("1,5,0"))}));
            EXPECT_EQ(savedRows(), before);
        } else {
            EXPECT_EQ(texts(), QStringList{asked});
            ASSERT_GT(form->GetCardID(), 0);
            EXPECT_EQ(rows(QStringLiteral("SELECT 0+ORTHEREXPENSES FROM tblinvoiceheader WHERE ID = %1").arg(form->GetCardID())),
                      QStringLiteral("37512500"));
        }
        form->NotCloseQuery = true;
        form->hide();
    }
}

} // namespace invsave

namespace invsave {

// The same rule for a quantity still being typed into the grid: 10 sacks of rice at 750,000 đồng
// on credit, in đồng, shown, with AText typed over the quantity 10 in the cell's editor.
class InvoicePendingCellTest : public InvoiceSaveTest
{
protected:
    auto riceInDong()
    {
        auto form = voucher(40, kCredit);
        lines(*form, {{kRice, "10", "750000"}});
        form->resize(1280, 760);
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }
    static QLineEdit *typeQuantity(Form &AForm, const QString &AText)
    {
        AForm.grdTK->setFocus(Qt::OtherFocusReason);
        AForm.grdTK->EditCell(icQty, 1);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, AText);
        return editor;
    }
    // The saved quantity and amount of the voucher's only line.
    QString savedLine(qint64 AID)
    {
        return rows(QStringLiteral("SELECT 0+QTY, 0+AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(AID));
    }
};

struct PendingCase
{
    const char *typed;
    const char *line;   // "quantity amount" saved; nullptr: refused, nothing written
};

// 12.5 × 750,000 = 9,375,000; 1,234.5 × 750,000 = 925,875,000. "12.34" groups two digits after the
// thousands mark, "1,5,0" has two decimal marks: both refused, the cell keeps 10.
const PendingCase kPendingCases[] = {
    {"12,5", "12.5 9375000"}, {"1.234,5", "1234.5 925875000"}, {"12.34", nullptr}, {"1,5,0", nullptr}};

// Saved with Ctrl+Enter and with the save button while the quantity is still being typed.
TEST_F(InvoicePendingCellTest, AQuantityStillInItsCellIsTakenOrRefusedBySave)
{
    const qortest::VietnameseMarks desktop;
    for (const bool button : {false, true}) {
        for (const PendingCase &c : kPendingCases) {
            SCOPED_TRACE(std::string(c.typed) + (button ? " button" : " Ctrl+Enter"));
            auto form = riceInDong();
            const QString before = savedRows();   // a purchase saved before changed the goods' last price
            sink.clear();
            QLineEdit *editor = typeQuantity(*form, QString::fromLatin1(c.typed));
            ASSERT_NE(editor, nullptr);
            if (button)
                record(*form);
            else
                QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
            QCoreApplication::processEvents();
            if (c.line) {
                ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
                ASSERT_GT(form->GetCardID(), 0);
                EXPECT_EQ(savedLine(form->GetCardID()), QString::fromLatin1(c.line));
                Exec(QStringLiteral("DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive; DELETE FROM tblcositems;"
                                    " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
            } else {
                EXPECT_EQ(texts(), QStringList{RefusedNumberText(QString::fromLatin1(c.typed))});
                EXPECT_EQ(form->GetCardID(), 0);
                EXPECT_EQ(savedRows(), before);
                EXPECT_EQ(form->grdTK->Cells(icQty, 1), QStringLiteral("10"));
                EXPECT_EQ(form->grdTK->Cells(icAmount, 1), QStringLiteral("7500000"));
                EXPECT_EQ(editor->text(), QStringLiteral("10")) << "the editor shows the quantity it had";
            }
            form->NotCloseQuery = true;
            form->hide();
        }
    }
}

// Closed with the quantity still being typed and Yes to saving: "1,5,0" is refused after the
// question and the voucher stays open; "12,5" is saved, 12.5 × 750,000 = 9,375,000.
TEST_F(InvoicePendingCellTest, AQuantityStillInItsCellWhenClosingIsTakenOrRefused)
{
    const qortest::VietnameseMarks desktop;
    const QString asked = QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?");
    const QString before = savedRows();
    for (const PendingCase &c : {kPendingCases[3], kPendingCases[0]}) {
        SCOPED_TRACE(c.typed);
        auto form = riceInDong();
        ASSERT_NE(typeQuantity(*form, QString::fromLatin1(c.typed)), nullptr);
        sink.clear();
        sink.answer(MsgType::kYes);
        EXPECT_EQ(form->CloseQuery(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(texts(), QStringList{asked});
            ASSERT_GT(form->GetCardID(), 0);
            EXPECT_EQ(savedLine(form->GetCardID()), QString::fromLatin1(c.line));
        } else {
            EXPECT_EQ(texts(), (QStringList{asked, RefusedNumberText(QString::fromLatin1(c.typed))}));
            EXPECT_EQ(savedRows(), before);
            EXPECT_EQ(form->grdTK->Cells(icQty, 1), QStringLiteral("10"));
        }
        form->NotCloseQuery = true;
        form->hide();
    }
}

} // namespace invsave
