/*
 * Turns a command number into a list description with its query, total and columns. GetKovapList
 * clears the description, then either builds one of the two dated lists, whose rows and total
 * share one FROM part, or takes a fixed query from a constant table. The company condition goes in
 * before a total is wrapped around the query, so a total covers the same rows as its list. Columns
 * are tied to the SELECT by position, so field order, captions, centred columns and total column
 * must change together.
 */
#include "catalogs/contract-module/QorListKovapSetup.h"

#include "db/QorDBUtils.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QColor>
#include <QDateTime>

#include <vector>

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// Captions and widths from column 2 on, in order; a width of -1 keeps the list's own.
using TColumnList = std::vector<std::pair<const char16_t *, int>>;
QList<TQorKovapColumn> columns(const TColumnList &ACols)
{
    QList<TQorKovapColumn> result;
    // Column 1 is the ID that each query selects first, so captions start at the second selected
    // field: in the goods list MA_VLSPHH gets column 2 and NHOM column 5.
    int col = 2;
    for (const auto &[caption, width] : ACols)
        result.append({col++, QString::fromUtf16(caption), width, std::nullopt});
    return result;
}

// Matches grid column numbers, not positions in the list; a number no column has is ignored.
void centre(QList<TQorKovapColumn> &ACols, std::initializer_list<int> AWhich)
{
    for (TQorKovapColumn &c : ACols)
        if (std::find(AWhich.begin(), AWhich.end(), c.Col) != AWhich.end())
            c.Align = kCentre;
}

// Expects a query without a WHERE. Some fixed texts end in a space and some do not, so one is
// added only where it is missing; otherwise the text would run together as dmdaWHERE.
QString scoped(const QString &ASQL, const QString &AAlias)
{
    return ASQL + (ASQL.endsWith(u' ') ? QString() : QStringLiteral(" ")) + QStringLiteral("WHERE ")
        + KovapCompanyScope(AAlias);
}

QString totalOf(const QString &AColumn, const QString &AQuery)
{
    // The inner query must put out the column under this name. The arguments are filled in before
    // the query is appended, so a percent sign in the query is not taken for a placeholder. Over
    // no rows the sum is NULL, not 0.
    return QStringLiteral("SELECT CAST(SUM(TT.%1) AS DECIMAL(24,%2)) FROM (")
               .arg(AColumn)
               .arg(FormatSettings().CurrencyDecimals)
        + AQuery + QStringLiteral(") AS TT");
}

// The rows dated within the whole days from ABegin to AEnd, of the user's companies.
QString dateCondition(const QString &AField, const QString &AAlias, const QDate &ABegin, const QDate &AEnd)
{
    const QString begin = DateToSqlStr(QDateTime(ABegin, QTime(0, 0)), true);
    // Both bounds are inclusive, so the end is the last second of its day: with midnight, a row
    // dated 31 March at 14:00 would fall out of a range ending on 31 March.
    const QString end = DateToSqlStr(QDateTime(AEnd, QTime(23, 59, 59)), true);
    return QStringLiteral("WHERE (") + AField + QStringLiteral(" >= ") + begin + QStringLiteral(" AND ") + AField
        + QStringLiteral(" <= ") + end + QStringLiteral(") AND ") + KovapCompanyScope(AAlias);
}

void contracts(const QDate &ABegin, const QDate &AEnd, TQorKovapList &L)
{
    // The inner join drops a contract whose status has no row in tblcontractstatus, from the list
    // and the total alike; a missing user or appendix sum only leaves its cells empty.
    const QString from = QStringLiteral(
        "\r\nFROM dmhd hd\r\nLEFT OUTER JOIN tbluser u ON hd.USER_ID = u.ID\r\n"
        "INNER JOIN tblcontractstatus st ON hd.STATUS_ID = st.ID\r\n"
        "LEFT OUTER JOIN qryth_hd_pl ON hd.HOP_DONG = qryth_hd_pl.HOP_DONG\r\n")
        + dateCondition(QStringLiteral("hd.NGAY_KY"), QStringLiteral("hd"), ABegin, AEnd);
    // Without ifnull a contract that has no appendix sum would add up to NULL and drop out of the
    // total: 500 with no appendix must count as 500.
    L.TotalSQL = totalOf(QStringLiteral("TONG_GTHD"),
                         QStringLiteral("SELECT hd.ID, hd.GT_HD + ifnull(qryth_hd_pl.GT_PL, 0) AS TONG_GTHD") + from);
    L.SQL = QStringLiteral("SELECT hd.ID, hd.HOP_DONG, hd.TEN_HD, hd.NGAY_KY, hd.TG_TC, hd.TG_BH, hd.GT_HD,"
                           " qryth_hd_pl.GT_PL, hd.GT_HD + ifnull(qryth_hd_pl.GT_PL, 0) AS TONG_GTHD, hd.MA_DA,"
                           " hd.MA_CT, hd.MA_KH, hd.MA_NCC, hd.MA_NHANVIEN, hd.LOAI_HD, st.NAME AS HIEN_TRANG,"
                           " u.NAME AS `USER`, hd.STATUS_ID")
        + from;
    // The name, the dates and the longest caption get the room their texts need on this platform.
    L.Columns = columns({{u"MÃ HĐ", 120}, {u"TÊN HĐ", 200}, {u"NGÀY KÝ", 150}, {u"TG_TC", 50}, {u"TG_BH", 50},
                         {u"GT_HD", 100}, {u"GT_PL", 100}, {u"TỔNG GTHĐ", 120}, {u"MÃ DA", 80}, {u"MÃ GTXL", 80},
                         {u"MÃ KH", 80}, {u"MÃ NCC", 80}, {u"MÃ NHÂN VIÊN", 110}, {u"LOẠI HĐ", 80},
                         {u"HIỆN TRẠNG", 180}, {u"USER", 80}});
    L.Columns.append({KovapStatusIDCol, QString(), 0, std::nullopt});
    centre(L.Columns, {4, 5, 6, 14, 15, 16, 17});
    L.TotalCol = 9;
    L.HasDateRange = true;
    L.StatusTable = QStringLiteral("tblcontractstatus");
}

void enteredRows(const QDate &ABegin, const QDate &AEnd, TQorKovapList &L)
{
    // Here the status is a left join, so a row whose status is not found stays in both the list
    // and the total.
    const QString from = QStringLiteral("\r\nFROM `data` d\r\nLEFT OUTER JOIN tbluser u ON d.USER_ID = u.ID\r\n"
                                        "LEFT OUTER JOIN tblstatus s ON d.STATUS_ID = s.ID\r\n")
        + dateCondition(QStringLiteral("d.NGAY"), QStringLiteral("d"), ABegin, AEnd);
    L.TotalSQL = totalOf(QStringLiteral("SO_TIEN"), QStringLiteral("SELECT d.ID, d.SO_TIEN") + from);
    L.SQL = QStringLiteral("SELECT d.ID, d.SO_CT, d.NGAY, d.MA_NV, d.DIEN_GIAI, d.SO_LUONG, d.DON_GIA, d.SO_TIEN,"
                           " d.HOP_DONG, d.MA_GTXL, d.MA_CBNV, d.MA_KH, d.MA_NCC, d.MA_KM, d.CREATEDTIME,"
                           " s.NAME AS PHE_DUYET, u.NAME AS `USER`, d.STATUS_ID")
        + from;
    L.Columns = columns({{u"SỐ CT", 120}, {u"NGÀY CT", 150}, {u"NGHIỆP VỤ", 100}, {u"DIỄN GIẢI", 200},
                         {u"SỐ LƯỢNG", 100}, {u"ĐƠN GIÁ", 100}, {u"THANH TIỀN", 150}, {u"HỢP ĐỒNG", 150},
                         {u"MÃ GTXL", 100}, {u"MA_CBNV", 100}, {u"MÃ KH", 100}, {u"MÃ NCC", 100}, {u"MÃ KM", 100},
                         {u"NGÀY TẠO", 150}, {u"PHÊ DUYỆT", 100}, {u"USER", 100}});
    L.Columns.append({KovapStatusIDCol, QString(), 0, std::nullopt});
    centre(L.Columns, {2, 3, 4, 15, 16, 17});
    L.TotalCol = 8;
    L.HasDateRange = true;
    L.StatusTable = QStringLiteral("tblstatus");
}

// Must stand above kCatalogLists, which copies it at program start: objects of one source file are
// initialised in the order they are written.
const TColumnList kPartnerColumns{{u"MÃ", 100},     {u"TÊN", 250}, {u"CHỨC VỤ", 150},
                                  {u"ĐỊA CHỈ", 300}, {u"MST", 150}, {u"NGƯỜI ĐẠI DIỆN", 150}};

// The catalogs and the appendices: a fixed text over their own table.
struct TCatalogList
{
    int Command;
    const char16_t *Caption;
    const char *Table;
    const char *SQL;
    TColumnList Columns;
    bool LeftAligned = false;
};
// 239 and 240 are absent because GetKovapList answers them before it searches here. An entry's
// table name is also the alias for the company condition, so it must match the query's FROM.
const TCatalogList kCatalogLists[] = {
    {231, u"DANH MUC CÁN BỘ NHÂN VIÊN", "dmcbnv",
     "SELECT dmcbnv.ID      , dmcbnv.MA_CBNV      , dmcbnv.TEN_CBNV      , dmcbnv.CHUC_VU      , dmcbnv.BO_PHAN      , "
     "dmcbnv.DIA_CHI      , dmcbnv.MST FROM   dmcbnv ",
     {{u"MÃ", 100}, {u"TÊN", 250}, {u"CHỨC VỤ", 100}, {u"BỘ PHẬN", 200}, {u"ĐỊA CHỈ", 300}, {u"MST", 150}}},
    {232, u"DANH MUC DỰ ÁN", "dmda", "SELECT dmda.ID      , dmda.MA_DA      , dmda.TEN_DA      , dmda.GHI_CHU FROM   dmda",
     {{u"MÃ", 100}, {u"TÊN DỰ ÁN", 250}, {u"GHI CHÚ", 350}}},
    {233, u"DANH MUC NGHIỆP VỤ", "dmnv", "SELECT dmnv.ID, dmnv.MA_NV, dmnv.TEN_NV, dmnv.PHONG_NV FROM dmnv",
     {{u"MÃ", 100}, {u"TÊN NGHIỆP VỤ", 250}, {u"PHÒNG NGHIỆP VỤ", 200}}},
    {234, u"DANH MUC HÀNG HÓA", "dmhh", "SELECT dmhh.ID, dmhh.MA_VLSPHH, dmhh.TEN, dmhh.DVT, dmhh.NHOM FROM dmhh",
     {{u"MÃ", 100}, {u"TÊN", 250}, {u"ĐVT", 100}, {u"NHÓM", 200}}},
    {235, u"DANH MUC GÓI THẦU XÂY LẮP (MA_CT)", "dmct",
     "SELECT ID      , dmct.MA_CT     , dmct.TEN_CT, dmct.DU_AN FROM   dmct ",
     {{u"MÃ", 100}, {u"TÊN GIÓI THẦU", 250}, {u"DỰ ÁN", 100}}, true},
    {236, u"DANH MUC KHÁCH HÀNG", "dmkh",
     "SELECT dmkh.ID, dmkh.MA_KH AS `CODE`, dmkh.TEN_KH AS `NAME`, dmkh.CHUC_VU, dmkh.DIA_CHI, dmkh.MST, "
     "dmkh.NGUOI_DD FROM dmkh",
     kPartnerColumns},
    {237, u"DANH MUC NHÀ CUNG CẤP", "dmnb",
     "SELECT dmnb.ID, dmnb.MA_NCC, dmnb.TEN_NCC, dmnb.CHUC_VU, dmnb.DIA_CHI, dmnb.MST, dmnb.NGUOI_DD FROM dmnb",
     kPartnerColumns},
    {238, u"DANH MUC PHỤ LỤC", "dmpl", "SELECT dmpl.ID, dmpl.TEN_PL, dmpl.HOP_DONG, dmpl.GT_PL, dmpl.GHI_CHU FROM dmpl",
     {{u"TÊN PHỤ LỤC", 300}, {u"HỢP ĐỒNG", 250}, {u"GT PHỤ LỤC", 150}, {u"GHI CHÚ", -1}}},
    {241, u"DANH MUC KHOẢN MỤC", "dmkm", "SELECT dmkm.ID, dmkm.MA_KM AS `CODE`, dmkm.TEN_KM AS `NAME` FROM dmkm",
     {{u"MÃ", 100}, {u"TÊN", 250}}},
};

} // namespace

bool IsKovapCommand(int ACommand)
{
    return ACommand >= KovapFirstCommand && ACommand <= KovapLastCommand;
}

QString KovapCompanyScope(const QString &ATableAlias)
{
    const QString alias = SqlIdent(ATableAlias);
    // A new row is stamped with the working company, so the list shows that company's rows
    // besides those of the user's companies.
    QStringList companies = SqlIdList(UserCompanyIDList).split(u',', Qt::SkipEmptyParts);
    const QString working = QString::number(CurrentCompanyID);
    if (!companies.contains(working))
        companies << working;
    // The outer brackets hold the OR together when a caller puts AND before it. User companies 2
    // and 5 with working company 7 give 2,5,7; with working company 5 they give 2,5. The working
    // company also keeps IN from getting an empty list.
    return QStringLiteral("(%1.COMPANY_ID IS NULL OR %1.COMPANY_ID IN (%2))").arg(alias, companies.join(u','));
}

bool GetKovapList(int ACommand, const QDate &ABegin, const QDate &AEnd, TQorKovapList &L)
{
    // Clears what an earlier call left, so a total, date range or status table cannot carry over
    // to a list that has none; an unknown command leaves the description empty.
    L = TQorKovapList();
    if (ACommand == KovapContractCommand) {
        L.Caption = QStringLiteral("DANH MUC HỢP ĐỒNG");
        L.TableName = QStringLiteral("dmhd");
        contracts(ABegin, AEnd, L);
        return true;
    }
    if (ACommand == KovapDataCommand) {
        L.Caption = QStringLiteral("NHẬP DỮ LIỆU");
        L.TableName = QStringLiteral("data");
        enteredRows(ABegin, AEnd, L);
        return true;
    }
    for (const TCatalogList &c : kCatalogLists) {
        if (c.Command != ACommand)
            continue;
        L.Caption = QString::fromUtf16(c.Caption);
        L.TableName = QString::fromLatin1(c.Table);
        L.SQL = scoped(QString::fromLatin1(c.SQL), L.TableName);
        L.Columns = columns(c.Columns);
        if (c.LeftAligned)
            for (TQorKovapColumn &col : L.Columns)
                col.Align = kLeft;
        // Wrapping the scoped text limits the appendix total to the same companies as the rows.
        // GT_PL is the fourth selected field, hence column 4.
        if (ACommand == KovapAppendixCommand) {
            L.TotalSQL = totalOf(QStringLiteral("GT_PL"), L.SQL);
            L.TotalCol = 4;
        }
        return true;
    }
    return false;
}

// The same number can give different colours: status 3 is fuchsia for a contract but green for an
// entered row. An unlisted number, 0 included, is green for a contract and leaves the colour
// invalid for an entered row.
QColor KovapStatusColor(int ACommand, int AStatusID)
{
    const QColor red(0xFF, 0, 0), fuchsia(0xFF, 0, 0xFF), green(0, 0x80, 0);
    if (ACommand == KovapContractCommand) {
        switch (AStatusID) {
        case 1:
            return red;
        case 2:
        case 3:
            return fuchsia;
        default:
            return green;
        }
    }
    if (ACommand == KovapDataCommand) {
        switch (AStatusID) {
        case 1:
            return red;
        case 2:
            return fuchsia;
        case 3:
            return green;
        default:
            break;
        }
    }
    return QColor();
}
