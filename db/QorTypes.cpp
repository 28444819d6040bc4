#include "db/QorTypes.h"


TQorUserDetails UserDetails;
QString SysInfoFileName;

namespace {

struct ColumnCaption
{
    QStringView field;
    QStringView caption;
};

// The captions of the fields that lists and lookups show, written as a lookup's header shows
// them; a list's header shows them in capitals. A field that is missing here is shown by its
// name in capitals (a price column is headed PRICE).
constexpr std::array<ColumnCaption, 31> FieldCaptions{{
    {u"CODE", u"Mã"},
    {u"NAME", u"Tên"},
    {u"BALANCE", u"Số dư"},
    {u"CAT", u"Nhóm"},
    {u"CREATEDTIME", u"T. gian tạo"},
    {u"MODIFYTIME", u"T. gian sửa"},
    {u"ACCESSTIME", u"T. gian truy cập"},
    {u"INACTIVE", u"K. hoạt động"},
    {u"NOTE", u"Ghi chú"},
    // The partner lists show who made each card.
    {u"USER_NAME", u"Người tạo"},
    {u"ADDRESS", u"Địa chỉ"},
    {u"UNIT", u"ĐVT"},
    // The invoices a payment settles.
    {u"BILLDATE", u"Ngày CT"},
    {u"AMOUNT", u"Số tiền"},
    {u"PAID", u"Đã thanh toán"},
    {u"BALANCEDUEDATE", u"Còn nợ"},
    // The goods' barcode of their maker, by which a scanner finds them.
    {u"CODEMAKER", u"Mã vạch NSX"},
    // The accounts a kind of goods, a service or a way of paying proposes.
    {u"PURCHASEACCOUNT_ID", u"TK mua hàng"},
    {u"COSACCOUNNT_ID", u"TK giá vốn"},
    {u"INCOMEACCOUNT_ID", u"TK doanh thu"},
    {u"SALERETURNACCOUNT_ID", u"TK hàng bán bị TL"},
    {u"SALEACCOUNT_ID", u"TK bán hàng"},
    {u"TAX_ID", u"Thuế"},
    {u"UNIT_ID", u"ĐVT"},
    {u"DATE", u"Ngày"},
    {u"INDEX", u"Thứ tự"},
    {u"MODEL", u"Mẫu mã"},
    {u"CUSTOMERNAME", u"Khách hàng"},
    {u"TIMEPRODUCTION", u"T. gian sản xuất"},
    {u"DESCRIPTION", u"Diễn giải"},
    {u"ISADMIN", u"Admin"},
}};

struct ColumnWidth
{
    QStringView field;
    int width;
};

constexpr std::array<ColumnWidth, 4> DefaultColumnWidths{{
    {u"CODE", 100},
    {u"NAME", 380},
    {u"BALANCE", 130},
    {u"CAT", 180},
}};

} // namespace

QString GetCardTypeName(TQorCardType ACardType)
{
    if (ACardType < 0 || ACardType >= CardTypeCount)
        return {};
    return QorTypesDetail::CardTypeRows[ACardType].name.toString();
}

QString FieldCaption(const QString &AFieldName)
{
    const QString field = AFieldName.toUpper();
    for (const auto &entry : FieldCaptions) {
        if (field == entry.field)
            return entry.caption.toString();
    }
    return {};
}

QString GetDefaultColumnCaption(const TQorCardDetails &ACardDetails, const QString &AFieldName)
{
    const QString field = AFieldName.toUpper();
    // A rate is an exchange rate on the currency list and a proportion everywhere else.
    if (field == u"RATE")
        return ACardDetails.CardType == ctCurrency ? QStringLiteral("TỶ GIÁ") : QStringLiteral("TỶ LỆ");
    const QString caption = FieldCaption(field);
    return caption.isEmpty() ? field : caption.toUpper();
}

int GetDefaultColumnWidth(const TQorCardDetails &, const QString &AFieldName, int ADefault)
{
    const QString field = AFieldName.toUpper();
    for (const auto &entry : DefaultColumnWidths) {
        if (field == entry.field)
            return entry.width;
    }
    return ADefault;
}


