// The workbook import of receipts asks the write gate for its vouchers before it runs and again
// inside its save's transaction, the period read there FOR UPDATE: a period another client locks
// after the import's checks holds the import, and nothing of it is written.
#include "ImportWorkbookFixture.h"

#include "framework/QorRecordFrame.h"
#include "framework/QorWriteGate.h"

using namespace stocktest;

namespace {

class ImportSaveGateTest : public ImportWorkbookFixture
{
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader; "
                            "UPDATE tblperiod SET ISLOCKED = 0"));
        ImportWorkbookFixture::TearDown();
    }
};

TEST_F(ImportSaveGateTest, APeriodLockedAfterTheChecksHoldsTheImportInsideItsTransaction)
{
    const QString receipts = workbook(
        QStringLiteral("phieu-khoa.xlsx"),
        {QStringLiteral("PHIEUNHAP"),
         {kVoucherHeads, receiptRow(QStringLiteral("PN-GATE"), periodStart.addDays(3), QStringLiteral("Bánh bông lan"),
                                    QStringLiteral("Cái"), 2.0, 5000, 10000)}});
    std::unique_ptr<TQorConnection> other = qortest::OpenQorConnection(Params());
    for (const bool lockedMeanwhile : {true, false}) {
        SCOPED_TRACE(lockedMeanwhile ? "locked meanwhile" : "left open (control)");
        auto f = readyImportCard(receipts, ciImportNote);
        ASSERT_TRUE(f);
        sink.clear();
        ASSERT_TRUE(f->DoCheckData()) << texts().join(u'|').toStdString();
        if (lockedMeanwhile)
            other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));
        QString refusal;
        try {
            RunSaveTransaction(*f, [&] { return f->DoRecordData(); });
        } catch (const std::exception &error) {
            refusal = QString::fromUtf8(error.what());
        }
        const int vouchers = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE CODE = 'PN-GATE'")).toInt();
        if (lockedMeanwhile) {
            EXPECT_EQ(refusal, kPeriodLockedText);
            EXPECT_EQ(vouchers, 0);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive")).toInt(), 0);
        } else {
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(vouchers, 1);
        }
        EXPECT_FALSE(cnn().InTransaction());
        other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
    }
}

} // namespace
