/*
 * Shows the goods catalog as a list, either plain or with stock balances, and offers label and
 * stock-sheet printing. FShowOnhand together with the batch and location settings picks one of
 * three queries in ListSQL, and DoSetupGrid chooses captions and widths from the same conditions.
 * Grid columns are addressed by their place in the SELECT, with ID as column 1, so a change to a
 * query has to be carried into DoSetupGrid, grdGetCellColor and grdGetFloatFormat. Ticking the box
 * stores the flag first and then rebuilds the grid, which needs the new value.
 */
#include "catalogs/vouchers/QorListInventory.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorFilterBar.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "framework/QorCardButtons.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorTransCard.h"
#include "platform/win/WinMessages.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "shell/QorCommandDispatch.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/QorMoneyFormat.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>

namespace {


bool packageMethod()
{
    return SessionInfo[lrPackageMethod].toBool();
}

bool allowLocation()
{
    return SessionInfo[lrAllowLocation].toBool();
}

} // namespace

TfrmListInventory::TfrmListInventory(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
    setWindowTitle(QStringLiteral("DANH MỤC V.LIỆU, S.PHẨM, .H.HÓA"));
    chkShowOnhand = new TQorCheckBox(QStringLiteral("&Xem tồn kho:"), pnStatus);
    chkShowOnhand->setObjectName(QStringLiteral("chkShowOnhand"));
    // Puts the box to the right of its caption.
    chkShowOnhand->setLayoutDirection(Qt::RightToLeft);
    if (auto *status = qobject_cast<QBoxLayout *>(pnStatus->layout()))
        status->insertWidget(0, chkShowOnhand);
    // clicked is emitted for the user's clicks and not by setChecked, so the places that bring the
    // box in line with FShowOnhand do not start a rebuild.
    connect(chkShowOnhand, &QCheckBox::clicked, this, [this] { Guarded([this] { chkShowOnhandClick(); }); });
    // The print button's menu: the labels of received batches (its default), of the catalog, and
    // the stock-sheet report of the labels' command.
    auto *print = new QMenu(this);
    MenuItem1 = print->addAction(QStringLiteral("In mã vạch"));
    inBacodeDMHang = print->addAction(QStringLiteral("In mã vạch DM hàng"));
    Inphiutnkho1 = print->addAction(QStringLiteral("In phiếu tồn kho"));
    print->setDefaultAction(MenuItem1);
    connect(MenuItem1, &QAction::triggered, this, [this] {
        Guarded([this] {
            ShowReportBarcode(this, Connection(), 0, SessionInfo[lrPeriodEnd].toDate(), SessionInfo[lrPeriodStart].toDate());
        });
    });
    connect(inBacodeDMHang, &QAction::triggered, this, [this] { Guarded([this] { ShowInventBarcode(this, Connection()); }); });
    connect(Inphiutnkho1, &QAction::triggered, this, [this] { Guarded([this] { Inphiutnkho1Click(); }); });
    QorCardButtons1->SetButtonMenu(cbtPrint, print);
    // Adds the print button to the set already visible instead of replacing it.
    QorCardButtons1->SetVisibleButtons(QorCardButtons1->VisibleButtons().insert(cbtPrint));
}

// With either setting on, the on-hand list has a row per balance record of a batch or location
// instead of one per item.
bool TfrmListInventory::batchesOrLocations() const
{
    return packageMethod() || allowLocation();
}

// Changes the flag and the box but does not reload: the new view appears when the query and grid
// are next built.
void TfrmListInventory::SetShowOnhand(bool AValue)
{
    if (FShowOnhand == AValue)
        return;
    FShowOnhand = AValue;
    chkShowOnhand->setChecked(AValue);
}

void TfrmListInventory::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // Reset before the base class runs, so a value set while it creates the list is not wiped
    // afterwards.
    FShowOnhand = false;
    TfrmCustomCardList::DoCreate(AOwner, ACardDetails, AConnection);
}

bool TfrmListInventory::DoSetConnectionToCtrls()
{
    const bool result = TfrmCustomCardList::DoSetConnectionToCtrls();
    grd->SetPageMode(false);
    return result;
}

void TfrmListInventory::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmCustomCardList::DoGetCardDetails(ACardDetails);
    // A sale-side picker of a company that records batches opens on the batches in stock.
    if (ACardDetails.Tag == -2 && IsLoading && packageMethod())
        FShowOnhand = true;
    if (chkShowOnhand->isChecked() != FShowOnhand)
        chkShowOnhand->setChecked(FShowOnhand);
    ACardDetails.HasArrayResult = true;
    ACardDetails.CardType = ctInventory;
    ACardDetails.TABLENAME = QStringLiteral("tblinventory");
    ACardDetails.CardColumns = {};
    TransCard->CardType = ctInventory;
    // Has to follow the FShowOnhand default above, because ListSQL reads the flag.
    ACardDetails.SQL = ListSQL();
}

// Without on-hand figures the batch settings play no part and the plain catalog query is used.
// Both on-hand queries embed a balance query as the derived table IB, whose text is empty without
// a connection, so their SQL can be run only when one is set. They keep the balance in column 9
// and the minimum stock in column 10, which the colouring and the footer rely on.
QString TfrmListInventory::ListSQL()
{
    if (!FShowOnhand)
        return QStringLiteral(
            "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , "
            "tblinventory.SPECIFICATION\r\n     , tblunit.NAME\r\n     , tblinventorycat.NAME AS CAT\r\n     , "
            "tbllocation.NAME AS LOCATION\r\n     , tblinventory.LOCATION_ID\r\nFROM\r\n  tblinventory INNER JOIN tblunit "
            "ON tblinventory.PURCHASEUNIT_ID = tblunit.ID    LEFT OUTER JOIN tblinventorycat ON "
            "tblinventory.INVENTORYCAT_ID = tblinventorycat.ID   LEFT OUTER JOIN tbllocation ON tblinventory.LOCATION_ID = "
            "tbllocation.ID\r\nORDER BY tblinventory.NAME");
    // A null pointer stands for no date when FDate2 is not valid.
    const QDateTime *date = FDate2.isValid() ? &FDate2 : nullptr;
    if (batchesOrLocations()) {
        const QString balances =
            Connection() ? GetStockBalanceSQL(*Connection(), CurrentPeriodID, 0, date, ListStockIDs, QString()) : QString();
        // Starts from the balances, so an item without a balance row is not listed. Quantities are
        // divided by the sale unit's RATE and the price is multiplied by it: a balance of 24 at
        // RATE 12 shows as 2 and a price of 5 as 60. A missing rate counts as 1. The datediff
        // column holds the days left until the warning period before expiry begins.
        return QStringLiteral(
                   "SELECT IV.ID\r\n     , IV.CODE\r\n     , IV.NAME\r\n     , tblunit.NAME AS UNIT_NAME\r\n     , "
                   "tblinventorycat.NAME AS CAT\r\n     , IB.LOCATION\r\n     , IB.PACKAGE AS PACKAGE\r\n     , "
                   "IB.EXPIREDDATE\r\n     , round(ifnull(IB.QTY_BALANCE,0)/ifnull(uc.RATE,1),2) AS BALANCE\r\n     , "
                   "MIN_IN_STOCK/ifnull(uc.RATE,1) AS `TỒN AN TOÀN`\r\n     , IV.MAXRECEIVE/ifnull(uc.RATE,1) AS "
                   "MAXRECEIVE\r\n     , datediff(adddate(IB.EXPIREDDATE,-IV.DAYBEFOREXPIRED),now())\r\n     , "
                   "ROUND(IB.SALEPRICE*ifnull(uc.RATE,1),2) AS SALEPRICE\r\n     , IB.STOCK_CODE\r\n     , "
                   "IB.LOCATION_ID\r\n     , IB.UNITCOST\r\n     , tblunit.ID AS UNIT_ID\r\n     , "
                   "concat(IV.CODE,'-',IB.PACKAGE) AS CODE_PACKAGE\r\n FROM\r\n(")
            + balances + QStringLiteral(") AS IB") + kCrLf + QStringLiteral("LEFT JOIN tblinventory IV") + kCrLf
            + QStringLiteral("ON IB.ITEM_ID = IV.ID") + kCrLf + QStringLiteral("LEFT JOIN tblunitcalc UC") + kCrLf
            + QStringLiteral("ON IV.ID = UC.ITEM_ID AND IV.SALEUNIT_ID = UC.UNIT2_ID") + kCrLf
            + QStringLiteral("LEFT JOIN tblunit ON IV.SALEUNIT_ID = tblunit.ID") + kCrLf
            + QStringLiteral("LEFT  JOIN tblinventorycat ON IV.INVENTORYCAT_ID = tblinventorycat.ID") + kCrLf
            + QStringLiteral("LEFT  JOIN tbllocation ON IV.LOCATION_ID = tbllocation.ID") + kCrLf
            + QStringLiteral("ORDER BY IV.NAME, IB.LOCATION, IB.PACKAGE, IB.EXPIREDDATE");
    }
    const QString balances =
        Connection() ? GetItemBalanceSQL(*Connection(), CurrentPeriodID, 0, date, 0, QString(), ListStockIDs, false) : QString();
    // Starts from the catalog instead, so items without stock appear with a balance of 0. The
    // shortage is never negative: a minimum of 10 with 4 in stock gives 6, with 15 in stock it
    // gives 0.
    return QStringLiteral(
               "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , "
               "tblinventory.SPECIFICATION\r\n     , tblunit.NAME\r\n     , tblinventorycat.NAME AS CAT\r\n     , "
               "tbllocation.NAME AS LOCATION\r\n     , tblinventory.PURCHASEPRICE\r\n     , ifnull(IB.QTY_BALANCE,0) AS "
               "BALANCE\r\n     , MIN_IN_STOCK AS `TỒN AN TOÀN`\r\n     , "
               "if(MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0)>0, MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0),0) AS `CẦN ĐẶT THÊM`\r\n"
               "     , tbllocation.ID AS LOCATION_ID\r\nFROM\r\n  tblinventory\r\nINNER JOIN tblunit ON "
               "tblinventory.PURCHASEUNIT_ID = tblunit.ID\r\nLEFT OUTER JOIN tblinventorycat ON tblinventory.INVENTORYCAT_ID "
               "= tblinventorycat.ID\r\nLEFT OUTER JOIN tbllocation ON tblinventory.LOCATION_ID = tbllocation.ID\r\n"
               "LEFT OUTER JOIN (")
        + balances + QStringLiteral(") AS IB") + kCrLf + QStringLiteral("ON tblinventory.ID = IB.ITEM_ID") + kCrLf
        + QStringLiteral("ORDER BY tblinventory.NAME");
}

// The base class sets its defaults first and the values here overwrite them. Later calls to widths
// and caps also override earlier ones, so the order of the blocks below decides the final layout.
int TfrmListInventory::DoSetupGrid()
{
    const int result = TfrmCustomCardList::DoSetupGrid();
    const auto C = Qt::AlignHCenter;
    // Captions go to consecutive columns from AFirst: caps(2, ...) puts its first text in column
    // 2, the item code.
    const auto caps = [this](int AFirst, std::initializer_list<const char16_t *> ACaptions) {
        int c = AFirst;
        for (const char16_t *text : ACaptions)
            ColCaptions[size_t(c++)] = QString::fromUtf16(text);
    };
    const auto widths = [this](std::initializer_list<std::pair<int, int>> AWidths) {
        for (const auto &[col, width] : AWidths)
            ColWidths[size_t(col)] = width;
    };
    int hideFrom = 8;
    // Clears the mark on the balance column left by an earlier on-hand view.
    CurrCols.reset();
    if (batchesOrLocations()) {
        caps(2, {u"MÃ", u"TÊN", u"ĐVT", u"NHÓM", u"NƠI ĐẶT", u"LÔ", u"HẠN SỬ DỤNG", u"TỒN KHO", u"TỒN T.THIỂU",
                 u"SL TỐI ĐA", u"SẮP ĐẾN HẠN", u"GIÁ BÁN", u"KHO", u"STOCKRECEI_ID"});
        ColAlignments[2] = C;
        for (int c = 4; c <= 15; ++c)
            ColAlignments[size_t(c)] = C;
        widths({{2, 100}, {3, 255}, {4, 40}, {5, 200}, {6, 155}});
        // Location, batch and expiry columns get width 0 when their setting is off, though the
        // query still returns them, so the later columns keep their numbers.
        if (FShowOnhand) {
            // The expiry column is wide enough for its caption and a whole date.
            widths({{4, 80}, {5, 80}, {6, allowLocation() ? 60 : 0}, {7, packageMethod() ? 60 : 0},
                    {8, packageMethod() ? 100 : 0}, {14, 80}});
            hideFrom = 15;
        } else {
            // ListSQL returns the plain catalog here, so the batch captions set above are replaced
            // for columns 2 to 7, and the specification in column 4 is aligned left like other
            // text.
            widths({{2, 100}, {3, 250}, {4, 200}, {5, 100}, {6, 150}, {8, 0}});
            ColAlignments[4] = Qt::AlignLeft;
            ColAlignments[5] = C;
            hideFrom = 8;
            caps(2, {u"MÃ", u"TÊN", u"QUY CÁCH", u"ĐVT", u"NHÓM", u"NƠI ĐẶT"});
        }
    } else {
        caps(2, {u"MÃ", u"TÊN", u"QUY CÁCH", u"ĐVT", u"NHÓM", u"NƠI ĐẶT", u"ĐƠN GIÁ", u"TỒN KHO", u"TỒN AN TOÀN"});
        for (int c : {4, 5, 7, 9, 10, 11})
            ColAlignments[size_t(c)] = C;
        ColAlignments[6] = Qt::AlignLeft;
        ColAlignments[8] = Qt::AlignRight;
        widths({{2, 100}, {3, 300}, {4, 150}, {5, 100}, {6, 150}, {7, 60}, {8, 100}, {9, 100}, {10, 100}, {11, 100}});
        // Column 8 is the location ID in the plain query and the purchase price in the on-hand
        // one, so the cut-off moves with the flag.
        hideFrom = FShowOnhand ? 11 : 8;
    }
    // Must come after the widths are set, as it zeroes those from hideFrom on. The hidden columns
    // still carry values such as the location ID.
    for (int c = hideFrom; c < int(MaxListColumns); ++c)
        ColWidths[size_t(c)] = 0;
    if (FShowOnhand) {
        // Column 9 is the balance in both on-hand queries, so one setting serves both.
        CurrCols.set(9);
        grd->SetFooterText(3, QStringLiteral("CỘNG: "));
    }
    return result;
}

// Being below the minimum wins over the expiry warning, as the red branch returns at once. A
// minimum of 10 with 4 in stock turns red; exactly 10 does not. Cells that do not convert to a
// number leave the base class's colour.
void TfrmListInventory::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmCustomCardList::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    if (!FShowOnhand || !grd->IsDataRow(ARow))
        return;
    try {
        bool minimum = false, stock = false;
        const double least = grd->CellValue(10, ARow).toDouble(&minimum);
        const double onHand = grd->CellValue(9, ARow).toDouble(&stock);
        if (minimum && stock && least > onHand) {
            AFont = Qt::red;
            return;
        }
        bool days = false;
        const QVariant warning = grd->CellValue(12, ARow);
        const int left = warning.toInt(&days);
        // Negative means the warning period has begun: with expiry on 30 June and 10 warning days
        // it starts on 20 June, so on 25 June the value is -5.
        if (days && !warning.isNull() && left < 0)
            AFont = QColor(0xFF, 0x00, 0xFF);   // fuchsia
    } catch (...) {
        // a cell that cannot be read keeps its colour
    }
}

void TfrmListInventory::grdGetFloatFormat(int ACol, int ARow, bool &IsFloat, QString &FloatFormat)
{
    TfrmCustomCardList::grdGetFloatFormat(ACol, ARow, IsFloat, FloatFormat);
    // Columns 9 to 11 hold quantities in both on-hand queries and take the quantity decimals in
    // place of the base format.
    if (FShowOnhand && ACol >= 9 && ACol <= 11 && grd->IsDataRow(ARow))
        FloatFormat = FloatFormatStr(QuantityDecimals, false);
}

void TfrmListInventory::DoLoadSearchFields()
{
    TfrmCustomCardList::DoLoadSearchFields();
    // Uses the same sale-side batch case as DoGetCardDetails, and follows the base call so the
    // choice is made on the loaded fields.
    if (packageMethod() && CardDetails().Tag == -2)
        FilterBar->SetColumnFilterIndex(0);
}

// The test is on the window's right edge, so position counts as well as width: at x 900 and width
// 1200 on a 1920-pixel screen it ends at 2100 and is moved to x 360.
bool TfrmListInventory::DoRecreateGrid()
{
    const bool result = TfrmCustomCardList::DoRecreateGrid();
    // A list wider than the screen is centred on it.
    if (!isMaximized() && screen() && x() + width() > screen()->geometry().width())
        move((screen()->geometry().width() - width()) / 2, y());
    return result;
}

void TfrmListInventory::chkShowOnhandClick()
{
    if (IsLoading)
        return;
    FShowOnhand = chkShowOnhand->isChecked();
    DoRecreateGridByCheck();
}

// Rebuilds the list for the current FShowOnhand, which the caller sets beforehand. Repainting is
// held back until the selection is restored, so the intermediate states are not drawn.
void TfrmListInventory::DoRecreateGridByCheck()
{
    if (IsLoading)
        return;
    grd->SetFloatingFooterVisible(FShowOnhand);
    // Read before the rebuild, which replaces the rows; 0 or less means there is nothing to find
    // again.
    const int id = GetCurrentID();
    setUpdatesEnabled(false);
    DoRecreateGrid();
    QApplication::processEvents();
    // One pixel narrower and back again: the final size is unchanged, but the resizing makes the
    // layout fit the new columns.
    resize(width() - 1, height());
    resize(width() + 1, height());
    if (id > 0)
        FindRecord(id);
    setUpdatesEnabled(true);
    DoUpdateStatus(true);
}

void TfrmListInventory::Inphiutnkho1Click()
{
    // The report forms are built above this list: the dialog is found by its class name.
    std::unique_ptr<TfrmQorForm> dialog(CreateForm(FindFormClass(QStringLiteral("TfrmReportOptions"))));
    if (!dialog) {
        MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
        return;
    }
    TQorCardDetails details;
    details.CardType = ctUnknown;
    details.TABLENAME = QStringLiteral("tblbarcode");
    details.UserDetails = UserDetails;
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = 192;
    // Copies CommandInfo, so both IDs have to be set before it.
    details.RightDetails.CommandInfo = details.CommandInfo;
    details.Tag = 192;
    dialog->construct(nullptr, details, Connection());
    // The filter tab is hidden when both widgets are found by object name; otherwise the dialog
    // opens as it is.
    if (auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("page")))
        if (QWidget *filter = dialog->findChild<QWidget *>(QStringLiteral("tabFilter")))
            pages->setTabVisible(pages->indexOf(filter), false);
    dialog->setWindowTitle(QStringLiteral("IN MÃ VẠCH"));
    dialog->ShowModal();
}
