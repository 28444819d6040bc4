// The invoice family's kinds as data: the twelve commands, the types they open, and what each
// type decides about sides, lines, linked vouchers and the screen's texts.
#include "sales/invoice/QorInvoiceKinds.h"

#include <gtest/gtest.h>

namespace {

// One expected row per command, read from left to right: the type and window caption the command
// gives, then what that type decides, then the texts the screen starts with. The rows are filled
// by position, so a member added or moved here needs the same change in each row of kKinds.
struct KindCase
{
    int command;
    int type;
    const char *caption;
    // A return stays on the side of the invoice it reverses: 42 is still a purchase, 47 and 206
    // are still sales.
    bool purchase;
    // The kind goes with the table of the lines: items in tblstockreceive, orders and quotes in
    // tblorderdetails, services in tbljournaldetails.
    TQorInvoiceKind kind;
    const char *detail;
    const char *title;        // heading, as the voucher starts
    const char *description;  // default description, as the voucher starts
    const char *orderLabel;
    // The command of the list where the source voucher is looked up, one step back in the chain: a
    // return 42 looks in the invoices 40, an invoice 40 in the orders 38, an order 38 in the
    // quotes 39. A quote looks in its own list.
    int orderList;
    // 0 means no linked voucher of that sort: orders and quotes have neither a stock nor a cash
    // voucher, services have a cash voucher only.
    int stockType, cashType, cashNumbers;
    int screen, stockScreen, cashScreen;
    // Types may share a section: 38 uses that of 11, and 39 and 40 use that of 14, while the
    // retail sale 37 has its own.
    const char *section;
};

const KindCase kKinds[] = {
    {40, 11, "MUA HÀNG - NHẬP KHO", true, ikInvoiceItem, "tblstockreceive", "MUA HÀNG", "Hóa đơn Mua hàng - Nhập kho",
     "Đơn hàng:", 38, 1, 36, 8, 1, 2, 23, "PURCHASEINVOICE"},
    {45, 14, "BÁN HÀNG - XUẤT KHO", false, ikInvoiceItem, "tblstockreceive", "BÁN HÀNG", "Hóa đơn bán hàng - Xuất kho",
     "Đơn hàng:", 43, 4, 35, 7, 5, 6, 22, "SALEINVOICE"},
    {38, 13, "ĐẶT HÀNG TỚI NGƯỜI BÁN", true, ikInvoiceOrder, "tblorderdetails", "ĐƠN HÀNG", "Đặt hàng nhà cung cấp",
     "Báo giá:", 39, 0, 0, 0, 1, 0, 0, "PURCHASEORDER"},
    {43, 12, "KHÁCH ĐẶT HÀNG", false, ikInvoiceOrder, "tblorderdetails", "ĐƠN HÀNG", "Khách hàng đặt hàng", "Báo giá:",
     44, 0, 0, 0, 5, 0, 0, "SALEORDER"},
    {39, 21, "BÁO GIÁ TỪ NGƯỜI BÁN", true, ikInvoiceQuote, "tblorderdetails", "BÁO GIÁ", "Nhận báo giá nhà cung cấp",
     "Báo giá:", 39, 0, 0, 0, 1, 0, 0, "PURCHASEQUOTE"},
    {44, 22, "BÁO GIÁ KHÁCH HÀNG", false, ikInvoiceQuote, "tblorderdetails", "BÁO GIÁ", "Báo giá khách hàng",
     "Báo giá:", 44, 0, 0, 0, 5, 0, 0, "SALEQUOTE"},
    {95, 18, "MUA HÀNG DỊCH VỤ", true, ikInvoiceService, "tbljournaldetails", "MUA HÀNG", "Hóa đơn Mua hàng - Nhập kho",
     "Đơn hàng:", 38, 0, 36, 8, 1, 0, 23, "PURCHASESERVICE"},
    {96, 19, "BÁN HÀNG DỊCH VỤ", false, ikInvoiceService, "tbljournaldetails", "BÁN HÀNG", "Hóa đơn bán hàng - Xuất kho",
     "Đơn hàng:", 43, 0, 35, 7, 5, 0, 22, "SALESERVICE"},
    // The returns start with the return invoice type: their heading and lookup are a return's.
    {42, 38, "HÀNG MUA TRẢ LẠI", true, ikInvoiceItem, "tblstockreceive", "TRẢ LẠI", "Hàng mua trả lại", "Hóa đơn:", 40,
     1, 36, 8, 1, 2, 23, "PURCHASEINVOICE"},
    {47, 39, "HÀNG BÁN TRẢ LẠI", false, ikInvoiceItem, "tblstockreceive", "TRẢ LẠI", "Hàng bán trả lại", "Hóa đơn:", 45,
     4, 35, 7, 5, 6, 22, "SALEINVOICE"},
    {205, 37, "BÁN LẺ - XUẤT KHO", false, ikInvoiceItem, "tblstockreceive", "BÁN HÀNG", "Hóa đơn bán hàng - Xuất kho",
     "Đơn hàng:", 43, 4, 35, 7, 5, 6, 22, "SALEDETAILS"},
    {206, 40, "HÀNG BÁN TRẢ LẠI", false, ikInvoiceItem, "tblstockreceive", "TRẢ LẠI", "Hàng bán trả lại", "Hóa đơn:", 45,
     4, 35, 7, 5, 6, 22, "SALEINVOICE"},
};

TEST(InvoiceKinds, EachCommandOpensItsKind)
{
    // Each command is passed as its own tag too, so that no remapping by the opener takes part
    // here.
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.command);
        int type = 0;
        QString caption;
        // Everything below depends on the type filled in here, so a refused command ends the whole
        // test, and the rows after it are not tried.
        ASSERT_TRUE(InvoiceTypeOfCommand(c.command, c.command, type, caption));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        const TInvoiceKindInfo k = InvoiceKindOfType(type);
        EXPECT_EQ(k.IsPurchase, c.purchase);
        EXPECT_EQ(k.InvoiceKind, c.kind);
        EXPECT_EQ(k.DetailTable, QString::fromUtf8(c.detail));
        EXPECT_EQ(k.StartsAsReturn, type == 38 || type == 39 || type == 40);
        // Type 40 is both a return and retail, so the two flags have to be independent of each
        // other.
        EXPECT_EQ(k.IsRetail, type == 37 || type == 40);
        EXPECT_EQ(k.ImportIssueType, c.stockType);
        EXPECT_EQ(k.ReceivePaymentType, c.cashType);
        EXPECT_EQ(k.CashNumberType, c.cashNumbers);
        EXPECT_EQ(k.ScreenType, c.screen);
        EXPECT_EQ(k.ImportIssueScreenType, c.stockScreen);
        EXPECT_EQ(k.ReceivePaymentScreenType, c.cashScreen);
        EXPECT_EQ(k.SettingsSection, QString::fromUtf8(c.section));
        // Being a return is passed separately from the kind, because a type that doesn't start as
        // a return can still be asked for a return's texts, as the service type 18 is further
        // down.
        const TInvoiceScreenTexts s = InvoiceScreenTexts(k, k.StartsAsReturn, false);
        EXPECT_EQ(s.Title, QString::fromUtf8(c.title));
        EXPECT_EQ(s.Description, QString::fromUtf8(c.description));
        EXPECT_EQ(s.OrderLabel, QString::fromUtf8(c.orderLabel));
        EXPECT_EQ(s.OrderListCommand, c.orderList);
        EXPECT_EQ(s.OrderFromInvoices, k.StartsAsReturn);
        EXPECT_EQ(s.ReturnCaption.isEmpty(), !k.StartsAsReturn);
        // The ampersand marks the label's shortcut key and is part of the compared text.
        EXPECT_EQ(s.ObjectLabel, c.purchase ? QStringLiteral("Người &bán:") : QStringLiteral("Khách &hàng:"));
        EXPECT_EQ(s.ImportIssueGroup, c.purchase ? QStringLiteral("Phiếu nhập") : QStringLiteral("Phiếu xuất"));
        EXPECT_EQ(s.ReceivePaymentGroup, c.purchase ? QStringLiteral("Phiếu chi") : QStringLiteral("Phiếu thu"));
        EXPECT_EQ(s.OtherAmountsColumn, c.purchase ? QStringLiteral("CHI PHÍ<>") : QStringLiteral("DOANH THU<>"));
    }
}

// The list that opened the form may ask for a neighbouring type; other commands are no invoices.
TEST(InvoiceKinds, TheOpenersTagRemapsAndOutsiders)
{
    // Only two rows differ from the command's own type: 44 with tag 43 gives 12 instead of 22, and
    // 47 with tag 45 gives 14 instead of 39. The other eight prove that the tag leaves the type
    // alone, tag 0 included.
    const struct
    {
        int command, tag, type;
    } remaps[] = {{38, 43, 13}, {43, 38, 12}, {44, 43, 12}, {40, 45, 11}, {47, 45, 14}, {205, 45, 37},
                  {95, 40, 18}, {96, 45, 19}, {42, 0, 38}, {45, 0, 14}};
    for (const auto &r : remaps) {
        int type = 0;
        QString caption;
        ASSERT_TRUE(InvoiceTypeOfCommand(r.command, r.tag, type, caption)) << r.command;
        EXPECT_EQ(type, r.type) << r.command << " tag " << r.tag;
    }
    int type = -1;
    QString caption;
    // 41, 46 and 48 lie right beside accepted commands, so a test by number range would wrongly
    // let them in.
    for (int outsider : {41, 46, 48, 0, 999})
        EXPECT_FALSE(InvoiceTypeOfCommand(outsider, outsider, type, caption)) << outsider;
}

// Fuel quantities change the invoice's source lookup to the stock orders; a return of a service
// looks up service invoices.
TEST(InvoiceKinds, PetrolAndServiceReturnsLookUpTheirOwnSources)
{
    const TInvoiceScreenTexts petrol = InvoiceScreenTexts(InvoiceKindOfType(14), false, true);
    EXPECT_EQ(petrol.OrderLabel, QStringLiteral("Lệnh xuất:"));
    // The sale's lookup moves from the orders, 43, to 168; the purchase's below moves from 38 to
    // 167.
    EXPECT_EQ(petrol.OrderListCommand, 168);
    EXPECT_EQ(InvoiceScreenTexts(InvoiceKindOfType(11), false, true).OrderListCommand, 167);
    // Type 18 normally looks in the orders, 38. As a return it looks in 95, the command that opens
    // service purchases, and not in 40 as a return of goods does.
    const TInvoiceScreenTexts serviceReturn = InvoiceScreenTexts(InvoiceKindOfType(18), true, false);
    EXPECT_EQ(serviceReturn.OrderListCommand, 95);
    EXPECT_EQ(serviceReturn.ReturnCaption, QStringLiteral("HÀNG MUA TRẢ LẠI"));
    // An order keeps its own texts whatever invoice type it carries.
    EXPECT_EQ(InvoiceScreenTexts(InvoiceKindOfType(12), true, false).Title, QStringLiteral("ĐƠN HÀNG"));
}

} // namespace
