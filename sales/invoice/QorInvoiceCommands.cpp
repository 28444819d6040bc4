// The invoice's menus and small commands: the print and options drop-downs of the command bar,
// the help and print buttons, the header discount spread over the lines, the columns the company
// options need, the descriptions the linked vouchers take over, and the lines read from a
// hand-held scanner's file.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "catalogs/vouchers/QorDeviceItems.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "shell/QorSessionInfo.h"
#include "util/QorMessageTypes.h"

#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QGroupBox>
#include <QMenu>

void TfrmPurchaseInvoice::BuildMenus()
{
    mnOptions = new QMenu(this);
    connect(mnOptions->addAction(QStringLiteral("Ẩn/Hiện các cột")), &QAction::triggered, this,
            [this] { mnColumnOptionClick(); });
    SearchBar = AddVoucherSearchBar(mnOptions, grdTK);
    mnSearch = SearchBar->Item();
    connect(mnOptions->addAction(QStringLiteral("Nhập từ tập tin (từ thiết bị PDA)")), &QAction::triggered, this,
            [this] { mnImportPDAClick(); });
    // Kept in the menu where users know it; it has nothing to run.
    mnOptions->addAction(QStringLiteral("Nhập từ tập tin khác"));
    InvoiceButtons()->SetButtonMenu(ibtOptions, mnOptions);

    mnPrints = new QMenu(this);
    connect(mnPrints->addAction(QStringLiteral("Xem in/Print Preview")), &QAction::triggered, this,
            [this] { PrintFromMenu(apPrintPreview); });
    connect(mnPrints->addAction(QStringLiteral("In/Print")), &QAction::triggered, this, [this] { PrintFromMenu(apPrint); });
    connect(mnPrints->addAction(QStringLiteral("Sửa mẫu in")), &QAction::triggered, this, [this] { PrintFromMenu(apDesign); });
    connect(mnPrints->addAction(QStringLiteral("Chọn mẫu in - Thiết lập mẫu")), &QAction::triggered, this, [this] {
        SessionInfo[lrPurchaserSeller] = ebtS_P_PERSON_ID->text();
        DoPrintInvoiceCustom(true, {apPrintPreview});
    });
    connect(mnPrints->addAction(QStringLiteral("In mã vạch")), &QAction::triggered, this, [this] { mnPrintBarCodeClick(); });
    SetPrintMenuKeys(mnPrints, this);
    InvoiceButtons()->SetButtonMenu(ibtPrint, mnPrints);
    InvoiceButtons()->OnClickButton = [this](QObject *, int AButton, bool &ADefault) {
        // A service voucher and a new one keep the bar's own print.
        if (AButton == ibtPrint && FIsService)
            return;
        VoucherButtonClick(this, AButton, ADefault,
                           QStringLiteral("Thêm dòng: mũi tên xuống hoặc TAB; Xóa dòng: nhấn DELETE; In chứng từ: F9."),
                           [this] { DoPrintInvoiceCustom(false, {apPrint}); });
    };

    connect(cmdTransferDiscount, &QPushButton::clicked, this, [this] { cmdTransferDiscountClick(); });
    RemoveRow->setToolTip(QStringLiteral("Xóa dòng có con trỏ"));
    ConnectHeaderExits();
}

namespace {

// Runs what a header box does when the caret leaves it, and on Tab in a memo the caret's next
// stop (a memo would take the Tab as text).
class TInvoiceHeaderExits : public QObject
{
public:
    TInvoiceHeaderExits(QObject *AOwner) : QObject(AOwner) {}
    void OnExit(QWidget *ABox, std::function<void()> AExit)
    {
        ABox->installEventFilter(this);
        FExits.insert(ABox, std::move(AExit));
    }
    void TabTo(QWidget *ABox, QWidget *ANext)
    {
        ABox->installEventFilter(this);
        FTabs.insert(ABox, ANext);
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::FocusOut && FExits.contains(AWatched))
            FExits.value(AWatched)();
        if (AEvent->type() == QEvent::KeyPress && FTabs.contains(AWatched)
            && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Tab) {
            FTabs.value(AWatched)->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    QHash<QObject *, std::function<void()>> FExits;
    QHash<QObject *, QWidget *> FTabs;
};

} // namespace

void TfrmPurchaseInvoice::ConnectHeaderExits()
{
    auto *exits = new TInvoiceHeaderExits(this);
    // Leaving the address goes on to the lines.
    exits->TabTo(memADDRESS, grdTK);
    exits->OnExit(memNAME, [this] { memNAMEExit(); });
    exits->OnExit(memOBJECTNAME, [this] { memOBJECTNAMEExit(); });
    exits->TabTo(memOBJECTNAME, edtTAXCODE);
    // Tab from the barcode box goes to the line under the caret.
    exits->TabTo(ebtInvBarcode, grdTK);
}

// ------------------------------------------------------------------------------------------------
// Printing

namespace {

// Orders print as orders, service vouchers as services, the rest as goods.
TQorInvoiceKind invoicePrintKind(bool AIsOrder, bool AIsService)
{
    return AIsOrder ? ikInvoiceOrder : AIsService ? ikInvoiceService : ikInvoiceItem;
}

} // namespace

void TfrmPurchaseInvoice::PrintFromMenu(TQorActionPrint AAction)
{
    if (!VoucherPrintable(this, AAction))
        return;
    // The templates name the salesperson as the box shows it.
    SessionInfo[lrPurchaserSeller] = ebtS_P_PERSON_ID->text();
    PrintStockNote(Connection(), CardDetails(), FInvoiceKind, AAction, TransTypeID, int(GetCardID()), FIsService, 1);
}

void TfrmPurchaseInvoice::DoPrintInvoiceCustom(bool AHasDialog, TQorActionPrints AActionPrint)
{
    TQorReportVars vars;
    // The note is numbered and identified by the stock voucher made with the invoice.
    TQorCardDetails details = CardDetails();
    details.CODE = edtImportIssueCODE->text();
    details.UserDetails = CardDetails().UserDetails;
    details.ID = ImportIssueID;
    const TQorInvoiceKind kind = invoicePrintKind(FIsOrder, FIsService);
    if (AHasDialog) {
        vars.ItemIsService = FIsService;
        vars.TransTypeID = TransTypeID;
        vars.InvoiceKind = FInvoiceKind;
        vars.TableDetails = tblDetail;
        vars.ID = 0;
        vars.InvoiceID = int(GetCardID());
        // The card prints while it stays open; closing it prints nothing more.
        const auto printFromCard = [this, kind](TQorReportVars ACardVars) {
            if (ACardVars.ActionPrint.IsEmpty())
                ACardVars.ActionPrint = TQorActionPrints{apPrintPreview};
            ACardVars.TableDetails = tblDetail;
            ACardVars.InvoiceKind = kind;
            DoPrintInvoice(ACardVars);
        };
        ShowPrintOptions(Connection(), details, vars, printFromCard);
        return;
    }
    LoadVoucherReport(*Connection(), vars, TransTypeID);
    vars.TransTypeID = TransTypeID;
    vars.InvoiceID = int(GetCardID());
    vars.CardDetails = details;
    vars.ActionPrint = AActionPrint;
    // One copy: a record without a count would run no copy at all.
    vars.Copies = 1;
    vars.TableDetails = tblDetail;
    vars.InvoiceKind = kind;
    DoPrintInvoice(vars);
}

bool TfrmPurchaseInvoice::DoPrintInvoice(TQorReportVars ARptVars)
{
    ARptVars.InvoiceID2 = FLinkID > 0 ? int(FLinkID) : ARptVars.InvoiceID;
    ARptVars.Total = Amount(edtTotal);
    ARptVars.Date1 = QDateTime(dedBILLDATE->Value(), QTime());
    TQorSQLLookup &stock = *ebtStockIssue->SQLLookup();
    ARptVars.StockID = ARptVars.StockID2 = int(stock.ID());
    ARptVars.StockName = ARptVars.StockName2 = stock.CardDetails.NAME;
    TQorSQLLookup &person = *ebtS_P_PERSON_ID->SQLLookup();
    ARptVars.S_P_PERSON = person.ID() != 0 ? person.CardDetails.NAME : edtS_P_PERSON->text();
    if (ebtOBJECT_ID->SQLLookup()->ID() != 0)
        ARptVars.OBJECTNAME = ebtOBJECT_ID->SQLLookup()->CardDetails.NAME;
    ARptVars.TableDetails = tblDetail;
    ARptVars.InvoiceKind = invoicePrintKind(FIsOrder, FIsService);
    return DoPrintStockNote(ARptVars);
}

void TfrmPurchaseInvoice::mnPrintBarCodeClick()
{
    const QDate day = dedBILLDATE->Value();
    ShowReportBarcode(this, Connection(), int(GetCardID()), day, day);
}

// ------------------------------------------------------------------------------------------------
// Options

void TfrmPurchaseInvoice::mnColumnOptionClick()
{
    VoucherColumnOptions(this, grdTK, 1);
    LayoutForm();
}

void TfrmPurchaseInvoice::mnImportPDAClick()
{
    const QString file = ChooseDeviceFile(this);
    if (!file.isEmpty() && OpenDBsource(file))
        DoImport(true, file);
}

bool TfrmPurchaseInvoice::OpenDBsource(const QString &ADatabase)
{
    QFile file(ADatabase);
    if (file.open(QIODevice::ReadOnly))
        return true;
    MsgBox(QStringLiteral("Không mở được tập tin \"%1\": %2").arg(ADatabase, file.errorString()), MsgType::kError);
    return false;
}

// ------------------------------------------------------------------------------------------------
// Lines and header

void TfrmPurchaseInvoice::cmdTransferDiscountClick()
{
    QList<int> rows;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row))
            rows << row;
    // The button spreads the discount typed in the box beside it: with nothing to spread, or
    // nowhere to spread it, it says so rather than doing nothing (or wiping the lines' own
    // discounts with a share of 0).
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("Chứng từ chưa có dòng hàng hóa nào để phân bổ chiết khấu."), MsgType::kInformation);
        return;
    }
    const TQorDecimal discount = Amount(edtDISCOUNTING);
    if (discount.IsZero()) {
        MsgBox(QStringLiteral("Bạn hãy nhập số tiền chiết khấu chung vào ô \"Chiết khấu:\" rồi bấm \"Chiết khấu...\" để "
                              "phân bổ đều cho các dòng hàng hóa."),
               MsgType::kInformation);
        edtDISCOUNTING->setFocus();
        edtDISCOUNTING->selectAll();
        return;
    }
    // Each line takes an equal share rounded to the currency; the last line takes what the
    // rounding left over, so that the lines add up to the discount exactly. A share adds to the
    // discount a line already had: the voucher's discount stays what it was.
    const TQorDecimal share = Decimals().Round(icDiscount, TQorDecimal::Div(discount, TQorDecimal(int(rows.size()))));
    TQorDecimal given;
    for (int i = 0; i < rows.size(); ++i) {
        const TQorDecimal part = i + 1 < rows.size() ? share : discount - given;
        SetCell(icDiscount, rows[i], Cell(icDiscount, rows[i]) + part);
        given += part;
        DoUpdateGrid(icDiscount, rows[i], false);
    }
    edtDISCOUNTING->SetFloatValue(0);
    DoUpdateTotal();
}

void TfrmPurchaseInvoice::ShowColsByVars()
{
    const auto show = [this](int ACol, int AWidth) {
        if (grdTK->isColumnHidden(ACol) || grdTK->columnWidth(ACol) == 0) {
            grdTK->setColumnHidden(ACol, false);
            grdTK->SetColWidths(ACol, AWidth);
        }
        grdTK->FDisableCols.reset(std::size_t(ACol));
    };
    if (SessionFlag(lrRequestJob))
        show(icJob, 70);
    // Goods costed by lot leave from the lot their line names: the lot shows for them also where
    // the company keeps no lots otherwise.
    if (SessionFlag(lrPackageMethod) || CompanyHasLotGoods()) {
        show(icPackage, 70);
        show(icExpiredDate, 90);
    }
    if (SessionFlag(lrAllowLocation))
        show(icLocation, 70);
    if (!grdTK->isColumnHidden(icExpiredDate) && grdTK->columnWidth(icExpiredDate) > 0)
        grdTK->SetColWidths(icExpiredDate, 90);
}

void TfrmPurchaseInvoice::memNAMEExit()
{
    const QString text = memNAME->toPlainText();
    if (grImportIssue->isVisible())
        mmImportIssueDesc->setPlainText(text);
    if (grReceivePayment->isVisible())
        mmReceivePaymentDesc->setPlainText(text);
}

void TfrmPurchaseInvoice::memOBJECTNAMEExit()
{
    mmImportIssueDesc->setPlainText(memOBJECTNAME->toPlainText());
    mmReceivePaymentDesc->setPlainText(memOBJECTNAME->toPlainText());
}
