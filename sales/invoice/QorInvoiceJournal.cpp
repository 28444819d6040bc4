// The invoice's journal lines: row amounts and header amounts, as a difference on a stored voucher.
#include "sales/invoice/QorInvoiceJournal.h"

#include "sales/invoice/QorPurchaseInvoice.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorCheckBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"

namespace {

using voucherSql::id;

// The row amount columns in the order their journal lines are written.
constexpr int kJournalRowColumns[] = {icAmount, icImportTaxAmount, icExciseTax, icEnvironmentTax, icInsurance,
                                      icTaxAmount, icTransport, icOtherCosts};

// The amount is written without its sign. A negative one shows instead in the swapped debit and
// credit accounts, which the callers see to, and in the -1 written to ABS: -250 goes out as 250.
QString journalAmountText(TQorDecimal AValue)
{
    return (AValue.Sign() < 0 ? -AValue : AValue).ToString();
}

// The account VAT on imports is owed on, to customs.
int importVatAccount(TQorConnection &AConnection)
{
    // If several accounts carry the code, the one with the lowest ID is taken, so that repeated
    // saves post to the same account.
    const QVariant account =
        GetSqlValue(AConnection, QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '33312' ORDER BY ID LIMIT 1"));
    // An exception here keeps the caller from composing a VAT line that has no account on its
    // credit side.
    if (!account.isValid() || account.isNull())
        throw qor::Error(QStringLiteral("Không có tài khoản 33312 \"Thuế GTGT hàng nhập khẩu\" để ghi thuế GTGT của hàng "
                                        "nhập khẩu. Bạn hãy thêm tài khoản này vào danh mục tài khoản."));
    return account.toInt();
}

// The cell as it stands, with no conversion to the book currency: it serves the discount
// percentage, which an exchange rate must not touch.
QString journalCellNumber(const TfrmPurchaseInvoice &AForm, int ACol, int ARow)
{
    return AForm.Cell(ACol, ARow).ToString();
}

// A money cell of the row in the book currency.
QString journalCellMoney(const TfrmPurchaseInvoice &AForm, int ACol, int ARow)
{
    return AForm.InBook(AForm.Cell(ACol, ARow)).ToString();
}

} // namespace

// The number stored as SERVICE_ID for a row's column, or 0 for a column without a journal line.
// Together with the line's id it is the key by which AddRow updates and deletes stored lines, so a
// changed number would no longer find them.
int TfrmPurchaseInvoice::GetServiceID(int ACol)
{
    switch (ACol) {
    case icAmount: return 10;
    case icImportTaxAmount: return 6;
    case icExciseTax: return 9;
    case icEnvironmentTax: return 3;
    case icInsurance: return 1;
    case icTaxAmount: return 5;
    case icTransport: return 2;
    case icOtherCosts: return 4;
    default: return 0;
    }
}

int TfrmPurchaseInvoice::ImportVatAccount() const
{
    return importVatAccount(*Connection());
}

// Works in two ways. With AServiceID above 0 the accounts are those of a header amount, and ARow
// and ACol are not looked at; otherwise they follow from the row's goods and the column. The
// accounts are meant for a positive amount: callers swap them for a negative one.
void TfrmPurchaseInvoice::GetJournalAccounts(int ARow, int ACol, int AServiceID, int &ADebit, int &ACredit) const
{
    const int pay = FPaymentAccountID;
    if (AServiceID > 0) {
        // Kind 12 moves money between the form's two payment accounts, so no service accounts are
        // looked up; a sale runs the opposite way to a purchase.
        if (AServiceID == 12) {
            ADebit = FKind.IsPurchase ? FPaymentAccountID : FPaymentAccountID2;
            ACredit = FKind.IsPurchase ? FPaymentAccountID2 : FPaymentAccountID;
            return;
        }
        int purchase = 0;
        int sale = 0;
        GetServiceAccounts(*Connection(), AServiceID, purchase, sale);
        if (FKind.IsPurchase) {
            ADebit = purchase;
            ACredit = pay;
        } else {
            ADebit = pay;
            ACredit = sale;
        }
        return;
    }
    // A row without item info reads from an empty record, so the cases below need no null test.
    const TQorItemInfo *info = LineInfo(ARow);
    const TQorItemInfo none;
    const TQorItemInfo &i = info ? *info : none;
    const int debit = CardID(icDebit, ARow);
    const int credit = CardID(icCredit, ARow);
    ADebit = ACredit = 0;
    if (FKind.IsPurchase) {
        switch (ACol) {
        // Both accounts stay 0: AddRow writes no goods amount line for a purchase.
        case icAmount: break;
        case icImportTaxAmount: ADebit = debit; ACredit = i.ImportTax.PURCHASEACCOUNT_ID; break;
        case icExciseTax: ADebit = debit; ACredit = i.ExciseTax.PURCHASEACCOUNT_ID; break;
        // On an import line the VAT is owed to customs, not to the supplier, so the credit leaves
        // the payment account.
        case icTaxAmount: ADebit = i.Tax.PURCHASEACCOUNT_ID; ACredit = ImportLine(ARow) ? ImportVatAccount() : pay; break;
        default: ADebit = debit; ACredit = pay; break;
        }
    } else {
        // Goods a customer brings back are revenue's deduction: their sales-return account
        // (531) takes the debit where the goods card names one.
        const bool comesBack = Cell(icAmount, ARow).Sign() < 0 && i.SalesReturnAccountID > 0;
        switch (ACol) {
        // The return account is put on the credit side because the amount is negative here: AddRow
        // then swaps the pair, and it ends up as the debit.
        case icAmount: ADebit = debit; ACredit = comesBack ? i.SalesReturnAccountID : credit; break;
        case icImportTaxAmount: ADebit = pay; ACredit = i.ImportTax.SALEACCOUNT_ID; break;
        case icExciseTax: ADebit = pay; ACredit = i.ExciseTax.SALEACCOUNT_ID; break;
        case icTaxAmount: ADebit = pay; ACredit = i.Tax.SALEACCOUNT_ID; break;
        default: ADebit = pay; ACredit = credit; break;
        }
    }
}

// The amount KeepJournalAmounts noted for the line, or zero when the line or column was not noted.
// AddRow takes zero to mean that no journal line is stored.
TQorDecimal TfrmPurchaseInvoice::OldJournalAmount(int ADetailID, int ACol) const
{
    return FOldJournal.value(ADetailID).value(ACol);
}

// The choice of an import tax on the line decides, not its amount: a line whose import tax comes
// to 0 still counts as an import.
bool TfrmPurchaseInvoice::ImportLine(int ARow) const
{
    return FKind.IsPurchase && !FIsService && CardID(icImportTax, ARow) > 0;
}

// The VAT a line posts, in the book currency. An import line in a foreign currency has it worked
// out afresh from the converted amounts, because converting the VAT cell would multiply its
// rounding by the exchange rate. Other lines, and those without item info or a chosen tax, just
// convert the cell.
TQorDecimal TfrmPurchaseInvoice::TaxInBook(int ARow) const
{
    const TQorItemInfo *info = LineInfo(ARow);
    if (!ImportLine(ARow) || BookRate() == TQorDecimal(1) || !info || CardID(icTax, ARow) <= 0)
        return InBook(Cell(icTaxAmount, ARow));
    // The tax base is the amount plus import and excise tax, less the line's share of the header
    // discount. With a rate of 25,000, an amount of 100.05 and 10% VAT, the base is 2,501,250 and
    // the tax 250,125; a cell rounded to 10.01 would have converted to 250,250.
    const TQorDecimal customsValue = InBook(Cell(icAmount, ARow)) + InBook(Cell(icImportTaxAmount, ARow)) +
                                     InBook(Cell(icExciseTax, ARow)) - InBook(HeaderDiscountShare(ARow));
    return RoundDecimal(TQorDecimal::MulDiv(customsValue, TQorDecimal::FromDouble(info->Tax.RATE), 100),
                        SessionInfo[lrCurrencyDecimals].toInt());
}

// Header VAT that agrees with what the lines post. It starts from the converted total and, for
// each import line, replaces the converted cell with TaxInBook: 250,250 + (250,125 - 250,250)
// gives 250,125. Without this the header and the journal lines would differ by the rounding.
TQorDecimal TfrmPurchaseInvoice::HeaderTaxInBook() const
{
    TQorDecimal tax = InBook(Amount(edtTax));
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row) && ImportLine(row))
            tax += TaxInBook(row) - InBook(Cell(icTaxAmount, row));
    return tax;
}

// While this is false CostDiscountInBook gives zero for every row, and AddGoodsDiscount therefore
// writes nothing.
bool TfrmPurchaseInvoice::GoodsDiscountOnCost() const
{
    // Only where the invoice brings its goods in itself: goods received later on a receipt of
    // their own come in at that receipt's price.
    return FKind.IsPurchase && !FIsService && GoodsInvoice() && SessionFlag(lrImportIssueAuto);
}

// The row's part of the header discount, in proportion to its amount. Shares are rounded, and the
// last line with an amount takes the rest, so that they add up exactly: 100 over three equal lines
// without decimals gives 33, 33 and 34.
TQorDecimal TfrmPurchaseInvoice::CostDiscountInBook(int ARow) const
{
    if (!GoodsDiscountOnCost())
        return {};
    // A return's lines each take back their own purchase's share.
    if (TakesSourceShares())
        return InBook(SourceDiscountShare(ARow));
    const TQorDecimal discount = InBook(Amount(edtDISCOUNTING));
    if (discount.IsZero() || !LineFilled(ARow))
        return {};
    const TQorDecimal amounts = LineAmounts();
    // Guards the division below. Lines whose amounts cancel out get no share at all.
    if (amounts.IsZero())
        return {};
    const int decimals = SessionInfo[lrCurrencyDecimals].toInt();
    const auto share = [&](int ARowOf) {
        return RoundDecimal(TQorDecimal::MulDiv(discount, Cell(icAmount, ARowOf), amounts), decimals);
    };
    // The rest must fall on a line with an amount; a filled line at zero would otherwise be given
    // a discount on goods worth nothing.
    int last = -1;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row) && !Cell(icAmount, row).IsZero())
            last = row;
    if (ARow != last)
        return share(ARow);
    TQorDecimal others;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (row != last && LineFilled(row))
            others += share(row);
    return discount - others;
}

// FSavedLineIDs is asked first, then the id the row was loaded with. The result is 0 when the row
// has neither.
qint64 TfrmPurchaseInvoice::SavedLineID(int ARow) const
{
    for (const auto &[row, lineID] : FSavedLineIDs)
        if (row == ARow)
            return lineID;
    const TQorItemInfo *info = LineInfo(ARow);
    return info && info->DetailID > 0 ? info->DetailID : 0;
}

// ------------------------------------------------------------------------------------------------

TInvoiceJournalWriter::TInvoiceJournalWriter(TfrmPurchaseInvoice &AForm, TQorConnection &AConnection,
                                             qint64 AInvoiceID, bool ANew)
    : FForm(AForm), FConnection(AConnection), FInvoiceID(AInvoiceID), FNew(ANew), FService(AForm.IsService())
{
}

// Builds one VALUES tuple for Flush. Values are matched to columns by position alone, so any
// change here needs the same change in both column lists there. ARow 0 stands for a header amount,
// whose row fields go in as NULL or 0.
QString TInvoiceJournalWriter::Tuple(int ARow, qint64 AHeaderID, qint64 ALineID, int ADebit, int ACredit,
                                     TQorDecimal AAmount, int AKind, int ALine, int ATaxID, int AObjectType,
                                     qint64 AObjectID) const
{
    TQorItemsGrid *g = FForm.grdTK;
    const bool row = ARow > 0;
    const qint64 stock = FForm.ebtStockIssue->SQLLookup()->ID();
    // The first column takes the header passed in, the second this form's invoice, so a line filed
    // under another header can still point back to the invoice.
    QStringList v{id(AHeaderID),
                  FForm.IsCredit() ? QStringLiteral("NULL") : id(FInvoiceID),
                  id(ALineID),
                  id(ADebit),
                  id(ACredit),
                  journalAmountText(AAmount),
                  QString::number(AKind),
                  QString::number(ALine),
                  row ? id(LineCardID(g, icJob, ARow)) : QStringLiteral("NULL")};
    if (!FService)
        v << (row ? id(LineCardID(g, icItem, ARow)) : QStringLiteral("NULL"));
    v << (row ? journalCellNumber(FForm, icDiscountPercent, ARow) : QStringLiteral("0"))
      << (row ? journalCellMoney(FForm, icDiscount, ARow) : QStringLiteral("0"))
      << (row ? id(LineCardID(g, icExpenseObject, ARow)) : QStringLiteral("NULL"));
    // A header amount has no row to read a stock from and takes the one chosen in the header for
    // both columns.
    if (!FService)
        v << (row ? id(LineCardID(g, icStock, ARow)) : id(stock))
          << (row ? id(LineCardID(g, icStockIssue, ARow)) : id(stock));
    v << id(ATaxID) << id(AObjectType) << id(AObjectID) << id(FForm.ebtS_P_PERSON_ID->SQLLookup()->ID());
    if (!FService)
        v << (row ? id(LineCardID(g, icVehicle, ARow)) : QStringLiteral("NULL"))
          << (row ? StrToSqlStr(g->Cells(icPackage, ARow).trimmed(), true) : QStringLiteral("NULL"))
          << (row ? id(LineCardID(g, icLocation, ARow)) : QStringLiteral("NULL"));
    // Keeps the sign that the amount text drops: -250 is stored as AMOUNT 250 with ABS -1.
    v << QString::number(AAmount.Sign() < 0 ? -1 : 1)
      << (row ? journalCellMoney(FForm, icDiscountUnit, ARow) : QStringLiteral("0"));
    return u'(' + v.join(u',') + u')';
}

// Rewrites a stored row line in place with the values Tuple would insert. A field added to one has
// to be added to the other, or edited vouchers will differ from new ones.
QString TInvoiceJournalWriter::UpdateSql(int ARow, qint64 ALineID, int ADebit, int ACredit, TQorDecimal AAmount,
                                         int AKind, int ALine, int ATaxID, int AObjectType, qint64 AObjectID) const
{
    TQorItemsGrid *g = FForm.grdTK;
    QString sql = QStringLiteral("UPDATE `tbljournaldetails` SET \r\n"
                                 "INVOICEHEADER_ID = %1, INVOICEHEADER2_ID=%2,STOCKRECEIVE_ID=%3, DEBITACCOUNT_ID=%4,  "
                                 "CREDITACCOUNT_ID=%5, AMOUNT=%6, SERVICE_ID=%7, LINE=%8, JOB_ID=%9, ")
                      .arg(id(FInvoiceID), FForm.IsCredit() ? QStringLiteral("NULL") : id(FInvoiceID), id(ALineID),
                           id(ADebit), id(ACredit), journalAmountText(AAmount), QString::number(AKind),
                           QString::number(ALine), id(LineCardID(g, icJob, ARow)));
    if (!FService)
        sql += QStringLiteral("ITEM_ID=%1,").arg(id(LineCardID(g, icItem, ARow)));
    sql += QStringLiteral(" DISCOUNTPERCENT=%1, DISCOUNTUNIT=%2,DISCOUNTAMOUNT=%3, EXPENSESOBJECT_ID=%4 ")
               .arg(journalCellNumber(FForm, icDiscountPercent, ARow), journalCellMoney(FForm, icDiscountUnit, ARow),
                    journalCellMoney(FForm, icDiscount, ARow), id(LineCardID(g, icExpenseObject, ARow)));
    if (!FService)
        sql += QStringLiteral(" ,STOCK_ID=%1, STOCKISSUE_ID=%2")
                   .arg(id(LineCardID(g, icStock, ARow)), id(LineCardID(g, icStockIssue, ARow)));
    sql += QStringLiteral(", TAX_ID=%1, OBJECTTYPE_ID=%2,OBJECT_ID=%3,EMPLOYEE_ID=%4,ABS=%5\r\n")
               .arg(id(ATaxID), id(AObjectType), id(AObjectID), id(FForm.ebtS_P_PERSON_ID->SQLLookup()->ID()))
               .arg(AAmount.Sign() < 0 ? -1 : 1);
    // The package is free text. Filling all three places in one call, before the piece is
    // appended, keeps a "%3" typed there from being taken for a place marker.
    if (!FService)
        sql += QStringLiteral(",VEHICLE_ID=%1,PACKAGE=%2,LOCATION_ID=%3")
                   .arg(id(LineCardID(g, icVehicle, ARow)), StrToSqlStr(g->Cells(icPackage, ARow).trimmed(), true),
                        id(LineCardID(g, icLocation, ARow)));
    // The line's id and the kind must pick out a single row. The kind 7 lines that
    // AddGoodsDiscount hangs on the same id do not clash, as GetServiceID never gives 7.
    sql += QStringLiteral("\r\nWHERE `STOCKRECEIVE_ID`= %1\r\nAND `SERVICE_ID` = %2").arg(ALineID).arg(AKind);
    return sql;
}

// Brings the journal lines of one row in step with its cells. Per column, an amount that became
// zero is deleted, one that had no stored line is inserted, one that had is updated, and zero on
// both sides does nothing. Updates run at once; deletes and inserts wait for Flush.
void TInvoiceJournalWriter::AddRow(int ARow, qint64 ALineID, int ALine, int AObjectType, qint64 AObjectID,
                                   bool ANewLine)
{
    const bool saleGoods = !FForm.IsPurchase() && !FService;
    const TQorItemInfo *info = FForm.LineInfo(ARow);
    const int detailID = info ? info->DetailID : 0;
    bool failed = false;
    for (int col : kJournalRowColumns) {
        const int kind = TfrmPurchaseInvoice::GetServiceID(col);
        // The goods amount is posted here only for a sale of goods, and a service has no import
        // tax.
        if ((kind == 10 && !saleGoods) || (kind == 6 && FService))
            continue;
        // VAT goes through TaxInBook so that the lines add up to HeaderTaxInBook.
        const TQorDecimal amount = col == icTaxAmount ? FForm.TaxInBook(ARow) : FForm.InBook(FForm.Cell(col, ARow));
        int debit = 0;
        int credit = 0;
        FForm.GetJournalAccounts(ARow, col, 0, debit, credit);
        // A negative amount is posted the other way round: -200 with debit A and credit B becomes
        // 200 with debit B and credit A.
        if (amount.Sign() < 0)
            std::swap(debit, credit);
        // Only VAT and import tax lines name a tax; the other kinds pass 0.
        int tax = 0;
        if (kind == 5)
            tax = LineCardID(FForm.grdTK, icTax, ARow);
        else if (kind == 6)
            tax = LineCardID(FForm.grdTK, icImportTax, ARow);
        // A line inserted by this save has no journal lines yet, whatever was loaded before.
        const TQorDecimal old = FNew || ANewLine ? TQorDecimal() : FForm.OldJournalAmount(detailID, col);
        // The old amount was kept in the voucher's currency and the new one is in the book
        // currency, so the two are only tested for zero, never compared with each other.
        if (amount.IsZero()) {
            if (!old.IsZero())
                FDeletes << QStringLiteral("(%1,%2,%3)").arg(FInvoiceID).arg(ALineID).arg(kind);
        } else if (old.IsZero()) {
            FInserts << Tuple(ARow, FInvoiceID, ALineID, debit, credit, amount, kind, ALine, tax, AObjectType, AObjectID);
        } else {
            // Runs even when the amount is the same, since the accounts, job, stock or line number
            // may have changed.
            const int changed = FConnection.ExecuteDirect(
                UpdateSql(ARow, ALineID, debit, credit, amount, kind, ALine, tax, AObjectType, AObjectID));
            // An unchanged amount matches its row without changing it: that is no fault.
            if (std::max(changed, FConnection.RowsMatched()) != 1)
                failed = true;
        }
    }
    // Told once per row, after all its columns, however many failed. The save is not stopped here.
    if (failed)
        MsgBox(QStringLiteral("Tại dòng %1, mặt hàng \"%2\" lỗi UPDATE trùng dữ liệu. Hãy xóa mặt hàng này rồi lưu phiếu, "
                              "sau đó mở phiếu và thêm mặt hàng đã xóa lại.")
                   .arg(ARow)
                   .arg(FForm.grdTK->Cells(icName, ARow)),
               MsgType::kWarning, QStringLiteral("Lỗi ghi sổ nhật ký"));
}

// Queues a header amount, zero included, without looking for a stored one. A line of the same kind
// left under the header would count twice, so it has to be deleted beforehand.
void TInvoiceJournalWriter::AddHeader(int AKind, TQorDecimal AAmount, qint64 AHeaderID, int ALine)
{
    const TQorDecimal amount = FForm.InBook(AAmount);
    int debit = 0;
    int credit = 0;
    FForm.GetJournalAccounts(0, 0, AKind, debit, credit);
    // A return's discount is the discount of the goods given back, signed as they are: it
    // reverses the posting an invoice's discount makes, on the same account (a sale's on revenue,
    // never the cost of goods).
    const bool givenBack = AKind == 7 && FForm.IsReturn();
    // Kind 12 has no service accounts to choose from, and a return's discount keeps its usual one.
    if (AKind != 12 && !givenBack && amount.Sign() < 0) {
        // A negative discount or remainder posts against the kind's other account.
        int purchase = 0;
        int sale = 0;
        GetServiceAccounts(FConnection, AKind, purchase, sale);
        if (FForm.IsPurchase())
            debit = sale;
        else
            credit = purchase;
    }
    // The header discount lowers what the partner pays: on a sale it credits the payment
    // account, on a purchase it debits it.
    if (AKind == 7)
        std::swap(debit, credit);
    // For a discount this is the second swap. On a sale, 50 debits the sale account and credits
    // payment; -50 on an invoice debits payment and credits the purchase account, while on a
    // return it debits payment and credits the sale account.
    if (amount.Sign() < 0)
        std::swap(debit, credit);
    const int objectType = FForm.chbSearchInCard->isChecked()
                               ? CardTypeToObjectType(FForm.ebtOBJECT_ID->SQLLookup()->CardType())
                               : 0;
    FInserts << Tuple(0, AHeaderID, 0, debit, credit, amount, AKind, ALine, 0, objectType,
                      FForm.ebtOBJECT_ID->SQLLookup()->ID());
}

// Posts the header discount of a purchase line by line, against the account each line's goods were
// debited to, so that their cost falls by the share. The lines need their ids by now, since
// SavedLineID gives 0 for a row that has none.
void TInvoiceJournalWriter::AddGoodsDiscount(qint64 AHeaderID, int ALine)
{
    TQorItemsGrid *g = FForm.grdTK;
    const int objectType = FForm.chbSearchInCard->isChecked()
                               ? CardTypeToObjectType(FForm.ebtOBJECT_ID->SQLLookup()->CardType())
                               : 0;
    for (int row = g->FixedRows(); row <= g->LastDataRow(); ++row) {
        const TQorDecimal share = FForm.CostDiscountInBook(row);
        if (share.IsZero())
            continue;
        int debit = FForm.PaymentAccountID();
        int credit = LineCardID(g, icDebit, row);
        if (share.Sign() < 0)
            std::swap(debit, credit);
        // On its line: the cost engine reads what a line sent back to the supplier is worth.
        FInserts << Tuple(row, AHeaderID, FForm.SavedLineID(row), debit, credit, share, 7, ALine, 0, objectType,
                          FForm.ebtOBJECT_ID->SQLLookup()->ID());
    }
}

// VAT on the other costs goes in as a header line of kind 5. Its accounts come from the tax
// itself, as kind 5 in AddHeader would give the service's accounts instead. Without an amount or a
// tax nothing is queued.
void TInvoiceJournalWriter::AddOtherCostsTax(int ATaxID, TQorDecimal AAmount, qint64 AHeaderID, int ALine)
{
    const TQorDecimal amount = FForm.InBook(AAmount);
    if (amount.IsZero() || ATaxID <= 0)
        return;
    // GetTaxInfo finds the tax by the TaxID in the record, so it is set before the call.
    TQorTaxInfo tax;
    tax.TaxID = ATaxID;
    GetTaxInfo(FConnection, tax);
    int debit = FForm.IsPurchase() ? tax.PURCHASEACCOUNT_ID : FForm.PaymentAccountID();
    int credit = FForm.IsPurchase() ? FForm.PaymentAccountID() : tax.SALEACCOUNT_ID;
    if (amount.Sign() < 0)
        std::swap(debit, credit);
    const int objectType = FForm.chbSearchInCard->isChecked()
                               ? CardTypeToObjectType(FForm.ebtOBJECT_ID->SQLLookup()->CardType())
                               : 0;
    FInserts << Tuple(0, AHeaderID, 0, debit, credit, amount, 5, ALine, ATaxID, objectType,
                      FForm.ebtOBJECT_ID->SQLLookup()->ID());
}

// The rows' own VAT is also kind 5 under the same header. The test for an empty STOCKRECEIVE_ID
// spares it and takes only the line AddOtherCostsTax wrote.
void TInvoiceJournalWriter::DeleteOtherCostsTax(qint64 AHeaderID)
{
    FConnection.ExecuteDirect(QStringLiteral("DELETE FROM `tbljournaldetails` WHERE INVOICEHEADER_ID = %1 AND SERVICE_ID = 5 "
                                             "AND STOCKRECEIVE_ID IS NULL")
                                  .arg(AHeaderID));
}

// Takes every line of the kind under the header, those tied to a row as well: kind 7 includes what
// AddGoodsDiscount wrote, and kind 5 would include the rows' VAT. Returns the number of lines
// deleted.
int TInvoiceJournalWriter::DeleteHeaderKind(qint64 AHeaderID, int AKind)
{
    return FConnection.ExecuteDirect(
        QStringLiteral("DELETE FROM   `tbljournaldetails` WHERE   (INVOICEHEADER_ID, SERVICE_ID) IN ((%1, %2))")
            .arg(AHeaderID)
            .arg(AKind));
}

// Sends what the Add methods queued; until it runs, only AddRow's updates have reached the table.
// An empty list is skipped because the SQL would be invalid without a tuple, and each list is
// cleared so that a second call does not write it again.
void TInvoiceJournalWriter::Flush()
{
    if (!FDeletes.isEmpty()) {
        FConnection.ExecuteDirect(
            QStringLiteral("DELETE FROM `tbljournaldetails` WHERE (INVOICEHEADER_ID,`STOCKRECEIVE_ID`, SERVICE_ID) IN (") +
            QStringLiteral("\r\n") + FDeletes.join(QStringLiteral(",\r\n")) + u')');
        FDeletes.clear();
    }
    if (!FInserts.isEmpty()) {
        // Same order as Tuple. A service leaves out the item, both stocks, vehicle, package and
        // location, just as Tuple does.
        const QString columns =
            FService ? QStringLiteral("(INVOICEHEADER_ID,INVOICEHEADER2_ID,STOCKRECEIVE_ID, DEBITACCOUNT_ID, "
                                      "CREDITACCOUNT_ID, AMOUNT, SERVICE_ID, LINE, JOB_ID, DISCOUNTPERCENT, "
                                      "DISCOUNTAMOUNT, EXPENSESOBJECT_ID, TAX_ID,OBJECTTYPE_ID,OBJECT_ID,EMPLOYEE_ID,"
                                      "ABS,DISCOUNTUNIT) VALUES ")
                     : QStringLiteral("(INVOICEHEADER_ID,INVOICEHEADER2_ID,STOCKRECEIVE_ID, DEBITACCOUNT_ID, "
                                      "CREDITACCOUNT_ID, AMOUNT, SERVICE_ID, LINE, JOB_ID, ITEM_ID, DISCOUNTPERCENT, "
                                      "DISCOUNTAMOUNT, EXPENSESOBJECT_ID, STOCK_ID, STOCKISSUE_ID, TAX_ID,OBJECTTYPE_ID,"
                                      "OBJECT_ID,EMPLOYEE_ID,VEHICLE_ID,PACKAGE,LOCATION_ID, ABS,DISCOUNTUNIT) VALUES ");
        FConnection.ExecuteDirect(QStringLiteral("INSERT INTO tbljournaldetails") + columns + QStringLiteral("\r\n") +
                                  FInserts.join(QStringLiteral(",\r\n")));
        FInserts.clear();
    }
}

// Notes a stored line's amounts so that AddRow can later tell which journal lines exist. It has to
// run while the cells still hold the stored values; a row not yet stored has no id and is passed
// over.
void TfrmPurchaseInvoice::KeepJournalAmounts(int ARow)
{
    const TQorItemInfo *info = LineInfo(ARow);
    if (!info || info->DetailID <= 0)
        return;
    // Clearing first lets a reloaded line replace its earlier amounts.
    QHash<int, TQorDecimal> &amounts = FOldJournal[info->DetailID];
    amounts.clear();
    // Every column of kJournalRowColumns must be listed here. One left out would read as zero in
    // AddRow, which would then insert a second line beside the stored one.
    for (int col : {icDiscount, icAmount, icImportTaxAmount, icExciseTax, icEnvironmentTax, icInsurance, icTaxAmount,
                    icTransport, icOtherCosts})
        amounts.insert(col, Cell(col, ARow));
}
