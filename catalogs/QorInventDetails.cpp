/*
 * Edits one goods item on a card of seven pages: the described controls are moved to fixed places,
 * and a picture, a stock table and two embedded forms, for unit conversions and for plans, are
 * added around them. Each embedded form is made when it is first needed, at the latest by the
 * save. The check before a save asks for missing conversions; the save then writes the item's row
 * first, because plans and conversions are stored under its ID. The picture's changed mark and
 * what the plans form remembers are settled in DoAfterRecord.
 */
#include "catalogs/QorInventDetails.h"
#include "util/QorMessageTypes.h"

#include "catalogs/QorCatalogDescriptions.h"
#include "catalogs/QorItemPlans.h"
#include "catalogs/QorItemUnitCalc.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorImage.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardButtons.h"
#include "framework/QorPlaceControl.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using namespace MsgType;
constexpr int kDetailsRowHeight = 30;
constexpr int kLeftControl = 150;
constexpr int kLeftWidth = 300;
constexpr int kRightControl = 620;
constexpr int kDetailsRightWidth = 230;

struct TPlace
{
    // Must be the name of a described control, since LayOut uses the control it finds at once.
    const char *Name;
    TfrmInventDetails::TPage Page;
    int Left;
    // Row n starts at 12 + 30 * n. A control 70 high on row 1 runs from 42 to 112 and so takes
    // rows 2 and 3 as well, which is why the next one in its column stands on row 4.
    int Row;
    int Width;
    int Height = 24;
};

// Where each column's control stands: its page, the left edge of the control (its caption
// stands left of it) and the row.
const TPlace kPlaces[] = {
    {"edtNAME", TfrmInventDetails::pgProfile, kLeftControl, 0, kLeftWidth},
    {"edtNAME2", TfrmInventDetails::pgProfile, kLeftControl, 1, kLeftWidth},
    {"edtCODE", TfrmInventDetails::pgProfile, kLeftControl, 2, 140},
    {"edtCODEMAKER", TfrmInventDetails::pgProfile, kLeftControl, 3, 140},
    {"ebtKind_ID", TfrmInventDetails::pgProfile, kLeftControl, 4, kLeftWidth},
    {"ebtINVENTORYCAT_ID", TfrmInventDetails::pgProfile, kLeftControl, 5, kLeftWidth},
    {"ebtUnit_ID", TfrmInventDetails::pgProfile, kLeftControl, 6, 140},
    {"ebtUnit2_ID", TfrmInventDetails::pgProfile, kLeftControl, 7, 140},
    {"ebtCOS_ID", TfrmInventDetails::pgProfile, kLeftControl, 8, kLeftWidth},
    {"ebtSUPPLIER_ID", TfrmInventDetails::pgProfile, kLeftControl, 9, kLeftWidth},
    {"ebtMAKER_ID", TfrmInventDetails::pgProfile, kLeftControl, 10, kLeftWidth},
    {"ebtLOCATION", TfrmInventDetails::pgProfile, kLeftControl, 11, kLeftWidth},
    {"ebtTAX_ID", TfrmInventDetails::pgProfile, kLeftControl, 12, kLeftWidth},
    {"memNOTE", TfrmInventDetails::pgProfile, kLeftControl, 13, kLeftWidth, 52},
    {"ebtPURCHASEACCOUNT_ID", TfrmInventDetails::pgProfile, kRightControl, 0, kDetailsRightWidth},
    {"ebtCOSACCOUNNT_ID", TfrmInventDetails::pgProfile, kRightControl, 1, kDetailsRightWidth},
    {"ebtINCOMEACCOUNT_ID", TfrmInventDetails::pgProfile, kRightControl, 2, kDetailsRightWidth},
    {"ebtSALERETURNACCOUNT_ID", TfrmInventDetails::pgProfile, kRightControl, 3, kDetailsRightWidth},
    {"edtMIN_IN_STOCK", TfrmInventDetails::pgProfile, kRightControl, 4, 120},
    {"edtMAXRECEIVE", TfrmInventDetails::pgProfile, kRightControl, 5, 120},
    {"edtDAYBEFOREXPIRED", TfrmInventDetails::pgProfile, kRightControl, 6, 120},
    {"chbINACTIVE", TfrmInventDetails::pgProfile, kRightControl, 7, 160},
    {"chkIsExpenseObject", TfrmInventDetails::pgProfile, kRightControl, 8, 160},
    {"edtSPECIFICATION", TfrmInventDetails::pgFeatures, kLeftControl + 20, 0, 500},
    {"edtHOWUSE", TfrmInventDetails::pgFeatures, kLeftControl + 20, 1, 500, 70},
    {"edtCAUSE", TfrmInventDetails::pgFeatures, kLeftControl + 20, 4, 500, 70},
    {"memPROHIBITED", TfrmInventDetails::pgFeatures, kLeftControl + 20, 7, 500, 70},
    {"ebtPURCHASEUNIT_ID", TfrmInventDetails::pgPurchase, kLeftControl, 0, 160},
    {"edtPURCHASEPRICE", TfrmInventDetails::pgPurchase, kLeftControl, 1, 160},
    {"ebtImportTax_ID", TfrmInventDetails::pgPurchase, kLeftControl, 2, kLeftWidth},
    {"ebtExciseTax_ID", TfrmInventDetails::pgPurchase, kLeftControl, 3, kLeftWidth},
    {"ebtSALEUNIT_ID", TfrmInventDetails::pgSales, kLeftControl, 0, 160},
    {"edtSALEPRICE", TfrmInventDetails::pgSales, kLeftControl, 1, 160},
    {"edtRetail", TfrmInventDetails::pgSales, kLeftControl, 2, 160},
};

// The pairs of units that need a conversion, with the page of the second unit's control.
struct TUnitPair
{
    // The second unit of the pair; the first is the card's base unit.
    const char *Unit;
    TfrmInventDetails::TPage Page;
};
const TUnitPair kUnitPairs[] = {{"ebtUnit2_ID", TfrmInventDetails::pgProfile},
                                {"ebtPURCHASEUNIT_ID", TfrmInventDetails::pgPurchase},
                                {"ebtSALEUNIT_ID", TfrmInventDetails::pgSales}};

} // namespace

// The sum may just reach the limit: with a limit of 1048576 bytes and a statement of 2000, a
// picture of 1045552 bytes still fits and one byte more does not.
bool TfrmInventDetails::PictureFitsPacket(qint64 ASize, qint64 AStatementBytes, qint64 APacketLimit)
{
    // The statement and the value travel in one packet, with room for the protocol's framing.
    constexpr qint64 kFraming = 1024;
    return ASize + AStatementBytes + kFraming <= APacketLimit;
}

TfrmInventDetails::TfrmInventDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, InventoryDescription())
{
    setObjectName(QStringLiteral("frmInventDetails"));
    setWindowTitle(objectName());
    Pages()->setObjectName(QStringLiteral("tabThuoctinh"));
    // The tabs must stand in the order of TPage's values: the same values index FPages and are
    // given to the tab widget as tab numbers.
    FPages[pgProfile] = ProfilePage();
    FPages[pgFeatures] = AddTabPage(Pages(), "tabfeatures", QStringLiteral("QUY CÁCH, THUỐC TÍNH"));
    FPages[pgPurchase] = AddTabPage(Pages(), "tabPurchase", QStringLiteral("CHI TIẾT MUA"));
    FPages[pgSales] = AddTabPage(Pages(), "tabSales", QStringLiteral("CHI TIẾT BÁN"));
    FPages[pgUnitCalc] = AddTabPage(Pages(), "tabUnitCalc", QStringLiteral("ĐƠN VỊ QUY ĐỔI"));
    FPages[pgPicture] = AddTabPage(Pages(), "tabPic", QStringLiteral("XEM ẢNH"));
    FPages[pgPlan] = AddTabPage(Pages(), "TabItemPlan", QStringLiteral("KẾ HOẠCH"));
    LayOut();
    ShowPicturePage(false);
    // Connected once the pages are built, so tab changes during the building embed no form.
    connect(Pages(), &QTabWidget::currentChanged, this, [this](int AIndex) { PageChanged(AIndex); });

    for (const char *unit : {"ebtUnit_ID", "ebtUnit2_ID"})
        ControlAs<TQorEdit>(QString::fromLatin1(unit))->OnFound = [this](QObject *, bool AFound) {
            if (AFound)
                UnitFound();
        };
    // Refresh on an edited item reads just the stock table again, so what the user has typed into
    // the card stays. The other buttons keep their default action.
    CardButtons()->OnClickButton = [this](QObject *, int AButton, bool &ADefault) {
        if (AButton == cbtRefresh && IsEdit()) {
            RunBracketed([this] { DoShowOnHands(); });
            ADefault = false;
        }
    };
    // Comes to 890 by 750, while the right column ends at 850 and the stock table at 572 within
    // its page.
    resize(kRightControl + kDetailsRightWidth + 40, 14 * kDetailsRowHeight + 330);
}

TfrmInventDetails::~TfrmInventDetails() = default;

void TfrmInventDetails::LayOut()
{
    for (const TPlace &place : kPlaces) {
        QWidget *control = Control(QString::fromLatin1(place.Name));
        // Giving a widget a new parent hides it, so it has to be shown again below, and its
        // geometry counts from the corner of the new page.
        control->setParent(FPages[place.Page]);
        control->setGeometry(place.Left, 12 + place.Row * kDetailsRowHeight, place.Width, place.Height);
        control->show();
    }
    // Otherwise Tab would be typed into the text and the keyboard could not move on to the next
    // control.
    for (const char *memo : {"memNOTE", "edtHOWUSE", "edtCAUSE", "memPROHIBITED"})
        ControlAs<TQorMemo>(QString::fromLatin1(memo))->setTabChangesFocus(true);

    // The picture and its viewer.
    const int pictureTop = 12 + 9 * kDetailsRowHeight;
    auto *pnPIC = new QFrame(FPages[pgProfile]);
    pnPIC->setObjectName(QStringLiteral("pnPIC"));
    pnPIC->setFrameShape(QFrame::StyledPanel);
    // The frame starts at 282, just under the check box of row 8, which ends at 276, and is 144
    // high.
    pnPIC->setGeometry(kRightControl, pictureTop, kDetailsRightWidth, 5 * kDetailsRowHeight - 6);
    imgPIC = new TQorImage(pnPIC);
    imgPIC->setObjectName(QStringLiteral("imgPIC"));
    imgPIC->setGeometry(2, 2, kDetailsRightWidth - 4, 5 * kDetailsRowHeight - 10);
    imgPIC->setToolTip(QStringLiteral("Nhấn chuột trái để chọn ảnh, chuột phải để xóa ảnh"));
    auto *pictureLabel = new QLabel(QStringLiteral("Ảnh:"), FPages[pgProfile]);
    pictureLabel->setGeometry(kRightControl - 60, pictureTop + 4, 52, 18);
    pictureLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    imgPIC->SetPictureSize(psMedium);
    // The column holds one byte less than the largest file the control lets through.
    imgPIC->OnBeforeGetPicture = [](QObject *, quint64 ASize, bool &AAllow) {
        // Refuses the file before it is taken into the control; RunItemStatement tests the same
        // limit again on the bytes it is about to write.
        AAllow = qint64(ASize) <= kPictureColumnLimit;
        if (!AAllow)
            MsgBox(QStringLiteral("Dung lượng tệp ảnh chỉ cho phép <= %1 bytes").arg(kPictureColumnLimit), kErrorIcon);
    };
    imgPIC->OnAssignPicture = [this](QObject *) {
        // The viewer is created further down. That works because the handler reads imgPIC2 when it
        // runs, not when it is set.
        imgPIC2->Assign(imgPIC->PictureBytes());
        ShowPicturePage(true);
    };
    imgPIC->OnAfterClearPicture = [this](QObject *) {
        imgPIC2->Clear();
        ShowPicturePage(false);
    };
    imgPIC2 = new TQorImage(FPages[pgPicture]);
    imgPIC2->setObjectName(QStringLiteral("imgPIC2"));
    // A click here assigns no picture: the one that gets saved is held by imgPIC alone, and the
    // viewer follows it.
    imgPIC2->SetClickToAssignPicture(false);
    imgPIC2->SetStretch(true);
    imgPIC2->setGeometry(8, 8, kRightControl + kDetailsRightWidth - 30, 14 * kDetailsRowHeight + 40);

    // The stock on hand per store.
    const int gridTop = 12 + 15 * kDetailsRowHeight;
    vleOnhands = new QTableWidget(FPages[pgProfile]);
    vleOnhands->setObjectName(QStringLiteral("vleOnhands"));
    vleOnhands->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vleOnhands->verticalHeader()->hide();
    // Row 15 puts the table at 462, clear of the note above it, which runs from 402 to 454.
    vleOnhands->setGeometry(kLeftControl, gridTop, kLeftWidth, 110);
    auto *onhandLabel = new QLabel(QStringLiteral("Tồn kho:"), FPages[pgProfile]);
    onhandLabel->setGeometry(12, gridTop + 4, kLeftControl - 20, 18);

    FBarcodeHint = new QLabel(QStringLiteral("Quét mã vạch dựa theo \"Mã hàng\" hay \"Mã vạch NSX\" hãy vào menu "
                                             "\"Thiết lập\"->\"Tham số hệ thống\", chọn/bỏ mục \"Mã vạch theo mã hàng\"."),
                              FPages[pgProfile]);
    FBarcodeHint->setObjectName(QStringLiteral("lblBarcodeHint"));
    FBarcodeHint->setWordWrap(true);
    // Starts at 470, past the stock table's right edge at 450, and ends with the right column at
    // 850.
    FBarcodeHint->setGeometry(kRightControl - 150, gridTop, kDetailsRightWidth + 150, 70);
}

void TfrmInventDetails::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmDescribedCard::DoCreate(AOwner, ACardDetails, AConnection);
    Pages()->setCurrentIndex(pgProfile);
}

// ------------------------------------------------------------------------------------------------
// Set-up, clearing, loading

bool TfrmInventDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    // A new item starts with the session's cost method, where 0 or less means there is none to
    // propose. An edited item keeps the method stored with it.
    if (!IsEdit() && Connection()) {
        const qint64 costMethod = SessionInfo[lrCostMethod].toLongLong();
        if (costMethod > 0)
            ControlAs<TQorEdit>(QStringLiteral("ebtCOS_ID"))->SQLLookup()->SetID(costMethod);
    }
    SetRefreshVisible(IsEdit() && GetCardID() > 0);
    // The group box lists goods groups, and its list is titled so (the catalog's own caption
    // speaks of kinds).
    ControlAs<TQorEdit>(QStringLiteral("ebtINVENTORYCAT_ID"))->SQLLookup()->CardDetails.CardListCaption =
        QStringLiteral("DANH MỤC NHÓM HÀNG");
    return true;
}

qint64 TfrmInventDetails::UnitID(const char *AControl) const
{
    // A negative ID counts as no unit, just like 0, so callers need to test for 0 only.
    return qMax<qint64>(0, ControlAs<TQorEdit>(QString::fromLatin1(AControl))->SQLLookup()->ID());
}

QString TfrmInventDetails::ItemName() const { return ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->text(); }

// The second unit defaults to the base unit; purchases and sales are counted in the base unit
// until the user chooses otherwise.
void TfrmInventDetails::UnitFound()
{
    const qint64 base = BaseUnitID();
    // The second unit is filled only while it is empty, so a choice made there is kept when the
    // base unit changes.
    if (SecondUnitID() == 0 && base > 0)
        ControlAs<TQorEdit>(QStringLiteral("ebtUnit2_ID"))->SQLLookup()->SetID(base);
    // These two follow the base unit whenever either unit box finds a unit, filled or not: with
    // base unit 5, a sales unit of 7 becomes 5. Without a base unit they are left alone.
    for (const char *unit : {"ebtPURCHASEUNIT_ID", "ebtSALEUNIT_ID"})
        if (base > 0)
            ControlAs<TQorEdit>(QString::fromLatin1(unit))->SQLLookup()->SetID(base);
}

// The tab is hidden rather than removed because removing it would move the tabs after it, and
// pgPlan would then name the wrong one.
void TfrmInventDetails::ShowPicturePage(bool AShow) { Pages()->setTabVisible(pgPicture, AShow); }

void TfrmInventDetails::SetRefreshVisible(bool AVisible)
{
    TQorCardButtonSet visible = CardButtons()->VisibleButtons();
    if (AVisible)
        visible.insert(cbtRefresh);
    else
        visible.remove(cbtRefresh);
    // Each button keeps the width its caption needs, however many the bar shows.
    constexpr int kButtonWidth = 68;
    int shown = 0;
    for (int button = 0; button < CardButtonCount; ++button)
        shown += visible.contains(static_cast<TQorCardButtonType>(button)) ? 1 : 0;
    // The first button takes 68 pixels and each further one 67: four shown buttons give 269, five
    // give 336.
    CardButtons()->setFixedWidth(shown * (kButtonWidth - 1) + 1);
    CardButtons()->SetVisibleButtons(visible);
    CardButtons()->Button(cbtRefresh)->setEnabled(AVisible);
}

void TfrmInventDetails::DoClear()
{
    TfrmDescribedCard::DoClear();
    imgPIC->Clear();
    imgPIC2->Clear();
    // An emptied control is no change of the next item's picture.
    imgPIC->SetIsDirty(false);
    ShowPicturePage(false);
    // An edit card keeps its stock rows and refresh button here and leaves them to DoLoadData.
    if (!IsEdit()) {
        vleOnhands->setRowCount(0);
        SetRefreshVisible(false);
    }
    // The conversions belong to one item: a new item is given its own (the save adds its base
    // unit's), never those of the item entered before it.
    if (FItemUnitCalc)
        FItemUnitCalc->Forget();
}

bool TfrmInventDetails::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    const QByteArray picture = RowData()->FieldByName(QStringLiteral("PIC")).AsBytes();
    // An empty column, or bytes that Assign does not accept, leaves both picture controls empty
    // and the picture page hidden.
    if (!picture.isEmpty() && imgPIC->Assign(picture)) {
        imgPIC2->Assign(picture);
        ShowPicturePage(true);
    } else {
        imgPIC->Clear();
        imgPIC2->Clear();
        ShowPicturePage(false);
    }
    SetRefreshVisible(true);
    DoShowOnHands();
    // Forms embedded for another item show this one.
    for (TfrmEmbeddedForm *form : {static_cast<TfrmEmbeddedForm *>(FItemUnitCalc), static_cast<TfrmEmbeddedForm *>(FItemPlans)})
        if (form && form->GetCardID() != GetCardID())
            PrepareEmbedded(form);
    return true;
}

void TfrmInventDetails::DoShowOnHands()
{
    TQorConnection *cnn = Connection();
    // Without a connection the table keeps what it shows.
    if (!cnn)
        return;
    // The company's options as the session read them, which the balance statements follow too.
    const bool locations = SessionInfo[lrAllowLocation].toBool();
    const bool batches = SessionInfo[lrPackageMethod].toBool();
    // Both lists must grow together, as one index serves a heading and its database column. With
    // locations and batches on, they hold three entries each and the quantity goes into column 3;
    // with both off it goes into column 1.
    QStringList headings{QStringLiteral("KHO")};
    QStringList columns{QStringLiteral("STOCK_CODE")};
    if (locations) {
        headings << QStringLiteral("VỊ TRÍ");
        columns << QStringLiteral("LOCATION");
    }
    if (batches) {
        headings << QStringLiteral("LÔ");
        columns << QStringLiteral("PACKAGE");
    }
    const int qtyCol = int(headings.size());
    vleOnhands->setRowCount(0);
    vleOnhands->setColumnCount(qtyCol + 1);

    const int item = int(GetCardID());
    // With either option on, the rows must carry LOCATION or PACKAGE, which are read by name
    // below; with both off, the store code and the quantity are enough.
    const QString sql = (locations || batches)
                            ? GetStockBalanceSQL(*cnn, CurrentPeriodID, item, nullptr, QString(), QString())
                            : GetItemBalanceSQL(*cnn, CurrentPeriodID, item, nullptr, 0, QString(), QString(), true);
    auto rows = ExecuteOrRaise(*cnn, sql);
    double total = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const double qty = rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat();
        // A balance of exactly zero gets no row, while a negative one is shown and lowers the
        // total: 10, 0 and -3 give two rows and a total of 7.
        if (qty == 0)
            continue;
        const int row = vleOnhands->rowCount();
        vleOnhands->insertRow(row);
        for (int col = 0; col < qtyCol; ++col)
            vleOnhands->setItem(row, col, new QTableWidgetItem(rows->FieldByName(columns[col]).AsString()));
        auto *cell = new QTableWidgetItem(Format(QStringLiteral("%.2n"), {qty}));
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vleOnhands->setItem(row, qtyCol, cell);
        total += qty;
    }
    // The total has no row of its own; it is the caption of the quantity column. It can therefore
    // be added only after the loop, and it brings the headings up to the column count.
    headings << Format(QStringLiteral("%.2n"), {total});
    vleOnhands->setHorizontalHeaderLabels(headings);
    // The header items exist only once the labels are set, so the alignment has to come after
    // them.
    vleOnhands->horizontalHeaderItem(qtyCol)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Store, location and batch keep narrow widths; the quantity takes the room left, and when
    // none is left the column before it gives way.
    if (locations || batches) {
        vleOnhands->setColumnWidth(0, 60);
        // Moves on only past a location column, so the batch column is 2 with locations and 1
        // without.
        int col = 1;
        if (locations)
            vleOnhands->setColumnWidth(col++, batches ? 50 : 60);
        if (batches)
            vleOnhands->setColumnWidth(col, 50);
    }
    int used = 0;
    for (int col = 0; col < qtyCol; ++col)
        used += vleOnhands->columnWidth(col);
    // The scroll bar's width is kept free even while no bar shows, so that one appearing later
    // does not cover the quantity. A viewport of 298 with 160 used and a bar of 16 leaves 122.
    const int room = vleOnhands->viewport()->width() - used - vleOnhands->verticalScrollBar()->sizeHint().width();
    if (room > 0) {
        vleOnhands->setColumnWidth(qtyCol, room);
    } else {
        const int before = qtyCol - 1;
        // The room is zero or negative here, so adding it narrows the column: 50 with a room of
        // -36 becomes 14, and the width stops at 0.
        vleOnhands->setColumnWidth(before, qMax(0, vleOnhands->columnWidth(before) + room));
    }
}

// ------------------------------------------------------------------------------------------------
// The embedded forms

void TfrmInventDetails::PrepareEmbedded(TfrmEmbeddedForm *AForm)
{
    // Runs for a newly made form and again when the card has turned to another item. The ID and
    // the mode are set before the load, which shows the rows of that record. A new item gives the
    // form ID 0, and nothing is loaded.
    AForm->SetCardDetails(CardDetails());
    const bool stored = IsEdit() && GetCardID() > 0;
    AForm->SetCardID(stored ? GetCardID() : 0);
    AForm->SetIsEdit(stored);
    if (stored)
        AForm->DoLoadData();
}

void TfrmInventDetails::Embed(TfrmEmbeddedForm *AForm, TPage APage)
{
    AForm->construct(this, CardDetails(), Connection());
    AForm->SetPatent(FPages[APage], true);
    // Comes last, because loading needs the connection that construct hands over.
    PrepareEmbedded(AForm);
}

TfrmCustomItemUnitCalc *TfrmInventDetails::ItemUnitCalc(bool ACreate)
{
    // The member is set before Embed starts, so a call that comes back here during the embedding
    // gets this form and makes no second one. With ACreate false the answer may be null.
    if (!FItemUnitCalc && ACreate)
        Embed(FItemUnitCalc = new TfrmCustomItemUnitCalc(this), pgUnitCalc);
    return FItemUnitCalc;
}

TfrmItemPlans *TfrmInventDetails::ItemPlans(bool ACreate)
{
    // Made in the same order as the conversions form, for the same reason.
    if (!FItemPlans && ACreate)
        Embed(FItemPlans = new TfrmItemPlans(this), pgPlan);
    return FItemPlans;
}

void TfrmInventDetails::PageChanged(int AIndex)
{
    // Embedding reads the database and can raise, and Qt does not allow an exception to leave a
    // slot, so the work runs inside Guarded. Opening the page again finds the form already made.
    Guarded([&] {
        if (AIndex == pgUnitCalc)
            ItemUnitCalc(true);
        else if (AIndex == pgPlan)
            ItemPlans(true);
    });
}

// ------------------------------------------------------------------------------------------------
// Checks

bool TfrmInventDetails::AskMissingConversions()
{
    // Created even when its page was never opened, since the conversions are looked up in it.
    TfrmCustomItemUnitCalc *grid = ItemUnitCalc(true);
    const qint64 base = BaseUnitID();
    bool refused = false;
    for (const TUnitPair &pair : kUnitPairs) {
        const qint64 unit = UnitID(pair.Unit);
        // With base unit 1, second unit 1, purchase unit 2 and sales unit 3, the first pair is
        // skipped and the conversions 1 to 2 and 1 to 3 are looked up.
        if (unit == base || grid->FindUnitCalc(base, unit))
            continue;
        // The page turns before the question, so the user sees the unit it is about. If the
        // purchase conversion is refused and the sales one is missing too, the sales page is the
        // one left open.
        Pages()->setCurrentIndex(pair.Page);
        // After a refusal the later pairs only show their page: one dialog per save.
        if (!refused && !grid->ShowUnitCalc(false, base, unit))
            refused = true;
    }
    return !refused;
}

bool TfrmInventDetails::CheckStoredConversions()
{
    TQorConnection &cnn = *Connection();
    const qint64 item = GetCardID();
    // Reads the stored rows, not the ones on screen. Being limited to one item, the inner query
    // gives at most one row: base units 1, 1 and 4 count as 1 and refuse the save, while 1 and 1
    // count as 0.
    const int baseUnits = GetSqlValue(cnn, QStringLiteral("SELECT COUNT(*) FROM (SELECT ITEM_ID FROM tblunitcalc "
                                                          "WHERE ITEM_ID=%1 GROUP BY ITEM_ID HAVING COUNT(DISTINCT "
                                                          "UNIT_ID) > 1) t")
                                               .arg(item))
                              .toInt();
    if (baseUnits != 0) {
        Pages()->setCurrentIndex(pgUnitCalc);
        MsgBox(QStringLiteral("Bạn chỉ được phép nhập duy nhất một loại đơn vị cơ sở. Hãy chỉnh lại đúng trước khi "
                              "lưu thay đổi."),
               kErrorIcon, QStringLiteral("Lỗi đơn vị cơ sở"));
        return false;
    }
    // Counts the target units stored more than once: 2, 2, 3, 3 and 4 give 2. The inner joins
    // leave out rows whose unit or item does not exist.
    const int twice = GetSqlValue(cnn, QStringLiteral("SELECT COUNT(*) FROM (SELECT c.ITEM_ID FROM tblunitcalc c "
                                                      "INNER JOIN tblunit u ON u.ID = c.UNIT2_ID "
                                                      "INNER JOIN tblinventory i ON i.ID = c.ITEM_ID "
                                                      "WHERE c.ITEM_ID=%1 GROUP BY c.ITEM_ID, c.UNIT2_ID "
                                                      "HAVING COUNT(*) > 1) t")
                                           .arg(item))
                          .toInt();
    if (twice != 0) {
        Pages()->setCurrentIndex(pgUnitCalc);
        MsgBox(QStringLiteral("Bạn không được nhập trùng đơn vị quy đổi. Hãy chỉnh lại đúng trước khi lưu thay đổi."),
               kErrorIcon, QStringLiteral("Lỗi đơn vị quy đổi"));
        return false;
    }
    return true;
}

bool TfrmInventDetails::DoCheckData()
{
    if (!TfrmDescribedCard::DoCheckData())
        return false;
    bool result = AskMissingConversions();
    // Runs even after a refused conversion, so one attempt can report both problems. A new item
    // has no stored rows to check.
    if (IsEdit() && GetCardID() > 0 && !CheckStoredConversions())
        result = false;
    return result;
}

// ------------------------------------------------------------------------------------------------
// Saving

void TfrmInventDetails::RunItemStatement(const QString &ASQL)
{
    TQorConnection &cnn = *Connection();
    int changed = 0;
    if (imgPIC->IsDirty()) {
        const QByteArray &bytes = imgPIC->PictureBytes();
        if (bytes.size() > kPictureColumnLimit)
            throw qor::Error(
                QStringLiteral("Dung lượng tệp ảnh chỉ cho phép <= %1 bytes").arg(kPictureColumnLimit));
        // Asked before anything is sent, so that the user reads a message naming the limit instead
        // of the server's own packet error.
        const qint64 packet = GetSqlValue(cnn, QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
        // The statement is measured in UTF-8 bytes, not characters, because accented letters take
        // more than one: "ế" alone takes three.
        if (!PictureFitsPacket(bytes.size(), ASQL.toUtf8().size(), packet))
            throw qor::Error(QStringLiteral("Ảnh quá lớn để gửi tới máy chủ CSDL (giới hạn gói tin của máy chủ là "
                                            "%1 bytes). Hãy chọn ảnh nhỏ hơn hoặc tăng max_allowed_packet của máy chủ.")
                                 .arg(packet));
        TQorParams params;
        // Fills the :PIC that DoRecordData puts into the statement. Both go by the same changed
        // mark, so it must not be altered between the two.
        params.Items << TQorParam{QStringLiteral("PIC"), 0, bytes};
        changed = cnn.ExecuteDirect(ASQL, params);
    } else {
        changed = cnn.ExecuteDirect(ASQL);
    }
    // A stored item saved again unchanged within the same second still counts: its row was found.
    const bool reached = IsEdit() ? cnn.RowsMatched() > 0 : changed > 0;
    // Raises instead of answering false, which stops DoRecordData before it writes plans and
    // conversions for an item that has no row.
    if (!reached)
        throw qor::Error(QStringLiteral("Không lưu được mặt hàng: câu lệnh không tác động tới dòng nào."));
}

bool TfrmInventDetails::DoRecordData()
{
    // Both forms take part in the save even if their pages were never opened. They are made before
    // the item is written, and get the card's details again in case these changed since the
    // embedding.
    TfrmCustomItemUnitCalc *grid = ItemUnitCalc(true);
    TfrmItemPlans *plans = ItemPlans(true);
    grid->SetCardDetails(CardDetails());
    plans->SetCardDetails(CardDetails());

    QString sql = BuildStatement();
    if (imgPIC->IsDirty()) {
        // In an update the picture goes before the final WHERE, searched from the end because a
        // typed text may contain the same words. An insert ends in one blank and the picture goes
        // before it: "SET a = 1 " becomes "SET a = 1,PIC = :PIC ".
        const int where = IsEdit() ? int(sql.lastIndexOf(QStringLiteral(" WHERE ID="))) : int(sql.size()) - 1;
        sql.insert(where, QStringLiteral(",PIC = :PIC"));
    }
    RunItemStatement(sql);
    // The item's own ID is read before its conversions and plans are inserted.
    const qint64 id = GetCardID();
    plans->SetCardID(id);
    // The plans' save button serves as the mark that there are plans to write; while it is
    // disabled they are skipped. A failure here ends the save before the conversions are written.
    if (plans->cmdSavePlan->isEnabled() && !plans->DoRecordData())
        return false;
    grid->SetCardID(id);
    return grid->DoRecordData();
}

void TfrmInventDetails::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // What the forms remember of the stored rows changes only once the save is committed.
    if (FItemPlans)
        FItemPlans->TakeSavedValues();
    // Until this point the picture still counts as changed, so a save that failed writes it again
    // on the next try.
    imgPIC->SetIsDirty(false);
    // Turned before the focus is set: the name box stands on this page, and a hidden widget takes
    // the focus only once it is shown.
    Pages()->setCurrentIndex(pgProfile);
    if (QWidget *name = Control(QStringLiteral("edtNAME")))
        name->setFocus();
    TfrmDescribedCard::DoAfterRecord(ASender, ACardDetails);
}

void TfrmInventDetails::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    // The copy takes the item's conversions and plans along: they are read while the card still
    // shows the item copied.
    Guarded([this] {
        ItemUnitCalc(true);
        ItemPlans(true);
    });
    TfrmDescribedCard::DoTranCardDetailsCopy(ASender, ADefault);
    // From here both forms hold rows for an item not yet stored; DoRecordData gives them its ID
    // once the item's row is written.
    FItemUnitCalc->SetIsEdit(false);
    FItemPlans->SetIsEdit(false);
    FItemPlans->CopyArray();
    // The copied plans are the new item's to save, as its conversions are.
    FItemPlans->cmdSavePlan->setEnabled(true);
    // The copy is not stored yet, so there is no stock of its own to read again.
    SetRefreshVisible(false);
    ADefault = false;
}
