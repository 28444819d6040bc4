/*
 * Lists the cards linked to an owner card and rewrites those links on save. SetCardCardDetails has
 * to run first: it names the owner's table and has DoUpdateInfo set the link table and key column
 * that the SQL uses. DoLoadData then fills grdGroups, adding and removing change only the grid,
 * and DoRecordData turns the grid back into link rows. Each listed card has a hidden ID cell and a
 * name cell, and an empty name marks a free row.
 */
#include "shell/QorCustomCardDetailsRights.h"
#include "util/QorMessageTypes.h"

#include "controls/QorSideButtons.h"

#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCardListInfo.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardListForm.h"
#include "platform/dac/DataSet.h"
#include "shell/QorCardCard.h"
#include "shell/QorCardFormClasses.h"
#include "util/SqlGuards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace MsgType;
constexpr int cID = 0;
constexpr int cName = 1;

} // namespace

QList<QPair<int, QString>> PickedCards(TQorConnection &AConnection, const QString &ATable, const TQorCardDetails &APicked)
{
    QList<QPair<int, QString>> out;
    // ListIDs wins when it is filled; otherwise the single ID is used, so an empty ListIDs with ID
    // 7 gives "7".
    const QString ids =
        SplitIdList(APicked.ListIDs.isEmpty() ? QString::number(APicked.ID) : APicked.ListIDs).join(u',');
    // An empty list would make IN (), which MySQL rejects as a syntax error.
    if (IsEmptyIdList(ids))
        return out;
    const auto rows = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT ID, NAME FROM `%1` WHERE ID IN (%2) ORDER BY NAME").arg(SqlIdent(ATable), ids));
    for (rows->First(); !rows->Eof(); rows->Next())
        out << qMakePair(rows->Fields(0).AsInteger(), rows->Fields(1).AsString());
    return out;
}

TfrmCustomCardDetailsRights::TfrmCustomCardDetailsRights(QWidget *AParent)
    : TfrmQorForm(AParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Label1 = new QLabel(QStringLiteral("DANH SÁCH CHỌN"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    auto *row = new QHBoxLayout;
    grdGroups = new TQorItemsGrid(this);
    grdGroups->setObjectName(QStringLiteral("grdGroups"));
    grdGroups->SetColCount(2);
    grdGroups->SetFixedCols(0);
    grdGroups->SetFixedRows(1);
    // One heading row plus one blank data row: the empty state that DoUpdateGrid and
    // cmdRemoveClick return to. AddCard relies on a last data row being there.
    grdGroups->SetRowCount(2);
    // A list of the cards chosen, not voucher lines: it holds a row per card and no blank rows to
    // fill its height, so that a card added goes on the first free row at the top.
    grdGroups->SetAutoChangeRowCount(false);
    grdGroups->SetKeyColumn(cName);
    grdGroups->SetCells(cName, 0, QStringLiteral("TÊN"));
    grdGroups->SetColWidths(cID, 0);
    grdGroups->SetColWidths(cName, 300);
    grdGroups->FDisableCols.set(cID);
    grdGroups->FDisableCols.set(cName);
    row->addWidget(grdGroups, 1);
    const QList<QPushButton *> buttons =
        AddSideButtons(this, row,
                       {{"cmdAdd", QStringLiteral("+"), QStringLiteral("Thêm đối tượng")},
                        {"cmdRemove", QStringLiteral("-"), QStringLiteral("Gỡ bỏ đối tượng")},
                        {"cmdEdit", QStringLiteral("..."), QStringLiteral("Xem đối tượng")}});
    cmdAdd = buttons[0];
    cmdRemove = buttons[1];
    cmdEdit = buttons[2];
    cmdEdit->setEnabled(false);
    layout->addLayout(row, 1);
    connect(cmdAdd, &QPushButton::clicked, this, &TfrmCustomCardDetailsRights::cmdAddClick);
    connect(cmdRemove, &QPushButton::clicked, this, &TfrmCustomCardDetailsRights::cmdRemoveClick);
    connect(cmdEdit, &QPushButton::clicked, this, &TfrmCustomCardDetailsRights::cmdEditClick);
    grdGroups->OnCanClickCell = [this](int ARow, int ACol, bool &) { grdGroupsClickCell(ARow, ACol); };
}

TfrmCustomCardDetailsRights::~TfrmCustomCardDetailsRights() = default;

void TfrmCustomCardDetailsRights::resizeEvent(QResizeEvent *AEvent)
{
    TfrmQorForm::resizeEvent(AEvent);
    grdGroups->SetColWidths(cName, qMax(100, grdGroups->viewport()->width()));
}

void TfrmCustomCardDetailsRights::SetCardCardDetails(const TQorCardDetails &AValue)
{
    FCardCardDetails = AValue;
    DoUpdateInfo();
}

void TfrmCustomCardDetailsRights::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    if (TfrmQorForm *host = EnclosingForm(this))
        host->DoDirty(ASender, AIsDirty);
}

bool TfrmCustomCardDetailsRights::DoCheckEmpty()
{
    if (TfrmQorForm *host = EnclosingForm(this))
        return host->DoCheckEmpty();
    return false;
}

// An ID the card already has is taken as it is. Otherwise the server's last insert ID is used, so
// the host must have inserted its own row on this connection just before; DoRecordData asks for it
// before running any statement of its own.
int TfrmCustomCardDetailsRights::OwnerID()
{
    if (IsEdit())
        return int(GetCardID());
    if (GetCardID() > 0)
        return int(GetCardID());
    return int(GetLastInsertID(*Connection()));
}

bool TfrmCustomCardDetailsRights::DoLoadData()
{
    // The inner join leaves out a link whose card is gone. The four names go in through one arg()
    // call, which replaces in a single pass, so a percent sign inside a name is not taken for a
    // placeholder.
    QString sql = QStringLiteral("SELECT\r\n  %2.ID\r\n  ,%2.NAME \r\nFROM\r\n  %3\r\n  INNER JOIN %2\r\n    ON %3.%4 = "
                                 "%2.ID\r\nWHERE\r\n  %3.CARD_ID = %1 AND %3.TABLENAME='%5'")
                      .arg(GetCardID())
                      .arg(SqlIdent(CardDetails().TABLENAME), SqlIdent(FTableCardCard), SqlIdent(FForeinKey),
                           SqlEscape(FCardCardDetails.TABLENAME));
    // An override has to keep ID and NAME as the first two columns, since DoUpdateGrid reads them
    // by position.
    GetSQL(sql);
    const auto rows = ExecuteOrRaise(*Connection(), sql);
    DoUpdateGrid(*rows);
    return true;
}

void TfrmCustomCardDetailsRights::DoUpdateGrid(dac::DataSet &ARows)
{
    grdGroups->SetRowCount(2);
    grdGroups->ClearNormalCells();
    // Fills the last row if its name is blank, else appends one. Three cards take rows 1, 2 and 3
    // and leave RowCount at 4; no cards leave the blank row 1.
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        int row = grdGroups->RowCount() - 1;
        if (!grdGroups->Cells(cName, row).isEmpty()) {
            grdGroups->SetRowCount(grdGroups->RowCount() + 1);
            ++row;
        }
        grdGroups->SetCells(cID, row, QString::number(ARows.Fields(0).AsInteger()));
        grdGroups->SetCells(cName, row, ARows.Fields(1).AsString());
    }
}

QList<int> TfrmCustomCardDetailsRights::ListedIDs() const
{
    QList<int> out;
    for (int r = grdGroups->FixedRows(); r < grdGroups->RowCount(); ++r) {
        const int id = grdGroups->Cells(cID, r).toInt();
        // A blank ID cell converts to 0, so the free row drops out here and no link to card 0 is
        // written.
        if (!grdGroups->Cells(cName, r).isEmpty() && id > 0)
            out << id;
    }
    return out;
}

bool TfrmCustomCardDetailsRights::DoRecordData()
{
    const int owner = OwnerID();
    const QString ownerTable = SqlEscape(FCardCardDetails.TABLENAME);
    // Links are replaced as a whole: an existing owner's are deleted, then the grid's are
    // inserted. A card removed from the grid loses its link here and not earlier.
    if (IsEdit())
        Connection()->ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE CARD_ID = %2 AND TABLENAME='%3'")
                                        .arg(SqlIdent(FTableCardCard))
                                        .arg(owner)
                                        .arg(ownerTable));
    QStringList rows;
    for (int id : ListedIDs())
        rows << QStringLiteral("('%1', %2, %3)").arg(ownerTable).arg(owner).arg(id);
    // VALUES with no tuples is invalid SQL, so an empty grid stops after the delete. Cards 4 and 9
    // for owner 12 give two tuples in one statement, both with the owner's table name and 12, then
    // 4 or 9.
    if (!rows.isEmpty())
        Connection()->ExecuteDirect(QStringLiteral("INSERT INTO `%1` (TABLENAME,CARD_ID,%2) VALUES")
                                        .arg(SqlIdent(FTableCardCard), SqlIdent(FForeinKey))
                                    + rows.join(QStringLiteral(",\r\n")));
    return true;
}

bool TfrmCustomCardDetailsRights::AddCard(int AID, const QString &AName)
{
    // Cards are told apart by their ID: two companies may carry the same name.
    for (int r = grdGroups->FixedRows(); r < grdGroups->RowCount(); ++r) {
        // A free row's blank ID reads as 0, hence the second test on the name.
        if (grdGroups->Cells(cID, r).toInt() == AID && !grdGroups->Cells(cName, r).isEmpty()) {
            grdGroups->FocusCell(cName, r);
            MsgBox(QStringLiteral("Đối tượng \"%1\" đã có.").arg(AName), kError);
            return false;
        }
    }
    // With only the blank row 1 present the card lands there; with cards in rows 1 and 2, RowCount
    // goes from 3 to 4 and it lands in row 3.
    int row = grdGroups->RowCount() - 1;
    if (!grdGroups->Cells(cName, row).isEmpty()) {
        grdGroups->SetRowCount(grdGroups->RowCount() + 1);
        ++row;
    }
    grdGroups->SetCells(cID, row, QString::number(AID));
    grdGroups->SetCells(cName, row, AName);
    grdGroupsClickCell(row, cName);
    return true;
}

void TfrmCustomCardDetailsRights::cmdAddClick()
{
    TQorCustomCardListForm launcher(this, CardDetails(), Connection());
    launcher.OnGetFormClass = [](QObject *ASender, TQorFormClass &AClass) {
        if (auto *l = qobject_cast<TQorCustomCardListForm *>(ASender))
            GetCardListFormClass(ASender, l->CardDetails(), AClass);
    };
    if (!launcher.Execute(this, QString(), true))
        return;
    // AddCard refuses a card already listed with its own message, and the loop goes on with the
    // rest.
    for (const auto &[id, name] : PickedCards(*Connection(), CardDetails().TABLENAME, launcher.CardDetails()))
        AddCard(id, name);
    DoDirty(this, true);
    grdGroups->FocusCell(cName, grdGroups->RowCount() - 1);
}

int TfrmCustomCardDetailsRights::SelectedDataRow() const
{
    const int row = grdGroups->Row();
    // -1 stands for no card: the current row is the heading or a free row. Callers must test for
    // it before reading cells.
    if (row < grdGroups->FixedRows() || grdGroups->Cells(cName, row).isEmpty())
        return -1;
    return row;
}

void TfrmCustomCardDetailsRights::cmdRemoveClick()
{
    const int row = SelectedDataRow();
    if (row < 0)
        return;
    if (IsEdit()
        && MsgBox(QStringLiteral("Bạn có muốn gỡ bỏ đối tượng \"%1\" không?").arg(grdGroups->Cells(cName, row)), kYesNoWarning)
               != kYes)
        return;
    // The last data row is cleared, not removed: with RowCount 2 and one fixed row the difference
    // is 1, and a blank row has to stay for the next add.
    if (grdGroups->RowCount() - grdGroups->FixedRows() > 1)
        grdGroups->RemoveRows(row, 1);
    else
        grdGroups->ClearNormalCells();
    // The current row may now hold another card or nothing, so cmdEdit is worked out again.
    grdGroupsClickCell(grdGroups->Row(), cName);
    DoDirty(this, true);
}

void TfrmCustomCardDetailsRights::grdGroupsClickCell(int ARow, int)
{
    cmdEdit->setEnabled(ARow >= grdGroups->FixedRows() && ARow < grdGroups->RowCount()
                        && !grdGroups->Cells(cID, ARow).isEmpty());
}

void TfrmCustomCardDetailsRights::cmdEditClick()
{
    const int row = SelectedDataRow();
    if (!cmdEdit->isEnabled() || row < 0)
        return;
    TQorCardDetails details = CardDetails();
    details.ID = grdGroups->Cells(cID, row).toInt();
    TQorCustomCardDetailsForm launcher(this, this, Connection(), nullptr, details, true, details.ID);
    launcher.OnGetFormCardClass = [](QObject *ASender, TQorFormClass &AClass) { AClass = GetFormCardClassBySender(ASender); };
    // An empty name is ignored because it would turn the row into a free one, which ListedIDs
    // skips. The link holds only the ID, so a new name does not mark the page dirty here.
    if (launcher.Execute(this, false, false, false) && !launcher.CardDetails.NAME.isEmpty())
        grdGroups->SetCells(cName, row, launcher.CardDetails.NAME);
}

TfrmCompanyRights::TfrmCompanyRights(QWidget *AParent)
    : TfrmCustomCardDetailsRights(AParent)
{
    setObjectName(QStringLiteral("frmCompanyRights"));
}

void TfrmCompanyRights::DoUpdateInfo()
{
    // Runs from SetCardCardDetails; both values have to be in place before a load or save builds
    // its SQL.
    SetTableCardCard(QStringLiteral("tblcardcard"));
    SetForeinKey(QStringLiteral("COMPANY_ID"));
}
