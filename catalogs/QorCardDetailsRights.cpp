/*
 * Edits the list of users barred from one card and stores it as rows of tblcarduser. The grid is
 * the only store between load and save: DoLoadData and AddUsers fill it through FreeRow,
 * RemoveUser shrinks it, and DoRecordData writes what UserIDs reads back from it. The list keeps
 * at least one data row, blank when nobody is listed, and the other methods rely on that. The host
 * row has to exist before DoRecordData runs.
 */
#include "catalogs/QorCardDetailsRights.h"
#include "util/QorMessageTypes.h"

#include "controls/QorGuard.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "framework/QorCustomCardListForm.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "util/SqlGuards.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <QToolButton>

namespace {

using namespace MsgType;
// The command ID under which cmdAddClick opens the user list.
constexpr int kUsersCommand = 110;

// Errors of the bars reach the host as plain errors with the server's text.
template <class F> auto Plain(F &&AWork)
{
    // The result of AWork passes straight through. The text is decoded as UTF-8 so that accented
    // letters in a server message survive the change of exception type.
    try {
        return AWork();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

} // namespace

TfrmCardDetailsRights::TfrmCardDetailsRights(QWidget *AParent)
    : TfrmQorForm(AParent)
{
    setWindowTitle(QStringLiteral("HẠN CHẾ TRUY CẬP"));
    Label1 = new QLabel(QStringLiteral("THIẾT LẬP KHÔNG TRUY CẬP"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    cmdAdd = new QToolButton(this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setText(QStringLiteral("+"));
    cmdAdd->setToolTip(QStringLiteral("Thêm đối tượng"));
    cmdRemove = new QToolButton(this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setText(QStringLiteral("-"));
    cmdRemove->setToolTip(QStringLiteral("Gỡ bỏ đối tượng"));

    grdGroups = new TQorItemsGrid(this);
    grdGroups->setObjectName(QStringLiteral("grdGroups"));
    // The row count is managed by this form alone: DoLoadData resets it, FreeRow adds a row and
    // RemoveUser takes one away.
    grdGroups->SetAutoChangeRowCount(false);
    grdGroups->SetColCount(2);
    // One heading row and one blank data row, the state of an empty list.
    grdGroups->SetRowCount(2);
    grdGroups->SetFixedRows(1);
    grdGroups->SetKeyColumn(ucName);
    // Both columns are closed to typing, so a name and its ID enter a row together and stay a
    // pair.
    grdGroups->FDisableCols.set(ucName).set(ucID);
    grdGroups->SetCells(ucName, 0, QStringLiteral("CÁC USER KHÔNG TRUY CẬP"));
    grdGroups->SetColWidths(ucName, 360);
    // Zero width hides the ID column, yet its cells still hold the IDs that UserIDs collects.
    grdGroups->SetColWidths(ucID, 0);

    connect(cmdAdd, &QToolButton::clicked, this, [this] { Guarded([this] { cmdAddClick(); }); });
    connect(cmdRemove, &QToolButton::clicked, this, [this] { Guarded([this] { cmdRemoveClick(); }); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addStretch(1);
    head->addWidget(cmdAdd);
    head->addWidget(cmdRemove);
    layout->addLayout(head);
    layout->addWidget(grdGroups, 1);
    resize(560, 300);
}

bool TfrmCardDetailsRights::DoCheckEmpty()
{
    return FHost ? FHost->DoCheckEmpty() : false;
}

void TfrmCardDetailsRights::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    if (FHost)
        FHost->DoDirty(ASender, AIsDirty);
}

// Reuses the last row while its name is blank, otherwise adds one. On an empty list row 1 is
// returned; once row 1 has a name, the grid grows and row 2 is returned. The caller has to fill in
// the name before the next call, or it gets the same row again.
int TfrmCardDetailsRights::FreeRow()
{
    const int last = grdGroups->LastDataRow();
    if (last >= grdGroups->FixedRows() && grdGroups->Cells(ucName, last).isEmpty())
        return last;
    grdGroups->SetRowCount(grdGroups->RowCount() + 1);
    return grdGroups->LastDataRow();
}

// Rows with a blank name are skipped, since the placeholder row of an empty list would otherwise
// yield the ID 0.
QList<qint64> TfrmCardDetailsRights::UserIDs() const
{
    QList<qint64> ids;
    for (int row = grdGroups->FixedRows(); row <= grdGroups->LastDataRow(); ++row)
        if (!grdGroups->Cells(ucName, row).trimmed().isEmpty())
            ids << grdGroups->Cells(ucID, row).toLongLong();
    return ids;
}

bool TfrmCardDetailsRights::DoLoadData()
{
    // The grid is reset before anything else, so that the users of a previously shown row never
    // remain. For a new card the method ends with this blank list and answers false.
    grdGroups->SetRowCount(grdGroups->FixedRows() + 1);
    grdGroups->ClearRect(ucName, grdGroups->FixedRows(), ucID, grdGroups->FixedRows());
    if (!IsEdit() || GetCardID() <= 0 || !Connection())
        return false;
    return Plain([this] {
        // The table name belongs in the condition because card IDs repeat between catalogs: card 7
        // of one table is not card 7 of another. The inner join leaves out bars whose user no
        // longer exists.
        auto users = ExecuteOrRaise(*Connection(),
                                    QStringLiteral("SELECT\r\n  tbluser.NAME,\r\n  tbluser.ID\r\nFROM\r\n  tblcarduser\r\n"
                                                   "  INNER JOIN tbluser\r\n    ON tblcarduser.USER_ID = tbluser.ID\r\nWHERE\r\n"
                                                   "  tblcarduser.CARD_ID = %1 AND tblcarduser.TABLENAME='%2'")
                                        .arg(GetCardID())
                                        .arg(SqlEscape(CardDetails().TABLENAME)));
        for (users->First(); !users->Eof(); users->Next()) {
            const int row = FreeRow();
            grdGroups->SetCells(ucName, row, users->Fields(0).AsString());
            grdGroups->SetCells(ucID, row, users->Fields(1).AsString());
        }
        return true;
    });
}

bool TfrmCardDetailsRights::DoRecordData()
{
    TQorConnection *cnn = Connection();
    // A newly inserted host row may not have its ID in the card yet, so the connection's last
    // insert ID is taken. The host's insert must therefore be the latest one on this connection.
    qint64 id = GetCardID();
    if (!IsEdit() && id <= 0)
        id = cnn->LastInsertID();
    const QString table = SqlEscape(CardDetails().TABLENAME);
    return Plain([&] {
        // A stored row's list is replaced as a whole, which also drops the users removed in the
        // grid. For an emptied list the delete is the only statement sent.
        if (IsEdit())
            cnn->ExecuteDirect(QStringLiteral("DELETE FROM `tblcarduser` WHERE CARD_ID = %1 AND tblcarduser.TABLENAME='%2'")
                                   .arg(id)
                                   .arg(table));
        // For table tblaccount, card 7 and users 3 and 5 the joined rows read ('tblaccount', 7,
        // 3),('tblaccount', 7, 5). Without rows no insert is sent, as VALUES with nothing after it
        // is not valid SQL.
        QStringList rows;
        for (qint64 user : UserIDs())
            rows << QStringLiteral("\r\n('%1', %2, %3)").arg(table).arg(id).arg(user);
        if (!rows.isEmpty())
            cnn->ExecuteDirect(QStringLiteral("INSERT INTO `tblcarduser` (TABLENAME, CARD_ID, USER_ID) VALUES") + rows.join(u','));
        return true;
    });
}

int TfrmCardDetailsRights::AddUsers(const QString &AIDs)
{
    const QString ids = SqlIdList(AIDs);
    if (IsEmptyIdList(ids))
        return 0;
    // The names come from the users' rows: a name may itself hold a comma.
    auto users = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT ID, NAME FROM tbluser WHERE ID IN (%1)").arg(ids));
    QHash<qint64, QString> names;
    for (users->First(); !users->Eof(); users->Next())
        names.insert(users->Fields(0).AsLargeInt(), users->Fields(1).AsString());
    int added = 0;
    for (const QString &item : ids.split(u',')) {
        const qint64 id = item.toLongLong();
        // IDs for which the query found no user are passed over silently.
        if (!names.contains(id))
            continue;
        const QString name = names.value(id);
        int found = -1;
        for (int row = grdGroups->FixedRows(); row <= grdGroups->LastDataRow() && found < 0; ++row)
            if (grdGroups->Cells(ucName, row) == name)
                found = row;
        if (found >= 0) {
            // Model rows do not count the heading, so grid row 3 is model row 2.
            grdGroups->setCurrentIndex(grdGroups->model()->index(found - grdGroups->FixedRows(), ucName));
            MsgBox(QStringLiteral("User \"%1\" đã có.").arg(name), kError);
            continue;
        }
        const int row = FreeRow();
        grdGroups->SetCells(ucName, row, name);
        grdGroups->SetCells(ucID, row, QString::number(id));
        ++added;
    }
    SetIsDirty(true);
    grdGroups->setCurrentIndex(grdGroups->model()->index(grdGroups->LastDataRow() - grdGroups->FixedRows(), ucName));
    return added;
}

bool TfrmCardDetailsRights::RemoveUser(int ARow)
{
    if (!grdGroups->IsDataRow(ARow) || grdGroups->Cells(ucName, ARow).isEmpty())
        return false;
    // The last remaining row is blanked instead of removed, which keeps the data row that FreeRow
    // and the loops expect.
    const bool onlyRow = grdGroups->LastDataRow() == grdGroups->FixedRows();
    if (IsEdit() &&
        MsgBox(QStringLiteral("Bạn có muốn gỡ bỏ user \"%1\" không?").arg(grdGroups->Cells(ucName, ARow)), kYesNoWarning) != kYes)
        return false;
    if (onlyRow)
        grdGroups->ClearRect(ucName, ARow, ucID, ARow);
    else
        grdGroups->RemoveRows(ARow, 1);
    SetIsDirty(true);
    return true;
}

void TfrmCardDetailsRights::cmdAddClick()
{
    TQorCardDetails users;
    users.CardType = ctUnknown;
    users.CommandInfo.COMMAND_ID = kUsersCommand;
    users.CommandInfo.COMMANDTYPE_ID = 0;
    users.HasList = false;
    TQorCustomCardListForm launcher(this, users, Connection());
    // The chosen IDs are read while the launcher still exists; it is destroyed when this method
    // returns.
    if (launcher.Execute(this, QString(), true))
        AddUsers(launcher.CardDetails().ListIDs);
}

void TfrmCardDetailsRights::cmdRemoveClick()
{
    RemoveUser(grdGroups->Row());
}
