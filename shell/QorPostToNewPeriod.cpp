/*
 * Runs the card that carries the working period's stock over into a later period. Connecting the
 * card restores the saved split choices and binds both period lookups, and loading it fills the
 * old first day and the two stock flags. A confirmed run then passes the lock check, the
 * comparison of periods and dates, the optional deletion of opening vouchers and finally the
 * carry-over. FCarried keeps the outcome between the write and the step after it, so the main form
 * and the session data are refreshed only when stock was really carried.
 */
#include "shell/QorPostToNewPeriod.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "db/QorSystemSettings.h"
#include "framework/QorCardRecord.h"
#include "framework/QorPlaceControl.h"
#include "framework/QorWriteGate.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "shell/QorCarryOver.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorUtilsDates.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Section and keys of the two split choices in the settings file. Renaming one makes the stored
// choice read back as 0, so its box comes up unticked.
const QString kSection = QStringLiteral("frmPostToNewPeriod");
const QString kSplitByObject = QStringLiteral("SPLITBYOBJECT");
const QString kSplitByJob = QStringLiteral("SPLITBYJOB");
constexpr int kPeriodListCommand = 121;
// TRANSTYPE_ID of the vouchers that DoRecordData deletes from the new period when chkOpen is
// ticked.
constexpr int kOpeningStockTypeID = 9;
using namespace MsgType;

// Binds a period box to its query on tblperiod. DATE has to stay among the columns:
// ebtNewPeriod_IDFound reads it by name from the row found.
void setUpPeriodLookup(TQorEditBtn *AEdit, TQorConnection *AConnection, const TQorRightDetails &ARights)
{
    TQorSQLLookup &lookup = *AEdit->SQLLookup();
    lookup.SetConnection(AConnection);
    lookup.SetCardType(ctUnknown);
    lookup.SetTableName(QStringLiteral("tblperiod"));
    lookup.SetSQL(QStringLiteral("select ID, NAME, DATE from tblperiod"));
    lookup.EnableCheck = true;
    lookup.SetEnableSQLLookup(true);
    // The lookup carries the period list's command in both ids, while its rights, set next, are
    // those of the calling card.
    lookup.CardDetails.CommandInfo.ID = lookup.CardDetails.CommandInfo.COMMAND_ID = kPeriodListCommand;
    lookup.CardDetails.RightDetails = ARights;
}

// Places an option box of the stock group. Only the vertical offset differs between the calls,
// which step it by 30 pixels: 25, 55, 85, 115, 145.
TQorCheckBox *box(QWidget *AParent, const char *AName, const QString &ACaption, int y)
{
    return PlaceControl(new TQorCheckBox(ACaption, AParent), AName, 15, y, 420, 24);
}

} // namespace

TfrmPostToNewPeriod::TfrmPostToNewPeriod(QWidget *AParent)
    : TfrmRunCard(AParent)
{
    setObjectName(QStringLiteral("frmPostToNewPeriod"));
    SetRunCaption(QStringLiteral("&Chuyển kỳ"));
    setWindowTitle(QStringLiteral("CHUYỀN KỲ MỚI"));
    resize(560, 500);
    QTabWidget *tabs = AddCardTabs(ClientArea(), "pclPost");
    QWidget *general = AddTabPage(tabs, "tabGeneral", QStringLiteral("THÔNG TIN CHUNG"));

    ebtPeriod_ID = PlaceControl(new TQorEditBtn(general), "ebtPeriod_ID", 110, 15, 220, 24);
    ebtPeriod_ID->SetLabelCaption(QStringLiteral("Kỳ hiện tại:"));
    dedBeginDate = PlaceControl(new TQorDateEdit(general), "dedBeginDate", 410, 15, 110, 24);
    dedBeginDate->SetLabelCaption(QStringLiteral("Từ ngày:"));
    ebtNewPeriod_ID = PlaceControl(new TQorEditBtn(general), "ebtNewPeriod_ID", 110, 45, 220, 24);
    ebtNewPeriod_ID->SetLabelCaption(QStringLiteral("Kỳ mới:"));
    // DoCheckData and DoRecordData both take the target period from this box, so it may not be
    // left empty.
    ebtNewPeriod_ID->SetAllowEmpty(false);
    dedNewDate = PlaceControl(new TQorDateEdit(general), "dedNewDate", 410, 45, 110, 24);
    dedNewDate->SetLabelCaption(QStringLiteral("Từ ngày:"));
    // The periods' first days come from the periods themselves.
    ebtPeriod_ID->setEnabled(false);
    dedBeginDate->setEnabled(false);
    dedNewDate->setEnabled(false);

    grStock = PlaceControl(new QGroupBox(QStringLiteral("Tồn kho vật liệu, sản phẩm, hàng hóa"), general), "grStock", 10,
                           80, 510, 180);
    chkOpen = box(grStock, "chkOpen", QStringLiteral("Xóa các chứng từ tồn đầu kho của kỳ mới:"), 25);
    chkSplitByObject = box(grStock, "chkSplitByObject", QStringLiteral("Tồn hàng hóa tách theo khách hàng, nhà cung cấp:"), 55);
    chkSplitByJob = box(grStock, "chkSplitByJob", QStringLiteral("Tồn hàng hóa tách theo vụ việc: "), 85);
    chkLocation = box(grStock, "chkLocation", QStringLiteral("Tồn theo vị trí đặt hàng:"), 115);
    chkPackage = box(grStock, "chkPackage", QStringLiteral("Tồn theo lô, hạn sử dụng:"), 145);
    // These two only show how the company keeps its stock.
    chkLocation->setEnabled(false);
    chkPackage->setEnabled(false);
    lblStockOnly = PlaceControl(
        new QLabel(QStringLiteral("Chuyển kỳ chỉ chuyển tồn kho (vật liệu, sản phẩm, hàng hóa) sang kỳ mới. Số dư các tài "
                                  "khoản và công nợ khách hàng, nhà cung cấp, nhân viên không được chuyển: hãy nhập chúng ở "
                                  "kỳ mới bằng các chứng từ tồn đầu (Tồn đầu tài khoản - cân đối đầu kỳ, Tồn đầu khách hàng, "
                                  "Tồn đầu nhà cung cấp, Tồn đầu nhân viên)."),
                   general),
        "lblStockOnly", 10, 270, 510, 90);
    lblStockOnly->setWordWrap(true);
    lblStockOnly->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // This is how dedNewDate follows the chosen period. Without it the date check in DoRecordData
    // would compare a day that does not belong to the target.
    ebtNewPeriod_ID->OnFound = [this](QObject *, bool AFound) { ebtNewPeriod_IDFound(AFound); };
}

TfrmPostToNewPeriod::~TfrmPostToNewPeriod() = default;

bool TfrmPostToNewPeriod::DoSetConnectionToCtrls()
{
    TfrmRunCard::DoSetConnectionToCtrls();
    const TIniFile ini = SysInfoIni();
    // A key not yet written counts as 0, and any other number than 0 ticks the box. DoAfterRecord
    // writes back 1 or 0.
    chkSplitByObject->setChecked(ini.ReadInteger(kSection, kSplitByObject, 0) != 0);
    chkSplitByJob->setChecked(ini.ReadInteger(kSection, kSplitByJob, 0) != 0);
    setUpPeriodLookup(ebtPeriod_ID, Connection(), CardDetails().RightDetails);
    setUpPeriodLookup(ebtNewPeriod_ID, Connection(), CardDetails().RightDetails);
    // Set after setUpPeriodLookup, which gives the lookup its connection and query. The box is
    // disabled, so it keeps showing the working period, and DoRecordData uses CurrentPeriodID
    // rather than reading it back.
    ebtPeriod_ID->SQLLookup()->SetID(CurrentPeriodID);
    // Enabled whatever the fields hold: a wrong choice is refused later, by DoCheckData or
    // DoRecordData.
    CardRecord()->RecordButton()->setEnabled(true);
    return true;
}

bool TfrmPostToNewPeriod::DoLoadData()
{
    dedBeginDate->SetValue(SessionInfo[lrPeriodStart].toDate());
    // Only the text "1" ticks either of the two boxes. They are not turned into carry-over
    // options, so DoRecordData never reads them.
    chkPackage->setChecked(GetSystemValue(*Connection(), QStringLiteral("PACKAGEMETHOD"), QStringLiteral("0"))
                           == QStringLiteral("1"));
    chkLocation->setChecked(GetSystemValue(*Connection(), QStringLiteral("ALLOWLOCATION"), QStringLiteral("0"))
                            == QStringLiteral("1"));
    // The result is the card's edit state and says nothing about the values read above.
    return IsEdit();
}

void TfrmPostToNewPeriod::ebtNewPeriod_IDFound(bool AFound)
{
    dac::DataSet *row = ebtNewPeriod_ID->SQLLookup()->SQLQuery();
    // A search without a result leaves the date as it was. The row is tested for null and for Eof
    // first, because the field can be read only from a current row.
    if (AFound && row && !row->Eof())
        dedNewDate->SetValue(row->FieldByName(QStringLiteral("DATE")).AsDate());
}

bool TfrmPostToNewPeriod::DoCheckData()
{
    if (!TfrmRunCard::DoCheckData())
        return false;
    // The lock asked for is that of the target period, not of the working one. A refusal here
    // comes before DoRecordData deletes or writes anything.
    return !RefusedAsLocked(int(ebtNewPeriod_ID->SQLLookup()->ID()), ebtNewPeriod_ID->text());
}

bool TfrmPostToNewPeriod::DoRecordData()
{
    // Cleared first because the two refusals below return without a run, and DoAfterRecord must
    // not take the success of an earlier run for this one.
    FCarried = false;
    const int newPeriod = int(ebtNewPeriod_ID->SQLLookup()->ID());
    // With the same period on both sides, the deletion below would remove the working period's own
    // opening vouchers.
    if (newPeriod == CurrentPeriodID) {
        MsgBox(QStringLiteral("Kỳ mới phải khác kỳ cũ."), kError);
        return false;
    }
    // The new first day must be strictly later. If the old period starts on 1 January, a new one
    // starting on 1 January is refused and one starting on 2 January passes. Empty boxes are ruled
    // out before the two days are compared.
    if (dedNewDate->IsEmpty() || dedBeginDate->IsEmpty() || dedNewDate->Value() <= dedBeginDate->Value()) {
        MsgBox(QStringLiteral("Ngày đầu kỳ mới phải lớn hơn ngày đầu kỳ cũ."), kError);
        return false;
    }
    TCarryOverOptions options = 0;
    FCarried = RunLong(QStringLiteral("chuyển kỳ"), [&](TQorProgress &progress) {
        if (chkOpen->isChecked()) {
            progress.SetPrefix(QStringLiteral("Đang xóa chứng từ tồn đầu kho của kỳ mới... "));
            // Each opening voucher of the new period is deleted only when it may be, as from its list:
            // the command's right, its maker, its own lock and the period's, and the vouchers made
            // from it; checked inside the carry-over's transaction with the vouchers read FOR UPDATE.
            TQorWriteRequest opening = WriteRequestForCommand(*Connection(), CardDetails().CommandInfo.COMMAND_ID,
                                                              QStringLiteral("tblinvoiceheader"), TQorWriteAction::Delete);
            opening.Voucher = true;
            // The company is part of the selection because companies share the periods: without
            // it, the opening vouchers of the others would be picked too.
            opening.IdsSql = QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE PERIOD_ID = %1 AND COMPANY_ID = %2 AND "
                                            "TRANSTYPE_ID = %3")
                                 .arg(newPeriod)
                                 .arg(CurrentCompanyID)
                                 .arg(kOpeningStockTypeID);
            const bool deleted = RunGatedWrite(*Connection(), opening, TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &APassed) {
                // Having no opening voucher is no refusal. The statement is skipped, as an empty
                // "IN ()" is not valid SQL, and the callback still returns true so that the
                // carry-over goes on.
                if (!APassed.Allowed.isEmpty())
                    Connection()->ExecuteDirect(
                        QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID IN (%1)").arg(IdListText(APassed.Allowed)));
                return true;
            });
            // Leaves before CarryOverToNewPeriod is called, so a refused deletion never leads to a
            // carry-over.
            if (!deleted)
                return false;
            // Added only once the deletion has gone through. The flags are combined with OR, so
            // with the three boxes ticked the carry-over receives three flags, and with none
            // ticked it receives 0.
            options |= coDeleteOpening;
        }
        if (chkSplitByObject->isChecked())
            options |= coSplitByObject;
        if (chkSplitByJob->isChecked())
            options |= coSplitByJob;
        progress.SetPrefix(QStringLiteral("Đang thực hiện... "));
        progress.SetShowPercent(true);
        // The old first day goes before the new one. An empty QTime beside a valid date makes Qt
        // use midnight, so both arguments stand for the start of their day.
        return CarryOverToNewPeriod(*Connection(), newPeriod, options, QDateTime(dedBeginDate->Value(), QTime()),
                                    QDateTime(dedNewDate->Value(), QTime()), &progress, CardDetails().CommandInfo.COMMAND_ID);
    });
    return FCarried;
}

void TfrmPostToNewPeriod::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    TfrmRunCard::DoAfterRecord(ASender, ACardDetails);
    TIniFile ini = SysInfoIni();
    // Saved before FCarried is tested, so the split choices are kept even when nothing was
    // carried. The choice of chkOpen is not saved, as it deletes vouchers.
    ini.WriteInteger(kSection, kSplitByObject, chkSplitByObject->isChecked() ? 1 : 0);
    ini.WriteInteger(kSection, kSplitByJob, chkSplitByJob->isChecked() ? 1 : 0);
    if (!FCarried)
        return;
    // Done after the commit: the forms that close may still want the connection.
    if (frmMain)
        frmMain->CloseChildForms();
    // Has to come before the status bar update and the message, which show the period from the
    // session data. Otherwise they would still name the old one.
    LoadCompanyInfo(Connection());
    if (frmMain)
        frmMain->UpdateStatusInfo();
    MsgBox(QStringLiteral("Chuyển kỳ đã thành công! Ngày đầu kỳ mới (%1) là: ").arg(SessionInfo[lrPeriodName].toString())
               + ShortDateText(SessionInfo[lrPeriodStart].toDate()) + u'.',
           kInformation);
}

void TfrmPostToNewPeriod::DoUpdateStatusBar()
{
    TfrmRunCard::DoUpdateStatusBar();
    // Set after the base class has done its own update, so these texts are the ones that stay.
    SetStatusTexts(QStringLiteral(" User: ") + SessionInfo[lrUserName].toString(), CurrentCompanyName);
}
