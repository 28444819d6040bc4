#include "db/QorTypes.h"


TQorUserDetails UserDetails;
QString SysInfoFileName;

namespace {

struct ColumnCaption
{
    QStringView field;
    QStringView caption;
};

constexpr std::array<ColumnCaption, 10> DefaultColumnCaptions{{
    {u"CODE", u"MÃ"},
    {u"NAME", u"TÊN"},
    {u"BALANCE", u"SỐ DƯ"},
    {u"CAT", u"NHÓM"},
    {u"CREATEDTIME", u"T. GIAN TẠO"},
    {u"MODIFYTIME", u"T. GIAN SỬA"},
    {u"ACCESSTIME", u"T. GIAN TRUY CẬP"},
    {u"INACTIVE", u"K. HOẠT ĐỘNG"},
    {u"NOTE", u"GHI CHÚ"},
    // The partner lists show who made each card.
    {u"USER_NAME", u"NGƯỜI TẠO"},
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

QString GetDefaultColumnCaption(const TQorCardDetails &ACardDetails, const QString &AFieldName)
{
    const QString field = AFieldName.toUpper();
    for (const auto &entry : DefaultColumnCaptions) {
        if (field == entry.field)
            return entry.caption.toString();
    }
    // A rate is an exchange rate on the currency list and a proportion everywhere else.
    if (field == u"RATE")
        return ACardDetails.CardType == ctCurrency ? QStringLiteral("TỶ GIÁ") : QStringLiteral("TỶ LỆ");
    return field;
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


