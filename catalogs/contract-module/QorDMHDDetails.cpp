/*
 * Edits a contract together with its appendix rows: contractKind describes the fields for the base
 * card, and the constructor adds the grid page. Amounts flow one way, from the grid through
 * UpdateAppendixTotals into the appendix value and the contract's total, while a change of the
 * contract value recomputes the total alone. The type sets FLoaiHD_GK, which selects the party
 * boxes shown and checked. DoLoadData must store the opened code in FOldHD before LoadAppendices
 * runs, and DoRecordData later deletes the old appendices by it. Rates are multiplied by 100 on
 * loading and divided by 100 on saving.
 */
#include "catalogs/contract-module/QorDMHDDetails.h"
#include "util/QorFormat.h"

#include "catalogs/contract-module/QorModuleCatalogs.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSideButtons.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "platform/dac/DataSet.h"
#include "shell/QorTransStamps.h"
#include "util/SqlGuards.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using K = TQorFieldKind;
using F = TQorValueForm;

// Data rows only; the grid is given one more for its header, 12 in all.
constexpr int kContractDesignedRows = 11;
const QStringList kContractSupplierParties = {QStringLiteral("edtMA_NCC"), QStringLiteral("edtMA_NHANVIEN")};
const QString kContractCustomer = QStringLiteral("edtMA_KH");

TQorCardField dmhdPlain(const char *AColumn, const char *AName, const QString &ALabel, K AKind, F AForm)
{
    return ModuleField(AColumn, AName, ALabel, AKind, AForm);
}

TQorCardField money(const char *AColumn, const char *AName, const QString &ALabel)
{
    return dmhdPlain(AColumn, AName, ALabel, K::Number, F::Number);
}

// Whole months: the value is saved in integer form and the box takes no decimals, with the unit
// shown as placeholder, hint and suffix.
TQorCardField months(const char *AColumn, const char *AName, const QString &ALabel)
{
    TQorCardField f = dmhdPlain(AColumn, AName, ALabel, K::Number, F::Integer);
    f.Decimals = 0;
    f.Placeholder = f.Hint = QStringLiteral("Tháng");
    f.Suffix = QStringLiteral("(tháng)");
    return f;
}

TQorModuleCardKind contractKind()
{
    TQorCardField number = dmhdPlain("HOP_DONG", "memHOP_DONG", QStringLiteral("Mã HĐ (*):"), K::Edit, F::UpperText);
    number.Required = true;
    // The type is saved as its text, unlike the status below, which is saved as an ID. That is why
    // loading finds it again by name.
    TQorCardField type = dmhdPlain("LOAI_HD", "edtLOAI_HD", QStringLiteral("Loại HĐ (*):"), K::Lookup, F::NullableText);
    type.LookupType = ctContractCat;
    type.Required = type.KeepOnClear = true;
    TQorCardField signedOn = dmhdPlain("NGAY_KY", "dedNGAY_KY", QStringLiteral("Ngày ký:"), K::Date, F::DateTime);
    signedOn.KeepOnClear = true;
    TQorCardField appendices = money("GT_PL", "edtGT_PL", QStringLiteral("Giá trị phụ lục:"));
    appendices.Hint = QStringLiteral("CTRL+ENTER: Thêm phụ lục");
    TQorCardField status = dmhdPlain("STATUS_ID", "ebtSTATUS_ID", QStringLiteral("Trạng thái:"), K::Lookup, F::Id);
    status.LookupTable = QStringLiteral("tblcontractstatus");
    status.LookupSQL = QStringLiteral("SELECT ID, NAME FROM tblcontractstatus ORDER BY ID");
    status.Required = status.KeepOnClear = true;
    status.Preset = 1;

    TQorCardDescription d;
    d.Caption = QStringLiteral("CHI TIẾT HỢP ĐỒNG");
    d.Table = QStringLiteral("dmhd");
    d.Stamp = TQorStampRule::None;
    d.Code = TQorCodeRule::None;
    d.Copy = TQorCopyRule::None;
    d.ActiveControl = number.Name;
    d.Fields = {number,
                dmhdPlain("TEN_HD", "memTEN_HD", QStringLiteral("Tên HĐ:"), K::Memo, F::NullableText),
                type,
                signedOn,
                ModuleCodeLookup("MA_DA", "edtMA_DA", QStringLiteral("Mã DA:"), "dmda", 232, "MA_DA", true, true),
                ModuleCodeLookup("MA_CT", "edtMA_CT", QStringLiteral("Mã GTXL:"), "dmct", 235, "MA_CT", true, true),
                months("TG_TC", "edtTG_TC", QStringLiteral("Thời gian TC:")),
                months("TG_BH", "edtTG_BH", QStringLiteral("Thời gian BH:")),
                money("GT_HD", "edtGT_HD", QStringLiteral("Giá trị HĐ:")),
                appendices,
                money("TONG_GTHD", "edtTONG_GTHD", QStringLiteral("Tổng giá trị HĐ:")),
                money("TL_BH", "edtTL_BH", QStringLiteral("Tỷ lệ BH (%):")),
                money("TL_TU", "edtTL_TU", QStringLiteral("Tỷ lệ TU (%):")),
                money("TL_KTTU", "edtTL_KTTU", QStringLiteral("Tỷ lệ KTTU (%):")),
                money("TL_TG", "edtTL_TG", QStringLiteral("Tỷ lệ TG (%):")),
                money("TL_TT", "edtTL_TT", QStringLiteral("Tỷ lệ TT (%)::")),
                ModuleCodeLookup("MA_KH", "edtMA_KH", QStringLiteral("Mã KH:"), "dmkh", 236, "MA_KH"),
                ModuleCodeLookup("MA_NCC", "edtMA_NCC", QStringLiteral("Mã NCC:"), "dmnb", 237, "MA_NCC"),
                ModuleCodeLookup("MA_NHANVIEN", "edtMA_NHANVIEN", QStringLiteral("Mã nhân viên:"), "dmcbnv", 231, "MA_CBNV"),
                status,
                dmhdPlain("NOTE", "memNOTE", QStringLiteral("Ghi chú:"), K::Memo, F::NullableText)};
    d.Pages = {{QStringLiteral("tstPL"), QStringLiteral("PHỤ LỤC HỢP ĐỒNG")}};
    // The prefix is fixed here, whereas the entry card takes its prefix from the chosen operation.
    TQorModuleCardRules r;
    r.CodeControl = number.Name;
    r.CodeColumn = QStringLiteral("HOP_DONG");
    r.CodePrefix = QStringLiteral("HD");
    return {d, r};
}

// Written with the marks the boxes are read back with: the totals are saved from their boxes.
QString moneyText(const TQorDecimal &AValue)
{
    // Two decimals are written. Money reads such text back through TypedNumberText, so the two
    // must agree on the number marks.
    return TypedNumber(AValue.ToDouble(), 2);
}

} // namespace

TfrmDMHDDetails::TfrmDMHDDetails(QWidget *AParent)
    : TfrmModuleCard(AParent, contractKind())
{
    // Tab 0 is the profile page with the contract's fields; the appendix page declared in
    // contractKind follows it as tab 1, the index ShowAppendices uses.
    Pages()->setTabText(0, QStringLiteral("HỢP ĐỒNG"));
    // Both values are computed from the grid and the contract value, so anything typed into them
    // would be overwritten by the next recalculation.
    for (const char *name : {"edtGT_PL", "edtTONG_GTHD"})
        Edit(QString::fromLatin1(name))->setReadOnly(true);
    // The customer is made on the row of the supplier, whom it replaces.
    ShareRow(QStringLiteral("edtMA_KH"), QStringLiteral("edtMA_NCC"));
    BuildAppendixPage();
    // The found flag is ignored: the side is worked out from the text in the box, whether or not
    // the lookup matched it.
    Edit(QStringLiteral("edtLOAI_HD"))->OnFound = [this](QObject *, bool) { edtLOAI_HDFound(); };
    // textChanged also fires when the program sets the text, so the total follows during loading
    // and clearing as well as during typing.
    connect(Edit(QStringLiteral("edtGT_HD")), &QLineEdit::textChanged, this, [this] { edtGT_HDChange(); });
    Edit(QStringLiteral("edtGT_PL"))->installEventFilter(this);
    // The button beside the appendix value opens the appendix page.
    cmdAddPL = new QPushButton(QStringLiteral("..."), ProfilePage());
    cmdAddPL->setObjectName(QStringLiteral("cmdAddPL"));
    cmdAddPL->setToolTip(QStringLiteral("Thêm phụ lục"));
    // Read after the base constructor and ShareRow have placed the boxes. QRect::right() is the
    // last column inside the box, so a box at x 100 with width 200 gives 299 and the button starts
    // at 305.
    const QRect value = Edit(QStringLiteral("edtGT_PL"))->geometry();
    cmdAddPL->setGeometry(value.right() + 6, value.top(), 28, value.height());
    connect(cmdAddPL, &QPushButton::clicked, this, [this] { ShowAppendices(); });
}

// Builds the grid, its two buttons and the sum box below. DoClear, LoadAppendices and the totals
// use these widgets without a null check, so the constructor has to call this before any of them
// can run.
void TfrmDMHDDetails::BuildAppendixPage()
{
    QWidget *page = Page(QStringLiteral("tstPL"));
    auto *box = new QWidget(page);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    grdExpense = new TQorItemsGrid(box);
    grdExpense->setObjectName(QStringLiteral("grdExpense"));
    grdExpense->SetAutoChangeRowCount(false);
    grdExpense->SetColCount(3);
    grdExpense->SetRowCount(kContractDesignedRows + 1);
    grdExpense->SetFixedRows(1);
    grdExpense->SetCells(colNo, 0, QStringLiteral("STT"));
    grdExpense->SetCells(colContent, 0, QStringLiteral("NỘI DUNG PHỤ LỤC"));
    grdExpense->SetCells(colAmount, 0, QStringLiteral("SỐ TIỀN"));
    grdExpense->SetColWidths(colNo, 41);
    grdExpense->SetColWidths(colContent, 477);
    grdExpense->SetColWidths(colAmount, 185);
    // The row number is not typed: LoadAppendices writes it and ReOrderValue renews it after a
    // deletion.
    grdExpense->FDisableCols.set(colNo);
    grdExpense->FFloatCols.set(colAmount);
    grdExpense->SetFloatFormat(QStringLiteral("%2.2n"));
    grdExpense->SetOrderColumn(colNo);
    grdExpense->SetKeyColumn(colContent);
    grdExpense->SetBeginColumn(colContent);
    grdExpense->SetEndColumn(colAmount);
    // The cell's position is ignored, because the whole amount column is summed again after each
    // edit.
    grdExpense->OnEditCellDone = [this](int, int) { UpdateAppendixTotals(); };
    // The row numbers keep their width.
    grdExpense->horizontalHeader()->setSectionResizeMode(colNo, QHeaderView::Fixed);
    row->addWidget(grdExpense, 1);
    const QList<QPushButton *> buttons =
        AddSideButtons(this, row, {{"cmdAdd", QStringLiteral("+"), QStringLiteral("Thêm")},
                                   {"cmdDel", QStringLiteral("-"), QStringLiteral("Xóa")}});
    // The buttons are taken by index, in the order of the list passed above.
    cmdAdd = buttons[0];
    cmdDel = buttons[1];
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Guarded([this] { cmdAddClick(); }); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { Guarded([this] { cmdDelClick(); }); });
    // The width is the three columns plus 60, 763 in all; the height is 24 for each of 12 rows
    // plus 30, which makes 318. A changed column width above has to be changed here too.
    box->setGeometry(12, 12, 41 + 477 + 185 + 60, 24 * (kContractDesignedRows + 1) + 30);

    edtTotalPayment = new TQorEdit(page);
    edtTotalPayment->setObjectName(QStringLiteral("edtTotalPayment"));
    edtTotalPayment->SetLabelCaption(QStringLiteral("Cộng giá trị phụ lục:"));
    edtTotalPayment->setReadOnly(true);
    edtTotalPayment->setAlignment(Qt::AlignRight);
    // The left edge is 12 + 41 + 477 + 2 = 532. The amount column starts at about 530, so the sum
    // stands under it with the same width of 185.
    edtTotalPayment->setGeometry(12 + 41 + 477 + 2, box->geometry().bottom() + 8, 185, 24);
    // The card is only ever widened here, to at least 763 + 40 = 803, so that the grid fits.
    resize(qMax(width(), box->width() + 40), height());
}

// The column's prefix alone marks a rate; TL_BH, TL_TU, TL_KTTU, TL_TG and TL_TT match. A new
// column starting with TL_ would be scaled on loading and saving without further code.
bool TfrmDMHDDetails::IsRate(const TQorCardField &AField)
{
    return AField.Column.startsWith(QLatin1String("TL_"));
}

void TfrmDMHDDetails::SetMoney(const QString &AName, const TQorDecimal &AValue)
{
    Edit(AName)->setText(moneyText(AValue));
}

// Text that cannot be read as a number, such as a half-typed amount, yields a default decimal and
// no error. This matters because edtGT_HDChange runs on each change of the text.
TQorDecimal TfrmDMHDDetails::Money(const QString &AName) const
{
    TQorDecimal value;
    return TQorDecimal::TryParse(TypedNumberText(Edit(AName)->text()), value) ? value : TQorDecimal();
}

bool TfrmDMHDDetails::DoSetConnectionToCtrls()
{
    TfrmModuleCard::DoSetConnectionToCtrls();
    // The command's approval right also lets the user change a contract others made.
    CheckApprovalAndRight = true;
    // The type is matched by its name: no code column is used, the second column is shown, and
    // NAME serves as the code field.
    TQorSQLLookup *type = Edit(QStringLiteral("edtLOAI_HD"))->SQLLookup();
    type->CodeFieldIndex = -1;
    type->DisplayFieldIndex = 1;
    type->CardDetails.FIELD_CODE_NAME = QStringLiteral("NAME");
    type->UpdateItemsLater = true;
    type->SetEnableSQLLookup(false);
    for (const TQorCardField &field : Description().Fields) {
        if (!IsCodeLookup(field))
            continue;
        TQorSQLLookup *lookup = Edit(field.Name)->SQLLookup();
        // The status is left out, so its lookup keeps its own code field and is not switched off.
        if (field.Name != QLatin1String("ebtSTATUS_ID")) {
            // Takes the third word of the lookup's query as the code column: "SELECT ID, MA_NV AS
            // CODE" splits at the spaces into SELECT, "ID," and MA_NV. This holds only while the
            // queries keep that word order and spacing.
            lookup->CardDetails.FIELD_CODE_NAME = field.LookupSQL.section(u' ', 2, 2);
            lookup->UpdateItemsLater = true;
            lookup->SetEnableSQLLookup(false);
        }
    }
    Edit(QStringLiteral("edtMA_NHANVIEN"))->SQLLookup()->CardDetails.FIELD_ID_NAME = QStringLiteral("ID");
    Edit(QStringLiteral("ebtSTATUS_ID"))->SQLLookup()->CardDetails.CardListCaption = QStringLiteral("TRẠNG THÁI HỢP ĐỒNG");
    // A new contract starts as type GK, which belongs to the supplier side, so the flag is set to
    // match.
    type->SetCODE(QStringLiteral("GK"));
    FLoaiHD_GK = true;
    Control(QStringLiteral("ebtSTATUS_ID"))->setEnabled(CanApprove(CardDetails()));
    grdExpense->FDisableCols.set(colNo);
    grdExpense->SetEndColumn(grdExpense->ColCount());
    ControlAs<TQorDateEdit>(QStringLiteral("dedNGAY_KY"))->SetValue(QDate::currentDate());
    return true;
}

// Called by the lookup and also directly by DoLoadData. The flag set here is read again by
// DoCheckEmpty, so the boxes shown and the party required stay in step.
void TfrmDMHDDetails::edtLOAI_HDFound()
{
    FLoaiHD_GK = IsSupplierSideType(Edit(QStringLiteral("edtLOAI_HD"))->text());
    ShowSide(FLoaiHD_GK, kContractSupplierParties, kContractCustomer);
}

// Nothing is consumed here: after opening the page the event still goes on to the base class.
bool TfrmDMHDDetails::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == Control(QStringLiteral("edtGT_PL"))) {
        if (AEvent->type() == QEvent::MouseButtonDblClick)
            ShowAppendices();
        if (AEvent->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(AEvent);
            // Return is the main key and Enter the one on the keypad. Ctrl must still be down when
            // the key comes up; letting go of Ctrl first does not open the page.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers().testFlag(Qt::ControlModifier))
                ShowAppendices();
        }
    }
    return TfrmModuleCard::eventFilter(AWatched, AEvent);
}

void TfrmDMHDDetails::edtGT_HDChange()
{
    SetMoney(QStringLiteral("edtTONG_GTHD"), Money(QStringLiteral("edtGT_PL")) + Money(QStringLiteral("edtGT_HD")));
}

void TfrmDMHDDetails::UpdateAppendixTotals()
{
    TQorDecimal sum;
    // Row 0 is the header. Blank amounts are passed over and not read as numbers.
    for (int row = 1; row < grdExpense->RowCount(); ++row)
        if (!grdExpense->Cells(colAmount, row).trimmed().isEmpty())
            sum += grdExpense->Decimals(colAmount, row);
    edtTotalPayment->setText(moneyText(sum));
    SetMoney(QStringLiteral("edtGT_PL"), sum);
    // The total is set here because a change of the appendix value does not trigger
    // edtGT_HDChange. With a contract value of 100 and appendices of 30 and 20, the appendix value
    // becomes 50 and the total 150.
    SetMoney(QStringLiteral("edtTONG_GTHD"), Money(QStringLiteral("edtGT_HD")) + sum);
}

void TfrmDMHDDetails::ShowAppendices()
{
    Pages()->setCurrentIndex(1);
}

void TfrmDMHDDetails::cmdAddClick()
{
    grdExpense->SetRowCount(grdExpense->RowCount() + 1);
}

void TfrmDMHDDetails::cmdDelClick()
{
    // The IsDataRow check keeps the header in place when it is part of the selection.
    grdExpense->DoEnumGridSelectedRows([](TQorStringGrid *AGrid, int ARow, bool) {
        if (AGrid->IsDataRow(ARow))
            AGrid->RemoveRows(ARow, 1);
    });
    // Removing rows leaves gaps in the numbers and is not a cell edit, so both the numbering and
    // the totals are renewed by hand.
    grdExpense->ReOrderValue();
    UpdateAppendixTotals();
}

// Finds the rows by FOldHD, so DoLoadData has to set that first. The grid is emptied even when
// there is no connection.
void TfrmDMHDDetails::LoadAppendices()
{
    grdExpense->ClearNormalCells();
    if (!Connection())
        return;
    auto rows = ExecuteOrRaise(*Connection(),
                               QStringLiteral("select %1.ID, %1.TEN_PL AS NAME, %1.GT_PL AS AMOUNT from %1  where "
                                              "HOP_DONG = '%2' order by %1.ID")
                                   .arg(QStringLiteral("dmpl"), SqlEscape(FOldHD)));
    const int count = rows->RecordCount();
    // The grid grows but does not shrink: 15 appendices need 16 rows with the header, while 4
    // leave the 12 designed rows, the rest blank. Blank rows are passed over when saving.
    if (grdExpense->RowCount() - 1 < count)
        grdExpense->SetRowCount(count + 1);
    int row = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        ++row;
        grdExpense->SetCells(colNo, row, QString::number(row));
        grdExpense->SetCells(colContent, row, rows->FieldByName(QStringLiteral("NAME")).AsString());
        grdExpense->SetDecimals(colAmount, row,
                                TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("AMOUNT")).Value()));
    }
    UpdateAppendixTotals();
}

void TfrmDMHDDetails::DoClear()
{
    TfrmModuleCard::DoClear();
    // The grid and its sum are not among the described fields, so they are emptied here, after
    // which the totals are computed from the empty grid.
    grdExpense->ClearNormalCells();
    UpdateAppendixTotals();
}

// A new contract has no stored row, so nothing is loaded and false is returned.
bool TfrmDMHDDetails::DoLoadData()
{
    if (!IsEdit())
        return false;
    dac::DataSet *row = RowData();
    // Kept apart from the box because the user may change the code while editing; the stored
    // appendices are still found under this one.
    FOldHD = row->FieldByName(QStringLiteral("HOP_DONG")).AsString().toUpper();
    TfrmModuleCard::DoLoadData();
    Edit(QStringLiteral("memHOP_DONG"))->setText(FOldHD);
    // The type is found by its name; finding it sets the side.
    SetLookupCode(QStringLiteral("edtLOAI_HD"), row->FieldByName(QStringLiteral("LOAI_HD")).AsString());
    // Called directly as well, so the side matches the loaded type even if setting the lookup did
    // not report a find.
    edtLOAI_HDFound();
    // The box names are the column names with "edt" in front, so a renamed control has to keep
    // that pattern.
    for (const char *side : {"MA_KH", "MA_NCC", "MA_NHANVIEN"})
        SetLookupCode(QStringLiteral("edt") + QLatin1String(side), row->FieldByName(QLatin1String(side)).AsString());
    // Has to follow the base's loading so that the percentage is what remains in the box: a stored
    // 0.05 is shown as 5.
    for (const TQorCardField &field : Description().Fields)
        if (IsRate(field))
            SetMoney(field.Name, TQorDecimal::Mul(TQorDecimal::FromVariant(row->FieldByName(field.Column).Value()), 100));
    LoadAppendices();
    return true;
}

// The counterpart of the scaling in DoLoadData: 5 in the box goes into the statement as 0.05.
// Fields that are not rates take the base's value.
QString TfrmDMHDDetails::ModuleValue(const TQorCardField &AField) const
{
    if (!IsRate(AField))
        return TfrmModuleCard::ModuleValue(AField);
    const TQorDecimal percent = TQorDecimal::Parse(SqlNumberText(Edit(AField.Name)->text(), AField.Label));
    return TQorDecimal::Div(percent, 100).ToString();
}

bool TfrmDMHDDetails::DoRecordData()
{
    TQorConnection *cnn = Connection();
    // The contract is written first; if that fails, the stored appendices are left untouched.
    if (!RunStatement(BuildModuleStatement()))
        return false;
    // The deletion uses the code as it was opened, the insertion below the code now in the box.
    // Renaming HD1 to HD2 thus removes the rows of HD1 and writes those of the grid under HD2.
    if (IsEdit())
        cnn->ExecuteDirect(QStringLiteral("DELETE FROM `dmpl`  WHERE HOP_DONG = '") + SqlEscape(FOldHD) +
                           QStringLiteral("'"));
    const QString number = SqlEscape(Edit(QStringLiteral("memHOP_DONG"))->text().toUpper());
    QStringList groups;
    for (int row = 1; row < grdExpense->RowCount(); ++row) {
        const QString content = grdExpense->Cells(colContent, row);
        // A row needs both a text and an amount other than zero. Any other row is not written, and
        // as the old rows are already deleted, it is gone when the contract is opened again.
        if (content.isEmpty() || grdExpense->Cells(colAmount, row).trimmed().isEmpty())
            continue;
        const TQorDecimal amount = grdExpense->Decimals(colAmount, row);
        if (amount.IsZero())
            continue;
        // All three values are put in by one arg() call, which replaces the marks in a single
        // pass, so a "%3" inside the appendix text stays as typed.
        groups << QStringLiteral("('%1','%2',%3)").arg(number, SqlEscape(content), amount.ToString());
    }
    // Without a filled row there is no statement to send: an INSERT with an empty VALUES list
    // would be a syntax error.
    if (!groups.isEmpty())
        cnn->ExecuteDirect(QStringLiteral("INSERT INTO dmpl  (HOP_DONG,TEN_PL,GT_PL) VALUES ") + groups.join(u',') +
                           QStringLiteral(";"));
    return true;
}

bool TfrmDMHDDetails::DoCheckEmpty()
{
    // The three parties are optional in the description, as the type decides between supplier or
    // employee and customer; PartyMissing applies that choice once the base check has passed.
    return TfrmModuleCard::DoCheckEmpty() || PartyMissing(FLoaiHD_GK, kContractSupplierParties, kContractCustomer);
}
