/*
 * Edits one working period and offers two bulk tools on its vouchers: moving them to another
 * period and deleting them. The card itself is loaded, checked and saved through the overridden Do
 * methods, and saving the period in use also refreshes the session's copy of its flags. Each tool
 * describes its rows as write requests, passes them through the gate, asks the user, and then
 * checks them again inside the write. Only the ids allowed by that second check are changed, and
 * messages wait until the write has ended.
 */
#include "shell/QorPeriodDetails.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorRetriedTransaction.h"
#include "db/QorRecordGuards.h"
#include "db/QorRights.h"
#include "framework/QorPlaceControl.h"
#include "platform/dac/DataSet.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kPeriodsCommand = 121;
// Splits the delete tool in two: chkOpen takes the vouchers whose TRANSTYPE_ID is 9,
// chkAllInvoices those with another type.
constexpr int kOpeningStockType = 9;
using namespace MsgType;

QString checkedFlag(const TQorCheckBox *ABox)
{
    return ABox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TfrmPeriodDetails::TfrmPeriodDetails(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmPeriodDetails"));
    setWindowTitle(QStringLiteral("THÔNG TIN KỲ LÀM VIỆC"));
    resize(560, 330);
    pclPeriod = AddCardTabs(ClientArea(), "pclPeriod");

    QWidget *general = AddTabPage(pclPeriod, "tabGeneral", QStringLiteral("THÔNG TIN CHUNG"));
    edtNAME = PlaceControl(new TQorEdit(general), "edtNAME", 110, 15, 400, 24);
    edtNAME->SetLabelCaption(QStringLiteral("Tên kỳ (*):"));
    edtNAME->SetAllowEmpty(false);
    dedDATE = PlaceControl(new TQorDateEdit(general), "dedDATE", 110, 45, 120, 24);
    dedDATE->SetLabelCaption(QStringLiteral("Từ ngày:"));
    edtMonths = PlaceControl(new TQorEdit(general), "edtMonths", 330, 45, 60, 24);
    edtMonths->SetLabelCaption(QStringLiteral("Số tháng:"));
    // The starting value for a new period; DoLoadData replaces it with the stored MONTHS when an
    // existing one is opened.
    edtMonths->setText(QStringLiteral("12"));
    memNOTE = PlaceControl(new TQorMemo(general), "memNOTE", 110, 75, 400, 60);
    memNOTE->SetLabelCaption(QStringLiteral("Ghi chú:"));
    chbINACTIVE = PlaceControl(new TQorCheckBox(QStringLiteral("K. hoạt động:"), general), "chbINACTIVE", 110, 145, 160, 24);
    chkLocked = PlaceControl(new TQorCheckBox(QStringLiteral("Khóa sổ:"), general), "chkLocked", 290, 145, 160, 24);
    chkLocked->setToolTip(QStringLiteral("Các chứng từ trong kỳ này sẽ không sửa, xóa, tạo được."));

    QWidget *deleting = AddTabPage(pclPeriod, "tabDelete", QStringLiteral("XÓA DỮ LIỆU"));
    // The boxes and the button are children of the group, so hiding or disabling the group in
    // DoSetConnectionToCtrls takes them along.
    AdvGroupBox1 = PlaceControl(new QGroupBox(QStringLiteral("Xóa chứng từ"), deleting), "AdvGroupBox1", 10, 10, 500, 130);
    chkOpen = PlaceControl(new TQorCheckBox(QStringLiteral("Xóa các chứng từ tồn đầu kỳ"), AdvGroupBox1), "chkOpen", 15, 30,
                           300, 24);
    chkAllInvoices = PlaceControl(new TQorCheckBox(QStringLiteral("Xóa các chứng từ phát sinh"), AdvGroupBox1),
                                  "chkAllInvoices", 15, 60, 300, 24);
    cmdDelete = PlaceControl(new QPushButton(QStringLiteral("Xóa"), AdvGroupBox1), "cmdDelete", 15, 92, 90, 28);
    connect(cmdDelete, &QPushButton::clicked, this, &TfrmPeriodDetails::cmdDeleteClick);

    QWidget *moving = AddTabPage(pclPeriod, "tabMove", QStringLiteral("CHUYỂN CHỨNG TỪ"));
    grChangePeriod = PlaceControl(new QGroupBox(QStringLiteral("Chuyển toàn bộ chứng từ sang kỳ khác"), moving),
                                  "grChangePeriod", 10, 10, 500, 140);
    auto *warning = PlaceControl(
        new QLabel(QStringLiteral("Đây là việc làm ảnh hưởng đến hệ thống. Hãy cân nhắc trước khi thực hiện!"), grChangePeriod),
        "lblWarning", 15, 28, 470, 24);
    warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    ebtPeriod_ID = PlaceControl(new TQorEditBtn(grChangePeriod), "ebtPeriod_ID", 110, 62, 300, 24);
    ebtPeriod_ID->SetLabelCaption(QStringLiteral("Sang kỳ:"));
    cmdChangePeriod = PlaceControl(new QPushButton(QStringLiteral("Thay thế"), grChangePeriod), "cmdChangePeriod", 110,
                                   98, 90, 28);
    connect(cmdChangePeriod, &QPushButton::clicked, this, &TfrmPeriodDetails::cmdChangePeriodClick);
}

TfrmPeriodDetails::~TfrmPeriodDetails() = default;

// The lock box is not reset here but in DoSetConnectionToCtrls.
void TfrmPeriodDetails::DoClear()
{
    edtNAME->clear();
    dedDATE->SetText(QString());
    memNOTE->clear();
    chbINACTIVE->setChecked(false);
}

bool TfrmPeriodDetails::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    TQorSQLLookup &periods = *ebtPeriod_ID->SQLLookup();
    periods.SetConnection(Connection());
    periods.SetCardType(ctUnknown);
    periods.SetTableName(QStringLiteral("tblperiod"));
    periods.SetSQL(QStringLiteral("select ID, NAME, DATE from tblperiod"));
    periods.EnableCheck = true;
    periods.SetEnableSQLLookup(true);
    TQorRightDetails rights;
    // Both the rights lookup and the VIEW right must succeed; otherwise the picker is disabled and
    // the user cannot choose a period to move to.
    const bool mayView = GetCommandRights(Connection(), UserDetails.UserID, kPeriodsCommand, rights) && rights.VIEW;
    ebtPeriod_ID->setEnabled(mayView);
    chkLocked->setChecked(false);
    // The tools work on the vouchers of a period that exists.
    AdvGroupBox1->setEnabled(IsEdit());
    AdvGroupBox1->setVisible(IsEdit());
    grChangePeriod->setVisible(IsEdit());
    return true;
}

// A new period has no row to read, so false is returned before RowData is touched.
bool TfrmPeriodDetails::DoLoadData()
{
    if (!IsEdit())
        return false;
    dac::DataSet *row = RowData();
    edtNAME->setText(row->FieldByName(QStringLiteral("NAME")).AsString());
    dedDATE->SetValue(row->FieldByName(QStringLiteral("DATE")).AsDate());
    edtMonths->setText(row->FieldByName(QStringLiteral("MONTHS")).AsString());
    memNOTE->setPlainText(row->FieldByName(QStringLiteral("NOTE")).AsString());
    chbINACTIVE->setChecked(row->FieldByName(QStringLiteral("INACTIVE")).AsInteger() != 0);
    chkLocked->setChecked(row->FieldByName(QStringLiteral("ISLOCKED")).AsInteger() != 0);
    return true;
}

bool TfrmPeriodDetails::DoCheckData()
{
    if (!TfrmCustomCard::DoCheckData())
        return false;
    // The months go into the statement as a number: anything else is refused here.
    bool isNumber = false;
    // " 6 " passes, while an empty box, "0", "1.5" or a number too large for an int is refused.
    // DoRecordData converts the same text again without testing the result, so it relies on this
    // check having run.
    const int months = edtMonths->text().trimmed().toInt(&isNumber);
    if (!isNumber || months < 1) {
        MsgBox(QStringLiteral("Số tháng của kỳ phải là một số nguyên lớn hơn 0."), kError);
        edtMonths->setFocus();
        return false;
    }
    return true;
}

// Builds one SET list for both cases and puts INSERT or UPDATE before it; the id matters only for
// the UPDATE.
bool TfrmPeriodDetails::DoRecordData()
{
    const QString table = SqlIdent(CardDetails().TABLENAME.isEmpty() ? QStringLiteral("tblperiod") : CardDetails().TABLENAME);
    const bool editing = IsEdit();
    const qint64 id = editing ? GetCardID() : 0;
    bool userMissing = false;
    if (editing) {
        dac::DataSet *row = RowData();
        // True only if the stored row has a USER_ID column and it is null. The audit clause is
        // told of this, and a table without that column does not count as missing a user.
        userMissing = row && !row->IsEmpty() && row->HasField(QStringLiteral("USER_ID"))
                      && row->FieldByName(QStringLiteral("USER_ID")).IsNull();
    }
    // All values go into a single arg call, which replaces the markers in one pass: a note reading
    // "%2 discount" is kept and does not receive the date. The same holds for the next step, where
    // this finished text is itself an argument. An empty date is written as an unquoted NULL.
    const QString set =
        QStringLiteral(" SET NAME = '%1',DATE = %2,MONTHS = %3,NOTE = '%4',ISLOCKED = %5,INACTIVE = %6")
            .arg(SqlEscape(edtNAME->text()),
                 dedDATE->IsEmpty() ? QStringLiteral("NULL") : DateToSqlStr(QDateTime(dedDATE->Value(), QTime()), false),
                 QString::number(edtMonths->text().trimmed().toInt()), SqlEscape(memNOTE->toPlainText()), checkedFlag(chkLocked),
                 checkedFlag(chbINACTIVE))
        + GetAuditSetClause(editing, false, userMissing, -1, -1);
    const QString sql = editing ? QStringLiteral("UPDATE `%1`%2 WHERE ID=%3").arg(table, set, QString::number(id))
                                : QStringLiteral("INSERT INTO `%1`%2").arg(table, set);
    const int changed = Connection()->ExecuteDirect(sql);
    // The session keeps its own inactive and locked flags for the period in use, so a saved change
    // to that period must be copied there. Other periods, new ones and an update that changed no
    // row leave the session alone.
    if (changed > 0 && editing && id == CurrentPeriodID) {
        SessionInfo[lrPeriodInactive] = chbINACTIVE->isChecked();
        SessionInfo[lrPeriodLocked] = chkLocked->isChecked();
        LoadCompanyInfo(Connection());
        // The main window may not exist, so it is tested before being refreshed; the session
        // values are set first.
        if (frmMain)
            frmMain->UpdateStatusInfo();
    }
    return true;
}

// Takes the name and date from the boxes, not from the stored row, so the question shows them as
// they now stand on the card.
QString TfrmPeriodDetails::PeriodText() const
{
    return QStringLiteral("%1 (từ ngày %2)").arg(edtNAME->text(), dedDATE->text());
}

// The rows are described by a query instead of a fixed list of ids, so a later check can also find
// vouchers added since the first. AWhere is put in as it stands: callers must build it from
// numbers and fixed text, and both tools do.
TQorWriteRequest TfrmPeriodDetails::VoucherRequest(TQorWriteAction AAction, const QString &ATable, const QString &AWhere)
{
    // The tools write vouchers, not this period's row: the command's rights, each voucher's locks.
    TQorWriteRequest request = WriteRequestForCommand(*Connection(), CardDetails().CommandInfo.COMMAND_ID, ATable, AAction);
    request.Voucher = true;
    request.IdsSql = QStringLiteral("SELECT ID FROM %1 WHERE %2").arg(SqlIdent(ATable), AWhere);
    return request;
}

// Treats the move as an insertion into the target period, so that period is checked as well as the
// one being left. The INSERT right is taken from the EDIT right: someone who may edit vouchers but
// not create them can still move them. The ids are cleared because the first request already
// covers the vouchers themselves.
TQorWriteRequest TfrmPeriodDetails::ArrivingRequest(const TQorWriteRequest &AMoved, int AIntoPeriod)
{
    TQorWriteRequest arriving = AMoved;
    arriving.Action = TQorWriteAction::Insert;
    arriving.Card.RightDetails.INSERT = AMoved.Card.RightDetails.EDIT;
    arriving.IDs.clear();
    arriving.IdsSql.clear();
    arriving.PeriodID = AIntoPeriod;
    return arriving;
}

namespace {

// A second request checked inside the first one's write: its refusal rolls the write back and is
// shown after it.
bool passesWithin(TQorConnection &ACnn, TQorWriteRequest ARequest, TQorWriteVerdict &ARefusal)
{
    ARequest.LockRows = true;
    ARefusal = CheckWrite(ACnn, ARequest);
    return ARefusal.Passed();
}

} // namespace

// Moves the vouchers in four steps: a target must be chosen, both requests must pass, the user
// must agree, and then the write checks both again.
void TfrmPeriodDetails::cmdChangePeriodClick()
{
    const TQorCardDetails &target = ebtPeriod_ID->SQLLookup()->CardDetails;
    if (!target.Found || target.ID <= 0) {
        MsgBox(QStringLiteral("Kỳ thay thế chưa chọn."), kError);
        return;
    }
    const qint64 from = GetCardID();
    TQorConnection &cnn = *Connection();
    const TQorWriteRequest moved = VoucherRequest(TQorWriteAction::Edit, QStringLiteral("tblinvoiceheader"),
                                                  QStringLiteral("PERIOD_ID=%1").arg(from));
    const TQorWriteRequest arriving = ArrivingRequest(moved, int(target.ID));
    // Checked before the question so that a user who would be refused is not asked to confirm. The
    // second request is not tried if the first one is refused.
    if (!::PassWriteGate(cnn, moved) || !::PassWriteGate(cnn, arriving))
        return;
    if (MsgBox(QStringLiteral("Bạn có chắc chắn muốn ĐỔI KỲ các chứng từ trong kỳ hiện tại - \"%1\" không?").arg(PeriodText()),
               kYesNoWarning)
        != kYes)
        return;
    // Asked again inside the move, the vouchers and both periods read FOR UPDATE: a voucher locked
    // or added while the question was open counts, and only the vouchers checked are moved.
    int count = 0;
    TQorWriteVerdict refusal;
    const bool done = RunGatedWrite(cnn, moved, TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &APassed) {
        // Returning false here abandons the whole move: leaving the old period is not enough if
        // the new one may not receive the vouchers.
        if (!passesWithin(cnn, arriving, refusal))
            return false;
        // An empty list would make "IN ()", which MySQL rejects as a syntax error, so a period
        // without vouchers counts as 0 moved.
        count = APassed.Allowed.isEmpty()
                    ? 0
                    : cnn.ExecuteDirect(QStringLiteral("UPDATE tblinvoiceheader SET PERIOD_ID = %1 WHERE ID IN (%2);")
                                            .arg(target.ID)
                                            .arg(IdListText(APassed.Allowed)));
        return true;
    });
    // Shown only now, after the write has ended, so that no rows stay locked while the user reads
    // the message.
    ShowRefusal(refusal);
    if (done)
        MsgBox(QStringLiteral("Đã thay đổi %1 chứng từ.").arg(count), kInformation);
}

// Deletes vouchers and orders as one unit: two requests are built from the ticked boxes, and the
// orders are checked and removed inside the write of the vouchers.
void TfrmPeriodDetails::cmdDeleteClick()
{
    const qint64 period = GetCardID();
    // Starts with the bare period number, to be put after "PERIOD_ID=": period 5 of company 2
    // gives "5 AND COMPANY_ID=2". Rows of other companies in the same period are left out.
    const QString scope = QStringLiteral("%1 AND COMPANY_ID=%2").arg(period).arg(CurrentCompanyID);
    const QString notOpening = QStringLiteral(" AND TRANSTYPE_ID <> %1").arg(kOpeningStockType);
    // What the ticked boxes delete: the orders go with the vouchers that are not opening stock.
    QStringList types;
    if (chkAllInvoices->isChecked())
        types << QStringLiteral("TRANSTYPE_ID <> %1").arg(kOpeningStockType);
    if (chkOpen->isChecked())
        types << QStringLiteral("TRANSTYPE_ID = %1").arg(kOpeningStockType);
    // The types are bracketed because AND binds tighter than OR; without the brackets the second
    // type would escape the period and company limits. With only chkOpen ticked the result is
    // "PERIOD_ID=5 AND COMPANY_ID=2 AND (TRANSTYPE_ID = 9)", and with nothing ticked "AND FALSE"
    // selects no rows.
    const QString vouchers = QStringLiteral("PERIOD_ID=") + scope
                             + (types.isEmpty() ? QStringLiteral(" AND FALSE") : QStringLiteral(" AND (%1)").arg(types.join(QStringLiteral(" OR "))));
    // PERIOD_ID has to stay the first word, because the query for the touched lines puts "oh."
    // directly before this text.
    const QString orders = QStringLiteral("PERIOD_ID=") + scope + (chkAllInvoices->isChecked() ? notOpening : QStringLiteral(" AND FALSE"));
    TQorConnection &cnn = *Connection();
    const TQorWriteRequest deletedVouchers = VoucherRequest(TQorWriteAction::Delete, QStringLiteral("tblinvoiceheader"), vouchers);
    TQorWriteRequest deletedOrders = VoucherRequest(TQorWriteAction::Delete, QStringLiteral("tblorderheader"), orders);
    // The lines of other orders that name an order deleted here lose that name: they change their order.
    deletedOrders.Touched << TQorTouchedRows{
        QStringLiteral("tblorderdetails"),
        QStringLiteral("SELECT od.ID FROM tblorderdetails od INNER JOIN tblorderheader oh ON od.ORDERHEADER_ID=oh.ID WHERE oh.")
            + orders};
    if (!::PassWriteGate(cnn, deletedVouchers) || !::PassWriteGate(cnn, deletedOrders))
        return;
    if (MsgBox(QStringLiteral("Bạn có chắc chắn muốn xóa các chứng từ trong kỳ \"%1\" không?").arg(PeriodText()), kYesNoWarning)
        != kYes)
        return;
    if (!chkAllInvoices->isChecked() && !chkOpen->isChecked())
        return;
    int count = 0;
    TQorWriteVerdict refusal;
    // All or nothing, asked again inside the delete with every voucher, order and line it reaches
    // read FOR UPDATE; only the vouchers and orders checked there are deleted.
    RunGatedWrite(cnn, deletedVouchers, TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &APassed) {
        if (!passesWithin(cnn, deletedOrders, refusal))
            return false;
        // Set again on each run of the lambda, so a repeated run does not keep the count of an
        // earlier one.
        count = 0;
        // Despite its name, refusal holds a passing verdict at this point, and its Allowed list
        // contains the orders that may be deleted.
        if (!refusal.Allowed.isEmpty()) {
            const QString ids = IdListText(refusal.Allowed);
            // References go before the rows they point to: first the link each deleted order has
            // to another order, then the links that order lines hold to the deleted ones. Deleting
            // first would leave those lines naming orders that are gone.
            cnn.ExecuteDirect(QStringLiteral("UPDATE tblorderheader SET ORDERHEADER_ID=NULL WHERE ID IN (%1)").arg(ids));
            cnn.ExecuteDirect(QStringLiteral("UPDATE tblorderdetails SET ORDERHEADER_ID=NULL WHERE ORDERHEADER_ID IN (%1)").arg(ids));
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblorderheader WHERE ID IN (%1)").arg(ids));
        }
        // Only vouchers are counted, so a run that removes nothing but orders ends without the
        // closing message.
        if (!APassed.Allowed.isEmpty())
            count = cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID IN (%1)").arg(IdListText(APassed.Allowed)));
        return true;
    });
    ShowRefusal(refusal);
    if (count > 0)
        MsgBox(QStringLiteral("Đã xóa được %1 chứng từ.").arg(count), kInformation);
}
