/*
 * Builds one SQL text for the reorder list and feeds it to a card list form. The text joins the
 * goods table to two derived tables, the stock balance per item (PD) and the latest receipt cost
 * per item (UC), both limited to the working period. The form asks for the text in
 * DoGetCardDetails, with the decimals of the session, and DoSetupGrid captions its columns by
 * position. Editing a row goes through a card details form that the list owns.
 */
#include "sales/QorListItemOrder.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "db/QorCompanyPeriodWhere.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorTransCard.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"

namespace {


// Per item with a positive balance in the working period: received less issued, in purchase
// units. Negative balances are left out and so count as nothing in stock.
QString balanceSQL(int AQtyDecimals)
{
    // The aliases sr1 and sr given here are the ones the text below uses for the two line sets, so
    // they must be changed in both places.
    const QString receipts = GetStockLinesSQL(CurrentPeriodID, QStringLiteral("sr1"), 2);
    const QString issues = GetStockLinesSQL(CurrentPeriodID, QStringLiteral("sr"), 1);
    const QString d = QString::number(AQtyDecimals);
    // Receipts and issues are each summed per item before they are joined; joining the lines first
    // would multiply them. Dividing by the purchase unit's rate gives purchase units, and a
    // missing rate counts as 1: 240 received and 60 issued at rate 24 give 10 - 2.5 = 7.5. The
    // join starts from the receipts, so an item with issues only has no row. The test for a
    // positive balance is made before rounding.
    return QStringLiteral("(SELECT \r\n     tb1.ITEM_ID\r\n     ,CAST(ROUND(tb1.QTY - ifnull(tb2.QTY, 0),") + d
        + QStringLiteral(") AS DECIMAL(18,") + d
        + QStringLiteral(")) AS QTY_BALANCE\r\nFROM\r\n  (\r\n  SELECT \r\n       sr1.ITEM_ID\r\n       ,sum(sr1.QTY / "
                         "ifnull(UC.RATE,1)) AS QTY\r\n  FROM\r\n")
        + receipts + kCrLf + QStringLiteral("  LEFT JOIN tblinventory INV") + kCrLf + QStringLiteral("  ON sr1.ITEM_ID = INV.ID ")
        + kCrLf + QStringLiteral("  LEFT JOIN tblunitcalc UC") + kCrLf
        + QStringLiteral("  ON INV.ID = UC.ITEM_ID AND INV.PURCHASEUNIT_ID = UC.UNIT2_ID") + kCrLf + QStringLiteral("  GROUP BY")
        + kCrLf + QStringLiteral("   sr1.ITEM_ID") + kCrLf + QStringLiteral(") tb1") + kCrLf + QStringLiteral("LEFT JOIN (") + kCrLf
        + QStringLiteral("SELECT sr.ITEM_ID ") + kCrLf + QStringLiteral("     , sum(sr.QTY / ifnull(UC.RATE,1)) AS QTY") + kCrLf
        + QStringLiteral("FROM") + kCrLf + issues + kCrLf + QStringLiteral("  LEFT JOIN tblinventory INV") + kCrLf
        + QStringLiteral("  ON sr.ITEM_ID = INV.ID ") + kCrLf + QStringLiteral("  LEFT JOIN tblunitcalc UC") + kCrLf
        + QStringLiteral("  ON INV.ID = UC.ITEM_ID AND INV.PURCHASEUNIT_ID = UC.UNIT2_ID") + kCrLf + QStringLiteral("GROUP BY")
        + kCrLf + QStringLiteral(" sr.ITEM_ID ") + kCrLf + QStringLiteral(") tb2") + kCrLf
        + QStringLiteral("ON tb1.ITEM_ID = tb2.ITEM_ID") + kCrLf + QStringLiteral("WHERE") + kCrLf
        + QStringLiteral("  tb1.QTY - ifnull(tb2.QTY, 0) > 0) PD");
}

// Per item the cost (in its purchase unit) and supplier of its latest receipt line: the greatest
// key of bill date, voucher ID and line ID. The latest line is picked by that key alone, never
// by the order of a derived table, which the server does not keep.
QString lastCostSQL(int ACostDecimals)
{
    const QString d = QString::number(ACostDecimals);
    // The cost goes from the line's unit to the purchase unit: 48000 in a unit of rate 24, bought
    // in a unit of rate 12, becomes 48000 / 24 * 12 = 24000. MIXID is compared as text, so the IDs
    // are padded to 11 digits; unpadded, voucher 9 would sort after voucher 10. Only lines
    // debiting an inventory account count.
    const QString lines =
        QStringLiteral("(SELECT PD.ITEM_ID, PD.OBJECT_ID, PD.UNITCOST, PD.MIXID\r\n   FROM\r\n   (SELECT ih.ITEM_ID\r\n"
                       "         , ih.OBJECT_ID\r\n"
                       "         , ih.UNITCOST / ifnull(UC.RATE,1) * ifnull(INV.RATE,1) AS UNITCOST\r\n"
                       "         , concat(ih.BILLDATE, LPAD(ih.INVOICEHEADER_ID, 11, '0'), LPAD(ih.ID, 11, '0')) AS MIXID\r\n"
                       "    FROM\r\n"
                       "      (SELECT sr.ID, sr.INVOICEHEADER_ID, sr.ITEM_ID, sr.UNIT_ID, sr.UNITCOST, sr.OBJECT_ID,"
                       " HD.BILLDATE\r\n"
                       "       FROM tblstockreceive sr\r\n"
                       "       INNER JOIN (SELECT ID, BILLDATE FROM tblinvoiceheader WHERE ")
        + GetCompanyPeriodWhere(CurrentPeriodID) + kCrLf
        + QStringLiteral(") HD ON sr.INVOICEHEADER_ID = HD.ID\r\n"
                         "       INNER JOIN (SELECT dr.ID FROM tblaccount dr WHERE ")
        + GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"))
        + QStringLiteral(") dr ON sr.DEBITACCOUNT_ID = dr.ID) ih\r\n"
                         "    LEFT JOIN tblunitcalc UC ON ih.ITEM_ID = UC.ITEM_ID AND ih.UNIT_ID = UC.UNIT2_ID\r\n"
                         "    LEFT JOIN (SELECT IV.ID, UCP.RATE FROM tblinventory IV INNER JOIN tblunitcalc UCP"
                         " ON IV.ID = UCP.ITEM_ID AND IV.PURCHASEUNIT_ID = UCP.UNIT2_ID) INV ON ih.ITEM_ID = INV.ID\r\n"
                         "   ) PD)");
    // The same lines are used twice, once to find the greatest key per item and once to fetch the
    // row holding it. The line ID at the end of the key settles ties between lines of one voucher.
    return QStringLiteral("(SELECT sr.ITEM_ID\r\n     , CAST(ROUND(sr.UNITCOST,") + d + QStringLiteral(") AS DECIMAL(18,") + d
        + QStringLiteral(")) AS UNITCOST\r\n     , sr.OBJECT_ID\r\nFROM\r\n") + lines + QStringLiteral(" sr\r\nINNER JOIN (SELECT ITEM_ID, MAX(MIXID) AS MIXID FROM ")
        + lines + QStringLiteral(" PD GROUP BY ITEM_ID) DATAMAX\r\nON sr.ITEM_ID = DATAMAX.ITEM_ID AND sr.MIXID = DATAMAX.MIXID ) UC");
}

} // namespace

// An item is listed when its minimum, in purchase units, is strictly above its balance. With
// minimum 24, maximum 120, rate 12 and balance 1.5, the test is 2 - 1.5 > 0 and the quantity to
// buy is 10 - 1.5 = 8.5; at a cost of 10000 the amount is 85000. The empty query for no company or
// period returns the same ten columns in the same order, as the grid captions go by position.
QString ListItemOrderSQL(int AQtyDecimals, int ACostDecimals)
{
    // Without a working company and period there is no stock to measure: the list is empty.
    if (CurrentCompanyID <= 0 || CurrentPeriodID <= 0)
        return QStringLiteral("SELECT ID, CODE, NAME, '' AS UNITNAME, 0 AS SLGDATTHEM, 0 AS UNITCOST, 0 AS SLGDATTHEM,"
                              " '' AS spNAME, 0 AS SUPPLIER_ID, 0 AS UNIT_ID FROM tblinventory WHERE 1 = 0");
    const QString d = QString::number(AQtyDecimals);
    // Only this first piece has %1 places, and arg fills them before the derived tables are
    // appended, so their text is not searched for markers. An item without a balance row counts as
    // 0 in stock; with a minimum of 0 it is still left out.
    return QStringLiteral(
               "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , un.NAME AS UNITNAME\r\n"
               "     ,CAST(ROUND(if(MIN_IN_STOCK/ifnull(UCC.RATE,1)-ifnull(PD.QTY_BALANCE,0)>0,tblinventory.MAXRECEIVE/"
               "ifnull(UCC.RATE,1)-ifnull(PD.QTY_BALANCE,0),0),%1) AS DECIMAL(18,%1)) AS SLGDATTHEM\r\n"
               "     , ifnull(UC.UNITCOST,tblinventory.PURCHASEPRICE) AS UNITCOST\r\n"
               "     ,CAST(ROUND(if(MIN_IN_STOCK/ifnull(UCC.RATE,1)-ifnull(PD.QTY_BALANCE,0)>0,(tblinventory.MAXRECEIVE/"
               "ifnull(UCC.RATE,1)-ifnull(PD.QTY_BALANCE,0))*ifnull(UC.UNITCOST,tblinventory.PURCHASEPRICE),0),%1) AS "
               "DECIMAL(18,%1)) AS SLGDATTHEM\r\n"
               "     , ifnull(sp.NAME,sp1.NAME) AS spNAME\r\n     , ifnull(sp.ID,sp1.ID) AS SUPPLIER_ID\r\n"
               "     , un.ID AS UNIT_ID\r\n FROM\r\n  tblinventory\r\n"
               "LEFT  JOIN tbllocation ON tblinventory.LOCATION_ID = tbllocation.ID\r\nLEFT JOIN ")
               .arg(d)
        + balanceSQL(AQtyDecimals) + kCrLf + QStringLiteral(" ON tblinventory.ID = PD.ITEM_ID\r\n") + QStringLiteral(" LEFT JOIN  ")
        + lastCostSQL(ACostDecimals) + kCrLf + QStringLiteral(" ON tblinventory.ID = UC.ITEM_ID \r\n")
        + QStringLiteral("  LEFT JOIN tblunit un") + kCrLf + QStringLiteral("  ON tblinventory.PURCHASEUNIT_ID = un.ID") + kCrLf
        + QStringLiteral("LEFT  JOIN tblsupplier sp ON UC.OBJECT_ID = sp.ID") + kCrLf
        + QStringLiteral("LEFT  JOIN tblsupplier sp1 ON tblinventory.SUPPLIER_ID = sp1.ID") + kCrLf
        + QStringLiteral("  LEFT JOIN tblunitcalc UCC") + kCrLf
        + QStringLiteral("  ON tblinventory.ID = UCC.ITEM_ID AND tblinventory.PURCHASEUNIT_ID = UCC.UNIT2_ID") + kCrLf
        + QStringLiteral("WHERE  MIN_IN_STOCK/ifnull(UCC.RATE,1)-ifnull(PD.QTY_BALANCE,0)>0") + kCrLf
        + QStringLiteral(" ORDER BY tblinventory.NAME");
}

TfrmListItemOrder::TfrmListItemOrder(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
    setWindowTitle(QStringLiteral("DANH SÁCH HÀNG CẦN MUA"));
    FCards = new TQorCustomCardDetailsForm(this);
    TQorCustomCardDetailsForm *cards = FCards;
    // The class is looked up by card type first, then by the whole card details. If both fail the
    // user gets a message and AClass stays null.
    cards->OnGetFormCardClass = [cards](QObject *, TQorFormClass &AClass) {
        AClass = GetFormCardClassByCardType(cards->CardDetails.CardType);
        if (!AClass)
            AClass = GetFormCardClass(cards->CardDetails);
        if (!AClass)
            MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
    };
}

void TfrmListItemOrder::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The base receives a copy already turned into a goods card, so whatever type and table the
    // caller passed do not reach it.
    TQorCardDetails details = ACardDetails;
    details.CardType = ctInventory;
    details.TABLENAME = QStringLiteral("tblinventory");
    TfrmCustomCardList::DoCreate(AOwner, details, AConnection);
    // The form's own card details form is used only if none has been set by now.
    if (!CardDetailsForm)
        CardDetailsForm = FCards;
}

void TfrmListItemOrder::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmCustomCardList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardListCaption = QStringLiteral("DANH SÁCH HÀNG CẦN MUA");
    ACardDetails.CardType = ctInventory;
    ACardDetails.CardColumns = {};
    ACardDetails.TABLENAME = QStringLiteral("tblinventory");
    // The text is built at each call, so it follows the company, period and decimals current at
    // that moment.
    ACardDetails.SQL = ListItemOrderSQL(QuantityDecimals, SessionInfo[lrCurrencyDecimals].toInt());
    TransCard->CardType = ctInventory;
}

int TfrmListItemOrder::DoSetupGrid()
{
    const int result = TfrmCustomCardList::DoSetupGrid();
    const char16_t *captions[] = {u"MÃ", u"TÊN", u"ĐVT", u"SỐ LƯỢNG", u"ĐƠN GIÁ", u"THÀNH TIỀN", u"NHÀ CUNG CẤP",
                                  u"MÃ NHÀ CUNG CẤP", u"MÃ ĐV"};
    const int widths[] = {100, 255, 45, 100, 100, 100, 255, 0, 0};
    const Qt::Alignment aligns[] = {Qt::AlignHCenter, Qt::AlignLeft,  Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                    Qt::AlignRight,   Qt::AlignLeft,  Qt::AlignLeft,    Qt::AlignHCenter};
    // Caption i belongs to column i + 2, since column 1 holds the ID: i = 3, the quantity, lands
    // on column 5. The supplier ID and unit ID get width 0 and stay in the row unseen. The code
    // column keeps the alignment the base gave it.
    for (int i = 0; i < 9; ++i) {
        ColCaptions[size_t(i + 2)] = QString::fromUtf16(captions[i]);
        ColWidths[size_t(i + 2)] = widths[i];
        if (i > 0)
            ColAlignments[size_t(i + 2)] = aligns[i];
    }
    return result;
}
