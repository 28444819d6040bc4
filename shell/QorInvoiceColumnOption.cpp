/*
 * Loads the column settings of one transaction type and layout into a table of check boxes and, on
 * saving, replaces the stored rows of the checked groups. ShowInvoiceColumnOptions drives it:
 * rights, construction, layout number, filling, then the modal card. That order matters, since the
 * filling query needs the connection, the transaction type kept by DoUpdateData and the number
 * given to SetFormTypeID. FFilling separates the ticks set by the filling from those set by the
 * user, and only the latter make the card dirty.
 */
#include "shell/QorInvoiceColumnOption.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomInvoiceForm.h"
#include "framework/QorPlaceControl.h"
#include "platform/dac/DataSet.h"
#include "shell/QorCardCard.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace MsgType;
constexpr int kColumnsCommand = 135;


} // namespace

TfrmInvoiceColumnOption::TfrmInvoiceColumnOption(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmInvoiceColumnOption"));
    setWindowTitle(QStringLiteral("TÙY CHỈNH ẨN - HIỆN CÁC CỘT"));
    resize(560, 560);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 4);
    auto *top = new QWidget(ClientArea());
    top->setFixedHeight(34);
    chlGroup = PlaceControl(new TQorCheckListEdit(top), "chlGroup", 110, 4, 420, 24);
    chlGroup->SetLabelCaption(QStringLiteral("Cho nhóm:"));
    layout->addWidget(top);
    QorStringGrid1 = new QTableWidget(ClientArea());
    QorStringGrid1->setObjectName(QStringLiteral("QorStringGrid1"));
    QorStringGrid1->setColumnCount(6);
    // The captions follow the col constants by position: the two empty ones are colGroup (1) and
    // colColumnID (3), which SetupGridColumns hides.
    QorStringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("+/-"), QString(), QStringLiteral("TÊN CỘT"), QString(), QStringLiteral("HIỆN"), QStringLiteral("CHỈ ĐỌC")});
    QorStringGrid1->verticalHeader()->hide();
    QorStringGrid1->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192,192,192); }"));
    layout->addWidget(QorStringGrid1, 1);
    connect(QorStringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmInvoiceColumnOption::ClickHeader);
    // The two check columns come last, so one comparison with colView covers both. Changes made
    // while the table is filled or the card is loading are not the user's and leave the card
    // clean.
    connect(QorStringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *AItem) {
        if (!FFilling && AItem->column() >= colView && !IsLoading)
            DoDirty(QorStringGrid1, true);
    });
}

TfrmInvoiceColumnOption::~TfrmInvoiceColumnOption() = default;

bool TfrmInvoiceColumnOption::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    SetIsDirty(false);
    TQorSQLLookup &groups = *chlGroup->SQLLookup();
    groups.SetConnection(Connection());
    groups.SetSQL(QStringLiteral("SELECT ID,NAME FROM tblgroup ORDER BY NAME"));
    groups.SetTableName(QStringLiteral("tblgroup"));
    groups.EnableCheck = true;
    groups.SetEnableSQLLookup(true);
    groups.SetListIDs(IntArrayToStr(UserDetails.GroupIDs, QStringLiteral(",")));
    return true;
}

void TfrmInvoiceColumnOption::DoUpdateData(qint64 ACardID, bool AIsEdit)
{
    // SetupGridColumns and DoRecordData both filter on this number, so it must be set before
    // either runs.
    FTransTypeID = ACardID;
    TfrmCustomCard::DoUpdateData(ACardID, AIsEdit);
    // The card's number is a transaction type: there is nothing of its own to delete, copy or
    // start anew.
    TQorCardButtonSet visible = CardButtons()->VisibleButtons();
    for (TQorCardButtonType b : {cbtDelete, cbtNew, cbtNewEasy})
        visible.remove(b);
    CardButtons()->SetVisibleButtons(visible);
}

void TfrmInvoiceColumnOption::SetupGridColumns(const QSet<int> &AShownColumns)
{
    QTableWidget *g = QorStringGrid1;
    for (int c : {colNode, colGroup, colColumnID})
        g->setColumnHidden(c, true);
    g->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    g->setColumnWidth(colName, 300);
    g->setColumnWidth(colView, 85);
    g->setColumnWidth(colReadOnly, 85);
    // The type and group conditions stand in the ON clause, so a column without a stored setting
    // still comes back, with both flags 0 through IFNULL. Moved to WHERE, they would drop those
    // columns from the list. A column whose INACTIVE is NULL is left out, since NULL <> 1 is not
    // true.
    const QString sql =
        QStringLiteral("SELECT DISTINCT 'CÁC CỘT' AS NAME, tblinvoicecolumns.NAME AS DESCRIPTION, tblinvoicecolumns.COLUMN_ID, "
                       "IFNULL(tbltranstypecolumns.VIEW, 0) AS VIEW, IFNULL(tbltranstypecolumns.READONLY, 0) AS READONLY, "
                       "tbltranstypecolumns.TRANSTYPE_ID FROM tblinvoicecolumns LEFT OUTER JOIN tbltranstypecolumns ON "
                       "(tblinvoicecolumns.COLUMN_ID = tbltranstypecolumns.COLUMN_ID AND TRANSTYPE_ID=%1 AND "
                       "tbltranstypecolumns.GROUP_ID=%2) WHERE  tblinvoicecolumns.INACTIVE <> 1 AND  tblinvoicecolumns.ID IS "
                       "NOT NULL  AND tblinvoicecolumns.FORMTYPE_ID = %3 ORDER BY tblinvoicecolumns.COLUMN_ID")
            .arg(FTransTypeID)
            .arg(UserDetails.GroupID)
            .arg(FFormTypeID);
    // Setting items and check states fires itemChanged; the flag keeps these changes, including
    // the ticks copied from the voucher, from marking the card dirty.
    FFilling = true;
    RunBracketed([&] {
        const auto rows = ExecuteOrRaise(*Connection(), sql);
        g->setRowCount(0);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int r = g->rowCount();
            g->insertRow(r);
            // The query's fields are in grid order but start at 0, hence c - 1: grid column 2
            // (colName) takes field 1, DESCRIPTION, and column 4 (colView) takes field 3, VIEW.
            // Changing the SELECT list means changing the col constants too. Column colNode gets
            // no item, so item(r, colNode) is null.
            for (int c = colGroup; c <= colColumnID; ++c) {
                auto *item = new QTableWidgetItem(rows->Fields(c - 1).AsString());
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                g->setItem(r, c, item);
            }
            for (int c : {colView, colReadOnly}) {
                auto *item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(rows->Fields(c - 1).AsInteger() != 0 ? Qt::Checked : Qt::Unchecked);
                g->setItem(r, c, item);
            }
        }
        // The second loop ticks something only when the first found no shown column. With nothing
        // stored and AShownColumns {1, 2, 5}, the rows with COLUMN_ID 1, 2 and 5 get ticked; with
        // only column 2 stored as shown, it stays the only one. The match treats COLUMN_ID as the
        // column's index in the voucher grid.
        bool anyShown = false;
        for (int r = 0; r < g->rowCount() && !anyShown; ++r)
            anyShown = g->item(r, colView)->checkState() == Qt::Checked;
        for (int r = 0; r < g->rowCount() && !anyShown; ++r)
            if (AShownColumns.contains(g->item(r, colColumnID)->text().toInt()))
                g->item(r, colView)->setCheckState(Qt::Checked);
    });
    FFilling = false;
}

QSet<int> TfrmInvoiceColumnOption::ShownColumns(const TQorStringGrid *AGrid)
{
    QSet<int> shown;
    // A null grid ends the loop at once, and the empty set then leaves SetupGridColumns nothing to
    // tick.
    for (int c = 0; AGrid && c < AGrid->ColCount(); ++c)
        if (!AGrid->isColumnHidden(c) && AGrid->columnWidth(c) > 0)
            shown.insert(c);
    return shown;
}

void TfrmInvoiceColumnOption::ClickHeader(int AColumn)
{
    if (AColumn != colView && AColumn != colReadOnly)
        return;
    QTableWidget *g = QorStringGrid1;
    // One clear box is enough to make the click tick the whole column: ticked, ticked, clear
    // becomes all ticked, and the next click clears all three. FFilling is off here, so the boxes
    // that change mark the card dirty.
    bool all = g->rowCount() > 0;
    for (int r = 0; r < g->rowCount() && all; ++r)
        all = g->item(r, AColumn)->checkState() == Qt::Checked;
    for (int r = 0; r < g->rowCount(); ++r)
        g->item(r, AColumn)->setCheckState(all ? Qt::Unchecked : Qt::Checked);
}

void TfrmInvoiceColumnOption::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmCustomCard::DoDirty(ASender, AIsDirty);
    // Reads IsDirty() after the base call instead of trusting AIsDirty, so the button follows the
    // state the card really holds.
    CardRecord()->RecordButton()->setEnabled(IsDirty());
}

bool TfrmInvoiceColumnOption::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    QString checked;
    chlGroup->GetIDStrings(true, false, checked);
    const QStringList groups = SplitIdList(checked);
    const qint64 transType = FTransTypeID;
    // Old rows go first, so that a column whose boxes were both cleared does not keep its former
    // setting; groups left unchecked keep theirs. With no group checked the statement would end in
    // an empty IN(), which is not valid SQL.
    if (!groups.isEmpty())
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `tbltranstypecolumns` WHERE TRANSTYPE_ID = %1 AND GROUP_ID IN(%2)")
                              .arg(transType)
                              .arg(groups.join(u',')));
    QTableWidget *g = QorStringGrid1;
    QStringList rows;
    // Every checked group gets the same settings: two groups and three ticked columns give six
    // rows. A column with neither box ticked is not stored, and SetupGridColumns reads its absence
    // back as 0 and 0.
    for (const QString &group : groups) {
        for (int r = 0; r < g->rowCount(); ++r) {
            const bool view = g->item(r, colView)->checkState() == Qt::Checked;
            const bool readOnly = g->item(r, colReadOnly)->checkState() == Qt::Checked;
            if (g->item(r, colName)->text().isEmpty() || !(view || readOnly))
                continue;
            rows << QStringLiteral("(%1, %2, %3, %4, %5)")
                        .arg(transType)
                        .arg(g->item(r, colColumnID)->text().toInt())
                        .arg(int(view))
                        .arg(int(readOnly))
                        .arg(group);
        }
    }
    // Reached when no group is checked or no box is ticked; an INSERT without any value list would
    // fail.
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("Không có thiết lập quyền nên không lưu được nhóm."), kError);
        return false;
    }
    return cnn.ExecuteDirect(QStringLiteral("INSERT INTO `tbltranstypecolumns` (TRANSTYPE_ID, COLUMN_ID, VIEW,READONLY,GROUP_ID) "
                                            "VALUES")
                             + rows.join(QStringLiteral(",\r\n")))
           > 0;
}

void ShowInvoiceColumnOptions(TfrmCustomInvoice &AVoucher, TQorStringGrid *AGrid, int AFormType)
{
    TQorCardDetails details;
    details.TABLENAME = QStringLiteral("tbltranstype");
    details.Tag = kColumnsCommand;
    details.CommandInfo.ID = kColumnsCommand;
    details.CommandInfo.COMMAND_ID = kColumnsCommand;
    details.UserDetails = UserDetails;
    // The rights are fetched into details before the card is constructed, because the card
    // receives them from there.
    if (!AVoucher.GetRights(UserDetails.UserID, kColumnsCommand, details.RightDetails)) {
        MsgUserNotExists();
        return;
    }
    {
        // The inner scope destroys the card before the voucher's grid is laid out again.
        TfrmInvoiceColumnOption card;
        card.construct(nullptr, AVoucher.Connection(), nullptr, details, AVoucher.IsEdit(), AVoucher.TransTypeID);
        card.SetFormTypeID(AFormType);
        card.SetupGridColumns(TfrmInvoiceColumnOption::ShownColumns(AGrid));
        card.ShowModal();
    }
    // Runs however the card was closed, as the result of ShowModal is not looked at.
    AVoucher.DoGetWidthColumns(AGrid, AFormType);
}
