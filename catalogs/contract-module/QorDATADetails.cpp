/*
 * Describes the entry card as a list of fields, gives that list to the base card and adds what
 * depends on the chosen operation and contract. Finding an operation numbers the row through
 * GetNextCode and fills the description. Finding a contract sets the side in FLoaiHD_GK, which
 * later decides the party that DoCheckEmpty asks for. FPrevMANV and FPrevCode hold the last
 * operation and number, so that finding the same operation again does not renumber the row;
 * clearing and loading the card both reset them.
 */
#include "catalogs/contract-module/QorDATADetails.h"

#include "catalogs/contract-module/QorModuleCatalogs.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "util/SqlGuards.h"

#include <QDate>

namespace {

using K = TQorFieldKind;
using F = TQorValueForm;

constexpr int kNumberWidth = 14;
const QStringList kSupplierParties = {QStringLiteral("edtMA_NCC"), QStringLiteral("edtMA_CBNV")};
const QString kCustomer = QStringLiteral("edtMA_KH");

TQorCardField plain(const char *AColumn, const char *AName, const QString &ALabel, K AKind, F AForm, bool AKeep)
{
    return ModuleField(AColumn, AName, ALabel, AKind, AForm, false, AKeep);
}

// AKeep defaults to true here, so a lookup outlives clearing unless its caller says otherwise; in
// this card MA_KM alone passes false.
TQorCardField code(const char *AColumn, const char *AName, const QString &ALabel, const char *ATable, int ACommand,
                   const char *ACodeColumn, bool ARequired, bool AKeep = true)
{
    return ModuleCodeLookup(AColumn, AName, ALabel, ATable, ACommand, ACodeColumn, ARequired, AKeep);
}

TQorModuleCardKind entryKind()
{
    TQorCardField operation = code("MA_NV", "ebtMA_NV", QStringLiteral("Mã nghiệp vụ (*):"), "dmnv", 233, "MA_NV", true);
    // The operation's list also gives its name, which becomes the entry's description.
    operation.LookupSQL = QStringLiteral("SELECT ID, MA_NV AS CODE, TEN_NV AS NAME FROM dmnv ORDER BY MA_NV");
    TQorCardField status = plain("STATUS_ID", "ebtSTATUS_ID", QStringLiteral("Trạng thái:"), K::Lookup, F::Id, true);
    status.LookupTable = QStringLiteral("tblstatus");
    status.LookupSQL = QStringLiteral("SELECT ID, NAME FROM tblstatus ORDER BY ID");
    status.Required = true;
    status.Preset = 1;

    TQorCardDescription d;
    d.Caption = QStringLiteral("NHẬP DỮ LIỆU PHÁT SINH");
    d.Table = QStringLiteral("data");
    d.Stamp = TQorStampRule::None;
    d.Code = TQorCodeRule::None;
    d.Copy = TQorCopyRule::None;
    d.ActiveControl = operation.Name;
    d.Fields = {operation,
                plain("SO_CT", "edtSO_CT", QStringLiteral("Số CT (*):"), K::Edit, F::Text, false),
                plain("NGAY", "dedNGAY", QStringLiteral("Ngày CT (*):"), K::Date, F::DateTime, true),
                plain("DIEN_GIAI", "memDIEN_GIAI", QStringLiteral("Diễn giải:"), K::Memo, F::NullableText, true),
                plain("SO_LUONG", "edtSO_LUONG", QStringLiteral("Số lượng:"), K::Number, F::Number, false),
                plain("DON_GIA", "edtDON_GIA", QStringLiteral("Đơn giá:"), K::Number, F::Number, false),
                plain("SO_TIEN", "edtSO_TIEN", QStringLiteral("Số tiền:"), K::Number, F::Number, false),
                code("HOP_DONG", "edtHOP_DONG", QStringLiteral("Hợp đồng:"), "dmhd", 239, "HOP_DONG", true),
                code("MA_GTXL", "edtMA_GTXL", QStringLiteral("Mã GTXL:"), "dmct", 235, "MA_CT", true),
                code("MA_CBNV", "edtMA_CBNV", QStringLiteral("Mã CBNV:"), "dmcbnv", 231, "MA_CBNV", false),
                code("MA_KH", "edtMA_KH", QStringLiteral("Mã KH:"), "dmkh", 236, "MA_KH", false),
                code("MA_NCC", "edtMA_NCC", QStringLiteral("Mã NCC:"), "dmnb", 237, "MA_NCC", false),
                code("MA_KM", "edtMA_KM", QStringLiteral("Mã KM:"), "dmkm", 241, "MA_KM", false, false),
                status};
    // No CodePrefix is set, because the prefix changes with the operation: GetNextCode passes the
    // operation's code itself.
    TQorModuleCardRules r;
    r.CodeControl = QStringLiteral("edtSO_CT");
    r.CodeColumn = QStringLiteral("SO_CT");
    return {d, r};
}

} // namespace

TfrmDATADetails::TfrmDATADetails(QWidget *AParent)
    : TfrmModuleCard(AParent, entryKind())
{
    // The customer is made on the row of the supplier, whom it replaces.
    ShareRow(QStringLiteral("edtMA_KH"), QStringLiteral("edtMA_NCC"));
    Edit(QStringLiteral("ebtMA_NV"))->OnFound = [this](QObject *, bool AFound) { ebtMA_NVFound(AFound); };
    Edit(QStringLiteral("edtHOP_DONG"))->OnFound = [this](QObject *, bool AFound) { edtHOP_DONGFound(AFound); };
}

bool TfrmDATADetails::DoSetConnectionToCtrls()
{
    TfrmModuleCard::DoSetConnectionToCtrls();
    // The command's approval right also lets the user change an entry others made.
    CheckApprovalAndRight = true;
    // The lookups are picked from the description and not by name, so one added to entryKind gets
    // the same two settings without a change here.
    for (const TQorCardField &field : Description().Fields) {
        if (!IsCodeLookup(field))
            continue;
        TQorSQLLookup *lookup = Edit(field.Name)->SQLLookup();
        lookup->UpdateItemsLater = true;
        lookup->SetEnableSQLLookup(false);
    }
    TQorSQLLookup *status = Edit(QStringLiteral("ebtSTATUS_ID"))->SQLLookup();
    status->CardDetails.CardListCaption = QStringLiteral("PHÊ DUYỆT");
    // ID 1 is also the field's preset. The box is enabled only for a user whom CanApprove accepts
    // for this command.
    status->SetID(1);
    Control(QStringLiteral("ebtSTATUS_ID"))->setEnabled(CanApprove(CardDetails()));
    ControlAs<TQorDateEdit>(QStringLiteral("dedNGAY"))->SetValue(QDate::currentDate());
    return true;
}

// The number now in the box goes along as the wanted one, with the operation's code as its prefix.
// Without a connection nothing can be compared with the stored rows, so the typed text comes back
// unchanged.
QString TfrmDATADetails::GetNextCode()
{
    const QString wanted = Edit(QStringLiteral("edtSO_CT"))->text();
    if (!Connection())
        return wanted;
    const QString operation = Edit(QStringLiteral("ebtMA_NV"))->text();
    return GetNewCodeByPrefix(*Connection(), CurrentPeriodID, operation, StatementTable(), wanted,
                              QStringLiteral("SO_CT"), operation, kNumberWidth);
}

// Stops when nothing was found, while a row is being loaded, and for a stored row that already has
// a number, so opening or editing such a row changes neither its number nor its description.
void TfrmDATADetails::ebtMA_NVFound(bool AFound)
{
    TQorEdit *number = Edit(QStringLiteral("edtSO_CT"));
    if (!AFound || IsLoading || (IsEdit() && !number->text().isEmpty()))
        return;
    TQorEdit *operationEdit = Edit(QStringLiteral("ebtMA_NV"));
    const QString operation = operationEdit->text();
    // A new number is fetched when the operation changed, when the box no longer holds the number
    // given last, or when it is blank. Finding the same operation again with the number untouched
    // passes by.
    if (operation != FPrevMANV || number->text() != FPrevCode || number->text().trimmed().isEmpty()) {
        // A number made for the former operation must not be offered as the wanted one under the
        // new prefix. With the operation unchanged, a number the user typed stays and is passed to
        // GetNextCode.
        if (operation != FPrevMANV)
            number->clear();
        number->setText(GetNextCode());
        FPrevCode = number->text();
    }
    FPrevMANV = operation;
    const qint64 id = operationEdit->SQLLookup()->ID();
    // This also runs when the number was kept, so the description follows the operation each time
    // it gets here.
    if (id > 0 && Connection())
        ControlAs<TQorMemo>(QStringLiteral("memDIEN_GIAI"))
            ->setPlainText(GetSqlValue(*Connection(), QStringLiteral("SELECT TEN_NV FROM dmnv WHERE ID=%1").arg(id))
                               .toString());
}

void TfrmDATADetails::edtHOP_DONGFound(bool AFound)
{
    if (!AFound || !Connection())
        return;
    TQorArrayVariant row;
    // The contract card stores its code in upper case, so the typed code is raised before it is
    // compared.
    const QString contract = SqlEscape(Edit(QStringLiteral("edtHOP_DONG"))->text().toUpper());
    if (GetRowValues(*Connection(),
                     QStringLiteral("SELECT LOAI_HD,MA_NCC,MA_KH,MA_NHANVIEN, MA_CT, MA_DA FROM dmhd WHERE HOP_DONG='%1'")
                         .arg(contract),
                     row) < 6)
        return;
    // The side is set before the loading check because a stored row needs it too: it decides which
    // party boxes show and what DoCheckEmpty requires. The indexes into row follow the order of
    // the SELECT list.
    FLoaiHD_GK = IsSupplierSideType(row[0].toString());
    ShowSide(FLoaiHD_GK, kSupplierParties, kCustomer);
    // A stored entry keeps its own parties, whatever its contract names now.
    if (IsLoading)
        return;
    SetLookupCode(QStringLiteral("edtMA_NCC"), row[1].toString());
    SetLookupCode(QStringLiteral("edtMA_KH"), row[2].toString());
    // The contract names two of these columns differently: its MA_NHANVIEN fills MA_CBNV and its
    // MA_CT fills MA_GTXL, drawn from the same tables, dmcbnv and dmct.
    SetLookupCode(QStringLiteral("edtMA_CBNV"), row[3].toString());
    SetLookupCode(QStringLiteral("edtMA_GTXL"), row[4].toString());
}

void TfrmDATADetails::DoClear()
{
    // With both values forgotten, the next operation found counts as a change and gets a fresh
    // number.
    FPrevMANV.clear();
    FPrevCode.clear();
    TfrmModuleCard::DoClear();
    // The operation is kept over clearing, so a new row can be numbered at once and the cursor put
    // on the amount. isHidden() reports an explicit hide, so the amount also qualifies while the
    // card itself is not yet on screen.
    if (!IsEdit() && Edit(QStringLiteral("ebtMA_NV"))->SQLLookup()->CardDetails.Found) {
        Edit(QStringLiteral("edtSO_CT"))->setText(GetNextCode());
        QWidget *amount = Control(QStringLiteral("edtSO_TIEN"));
        if (!amount->isHidden() && amount->isEnabled())
            amount->setFocus();
    }
}

bool TfrmDATADetails::DoLoadData()
{
    if (!TfrmModuleCard::DoLoadData())
        return false;
    // Read after the base has filled the boxes, since ebtMA_NVFound compares against the same box
    // texts.
    FPrevCode = Edit(QStringLiteral("edtSO_CT"))->text();
    FPrevMANV = Edit(QStringLiteral("ebtMA_NV"))->text();
    return true;
}

// The party fields are not marked as required in the description, because which of them is needed
// depends on the contract's side. PartyMissing is asked only when the base check found nothing.
bool TfrmDATADetails::DoCheckEmpty()
{
    return TfrmModuleCard::DoCheckEmpty() || PartyMissing(FLoaiHD_GK, kSupplierParties, kCustomer);
}
