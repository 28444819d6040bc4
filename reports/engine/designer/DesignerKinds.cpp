/*
 * Holds two fixed tables, one of the objects that can be added and one of the bands, and finds
 * entries in them by a plain walk from the start. Each table is built on the first call and lives
 * until the program ends, so the references and pointers handed out stay valid.
 */
#include "reports/engine/designer/DesignerKinds.h"

namespace rpt::design {

const QList<ObjectKind> &ObjectKinds()
{
    // Ids must be unique, since a search stops at the first match; prefixes need not be. Both bar
    // codes share the prefix and element Barcode and differ by their type. The EAN-13 sample has
    // twelve digits, as the thirteenth of such a code is a check digit computed from them.
    static const QList<ObjectKind> kinds{
        {QStringLiteral("addMemo"), QStringLiteral("Ô chữ"), QStringLiteral("Memo"),
         QStringLiteral(R"(<Memo w="120" h="20">Ô chữ</Memo>)")},
        {QStringLiteral("addPicture"), QStringLiteral("Hình"), QStringLiteral("Picture"),
         QStringLiteral(R"(<Picture w="96" h="64"/>)")},
        {QStringLiteral("addQRCode"), QStringLiteral("QR code"), QStringLiteral("QRCode"),
         QStringLiteral(R"(<QRCode w="80" h="80"/>)")},
        {QStringLiteral("addNapasQR"), QStringLiteral("QR thanh toán"), QStringLiteral("QRNapas"),
         QStringLiteral(R"(<QRcodeNapas247 w="96" h="96"/>)")},
        {QStringLiteral("addCode128"), QStringLiteral("Mã vạch 128"), QStringLiteral("Barcode"),
         QStringLiteral(R"(<Barcode w="160" h="40" type="code128" expression="'123456'"/>)")},
        {QStringLiteral("addEan13"), QStringLiteral("Mã vạch EAN-13"), QStringLiteral("Barcode"),
         QStringLiteral(R"(<Barcode w="120" h="48" type="ean13" expression="'893456789012'"/>)")},
        {QStringLiteral("addCheckBox"), QStringLiteral("Ô đánh dấu"), QStringLiteral("CheckBox"),
         QStringLiteral(R"(<CheckBox w="16" h="16"/>)")},
        {QStringLiteral("addGradient"), QStringLiteral("Nền chuyển màu"), QStringLiteral("Gradient"),
         QStringLiteral(R"(<Gradient w="160" h="40" beginColor="#ffffff" endColor="#1f4e9a"/>)")},
        {QStringLiteral("addRichText"), QStringLiteral("Văn bản định dạng"), QStringLiteral("RichText"),
         QStringLiteral(R"(<RichText w="240" h="40"><p><b>Chữ đậm</b> <i>chữ nghiêng</i></p></RichText>)")},
        {QStringLiteral("addChart"), QStringLiteral("Biểu đồ"), QStringLiteral("Chart"),
         QStringLiteral(R"(<Chart w="360" h="220" title="Biểu đồ"/>)")},
        {QStringLiteral("addCrossTab"), QStringLiteral("Bảng chéo"), QStringLiteral("CrossTab"),
         QStringLiteral(R"(<CrossTab w="300" h="60"/>)")},
        {QStringLiteral("addOle"), QStringLiteral("Đối tượng OLE"), QStringLiteral("OLE"),
         QStringLiteral(R"(<OLE w="96" h="64"/>)")},
    };
    return kinds;
}

// The id must match exactly, letter case included; an unknown one gives null, which the caller has
// to test for.
const ObjectKind *FindObjectKind(const QString &id)
{
    for (const ObjectKind &kind : ObjectKinds())
        if (kind.id == id)
            return &kind;
    return nullptr;
}

const QList<BandKindInfo> &BandKinds()
{
    // The order of the entries is part of the meaning, so a new kind belongs at its place on the
    // page, not at the end.
    static const QList<BandKindInfo> kinds{
        {BandKind::ReportTitle, QStringLiteral("Tiêu đề báo cáo")},
        {BandKind::PageHeader, QStringLiteral("Đầu trang")},
        {BandKind::GroupHeader, QStringLiteral("Đầu nhóm")},
        {BandKind::MasterData, QStringLiteral("Dữ liệu")},
        {BandKind::GroupFooter, QStringLiteral("Cuối nhóm")},
        {BandKind::ReportSummary, QStringLiteral("Tổng kết báo cáo")},
        {BandKind::PageFooter, QStringLiteral("Chân trang")},
    };
    return kinds;
}

QString BandCaption(BandKind kind)
{
    for (const BandKindInfo &info : BandKinds())
        if (info.kind == kind)
            return info.caption;
    // A kind missing from the table still gets a caption, its plain kind name, so forgetting an
    // entry shows as an untranslated title.
    return BandKindName(kind);
}

} // namespace rpt::design
