// "Sửa mẫu in" on a voucher not stored yet opens the designer on its type's template, as on a
// stored one, for goods vouchers (the stock note's printer) and journal vouchers (the voucher
// note's); preview and print of such a voucher still find no voucher to print.
#include "../ReportDatabase.h"

#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/NativePath.h"
#include "reports/engine/designer/ReportDesigner.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"

#include <QFileInfo>

using namespace qortest;

namespace {

class VoucherDesignTest : public ReportDatabase
{
};

TEST_F(VoucherDesignTest, AVoucherNotStoredYetHasItsTypesTemplateOpenedInTheDesigner)
{
    // type, the printer's line kind, the type's chosen template
    const struct
    {
        int type;
        TQorInvoiceKind kind;
        bool journal;
        const char *file;
    } cases[] = {
        {14, ikInvoiceItem, false, "QorPHIEUXK.fr3"},   // the sale
        {17, ikGeneral, true, "QorPHIEUKT.fr3"},        // the general journal
    };
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TQorCardDetails details;
        details.TABLENAME = QStringLiteral("tblinvoiceheader");
        details.RightDetails.EDIT = true;
        QString opened;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            opened = QFileInfo(win::NativePath(dynamic_cast<rpt::design::ReportDesigner &>(d).GetDocument().Path())).fileName();
            d.reject();
        });
        ui::ScopedModalRunner scope(runner);
        const auto print = c.journal ? PrintVoucherNote : PrintStockNote;
        EXPECT_TRUE(print(&Cnn(), details, c.kind, apDesign, c.type, 0, false, 1, 1));
        EXPECT_EQ(runner.opened(), 1);
        EXPECT_EQ(opened, QLatin1String(c.file));
        EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
        // Nothing stored to preview: said, and no window.
        sink.clear();
        EXPECT_FALSE(print(&Cnn(), details, c.kind, apPrintPreview, c.type, 0, false, 1, 1));
        EXPECT_EQ(runner.opened(), 1);
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(sink.last().text, QStringLiteral("Không tìm thấy chứng từ cần in: chứng từ có thể đã bị người dùng khác xóa."));
        sink.clear();
    }
}

} // namespace
