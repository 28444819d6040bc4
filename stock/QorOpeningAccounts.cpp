/*
 * Turns the general journal form into the voucher for opening account balances, so most of the
 * code here adjusts steps of TfrmGeneralJournal. Connecting fixes the voucher type, date and rate.
 * DoClear then takes a number for a new voucher, and DoLoadData either fills the form from the
 * stored row or restores the remembered store. The store chosen in the header is shared state: it
 * is kept in the settings file and written to the header row and to the lines. LoadLeadingLines
 * puts account totals read from the database at the top of the grid, while HeaderAssignments,
 * LineExtras and StatusToSave supply the values for saving.
 */
#include "stock/QorOpeningAccounts.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorItemInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorMoneyVoucherParts.h"
#include "util/QorMessageTypes.h"
#include "util/QorMoneyFormat.h"

#include <QLabel>

namespace {

using voucherSql::id;
using voucherSql::quoted;
using namespace MsgType;

// The per-account debit and credit totals of the period's opening balances by object.
const QString kObjectBalances = QStringLiteral(
    "SELECT jd.DEBITACCOUNT_ID AS ID,ac.CODE,ac.NAME\r\n     , sum(jd.AMOUNT) AS DR\r\n     , 0 AS CR\r\nFROM\r\n  "
    "tbljournaldetails jd\r\nINNER JOIN tblinvoiceheader ih\r\nON jd.INVOICEHEADER_ID = ih.ID\r\nINNER JOIN tblaccount "
    "ac\r\nON ac.ID = jd.DEBITACCOUNT_ID\r\nWHERE\r\n  jd.DEBITACCOUNT_ID IS NOT NULL\r\n  AND ih.PERIOD_ID = %1\r\n  AND "
    "ih.TRANSTYPE_ID IN (28, 29, 30, 31, 32, 33)\r\nGROUP BY\r\n  jd.DEBITACCOUNT_ID\r\nUNION ALL\r\nSELECT "
    "jd.CREDITACCOUNT_ID AS ID\r\n     , ac.CODE\r\n     , ac.NAME\r\n     , 0 AS DR\r\n     , sum(jd.AMOUNT) AS CR\r\nFROM\r\n  "
    "tbljournaldetails jd\r\nINNER JOIN tblinvoiceheader ih\r\nON jd.INVOICEHEADER_ID = ih.ID\r\nINNER JOIN tblaccount "
    "ac\r\nON ac.ID = jd.CREDITACCOUNT_ID\r\nWHERE\r\n  jd.CREDITACCOUNT_ID IS NOT NULL\r\n  AND ih.PERIOD_ID = %1\r\n  AND "
    "ih.TRANSTYPE_ID IN (28, 29, 30, 31, 32, 33)\r\nGROUP BY\r\n  jd.CREDITACCOUNT_ID");

} // namespace

TfrmOpeningAccounts::TfrmOpeningAccounts(QWidget *AParent)
    : TfrmGeneralJournal(AParent)
{
    setObjectName(QStringLiteral("frmOpeningAccounts"));
    // The opening balances are in the company's currency, with no form number, series, posting
    // date or status of their own.
    for (QWidget *unused : std::initializer_list<QWidget *>{edtCODEDOC, edtSYMBOL, dedPOSTEDDATE, ebtCURRENCY_ID, edtRATE,
                                                            cbInvoiceStatus})
        unused->hide();
    // The client area is the Qt parent and deletes the box with the form, which is why the
    // destructor has nothing to free.
    ebtStockIssue = new TQorEditBtn(ClientArea());
    ebtStockIssue->setObjectName(QStringLiteral("ebtStockIssue"));
    ebtStockIssue->setGeometry(300, 70, 200, 24);
    ebtStockIssue->SetLabelCaption(QStringLiteral("&Kho/CH:"));
    ebtStockIssue->setToolTip(QStringLiteral("Kho hoặc cửa hàng"));
    lbInvoice->setText(QStringLiteral("TỒN ĐẦU TÀI KHOẢN - CÂN ĐỐI ĐẦU KỲ"));
    lbInvoice->adjustSize();
    // The settings section under which the store is remembered; loading and saving must use the
    // same text, or the last choice is lost.
    ssThisInvoice = QStringLiteral("OPENINGACCOUNTS");
    FsName = QStringLiteral("Tồn đầu tài khoản");
    // The lines computed from the opening balances by object are set apart in grey.
    const auto painter = grdTK->OnGetCellColor;
    // The painter already set on the grid is captured by value and runs first, so its colours
    // still hold for ordinary lines and the grey and italics win on computed ones. Replacing it
    // without the call would drop its colouring. The row is tested as a data row before
    // IsComputedLine sees it.
    grdTK->OnGetCellColor = [this, painter](int ARow, int ACol, QColor &ABackground, QFont &AFont) {
        if (painter)
            painter(ARow, ACol, ABackground, AFont);
        if (grdTK->IsDataRow(ARow) && IsComputedLine(ARow)) {
            ABackground = QColor(0xE4, 0xE4, 0xE4);
            AFont.setItalic(true);
        }
    };
}

TfrmOpeningAccounts::~TfrmOpeningAccounts() = default;

void TfrmOpeningAccounts::DoGetFormInfo()
{
    FormTypeID = 0;
    DefaultColumnIDs = QStringLiteral("1,2,3,4,7,8");
}

bool TfrmOpeningAccounts::DoSetConnectionToCtrls()
{
    // The inherited setup comes first, so the type, title, date and rate set below are the ones
    // that stay.
    TfrmGeneralJournal::DoSetConnectionToCtrls();
    try {
        // Has to be set before DoClear asks for a number, since the number is drawn for this type;
        // DoLoadData replaces it with the type of a stored row.
        TransTypeID = 34;
        setWindowTitle(QStringLiteral("TỒN ĐẦU TÀI KHOẢN - CÂN ĐỐI ĐẦU KỲ"));
        FFirstCaption = windowTitle();
        // Opening balances stand on the day before the period starts.
        dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(-1));
        // For a period starting on 1 January the box shows 31 December, and the user cannot type
        // another date.
        dedBILLDATE->setReadOnly(true);
        // The currency and rate boxes are hidden, so they are reset here to agree with the RATE =
        // 1 that HeaderAssignments writes.
        FCurrInfo = TCurrInfo{};
        edtRATE->setText(QStringLiteral("1"));
        TQorSQLLookup &store = *ebtStockIssue->SQLLookup();
        store.SetConnection(Connection());
        store.SetCardType(ctStock);
        store.SetSQL(StoreLookupSql());
        store.DisplayFieldIndex = 2;
        store.UpdateItemsLater = true;
        store.EnableCheck = true;
        store.SetEnableSQLLookup(true);
        grdTK->SetEndColumn(gjExpenseObject);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmOpeningAccounts::DoClear()
{
    TfrmGeneralJournal::DoClear();
    try {
        // The number is taken as the voucher starts.
        edtCODE->clear();
        // A voucher being edited draws no new number: its box stays empty until DoLoadData puts
        // the stored one in.
        if (!IsEdit() && Connection())
            edtCODE->setText(GetNewVoucherCode(*Connection(), CurrentPeriodID, TransTypeID, CardDetails().TABLENAME, QString(),
                                               QStringLiteral("CODE"), QString(), 8));
        // Built after the number, which it quotes between the brackets; without a number the
        // brackets stay empty.
        memNAME->setPlainText(FsName + QStringLiteral(" Số : [") + edtCODE->text() + u']');
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

void TfrmOpeningAccounts::DoLoadInvoiceInfo()
{
    // The initialiser is positional and Store is the sixth field of TMoneyVoucherSettings; the
    // five nulls leave the other choices unread. A field added before Store would shift the box
    // into the wrong slot.
    LoadMoneyVoucherSettings(InfoFile.get(), ssThisInvoice, {nullptr, nullptr, nullptr, nullptr, nullptr, ebtStockIssue});
}

void TfrmOpeningAccounts::DoSaveInvoiceInfo()
{
    SaveMoneyVoucherSettings(InfoFile.get(), ssThisInvoice, {nullptr, nullptr, nullptr, nullptr, nullptr, ebtStockIssue});
}

// Answers true when a stored voucher was loaded and false when the form starts a new one. The
// settings file is opened before either path because DoLoadInvoiceInfo reads from it.
bool TfrmOpeningAccounts::DoLoadData()
{
    try {
        OpenVoucherSettingsFile(InfoFile);
        if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
            memNAME->setPlainText(FsName + QStringLiteral(" Số : [") + edtCODE->text() + u']');
            DoLoadInvoiceInfo();
            DoGetWidthColumns(grdTK, 0);
            return false;
        }
        dac::DataSet &row = *RowData();
        TransTypeID = row.FieldByName(QStringLiteral("TRANSTYPE_ID")).AsInteger();
        DoGetWidthColumns(grdTK, 0);
        memNAME->setPlainText(row.FieldByName(QStringLiteral("NAME")).AsString());
        edtCODE->setText(row.FieldByName(QStringLiteral("CODE")).AsString());
        const QDateTime bill = row.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
        dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
        FIsInactive = row.FieldByName(QStringLiteral("INACTIVE")).AsInteger() != 0;
        ebtStockIssue->SQLLookup()->SetID(row.FieldByName(QStringLiteral("STOCK_ID")).AsInteger());
        LoadGridData();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Runs on both paths of DoLoadData. The columns are hidden after the inherited widths are applied,
// so that step cannot bring them back into view.
void TfrmOpeningAccounts::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    TfrmGeneralJournal::DoGetWidthColumns(AGrid, AFormType);
    // The invoice reference, goods and note of a journal line are no part of an opening balance.
    for (int column = gjSymbol; column < gjColumnCount; ++column)
        AGrid->setColumnHidden(column, true);
}

bool TfrmOpeningAccounts::DoCheckData()
{
    // Calls the check of TfrmCustomInvoice directly, bypassing any that TfrmGeneralJournal may
    // have. The postable check runs only when that one passes.
    if (!TfrmCustomInvoice::DoCheckData() ||
        !CheckVoucherPostable(*Connection(), TransTypeID, FIsInactive, edtCODE->text(), dedBILLDATE, true))
        return false;
    // Opening balances may differ for a while (they are entered in several vouchers), but never
    // without the user knowing it.
    TQorDecimal debit;
    TQorDecimal credit;
    Totals(debit, credit);
    // The comparison is exact, with no tolerance: a difference of 0.01 already brings up the
    // question.
    if (debit == credit)
        return true;
    // The conversion to double serves the message text alone; the comparison above uses the
    // decimals.
    const auto money = [](const TQorDecimal &AValue) { return FormatMoney(false, AValue.ToDouble()).trimmed(); };
    // The smaller total is taken from the larger, so debits of 450 and credits of 500 are reported
    // as a difference of 50. Any answer but yes stops the save.
    return MsgBox(QStringLiteral("Số dư đầu kỳ đang lệch %1: tổng Nợ %2, tổng Có %3. Bạn vẫn muốn lưu chứng từ này?")
                      .arg(money(debit > credit ? debit - credit : credit - debit), money(debit), money(credit)),
                  kYesNoWarningNoFirst) == kYes;
}

// Writes the computed lines from the first data row down and answers how many there are. The query
// gives debits and credits as separate rows, so an account with 300 debited and 100 credited takes
// two lines and is not netted to 200.
int TfrmOpeningAccounts::LoadLeadingLines()
{
    const auto rows = ExecuteOrRaise(*Connection(), kObjectBalances.arg(CurrentPeriodID));
    int n = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int account = rows->FieldByName(QStringLiteral("ID")).AsInteger();
        // A skipped row does not advance n, so the line numbers and grid rows stay without gaps.
        if (account <= 0)
            continue;
        const int row = grdTK->FixedRows() + n;
        // The grid grows until the target is a data row; with one fixed row, the third line (n =
        // 2) needs row 3.
        while (row > grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + 1);
        const QString code = rows->FieldByName(QStringLiteral("CODE")).AsString();
        grdTK->SetCells(gjLine, row, QString::number(n + 1));
        grdTK->SetCellCardDetails(gjAccount, row,
                                  FoundCard(ctAccount, account, code, rows->FieldByName(QStringLiteral("NAME")).AsString()));
        grdTK->SetCells(gjAccount, row, code);
        TQorItemInfo info;
        // A total has no journal detail of its own, so both detail IDs are -1 instead of a stored
        // ID.
        info.DetailID = info.OldDetailID = -1;
        info.ItemID = info.OldItemID = account;
        grdTK->SetCellData<TQorItemInfo>(gjAccount, row, info);
        grdTK->SetCells(gjName, row, rows->FieldByName(QStringLiteral("NAME")).AsString());
        const TQorDecimal debit = TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("DR")).Value());
        const TQorDecimal credit = TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("CR")).Value());
        // Each query row carries a constant 0 on its other side; that cell is left empty instead
        // of showing a zero.
        if (!debit.IsZero())
            grdTK->SetDecimals(gjDebit, row, debit);
        if (!credit.IsZero())
            grdTK->SetDecimals(gjCredit, row, credit);
        ++n;
    }
    return n;
}

QStringList TfrmOpeningAccounts::HeaderAssignments(const TQorDecimal &ADebit)
{
    // One date at midnight serves as both bill and posting date, since the posting date box is
    // hidden.
    const QString date = DateToSqlStr(QDateTime(dedBILLDATE->Value(), QTime(0, 0)), true);
    const qint64 store = ebtStockIssue->SQLLookup()->ID();
    return {QStringLiteral("CODE = ") + quoted(edtCODE->text()),
            QStringLiteral("BILLDATE = ") + date,
            QStringLiteral("POSTEDDATE = ") + date,
            QStringLiteral("TRANSTYPE_ID = ") + id(TransTypeID),
            QStringLiteral("NAME = ") + quoted(memNAME->toPlainText()),
            QStringLiteral("CURRENCY_ID = ") + id(SessionInfo[lrCurrencyID].toLongLong()),
            QStringLiteral("RATE = 1"),
            QStringLiteral("SCREENTYPE_ID = 12"),
            QStringLiteral("STOCK_ID = ") + id(store),
            QStringLiteral("STOCKISSUE_ID = ") + id(store),
            QStringLiteral("ITEMSAMOUNT = ") + ADebit.ToString()};
}

QStringList TfrmOpeningAccounts::LineExtras(int)
{
    // The row number is ignored: each line takes the store of the header, in the same two columns
    // HeaderAssignments fills.
    const QString store = id(ebtStockIssue->SQLLookup()->ID());
    return {QStringLiteral("STOCK_ID = ") + store, QStringLiteral("STOCKISSUE_ID = ") + store};
}

int TfrmOpeningAccounts::StatusToSave()
{
    // While approval is on, only an approver's opening balances count at once.
    return !SessionFlag(lrApproveTrans) || CanApprove(CardDetails()) ? tsApproved : tsWaiting;
}
