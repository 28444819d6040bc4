#include "sales/invoice/QorInvoiceKinds.h"

#include "shell/QorCommandTables.h"

#include <QSet>

namespace {

const QSet<int> &familyTypes()
{
    static const QSet<int> types{11, 12, 13, 14, 18, 19, 21, 22, 37, 38, 39, 40};
    return types;
}

} // namespace

bool InvoiceTypeOfCommand(int ACommand, int ATag, int &ATransTypeID, QString &ACaption)
{
    int type = 0;
    QString caption;
    if (!GetTransTypeOfCommand(ACommand, type, caption) || !familyTypes().contains(type))
        return false;
    // An order's or an invoice's list may open the form for a neighbouring command: the list
    // that opened it decides the side.
    if (ATag == 38 || ATag == 43)
        type = ACommand == 38 ? 13 : 12;
    else if (ATag == 40 || ATag == 45 || ATag == 205)
        type = ACommand == 40 ? 11 : (ACommand == 205 ? 37 : 14);
    if (ACommand == 95)
        type = 18;
    else if (ACommand == 96)
        type = 19;
    ATransTypeID = type;
    ACaption = caption;
    return true;
}

TInvoiceKindInfo InvoiceKindOfType(int ATransTypeID)
{
    TInvoiceKindInfo k;
    const int t = ATransTypeID;
    k.TransTypeID = t;
    k.IsPurchase = t == 11 || t == 13 || t == 18 || t == 21 || t == 38;
    k.IsQuote = t == 21 || t == 22;
    k.IsOrder = t == 12 || t == 13;
    k.IsService = t == 18 || t == 19;
    k.IsRetail = t == 37 || t == 40;
    k.StartsAsReturn = t == 38 || t == 39 || t == 40;
    // The counter sells at the retail price; what comes back is credited at the sale price.
    if (t == 37)
        k.SalePriceField = QStringLiteral("RETAILPRICE");
    k.InvoiceKind = k.IsQuote ? ikInvoiceQuote : k.IsOrder ? ikInvoiceOrder : k.IsService ? ikInvoiceService : ikInvoiceItem;
    const bool orderLike = k.IsOrder || k.IsQuote;
    k.DetailTable = orderLike ? QStringLiteral("tblorderdetails")
                    : k.IsService ? QStringLiteral("tbljournaldetails")
                                  : QStringLiteral("tblstockreceive");
    k.ScreenType = k.IsPurchase ? 1 : 5;
    if (!orderLike) {
        // A service moves no goods: its invoice never makes a stock voucher.
        if (!k.IsService) {
            k.ImportIssueType = k.IsPurchase ? 1 : 4;
            k.ImportIssueScreenType = k.IsPurchase ? 2 : 6;
        }
        k.ReceivePaymentType = k.IsPurchase ? 36 : 35;
        k.ReceivePaymentScreenType = k.IsPurchase ? 23 : 22;
        k.CashNumberType = k.IsPurchase ? 8 : 7;
        k.ImportIssueSection = QStringLiteral("STOCKRECEIVE");
        k.ReceivePaymentSection = k.IsPurchase ? QStringLiteral("PAYMENTDETAILS") : QStringLiteral("RECEIVEDETAILS");
    }
    const QString side = k.IsPurchase ? QStringLiteral("PURCHASE") : QStringLiteral("SALE");
    if (k.IsQuote)
        k.SettingsSection = side + QStringLiteral("QUOTE");
    else if (k.IsOrder)
        k.SettingsSection = side + QStringLiteral("ORDER");
    else if (k.IsService)
        k.SettingsSection = side + QStringLiteral("SERVICE");
    else if (t == 37)
        k.SettingsSection = QStringLiteral("SALEDETAILS");
    else
        k.SettingsSection = side + QStringLiteral("INVOICE");
    return k;
}

TInvoiceScreenTexts InvoiceScreenTexts(const TInvoiceKindInfo &AKind, bool AIsReturn, bool APetrol)
{
    TInvoiceScreenTexts s;
    const bool p = AKind.IsPurchase;
    const auto bySide = [p](const char *APurchase, const char *ASale) {
        return QString::fromUtf8(p ? APurchase : ASale);
    };
    s.ObjectLabel = bySide("Người &bán:", "Khách &hàng:");
    s.PersonLabel = bySide("Người mua:", "Người bán:");
    s.Description = bySide("Hóa đơn Mua hàng - Nhập kho", "Hóa đơn bán hàng - Xuất kho");
    if (AIsReturn) {
        s.ReturnCaption = bySide("HÀNG MUA TRẢ LẠI", "HÀNG BÁN TRẢ LẠI");
        s.Description = bySide("Hàng mua trả lại", "Hàng bán trả lại");
    }
    s.PromiseLabel = QStringLiteral("Ngày hẹn trả:");
    if (AKind.IsQuote || AKind.IsOrder) {
        s.Title = AKind.IsQuote ? QStringLiteral("BÁO GIÁ") : QStringLiteral("ĐƠN HÀNG");
        s.Description = AKind.IsQuote ? bySide("Nhận báo giá nhà cung cấp", "Báo giá khách hàng")
                                      : bySide("Đặt hàng nhà cung cấp", "Khách hàng đặt hàng");
        s.OrderLabel = QStringLiteral("Báo giá:");
        s.OrderListCommand = p ? 39 : 44;
        s.PromiseLabel = QStringLiteral("Ngày giao hàng:");
    } else if (AIsReturn) {
        s.Title = QStringLiteral("TRẢ LẠI");
        s.OrderLabel = QStringLiteral("Hóa đơn:");
        s.OrderListCommand = AKind.IsService ? (p ? 95 : 96) : (p ? 40 : 45);
        s.OrderFromInvoices = true;
    } else {
        s.Title = bySide("MUA HÀNG", "BÁN HÀNG");
        s.OrderLabel = APetrol ? bySide("Lệnh nhập:", "Lệnh xuất:") : QStringLiteral("Đơn hàng:");
        s.OrderListCommand = APetrol ? (p ? 167 : 168) : (p ? 38 : 43);
    }
    s.OtherAmountsLabel = bySide("Chi phí<>:", "Doanh thu<>:");
    s.OtherAmountsHint = bySide("Chi phí khác", "Doanh thu khác");
    s.OtherAmountsColumn = bySide("CHI PHÍ<>", "DOANH THU<>");
    s.ImportIssueGroup = bySide("Phiếu nhập", "Phiếu xuất");
    s.ReceivePaymentGroup = bySide("Phiếu chi", "Phiếu thu");
    return s;
}
