// A purchase invoice as a user meets it: the purchases command opens the voucher list, whose New
// opens the invoice; two lines typed and the record button pressed save it with its stock and
// cash vouchers, and the voucher opened again from the list shows what was typed. Pictured for a
// person to look at when QOR_SHOT_DIR names a folder.
#include "ProgramFixture.h"
#include "PurchaseEntry.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSearchHook.h"
#include "controls/QorListBoxSeach.h"
#include "framework/QorInvoiceRecord.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"

#include "support/TickedListRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

using namespace shelltest;

namespace {

// Drives purchase and sale invoices through the main window and checks them against the test
// database. Each test seeds its rows with signInWithGoods, opens a voucher list by command number
// with openList, and queues steps on a scripted modal runner before newVoucher opens the dialog
// those steps work in. The steps copy what they see into locals of the test, which are compared
// after the dialogs have closed. The fixed ids 95001 and 95002 tie the seed, the lookups, the
// queries and TearDown together, so a change to one must be carried to the others.
class InvoiceRoadTest : public ProgramFixture
{
protected:
    void TearDown() override
    {
        // The journal lines go first because their subquery finds the invoices through
        // tblinvoiceheader, whose rows the third statement removes. The supplier range 300001 to
        // 400000 covers the bulk rows of the hundred thousand supplier test, which are numbered
        // 300000 + seq for seq 1 to 100000.
        Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE ITEM_ID IN (95001, 95002) OR INVOICEHEADER_ID IN (SELECT ID "
                            "FROM tblinvoiceheader WHERE OBJECT_ID = 95001 AND OBJECTTYPE_ID = 2);"
                            " DELETE FROM tblstockreceive WHERE ITEM_ID IN (95001, 95002);"
                            " DELETE FROM tblinvoiceheader WHERE OBJECT_ID = 95001 AND OBJECTTYPE_ID = 2;"
                            " DELETE FROM tblunitcalc WHERE ITEM_ID IN (95001, 95002);"
                            " DELETE FROM tblinventory WHERE ID IN (95001, 95002);"
                            " DELETE FROM tblsupplier WHERE ID = 95001 OR ID BETWEEN 300001 AND 400000;"
                            " DELETE FROM tblstock WHERE ID = 95001"));
        ProgramFixture::TearDown();
        // Cleared last, so that neither id outlasts the test that signed in.
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // Signed in to the company with a store, a supplier and two goods with their sale prices.
    void signInWithGoods()
    {
        signInToCompany();
        // Both goods take the lowest unit id in tblunit for stock, purchase and sale, with a rate
        // of 1 in tblunitcalc, so no quantity is converted between units. The sale prices 210000
        // and 56000 are the ones the sale test expects to find in its lines.
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (95001, 'KHO95', 'Kho Bình Thạnh');"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS, TAXCODE) VALUES"
            " (95001, 'NCC95', 'Công ty TNHH Thực phẩm Sài Gòn', 0, '25 Điện Biên Phủ, Bình Thạnh', '0312345678');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, INCOMEACCOUNT_ID, SALEPRICE) SELECT 95001, 'GAO95', 'Gạo ST25 túi 5kg', 1, 2, MIN(ID),"
            " MIN(ID), MIN(ID), 5, 6, 17, 210000 FROM tblunit UNION ALL SELECT 95002, 'DAU95', 'Dầu ăn Tường An 1 lít', 1, 2,"
            " MIN(ID), MIN(ID), MIN(ID), 5, 6, 17, 56000 FROM tblunit;"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) SELECT 95001, MIN(ID), MIN(ID), 1, 1 FROM tblunit"
            " UNION ALL SELECT 95002, MIN(ID), MIN(ID), 1, 1 FROM tblunit"));
    }

    // The voucher list the command opens from the main window.
    TfrmCoreCardList *openList(int ACommand)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *listForm = nullptr;
        main->DoCommand(info, &listForm);
        auto *list = qobject_cast<TfrmCoreCardList *>(listForm);
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
        // list without its CardDetailsForm is answered as null too, so the caller's one null check
        // also covers the dereference in newVoucher.
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(list && list->CardDetailsForm);
        return list && list->CardDetailsForm ? list : nullptr;
    }

    // The list's New: a voucher of its kind, which the runner's steps work in.
    void newVoucher(TfrmCoreCardList &AList, ui::ScriptedModalRunner &ARunner)
    {
        // The script answers modal dialogs only while this object lives, so it has to be in place
        // before Execute opens the voucher.
        ui::ScopedModalRunner inUse(ARunner);
        TQorCustomCardDetailsForm &cards = *AList.CardDetailsForm;
        // The false and 0 after the card details ask for a new voucher; the reopening in the first
        // test passes true and the saved id in the same places.
        cards.GetParams(&AList, &AList, cnn.get(), nullptr, AList.CardDetails(), false, 0, false);
        cards.Execute(&AList, false, false, false);
    }
};

TEST_F(InvoiceRoadTest, APurchaseSavedFromTheMenuOpensAgainAsTyped)
{
    // Empty when the variable is not set; the pictures are then skipped and every other check
    // still runs.
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    signInWithGoods();
    // Set before the voucher is opened. The script enters no stock or cash voucher itself, so the
    // two linked ones counted below come from the save.
    SessionInfo[lrImportIssueAuto] = 1;
    TfrmCoreCardList *list = openList(40);
    ASSERT_NE(list, nullptr);

    ui::ScriptedModalRunner runner;
    runner
        .then([&](QDialog &ADialog) {
            // An ASSERT inside a step leaves only that lambda, not the test. A step broken off
            // before the save is caught again by the check on the saved id.
            auto *invoice = ShowPurchase(ADialog);
            ASSERT_NE(invoice, nullptr);
            // Counted from the start of the session's period, not from today, so the test does not
            // depend on the day it runs: a period starting on the 1st gives the 3rd.
            invoice->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(2));
            invoice->ebtOBJECT_ID->SQLLookup()->SetID(95001);
            invoice->ebtStockIssue->SQLLookup()->SetID(95001);
            invoice->ebtPAYMENTKIND_ID->SQLLookup()->SetID(2);
            TQorItemsGrid &grid = *invoice->grdTK;
            const struct
            {
                int item;
                const char *qty, *price;
            } lines[] = {{95001, "20", "185000"}, {95002, "12", "52500"}};
            // Grid rows count from 1 and the array from 0, so row 2 takes lines[1], 12 of good
            // 95002 at 52500.
            for (int row = 1; row <= 2; ++row) {
                const auto &l = lines[row - 1];
                // The item cell is given the good's id through edlInventory, while quantity and
                // price are set as text. Reopened, the cell for 95001 reads GAO95.
                EnterCell(grid, icItem, row, [&] { grid.SetCellCardDetailsID(icItem, row, invoice->edlInventory, l.item); });
                EnterCell(grid, icQty, row, [&] { grid.SetCells(icQty, row, QString::fromLatin1(l.qty)); });
                EnterCell(grid, icPrice, row, [&] { grid.SetCells(icPrice, row, QString::fromLatin1(l.price)); });
            }
            invoice->InvoiceRecord()->RecordButton()->click();
            // The dirty mark is cleared so that the reject does not count as dropping unsaved
            // entries. It is cleared whether or not the save worked, so it is the query below that
            // proves the save.
            invoice->SetIsDirty(false);
            ADialog.reject();
        });
    newVoucher(*list, runner);
    // No message is expected on this road, so each one the sink has collected fails the test with
    // its own text.
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    // The linked vouchers are kept in the same table, so the transaction type is part of the
    // search for the invoice itself. When no row is found the id becomes 0 and the ASSERT below
    // stops the test.
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE OBJECT_ID = 95001 AND OBJECTTYPE_ID = 2 AND "
                                            "TRANSTYPE_ID = 11"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    // 20 × 185,000 + 12 × 52,500 = 4,330,000 and its 10 % VAT; the stock and cash vouchers with it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT 0+PAYMENT FROM tblinvoiceheader WHERE ID = %1").arg(id)).toDouble(), 4763000);
    // Linked vouchers point back to their invoice through INVOICELINK_ID; one is the stock voucher
    // and one the cash voucher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE INVOICELINK_ID = %1").arg(id)).toInt(), 2);

    QStringList shown;
    ui::ScriptedModalRunner again;
    again.then([&](QDialog &ADialog) {
        auto *invoice = ShowPurchase(ADialog);
        ASSERT_NE(invoice, nullptr);
        TQorItemsGrid &grid = *invoice->grdTK;
        // Five cells are taken from each row, row by row, which is the order of the expected list
        // below.
        for (int row = 1; row <= 2; ++row)
            for (int col : {icItem, icQty, icPrice, icAmount, icTaxAmount})
                shown << grid.Cells(col, row);
        // The two code boxes are noted as "is empty", since their numbers are not fixed; "false"
        // means that the linked voucher's code is shown.
        shown << TQorDecimal::FromDouble(invoice->edtPayment->FloatValue()).ToString()
              << QVariant(invoice->edtImportIssueCODE->text().isEmpty()).toString()
              << QVariant(invoice->edtReceivePaymentCODE->text().isEmpty()).toString();
        // Scrolled back to the first columns, with the pending events handled, so that the picture
        // is taken of a settled window.
        grid.horizontalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(invoice->grab().save(QDir(folder).filePath(QStringLiteral("purchase-invoice-reopened.png"))));
            invoice->pcInvoice->setCurrentWidget(invoice->tabInvoiceAuto);
            QCoreApplication::processEvents();
            EXPECT_TRUE(invoice->grab().save(QDir(folder).filePath(QStringLiteral("purchase-invoice-linked.png"))));
        }
        invoice->SetIsDirty(false);
        ADialog.reject();
    });
    {
        ui::ScopedModalRunner inUse(again);
        TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
        // A copy of the list's details is pointed at the saved invoice, so it is opened by id
        // without picking its row in the list.
        TQorCardDetails details = list->CardDetails();
        details.ID = int(id);
        cards.GetParams(list, list, cnn.get(), nullptr, details, true, id, false);
        cards.Execute(list, false, false, false);
    }
    // Amounts and taxes follow from the typed values: 20 × 185000 = 3700000 with 370000 tax, 12 ×
    // 52500 = 630000 with 63000 tax, together 4763000.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("GAO95"), QStringLiteral("20"), QStringLiteral("185000"),
                                  QStringLiteral("3700000"), QStringLiteral("370000"), QStringLiteral("DAU95"),
                                  QStringLiteral("12"), QStringLiteral("52500"), QStringLiteral("630000"),
                                  QStringLiteral("63000"), QStringLiteral("4763000"), QStringLiteral("false"),
                                  QStringLiteral("false")}));
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    // The list opened by the command is still a child of the main window, and is closed before
    // TearDown deletes the rows behind it.
    main->CloseChildForms();
}

// The supplier box of a purchase opened from the menu, over 100,000 suppliers: Alt+Down opens its
// search list, which shows a first screen of rows with the whole count while the tree takes in the
// rest; a code typed narrows it to the suppliers holding it, and Enter takes the first of them.
TEST_F(InvoiceRoadTest, TheSupplierBoxListsAHundredThousandSuppliersAndNarrowsAsTyped)
{
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    signInWithGoods();
    // seq_1_to_100000 is a virtual table of MariaDB's Sequence engine. Id and code both come from
    // seq, so 12300 gives id 312300 and code NCC012300; the check on the chosen supplier relies on
    // that.
    Exec(QStringLiteral(
        "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS) SELECT 300000 + seq,"
        " CONCAT('NCC', LPAD(seq, 6, '0')), CONCAT(ELT(1 + seq % 5, 'Công ty TNHH ', 'Cửa hàng ', 'Đại lý ',"
        " 'Hộ kinh doanh ', 'Công ty CP '), ELT(1 + seq % 7, 'Minh Phát', 'Hoàng Long', 'Sài Gòn Xanh', 'Bình An',"
        " 'Phú Quý', 'Tân Tiến', 'Hòa Bình')), 0, CONCAT(1 + seq % 300, ' Lê Lợi, Quận ', 1 + seq % 12)"
        " FROM seq_1_to_100000"));
    TfrmCoreCardList *list = openList(40);
    ASSERT_NE(list, nullptr);

    // Polls for up to 30 seconds. QTest::qWait keeps the event loop turning, without which the
    // list could not go on filling. The condition is evaluated once more at the end, so work
    // finished right at the limit still counts.
    const auto waitFor = [](const std::function<bool()> &ADone) {
        QElapsedTimer waited;
        waited.start();
        while (!ADone() && waited.elapsed() < 30000)
            QTest::qWait(1);
        return ADone();
    };
    int firstRows = 0;
    QString firstCount;
    int allRows = 0;
    int listLeft = 0;
    QString narrowedCount;
    QStringList narrowed;
    qint64 chosen = 0;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &ADialog) {
        auto *invoice = qobject_cast<TfrmPurchaseInvoice *>(&ADialog);
        ASSERT_NE(invoice, nullptr);
        invoice->resize(1280, 760);
        invoice->show();
        // The window must really be on screen before the box takes the focus and positions are
        // mapped to the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(invoice));
        TQorEditBtn *box = invoice->ebtOBJECT_ID;
        box->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        TfrmQorListBoxSeach *search = box->SearchWindow()->ListBoxSeach();
        ASSERT_NE(search, nullptr);
        ASSERT_TRUE(waitFor([&] { return search->Model()->rowCount() > 0; }));
        // Read as soon as any row is there. How many have arrived by then depends on timing, so
        // the test asks only for more than 0, while the count label must already give the full
        // 100,001.
        firstRows = search->Model()->rowCount();
        firstCount = search->CountLabel()->text();
        // The distance in screen pixels from the left edge of the edit control to the left edge of
        // the list.
        listLeft = search->pos().x() - box->SearchWindow()->EditControl()->mapToGlobal(QPoint(0, 0)).x();
        ASSERT_TRUE(waitFor([&] { return search->Model()->rowCount() >= 100000; }));
        allRows = search->Model()->rowCount();
        QTest::qWait(20);
        if (!folder.isEmpty()) {
            // The purchase with the list open under its supplier box, as the user sees them.
            QImage picture = invoice->grab().toImage();
            // The list is a window of its own and is missing from the invoice's grab, so its
            // picture is painted over at the matching place.
            QPainter painter(&picture);
            const QPoint at = invoice->mapFromGlobal(search->pos());
            painter.drawPixmap(at, search->grab());
            painter.setPen(QPen(Qt::darkGray, 1));
            // Made one pixel smaller because drawRect with a one pixel pen draws its right and
            // bottom lines just outside the given size.
            painter.drawRect(QRect(at, search->size()).adjusted(0, 0, -1, -1));
            QDir().mkpath(folder);
            EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("purchase-supplier-search.png"))));
        }
        // Typed in small letters although the codes are in capitals, so the search must ignore
        // case. The keys go to the box, not to the list.
        QTest::keyClicks(box, QStringLiteral("ncc0123"));
        // The full list stays in the model until the new search replaces it, so the engine, the
        // row count and the label must all have arrived before anything is read.
        ASSERT_TRUE(waitFor([&] {
            return search->Data().Engine().Complete() && search->Model()->rowCount() == 100
                && search->CountLabel()->text() == QStringLiteral("100");
        })) << search->Model()->rowCount();
        narrowedCount = search->CountLabel()->text();
        // The code column is found by the end of its header's tooltip, not by its position or
        // caption. The codes are gathered in the order shown, so the first one is the top row.
        for (int col = 0; col < search->Model()->columnCount(); ++col)
            if (search->Model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString().endsWith(QLatin1String("=CODE")))
                for (int node = 0; node < search->Model()->rowCount(); ++node)
                    narrowed << search->Model()->NodeText(node, col);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Read before the dialog is rejected, while the box still exists.
        chosen = box->SQLLookup()->ID();
        invoice->SetIsDirty(false);
        ADialog.reject();
    });
    newVoucher(*list, runner);
    // With the signed-in company's own supplier.
    EXPECT_GT(firstRows, 0);
    EXPECT_EQ(firstCount, QStringLiteral("100,001"));
    EXPECT_EQ(allRows, 100001);
    // Under its box (a pixel in and two more), not where its width before the columns were fitted
    // pushed it.
    EXPECT_EQ(listLeft, 3);
    EXPECT_EQ(narrowedCount, QStringLiteral("100"));
    // Fatal, because first() below needs a list that is not empty. Dropping the three letters of
    // NCC012300 leaves 12300, and 300000 more gives the supplier's id, 312300.
    ASSERT_EQ(narrowed.size(), 100);
    // The list's first row is the one taken.
    EXPECT_EQ(chosen, 300000 + narrowed.first().mid(3).toInt());
    QStringList expected;
    for (int code = 12300; code <= 12399; ++code)
        expected << QStringLiteral("NCC%1").arg(code, 6, 10, QLatin1Char('0'));
    // Sorted only after the first row has been used above; from here on it matters which codes
    // were found, not their order.
    narrowed.sort();
    EXPECT_EQ(narrowed, expected);
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    main->CloseChildForms();
}

// The lists a sale invoice opens from its boxes: the partner box the pick list of partners, the
// order box the voucher list of sale orders, the goods cell the goods list over the voucher's
// store, whose several goods ticked become lines of their own.
TEST_F(InvoiceRoadTest, ASalesBoxesOpenTheirListsAndTickedGoodsBecomeLines)
{
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    signInWithGoods();
    // Set before the voucher is opened; the seed books no stock for either good.
    SessionInfo[lrAllowNegative] = 1;
    TfrmCoreCardList *list = openList(45);
    ASSERT_NE(list, nullptr);

    QStringList opened;
    QStringList lines;
    // Kept outside the steps because the last step pictures the invoice too. It is still valid
    // there, as that step runs while the first one waits inside ChooseFromListForm.
    TfrmPurchaseInvoice *invoice = nullptr;
    QImage picture;
    // Notes which kind of list came up and leaves it without a choice, so the box that opened it
    // gets nothing from it.
    const auto closeList = [&](QDialog &ADialog) {
        opened << QString::fromLatin1(ADialog.metaObject()->className());
        ADialog.reject();
    };
    ui::ScriptedModalRunner runner;
    // The steps nest: the first works in the invoice, and each ChooseFromListForm in it opens a
    // dialog that takes the next step. The order of the three calls must therefore match the order
    // of the steps: partners, orders, goods.
    runner
        .then([&](QDialog &ADialog) {
            invoice = qobject_cast<TfrmPurchaseInvoice *>(&ADialog);
            ASSERT_NE(invoice, nullptr);
            invoice->resize(1280, 760);
            invoice->show();
            QCoreApplication::processEvents();
            // The store comes before the goods list is opened, as that list's title is expected to
            // name KHO95.
            invoice->ebtStockIssue->SQLLookup()->SetID(95001);
            invoice->ebtOBJECT_ID->ChooseFromListForm();
            invoice->ebtOrderID->ChooseFromListForm();
            TQorItemsGrid &grid = *invoice->grdTK;
            // The cell is put into editing first, since the goods list is opened from the editor
            // that edlInventory hands out for it.
            grid.GotoCell(icItem, 1);
            grid.EditCell(icItem, 1);
            auto *cellEditor = qobject_cast<TQorEditBtn *>(invoice->edlInventory->GetEditControl());
            ASSERT_NE(cellEditor, nullptr);
            cellEditor->ChooseFromListForm();
            grid.HideInplaceEdit();
            // Runs to the last row that holds an item instead of a fixed 2, so a line too many
            // would show up in the comparison.
            for (int row = 1; row <= grid.GetLastRow(icItem); ++row)
                lines << grid.Cells(icLine, row) + u' ' + grid.Cells(icItem, row) + u' ' + grid.Cells(icName, row) + u' ' +
                             grid.Cells(icQty, row) + u'x' + grid.Cells(icPrice, row);
            invoice->SetIsDirty(false);
            ADialog.reject();
        })
        .then(closeList)
        .then(closeList)
        .then([&](QDialog &ADialog) {
            // The title is noted along with the class, because it is what shows that the list was
            // opened for the chosen store.
            opened << QString::fromLatin1(ADialog.metaObject()->className()) + u' ' + ADialog.windowTitle();
            auto &goods = dynamic_cast<TfrmCoreCardList &>(ADialog);
            testsupport::TickListRows(goods, {95001, 95002});
            if (!folder.isEmpty()) {
                // The voucher with the goods list open over its lines, framed.
                goods.resize(1000, 360);
                QCoreApplication::processEvents();
                // Taken here, while the invoice and the goods list are both open; the file is
                // written after the voucher has closed.
                picture = invoice->grab().toImage();
                QPainter painter(&picture);
                const QPixmap shown = goods.grab();
                painter.drawPixmap(140, 300, shown);
                painter.setPen(QPen(Qt::darkGray, 2));
                painter.drawRect(QRect(QPoint(140, 300), shown.size()).adjusted(-1, -1, 1, 1));
            }
            bool useDefault = true;
            goods.DoSelectCommand(nullptr, useDefault);
        });
    newVoucher(*list, runner);
    // No step left over means that all three lists did open from the invoice.
    EXPECT_EQ(runner.stepsLeft(), 0) << runner.problems().join(u'|').toStdString();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TfrmCardListObjects"), QStringLiteral("TfrmTransList"),
                                   QStringLiteral("TfrmListInventory DANH MỤC V. LIỆU S. PHẨM H. HÓA - [KHO: KHO95]")}));
    // One edited cell has become two numbered lines, each with quantity 1 and the sale price from
    // the seed. DAU95 stands first although 95001 is named first when the rows are ticked.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1 DAU95 Dầu ăn Tường An 1 lít 1x56000"),
                                  QStringLiteral("2 GAO95 Gạo ST25 túi 5kg 1x210000")}));
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("sale-invoice-goods-list.png"))));
    }
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    main->CloseChildForms();
}

} // namespace
