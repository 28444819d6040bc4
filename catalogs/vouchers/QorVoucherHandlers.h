#pragma once
// What every voucher form does the same way around its line grid and its header: adding and
// removing lines, the Delete key, a line without a key, the description built from the voucher
// number, the approver who may save a stored voucher without the right to change it, the print
// and help buttons of the command bar, the action that puts the caret into the grid, the column
// options and the totals laid out under their columns.
#include "framework/QorCustomInvoiceForm.h"
// Whether a voucher type prints on saving, and how many copies: GetRecordAndPrint.
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "framework/QorCustomCardListForm.h"

#include <QDateTime>
#include <QSet>

#include <QRect>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class QEvent;
class QObject;
class TQorComboBox;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorDateEdit;
class TQorEdit;
struct TQorItemInfo;
namespace dac {
class DataSet;
}
class TQorEditBtnEditLink;
class TfrmCoreCardList;
class TQorStringGrid;
class TQorSQLLookup;
class TQorDBGrid;
class TQorGridLookupLink;

// Switches a form's event flag off for a scope and back on at its end, also when an exception
// passes.
class TQorEventsOff
{
public:
    explicit TQorEventsOff(bool &AFlag) : FFlag(AFlag), FPrevious(AFlag) { FFlag = false; }
    ~TQorEventsOff() { FFlag = FPrevious; }
    TQorEventsOff(const TQorEventsOff &) = delete;
    TQorEventsOff &operator=(const TQorEventsOff &) = delete;

private:
    bool &FFlag;
    bool FPrevious;
};

// "+": one empty line at the bottom; the editor opens in column ACol below the last line that has
// text there.
void VoucherAddRow(TQorStringGrid *AGrid, int ACol);
// "-": a stored voucher asks AQuestion first; the current line goes (never the header row); a new
// voucher's lines are numbered again. Answers whether a line was removed.
bool VoucherRemoveRow(TQorStringGrid *AGrid, bool AIsEdit, const QString &AQuestion, bool &AEnableEvents);
// A line whose key cell is empty is no valid line: the caret goes back to its key cell.
void VoucherValidRow(TQorStringGrid *AGrid, int ARow, bool &AValid, bool &AEnableEvents);
// The Delete key outside a cell editor: after the grid removed the line, ATotals runs; the key is
// used up when the grid removes lines. Errors of ATotals are not shown.
void VoucherDeleteKey(TQorStringGrid *AGrid, int &AKey, const std::function<void()> &ATotals);

// The description of a voucher after its number field is left: the voucher kind's text alone
// while the number is "#AutoCode", else that text with APrefix, the number and "]" (" Số: [number]"
// unless the voucher writes it otherwise). A description that already ends with a number part
// gets the new number in its place.
QString VoucherDescription(const QString &AKindText, const QString &ACurrent, const QString &ANumber, bool AIsNew,
                           const QString &APrefix = QStringLiteral(" Số: ["));
// The posting date takes the voucher date each time the voucher date is left, changed or not, so
// that the ledgers, which select by posting date, put the voucher on the day it carries. A
// voucher date that is no date leaves the posting date as it is.
void PostedDateFollowsBillDate(TQorDateEdit *ABillDate, TQorDateEdit *APostedDate);
// Whether the form's number box still asks for a number to be drawn.
bool IsAutoCode(const QString &ANumber);
// The description a new voucher is saved with, once its number ADrawn is known: a description
// left as it was preset for a number still to be drawn (ATyped "#AutoCode") names ADrawn, as it
// would have with a number typed; any "#AutoCode" written into it becomes ADrawn.
QString SavedVoucherDescription(const QString &AKindText, const QString &ACurrent, const QString &ATyped,
                                const QString &ADrawn, const QString &APrefix = QStringLiteral(" Số: ["));

// An approver may save a stored voucher without the right to change it while the status box is
// shown and enabled: only the status is then written.
void ApproverMayEdit(bool &AllowEdit, bool AIsEdit, const TQorComboBox *AStatus, const TQorRightDetails &ARights);

// The command bar's print button on a stored voucher asks to save pending changes first, then
// APrint prints; help shows the form's key hint before the base's key list. Other buttons pass.
void VoucherButtonClick(TfrmCustomInvoice *AForm, int AButton, bool &ADefault, const QString &AHelp,
                        const std::function<void()> &APrint);

// Ctrl+F3: the caret goes into the grid, its cell's text selected.
void AddActivateGridAction(QWidget *AForm, TQorStringGrid *AGrid);

// The column options of the voucher's kind for the user's groups (the registered options
// dialog); the settings are applied to the grid again whatever the dialog's outcome.
void VoucherColumnOptions(TfrmCustomInvoice *AForm, TQorStringGrid *AGrid, int AFormType);

// The two totals under their columns: ATotal ends where column AAmountCol ends and is shown only
// while that column is; AQty as wide as column AQtyCol and ending with it, hidden for good when
// it would cover the total. The grid stretches while its columns are narrower than the form.
void LayoutVoucherTotals(TQorStringGrid *AGrid, int AFormWidth, QWidget *ATotal, QWidget *AQty, int AAmountCol,
                         int AQtyCol);

// A catalog card as a stored line's cell holds it: found when it has an ID, shown by its code.
TQorCardDetails FoundCard(TQorCardType AType, int AID, const QString &ACode, const QString &AName);

// What a voucher must pass before its save's transaction opens: a voucher type, an open working
// period, a voucher not locked itself (ANumber names it) and a date inside the period (ADate
// takes the focus otherwise). The first check that fails shows its message and answers false.
// AOpening: an opening voucher, dated before the period starts, is refused only after its end.
bool CheckVoucherPostable(TQorConnection &AConnection, int ATransTypeID, bool AInactive, const QString &ANumber,
                          TQorDateEdit *ADate, bool AOpening = false);

// Whether the working period is open for saving; a locked one is named in the message shown.
bool CheckWorkingPeriodOpen(TQorConnection &AConnection);

// A heading of the line grid and its width.
struct TVoucherColumnHead
{
    const char *title;
    int width;
};

// A voucher's line grid in AForm's client area: one heading row over eight lines, with the small
// "+" and "-" buttons beside it. "+" adds a line with the caret in AFirstColumn; "-" asks
// ARemoveQuestion, removes the caret's line and runs AAfterRemove. The grid checks its rows, the
// Delete key empties a cell (then ATotals runs) and the columns the form disables stay read-only,
// in every voucher alike.
struct TVoucherLineGrid
{
    TQorItemsGrid *Grid;
    QPushButton *AddRow;
    QPushButton *RemoveRow;
};
TVoucherLineGrid CreateVoucherLineGrid(TfrmCustomInvoice *AForm, const TVoucherColumnHead *AColumns, int AColumnCount,
                                       int AFirstColumn, const QString &ARemoveQuestion, bool &AEnableEvents,
                                       const std::function<void()> &AAfterRemove,
                                       const std::function<void()> &ATotals);

// After the commit: the approver's note that only the status AStatusText was saved, then the
// copies the voucher type prints on saving (APrintCopies, cleared here). A failed print is shown
// and the voucher stays saved. AStatusOnlyLead, when given, is the note's own wording before the
// quoted status.
void VoucherAfterCommit(bool AStatusOnlyShown, const QString &AStatusText, int &APrintCopies,
                        const std::function<void(int)> &APrint, const QString &AStatusOnlyLead = {});

// The voucher's column settings applied to its line grid (AForm's own DoGetWidthColumns steps
// run in ABaseWidths), then a column the settings give no width is hidden rather than drawn as a
// sliver, and a shown one is made at least as wide as its heading.
void VoucherColumnWidths(TQorStringGrid *AGrid, const std::function<void()> &ABaseWidths);

// The voucher's title at the top left of AForm's client area, bold and larger than the rest.
QLabel *CreateVoucherTitle(TfrmCustomInvoice *AForm, const QString &AText, int AWidth);

// "UPDATE `ATable` SET a, b" or "INSERT INTO `ATable` SET a, b": a voucher's row as its form
// writes it (ATable is given quoted).
QString VoucherRowSql(const QString &ATable, bool AUpdate, const QStringList &ASet);

// Writes the voucher's header row: the stored row AVoucher or a new one, with the user's stamp,
// the form's last change (AChange) made just before it runs. False when no row was written or
// found; a stored voucher saved again unchanged within the same second still counts as
// written, its row was found.
bool WriteVoucherHeader(TQorConnection &AConnection, const QString &ATable, const QStringList &ASet, bool AStored,
                        qint64 AVoucher, const std::function<void(QString &)> &AChange);

// The values of a voucher's row statements.
namespace voucherSql {
// A card's ID, or NULL for none (0).
QString id(qint64 AValue);
// A text in single quotes, escaped; an empty text stays an empty text.
QString quoted(const QString &AText);
} // namespace voucherSql

// The costs of every item voucher AVoucher holds now (its lines in ADetailTable) or held when it was
// loaded (AOldItemIDs, a comma list) computed again from the earlier of its stored date and its
// date now, the later issues' included, inside the caller's transaction.
void RecalcVoucherItems(TQorConnection &AConnection, qint64 AVoucher, const QString &ADetailTable,
                        const QString &AOldItemIDs, const QDateTime &AStoredDate, const QDateTime &ADate);
// The costs of the items AItems computed again from AFrom on, the later issues' included, inside
// the caller's transaction; AVoucher is the voucher just written.
void RecalcItemCosts(TQorConnection &AConnection, qint64 AVoucher, const QSet<qint64> &AItems, const QDateTime &AFrom);
// A lookup of a voucher's header or line grid: bound to AConnection, of the card kind AType (none
// for ctUnknown) listed by ASql (the kind's own list when empty), searching anywhere in the text
// with AContains, showing field ADisplay (kept when -1), its list read at first use and a typed
// text that names no card taken to the catalog list.
void SetUpVoucherLookup(TQorSQLLookup &ALookup, TQorConnection *AConnection, TQorCardType AType, const QString &ASql,
                        bool AContains = false, int ADisplay = -1);

// A cell's comment (stock on hand, an over-issue) shows as its tooltip: true when AEvent was the
// tooltip event of AGrid's cells and was answered.
bool ShowCellCommentTip(TQorStringGrid *AGrid, QObject *AWatched, QEvent *AEvent,
                        const std::function<QString(int ACol, int ARow)> &AComment);

// The hint on the unit-cost heading of a sale's lines: why the cost shown may be wrong and how
// to have it worked out again.
QString VoucherCostComment();
// The accounts a voucher's account boxes and cells list, with their balances in the working
// period and their categories.
QString VoucherAccountsSql();

// A control of a voucher's header: its name, its place and its label (none when empty).
template <class TControl>
TControl *PlaceVoucherControl(TControl *AControl, const QString &AName, const QString &ACaption, QRect AGeometry)
{
    AControl->setObjectName(AName);
    AControl->setGeometry(AGeometry);
    if (!ACaption.isEmpty())
        AControl->SetLabelCaption(ACaption);
    return AControl;
}

// The approval-status box of a voucher: the statuses from AConnection, "1" chosen.
void SetUpVoucherStatus(TQorComboBox *AStatus, TQorConnection *AConnection);

// Whether the voucher may be printed by AAction: only a saved one, its layout designed at any
// time; says so to the user when not.
bool VoucherPrintable(TfrmCustomInvoice *AForm, int AAction); // AAction: a TQorActionPrint

// The editor of a catalog column of a line grid (made for AOwner when missing): bound to the
// connection, of the card type, listing ASql (empty: the catalog's own list), showing the field
// ADisplay (-1: the lookup's own) and checking that what is typed is a card.
void SetUpLineLookup(TQorEditBtnEditLink *&ALink, QObject *AOwner, TQorConnection *AConnection, TQorCardType AType,
                     const QString &ASql, int ADisplay);

// The list launcher of a line grid's goods editor: AOnPrepare readies the list the first time it
// is made, before it loads; AOnChosen takes the goods ticked in it when it closes with OK, before
// it goes.
class TVoucherGoodsLauncher : public TQorCustomCardListForm
{
public:
    TVoucherGoodsLauncher(QObject *AOwner, std::function<void(TfrmQorForm *)> AOnPrepare,
                          std::function<void(TfrmCoreCardList *)> AOnChosen);
    bool Execute(QWidget *AParent, const QString &ASearchText, const TProvideListData &AProvide,
                 bool AMultiSelect) override;

private:
    std::function<void(TfrmQorForm *)> FOnPrepare;
};

// The goods facts a line carries, from a row that joins the goods (their costing method, four
// accounts, minimum stock and three taxes, each tax read in full).
void ReadLineGoodsFacts(TQorConnection &AConnection, dac::DataSet &ARow, TQorItemInfo &AInfo);

// A number cell of a line grid (0 for an empty cell or one that holds no number), and the ID of a
// catalog cell's card (0 for none).
double LineNumber(const TQorStringGrid *AGrid, int ACol, int ARow);
void SetLineNumber(TQorStringGrid *AGrid, int ACol, int ARow, double AValue);
int LineCardID(const TQorStringGrid *AGrid, int ACol, int ARow);

// The two read-only totals under a voucher's grid: the quantity (before conversion) and the
// amount, in AForm's client area.
void CreateVoucherTotals(TfrmCustomInvoice *AForm, TQorEdit *&ATotal, TQorEdit *&ATotalQty);

// The number a voucher is saved under: the next free one of its kind in the working period when
// ATyped asks for one ("#AutoCode"), else ATyped.
QString DrawVoucherNumber(TfrmCustomInvoice &AForm, const QString &ATyped);

// One goods item ticked in a goods list (row ARow of AList) put on the voucher's line grid: AIndex
// moves to the next line, which the first pick (APickStart) takes over and a later pick never
// overwrites (a line is inserted before a filled one); the line gets its number, the goods card
// through AItemLink and the name. The caret moves there with AEnableEvents off. Answers the line.
int PutPickedGoodsLine(TQorStringGrid *AGrid, TQorDBGrid *AList, int ARow, int &AIndex, int APickStart, int ALineCol,
                       int AItemCol, int ANameCol, TQorGridLookupLink *AItemLink, bool &AEnableEvents);
// After several goods chosen in the goods editor's list became lines, the editor stands on one of
// them: it takes that line's goods and shows its code, so closing the editor writes the line back
// as it is rather than the list's joined choice over it. Nothing for a single choice.
void KeepLineUnderGoodsEditor(TQorEditBtnEditLink *AItemLink, TQorStringGrid *AGrid, int AItemCol);
// The goods ticked in AList, when more than one, put as lines from the caret's line on: APut
// places each (through PutPickedGoodsLine with AIndex and APickStart), ASelecting is set while it
// runs, and the lines are numbered again. Answers how many came.
int PutTickedGoods(TfrmCoreCardList *AList, TQorStringGrid *AGrid, int &AIndex, int &APickStart, bool &ASelecting,
                   const std::function<void(TQorDBGrid *, int)> &APut);
// A value of the ticked row ARow of AList by field name (invalid when the list has no such field).
QVariant PickedValue(TQorDBGrid *AList, int ARow, const char *AField);

// The goods card of a stored line: the column's catalog settings (AColumn) with the goods found,
// shown by their code, without a result list.
TQorCardDetails LineGoodsCard(const TQorCardDetails &AColumn, int AID, const QString &ACode, const QString &AName);
