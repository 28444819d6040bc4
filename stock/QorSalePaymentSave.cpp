// Emptying, loading, checking and saving the payment against invoices.
#include "stock/QorSalePayment.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorExchangeAccounts.h"
#include "stock/QorInvoiceDebt.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorStockReceive.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include <QLabel>
#include <QSet>

namespace {

using voucherSql::id;
using voucherSql::quoted;

using namespace MsgType;
// This table holds two sorts of line for the voucher. Numbered ones, one per filled grid row, are
// read back by GetInvoiceListSQL through LINE > 0. Those without a number are worked out anew from
// the rows and so are not shown as rows themselves.
const QString kLines = QStringLiteral("tbljournaldetails");

// A line with no number, which every save deletes and writes again: a row's discount or the
// difference its rate made.
// A line of the voucher's own store, as its payment lines are: a report by store finds it.
QString unnumberedLineSql(const QString &AAccounts, const QString &ASign, int AInvoice, const TQorDecimal &AAmount,
                          const QString &AObject, qint64 AStore, qint64 AID)
{
    // LINE is left out of the set on purpose: WriteLines finds these lines again by LINE IS NULL
    // and deletes them before writing new ones. The amount goes in without a direction; the
    // accounts and the sign passed in carry that.
    const QString amount = AAmount.ToString();
    return VoucherRowSql(kLines, false,
                         {AAccounts, QStringLiteral("ABS = ") + ASign, QStringLiteral("INVOICEHEADER2_ID = ") + id(AInvoice),
                          QStringLiteral("ITEMSAMOUNT = ") + amount, QStringLiteral("AMOUNT = ") + amount,
                          QStringLiteral("AMOUNT2 = ") + amount, QStringLiteral("STOCK_ID = ") + id(AStore),
                          QStringLiteral("STOCKISSUE_ID = ") + id(AStore), AObject,
                          QStringLiteral("INVOICEHEADER_ID = ") + id(AID)});
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Emptying and loading

void TfrmSalePayment::DoClear()
{
    try {
        edtCODE->clear();
        // The placeholder stands until DoRecordData draws the real number. The same word in the
        // description is replaced there by the drawn code.
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        memNAME->setPlainText(FsName);
        // The next voucher starts without an object: choosing the last one again fills its name,
        // address and tax code anew, as another object would.
        FPrevObjectID = 0;
        ebtOBJECT_ID->SQLLookup()->SetID(0);
        edtTAXCODE->clear();
        memADDRESS->clear();
        edtS_P_PERSON->clear();
        ClearVoucherLines(grdTK, FEnableEvent);
        edtItemsAmount->clear();
        edtDiscountAmount->clear();
        edtPaymentAmount->clear();
        lblCurrency->clear();
        lblDebitAccout->clear();
        GotoFirstVoucherLine(grdTK, spInvoice);
    } catch (const std::exception &error) {
        // Only the message text survives here; the type of the original exception is lost to the
        // caller.
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Returns true only when a stored voucher was read into the form. A voucher that is not being
// edited, has no ID or has no row data gets the settings and defaults instead, and the result is
// false.
bool TfrmSalePayment::DoLoadData()
{
    try {
        OpenVoucherSettingsFile(InfoFile);
        ebtS_P_PERSON_ID->SQLLookup()->SetID(SessionInfo[lrEmployeeID].toLongLong());
        if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
            SetupMode();
            LoadSettings();
            // A new voucher is in the company's book currency, whatever was used last.
            ebtCURRENCY_ID->SQLLookup()->SetID(SessionInfo[lrCurrencyID].toLongLong());
            DoGetWidthColumns(grdTK, 0);
            return false;
        }
        dac::DataSet &row = *RowData();
        const auto integer = [&row](const QString &AName) { return row.FieldByName(AName).AsInteger(); };
        // The link and the type are taken from the row before SetupMode runs. A link other than 0
        // also decides the save: DoRecordData then writes the head but leaves the lines alone.
        FLinkID = integer(QStringLiteral("INVOICELINK_ID"));
        TransTypeID = integer(QStringLiteral("TRANSTYPE_ID"));
        SetupMode();
        DoGetWidthColumns(grdTK, 0);
        ebtAccountPayment_ID->SQLLookup()->SetID(integer(FsAccountHeader));
        // Mirrors the head that DoRecordData writes: a receipt keeps the debt account on the
        // credit side and the cash account on the debit side, a payment the other way round.
        // Changing one place without the other would load the wrong account.
        ebtAccountDebt_ID->SQLLookup()->SetID(integer(FIsReceive ? QStringLiteral("CREDITACCOUNT_ID")
                                                                 : QStringLiteral("DEBITACCOUNT_ID")));
        ebtAccountDiscount_ID->SQLLookup()->SetID(integer(QStringLiteral("ACCOUNT3_ID")));
        LoadObjectVoucherHead(row);
        ebtCURRENCY_ID->SQLLookup()->SetID(integer(QStringLiteral("CURRENCY_ID")));
        LoadStoredRate(row);
        TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
        const TQorCardType kind =
            ObjectTypeToCardType(static_cast<TQorObjectType>(integer(QStringLiteral("OBJECTTYPE_ID"))));
        // An object ID has a meaning only together with its type, so the lookup is pointed at the
        // list of the stored type before the ID is set. An unknown type leaves the lookup on the
        // list it has.
        if (kind != ctUnknown && kind != object.CardType()) {
            object.SetCardType(kind);
            object.SetSQL(VoucherObjectSql(kind));
        }
        object.SetID(integer(QStringLiteral("OBJECT_ID")));
        ebtS_P_PERSON_ID->SQLLookup()->SetID(integer(QStringLiteral("S_P_PERSON_ID")));
        LoadObjectVoucherParties(row);
        FIsInactive = integer(QStringLiteral("INACTIVE")) != 0;
        cbInvoiceStatus->SQLLookup()->SetID(integer(QStringLiteral("STATUS_ID")));
        // The rows come after the object, because GetInvoiceListSQL takes its object filter from
        // that lookup, and after the currency and rate, in which the row amounts are expressed.
        LoadInvoiceRows();
        LockIfLinked();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmSalePayment::LoadSettings()
{
    LoadObjectVoucherSettings(ssThisInvoice, ebtAccountPayment_ID);
    chbSearchInCardClick();
    grdTK->GotoCell(spInvoice, grdTK->FixedRows());
}

void TfrmSalePayment::SaveSettings()
{
    SaveObjectVoucherSettings(ssThisInvoice, ebtAccountPayment_ID);
}

// ------------------------------------------------------------------------------------------------
// Checks

bool TfrmSalePayment::DoCheckEmpty()
{
    // Every row's discount needs the account it is booked on, also where the rows' discounts
    // add up to nothing (+10 on one invoice, -10 on another).
    bool discounted = false;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (RowFilled(row) && !Amount(spDiscount, row).IsZero())
            discounted = true;
    // Set both ways at each check, so that taking away the last discount makes the account
    // optional again. It has to come before the inherited check, which deals with the empty
    // fields.
    ebtAccountDiscount_ID->SetAllowEmpty(!discounted);
    return TfrmCustomInvoice::DoCheckEmpty();
}

// ------------------------------------------------------------------------------------------------
// Saving

bool TfrmSalePayment::DoRecordData()
{
    // The save is handed to RecordVoucher as two steps. The first, write, checks the form and
    // stores head and lines, and gives up by returning false; the second sets the status and
    // reports whether it changed.
    TQorConnection &cnn = *Connection();
    // WriteLines only collects these notes and DoAfterRecord shows them. Emptying the list first
    // keeps the notes of an earlier attempt that failed from appearing after this one.
    FAdvanceNotes.clear();
    const auto write = [&](TVoucherRecord &ARecord) {
        // Both tests come before the number is drawn, so a voucher with nothing to post does not
        // use one up.
        if (!edtRATEExit() || RefuseNothingToPost())
            return false;
        InvoiceCODE = DrawMoneyVoucherCode(NumberingType());
        if (RefuseEmptyVoucherObject(lblObject, chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME))
            return false;
        TVoucherObject object = ChosenVoucherObject(chbSearchInCard, ebtOBJECT_ID);
        // Without an object its type is dropped too, so that the head and the lines do not name a
        // type that has no object behind it.
        if (object.ID <= 0)
            object.Type = 0;
        TQorDecimal payment;
        TQorDecimal discount;
        // The totals are signed and in the voucher's currency, and are turned into book money
        // once, for the head. Payments of 100 and -30 at a rate of 25,000 add up to 70, so
        // ITEMSAMOUNT and PAYMENTED both get 1,750,000.
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
            if (!RowFilled(row))
                continue;
            payment += Amount(spPayment, row);
            discount += Amount(spDiscount, row);
        }
        const TQorDecimal rate = FCurrInfo.RATE;
        const qint64 cash = ebtAccountPayment_ID->SQLLookup()->ID();
        const qint64 debt = ebtAccountDebt_ID->SQLLookup()->ID();
        QString name = memNAME->toPlainText();
        name.replace(QStringLiteral("#AutoCode"), InvoiceCODE, Qt::CaseInsensitive);
        const QString when = DateToSqlStr(QDateTime(dedBILLDATE->Value(), QTime(0, 0)), true);
        const qint64 store = ebtStockIssue->SQLLookup()->ID();
        const QString paid = TQorDecimal::Mul(payment, rate).ToString();
        const QStringList set = MoneyVoucherHeadSet(name, InvoiceCODE, edtCODEDOC->text(), when) + QStringList{
            QStringLiteral("OBJECTTYPE_ID = ") + id(object.Type),
            QStringLiteral("S_P_PERSON_ID = ") + id(ebtS_P_PERSON_ID->SQLLookup()->ID()),
            QStringLiteral("OBJECT_ID = ") + id(object.ID),
            QStringLiteral("OBJECTNAME = ") + quoted(memOBJECTNAME->toPlainText()),
            QStringLiteral("ADDRESS = ") + quoted(memADDRESS->toPlainText()),
            QStringLiteral("TAXCODE = ") + quoted(edtTAXCODE->text()),
            QStringLiteral("DEBITACCOUNT_ID = ") + id(FIsReceive ? cash : debt),
            QStringLiteral("CREDITACCOUNT_ID = ") + id(FIsReceive ? debt : cash),
            QStringLiteral("ACCOUNT3_ID = ") + id(ebtAccountDiscount_ID->SQLLookup()->ID()),
            QStringLiteral("CURRENCY_ID = ") + id(ebtCURRENCY_ID->SQLLookup()->ID()),
            QStringLiteral("RATE = ") + rate.ToString(),
            QStringLiteral("ITEMSAMOUNT = ") + paid,
            QStringLiteral("PAYMENTED = ") + paid,
            QStringLiteral("DISCOUNTING = ") + TQorDecimal::Mul(discount, rate).ToString(),
            QStringLiteral("TRANSTYPE_ID = ") + id(TransTypeID),
            QStringLiteral("SCREENTYPE_ID = ") + (FIsReceive ? QStringLiteral("22") : QStringLiteral("23")),
            QStringLiteral("STOCK_ID = ") + id(store),
            QStringLiteral("STOCKISSUE_ID = ") + id(store),
            QStringLiteral("S_P_PERSON = ") + quoted(edtS_P_PERSON->text())};
        // The head goes first because each line needs its ID for INVOICEHEADER_ID. ARecord also
        // tells whether the voucher was stored before, which decides whether WriteLines has old
        // lines to clear.
        if (!WriteMoneyVoucherHeader(set, ARecord, [this] { SaveSettings(); }))
            return false;
        // The lines are rewritten only for an unlinked voucher whose grid is open and was changed.
        // Otherwise the stored lines stay as they are and only the head is updated.
        if (FLinkID == 0 && grdTK->isEnabled() && grdTK->IsDirty()) {
            if (!WriteLines(ARecord.ID, ARecord.Stored, object.Type, object.ID))
                return false;
            TakeCopiesOnSaving(ARecord.Stored);
        }
        return true;
    };
    return RecordVoucher(*this, FPrintAfterCommit, FStatusOnlyShown, write, [&](const TVoucherRecord &ARecord) {
        const bool changed =
            SetTransStatus(cnn, CardDetails(), int(ARecord.ID), int(cbInvoiceStatus->SQLLookup()->ID()), true);
        // The mark is cleared in this step and not in write, because write relies on it: if it
        // were cleared before the save had gone through, a second attempt would skip the rows.
        grdTK->SetIsDirty(false);
        return changed;
    });
}

bool TfrmSalePayment::WriteLines(qint64 AID, bool AStored, int AObjectType, qint64 AObjectID)
{
    // Works in two passes over the grid. The first gathers the invoices and line IDs still in use,
    // so that stale lines can be deleted; the second updates or inserts one numbered line per
    // filled row and adds the unnumbered ones. False means a row could not be written and the save
    // must stop.
    TQorConnection &cnn = *Connection();
    QStringList invoices;
    QStringList lineIDs;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const TQorCardDetails *card = grdTK->GetCellCardDetails(spInvoice, row);
        if (!RowFilled(row) || card->ID <= 0)
            continue;
        invoices << QString::number(card->ID);
        // A row that has no stored line yet gives 0. The two lists are filled together, so when
        // there is an invoice there is also at least one line ID for the NOT IN below.
        lineIDs << QString::number(RowRecord(row) ? RowRecord(row)->LineID : 0);
    }
    // A row that vanished or now pays another invoice loses its line; discount and rate lines are
    // written again from the rows whatever happened to their payment lines. An emptied grid keeps nothing.
    QSet<QPair<int, int>> storedLines;
    // A voucher saved for the first time has nothing to clear. The set of stored lines then stays
    // empty and every row is inserted.
    if (AStored) {
        if (invoices.isEmpty()) {
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2").arg(kLines).arg(AID));
        } else {
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND (INVOICEHEADER2_ID NOT IN (%3) OR "
                                             "ID NOT IN (%4))")
                                  .arg(kLines)
                                  .arg(AID)
                                  .arg(SqlIdList(invoices.join(u',')), SqlIdList(lineIDs.join(u','))));
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND LINE IS NULL").arg(kLines).arg(AID));
            const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select * from `%1` where INVOICEHEADER_ID=%2 AND "
                                                                 "INVOICEHEADER2_ID IN (%3)")
                                                      .arg(kLines)
                                                      .arg(AID)
                                                      .arg(SqlIdList(invoices.join(u','))));
            for (rows->First(); !rows->Eof(); rows->Next())
                storedLines.insert({rows->FieldByName(QStringLiteral("ID")).AsInteger(),
                                    rows->FieldByName(QStringLiteral("INVOICEHEADER2_ID")).AsInteger()});
        }
    }
    const TQorDecimal rate = FCurrInfo.RATE;
    const qint64 cash = ebtAccountPayment_ID->SQLLookup()->ID();
    const qint64 debt = ebtAccountDebt_ID->SQLLookup()->ID();
    const qint64 discountAccount = ebtAccountDiscount_ID->SQLLookup()->ID();
    const qint64 store = ebtStockIssue->SQLLookup()->ID();
    // This piece is shared by all lines of the voucher. When the object is an employee its ID is
    // written a second time, into EMPLOYEE_ID.
    const QString object = QStringLiteral("OBJECTTYPE_ID = ") + id(AObjectType) + QStringLiteral(",OBJECT_ID = ") + id(AObjectID) +
                           (AObjectType == otEmployee ? QStringLiteral(",EMPLOYEE_ID = ") + id(AObjectID) : QString());
    // The side of the cash (or discount) account: a receipt debits it, a payment credits it; a
    // negative amount turns the sides round.
    const auto sides = [this](qint64 AOther, const TQorDecimal &AAmount, qint64 ADebt) {
        // A receipt of 100 puts cash on the debit side, a receipt of -100 on the credit side; for
        // a payment it is the reverse. Zero counts as not negative, so a row that has only a
        // discount gets the ordinary sides on its payment line.
        const bool otherOnDebit = FIsReceive != (AAmount < TQorDecimal());
        return QStringLiteral("DEBITACCOUNT_ID = ") + id(otherOnDebit ? AOther : ADebt) + QStringLiteral(",CREDITACCOUNT_ID = ") +
               id(otherOnDebit ? ADebt : AOther);
    };
    // Read at most once, at the first row paid in its invoice's own currency. The same list is
    // then handed by reference from row to row, so that the rows of one voucher work on one set of
    // open items.
    QList<TDebtItem> debtItems;
    bool itemsRead = false;
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!RowFilled(row))
            continue;
        const TInvoicePaymentRow *record = RowRecord(row);
        // A row without a record has no known balance, so neither the rate difference nor the
        // advance could be worked out. The save stops with a message that names the voucher code.
        if (!record) {
            MsgBox(QStringLiteral("Lỗi tại mã chứng từ \"%1\". Bạn hãy kiểm tra lại.").arg(grdTK->Cells(spInvoice, row).trimmed()),
                   kError);
            return false;
        }
        // Counts filled rows only, so gaps close: with grid rows 1 and 3 filled the lines are
        // numbered 1 and 2. The numbers start at 1 because the list is read back with LINE > 0 and
        // ordered by it.
        ++line;
        const int invoice = grdTK->GetCellCardDetails(spInvoice, row)->ID;
        const bool update = storedLines.contains({record->LineID, invoice});
        const TQorDecimal payment = Amount(spPayment, row);
        const TQorDecimal discount = Amount(spDiscount, row);
        // A row paid in its invoice's currency is settled against the open items by
        // WriteSettledRow; the others are posted below at the voucher's rate. A row with neither
        // payment nor discount takes the way below as well, so it still gets a numbered line and
        // shows again when the voucher is opened.
        if (PaysInInvoiceCurrency(*record) && (!payment.IsZero() || !discount.IsZero())) {
            if (!itemsRead) {
                debtItems = OpenDebtItems(cnn, DebtPartner(), FCurrInfo.DEC);
                itemsRead = true;
            }
            WriteSettledRow(AID, line, row, debtItems, object, QString::number(record->LineID), update);
            continue;
        }
        const QString sign = payment < TQorDecimal() ? QStringLiteral("-1") : QStringLiteral("1");
        // ITEMSAMOUNT keeps the money that moved, which the row shows again; AMOUNT what the line
        // posts, which is less by a rate's gain that goes to its own line.
        const TQorDecimal cashMoved = AbsoluteAmount(TQorDecimal::Mul(payment, rate));
        const TQorDecimal difference = RateDifference(*record, payment, discount);
        // A gain is taken out here, a loss is not. Money worth 1,000,100 on a debt of 1,000,000
        // posts 1,000,000, with 100 on the difference line. The same money on a debt of 1,000,200
        // posts in full, and the difference line takes the last 100 off the debt.
        const QString posted = (difference > TQorDecimal() ? cashMoved - difference : cashMoved).ToString();
        const QStringList set{QStringLiteral("LINE = ") + QString::number(line),
                              sides(cash, payment, debt),
                              QStringLiteral("ABS = ") + sign,
                              QStringLiteral("INVOICEHEADER2_ID = ") + id(invoice),
                              QStringLiteral("ITEMSAMOUNT = ") + cashMoved.ToString(),
                              QStringLiteral("AMOUNT = ") + posted,
                              QStringLiteral("AMOUNT2 = ") + posted,
                              QStringLiteral("STOCK_ID = ") + id(store),
                              QStringLiteral("STOCKISSUE_ID = ") + id(store),
                              QStringLiteral("DISCOUNTAMOUNT = ") + TQorDecimal::Mul(discount, rate).ToString(),
                              object,
                              QStringLiteral("INVOICEHEADER_ID = ") + id(AID)};
        QString sql = VoucherRowSql(kLines, update, set);
        if (update)
            sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(record->LineID);
        DoChangeDetailSQL(int(AID), row, sql);
        cnn.ExecuteDirect(sql);
        if (!difference.IsZero())
            WriteRateDifference(AID, invoice, difference, payment < TQorDecimal(), object, store);
        // The discount settles debt as money does, so it counts towards the advance: with 300
        // owed, a payment of 350 and a discount of 20 leave an advance of 70.
        const TQorDecimal advance = Advance(*record, payment + discount);
        if (advance > TQorDecimal())
            FAdvanceNotes << AdvanceNote(grdTK->Cells(spInvoice, row).trimmed(),
                                         std::max(RowBalance(*record), TQorDecimal()), advance);
        // DISCOUNTAMOUNT on the numbered line only lets the row show its discount again. The
        // posting to the discount account is this separate line, with sides that follow the
        // discount's own sign.
        if (discount.IsZero())
            continue;
        cnn.ExecuteDirect(unnumberedLineSql(sides(discountAccount, discount, debt), sign, invoice,
                                            AbsoluteAmount(TQorDecimal::Mul(discount, rate)), object, store, AID));
    }
    return true;
}

void TfrmSalePayment::WriteSettledRow(qint64 AID, int ALine, int ARow, QList<TDebtItem> &AItems, const QString &AObject,
                                      const QString &ALineID, bool AUpdate)
{
    // Settles one row against the open items, the discount first and then the money, and turns the
    // parts that come back into lines: a numbered one for the row's invoice, and unnumbered ones
    // for other items, rate differences and the discount. WriteLines has already refused rows
    // without a record, so RowRecord is used here without a test.
    TQorConnection &cnn = *Connection();
    const int invoice = grdTK->GetCellCardDetails(spInvoice, ARow)->ID;
    const TQorDecimal payment = Amount(spPayment, ARow);
    const TQorDecimal discount = Amount(spDiscount, ARow);
    const qint64 cash = ebtAccountPayment_ID->SQLLookup()->ID();
    const qint64 debt = ebtAccountDebt_ID->SQLLookup()->ID();
    const qint64 store = ebtStockIssue->SQLLookup()->ID();
    // A negative setting is raised to 0, so the book amounts are then settled in whole units.
    const int bookDecimals = std::max(0, SessionInfo[lrCurrencyDecimals].toInt());
    // A row of a discount alone moves the debt the discount's way.
    const bool pays = payment.IsZero() ? discount > TQorDecimal() : payment > TQorDecimal();
    const auto accounts = [this, debt](qint64 AOther, bool APays) {
        // Takes the direction and not an amount, unlike the helper in WriteLines, because the
        // money and the discount of one row may go opposite ways. A receipt that pays, and a
        // payment that is given back, both put the other account on the debit side.
        const bool otherOnDebit = FIsReceive == APays;
        return QStringLiteral("DEBITACCOUNT_ID = ") + id(otherOnDebit ? AOther : debt) + QStringLiteral(",CREDITACCOUNT_ID = ") +
               id(otherOnDebit ? debt : AOther);
    };
    const auto signOf = [](bool APays) { return APays ? QStringLiteral("1") : QStringLiteral("-1"); };
    // What the row owes in the voucher's currency, with an overpaid invoice counted as 0. It is
    // used only in the text of the advance note.
    const TQorDecimal owed = std::max(RowBalance(*RowRecord(ARow)), TQorDecimal());
    // The discount settles the items as money does, the row's invoice first, and goes before the
    // money so that it is the row's own invoice it relieves. It is worth what it relieves at each
    // item's book rate, so it makes no rate difference: 20 USD off an invoice booked at 25,000 are
    // 500,000 on the discount account, whatever the day's rate.
    const bool discountPays = discount > TQorDecimal();
    const TDebtSettlement relief = discount.IsZero() ? TDebtSettlement{}
                                                     : SettleDebt(AItems, invoice, AbsoluteAmount(discount), discountPays,
                                                                  BookRate(), bookDecimals, AID);
    const TDebtSettlement settlement = payment.IsZero() ? TDebtSettlement{}
                                                        : SettleDebt(AItems, invoice, AbsoluteAmount(payment), pays,
                                                                     BookRate(), bookDecimals, AID);
    // The numbered line names the row's invoice, which it shows again when the voucher is
    // opened: it keeps the money in ITEMSAMOUNT, the discount in DISCOUNTAMOUNT, and posts what
    // the money moves on the invoice's own part.
    TQorDecimal named;
    // When no part falls on the row's own invoice, for example with a discount alone, the amount
    // stays zero. The numbered line is written all the same, since without it the row would be
    // gone when the voucher is opened again.
    for (const TDebtPart &part : settlement.Parts)
        if (part.Item == invoice)
            named = part.Posted;
    const QString cashAccounts = accounts(cash, pays);
    const QString sign = signOf(pays);
    const QStringList set{QStringLiteral("LINE = ") + QString::number(ALine),
                          cashAccounts,
                          QStringLiteral("ABS = ") + sign,
                          QStringLiteral("INVOICEHEADER2_ID = ") + id(invoice),
                          QStringLiteral("ITEMSAMOUNT = ") + AbsoluteAmount(TQorDecimal::Mul(payment, FCurrInfo.RATE)).ToString(),
                          QStringLiteral("AMOUNT = ") + named.ToString(),
                          QStringLiteral("AMOUNT2 = ") + named.ToString(),
                          QStringLiteral("STOCK_ID = ") + id(store),
                          QStringLiteral("STOCKISSUE_ID = ") + id(store),
                          QStringLiteral("DISCOUNTAMOUNT = ") + TQorDecimal::Mul(discount, FCurrInfo.RATE).ToString(),
                          AObject,
                          QStringLiteral("INVOICEHEADER_ID = ") + id(AID)};
    QString sql = VoucherRowSql(kLines, AUpdate, set);
    if (AUpdate)
        sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(ALineID);
    DoChangeDetailSQL(int(AID), ARow, sql);
    cnn.ExecuteDirect(sql);
    // A part on another item needs its own line, because the numbered line posts only the share of
    // the row's invoice. A cut is passed on as a negative difference, which WriteRateDifference
    // books against the debt account. Item 0 is money that found no debt to settle, and is
    // announced as an advance only when the row pays, not when it refunds.
    for (const TDebtPart &part : settlement.Parts) {
        if (part.Item != invoice)
            cnn.ExecuteDirect(unnumberedLineSql(cashAccounts, sign, int(part.Item), part.Posted, AObject, store, AID));
        if (part.Cut > TQorDecimal())
            WriteRateDifference(AID, int(part.Item), -part.Cut, !pays, AObject, store);
        if (part.Item == 0 && pays)
            FAdvanceNotes << AdvanceNote(grdTK->Cells(spInvoice, ARow).trimmed(), owed, part.Currency);
    }
    // An excess is passed on as a positive difference, so it is booked against the cash account.
    // It comes once for the whole row and is set against the row's invoice.
    if (settlement.Excess > TQorDecimal())
        WriteRateDifference(AID, invoice, settlement.Excess, !pays, AObject, store);
    // The discount has its own direction and account, so it cannot share the accounts of the
    // money. Each part gets a line, the row's own invoice included, since the numbered line posts
    // the money alone; the amount is the book value relieved.
    const QString discountAccounts = accounts(ebtAccountDiscount_ID->SQLLookup()->ID(), discountPays);
    for (const TDebtPart &part : relief.Parts)
        cnn.ExecuteDirect(unnumberedLineSql(discountAccounts, signOf(discountPays), int(part.Item), part.Book, AObject, store,
                                            AID));
}

TQorDecimal TfrmSalePayment::DebtMoved(const TInvoicePaymentRow &ARow, const TQorDecimal &ASettled) const
{
    // Paid in the invoice's own currency, its debt is carried at the invoice's rate; any other
    // way, at what the money is worth.
    const TQorDecimal rate = BookRate();
    // The leading colons choose the free function; without them the member of the same name would
    // hide it.
    return ::DebtMoved({ARow.Balance, RowBalance(ARow), PaysInInvoiceCurrency(ARow) ? ARow.Rate : rate}, ASettled, rate);
}

// Gives the worth of what is settled less the debt it moves, in book money; zero means that no
// difference line is needed. A positive result means more money than debt for payments and refunds
// alike. Only the rows that WriteSettledRow does not handle come here.
TQorDecimal TfrmSalePayment::RateDifference(const TInvoicePaymentRow &ARow, const TQorDecimal &APayment,
                                            const TQorDecimal &ADiscount) const
{
    // A discount against the payment's direction leaves no single debt to compare with.
    if (APayment.IsZero() || (ADiscount.Sign() != 0 && ADiscount.Sign() != APayment.Sign()))
        return {};
    const TQorDecimal settled = APayment + ADiscount;
    const TQorDecimal rate = BookRate();
    const TQorDecimal moved = DebtMoved(ARow, settled);
    // A debt that the discount alone closes leaves nothing for the money to differ from.
    if (settled > TQorDecimal() && moved - TQorDecimal::Mul(ADiscount, rate) <= TQorDecimal())
        return {};
    // With 100 settled at 26,000 and 2,500,000 of debt moved, the difference is 100,000. For a
    // refund of -100 both terms are negative and give -100,000, which is turned round so that the
    // sign keeps its meaning for WriteRateDifference.
    const TQorDecimal difference = TQorDecimal::Mul(settled, rate) - moved;
    return settled < TQorDecimal() ? -difference : difference;
}

// The part of a settlement beyond what the row owes, in the voucher's currency. An overpaid
// balance counts as 0, so with -50 owed a payment of 30 is an advance of 30 and not 80. A refund
// is below zero and gives no advance.
TQorDecimal TfrmSalePayment::Advance(const TInvoicePaymentRow &ARow, const TQorDecimal &ASettled) const
{
    const TQorDecimal owed = std::max(RowBalance(ARow), TQorDecimal());
    return ASettled > owed ? ASettled - owed : TQorDecimal();
}

// The sign of ADifference says which account moved, cash or debt, and ARefund turns the direction
// of the voucher round. Callers leave out a zero difference, which would otherwise be taken for a
// shortfall.
void TfrmSalePayment::WriteRateDifference(qint64 AID, int AInvoice, const TQorDecimal &ADifference, bool ARefund,
                                          const QString &AObject, qint64 AStore)
{
    TQorConnection &cnn = *Connection();
    // More money than debt: the surplus moved the cash account; less: the shortfall moves the
    // debt. More money coming in, or less going out, is a gain: a customer paying more, a
    // supplier taking less or giving more back.
    const bool moreMoney = ADifference > TQorDecimal();
    // A receipt with a surplus is a gain: debit cash, credit exchange. A receipt that falls short
    // is a loss: debit exchange, credit debt. For a payment a surplus is the loss, debit exchange
    // and credit cash, and a shortfall the gain, debit debt and credit exchange. A refund swaps
    // receipt and payment.
    const bool cashComesIn = FIsReceive != ARefund;
    const bool gain = moreMoney == cashComesIn;
    const qint64 side = moreMoney ? ebtAccountPayment_ID->SQLLookup()->ID() : ebtAccountDebt_ID->SQLLookup()->ID();
    const qint64 exchange = ExchangeDifferenceAccount(cnn, gain);
    const QString accounts = QStringLiteral("DEBITACCOUNT_ID = ") + id(gain ? side : exchange) +
                             QStringLiteral(",CREDITACCOUNT_ID = ") + id(gain ? exchange : side) +
                             QStringLiteral(",NAME = ") +
                             quoted(gain ? QStringLiteral("Lãi chênh lệch tỷ giá") : QStringLiteral("Lỗ chênh lệch tỷ giá"));
    // The sign is fixed at 1 and the amount made absolute, because the order of the accounts above
    // already carries the direction.
    cnn.ExecuteDirect(
        unnumberedLineSql(accounts, QStringLiteral("1"), AInvoice, AbsoluteAmount(ADifference), AObject, AStore, AID));
}

// Builds the message that tells the user how little the invoice still owed and how much more was
// booked as an advance. Both amounts are in the voucher's currency.
QString TfrmSalePayment::AdvanceNote(const QString &AInvoice, const TQorDecimal &AOwed, const TQorDecimal &AAdvance) const
{
    const auto shown = [](const TQorDecimal &AValue, int ADecimals) {
        return Format(FloatFormatStr(ADecimals, false), {AValue.ToDouble()});
    };
    const QString currency = FCurrInfo.NAME.isEmpty() ? QString() : u' ' + FCurrInfo.NAME;
    const TQorDecimal rate = BookRate();
    const bool book = ebtCURRENCY_ID->SQLLookup()->ID() == SessionInfo[lrCurrencyID].toLongLong();
    // The rate is mentioned only for a voucher in a foreign currency. A whole rate such as 25,000
    // is shown without decimals, any other with four.
    const QString atRate = book ? QString()
                                : QStringLiteral(" theo tỷ giá %1 của phiếu")
                                      .arg(shown(rate, RoundDecimal(rate, 0) == rate ? 0 : 4));
    // All values go in through one call of arg, which replaces the places in a single pass, so a
    // percent sign followed by a digit in an invoice code is not taken for a place of its own. The
    // currency is used twice, behind both amounts.
    return (FIsReceive ? QStringLiteral("Hóa đơn %1 chỉ còn phải thu %2%3; %4%3 thu thêm được ghi là tiền khách hàng trả "
                                        "trước%5.")
                       : QStringLiteral("Hóa đơn %1 chỉ còn phải trả %2%3; %4%3 trả thêm được ghi là tiền ứng trước cho "
                                        "nhà cung cấp%5."))
        .arg(AInvoice, shown(AOwed, FCurrInfo.DEC), currency, shown(AAdvance, FCurrInfo.DEC), atRate);
}

// True means the save must stop, and the user has then been told why; false lets it go on.
bool TfrmSalePayment::RefuseNothingToPost()
{
    // A linked voucher or a closed grid does not get its lines written, so its rows are not judged
    // either.
    if (FLinkID != 0 || !grdTK->isEnabled())
        return false;
    bool moves = false;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        // The text in the cell is tested, not only the chosen invoice, so that a typed code which
        // found no invoice is reported with the cursor on it and not passed over.
        const QString code = grdTK->Cells(spInvoice, row).trimmed();
        if (code.isEmpty())
            continue;
        if (CellCardID(grdTK, spInvoice, row) <= 0 || !RowRecord(row)) {
            MsgBox(QStringLiteral("Lỗi tại mã chứng từ \"%1\". Bạn hãy kiểm tra lại.").arg(code), kError);
            grdTK->GotoCell(spInvoice, row);
            return true;
        }
        // The rows are looked at one by one and not as a sum: 100 on one invoice and -100 on
        // another add up to nothing but still have to be posted. A discount alone is enough too.
        moves = moves || !Amount(spPayment, row).IsZero() || !Amount(spDiscount, row).IsZero();
    }
    if (moves)
        return false;
    MsgBox(QStringLiteral("Chứng từ không có khoản thanh toán nào để ghi sổ: hãy chọn hóa đơn và nhập số tiền thanh toán "
                          "(số âm khi trả lại tiền). Chứng từ chưa được lưu."),
           kError);
    return true;
}

void TfrmSalePayment::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // The list is emptied before the first message opens, so each note is shown once even if the
    // steps that follow lead to another save.
    const QStringList notes = std::exchange(FAdvanceNotes, {});
    for (const QString &note : notes)
        MsgBox(note, kInformation);
    TfrmObjectMoneyVoucher::DoAfterRecord(ASender, ACardDetails);
}

// Runs the step while TransTypeID holds the numbering type. The step has to do its work before it
// returns, since the own type is put back straight afterwards.
template <class F>
void TfrmSalePayment::WithNumberingType(F AStep)
{
    // The voucher shares the numbering series of the cash receipts or payments: a number taken
    // is replaced from that series, and the voucher keeps its own type.
    const int own = TransTypeID;
    TransTypeID = NumberingType();
    // The own type is put back on failure too, whatever is thrown, and the exception goes on
    // unchanged. Otherwise the form would keep the numbering type, and the next save would write
    // it to TRANSTYPE_ID.
    try {
        AStep();
    } catch (...) {
        TransTypeID = own;
        throw;
    }
    TransTypeID = own;
}

void TfrmSalePayment::DoGetNewCode(const QString &AFieldName, QString &ACode)
{
    WithNumberingType([&] { TfrmCustomInvoice::DoGetNewCode(AFieldName, ACode); });
}

void TfrmSalePayment::DoAfterCommit(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // The inherited step after the commit runs under the numbering type as well, so that it deals
    // with the same series the code was drawn from.
    WithNumberingType([&] { TfrmCustomInvoice::DoAfterCommit(ASender, ACardDetails); });
}

