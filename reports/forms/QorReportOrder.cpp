/*
 * Keeps a grid of goods, one to a data row, and turns it into the ordered lists that are saved and
 * reported. Rows arrive by two paths: LoadGoods reads the saved IDs back through the database, and
 * cmdAddClick opens the goods list and hands its choice to AddGoods. Both paths take their row
 * from NewRow, which reuses a blank last row before it adds one. GoodsIDs and GetReportVars walk
 * the rows from the top and skip those without an ID, so the hidden ID column decides what counts
 * as a good.
 */
#include "reports/forms/QorReportOrder.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDatabase.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorPlaceControl.h"
#include "platform/ini/IniFile.h"
#include "reports/forms/QorReportSettingsLists.h"
#include "shell/QorListLaunchers.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

#include <QHash>

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace {

// Column indexes of the grid; another column also needs a higher SetColCount in the constructor.
enum { colCode = 0, colName = 1, colID = 2 };

} // namespace

TfrmReportOrderFilter::TfrmReportOrderFilter(QWidget *AParent) : TfrmFilterBuilder(AParent)
{
    setObjectName(QStringLiteral("frmReportOrderFilter"));
    QWidget *page = QorChoiceDate1->parentWidget();
    lblItems = PlaceControl(new QLabel(QStringLiteral("Danh sách các hàng hóa:"), page), "lblItems", 10, 120, 300, 20);
    grdGroups = PlaceControl(new TQorItemsGrid(page), "grdGroups", 10, 142, 560, 250);
    grdGroups->SetAutoChangeRowCount(false);
    grdGroups->SetColCount(3);
    grdGroups->SetFixedCols(0);
    grdGroups->SetFixedRows(1);
    // One heading row and one blank data row. The first good goes into the blank row, since NewRow
    // reuses a last row without a code.
    grdGroups->SetRowCount(2);
    grdGroups->SetOrderColumn(1);
    grdGroups->SetBeginColumn(0);
    grdGroups->SetCells(colCode, 0, QStringLiteral("MÃ"));
    grdGroups->SetCells(colName, 0, QStringLiteral("TÊN"));
    grdGroups->SetColWidths(colCode, 140);
    grdGroups->SetColWidths(colName, 400);
    // The column has no width but must stay: GoodsIDs and GetReportVars read the IDs back from it.
    grdGroups->SetColWidths(colID, 0);
    cmdAdd = PlaceControl(new QToolButton(page), "cmdAdd", 578, 142, 32, 28);
    cmdAdd->setText(QStringLiteral("+"));
    cmdAdd->setToolTip(QStringLiteral("Thêm mã"));
    cmdRemove = PlaceControl(new QToolButton(page), "cmdRemove", 578, 176, 32, 28);
    cmdRemove->setText(QStringLiteral("-"));
    cmdRemove->setToolTip(QStringLiteral("Gỡ bỏ mã"));
    connect(cmdAdd, &QToolButton::clicked, this, [this] { Guarded([this] { cmdAddClick(); }); });
    connect(cmdRemove, &QToolButton::clicked, this, [this] { Guarded([this] { cmdRemoveClick(); }); });
}

void TfrmReportOrderFilter::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmFilterBuilder::DoCreate(AOwner, ACardDetails, AConnection);
    // The period, the goods and the stocks are this report's only choices.
    for (const TChooser &c : Choosers())
        if (c.Control != cklStock)
            c.Control->hide();
    grpUnit->hide();
    chkShowValue->hide();
    ebtPackage->hide();
    ebtS_P_PERSON->hide();
    // The grid ends at 142 + 250 = 392, so 404 puts the stocks 12 below it.
    cklStock->move(120, 404);
    cklStock->show();
}

int TfrmReportOrderFilter::RowOfCode(const QString &ACode) const
{
    for (int r = grdGroups->FixedRows(); r <= grdGroups->LastDataRow(); ++r) {
        const QString code = grdGroups->Cells(colCode, r);
        // Blank rows are passed over first. A text starts with the empty string, so the blank
        // starting row would otherwise match a chosen code and the good would count as held.
        if (!code.isEmpty() && (code.compare(ACode, Qt::CaseInsensitive) == 0 || ACode.startsWith(code, Qt::CaseInsensitive)))
            return r;
    }
    return -1;
}

int TfrmReportOrderFilter::NewRow()
{
    const int last = grdGroups->LastDataRow();
    // The first test keeps the heading from being taken for a blank row when there are no data
    // rows. A caller must write a code into the row it gets: until then the next call returns the
    // same row again.
    if (last >= grdGroups->FixedRows() && grdGroups->Cells(colCode, last).isEmpty())
        return last;
    grdGroups->SetRowCount(grdGroups->RowCount() + 1);
    return grdGroups->LastDataRow();
}

QStringList TfrmReportOrderFilter::GoodsIDs() const
{
    QStringList ids;
    // A grid with only the blank row gives an empty list, which DoSaveInfo writes as an empty
    // string.
    for (int r = grdGroups->FixedRows(); r <= grdGroups->LastDataRow(); ++r)
        if (!grdGroups->Cells(colID, r).trimmed().isEmpty())
            ids << grdGroups->Cells(colID, r).trimmed();
    return ids;
}

void TfrmReportOrderFilter::AddGoods(const TQorCardDetails &AChosen)
{
    // Several goods come as three parallel comma lists, matched by position; a single one comes in
    // CODE, NAME and ID with ListIDs empty.
    if (!AChosen.ListIDs.isEmpty()) {
        const QStringList ids = AChosen.ListIDs.split(u',');
        const QStringList codes = AChosen.ListCODEs.split(u',');
        const QStringList names = AChosen.ListNames.split(u',');
        // Names are read per ID: a name holding a comma would shift a split list.
        QHash<QString, QString> nameOf;
        if (Connection()) {
            std::unique_ptr<TQorQuery> rows;
            Connection()->Execute(QStringLiteral("SELECT ID, NAME FROM tblinventory WHERE ID IN (") + SqlIdList(AChosen.ListIDs)
                                      + u')',
                                  nullptr, &rows);
            // Without a result nothing is added and the form is not marked as changed.
            if (!rows)
                return;
            for (rows->First(); !rows->Eof(); rows->Next())
                nameOf.insert(rows->FieldByName(QStringLiteral("ID")).AsString(), rows->FieldByName(QStringLiteral("NAME")).AsString());
        }
        for (int i = 0; i < ids.size(); ++i) {
            const QString code = codes.value(i).trimmed();
            // Held goods are skipped without a message here, unlike the single choice below. Rows
            // added earlier in this loop are searched too, so a code that comes twice in one
            // choice gets one row.
            if (RowOfCode(code) >= 0)
                continue;
            const int row = NewRow();
            grdGroups->SetCells(colCode, row, code);
            // The queried name wins; the split one serves only when the query gave none for this
            // ID or there is no connection. For the two names "Bolt, M6" and "Nut" the split gives
            // three parts, and position 1 would be " M6" instead of "Nut".
            grdGroups->SetCells(colName, row, nameOf.contains(ids[i].trimmed()) ? nameOf.value(ids[i].trimmed()) : names.value(i));
            grdGroups->SetCells(colID, row, ids[i].trimmed());
        }
    } else {
        const int held = RowOfCode(AChosen.CODE);
        // The cursor moves to the row that holds the code, and the early return leaves the rows
        // and the changed mark as they were.
        if (held >= 0) {
            grdGroups->FocusCell(colCode, held);
            MsgBox(QStringLiteral("Mã \"%1\" đã có.").arg(AChosen.CODE), 16);
            return;
        }
        const int row = NewRow();
        grdGroups->SetCells(colCode, row, AChosen.CODE);
        grdGroups->SetCells(colName, row, AChosen.NAME);
        grdGroups->SetCells(colID, row, QString::number(AChosen.ID));
    }
    SetIsDirty(true);
    grdGroups->FocusCell(colCode, grdGroups->LastDataRow());
}

void TfrmReportOrderFilter::cmdAddClick()
{
    TQorCardDetails goods;
    goods.CardType = ctInventory;
    goods.CommandInfo.COMMAND_ID = 12;
    TQorCustomCardListForm list(this, goods, Connection());
    SetupListLauncher(list, true);
    if (list.Execute(this, QString(), true))
        AddGoods(list.CardDetails());
}

void TfrmReportOrderFilter::cmdRemoveClick()
{
    const int row = grdGroups->Row();
    if (!grdGroups->IsDataRow(row) || grdGroups->Cells(colCode, row).isEmpty())
        return;
    // The only remaining data row is blanked, not removed, so the grid keeps the one blank row it
    // started with and NewRow can hand it out again.
    if (grdGroups->LastDataRow() > grdGroups->FixedRows())
        grdGroups->RemoveRows(row, 1);
    else
        for (int c = 0; c < grdGroups->ColCount(); ++c)
            grdGroups->SetCells(c, row, QString());
    SetIsDirty(true);
}

void TfrmReportOrderFilter::LoadGoods(const QString &AIDs)
{
    // An empty list would give IN (), which is a syntax error in MySQL.
    if (AIDs.isEmpty() || !Connection())
        return;
    // The saved order is the report's column order: the rows come back in it.
    std::unique_ptr<TQorQuery> rows;
    // FIELD returns an ID's position in the list: with 7,3,5 the IDs get 1, 2 and 3 in that order,
    // whereas IN alone promises no order. A good no longer in the table simply gets no row. AIDs
    // enters the statement twice as plain text, so callers must pass a list already checked, as
    // DoLoadInfo does with the result of ReadSettingsIdList.
    Connection()->Execute(QStringLiteral("SELECT CODE,NAME,ID FROM ") + CardTableNames[ctInventory].toString()
                              + QStringLiteral(" WHERE ID IN (") + AIDs + QStringLiteral(") ORDER BY FIELD(ID, ") + AIDs
                              + u')',
                          nullptr, &rows);
    if (!rows)
        return;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int row = NewRow();
        grdGroups->SetCells(colCode, row, rows->FieldByName(QStringLiteral("CODE")).AsString());
        grdGroups->SetCells(colName, row, rows->FieldByName(QStringLiteral("NAME")).AsString());
        grdGroups->SetCells(colID, row, rows->FieldByName(QStringLiteral("ID")).AsString());
    }
}

void TfrmReportOrderFilter::DoLoadInfo()
{
    TfrmFilterBuilder::DoLoadInfo();
    TIniFile *file = SettingsFile();
    if (!file)
        return;
    const QString stocks = ReadSettingsIdList(*file, kStockReportSection, QStringLiteral("cklStock"));
    // With nothing usable saved, the lookup keeps what it holds after the base's load.
    if (!stocks.isEmpty())
        cklStock->SQLLookup()->SetListIDs(stocks);
    LoadGoods(ReadSettingsIdList(*file, kStockReportSection, QStringLiteral("item_ids")));
}

void TfrmReportOrderFilter::DoSaveInfo()
{
    TfrmFilterBuilder::DoSaveInfo();
    TIniFile *file = SettingsFile();
    if (!file)
        return;
    // The section is a constant, not the command's number, so commands that use this filter share
    // one choice of stocks and goods.
    file->WriteString(kStockReportSection, QStringLiteral("cklStock"), cklStock->SQLLookup()->ListIDs());
    file->WriteString(kStockReportSection, QStringLiteral("item_ids"), GoodsIDs().join(u','));
}

TQorReportVars TfrmReportOrderFilter::GetReportVars()
{
    TQorReportVars v = TfrmFilterBuilder::GetReportVars();
    TQorCardDetails goods;
    goods.CardType = ctInventory;
    QStringList ids, codes, names;
    // The three lists grow together, so the same position in each belongs to the same good.
    for (int r = grdGroups->FixedRows(); r <= grdGroups->LastDataRow(); ++r)
        if (!grdGroups->Cells(colID, r).trimmed().isEmpty()) {
            ids << grdGroups->Cells(colID, r).trimmed();
            codes << grdGroups->Cells(colCode, r);
            names << grdGroups->Cells(colName, r);
        }
    goods.ListIDs = ids.join(u',');
    goods.ListCODEs = codes.join(u',');
    goods.ListNames = names.join(u',');
    // With no goods the report gets a default record, without even the card type set above.
    v.Inventory = ids.isEmpty() ? TQorCardDetails() : goods;
    return v;
}

TfrmReportOrder::TfrmReportOrder(QWidget *AParent) : TfrmReportOptions(AParent)
{
    setObjectName(QStringLiteral("frmReportOrder"));
}

TfrmReportOrderFilter *TfrmReportOrder::OrderFilter() const
{
    return qobject_cast<TfrmReportOrderFilter *>(FilterForm());
}

void RegisterReportOrder()
{
    RegisterFormClass(&TfrmReportOrder::staticMetaObject);
    RegisterFormClass(&TfrmReportOrderFilter::staticMetaObject);
}
