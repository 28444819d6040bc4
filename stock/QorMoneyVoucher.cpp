/*
 * Hands the money voucher form's own controls and state to helper functions that do the shared
 * work around loading, checking, saving and printing. A load puts the stored rate into
 * FCurrInfo.RATE and edtRATE together, and a typed rate goes through the same pair. A save notes
 * the copies to print in FPrintAfterCommit, and DoAfterRecord prints them later, once the record
 * is stored. The subclass with an object in its header adds the object row, its settings and the
 * lock of a linked voucher.
 */
#include "stock/QorMoneyVoucher.h"

#include "catalogs/vouchers/QorVoucherRate.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"
#include "stock/QorMoneyVoucherParts.h"

TfrmMoneyVoucher::TfrmMoneyVoucher(QWidget *AParent, TQorInvoiceKind AKind)
    : TfrmCustomInvoice(AParent), FInvoiceKind(AKind)
{
}

TfrmMoneyVoucher::~TfrmMoneyVoucher() = default;

void TfrmMoneyVoucher::SetUpBar(int AFormType, const std::function<void()> &AAfterColumns)
{
    // An empty AAfterColumns is replaced here because the bar calls its callback unchecked, and
    // calling an empty std::function throws.
    SetUpMoneyVoucherBar(
        this, grdTK, AFormType, AAfterColumns ? AAfterColumns : std::function<void()>([this] { LayOutVoucherParts(); }),
        [this](TQorActionPrint AAction) { PrintFromMenu(AAction); }, mnOptions, mnPrints);
}

QString TfrmMoneyVoucher::DrawMoneyVoucherCode(int ANumbering)
{
    // Typed text is returned as it stands; only the auto-code mark draws a number, looked up in
    // the form's own table for the current period.
    return IsAutoCode(edtCODE->text()) ? GetNewVoucherCode(*Connection(), CurrentPeriodID, ANumbering, CardDetails().TABLENAME,
                                                           QString(), QStringLiteral("CODE"), QString(), 8)
                                       : edtCODE->text();
}

TQorDecimal TfrmMoneyVoucher::StoredRate(dac::DataSet &ARow)
{
    // A stored 25000 stays 25000 and a stored 0 becomes 1, since a factor of 0 would wipe out
    // converted amounts.
    const TQorDecimal rate = TQorDecimal::FromVariant(ARow.FieldByName(QStringLiteral("RATE")).Value());
    return rate.IsZero() ? TQorDecimal(1) : rate;
}

void TfrmMoneyVoucher::LoadStoredRate(dac::DataSet &ARow)
{
    FCurrInfo.RATE = StoredRate(ARow);
    edtRATE->setText(VoucherRateText(FCurrInfo.RATE));
}

bool TfrmMoneyVoucher::WriteMoneyVoucherHeader(const QStringList &ASet, TVoucherRecord &ARecord,
                                               const std::function<void()> &ARemember)
{
    // DoChangeHeaderSQL gets the statement by reference, so the form can still alter its text.
    return WriteRecordedHeader(
        *this, SqlIdent(CardDetails().TABLENAME), ASet, ARecord, [this](QString &ASql) { DoChangeHeaderSQL(ASql); }, ARemember);
}

void TfrmMoneyVoucher::TakeCopiesOnSaving(bool AStored)
{
    // Only the count is kept now; AfterCommitPrint uses it.
    FPrintAfterCommit = CopiesOnSaving(*Connection(), TransTypeID, AStored);
}

bool TfrmMoneyVoucher::edtRATEExit()
{
    // Either loading flag counts, so a rate set during a load does not mark the grid as changed.
    return ApplyTypedRate(edtRATE, FCurrInfo, grdTK, IsLoading || FIsLoadData);
}

void TfrmMoneyVoucher::PrintFromMenu(TQorActionPrint AAction)
{
    PrintMoneyVoucherFromMenu(this, AAction, [this](TQorActionPrint APrint, int ACopies) { PrintVoucher(APrint, ACopies); });
}

void TfrmMoneyVoucher::PrintVoucher(TQorActionPrint AAction, int ACopies)
{
    // AddPrintVars runs after the common variables are filled, so an override can replace them as
    // well as add its own.
    TQorReportVars vars = MoneyVoucherVars(this, edtCODE->text(), FInvoiceKind, dedBILLDATE->Value(), AAction, ACopies);
    AddPrintVars(vars);
    PrintMoneyVoucher(vars);
}

bool TfrmMoneyVoucher::DoCheckData()
{
    // The base check comes first; when it fails, the posting check is not run.
    return TfrmCustomInvoice::DoCheckData() &&
           CheckVoucherPostable(*Connection(), TransTypeID, FIsInactive, edtCODE->text(), dedBILLDATE, FOpeningVoucher);
}

void TfrmMoneyVoucher::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // The lines are stored by now, so the dirty mark goes before printing and the base handler
    // run.
    grdTK->SetIsDirty(false);
    AfterCommitPrint();
    TfrmCustomInvoice::DoAfterRecord(ASender, ACardDetails);
}

void TfrmMoneyVoucher::AfterCommitPrint()
{
    // A form without a status box passes an empty status text.
    MoneyVoucherAfterCommit(
        FStatusOnlyShown, cbInvoiceStatus ? cbInvoiceStatus->Text() : QString(), FPrintAfterCommit,
        [this](TQorActionPrint AAction, int ACopies) { PrintVoucher(AAction, ACopies); }, FStatusOnlyLead);
}

void TfrmMoneyVoucher::CheckCanEdit(bool &AllowEdit)
{
    ApproverMayEdit(AllowEdit, IsEdit(), cbInvoiceStatus, CardDetails().RightDetails);
}

void TfrmMoneyVoucher::DoCreateActions()
{
    TfrmCustomInvoice::DoCreateActions();
    AddActivateGridAction(this, grdTK);
}

TfrmObjectMoneyVoucher::~TfrmObjectMoneyVoucher() = default;

void TfrmObjectMoneyVoucher::chbSearchInCardClick()
{
    ShowVoucherObjectChoice(lblObject, chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME);
}

void TfrmObjectMoneyVoucher::LoadObjectVoucherHead(dac::DataSet &ARow)
{
    LoadMoneyVoucherHead(ARow, {chbSearchInCard, memNAME, memOBJECTNAME, edtCODE, edtCODEDOC, dedBILLDATE},
                         [this] { chbSearchInCardClick(); });
}

void TfrmObjectMoneyVoucher::LoadObjectVoucherParties(dac::DataSet &ARow)
{
    const auto text = [&ARow](const QString &AName) { return ARow.FieldByName(AName).AsString(); };
    ebtStockIssue->SQLLookup()->SetID(ARow.FieldByName(QStringLiteral("STOCK_ID")).AsInteger());
    edtTAXCODE->setText(text(QStringLiteral("TAXCODE")));
    memADDRESS->setPlainText(text(QStringLiteral("ADDRESS")));
    edtS_P_PERSON->setText(text(QStringLiteral("S_P_PERSON")));
}

void TfrmObjectMoneyVoucher::LockIfLinked()
{
    // FLinkID must be loaded before this call; its initial 0 means not linked.
    LockLinkedVoucher(FLinkID > 0, grdTK, ebtOBJECT_ID, chbSearchInCard);
}

void TfrmObjectMoneyVoucher::ConnectObjectRow()
{
    connect(edtRATE, &QLineEdit::editingFinished, this, [this] { edtRATEExit(); });
    // toggled also fires when code changes the switch, so loaded settings swap the boxes too.
    connect(chbSearchInCard, &QCheckBox::toggled, this, [this] { chbSearchInCardClick(); });
}

void TfrmObjectMoneyVoucher::LoadObjectVoucherSettings(const QString &ASection, TQorEditBtn *AAccount)
{
    LoadMoneyVoucherSettings(InfoFile.get(), ASection,
                             {edtCODEDOC, dedBILLDATE, AAccount, ebtCURRENCY_ID, chbSearchInCard, ebtStockIssue});
}

void TfrmObjectMoneyVoucher::SaveObjectVoucherSettings(const QString &ASection, TQorEditBtn *AAccount)
{
    // Null stands in the search switch's place because its state is not saved.
    SaveMoneyVoucherSettings(InfoFile.get(), ASection, {edtCODEDOC, dedBILLDATE, AAccount, ebtCURRENCY_ID, nullptr, ebtStockIssue});
}
