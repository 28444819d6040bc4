/*
 * Gives voucher forms their shared behaviour as functions over a line grid, header boxes and
 * database rows. CreateVoucherLineGrid builds the grid and ties its buttons and events to the row
 * functions, while the lookup functions prepare the editors that fill boxes and cells. A save is
 * served by checks meant to run before its transaction, by the number, description, header row and
 * cost functions, and by VoucherAfterCommit at the end. The free functions keep no state: the form
 * lends its event flag, pick index and print count by reference, and the working period and user
 * come from session globals.
 */
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "shell/QorInvoiceColumnOption.h"
#include "controls/QorCatalogSql.h"
#include "controls/QorDBGrid2.h"
#include "controls/QorGridLookupLink.h"

#include <QScopeGuard>
#include "util/QorMessageTypes.h"
#include "util/QorUtilsDates.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorShortcutActions.h"
#include "framework/QorTransaction.h"
#include "reports/engine/QorTypesApp.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "shell/QorItemInfo.h"
#include "db/QorCostRecalc.h"
#include "util/SqlGuards.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorListLaunchers.h"
#include "shell/QorTransStamps.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>

namespace {

using namespace MsgType;
constexpr int kDeleteKey = Qt::Key_Delete;

} // namespace

void VoucherAddRow(TQorStringGrid *AGrid, int ACol)
{
    // Read before the grid grows, so that the new empty row has no part in finding the last filled
    // line.
    const int last = AGrid->GetLastRow(ACol);
    AGrid->SetRowCount(AGrid->RowCount() + 1);
    AGrid->EditCell(ACol, last + 1);
}

bool VoucherRemoveRow(TQorStringGrid *AGrid, bool AIsEdit, const QString &AQuestion, bool &AEnableEvents)
{
    // The flag stays off until the function returns, through the question, the removal and the
    // renumbering, so the form's handlers that heed it do not react to a half-changed grid. Each
    // early return restores it as well.
    TQorEventsOff off(AEnableEvents);
    if (AIsEdit && MsgBox(AQuestion, kYesNoQuestion) == kNo)
        return false;
    const int row = AGrid->Row();
    // The header row and rows the grid does not count as data are refused here, after the
    // question; the answer is then false and the caller skips its follow-up.
    if (row < AGrid->FixedRows() || !AGrid->IsDataRow(row))
        return false;
    AGrid->RemoveRows(row, 1);
    // Only the lines of a new voucher are renumbered; those of a stored one keep the numbers they
    // have, with a gap where the line was.
    if (!AIsEdit)
        AGrid->ReOrderValue(-1);
    return true;
}

// AValid is only ever raised here, never cleared: a filled key cell makes the row valid, while an
// empty one leaves the verdict the grid came with. The caret is moved only when that verdict is
// already false and events are on.
void VoucherValidRow(TQorStringGrid *AGrid, int ARow, bool &AValid, bool &AEnableEvents)
{
    if (!AGrid->Cells(AGrid->KeyColumn(), ARow).trimmed().isEmpty()) {
        AValid = true;
        return;
    }
    if (ARow >= AGrid->FixedRows() && !AValid && AEnableEvents) {
        // GotoCell leaves the current cell and may raise the row check again; with the flag off,
        // such a nested call stops at the AEnableEvents test instead of moving the caret once
        // more.
        TQorEventsOff off(AEnableEvents);
        AGrid->GotoCell(AGrid->KeyColumn(), ARow);
    }
}

void VoucherDeleteKey(TQorStringGrid *AGrid, int &AKey, const std::function<void()> &ATotals)
{
    // Inside an open cell editor the Delete key belongs to the text being edited, so it passes
    // untouched.
    if (AKey != kDeleteKey || AGrid->EditMode())
        return;
    try {
        if (ATotals)
            ATotals();
        // Clearing the key marks it as handled. This comes after ATotals, so when the totals
        // throw, the key is left for further handling.
        if (AGrid->Navigation.AllowDeleteRow)
            AKey = 0;
    } catch (...) {
        // The totals follow at the next change; the key stays as it was.
    }
}

// Surrounding spaces and letter case do not matter: " #autocode " counts as a request for a
// number, while "#AutoCode1" is an ordinary typed number.
bool IsAutoCode(const QString &ANumber)
{
    return ANumber.trimmed().compare(QStringLiteral("#AutoCode"), Qt::CaseInsensitive) == 0;
}

QString SavedVoucherDescription(const QString &AKindText, const QString &ACurrent, const QString &ATyped,
                                const QString &ADrawn, const QString &APrefix)
{
    // The preset text is rebuilt and compared, so only a description nobody has touched gets the
    // number part. With the kind text "Phiếu thu" and the drawn number 15, an untouched "Phiếu
    // thu" becomes "Phiếu thu Số: [15]", whereas an edited "Phiếu thu tháng 3" stays as written.
    if (IsAutoCode(ATyped) && ACurrent == VoucherDescription(AKindText, QString(), ATyped, true, APrefix))
        return VoucherDescription(AKindText, QString(), ADrawn, true, APrefix);
    QString text = ACurrent;
    text.replace(QStringLiteral("#AutoCode"), ADrawn, Qt::CaseInsensitive);
    return text;
}

void PostedDateFollowsBillDate(TQorDateEdit *ABillDate, TQorDateEdit *APostedDate)
{
    // APostedDate is the connection's context object, so the link ends when either box is
    // destroyed and the captured pointers are not used after that.
    QObject::connect(ABillDate, &TQorDateEdit::Exit, APostedDate, [ABillDate, APostedDate] {
        // A box showing its blank mask passes the test, and so does a complete date. Text that is
        // neither, such as a half-typed date, counts as empty without matching the mask and is not
        // copied.
        if (ABillDate->text() == ABillDate->EmptyValue() || !ABillDate->IsEmpty())
            APostedDate->SetValue(ABillDate->Value());
    });
}

QString VoucherDescription(const QString &AKindText, const QString &ACurrent, const QString &ANumber, bool AIsNew,
                           const QString &APrefix)
{
    // While no number is known yet, a stored voucher keeps the description it has; only a new
    // voucher or an empty description takes the bare kind text.
    if (IsAutoCode(ANumber))
        return AIsNew || ACurrent.isEmpty() ? AKindText : ACurrent;
    const QString part = APrefix + ANumber + u']';
    if (AIsNew || ACurrent.isEmpty())
        return AKindText + part;
    // Each exit would otherwise add another number behind the last one.
    const QRegularExpression trailing(QRegularExpression::escape(APrefix) + QStringLiteral("[^\\]]*\\]$"));
    QString text = ACurrent;
    text.remove(trailing);
    return text + part;
}

// Can only widen the right: an AllowEdit that is already true, or a new voucher, is left as it
// came.
void ApproverMayEdit(bool &AllowEdit, bool AIsEdit, const TQorComboBox *AStatus, const TQorRightDetails &ARights)
{
    if (AllowEdit || !AIsEdit)
        return;
    // isHidden is asked rather than isVisible, since a box on a form that is not on screen yet is
    // not visible although nobody hid it.
    AllowEdit = AStatus && AStatus->isEnabled() && !AStatus->isHidden() && ARights.APPROVAL;
}

void VoucherButtonClick(TfrmCustomInvoice *AForm, int AButton, bool &ADefault, const QString &AHelp,
                        const std::function<void()> &APrint)
{
    if (AButton == ibtPrint && AForm->IsEdit()) {
        // Printing is taken over completely, so the default action is called off. For help the
        // flag stays as it was, which lets the default help follow the message.
        ADefault = false;
        if (AForm->IsDirty() &&
            MsgBox(QStringLiteral("Bạn có muốn lưu những thay đổi không?"), kYesNoQuestion) == kYes)
            AForm->DoApply();
        if (APrint)
            APrint();
        return;
    }
    if (AButton == ibtHelp && !AHelp.isEmpty())
        MsgBox(AHelp, kInformation);
}

void AddActivateGridAction(QWidget *AForm, TQorStringGrid *AGrid)
{
    // The grid is captured as a plain pointer, so it must live as long as the action on AForm
    // does.
    AddShortcutAction(AForm, QStringLiteral("Ctrl+F3"), [AGrid] {
        if (!AGrid->isEnabled() || !AGrid->isVisible())
            return;
        AGrid->setFocus();
        AGrid->EditCell(AGrid->Col(), AGrid->Row());
    });
}

void VoucherColumnOptions(TfrmCustomInvoice *AForm, TQorStringGrid *AGrid, int AFormType)
{
    TQorCardDetails cd;
    cd.CardType = ctUnknown;
    cd.TABLENAME = QStringLiteral("tbltranstype");
    cd.CommandInfo.COMMAND_ID = 135;
    cd.UserDetails = UserDetails;
    // The rights read here only decide whether the dialog opens; right below they give way to the
    // voucher form's own rights, with deleting taken away.
    if (!AForm->GetRights(UserDetails.UserID, 135, cd.RightDetails)) {
        MsgUserNotExists();
        return;
    }
    cd.RightDetails = AForm->CardDetails().RightDetails;
    cd.RightDetails.DELETE = false;
    cd.ID = AForm->TransTypeID;
    {
        // Shown modally over the voucher's type; the card fills its grid from the type's settings.
        TfrmInvoiceColumnOption dialog;
        dialog.SetFormTypeID(AFormType);
        dialog.construct(nullptr, AForm->Connection(), nullptr, cd, true, AForm->TransTypeID);
        dialog.SetupGridColumns(TfrmInvoiceColumnOption::ShownColumns(AGrid));
        dialog.ShowModal();
    }
    // Runs after the dialog has been destroyed at the end of its block, and without asking how it
    // was closed.
    AForm->DoGetWidthColumns(AGrid, AFormType);
}

void LayoutVoucherTotals(TQorStringGrid *AGrid, int AFormWidth, QWidget *ATotal, QWidget *AQty, int AAmountCol,
                         int AQtyCol)
{
    // A hidden column counts as zero, so the sums below give the right edge as the user sees it.
    const auto width = [AGrid](int col) { return AGrid->isColumnHidden(col) ? 0 : AGrid->columnWidth(col); };
    // Keeps a box inside the form's right edge. For a form 580 wide and a box 120 wide, a wanted
    // left of 490 is cut to 460; a wanted left of 400 stays.
    const auto clamped = [AFormWidth](QWidget *edit, int left) {
        if (AFormWidth - edit->width() < left)
            left = AFormWidth - edit->width();
        edit->move(left, edit->y());
    };
    const int left = AGrid->x();
    ATotal->setVisible(width(AAmountCol) > 0);
    AQty->resize(width(AQtyCol), AQty->height());
    int sum = 0;
    for (int c = 0; c <= AAmountCol; ++c)
        sum += width(c);
    AGrid->horizontalHeader()->setStretchLastSection(false);
    // The column widths up to and including the amount column give its right edge, from which the
    // box's own width is taken. With the grid at 10, columns adding up to 600 and a box of 120,
    // the left edge is 490 before the limit.
    clamped(ATotal, left + sum - ATotal->width());
    int qtyEnd = 0;
    for (int c = 0; c <= AQtyCol; ++c)
        qtyEnd += width(c);
    clamped(AQty, left + qtyEnd - AQty->width());
    // Equal left edges mean that both boxes landed on the same spot, for example when the form's
    // edge stopped both. Nothing in this function shows the quantity box again.
    if (AQty->x() == ATotal->x())
        AQty->setVisible(false);
}

TQorCardDetails FoundCard(TQorCardType AType, int AID, const QString &ACode, const QString &AName)
{
    TQorCardDetails card;
    card.CardType = AType;
    card.ID = AID;
    card.CODE = ACode;
    card.NAME = AName;
    card.TextDisplay = ACode;
    card.Found = AID > 0;
    return card;
}

bool CheckWorkingPeriodOpen(TQorConnection &AConnection)
{
    const QVariant locked =
        GetSqlValue(AConnection, QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID=%1").arg(CurrentPeriodID));
    // Only a stored value other than zero locks the period; a missing row or a NULL counts as
    // open.
    if (locked.isValid() && !locked.isNull() && locked.toInt() != 0) {
        MsgBox(QStringLiteral("Kỳ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn cần liên hệ với người "
                              "quản trị hệ thống để mở khóa cho kỳ này.")
                   .arg(SessionInfo[lrPeriodName].toString()),
               kError);
        return false;
    }
    return true;
}

// The checks run from the voucher type to the date and stop at the first failure, so the user sees
// one message at a time. ADate is used without a test and must exist.
bool CheckVoucherPostable(TQorConnection &AConnection, int ATransTypeID, bool AInactive, const QString &ANumber,
                          TQorDateEdit *ADate, bool AOpening)
{
    if (ATransTypeID == 0) {
        MsgBox(QStringLiteral("Chứng từ bị lỗi. Bạn hãy chọn loại chứng từ lại. Nếu vẫn không được thì thoát chương "
                              "trình rồi tạo lại."),
               kError);
        return false;
    }
    if (!CheckWorkingPeriodOpen(AConnection))
        return false;
    if (AInactive) {
        MsgBox(QStringLiteral("Chứng từ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn cần liên hệ với "
                              "người quản trị hệ thống để mở khóa cho chứng từ này.")
                   .arg(ANumber),
               kError);
        return false;
    }
    const QDate first = SessionInfo[lrPeriodStart].toDate();
    const QDate last = SessionInfo[lrPeriodEnd].toDate();
    const QDate date = ADate->Value();
    // The date is checked only when the session holds both limits. For a period from 1 to 31
    // March, 28 February is refused unless AOpening is set, while 1 April and an invalid date are
    // refused either way.
    if (first.isValid() && last.isValid() && (!date.isValid() || (date < first && !AOpening) || date > last)) {
        MsgBox(QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (%1) và <= ngày cuối kỳ (%2).")
                   .arg(ShortDateText(first), ShortDateText(last)),
               kError);
        // A box that is disabled or not visible cannot usefully take the focus, so it is left
        // alone.
        if (ADate->isEnabled() && ADate->isVisible())
            ADate->setFocus();
        return false;
    }
    return true;
}

// The grid and buttons are children of the client area, which deletes them; their positions are
// not set here and remain the caller's task. AEnableEvents is kept by reference in the handlers,
// so it must be a variable that outlives the grid, such as a member of the form. AAfterRemove must
// be callable, while ATotals may be empty.
TVoucherLineGrid CreateVoucherLineGrid(TfrmCustomInvoice *AForm, const TVoucherColumnHead *AColumns, int AColumnCount,
                                       int AFirstColumn, const QString &ARemoveQuestion, bool &AEnableEvents,
                                       const std::function<void()> &AAfterRemove,
                                       const std::function<void()> &ATotals)
{
    QWidget *area = AForm->ClientArea();
    auto *grid = new TQorItemsGrid(area);
    grid->setObjectName(QStringLiteral("grdTK"));
    grid->SetColCount(AColumnCount);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetRowCount(8);
    for (int c = 0; c < AColumnCount; ++c) {
        grid->SetCells(c, 0, QString::fromUtf8(AColumns[c].title));
        grid->SetColWidths(c, AColumns[c].width);
    }
    const auto smallButton = [area](const char *AText, const char *AName, const QString &AHint) {
        auto *button = new QPushButton(QString::fromLatin1(AText), area);
        button->setObjectName(QString::fromLatin1(AName));
        button->setToolTip(AHint);
        button->setFixedSize(22, 22);
        // Enter in a box of the voucher moves on; it never adds or removes a line.
        button->setAutoDefault(false);
        return button;
    };
    auto *addRow = smallButton("+", "AddRow", QStringLiteral("Thêm dòng cuối"));
    auto *removeRow = smallButton("-", "RemoveRow", QStringLiteral("Xóa dòng có con trỏ"));
    QObject::connect(addRow, &QPushButton::clicked, AForm, [grid, AFirstColumn] { VoucherAddRow(grid, AFirstColumn); });
    QObject::connect(removeRow, &QPushButton::clicked, AForm, [AForm, grid, ARemoveQuestion, &AEnableEvents, AAfterRemove] {
        // AAfterRemove runs only when a line really went, and by then the event flag has its
        // former value back, so handlers may respond to what it changes.
        if (VoucherRemoveRow(grid, AForm->IsEdit(), ARemoveQuestion, AEnableEvents))
            AAfterRemove();
    });
    grid->OnValidRow = [grid, &AEnableEvents](QObject *, qint64 ARow, bool &AValid) {
        VoucherValidRow(grid, int(ARow), AValid, AEnableEvents);
    };
    grid->OnKeyDown = [grid, ATotals](int &AKey, Qt::KeyboardModifiers) { VoucherDeleteKey(grid, AKey, ATotals); };
    grid->OnCanEditCell = [AForm](int, int ACol, bool &ACanEdit) {
        // DisableColumns is read at each edit attempt, so later changes to it count at once.
        // Columns beyond its end are left to the grid's own decision, and the handler never grants
        // an edit that was refused.
        if (ACol >= 0 && ACol < int(AForm->DisableColumns.size()) && AForm->DisableColumns[std::size_t(ACol)])
            ACanEdit = false;
    };
    return {grid, addRow, removeRow};
}

void VoucherAfterCommit(bool AStatusOnlyShown, const QString &AStatusText, int &APrintCopies,
                        const std::function<void(int)> &APrint, const QString &AStatusOnlyLead)
{
    if (AStatusOnlyShown)
        MsgBox((AStatusOnlyLead.isEmpty()
                    ? QStringLiteral("Chương trình không lưu những thay đổi của chứng từ mà chỉ lưu trạng thái là ")
                    : AStatusOnlyLead)
                   + u'"' + AStatusText + QStringLiteral("\"."),
               kInformation);
    // The count is taken and cleared before printing, so neither a failed print nor a call made
    // during printing can print the same copies again. With 2 requested, APrint gets 2 while the
    // form's count is already 0.
    const int copies = std::exchange(APrintCopies, 0);
    if (copies <= 0)
        return;
    try {
        APrint(copies);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), kError);
    }
}

void VoucherColumnWidths(TQorStringGrid *AGrid, const std::function<void()> &ABaseWidths)
{
    if (!AGrid)
        return;
    // A hidden section reports width 0 in Qt, so a column hidden by an earlier call would be
    // hidden again whatever its new setting. Showing all columns first lets ABaseWidths and the
    // tests below work on real widths.
    for (int c = 0; c < AGrid->ColCount(); ++c)
        AGrid->setColumnHidden(c, false);
    ABaseWidths();
    QHeaderView *header = AGrid->horizontalHeader();
    for (int c = 0; c < AGrid->ColCount(); ++c) {
        // Widths at the minimum count as none too, because Qt raises a smaller positive width to
        // the header's minimum section size. The order column is exempt and stays shown.
        if (c != AGrid->OrderColumn() && AGrid->columnWidth(c) <= header->minimumSectionSize()) {
            AGrid->setColumnHidden(c, true);
            continue;
        }
        // The 14 extra pixels leave room around the text: a heading 60 wide needs 74, so a column
        // of 50 is widened and one of 90 is kept.
        const int heading = header->fontMetrics().horizontalAdvance(AGrid->Cells(c, 0)) + 14;
        if (AGrid->columnWidth(c) < heading)
            AGrid->SetColWidths(c, heading);
    }
}

QLabel *CreateVoucherTitle(TfrmCustomInvoice *AForm, const QString &AText, int AWidth)
{
    auto *title = new QLabel(AText, AForm->ClientArea());
    title->setObjectName(QStringLiteral("lbInvoice"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    title->setGeometry(10, 4, AWidth, 28);
    return title;
}

// MySQL accepts the same SET list in INSERT and UPDATE, so one list serves both. An UPDATE comes
// back without a WHERE, which the caller must add or every row changes. The values are joined on
// after arg has run, so a "%1" inside a text is not taken for a placeholder.
QString VoucherRowSql(const QString &ATable, bool AUpdate, const QStringList &ASet)
{
    return (AUpdate ? QStringLiteral("UPDATE `%1` SET ") : QStringLiteral("INSERT INTO `%1` SET ")).arg(ATable)
        + ASet.join(u',');
}

// The set list, the user's stamp and the WHERE must follow in this order to form a statement.
// AChange is called without a test and must be set; it sees the complete text, WHERE included.
bool WriteVoucherHeader(TQorConnection &AConnection, const QString &ATable, const QStringList &ASet, bool AStored,
                        qint64 AVoucher, const std::function<void(QString &)> &AChange)
{
    QString sql = VoucherRowSql(ATable, AStored, ASet) + GetTransStampSQL(AStored)
        + (AStored ? QStringLiteral(" WHERE ID=%1").arg(AVoucher) : QString());
    AChange(sql);
    const int changed = AConnection.ExecuteDirect(sql);
    // MySQL counts a row whose values did not change as matched but not as changed. With 0 changed
    // and 1 matched the row exists and the write succeeded; with both at 0 it was not found.
    return std::max(changed, AConnection.RowsMatched()) > 0;
}

namespace voucherSql {

// AValue must fit an unsigned 32-bit number, as the cast drops higher bits.
QString id(qint64 AValue)
{
    return IntToSqlStr(quint32(AValue), false);
}

QString quoted(const QString &AText)
{
    return u'\'' + StrToSqlStr(AText, false) + u'\'';
}

} // namespace voucherSql

// Old and present items are merged because an item taken off the voucher has changed costs too.
// With "3,5" before and lines of 5 and 8 now, items 3, 5 and 8 are recalculated, each once. The
// new lines must already be written, since they are read from the table.
void RecalcVoucherItems(TQorConnection &AConnection, qint64 AVoucher, const QString &ADetailTable,
                        const QString &AOldItemIDs, const QDateTime &AStoredDate, const QDateTime &ADate)
{
    QSet<qint64> items;
    for (const QString &item : AOldItemIDs.split(u',', Qt::SkipEmptyParts))
        items.insert(item.toLongLong());
    const auto rows = ExecuteOrRaise(AConnection, QStringLiteral("SELECT DISTINCT ITEM_ID FROM `%1` WHERE INVOICEHEADER_ID=%2")
                                                      .arg(SqlIdent(ADetailTable))
                                                      .arg(AVoucher));
    for (rows->First(); !rows->Eof(); rows->Next())
        items.insert(rows->Fields(0).AsInteger());
    QDateTime from = ADate;
    // The earlier date wins, so moving a voucher from 10 to 15 March recalculates from the 10th,
    // where its goods used to count. Without a valid new date the stored one is used.
    if (AStoredDate.isValid() && (!from.isValid() || AStoredDate < from))
        from = AStoredDate;
    RecalcItemCosts(AConnection, AVoucher, items, from);
}

void RecalcItemCosts(TQorConnection &AConnection, qint64 AVoucher, const QSet<qint64> &AItems, const QDateTime &AFrom)
{
    for (qint64 item : AItems) {
        // Lines without goods and parts of the old list that are not numbers arrive as 0 and are
        // passed over.
        if (item <= 0)
            continue;
        RecalcCost(AConnection, CurrentPeriodID, AFrom, int(AVoucher), int(item), 1);
        RecalcCost(AConnection, CurrentPeriodID, AFrom, int(AVoucher), int(item), 0);
    }
}

void SetUpVoucherStatus(TQorComboBox *AStatus, TQorConnection *AConnection)
{
    TQorSQLLookup &status = *AStatus->SQLLookup();
    status.SetConnection(AConnection);
    status.SetSQL(QStringLiteral("SELECT ID, NAME FROM tblstatus ORDER BY ID"));
    status.UpdateItemsLater = true;
    status.EnableCheck = true;
    status.SetEnableSQLLookup(true);
    status.SetID(1);
}

bool VoucherPrintable(TfrmCustomInvoice *AForm, int AAction)
{
    // Designing the layout needs no stored data, so it is allowed at once; other actions need a
    // voucher in edit mode that has an ID.
    if (AAction == apDesign || (AForm->IsEdit() && AForm->GetCardID() > 0))
        return true;
    MsgBox(QStringLiteral("Chương trình chỉ in chứng từ đã ghi sổ."), kError);
    return false;
}

// An existing link is kept and set up again, so the function can be called repeatedly for the same
// column. ctUnknown, an empty ASql and a negative ADisplay each leave the present setting; 0 is a
// real field index.
void SetUpLineLookup(TQorEditBtnEditLink *&ALink, QObject *AOwner, TQorConnection *AConnection, TQorCardType AType,
                     const QString &ASql, int ADisplay)
{
    if (!ALink)
        ALink = new TQorEditBtnEditLink(AOwner);
    TQorSQLLookup &lookup = *ALink->SQLLookup();
    lookup.SetConnection(AConnection);
    if (AType != ctUnknown) {
        lookup.SetCardType(AType);
        lookup.CardDetails.CardType = AType;
    }
    // Set after the card type, so that a given statement has the last word over the kind's own
    // list.
    if (!ASql.isEmpty())
        lookup.SetSQL(ASql);
    if (ADisplay >= 0)
        lookup.DisplayFieldIndex = ADisplay;
    lookup.UpdateItemsLater = true;
    lookup.EnableCheck = true;
    lookup.SetEnableSQLLookup(true);
}

TVoucherGoodsLauncher::TVoucherGoodsLauncher(QObject *AOwner, std::function<void(TfrmQorForm *)> AOnPrepare,
                                             std::function<void(TfrmCoreCardList *)> AOnChosen)
    : TQorCustomCardListForm(AOwner)
    , FOnPrepare(std::move(AOnPrepare))
{
    SetupListLauncher(*this, true);
    // The list is handed over just before it is freed, the last moment its ticks can still be
    // read. Closing it in any way other than OK passes nothing on.
    OnBeforeFreeForm = [AOnChosen = std::move(AOnChosen)](TfrmQorForm *AList, bool &) {
        if (auto *list = qobject_cast<TfrmCoreCardList *>(AList); list && list->ModalResult() == mrOk && AOnChosen)
            AOnChosen(list);
    };
}

bool TVoucherGoodsLauncher::Execute(QWidget *AParent, const QString &ASearchText, const TProvideListData &,
                                    bool AMultiSelect)
{
    return TQorCustomCardListForm::Execute(AParent, ASearchText, AMultiSelect, [this](QWidget *AList, bool ACreated) {
        auto *list = qobject_cast<TfrmQorForm *>(AList);
        // A list that already existed was prepared when it was made, so it is not prepared a
        // second time.
        if (!ACreated || !FOnPrepare || !list)
            return;
        FOnPrepare(list);
        // A new list is built from the launcher's details after this: they carry what was prepared
        // (its view, its caption), which the list's building would otherwise set back.
        SetCardDetails(list->CardDetails());
    });
}

// The row must carry all fields under exactly these names and stand on the record wanted.
void ReadLineGoodsFacts(TQorConnection &AConnection, dac::DataSet &ARow, TQorItemInfo &AInfo)
{
    const auto integer = [&ARow](const char *AName) { return ARow.FieldByName(QString::fromLatin1(AName)).AsInteger(); };
    AInfo.COS_ID = integer("COS_ID");
    AInfo.PurchaseAccountID = integer("PURCHASEACCOUNT_ID");
    AInfo.CostAccountID = integer("COSACCOUNNT_ID");
    AInfo.SalesAccountID = integer("INCOMEACCOUNT_ID");
    AInfo.SalesReturnAccountID = integer("SALERETURNACCOUNT_ID");
    AInfo.MIN_IN_STOCK = ARow.FieldByName(QStringLiteral("MIN_IN_STOCK")).AsFloat();
    // Each tax starts from a blank record, so an AInfo reused for another item cannot keep the
    // former item's tax data when the new one has no tax.
    AInfo.Tax = TQorTaxInfo();
    AInfo.Tax.TaxID = integer("TAX_ID");
    AInfo.ImportTax = TQorTaxInfo();
    AInfo.ImportTax.TaxID = integer("IMPORTTAX_ID");
    AInfo.ExciseTax = TQorTaxInfo();
    AInfo.ExciseTax.TaxID = integer("EXCISETAX_ID");
    for (TQorTaxInfo *tax : {&AInfo.Tax, &AInfo.ImportTax, &AInfo.ExciseTax})
        if (tax->TaxID > 0)
            GetTaxInfo(AConnection, *tax);
}

// Floats may throw on text that is no number; the catch turns this into 0, so totals can run over
// half-filled lines.
double LineNumber(const TQorStringGrid *AGrid, int ACol, int ARow)
{
    try {
        return AGrid->Floats(ACol, ARow);
    } catch (...) {
        return 0;
    }
}

void SetLineNumber(TQorStringGrid *AGrid, int ACol, int ARow, double AValue)
{
    AGrid->SetDecimals(ACol, ARow, TQorDecimal::FromDouble(AValue));
}

int LineCardID(const TQorStringGrid *AGrid, int ACol, int ARow)
{
    const TQorCardDetails *card = AGrid->GetCellCardDetails(ACol, ARow);
    return card ? card->ID : 0;
}

// Both pointers are overwritten without a look at their old values, so call this once per form.
// The boxes belong to the client area and get no position here.
void CreateVoucherTotals(TfrmCustomInvoice *AForm, TQorEdit *&ATotal, TQorEdit *&ATotalQty)
{
    QWidget *area = AForm->ClientArea();
    ATotalQty = new TQorEdit(area);
    ATotalQty->setObjectName(QStringLiteral("edtTotalQty"));
    ATotalQty->setToolTip(QStringLiteral("Tổng số lượng chưa quy đổi"));
    ATotalQty->setReadOnly(true);
    ATotalQty->setAlignment(Qt::AlignRight);
    ATotalQty->SetEditType(etFloat);
    ATotal = new TQorEdit(area);
    ATotal->setObjectName(QStringLiteral("edtTotal"));
    ATotal->setReadOnly(true);
    ATotal->setAlignment(Qt::AlignRight);
    ATotal->SetEditType(etMoney);
}

// A typed number comes back exactly as entered, spaces included. AForm needs a connection and its
// voucher type set before a number is drawn.
QString DrawVoucherNumber(TfrmCustomInvoice &AForm, const QString &ATyped)
{
    if (!IsAutoCode(ATyped))
        return ATyped;
    return GetNewVoucherCode(*AForm.Connection(), CurrentPeriodID, AForm.TransTypeID, AForm.CardDetails().TABLENAME,
                             QString(), QStringLiteral("CODE"), QString(), 8);
}

TQorCardDetails LineGoodsCard(const TQorCardDetails &AColumn, int AID, const QString &ACode, const QString &AName)
{
    // Starts from a copy of the column's card to keep its catalog settings; the copied result list
    // is dropped below, as it would describe an earlier choice. Found is set without looking at
    // AID, so call this only for goods that exist.
    TQorCardDetails goods = AColumn;
    goods.ID = AID;
    goods.CODE = ACode;
    goods.NAME = AName;
    goods.TextDisplay = ACode;
    goods.Found = true;
    goods.HasArrayResult = false;
    goods.ArrayResult.clear();
    return goods;
}

// Works on a lookup that already exists, for header boxes as well as cells. SearchType is changed
// only when AContains is set; false does not reset it.
void SetUpVoucherLookup(TQorSQLLookup &ALookup, TQorConnection *AConnection, TQorCardType AType, const QString &ASql,
                        bool AContains, int ADisplay)
{
    ALookup.SetConnection(AConnection);
    if (AType != ctUnknown)
        ALookup.SetCardType(AType);
    if (!ASql.isEmpty())
        ALookup.SetSQL(ASql);
    if (AContains)
        ALookup.SearchType = stContains;
    if (ADisplay >= 0)
        ALookup.DisplayFieldIndex = ADisplay;
    ALookup.UpdateItemsLater = true;
    ALookup.EnableCheck = true;
    ALookup.SetEnableSQLLookup(true);
}

QString VoucherCostComment()
{
    return QStringLiteral(
        "Giá vốn có thể sai vì các lý do sau:\r\n1. Xuất âm kho\r\n2. Ngày xuất < ngày nhập của số lượng hàng cần xuất\r\n"
        "3. Có ít nhất một chứng từ đã sửa lại nhưng chưa chạy chức năng \"Tính lại giá vốn\".\r\n"
        "Khi cần tính lại giá vốn của tất cả hàng hóa, vào menu \"Công cụ->Tính lại giá vốn\" để chạy tự động.");
}

QString VoucherAccountsSql()
{
    TQorCardDetails accounts;
    return GetAccountBalanceSQL(accounts);
}

// Meant for an event filter on the grid's viewport, where Qt delivers the tooltip events of cells
// and whose coordinates indexAt expects. Events of other objects or kinds give false and go their
// usual way.
bool ShowCellCommentTip(TQorStringGrid *AGrid, QObject *AWatched, QEvent *AEvent,
                        const std::function<QString(int ACol, int ARow)> &AComment)
{
    if (!AGrid || AWatched != AGrid->viewport() || AEvent->type() != QEvent::ToolTip)
        return false;
    auto *help = static_cast<QHelpEvent *>(AEvent);
    const QModelIndex index = AGrid->indexAt(help->pos());
    // A spot outside the cells gives an empty text, which hides a tip still showing from the cell
    // before. The event counts as answered even then, so no default tip appears.
    const QString text = index.isValid() ? AComment(index.column(), index.row()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, AGrid);
    return true;
}

QVariant PickedValue(TQorDBGrid *AList, int ARow, const char *AField)
{
    const int col = AList->ColOfField(QString::fromLatin1(AField));
    return col >= 0 ? AList->CellValue(col, ARow) : QVariant();
}

int PutPickedGoodsLine(TQorStringGrid *AGrid, TQorDBGrid *AList, int ARow, int &AIndex, int APickStart, int ALineCol,
                       int AItemCol, int ANameCol, TQorGridLookupLink *AItemLink, bool &AEnableEvents)
{
    ++AIndex;
    if (AGrid->LastDataRow() < AIndex)
        AGrid->SetRowCount(AGrid->RowCount() + AIndex - AGrid->LastDataRow());
    else if (AIndex > APickStart && !AGrid->Cells(AItemCol, AIndex).trimmed().isEmpty() &&
             AGrid->GetCellCardDetails(AItemCol, AIndex))
        AGrid->InsertRows(AIndex, 1);
    {
        // The flag is off for the caret move alone; the cells below are filled with its former
        // value back.
        TQorEventsOff off(AEnableEvents);
        AGrid->GotoCell(AItemCol, AIndex);
    }
    AGrid->SetCells(ALineCol, AIndex, QString::number(AIndex));
    AGrid->SetCellCardDetailsID(AItemCol, AIndex, AItemLink, PickedValue(AList, ARow, "ID").toLongLong());
    AGrid->SetCells(ANameCol, AIndex, PickedValue(AList, ARow, "NAME").toString());
    return AIndex;
}

// Counts on the caret standing on a line that was just placed, as PutPickedGoodsLine leaves it. A
// comma in ListIDs is the sign of several chosen goods.
void KeepLineUnderGoodsEditor(TQorEditBtnEditLink *AItemLink, TQorStringGrid *AGrid, int AItemCol)
{
    TQorSQLLookup *lookup = AItemLink->EditLookup();
    if (!lookup || !lookup->CardDetails.ListIDs.contains(u','))
        return;
    const TQorCardDetails *line = AGrid->GetCellCardDetails(AItemCol, AGrid->Row());
    if (!line)
        return;
    AssignCardDetails(lookup->CardDetails, *line, false);
    if (TQorLookupCellEditor *editor = AItemLink->Editor())
        editor->Owner()->SetLookupText(line->TextDisplay);
}

int PutTickedGoods(TfrmCoreCardList *AList, TQorStringGrid *AGrid, int &AIndex, int &APickStart, bool &ASelecting,
                   const std::function<void(TQorDBGrid *, int)> &APut)
{
    if (!AList || !AList->CardDetails().ListIDs.contains(u','))
        return 0;
    AIndex = std::max(AGrid->Row(), AGrid->FixedRows()) - 1;
    APickStart = AIndex + 1;
    // Clears the flag on every way out, also when APut throws, so the form is not left in its
    // selecting state.
    const auto done = qScopeGuard([&ASelecting] { ASelecting = false; });
    ASelecting = true;
    const int added =
        AList->DoEnumGridRows(true, [&APut](QObject *, TQorDBGrid *AGrid2, int ARow, bool) { APut(AGrid2, ARow); }, {});
    if (added > 0)
        AGrid->ReOrderValue(-1);
    return added;
}
