/*
 * Two modal list forms share a base that keeps the label counts and prints; each form supplies its
 * query, its grid columns and the value group of one label. An opening function checks the user's
 * rights, then constructs and shows the form. A typed count goes through SetLabelCount into the
 * data set and the tick box. PrintLabels first has DoPrintBarcodeLoadData rebuild the session's
 * label table, then picks the template and starts the report. Both queries must return the count
 * as their sixth field, because the base finds it by position.
 */
#include "catalogs/vouchers/QorBarcodeLabels.h"

#include "controls/QorFilterBar.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRights.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/QorReportDispatcher.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Serves as the command whose rights are checked, as the report's ID and as the COMMAND_ID its
// templates are looked up by, so all three uses change together.
constexpr int kLabelsCommand = 192;

const QString kTitle = QStringLiteral("IN MÃ VẠCH");

// This session's own label table: a temporary table of the shared one's shape under its name,
// which hides the shared one from this session only. (The server cannot copy a table's shape
// into a temporary table of the same name, so the shape is written out.)
void useSessionLabels(TQorConnection &AConnection)
{
    // IF NOT EXISTS lets a second printing on the same connection reuse the table, which still
    // holds the earlier labels until they are deleted. The four decimals of ITEMAMOUNT match what
    // Number writes; INACTIVE and NOTE are not in the insert and take their defaults.
    AConnection.ExecuteDirect(QStringLiteral(
        "CREATE TEMPORARY TABLE IF NOT EXISTS tblbarcode (ID DOUBLE NOT NULL, ITEM_ID INT(11) DEFAULT NULL,"
        " BARCODE VARCHAR(125) DEFAULT NULL, ITEM_NAME VARCHAR(255) DEFAULT NULL, ITEMAMOUNT DECIMAL(30,4) DEFAULT NULL,"
        " NAMEPRODUC VARCHAR(125) DEFAULT NULL, INACTIVE TINYINT(1) DEFAULT 0, NOTE TEXT DEFAULT NULL, PRIMARY KEY (ID))"));
}

} // namespace

// ------------------------------------------------------------------------------------------------
// What both label lists share

TfrmBarcodeList::TfrmBarcodeList(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
    setWindowTitle(kTitle);
    // Printing: preview (the default), print, or the label template in the designer.
    auto *prints = new QMenu(this);
    QAction *preview = prints->addAction(QStringLiteral("Xem trước khi in - Print Preview"));
    QAction *print = prints->addAction(QStringLiteral("In/Print"));
    prints->addSeparator();
    QAction *design = prints->addAction(QStringLiteral("Sửa mẫu in"));
    prints->setDefaultAction(preview);
    const std::pair<QAction *, TQorActionPrint> actions[] = {{preview, apPrintPreview}, {print, apPrint}, {design, apDesign}};
    // A structured binding cannot be captured by name in C++17, so the action is copied into a;
    // the copy also outlives the loop, which the menu's later clicks need.
    for (const auto &[item, action] : actions)
        connect(item, &QAction::triggered, this, [this, a = action] { Guarded([&] { PrintLabels(a); }); });
    QorCardButtons1->SetButtonMenu(cbtPrint, prints);
    QorCardButtons1->SetVisibleButtons(QorCardButtons1->VisibleButtons().insert(cbtPrint));
}

void TfrmBarcodeList::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The argument is const, so type and table are set on a copy; whatever the caller passed for
    // these two is overridden.
    TQorCardDetails details = ACardDetails;
    details.CardType = ctUnknown;
    details.TABLENAME = QStringLiteral("tblbarcode");
    TfrmCustomCardList::DoCreate(AOwner, details, AConnection);
}

int TfrmBarcodeList::DoSetupGrid()
{
    const int result = TfrmCustomCardList::DoSetupGrid();
    if (!ShowCheckCol())
        SetShowCheckCol(true);
    grd->SetPageMode(false);
    // The count is typed into its own cell; a count typed below 0 reaches SetLabelCount, which
    // puts it back to 0.
    grd->SetSpinEditColumn(kCountColumn, -99999, 99999);
    // The callback ignores its first argument and takes each reported edit as a label count, so a
    // second editable column would need a test here.
    grd->OnCellEdited = [this](int, int ARow, const QString &AText) { Guarded([&] { SetLabelCount(ARow, AText); }); };
    return result;
}

// Grid column 6 shows data field 5 counted from 0, hence the minus one. The fraction is cut off: a
// received quantity of 2.5 gives 2 labels, and 0.5 gives none. A row without a record, or a data
// set with too few fields, counts as 0.
int TfrmBarcodeList::LabelCount(int ARow) const
{
    const int record = grd->RecordOfRow(ARow);
    dac::DataSet *data = ClientDataSet1();
    if (!data || record < 0 || kCountColumn - 1 >= data->FieldCount())
        return 0;
    return int(data->Cell(record, kCountColumn - 1).toDouble());
}

// " 7 " is kept as 7 and ticks the row; "-3", "2.5" and "1,000" all end as 0 and untick it, since
// toInt accepts neither a decimal point nor a group separator. Without a data set or record
// nothing is changed and the answer is 0.
int TfrmBarcodeList::SetLabelCount(int ARow, const QString &AText)
{
    const int record = grd->RecordOfRow(ARow);
    dac::DataSet *data = ClientDataSet1();
    if (!data || record < 0)
        return 0;
    bool ok = false;
    int count = AText.trimmed().toInt(&ok);
    if (!ok || count < 0)
        count = 0;
    data->SetCell(record, kCountColumn - 1, count);
    // The tick is kept under the real row index, the same key DoPrintBarcodeLoadData reads it by;
    // the two places have to agree or another row's labels would print.
    grd->SetCheckBoxState(0, grd->RealRowIndex(ARow), count > 0);
    grd->View()->viewport()->update();
    return count;
}

void TfrmBarcodeList::grdDblClickCell(int, int)
{
    // A double click edits the count; it never chooses the row.
    if (QPushButton *first = QorCardRecord1->RecordButton())
        first->setEnabled(false);
}

void TfrmBarcodeList::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    // The base sets its colours first, so the yellow of the count column replaces its brush;
    // selected cells keep the base's colours.
    TfrmCustomCardList::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    if (ACol == kCountColumn && grd->IsDataRow(ARow) && !ASelected)
        ABrush = Qt::yellow;
}

// AField counts from 1, as the columns stand in the SELECT. The text is escaped but not quoted, so
// the caller's template has to put it between quotes. The data set is used untested here and in
// Number, because DoPrintBarcodeLoadData returns before building a label when there is none.
QString TfrmBarcodeList::Text(int ARecord, int AField) const
{
    return SqlEscape(ClientDataSet1()->Cell(ARecord, AField - 1).toString());
}

QString TfrmBarcodeList::Number(int ARecord, int AField) const
{
    const QVariant v = ClientDataSet1()->Cell(ARecord, AField - 1);
    // Tested before the conversion, so that a missing price is written as NULL and not taken for
    // 0.
    if (v.isNull())
        return QStringLiteral("NULL");
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The result goes into the statement without quotes. Format 'f' writes a point whatever the
    // locale and no exponent: 12.5 becomes 12.5000.
    return ok ? QString::number(d, 'f', 4) : QStringLiteral("NULL");
}

int TfrmBarcodeList::DoPrintBarcodeLoadData()
{
    if (!Connection() || !ClientDataSet1())
        return 0;
    // Must come before the delete: once the temporary table exists, the name tblbarcode means this
    // session's table, and without it the delete would empty the shared one. The delete in turn is
    // needed because numbering restarts at 1 and ID is the primary key.
    useSessionLabels(*Connection());
    Connection()->ExecuteDirect(QStringLiteral("delete from tblbarcode"));
    QStringList groups;
    int number = 0;
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row) {
        if (!grd->GetCheckBoxState(0, grd->RealRowIndex(row)))
            continue;
        const int record = grd->RecordOfRow(row);
        // The number runs on across rows: ticked rows with counts 2 and 3 give IDs 1 to 2 and 3 to
        // 5. A row without a record has count 0, so LabelValues is not called with a negative
        // record.
        for (int n = LabelCount(row); n > 0; --n)
            groups << LabelValues(record, ++number);
    }
    // An INSERT without value groups is not valid SQL. This happens when nothing is ticked, and
    // also when the ticked rows all have a count of 0.
    if (groups.isEmpty())
        return 0;
    return Connection()->ExecuteDirect(
        QStringLiteral("INSERT INTO tblbarcode (ID, ITEM_ID, BARCODE, ITEM_NAME, ITEMAMOUNT, NAMEPRODUC) VALUES ")
        + groups.join(u','));
}

void TfrmBarcodeList::PrintLabels(int AAction)
{
    // The labels are loaded for each of the three actions, so opening the designer needs a ticked
    // row as well.
    if (DoPrintBarcodeLoadData() == 0) {
        MsgBox(QStringLiteral("Bạn hãy chọn những mã đối tượng cần in barcode."), win::MB_ICONERROR);
        return;
    }
    TQorReportVars vars;
    vars.ReportID = kLabelsCommand;
    // The label template: the active variant of the labels' report, else its first one.
    std::unique_ptr<TQorQuery> variant = ExecuteOrRaise(
        *Connection(), QStringLiteral("SELECT ID FROM tblreport WHERE COMMAND_ID = %1 AND IFNULL(INACTIVE,0) = 0"
                                      " ORDER BY ACTIVE DESC, ID LIMIT 1")
                           .arg(kLabelsCommand));
    variant->First();
    // With variants 5 and 9, where only 9 has ACTIVE set to 1, the query answers 9; if both have 0
    // it answers 5. When no variant is left the ID stays 0.
    vars.ID = variant->Eof() ? 0 : variant->Fields(0).AsInteger();
    vars.ActionPrint = TQorActionPrints{TQorActionPrint(AAction)};
    vars.Title = kTitle;
    vars.CardDetails = CardDetails();
    RunReport(this, vars);
}

// ------------------------------------------------------------------------------------------------
// The catalog's labels

TfrmInventBarcode::TfrmInventBarcode(QWidget *AParent)
    : TfrmBarcodeList(AParent)
{
}

void TfrmInventBarcode::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmBarcodeList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardListCaption = kTitle;
    ACardDetails.CardType = ctUnknown;
    ACardDetails.CardColumns = {};
    // QTY is the constant 1, so each article starts with one label. The left join keeps articles
    // that have no maker.
    ACardDetails.SQL = QStringLiteral("SELECT iv.ID\r\n      ,iv.CODE  \r\n      ,iv.NAME  \r\n      ,iv.SALEPRICE      \r\n"
                                      "      ,mk.NAME       \r\n      ,1 As QTY  \r\n       FROM tblinventory iv \r\n"
                                      "LEFT JOIN tblmaker mk ON iv.MAKER_ID = mk.ID ");
}

int TfrmInventBarcode::DoSetupGrid()
{
    const int result = TfrmBarcodeList::DoSetupGrid();
    const char16_t *captions[] = {u"MÃ HÀNG", u"TÊN HÀNG", u"ĐƠN GIÁ", u"NHÀ SẢN XUẤT", u"SỐ LƯỢNG IN"};
    const int widths[] = {100, 160, 100, 160, 100};
    // Data field n, counted from 0, stands in grid column n + 1, and column 1 holds the ID; the
    // captions therefore start at index 2 with CODE, and the count's falls on index 6, which is
    // kCountColumn.
    for (int i = 0; i < 5; ++i) {
        ColCaptions[size_t(i + 2)] = QString::fromUtf16(captions[i]);
        ColWidths[size_t(i + 2)] = widths[i];
    }
    ColAlignments[4] = ColAlignments[6] = Qt::AlignRight;
    return result;
}

QString TfrmInventBarcode::LabelValues(int ARecord, int ANumber) const
{
    // The order follows the column list of the INSERT. Article 57 with code SP01, name Pen, price
    // 12.5 and maker ABC gives (1,'57','SP01','Pen',12.5000,'ABC') as the first label. One arg
    // call with all the values replaces the marks in a single pass, so a name containing %1 is
    // left as it is.
    return QStringLiteral("(%1,'%2','%3','%4',%5,'%6')")
        .arg(QString::number(ANumber), Text(ARecord, 1), Text(ARecord, 2), Text(ARecord, 3), Number(ARecord, 4),
             Text(ARecord, 5));
}

// ------------------------------------------------------------------------------------------------
// The received goods' labels

TfrmReportBarcode::TfrmReportBarcode(QWidget *AParent)
    : TfrmBarcodeList(AParent)
{
    FilterBar->SetCaption(QStringLiteral("Tìm &kiếm:"));
    FilterBar->SetShowChoiceDate(true);
    FilterBar->SetKeyUpDelay(800);
}

void TfrmReportBarcode::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // DoGetCardDetails reads the range from the chooser, so the dates given by the opener have to
    // be there before the base creates the list. An invalid date leaves the chooser's own value.
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    if (FStartDate.isValid())
        chooser->SetBeginDate(FStartDate);
    if (FEndDate.isValid())
        chooser->SetEndDate(FEndDate);
    TfrmBarcodeList::DoCreate(AOwner, ACardDetails, AConnection);
}

void TfrmReportBarcode::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmBarcodeList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardListCaption = kTitle;
    ACardDetails.CardType = ctUnknown;
    ACardDetails.CardColumns = {};
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // The marks are not numbered in the order they appear, so match them to the arguments by
    // number. The price is brought to one base unit: 120000 with a RATE of 12 gives 10000; without
    // a matching tblunitcalc row it is NULL. Both end dates belong to the range. A voucher ID
    // narrows the range and does not replace it, so a voucher dated outside it lists nothing.
    ACardDetails.SQL =
        QStringLiteral(
            "SELECT hd.ID\r\n      ,hd.CODE  \r\n      ,hd.BILLDATE  \r\n      ,iv.CODE  \r\n      ,iv.NAME      \r\n"
            "      ,sr.QTY       \r\n      ,ROUND(sr.SALEPRICE /uc.RATE,%5) AS ITEMSAMOUNT\r\n      ,sr.EXPIREDDATE\r\n"
            "      ,sr.PACKAGE \r\n      ,''  AS MAKER     \r\n      ,sr.ITEM_ID \r\n       FROM tblstockreceive sr \r\n"
            "INNER JOIN tblinvoiceheader hd ON sr.INVOICEHEADER_ID = hd.ID LEFT JOIN tblinventory iv ON sr.ITEM_ID = iv.ID   "
            "LEFT JOIN tblmaker mk ON iv.MAKER_ID = mk.ID   LEFT JOIN tblaccount ac ON sr.DEBITACCOUNT_ID = ac.ID   LEFT JOIN "
            "tblaccountcat acc ON ac.ACCOUNTCAT_ID = acc.ID   LEFT JOIN tblunitcalc uc ON sr.UNIT_ID = uc.UNIT2_ID AND "
            "sr.ITEM_ID = uc.ITEM_ID    where %1 and hd.COMPANY_ID=%6 and hd.PERIOD_ID=%7 and hd.BILLDATE <=%2 AND "
            "hd.BILLDATE >=%3 %4")
            .arg(GetInventoryAccountCatFilter(QStringLiteral("acc.ID")),
                 DateToSqlStr(QDateTime(chooser->EndDate(), QTime(0, 0)), true),
                 DateToSqlStr(QDateTime(chooser->BeginDate(), QTime(0, 0)), true),
                 VoucherID > 0 ? QStringLiteral("And hd.ID =") + QString::number(VoucherID) : QString(),
                 QString::number(SessionInfo[lrCurrencyDecimals].toInt()), QString::number(CurrentCompanyID),
                 QString::number(CurrentPeriodID));
}

void TfrmReportBarcode::DoCustomRefresh(QObject *ASender, bool ForNewRecord)
{
    // The query is rebuilt on a copy and compared with the one in use. A different text, such as
    // after a new date range, means the list must be created again; with the same text the base's
    // refresh is enough.
    TQorCardDetails details = CardDetails();
    DoGetCardDetails(details);
    if (details.SQL != CardDetails().SQL) {
        DoRecreateGrid();
        DoUpdateStatus(true);
        return;
    }
    TfrmBarcodeList::DoCustomRefresh(ASender, ForNewRecord);
}

int TfrmReportBarcode::DoSetupGrid()
{
    const int result = TfrmBarcodeList::DoSetupGrid();
    const char16_t *captions[] = {u"SỐ CHỨNG TỪ", u"NGÀY GHI", u"MÃ THUỐC", u"TÊN THUỐC", u"SỐ LƯỢNG",
                                  u"ĐƠN GIÁ",     u"HẠN SỬ DỤNG", u"LÔ SX", u"NHÀ SẢN SUẤT", u"ITEM_ID"};
    // The last column, ITEM_ID, gets width 0: the user does not see it, but LabelValues needs it
    // in the data set.
    for (int i = 0; i < 10; ++i) {
        ColCaptions[size_t(i + 2)] = QString::fromUtf16(captions[i]);
        ColWidths[size_t(i + 2)] = i == 9 ? 0 : 100;
    }
    for (int c : {3, 6, 7, 8})
        ColAlignments[size_t(c)] = Qt::AlignRight;
    return result;
}

QString TfrmReportBarcode::LabelValues(int ARecord, int ANumber) const
{
    // Cell counts fields from 0, while Text and Number count from 1: Cell 3 is the article's code
    // and Cell 8 the batch. With package handling on, code SP01 and batch L7 give SP01-L7, joined
    // before escaping so that both parts are covered.
    QString code = ClientDataSet1()->Cell(ARecord, 3).toString();
    const QString batch = ClientDataSet1()->Cell(ARecord, 8).toString();
    if (SessionInfo[lrPackageMethod].toBool() && !batch.isEmpty())
        code += u'-' + batch;
    // Number writes article 57 as 57.0000, and section keeps the part before the point, 57, for
    // the integer column. NULL has no point and passes through whole.
    return QStringLiteral("(%1,%2,'%3','%4',%5,'%6')")
        .arg(QString::number(ANumber), Number(ARecord, 11).section(u'.', 0, 0), SqlEscape(code), Text(ARecord, 5),
             Number(ARecord, 7), Text(ARecord, 10));
}

// ------------------------------------------------------------------------------------------------
// Opening them

namespace {

// Besides answering, it fills ADetails with the command, user and rights that the openers then
// pass to construct, so it has to run first. A failed rights query and a missing VIEW right are
// treated alike: a message, then false.
bool mayPrintLabels(TQorConnection *AConnection, TQorCardDetails &ADetails)
{
    ADetails.CommandInfo.ID = ADetails.CommandInfo.COMMAND_ID = kLabelsCommand;
    ADetails.RightDetails.CommandInfo = ADetails.CommandInfo;
    ADetails.UserDetails = UserDetails;
    if (!GetCommandRights(AConnection, UserDetails.UserID, kLabelsCommand, ADetails.RightDetails)
        || !ADetails.RightDetails.VIEW) {
        MsgUserNotExists();
        return false;
    }
    return true;
}

} // namespace

// The end date comes before the start date; both are QDate, so swapped arguments would still
// compile.
void ShowReportBarcode(QWidget *AOwner, TQorConnection *AConnection, int AVoucherID, const QDate &AEndDate,
                       const QDate &AStartDate)
{
    TQorCardDetails details;
    if (!mayPrintLabels(AConnection, details))
        return;
    // The form lives on the stack for as long as ShowModal runs. The voucher and dates are set
    // before construct, since creating the list uses them.
    TfrmReportBarcode form(AOwner);
    form.VoucherID = AVoucherID;
    form.FStartDate = AStartDate;
    form.FEndDate = AEndDate;
    form.construct(nullptr, details, AConnection);
    form.ShowModal();
}

void ShowInventBarcode(QWidget *AOwner, TQorConnection *AConnection)
{
    TQorCardDetails details;
    if (!mayPrintLabels(AConnection, details))
        return;
    TfrmInventBarcode form(AOwner);
    form.construct(nullptr, details, AConnection);
    form.ShowModal();
}
