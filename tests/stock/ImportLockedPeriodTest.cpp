// The imports that make vouchers write none into a locked period and none without the import's
// right: the goods and opening stock sheet, and the workbook import of receipts and of goods
// with their opening stock. A refused import shows the save's message alone and leaves every
// catalog and voucher table as it was; with the right and the period open it writes.
#include "ImportWorkbookFixture.h"

#include "framework/QorWriteGate.h"
#include "stock/QorImportData.h"
#include "support/ClerkSignIn.h"
#include "support/MeanwhileSink.h"

#include <QCheckBox>

using namespace stocktest;

namespace {

// Both forms open under this command, and the clerk's rights are granted under it.
// ImportWorkbookFixture::readyImportCard opens its card with the same 115, so the two must stay
// equal or the rights would be given for another command than the one run.
constexpr int kImportCommand = 115;
// Compared with the whole list of messages shown, so the line break \r\n and every character
// count.
const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                        "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

// The test bodies call SetUp themselves at the start of each case, while TearDown runs once per
// test. SetUp therefore has to undo whatever the case before it left: vouchers, imported goods, a
// locked period and a signed-in clerk.
class ImportLockedPeriodTest : public ImportWorkbookFixture
{
protected:
    void SetUp() override
    {
        ImportWorkbookFixture::SetUp();
        // Goods up to ID 505 stay as the fixture's stock; what a case imported lies above and
        // goes, so that LK01 and LK02 are new again in the next case.
        Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"
                            " DELETE FROM tblinventory WHERE ID > 505; UPDATE tblperiod SET ISLOCKED = 0"));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
        // The clerk is removed while the connection is still the fixture's to use, before the base
        // class takes its own things down.
        qortest::RemoveClerk(cnn());
        ImportWorkbookFixture::TearDown();
    }

    // One value over the catalog and voucher tables, taken before and after an import. Equal
    // values stand for "nothing written", so a table an import starts to write has to be added
    // here to be watched.
    static QString written()
    {
        return tableSums(QStringLiteral("tblinventory, tblunit, tblinventorycat, tblmaker, tblsupplier, tblinvoiceheader, "
                                        "tblstockreceive"));
    }
    void lockWorkingPeriod() { Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID)); }

    // The goods and opening stock sheet: two goods, one with 4 in stock.
    std::unique_ptr<TfrmImportData> goodsImport()
    {
        // Twelve headings, matched by position with the twelve values of each row below. An
        // invalid QVariant writes no cell, which leaves that column empty for the good.
        const QVariantList heads{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"),
                                 QStringLiteral("VITRI"),  QStringLiteral("DONVI"),        QStringLiteral("QUYCACH"),
                                 QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"),     QStringLiteral("DONGIA"),
                                 QStringLiteral("NHACC"),  QStringLiteral("TON_AN_TOAN"),  QStringLiteral("SODUDAU")};
        const QString file = workbook(
            QStringLiteral("dmhang.xlsx"),
            {QStringLiteral("DMHANG"),
             {heads,
              {QStringLiteral("LK01"), QStringLiteral("Bánh quy"), QVariant(), QVariant(), QStringLiteral("Gói mới"), QVariant(),
               QVariant(), QVariant(), 5000.0, QVariant(), 1.0, 4.0},
              {QStringLiteral("LK02"), QStringLiteral("Trà xanh"), QVariant(), QVariant(), QStringLiteral("Gói mới"), QVariant(),
               QVariant(), QVariant(), 9000.0, QVariant(), 1.0, 0.0}}});
        auto form = std::make_unique<TfrmImportData>();
        form->construct(nullptr, details(kImportCommand), &cnn());
        form->OpenWorkbook(file);
        // The form lists a sheet under its name with a "$" appended, so DMHANG is chosen as
        // "DMHANG$".
        form->cbb->setCurrentText(QStringLiteral("DMHANG$"));
        form->cbbChange();
        // This box asks for the catalog to be emptied first. It starts cleared here, and a test
        // that wants the replacement ticks it afterwards.
        form->chb->setChecked(false);
        return form;
    }
};

TEST_F(ImportLockedPeriodTest, TheGoodsSheetBooksNoOpeningStockInALockedPeriodNorWithoutTheImportsRight)
{
    // The rows differ in one condition at a time. A locked period refuses only where opening stock
    // is asked, since the goods alone make no voucher; "MV" is refused even without opening stock;
    // "MVI" imports, but does not suffice to empty the catalog.
    const struct
    {
        const char *name;
        const char *clerkRights; // nullptr: the administrator
        bool locked, opening, replace;
        QString refusal;         // empty: imported
    } cases[] = {
        {"the administrator into a locked period", nullptr, true, true, false, kPeriodLockedText},
        {"a clerk who may only view the import", "MV", false, true, false, kNoRight},
        {"a clerk who may only view the import, no opening stock asked", "MV", false, false, false, kNoRight},
        {"a clerk emptying the goods catalog, which he may not delete from", "MVI", false, false, true, kNoRight},
        {"the administrator, no opening stock asked, locked period", nullptr, true, false, false, QString()},
        {"a clerk with the right, period open", "MVI", false, true, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start for each case. A row with null clerkRights signs nobody in, so it counts
        // on this call to bring the administrator back after a clerk's case.
        SetUp();
        if (c.clerkRights)
            ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kImportCommand, c.clerkRights}}));
        if (c.locked)
            lockWorkingPeriod();
        auto form = goodsImport();
        // The button is enabled for the refused cases too: the refusal has to come from the click,
        // not from a disabled button.
        ASSERT_TRUE(form->btnImport->isEnabled());
        form->chkCreateOpenInvoice->setChecked(c.opening);
        form->chb->setChecked(c.replace);
        const QString before = written();
        sink.clear();
        EXPECT_EQ(form->btnImportClick(), c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            // The list must hold the refusal alone, so in the replacing case no question about
            // emptying the catalog may come before it.
            EXPECT_EQ(texts(), QStringList{c.refusal});
            EXPECT_EQ(written(), before);
            continue;
        }
        // Both goods enter the catalog, LK02 with its quantity of 0 included. In the voucher query
        // after this, SUM over no rows is NULL and CONCAT_WS skips it, so no opening voucher reads
        // "0" and not "0|".
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE CODE IN ('LK01', 'LK02')")).toInt(), 2);
        // The opening voucher books the one good with a quantity: 4 × 5000 = 20000.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), SUM(ITEMSAMOUNT)) FROM tblinvoiceheader WHERE TRANSTYPE_ID = 9"))
                      .toString(),
                  c.opening ? QStringLiteral("1|20000.0000") : QStringLiteral("0"));
    }
}

// The goods sheet asks again inside its transaction, after its question whether to empty the
// catalog: the working period another client locks while that question is open holds the whole
// import, the catalog and the opening stock as they were.
TEST_F(ImportLockedPeriodTest, APeriodLockedWhileTheGoodsSheetsQuestionIsOpenHoldsTheImport)
{
    qortest::MeanwhileSink meanwhile(sink);
    ui::ScopedMessageSink scoped(meanwhile);
    // A second connection, so that the lock is made by another session, outside the import's
    // transaction.
    std::unique_ptr<TQorConnection> other = qortest::OpenQorConnection(Params());
    auto form = goodsImport();
    form->chkCreateOpenInvoice->setChecked(true);
    form->chb->setChecked(true);
    const QString before = written();
    // Set before the click, because it has to run while the import waits for its answer. The
    // period is still open when the import starts, so its first check passes.
    meanwhile.Meanwhile = [&] {
        other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));
    };
    sink.clear();
    sink.answer(6);
    EXPECT_FALSE(form->btnImportClick());
    // Two messages in this order, the question and then the refusal, show that the import got past
    // its first check and was held by the later one.
    ASSERT_EQ(texts().size(), 2) << texts().join(u'|').toStdString();
    EXPECT_TRUE(texts().constFirst().startsWith(QStringLiteral("Danh mục đang có"))) << texts().constFirst().toStdString();
    EXPECT_EQ(texts().constLast(), kPeriodLockedText);
    // The catalog was to be emptied in this run, so equal sums also show that no good was lost.
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(cnn().InTransaction());
}

TEST_F(ImportLockedPeriodTest, TheWorkbookImportWritesNoVoucherIntoALockedPeriodNorWithoutTheImportsRight)
{
    const QDate day = periodStart.addDays(2);
    const QString receipts =
        workbook(QStringLiteral("phieu.xlsx"),
                 {QStringLiteral("PHIEUNHAP"),
                  {kVoucherHeads, receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 2.0,
                                             5000, 10000)}});
    const QString goods = workbook(QStringLiteral("hang.xlsx"),
                                   {QStringLiteral("HANGHOA"),
                                    {kGoodsHeads, goodsRow(QStringLiteral("HZ07"), QStringLiteral("Hạt sen"), 1000.0, 2.0)}});
    // No column for opening stock: the run below ticks that box exactly when the kind is
    // ciInventory.
    const struct
    {
        const char *name;
        const char *clerkRights;
        bool locked;
        TQorCardImport kind;
        QString refusal;
    } cases[] = {
        {"receipts into a locked period", nullptr, true, ciImportNote, kPeriodLockedText},
        {"goods with their opening stock into a locked period", nullptr, true, ciInventory, kPeriodLockedText},
        {"receipts by a clerk who may only view the import", "MV", false, ciImportNote, kNoRight},
        {"receipts by a clerk with the right, period open", "MVI", false, ciImportNote, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.clerkRights) {
            // He keeps the store the vouchers go into.
            ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kImportCommand, c.clerkRights}}));
            Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %1, %2)")
                     .arg(kStore)
                     .arg(qortest::kClerkGroupID));
            // Signed in again after the store row is inserted, so that the clerk's session begins
            // with the store already granted to his group.
            ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kImportCommand, c.clerkRights}}));
        }
        if (c.locked)
            lockWorkingPeriod();
        const QString before = written();
        sink.clear();
        // Goods: the box books their opening stock.
        runImportCard(c.kind == ciInventory ? goods : receipts, c.kind, c.kind == ciInventory);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(texts(), QStringList{c.refusal});
            EXPECT_EQ(written(), before);
        } else {
            // One message, and one object counted: the single voucher PN1. Only a receipts case
            // reaches this branch; a goods case that succeeds would need checks of its own.
            ASSERT_EQ(texts().size(), 1);
            EXPECT_TRUE(texts().constFirst().startsWith(QStringLiteral("Hệ thống đã nhập 1 đối tượng vào CSDL.")))
                << texts().constFirst().toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE CODE = 'PN1'")).toInt(), 1);
        }
    }

    // The working period open, a locked one chosen on the form: the vouchers would go there.
    SetUp();
    // The card is driven by hand from here, since runImportCard leaves the period as the form
    // opens it.
    Exec(QStringLiteral("INSERT INTO tblperiod (NAME, CODE, `DATE`, MONTHS, ISLOCKED) VALUES ('Kỳ đã khóa', 'LK-P', '2020-01-01',"
                        " 12, 1)"));
    const qint64 locked = Scalar(QStringLiteral("SELECT ID FROM tblperiod WHERE CODE = 'LK-P'")).toLongLong();
    // Kept to be put back at the end, as the choice of a period on the form may move
    // CurrentPeriodID.
    const int working = CurrentPeriodID;
    const QString before = written();
    sink.clear();
    auto f = open<TfrmImport>(kImportCommand);
    ASSERT_TRUE(f->OpenDBsource(receipts));
    f->SetCardImportType(ciImportNote);
    f->cbCardTypeChange();
    f->ebtStock->SQLLookup()->SetID(kStore);
    f->ebtPeriod_ID->SQLLookup()->SetID(locked);
    // Setting the lookup's ID is followed by its handler, called directly, just as
    // cbCardTypeChange follows the choice of the kind.
    f->ebtPeriod_IDFound();
    f->CardRecord()->RecordButton()->click();
    EXPECT_EQ(texts(), QStringList{kPeriodLockedText});
    EXPECT_EQ(written(), before);
    // The form goes first, while the period it has chosen still exists; then the working period is
    // restored and the extra row deleted.
    f.reset();
    CurrentPeriodID = working;
    Exec(QStringLiteral("DELETE FROM tblperiod WHERE CODE = 'LK-P'"));
}

} // namespace
