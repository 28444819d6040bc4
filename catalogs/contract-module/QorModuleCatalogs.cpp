/*
 * Builds the field lists and rules the contract module's card forms are made from, filling plain
 * value objects only. Each of the nine card functions lists its fields through field, nameLookup
 * or ModuleCodeLookup, all of which end in ModuleField, and passes the list to kind, which fills
 * the description and the rules together. The form classes call these functions in their
 * constructors and hand the pair to TfrmModuleCard. List order matters, since kind takes the first
 * field as the code's control and the starting one. The captions are set up during static
 * initialization, so no card function may run before that.
 */
#include "catalogs/contract-module/QorModuleCatalogs.h"

namespace {

using K = TQorFieldKind;
using F = TQorValueForm;

// Leaves AKeepOnClear at its default of false; a field that has to keep its value on clearing goes
// through nameLookup or ModuleField itself.
TQorCardField field(const char *AColumn, const char *AName, const QString &ALabel, K AKind, F AForm,
                    bool ARequired = false)
{
    return ModuleField(AColumn, AName, ALabel, AKind, AForm, ARequired);
}

// A lookup of one of the program's catalogs whose chosen row's name the column keeps.
TQorCardField nameLookup(const char *AColumn, const char *AName, const QString &ALabel, TQorCardType AType)
{
    // The two closing flags are ARequired and AKeepOnClear, in that order.
    TQorCardField f = ModuleField(AColumn, AName, ALabel, K::Lookup, F::Text, true, true);
    f.LookupType = AType;
    return f;
}

// AFields must not be empty, because its front element is read without a test, and the code field
// has to come first: edtMA_DA leads the project card, so it becomes both CodeControl and
// ActiveControl. ACodeColumn and AStatusAfter take column names from that same list, while those
// two entries hold control names.
TQorModuleCardKind kind(const QString &ACaption, const char *ATable, std::vector<TQorCardField> AFields,
                        const char *ACodeColumn, const QString &APrefix, const char *AStatusAfter,
                        bool APicture = false)
{
    TQorCardDescription d;
    d.Caption = ACaption;
    d.Table = QString::fromLatin1(ATable);
    // The move gives the list away, so everything below reads d.Fields and not AFields.
    d.Fields = std::move(AFields);
    // The description's own stamp, code and copy rules are set to None; the handling of the code
    // is described by the TQorModuleCardRules filled below.
    d.Stamp = TQorStampRule::None;
    d.Code = TQorCodeRule::None;
    d.Copy = TQorCopyRule::None;
    d.ActiveControl = d.Fields.front().Name;
    TQorModuleCardRules r;
    r.CodeControl = d.Fields.front().Name;
    r.CodeColumn = QString::fromLatin1(ACodeColumn);
    r.CodePrefix = APrefix;
    r.StatusAfter = QString::fromLatin1(AStatusAfter);
    r.Picture = APicture;
    // Typed codes are copied with a mark the user replaces.
    r.CopyWithSuffix = APrefix.isEmpty();
    return {d, r};
}

// Captions shared between cards: a change here shows on each card that uses the constant, for
// example kTaxCode on staff, customers and suppliers.
const QString kCode = QStringLiteral("Mã (*):");
const QString kNameCaption = QStringLiteral("Tên (*):");
const QString kNote = QStringLiteral("Ghi chú:");
const QString kPosition = QStringLiteral("Chức vụ:");
const QString kAddress = QStringLiteral("Địa chỉ:");
const QString kTaxCode = QStringLiteral("MST:");
const QString kRepresentative = QStringLiteral("Người ĐD:");

} // namespace

TQorCardField ModuleField(const char *AColumn, const char *AName, const QString &ALabel, TQorFieldKind AKind,
                          TQorValueForm AForm, bool ARequired, bool AKeepOnClear)
{
    TQorCardField f;
    // Column and control names have to stay within Latin-1; captions carry Vietnamese letters and
    // therefore arrive as QString.
    f.Column = QString::fromLatin1(AColumn);
    f.Name = QString::fromLatin1(AName);
    f.Label = ALabel;
    f.Kind = AKind;
    f.Form = AForm;
    f.Required = ARequired;
    f.KeepOnClear = AKeepOnClear;
    return f;
}

TQorCardField ModuleCodeLookup(const char *AColumn, const char *AName, const QString &ALabel, const char *ATable,
                               int ACommand, const char *ACodeColumn, bool ARequired, bool AKeepOnClear)
{
    TQorCardField f = ModuleField(AColumn, AName, ALabel, K::Lookup, F::NullableText, ARequired, AKeepOnClear);
    // No catalog type applies here, so the list is described by the table, command and query set
    // below.
    f.LookupType = ctUnknown;
    f.LookupTable = QString::fromLatin1(ATable);
    f.LookupCommand = ACommand;
    // Both %1 marks take the code column: MA_DA and dmda give SELECT ID, MA_DA AS CODE FROM dmda
    // ORDER BY MA_DA. The names enter the query unquoted, so they have to be plain identifiers.
    f.LookupSQL = QStringLiteral("SELECT ID, %1 AS CODE FROM %2 ORDER BY %1")
                      .arg(QLatin1String(ACodeColumn), QLatin1String(ATable));
    return f;
}

// StatusAfter names DIA_CHI although MST comes later in the list, so it is not simply the last
// field. The closing true sets Picture.
TQorModuleCardKind StaffCardKind()
{
    return kind({}, "dmcbnv",
                {field("MA_CBNV", "edtMA_CBNV", kCode, K::Edit, F::Text, true),
                 field("TEN_CBNV", "memTEN_CBNV", kNameCaption, K::Edit, F::Text, true),
                 field("CHUC_VU", "edtCHUC_VU", kPosition, K::Edit, F::NullableText),
                 field("BO_PHAN", "edtBO_PHAN", QStringLiteral("Bộ phận:"), K::Edit, F::NullableText),
                 field("DIA_CHI", "memDIA_CHI", kAddress, K::Memo, F::NullableText),
                 field("MST", "edtMST", kTaxCode, K::Edit, F::NullableText)},
                "MA_CBNV", QStringLiteral("CNNV"), "DIA_CHI", true);
}

// The prefix is not empty, so CopyWithSuffix comes out false, as on the other cards given a
// prefix.
TQorModuleCardKind ProjectCardKind()
{
    return kind(QStringLiteral("CHI TIẾT DỰ ÁN"), "dmda",
                {field("MA_DA", "edtMA_DA", kCode, K::Edit, F::Text, true),
                 field("TEN_DA", "memTEN_DA", kNameCaption, K::Edit, F::Text),
                 field("GHI_CHU", "memGHI_CHU", kNote, K::Memo, F::NullableText)},
                "MA_DA", QStringLiteral("DA"), "TEN_DA");
}

// The empty prefix makes kind set CopyWithSuffix. CheckCode is left at the default of
// TQorModuleCardRules, unlike on the appendix card.
TQorModuleCardKind OperationCardKind()
{
    // The operation's code is typed; the duplicate check still runs on it.
    return kind(QStringLiteral("CHI TIẾT NGHIỆP VỤ"), "dmnv",
                {field("MA_NV", "edtMA_NV", kCode, K::Edit, F::Text),
                 field("TEN_NV", "memTEN_NV", kNameCaption, K::Edit, F::Text),
                 field("PHONG_NV", "edtPHONG_NV", QStringLiteral("Phòng NV:"), K::Edit, F::Text),
                 field("NOTE", "memNOTE", kNote, K::Memo, F::Text)},
                "MA_NV", QString(), "PHONG_NV");
}

TQorModuleCardKind GoodsCardKind()
{
    return kind(QStringLiteral("CHI TIẾT VẬT LIỆU SẢN PHẨM HÀNG HÓA"), "dmhh",
                {field("MA_VLSPHH", "edtMA_VLSPHH", kCode, K::Edit, F::Text, true),
                 nameLookup("DVT", "ebtDVT", QStringLiteral("Đvt (*):"), ctUnit),
                 field("TEN", "memTEN", kNameCaption, K::Memo, F::Text, true),
                 nameLookup("NHOM", "ebtNHOM", QStringLiteral("Nhóm (*):"), ctInventoryCat),
                 field("NOTE", "memNOTE", kNote, K::Memo, F::NullableText)},
                "MA_VLSPHH", QStringLiteral("HH"), "NHOM", true);
}

// DU_AN relies on both defaults of ModuleCodeLookup: a package may have no project, and the choice
// is not kept on clearing. It reads MA_DA from dmda, the table and code column ProjectCardKind
// describes, so a rename has to be made in both places.
TQorModuleCardKind BidPackageCardKind()
{
    return kind(QStringLiteral("CHI TIẾT GÓI THẦU"), "dmct",
                {field("MA_CT", "edtMA_CT", kCode, K::Edit, F::Text, true),
                 field("TEN_CT", "memTEN_CT", kNameCaption, K::Memo, F::NullableText, true),
                 ModuleCodeLookup("DU_AN", "edtDU_AN", QStringLiteral("Dự án:"), "dmda", 232, "MA_DA"),
                 field("NOTE", "memNOTE", kNote, K::Memo, F::NullableText)},
                "MA_CT", QStringLiteral("CT"), "DU_AN");
}

TQorModuleCardKind CustomerCardKind()
{
    return kind(QStringLiteral("CHI TIẾT KHÁCH HÀNG"), "dmkh",
                {field("MA_KH", "edtMA_KH", kCode, K::Edit, F::Text, true),
                 field("TEN_KH", "memTEN_KH", kNameCaption, K::Memo, F::Text, true),
                 field("DIA_CHI", "memDIA_CHI", kAddress, K::Memo, F::NullableText),
                 field("CHUC_VU", "edtCHUC_VU", kPosition, K::Edit, F::NullableText),
                 field("MST", "edtMST", kTaxCode, K::Edit, F::NullableText),
                 field("NGUOI_DD", "edtNGUOI_DD", kRepresentative, K::Edit, F::NullableText),
                 field("NOTE", "memNOTE", kNote, K::Memo, F::NullableText)},
                "MA_KH", QStringLiteral("KH"), "NGUOI_DD", true);
}

// The fields match the customer card's apart from the code and name columns, but CHUC_VU stands
// before DIA_CHI here and after it there; sharing one list would change the field order of one
// card.
TQorModuleCardKind SupplierCardKind()
{
    return kind(QStringLiteral("CHI TIẾT NGƯỜI BÁN - NHÀ CUNG CẤP"), "dmnb",
                {field("MA_NCC", "edtMA_NCC", kCode, K::Edit, F::Text, true),
                 field("TEN_NCC", "memTEN_NCC", kNameCaption, K::Memo, F::Text, true),
                 field("CHUC_VU", "edtCHUC_VU", kPosition, K::Edit, F::NullableText),
                 field("DIA_CHI", "memDIA_CHI", kAddress, K::Memo, F::NullableText),
                 field("MST", "edtMST", kTaxCode, K::Edit, F::NullableText),
                 field("NGUOI_DD", "edtNGUOI_DD", kRepresentative, K::Edit, F::NullableText),
                 field("NOTE", "memNOTE", kNote, K::Memo, F::NullableText)},
                "MA_NCC", QStringLiteral("NB"), "NGUOI_DD", true);
}

TQorModuleCardKind AppendixCardKind()
{
    TQorCardField value = field("GT_PL", "edtGT_PL", QStringLiteral("Giá trị (*):"), K::Number, F::Number);
    // The closing true is ARequired: an appendix needs its contract. AKeepOnClear stays false.
    TQorCardField contract =
        ModuleCodeLookup("HOP_DONG", "memHOP_DONG", QStringLiteral("Hợp đồng (*):"), "dmhd", 239, "HOP_DONG", true);
    TQorModuleCardKind k = kind(QStringLiteral("CHI TIẾT PHỤ LỤC HỢP ĐỒNG"), "dmpl",
                                {field("MA_PL", "edtMA_PL", kCode, K::Edit, F::NullableText),
                                 field("TEN_PL", "memTEN_PL", kNameCaption, K::Edit, F::Text, true), value, contract,
                                 field("GHI_CHU", "memGHI_CHU", kNote, K::Memo, F::NullableText)},
                                "MA_PL", QString(), "HOP_DONG");
    // An appendix's code is a free text: neither checked nor drawn.
    k.first.ActiveControl = QStringLiteral("memTEN_PL");
    // kind has no parameter for CheckCode, so it is changed on the finished pair. CodeControl and
    // CodeColumn still name MA_PL, and the empty prefix has left CopyWithSuffix true.
    k.second.CheckCode = false;
    return k;
}

TQorModuleCardKind CostItemCardKind()
{
    return kind(QStringLiteral("CHI TIẾT KHOẢN MỤC"), "dmkm",
                {field("MA_KM", "edtMA_KM", kCode, K::Edit, F::Text, true),
                 field("TEN_KM", "memTEN_KM", QStringLiteral("Tên:"), K::Memo, F::Text),
                 field("NOTE", "memNOTE", kNote, K::Memo, F::Text),
                 field("INACTIVE", "chbINACTIVE", QStringLiteral("K. hoạt động:"), K::Check, F::Flag)},
                "MA_KM", QStringLiteral("KM"), "NOTE");
}
