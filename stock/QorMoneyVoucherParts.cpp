/*
 * Builds, fills, saves, prints and locks the pieces money voucher forms share, as free functions
 * that work on the controls and state passed in. The setup functions create widgets under a Qt
 * parent, hand them back through reference parameters or as the result, and install callbacks that
 * run long after setup has returned. Header controls are filled either from the settings of the
 * last voucher or from a stored row. Printing first gathers the report variables, then passes them
 * to the registered printer or, without one, to the standard record print.
 */
#include "stock/QorMoneyVoucherParts.h"

#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "shell/QorLookupBalances.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorAccountServices.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorStockReceive.h"
#include "util/QorMessageTypes.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Turns the three entries of the print note into calls of one callback that differ only in the
// action passed, so a form supplies a single print function. The callback is held by value and so
// outlives the setup call that made it.
class TMoneyVoucherPrintNote : public TQorCustomPrintNote
{
public:
    TMoneyVoucherPrintNote(QWidget *AOwner, std::function<void(TQorActionPrint)> APrint)
        : TQorCustomPrintNote(AOwner), FPrint(std::move(APrint))
    {
    }
    void DoPrintPreview() override { FPrint(apPrintPreview); }
    void DoPrint() override { FPrint(apPrint); }
    void DoDesign() override { FPrint(apDesign); }

private:
    std::function<void(TQorActionPrint)> FPrint;
};

} // namespace

// Both callbacks are copied into the handlers, which outlive this call. AAfterColumns and APrint
// are called without a test for empty, so each must hold a function.
void SetUpMoneyVoucherBar(TfrmCustomInvoice *AForm, TQorStringGrid *AGrid, int AFormType,
                          const std::function<void()> &AAfterColumns, const std::function<void(TQorActionPrint)> &APrint,
                          QMenu *&AOptions, QMenu *&APrints)
{
    AOptions = new QMenu(AForm);
    // With AForm as the context object, Qt drops the connection when the form is destroyed.
    QObject::connect(AOptions->addAction(QStringLiteral("Ẩn/ Hiện các cột")), &QAction::triggered, AForm,
                     [AForm, AGrid, AFormType, AAfterColumns] {
                         // A negative AFormType means the form's own type, read at the click and
                         // not at setup, so a FormTypeID set later still counts.
                         VoucherColumnOptions(AForm, AGrid, AFormType < 0 ? AForm->FormTypeID : AFormType);
                         AAfterColumns();
                     });
    AOptions->addSeparator();
    AddVoucherSearchBar(AOptions, AGrid);
    AForm->InvoiceButtons()->SetButtonMenu(ibtOptions, AOptions);
    APrints = (new TMoneyVoucherPrintNote(AForm, APrint))->Menu();
    AForm->InvoiceButtons()->SetButtonMenu(ibtPrint, APrints);
    // The print button takes the same path as the menu's print entry, so a form's print rules need
    // to live only in APrint.
    AForm->InvoiceButtons()->OnClickButton = [AForm, APrint](QObject *, int AButton, bool &ADefault) {
        VoucherButtonClick(AForm, AButton, ADefault, QString(), [APrint] { APrint(apPrint); });
    };
}

bool ReadVoucherCurrency(TQorConnection &AConnection, qint64 AID, TCurrInfo &ACurrency)
{
    // DEC is a reserved word in MySQL, hence the backquotes.
    const auto rows = ExecuteOrRaise(AConnection, QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE` from "
                                                                 "`tblcurrency` where ID = %1")
                                                      .arg(AID));
    // When the currency is not found, ACurrency keeps its former values. When it is found, only
    // NAME, DEC and RATE are replaced; anything else in it is left to the caller.
    if (rows->Eof())
        return false;
    ACurrency.NAME = rows->FieldByName(QStringLiteral("NAME")).AsString();
    ACurrency.DEC = rows->FieldByName(QStringLiteral("DEC")).AsInteger();
    const TQorDecimal rate = TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("RATE")).Value());
    ACurrency.RATE = rate.IsZero() ? TQorDecimal(1) : rate;
    return true;
}

// Commas are taken as digit grouping and dropped before parsing, so "25,450" gives 25450. Text
// that does not parse gives 1, and so does 0, so the result is never 0.
TQorDecimal TypedRate(const QString &AText)
{
    TQorDecimal rate;
    if (!TQorDecimal::TryParse(QString(AText).remove(u','), rate) || rate.IsZero())
        rate = 1;
    return rate;
}

bool ApplyTypedRate(TQorEdit *ARate, TCurrInfo &ACurrency, TQorStringGrid *AGrid, bool ALoading)
{
    // The typed rate goes into a local copy, so a refused one leaves the voucher's rate untouched.
    TQorDecimal rate = ACurrency.RATE;
    if (!TakeTypedRate(ARate, rate))
        return false;
    // The comparison has to come before the new rate is stored. Going from 25000 to 25400 over
    // filled lines marks the grid as changed; typing 25000 again, or changing the rate over an
    // empty grid, does not.
    if (rate != ACurrency.RATE && !ALoading && AGrid->CountValues() > 0)
        AGrid->SetIsDirty(true);
    ACurrency.RATE = rate;
    // The box is rewritten even when the rate is the same, so that what was typed takes the
    // standard rate format.
    ARate->setText(VoucherRateText(rate));
    return true;
}

TQorDecimal CellAmount(const TQorStringGrid *AGrid, int ACol, int ARow)
{
    // A cell whose text cannot be read as a number counts as zero, so one bad cell does not stop
    // the caller.
    try {
        return AGrid->Decimals(ACol, ARow);
    } catch (const std::exception &) {
        return {};
    }
}

int CellCardID(const TQorStringGrid *AGrid, int ACol, int ARow)
{
    // A card counts only while its cell shows text: a cell that was cleared or holds only blanks
    // gives 0 even if a card is still attached to it.
    const TQorCardDetails *card = AGrid->GetCellCardDetails(ACol, ARow);
    return card && !AGrid->Cells(ACol, ARow).trimmed().isEmpty() ? card->ID : 0;
}

void PaintAmountColumns(TQorStringGrid *AGrid, QList<int> AColumns, const bool &ALoading)
{
    // ALoading is captured by reference so that each paint sees its current value; the flag must
    // therefore live as long as the grid's handler. The column list is copied. An amount column
    // that is also read-only gets the amount colour, because that test comes first.
    AGrid->OnGetCellColor = [AGrid, AColumns, &ALoading](int ARow, int ACol, QColor &ABackground, QFont &) {
        if (ALoading || !AGrid->IsDataRow(ARow))
            return;
        if (AColumns.contains(ACol))
            ABackground = QColor(0xFF, 0xFF, 0xE1);
        else if (AGrid->FDisableCols.test(std::size_t(ACol)))
            ABackground = QColor(0xFB, 0xFB, 0xFB);
    };
}

TQorItemsGrid *CreateMoneyVoucherGrid(TfrmCustomInvoice *AForm, const TVoucherColumnHead *AColumns, int AColumnCount,
                                      int AFirstColumn, bool &AEnableEvents, const std::function<void()> &ATotals,
                                      const std::function<void(int, int)> &AEditDone, QPushButton *&AAddRow,
                                      QPushButton *&ARemoveRow)
{
    // The same totals callback fills both of the helper's last two hooks. AEnableEvents is passed
    // on by reference and stays the caller's flag, so it must outlive the grid.
    const TVoucherLineGrid parts = CreateVoucherLineGrid(AForm, AColumns, AColumnCount, AFirstColumn,
                                                         QStringLiteral("Bạn có muốn xóa dòng không?"), AEnableEvents,
                                                         ATotals, ATotals);
    AAddRow = parts.AddRow;
    ARemoveRow = parts.RemoveRow;
    parts.Grid->OnEditCellDone = AEditDone;
    return parts.Grid;
}

void AlignMoneyVoucherColumns(TQorStringGrid *AGrid, const std::function<bool(int)> &ARight,
                              const std::function<bool(int)> &ACentred)
{
    // Right alignment wins when both tests accept a column, and a column neither accepts keeps the
    // alignment it came with. The tests run for each data cell asked about, so they should stay
    // cheap.
    AGrid->OnGetAlignment = [AGrid, ARight, ACentred](int ARow, int ACol, Qt::Alignment &AAlignment) {
        if (!AGrid->IsDataRow(ARow))
            return;
        if (ARight(ACol))
            AAlignment = Qt::AlignRight | Qt::AlignVCenter;
        else if (ACentred(ACol))
            AAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    };
}

TQorEdit *CreateMoneyVoucherTotal(QWidget *AArea, const QString &AName, const QString &ACaption, int APrecision)
{
    auto *edit = new TQorEdit(AArea);
    edit->setObjectName(AName);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->SetEditType(etMoney);
    // A negative precision keeps the edit's own setting, while 0 is a real choice: no decimals.
    if (APrecision >= 0)
        edit->SetPrecision(APrecision);
    if (!ACaption.isEmpty())
        edit->SetLabelCaption(ACaption);
    return edit;
}

QLabel *CreateAmountInWordsLabel(QWidget *AArea)
{
    auto *label = new QLabel(QStringLiteral("Số tiền bằng chữ:"), AArea);
    label->setObjectName(QStringLiteral("lblCurrency"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The italic flag is set on a copy of the font, which the label takes over only through
    // setFont.
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    return label;
}

void SetUpLineGridColumns(TQorStringGrid *AGrid, const QList<int> &ANumbers, const QList<int> &AReadOnly, int AStretch,
                          const QString &AFloatFormat)
{
    // Both column sets are emptied first, so a second call replaces the earlier choice: {5}
    // followed by {3, 4} leaves 3 and 4.
    AGrid->FFloatCols.reset();
    for (int col : ANumbers)
        AGrid->FFloatCols.set(std::size_t(col));
    AGrid->FDisableCols.reset();
    for (int col : AReadOnly)
        AGrid->FDisableCols.set(std::size_t(col));
    AGrid->Navigation.AllowDeleteRow = true;
    // Qt needs the section to exist already, so the columns must be created before this call.
    AGrid->horizontalHeader()->setSectionResizeMode(AStretch, QHeaderView::Stretch);
    AGrid->SetFloatFormat(AFloatFormat.isEmpty() ? CurrencyFormatStr(true) : AFloatFormat);
}

void SetMoneyTotalsPrecision(const QList<TQorEdit *> &ATotals)
{
    // isValid tells a missing setting from a stored 0: the first gives 2 decimals, the second
    // none.
    const int decimals = SessionInfo[lrCurrencyDecimals].isValid() ? SessionInfo[lrCurrencyDecimals].toInt() : 2;
    for (TQorEdit *edit : ATotals)
        edit->SetPrecision(decimals);
}

// The optional arguments change the lookup only when given: an empty ASql, a negative ADisplay or
// a false AContains leaves the matching setting as it was. An ADisplay of 0 counts as given, being
// the first field.
void SetUpMoneyVoucherLookup(TQorSQLLookup &ALookup, TQorConnection *AConnection, TQorCardType AType, const QString &ASql,
                             int ADisplay, bool AContains)
{
    ALookup.SetConnection(AConnection);
    ALookup.SetCardType(AType);
    if (!ASql.isEmpty())
        ALookup.SetSQL(ASql);
    if (ADisplay >= 0)
        ALookup.DisplayFieldIndex = ADisplay;
    if (AContains)
        ALookup.SearchType = stContains;
    ALookup.UpdateItemsLater = true;
    ALookup.EnableCheck = true;
    // Switched on last, when the connection, card type and statement are already in place.
    ALookup.SetEnableSQLLookup(true);
}

void PrintMoneyVoucher(const TQorReportVars &AVars)
{
    // The registered printer can be read only by swapping another in, so an empty one is set and
    // the former put straight back. It has to be restored before it is called, or later vouchers
    // would miss it.
    const TStockVoucherPrinter current = SetStockVoucherPrinter({});
    SetStockVoucherPrinter(current);
    if (current)
        current(AVars);
    else
        PrintVoucherRecord(AVars);
}

// Returns the top of the totals area, for the caller to place the totals from. A client area
// without a size yet is replaced by figures from the form: a form 700 high gives a bottom of 540,
// and totals 120 high then start at 420.
int PlaceMoneyVoucherGrid(TfrmCustomInvoice *AForm, TQorStringGrid *AGrid, QPushButton *AAdd, QPushButton *ARemove,
                          int AGridTop, int ATotalsHeight)
{
    const QWidget *area = AForm->ClientArea();
    const int width = area->width() > 0 ? area->width() : AForm->width();
    const int bottom = area->height() > 0 ? area->height() : AForm->height() - 160;
    const int totalsTop = bottom - ATotalsHeight;
    // With totals at 420, a grid at 200 is 216 high; one at 380 would get 36 and is raised to the
    // minimum of 80. The 30 pixels left of the grid hold the add and remove buttons.
    AGrid->setGeometry(30, AGridTop, width - 36, std::max(80, totalsTop - AGridTop - 4));
    AAdd->move(4, AGridTop + 24);
    ARemove->move(4, AGridTop + 50);
    return totalsTop;
}

// Gives the right edge of column ACol in the coordinates of the grid's parent, with hidden columns
// adding nothing. A grid at x 30 with widths 100, 80 (hidden) and 120 gives 250 for column 2.
// Scrolling is not taken into account.
int VoucherColumnEnd(const TQorStringGrid *AGrid, int ACol)
{
    int end = AGrid->x();
    for (int c = 0; c <= ACol; ++c)
        end += AGrid->isColumnHidden(c) ? 0 : AGrid->columnWidth(c);
    return end;
}

void LoadMoneyVoucherSettings(TIniFile *AFile, const QString &ASection, const TMoneyVoucherSettings &AControls)
{
    // A null control is skipped; without a settings file the control gets the default.
    const auto id = [&](TQorEditBtn *AEdit, const char *AKey, int ADefault) {
        if (AEdit)
            AEdit->SQLLookup()->SetID(AFile ? AFile->ReadInteger(ASection, QString::fromLatin1(AKey), ADefault) : ADefault);
    };
    if (AControls.CodeDoc)
        AControls.CodeDoc->setText(AFile ? AFile->ReadString(ASection, QStringLiteral("CODEDOC"), QStringLiteral("01"))
                                         : QStringLiteral("01"));
    // Both the remembered date and today's go through NewVoucherDate, so neither reaches the
    // control unadjusted by it.
    if (AControls.Date)
        AControls.Date->SetValue(NewVoucherDate(
            AFile ? AFile->ReadDateTime(ASection, QStringLiteral("BILLDATE"), QDateTime(QDate::currentDate(), QTime(0, 0))).date()
                  : QDate::currentDate()));
    id(AControls.Account, "DEBITACCOUNT_ID", 1);
    id(AControls.Currency, "CURRENCY_ID", 1);
    if (AControls.SearchInCard)
        AControls.SearchInCard->setChecked(AFile ? AFile->ReadBool(ASection, QStringLiteral("SEARCHINCARD"), true) : true);
    // Without a file the store is left as it is, unlike the account and currency, which are then
    // set to 1. With a file but no stored key it becomes 0.
    if (AFile)
        id(AControls.Store, "STOCKISSUE", 0);
}

// Does nothing without a file, and a null control leaves its stored key unchanged. The key names
// must stay the same as in LoadMoneyVoucherSettings, or the next voucher falls back to the
// defaults.
void SaveMoneyVoucherSettings(TIniFile *AFile, const QString &ASection, const TMoneyVoucherSettings &AControls)
{
    if (!AFile)
        return;
    if (AControls.CodeDoc)
        AFile->WriteString(ASection, QStringLiteral("CODEDOC"), AControls.CodeDoc->text());
    if (AControls.Date)
        AFile->WriteDateTime(ASection, QStringLiteral("BILLDATE"), QDateTime(AControls.Date->Value(), QTime(0, 0)));
    const auto id = [&](TQorEditBtn *AEdit, const char *AKey) {
        if (AEdit)
            AFile->WriteInteger(ASection, QString::fromLatin1(AKey), int(AEdit->SQLLookup()->ID()));
    };
    id(AControls.Account, "DEBITACCOUNT_ID");
    id(AControls.Currency, "CURRENCY_ID");
    id(AControls.Store, "STOCKISSUE");
}

TQorReportVars MoneyVoucherVars(TfrmCustomInvoice *AForm, const QString &ANumber, TQorInvoiceKind AKind, const QDate &ADate,
                                TQorActionPrint AAction, int ACopies)
{
    TQorReportVars vars;
    vars.ActionPrint = TQorActionPrints{AAction};
    vars.Copies = ACopies;
    vars.CardDetails = AForm->CardDetails();
    // The number shown on the form replaces the one in the copied card details; the form's own
    // details do not change.
    vars.CardDetails.CODE = ANumber;
    vars.InvoiceKind = AKind;
    vars.ItemIsService = false;
    vars.InvoiceID = vars.InvoiceID2 = int(AForm->GetCardID());
    vars.TransTypeID = AForm->TransTypeID;
    // An invalid date is passed as an empty QDateTime, a valid one as the start of that day.
    vars.Date1 = ADate.isValid() ? QDateTime(ADate, QTime(0, 0)) : QDateTime();
    return vars;
}

void PrintMoneyVoucherFromMenu(TfrmCustomInvoice *AForm, TQorActionPrint AAction,
                               const std::function<void(TQorActionPrint, int)> &APrint)
{
    // Nothing is printed unless VoucherPrintable agrees; the copies printed after a save do not
    // pass this test.
    if (VoucherPrintable(AForm, AAction))
        APrint(AAction, 1);
}

// APrintCopies is handed on by reference. The inner callback holds APrint by reference too, so it
// may be used only until this call returns.
void MoneyVoucherAfterCommit(bool AStatusOnlyShown, const QString &AStatusText, int &APrintCopies,
                             const std::function<void(TQorActionPrint, int)> &APrint, const QString &AStatusOnlyLead)
{
    // Printing follows the commit: a failed print never takes the voucher back.
    VoucherAfterCommit(
        AStatusOnlyShown, AStatusText, APrintCopies, [&APrint](int ACopies) { APrint(apPrint, ACopies); }, AStatusOnlyLead);
}

// Returns true when the voucher must be refused. Text in either box is enough, even in the one
// that is hidden.
bool RefuseEmptyVoucherObject(const QLabel *ACaption, const TQorCheckBox *ASearchInCard, TQorEditBtn *AChosen, TQorMemo *ATyped)
{
    if (!AChosen->text().trimmed().isEmpty() || !ATyped->toPlainText().trimmed().isEmpty())
        return false;
    // The ampersand marks the caption's shortcut key and is removed for the message: "Đơn &vị"
    // reads "Đơn vị".
    MsgBox(QString(ACaption->text()).remove(u'&') + QStringLiteral(" không được để trống."), MsgType::kError);
    // The focus goes to the box the switch selects, but only if it can take it; a linked voucher,
    // for one, has its object box disabled.
    QWidget *focus = ASearchInCard->isChecked() ? static_cast<QWidget *>(AChosen) : ATyped;
    if (focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    return true;
}

TVoucherObject ChosenVoucherObject(const TQorCheckBox *ASearchInCard, TQorEditBtn *AChosen)
{
    TVoucherObject object;
    // With the switch off the name is free text, so the object keeps its default type and ID even
    // if the hidden lookup still has a card chosen.
    if (ASearchInCard->isChecked()) {
        object.Type = CardTypeToObjectType(AChosen->SQLLookup()->CardType());
        object.ID = AChosen->SQLLookup()->ID();
    }
    return object;
}

// The texts are quoted here but ADate goes in as it is, so the caller must pass a finished SQL
// date value. The same date serves as both voucher date and posting date.
QStringList MoneyVoucherHeadSet(const QString &AName, const QString &ANumber, const QString &ACodeDoc, const QString &ADate)
{
    return {QStringLiteral("NAME = ") + voucherSql::quoted(AName), QStringLiteral("CODE = ") + voucherSql::quoted(ANumber),
            QStringLiteral("CODEDOC = ") + voucherSql::quoted(ACodeDoc), QStringLiteral("BILLDATE = ") + ADate,
            QStringLiteral("POSTEDDATE = ") + ADate};
}

QString VoucherObjectSql(TQorCardType AKind)
{
    return PartnerLookupSql(AKind);
}

void CreateVoucherObjectRow(QWidget *AParent, const QString &ACaption, const QRect &ALabel, const QPoint &ASwitch,
                            const QRect &ABoxes, QLabel *&ACaptionLabel, TQorCheckBox *&ASearchInCard, TQorEditBtn *&AChosen,
                            TQorMemo *&ATyped)
{
    ACaptionLabel = new QLabel(ACaption, AParent);
    ACaptionLabel->setObjectName(QStringLiteral("lblObject"));
    ACaptionLabel->setGeometry(ALabel);
    ACaptionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ASearchInCard = new TQorCheckBox(AParent);
    ASearchInCard->setObjectName(QStringLiteral("chbSearchInCard"));
    ASearchInCard->setToolTip(QStringLiteral("Tích chọn để tìm trong danh mục"));
    ASearchInCard->setGeometry(ASwitch.x(), ASwitch.y(), 18, 18);
    AChosen = new TQorEditBtn(AParent);
    AChosen->setObjectName(QStringLiteral("ebtOBJECT_ID"));
    // The lookup and the memo share one rectangle, so ShowVoucherObjectChoice must run before the
    // row is shown, to hide one of them.
    AChosen->setGeometry(ABoxes);
    ATyped = new TQorMemo(AParent);
    ATyped->setObjectName(QStringLiteral("memOBJECTNAME"));
    ATyped->setGeometry(ABoxes);
}

void ShowVoucherObjectChoice(QLabel *ACaption, const TQorCheckBox *ASearchInCard, TQorEditBtn *AChosen, TQorMemo *ATyped)
{
    const bool catalog = ASearchInCard->isChecked();
    ATyped->setVisible(!catalog);
    AChosen->setVisible(catalog);
    // The buddy follows the visible box, so the caption's shortcut key never points at the hidden
    // one.
    ACaption->setBuddy(catalog ? static_cast<QWidget *>(AChosen) : ATyped);
}

// "Người nhận" changes places with the direction: on a receipt the outside person pays and the one
// chosen by ID receives, while on a payment the outside person receives. Both object captions keep
// the same shortcut letter.
void SetMoneyVoucherCaptions(bool AReceive, QLabel *AObject, TQorEdit *APerson, TQorEditBtn *APersonID, TQorMemo *AReason)
{
    AObject->setText(AReceive ? QStringLiteral("Đơn &vị nộp tiền:") : QStringLiteral("Đơn &vị nhận tiền:"));
    APerson->SetLabelCaption(AReceive ? QStringLiteral("Người nộp:") : QStringLiteral("Người nhận:"));
    APersonID->SetLabelCaption(AReceive ? QStringLiteral("Người nhận:") : QStringLiteral("Người chi:"));
    AReason->SetLabelCaption(AReceive ? QStringLiteral("Lý do nộp:") : QStringLiteral("Lý do chi:"));
}

TQorDecimal AbsoluteAmount(const TQorDecimal &AValue)
{
    return AValue < TQorDecimal() ? -AValue : AValue;
}

void LoadMoneyVoucherHead(dac::DataSet &ARow, const TMoneyVoucherHead &AControls, const std::function<void()> &AShowObject)
{
    const auto text = [&ARow](const QString &AName) { return ARow.FieldByName(AName).AsString(); };
    // A null OBJECT_ID means the object was typed and not chosen from the catalog. AShowObject is
    // called explicitly because Qt's toggled signal stays silent when the switch already had this
    // state.
    AControls.SearchInCard->setChecked(!ARow.FieldByName(QStringLiteral("OBJECT_ID")).IsNull());
    AShowObject();
    AControls.Name->setPlainText(text(QStringLiteral("NAME")));
    AControls.ObjectName->setPlainText(text(QStringLiteral("OBJECTNAME")));
    AControls.Code->setText(text(QStringLiteral("CODE")));
    AControls.CodeDoc->setText(text(QStringLiteral("CODEDOC")));
    const QDateTime bill = ARow.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
    // A row without a valid date clears the date control, so no date from an earlier voucher
    // remains.
    AControls.Date->SetValue(bill.isValid() ? bill.date() : QDate());
}

// The grid is switched both ways, but the object box and the search switch are only ever disabled
// here, so a lock set on them elsewhere is not undone when the voucher is not linked.
void LockLinkedVoucher(bool ALinked, QWidget *AGrid, QWidget *AObject, QWidget *ASearchInCard)
{
    AGrid->setEnabled(!ALinked);
    if (ALinked) {
        AObject->setEnabled(false);
        ASearchInCard->setEnabled(false);
    }
}

// The card's own table name wins over the one for its card type. The caller owns the returned
// query and must test it for the end of data, as a card that no longer exists gives no row.
std::unique_ptr<TQorQuery> ReadVoucherObjectCard(TQorConnection &AConnection, const TQorCardDetails &ACard)
{
    const QString table = SqlIdent(ACard.TABLENAME.isEmpty() ? CardTableNames[ACard.CardType].toString() : ACard.TABLENAME);
    return ExecuteOrRaise(AConnection, QStringLiteral("SELECT %1.NAME , %1.CODE , %1.ADDRESS , %1.TAXCODE FROM %1 "
                                                      "WHERE %1.ID = %2")
                                           .arg(table)
                                           .arg(ACard.ID));
}
