#pragma once
// What the money vouchers of this folder (the cash voucher, the payment against invoices and
// the opening balances by object) do alike: the command bar's options and print menus, the
// voucher currency read from its catalog, the rate as typed, the grid laid between the header and
// the totals, and the choices a new voucher remembers from the last one.
#include "framework/QorCustomInvoiceForm.h"
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <QRect>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class TIniFile;
class TQorCheckBox;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
class TQorMemo;
namespace dac {
class DataSet;
}
class TQorQuery;
struct TQorCardDetails;
class TQorSQLLookup;
class TQorItemsGrid;
class TQorStringGrid;
struct TCurrInfo;
struct TVoucherColumnHead;

// The bar's options menu into AOptions: "Ẩn/ Hiện các cột" (the column options of AFormType, or of
// the form's own kind when it is negative, then AAfterColumns) and the grid's search bar; its print
// menu, whose items print through APrint, into APrints; the print button prints too.
void SetUpMoneyVoucherBar(TfrmCustomInvoice *AForm, TQorStringGrid *AGrid, int AFormType,
                          const std::function<void()> &AAfterColumns, const std::function<void(TQorActionPrint)> &APrint,
                          QMenu *&AOptions, QMenu *&APrints);

// The currency AID of the catalog into ACurrency (a rate of 0 read as 1); false when there is none.
bool ReadVoucherCurrency(TQorConnection &AConnection, qint64 AID, TCurrInfo &ACurrency);
// A stored rate read from its text; one that is not a number or is 0 is 1.
TQorDecimal TypedRate(const QString &AText);

// A new rate typed into ARate becomes the voucher's when a voucher may take it (see
// TakeTypedRate: else it is refused, said, and false); lines already entered are stored in book
// currency, so another rate marks AGrid changed unless the voucher is loading.
bool ApplyTypedRate(TQorEdit *ARate, TCurrInfo &ACurrency, TQorStringGrid *AGrid, bool ALoading);

// A cell's amount (0 when it holds none) and the ID of the card a cell with text holds (0 else).
TQorDecimal CellAmount(const TQorStringGrid *AGrid, int ACol, int ARow);
int CellCardID(const TQorStringGrid *AGrid, int ACol, int ARow);
// The amount columns in the light yellow of typed amounts, the read-only ones in grey.
void PaintAmountColumns(TQorStringGrid *AGrid, QList<int> AColumns, const bool &ALoading);

// Prints through the stock voucher printer put in place, else through the report engine.
void PrintMoneyVoucher(const TQorReportVars &AVars);
// The report variables of the voucher AForm shows: its card, number, kind, ID, type and date;
// AAction printed ACopies times.
TQorReportVars MoneyVoucherVars(TfrmCustomInvoice *AForm, const QString &ANumber, TQorInvoiceKind AKind, const QDate &ADate,
                                TQorActionPrint AAction, int ACopies);
// The print menu's items print a saved voucher once (AFill adds the form's own variables); after a
// commit the approver's note and the copies the voucher type prints on saving.
void PrintMoneyVoucherFromMenu(TfrmCustomInvoice *AForm, TQorActionPrint AAction,
                               const std::function<void(TQorActionPrint, int)> &APrint);
void MoneyVoucherAfterCommit(bool AStatusOnlyShown, const QString &AStatusText, int &APrintCopies,
                             const std::function<void(TQorActionPrint, int)> &APrint, const QString &AStatusOnlyLead = {});

// The voucher's line grid with its "+" and "-" buttons (into AAddRow, ARemoveRow): "-" asks
// "Bạn có muốn xóa dòng không?", ATotals runs after a removal or an emptied cell, AEditDone after
// each edited cell.
TQorItemsGrid *CreateMoneyVoucherGrid(TfrmCustomInvoice *AForm, const TVoucherColumnHead *AColumns, int AColumnCount,
                                      int AFirstColumn, bool &AEnableEvents, const std::function<void()> &ATotals,
                                      const std::function<void(int, int)> &AEditDone, QPushButton *&AAddRow,
                                      QPushButton *&ARemoveRow);
// The data cells of the columns ARight picks right-aligned, of those ACentred picks centred; the
// others keep the grid's alignment.
void AlignMoneyVoucherColumns(TQorStringGrid *AGrid, const std::function<bool(int)> &ARight,
                              const std::function<bool(int)> &ACentred);
// A read-only money total of the totals area with ACaption beside it (none when empty) and
// APrecision decimals (the edit's own when negative); the caller places it.
TQorEdit *CreateMoneyVoucherTotal(QWidget *AArea, const QString &AName, const QString &ACaption, int APrecision = 2);
// The italic "Số tiền bằng chữ:" label that shows the total in words under the totals.
QLabel *CreateAmountInWordsLabel(QWidget *AArea);

// The line grid's number columns ANumbers shown in AFloatFormat (the book currency's format when
// empty), its read-only columns AReadOnly (the others editable), AStretch taking the spare width;
// a line may be deleted.
void SetUpLineGridColumns(TQorStringGrid *AGrid, const QList<int> &ANumbers, const QList<int> &AReadOnly, int AStretch,
                          const QString &AFloatFormat = {});
// The totals shown with the book currency's decimals (2 when the session has none).
void SetMoneyTotalsPrecision(const QList<TQorEdit *> &ATotals);
// A lookup of AType cards that checks what is typed and reads its items when first needed: over
// ASql (its own when empty), showing field ADisplay (its own when negative), matching anywhere in
// the text when AContains.
void SetUpMoneyVoucherLookup(TQorSQLLookup &ALookup, TQorConnection *AConnection, TQorCardType AType, const QString &ASql,
                             int ADisplay, bool AContains = false);

// The grid from AGridTop down to ATotalsHeight above the bottom of AForm's client area, the "+"
// and "-" buttons beside it; answers where the totals row starts.
int PlaceMoneyVoucherGrid(TfrmCustomInvoice *AForm, TQorStringGrid *AGrid, QPushButton *AAdd, QPushButton *ARemove,
                          int AGridTop, int ATotalsHeight);
// Where column ACol ends in the grid's parent, hidden columns skipped.
int VoucherColumnEnd(const TQorStringGrid *AGrid, int ACol);

// The choices a new voucher takes over from the last one saved, by settings section: number
// book, date, cash account, currency, search in the catalog and store. A control left null is
// neither read nor written; the search switch is read only.
struct TMoneyVoucherSettings
{
    TQorEdit *CodeDoc = nullptr;
    TQorDateEdit *Date = nullptr;
    TQorEditBtn *Account = nullptr;
    TQorEditBtn *Currency = nullptr;
    TQorCheckBox *SearchInCard = nullptr;
    TQorEditBtn *Store = nullptr;
};
void LoadMoneyVoucherSettings(TIniFile *AFile, const QString &ASection, const TMoneyVoucherSettings &AControls);
void SaveMoneyVoucherSettings(TIniFile *AFile, const QString &ASection, const TMoneyVoucherSettings &AControls);

// A voucher whose object is neither chosen in AChosen nor typed in ATyped shows "<ACaption's
// text> không được để trống.", puts the focus where the search switch has the object given and
// answers true.
bool RefuseEmptyVoucherObject(const QLabel *ACaption, const TQorCheckBox *ASearchInCard, TQorEditBtn *AChosen, TQorMemo *ATyped);

// The object of a voucher's header: the card chosen in AChosen when the search switch is on,
// none (0, 0) else.
struct TVoucherObject
{
    int Type = 0;
    qint64 ID = 0;
};
TVoucherObject ChosenVoucherObject(const TQorCheckBox *ASearchInCard, TQorEditBtn *AChosen);

// The opening assignments of a money voucher's header row: its description, number, number book
// and its date (ADate, as SQL) as both the bill and the posting date.
QStringList MoneyVoucherHeadSet(const QString &AName, const QString &ANumber, const QString &ACodeDoc, const QString &ADate);

// The list a header's object lookup shows for objects of kind AKind: a person by full name, its
// code beside it.
QString VoucherObjectSql(TQorCardType AKind);

// The header's object row in AParent: the label ACaption at ALabel, the switch "Tích chọn để tìm
// trong danh mục" at ASwitch, and the box to choose a catalog card and the box to type a name, one
// over the other at ABoxes.
void CreateVoucherObjectRow(QWidget *AParent, const QString &ACaption, const QRect &ALabel, const QPoint &ASwitch,
                            const QRect &ABoxes, QLabel *&ACaptionLabel, TQorCheckBox *&ASearchInCard, TQorEditBtn *&AChosen,
                            TQorMemo *&ATyped);
// The box the search switch picks shown, and the label's buddy; the other box hidden.
void ShowVoucherObjectChoice(QLabel *ACaption, const TQorCheckBox *ASearchInCard, TQorEditBtn *AChosen, TQorMemo *ATyped);
// The captions of a receipt (AReceive) or a payment: who pays or is paid, who hands and who takes
// the money, and the reason.
void SetMoneyVoucherCaptions(bool AReceive, QLabel *AObject, TQorEdit *APerson, TQorEditBtn *APersonID, TQorMemo *AReason);

// The size of an amount, its sign dropped.
TQorDecimal AbsoluteAmount(const TQorDecimal &AValue);

// A stored money voucher ARow into its header: the search switch on when the voucher names an
// object (AShowObject then shows the box it picks), the description, the object's name, the number,
// the number book and the date.
struct TMoneyVoucherHead
{
    TQorCheckBox *SearchInCard;
    TQorMemo *Name;
    TQorMemo *ObjectName;
    TQorEdit *Code;
    TQorEdit *CodeDoc;
    TQorDateEdit *Date;
};
void LoadMoneyVoucherHead(dac::DataSet &ARow, const TMoneyVoucherHead &AControls, const std::function<void()> &AShowObject);
// A voucher another one wrote (ALinked) keeps its lines and its object: the other voucher owns
// them.
void LockLinkedVoucher(bool ALinked, QWidget *AGrid, QWidget *AObject, QWidget *ASearchInCard);

// The name, code, address and tax code of the object card ACard (from its own table, else its
// kind's).
std::unique_ptr<TQorQuery> ReadVoucherObjectCard(TQorConnection &AConnection, const TQorCardDetails &ACard);
