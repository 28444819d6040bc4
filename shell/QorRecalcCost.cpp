/*
 * Recalculates stock costs from a chosen day and, as a separate tool on the same card, changes the
 * costing method of goods. The option group drives the date box, the check bounds that date and
 * refuses a locked period, and the run asks the write gate once more before handing date, option,
 * stocks and goods to RecalcStockCosts. FRecalculated carries the success over to the message
 * shown after the commit. The method tool shares only the goods box with the run: it writes
 * through a gated write of its own and recalculates nothing.
 */
#include "shell/QorRecalcCost.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorModalResult.h"
#include "framework/QorPlaceControl.h"
#include "framework/QorWriteGate.h"
#include "shell/QorCommandDispatcher.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorMainForm.h"
#include "shell/QorRecalcCostRun.h"
#include "shell/QorSessionInfo.h"
#include "util/QorUtilsDates.h"
#include "util/SqlGuards.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace {

using namespace MsgType;

} // namespace

TfrmRecalcCost::TfrmRecalcCost(QWidget *AParent)
    : TfrmRunCard(AParent)
{
    setObjectName(QStringLiteral("frmRecalcCost"));
    SetRunCaption(QStringLiteral("Thực hiện"));
    setWindowTitle(QStringLiteral("SỬA, TÍNH LẠI GIÁ VỐN"));
    resize(720, 560);
    QTabWidget *tabs = AddCardTabs(ClientArea(), "pclRecalc");
    QWidget *general = AddTabPage(tabs, "tabGeneral", QStringLiteral("THÔNG TIN CHUNG"));

    memNote = PlaceControl(new TQorMemo(general), "memNote", 10, 10, 690, 80);
    memNote->setReadOnly(true);
    memNote->setPlainText(
        QStringLiteral("Chức năng này được thực hiện vào cuối kỳ nếu cần phải tính lại giá vốn xuất kho.\n"
                       "Chức năng này nhất thiết phải thực hiện nếu ít nhất một mặt hàng bị thay đổi phương pháp tính giá \n"
                       "trong kỳ hạch toán. Thời gian hoàn thành việc tính lại giá vốn tùy thuộc vào lượng chứng từ kể từ \n"
                       "ngày tính lại."));
    rgOption = PlaceControl(new TQorRadioGroup(general), "rgOption", 10, 95, 330, 110);
    rgOption->setTitle(QStringLiteral("Tính lại giá vốn"));
    rgOption->SetItems({QStringLiteral("Tính lại từ số tồn kho ban đầu"),
                        QStringLiteral("Tính lại từ ngày đầu kỳ (tính từ phát sinh)"), QStringLiteral("Tùy chọn ngày")});
    // Chosen before the signal is connected below, so rgOptionClick does not run for it.
    // DoSetConnectionToCtrls calls that method itself, once the card is being connected.
    rgOption->SetItemIndex(0);
    dedPosteddate = PlaceControl(new TQorDateEdit(general), "dedPosteddate", 440, 180, 120, 24);
    dedPosteddate->SetLabelCaption(QStringLiteral("Từ ngày:"));
    ebtInventory = PlaceControl(new TQorEditBtn(general), "ebtInventory", 110, 215, 450, 24);
    ebtInventory->SetLabelCaption(QStringLiteral("Hàng Hóa:"));
    ebtInventory->SetAllowMultiSelect(true);
    ebtInventory->setPlaceholderText(QStringLiteral("Để trống là lọc tất cả"));
    cklStock = PlaceControl(new TQorCheckListEdit(general), "cklStock", 110, 245, 450, 24);
    cklStock->SetLabelCaption(QStringLiteral("Kho:"));
    cklStock->setToolTip(QStringLiteral("Để trống là lọc tất cả"));

    grCOS = PlaceControl(new QGroupBox(QStringLiteral("Sửa lại phương pháp tính giá vốn"), general), "grCOS", 10, 280, 690,
                         100);
    PlaceControl(new QLabel(QStringLiteral("PP tính giá vốn áp dụng  cho toàn bộ các mặt hàng trong danh mục."), grCOS),
                 "lblCOS", 15, 25, 570, 22);
    ebtCOS_ID = PlaceControl(new TQorEditBtn(grCOS), "ebtCOS_ID", 120, 55, 300, 24);
    ebtCOS_ID->SetLabelCaption(QStringLiteral("PP Tính giá vốn:"));
    cmdEditCOS = PlaceControl(new QPushButton(QStringLiteral("Sửa lại"), grCOS), "cmdEditCOS", 440, 53, 90, 28);
    // Stays disabled until the lookup beside it reports a method found, since cmdEditCOSClick
    // writes the ID of that method into the goods.
    cmdEditCOS->setEnabled(false);

    connect(rgOption, &TQorRadioGroup::ItemIndexChanged, this, [this] { rgOptionClick(); });
    // The click writes to the database and may throw, and Qt does not support exceptions that
    // leave a slot, so the call goes through Guarded. The option handler above only sets the date
    // box.
    connect(cmdEditCOS, &QPushButton::clicked, this, [this] { Guarded([this] { cmdEditCOSClick(); }); });
    ebtCOS_ID->OnFound = [this](QObject *, bool AFound) { cmdEditCOS->setEnabled(AFound); };
}

TfrmRecalcCost::~TfrmRecalcCost() = default;

void TfrmRecalcCost::showEvent(QShowEvent *AEvent)
{
    TfrmRunCard::showEvent(AEvent);
    // Only the help applies to a card that edits no record.
    CardButtons()->SetVisibleButtons({cbtHelp});
}

bool TfrmRecalcCost::DoSetConnectionToCtrls()
{
    TfrmRunCard::DoSetConnectionToCtrls();
    TQorSQLLookup &goods = *ebtInventory->SQLLookup();
    goods.SetConnection(Connection());
    goods.SetCardType(ctInventory);
    goods.CodeFieldIndex = 1;
    goods.DisplayFieldIndex = 1;
    goods.EnableCheck = true;
    goods.SetEnableSQLLookup(true);
    TQorSQLLookup &costing = *ebtCOS_ID->SQLLookup();
    costing.SetConnection(Connection());
    costing.SetCardType(ctCOS);
    costing.EnableCheck = true;
    costing.SetEnableSQLLookup(true);
    const int method = SessionInfo[lrCostMethod].toInt();
    // A session without a costing method gives 0, which falls back to method 1. A stored 3 stays
    // 3.
    costing.SetID(method < 1 ? 1 : method);
    TQorSQLLookup &stocks = *cklStock->SQLLookup();
    stocks.SetConnection(Connection());
    stocks.SetCardType(ctStock);
    stocks.ShowSelectAll = true;
    stocks.SetEnableSQLLookup(true);
    // Starts with all stocks ticked, which DoRecordData treats as no restriction.
    cklStock->DoCheckAll(Qt::Checked, true, true);
    // Fills the date for the option preset in the constructor, for which no change signal was
    // handled.
    rgOptionClick();
    CardRecord()->RecordButton()->setEnabled(true);
    return true;
}

// Sets the start day anew for the chosen option. For a period starting on 1 April, option 0 gives
// 31 March, and options 1 and 2 give 1 April. Only option 2 lets the user edit the day, and
// switching options replaces a day typed before.
void TfrmRecalcCost::rgOptionClick()
{
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    const int option = rgOption->ItemIndex();
    dedPosteddate->SetValue(option == 0 ? start.addDays(-1) : start);
    dedPosteddate->setEnabled(option == 2);
}

bool TfrmRecalcCost::DoCheckData()
{
    if (!TfrmRunCard::DoCheckData())
        return false;
    // The earliest day accepted is the one that option 0 uses. For a period starting on 1 April,
    // 31 March passes and 30 March is refused.
    const QDate dayBefore = SessionInfo[lrPeriodStart].toDate().addDays(-1);
    if (dedPosteddate->IsEmpty() || dedPosteddate->Value() < dayBefore) {
        MsgBox(QStringLiteral("Ngày tính lại giá vốn phải >= ") + ShortDateText(dayBefore), kError);
        // The box is moved to the earliest accepted day, but the check still fails, so the user
        // sees the corrected day and has to confirm again.
        dedPosteddate->SetValue(dayBefore);
        return false;
    }
    // The lock tested is that of the working period, even when the chosen day is the one before
    // its start.
    return !RefusedAsLocked(CurrentPeriodID, SessionInfo[lrPeriodName].toString());
}

bool TfrmRecalcCost::DoRecordData()
{
    // The working period is read again inside the run's transaction, FOR UPDATE: locked since
    // the card's check, it holds the run, and it cannot be locked while the costs are written.
    TQorWriteRequest period = WriteRequest(TQorWriteAction::Insert);
    // The request describes a voucher about to be inserted into the working period, though none is
    // made here. This way the period's lock is judged as it would be for a new voucher.
    period.Card.TABLENAME = QStringLiteral("tblinvoiceheader");
    period.Voucher = true;
    period.PeriodID = CurrentPeriodID;
    period.LockRows = true;
    // A refusal leaves by exception and not by returning false, so neither the stock list nor the
    // long run is reached.
    if (const TQorWriteVerdict verdict = CheckWrite(*Connection(), period); !verdict.Passed())
        throw TQorWriteRefused(verdict);
    QString ticked;
    cklStock->GetIDStrings(true, false, ticked);
    // All stocks ticked is no choice at all: the user's stocks are recalculated.
    if (cklStock->CheckAll())
        ticked.clear();
    const QStringList stocks = RecalcStockList(*Connection(), ticked);
    // A local copy that lives until the run has ended, because RecalcStockCosts receives its
    // address.
    const TQorCardDetails goods = ebtInventory->CardDetails();
    FRecalculated = RunLong(QStringLiteral("tính lại giá vốn"), [&](TQorProgress &progress) {
        // The option is passed beside the day because the day alone does not tell the options
        // apart: 1 and 2 may both give the first day of the period. The day is taken from midnight
        // on.
        RecalcStockCosts(*Connection(), QDateTime(dedPosteddate->Value(), QTime()), rgOption->ItemIndex(), stocks,
                         &goods, progress);
        // Reached whenever RecalcStockCosts returns normally. Its failures have to arrive as
        // exceptions, as no result of it is looked at here.
        return true;
    });
    return FRecalculated;
}

// The flag is cleared in the same step that reads it, so one run is announced once, and a later
// call without a new run shows nothing.
void TfrmRecalcCost::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    TfrmRunCard::DoAfterRecord(ASender, ACardDetails);
    // Told once the costs are committed: until then the commit may still fail, and the run's
    // locks would be held while the user reads the box.
    if (std::exchange(FRecalculated, false))
        MsgBox(QStringLiteral("Chương trình đã tính lại giá vốn thành công!"), kInformation);
}

// Gives the chosen goods the method of ebtCOS_ID, or the whole goods list when no goods are
// chosen. It builds a condition from the goods box, lets the gate check the matching rows, updates
// those and reports their number. The date and the stocks of the card play no part.
void TfrmRecalcCost::cmdEditCOSClick()
{
    const TQorCardDetails goods = ebtInventory->CardDetails();
    QString condition;
    // A ticked list comes first: goods 5 and 8 ticked are matched with IN, a single one with "=".
    // Without such a list, the one goods item in the box is used. With everything ticked neither
    // branch applies, and the empty condition selects the whole table.
    if (goods.HasList && !goods.IsCheckAll && goods.CountChecked > 0) {
        const QString ids = SqlIdList(goods.ListIDs);
        if (!ids.isEmpty())
            condition = goods.CountChecked == 1 ? QStringLiteral(" ID = %1 ").arg(ids) : QStringLiteral(" ID IN (%1) ").arg(ids);
    } else if (!goods.IsCheckAll && goods.ID > 0) {
        condition = QStringLiteral(" ID = %1 ").arg(goods.ID);
    }
    const qint64 method = ebtCOS_ID->SQLLookup()->ID();
    // The goods whose method changes are changed by this card: its command's right to edit, and
    // each goods item's lock (who made it), as the goods card's save would check them.
    // Checked inside the write's transaction with the goods read FOR UPDATE, and only the goods
    // that passed there are changed.
    TQorWriteRequest request = WriteRequestForCommand(*Connection(), CardDetails().CommandInfo.COMMAND_ID,
                                                      QStringLiteral("tblinventory"), TQorWriteAction::Edit);
    // The operator <=> is MySQL's equality that also compares NULL. For method 2, goods with
    // method 1 or with none are selected, while a plain <> would miss those with none. Goods
    // already on method 2 are neither checked nor counted.
    request.IdsSql = QStringLiteral("SELECT ID FROM tblinventory WHERE NOT (COS_ID <=> %1)%2")
                         .arg(method)
                         .arg(condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    int changed = 0;
    if (!RunGatedWrite(*Connection(), request, TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &APassed) {
            // When the chosen goods already have the method, the list is empty and no UPDATE is
            // sent. The callback still returns true, and the message reports 0 goods.
            if (!APassed.Allowed.isEmpty())
                changed = Connection()->ExecuteDirect(QStringLiteral("UPDATE tblinventory SET COS_ID=%1 WHERE ID IN (%2)")
                                                          .arg(method)
                                                          .arg(IdListText(APassed.Allowed)));
            return true;
        }))
        return;
    // Shown only after the gated write has succeeded. Only COS_ID has changed by now, so costs
    // already written stay as they are until the run is started, which is what the text asks for.
    MsgBox(QStringLiteral("Chương trình đã sửa lại phương pháp tính giá vốn cho %1 đối tượng trong danh mục hàng hóa.\r\n"
                          "Bạn cần chạy chức năng tính lại giá vốn dữ liệu mới chính xác.")
               .arg(changed),
           kInformation);
}

// Opens the card through the command dispatcher. Only a modal call that was completed returns
// mrOk; a modeless one returns 0 even when the card did open, so callers cannot read 0 as a
// failure. Without an owner a null connection is passed on.
int ShowRecalcCost(TfrmMain *AOwner, bool AModal, bool AIsEdit, int ACardID)
{
    // The form class is named by text, which the compiler does not check, so renaming the class
    // means changing it here too.
    const TQorCommandOpener opener{123, "tblcompany", "TfrmRecalcCost"};
    const bool done = OpenCommandForm(AOwner, AOwner ? AOwner->Connection() : nullptr, AModal, opener, AIsEdit, ACardID);
    return AModal && done ? mrOk : 0;
}
