/*
 * Runs the card that adds, edits or deletes a login user together with his group memberships.
 * Between loading and saving, the group grid is the only place that holds the chosen groups: the
 * name in a visible column and the ID in one of zero width. Loading and picking fill it through
 * SetGroups, and saving replaces the user's stored memberships with what it holds. Rights are
 * guarded at several points: when groups are picked, when the form is checked, and again in the
 * save. The last checks of the save come after rows were written, so its false answer needs the
 * caller's transaction to be undone.
 */
#include "shell/QorUser.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorPasswords.h"
#include "db/QorRights.h"
#include "framework/QorCardListInfo.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorPlaceControl.h"
#include "platform/core/Secrets.h"
#include "platform/dac/DataSet.h"
#include "shell/QorAccessCards.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCustomCardDetailsRights.h"
#include "shell/QorGroupRights.h"
#include "shell/QorUserReach.h"
#include "util/SqlGuards.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace MsgType;
// The command under which the group list and the group card are opened; cmdEditClick also reads
// the signed-in user's rights for it.
constexpr int kGroupCommand = 109;
constexpr int colName = 0;
constexpr int colID = 1;

TQorEdit *userPasswordEdit(QWidget *AParent, const char *AName, const QString &ACaption, int y)
{
    auto *edit = PlaceControl(new TQorEdit(AParent), AName, 170, y, 260, 24);
    edit->SetLabelCaption(ACaption);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// Only builds the controls. The employee lookup has no connection or card type until
// DoSetConnectionToCtrls has run.
TfrmUser::TfrmUser(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("THÔNG TIN ĐĂNG NHẬP/USER"));
    resize(560, 470);
    QWidget *area = ClientArea();
    edtNAME = PlaceControl(new TQorEdit(area), "edtNAME", 170, 12, 260, 24);
    edtNAME->SetLabelCaption(QStringLiteral("Tên đăng nhập/User (*):"));
    edtNAME->SetAllowEmpty(false);
    edtPASSWORD = userPasswordEdit(area, "edtPASSWORD", QStringLiteral("Mật khẩu:"), 44);
    edtReenterPass = userPasswordEdit(area, "edtReenterPass", QStringLiteral("Nhập lại mật khẩu:"), 76);
    ebtEMPLOYEE_ID = PlaceControl(new TQorEditBtn(area), "ebtEMPLOYEE_ID", 170, 108, 360, 24);
    ebtEMPLOYEE_ID->SetLabelCaption(QStringLiteral("Nhân viên (*):"));
    ebtEMPLOYEE_ID->SetAllowEmpty(false);
    memNOTE = PlaceControl(new TQorMemo(area), "memNOTE", 170, 140, 360, 50);
    memNOTE->SetLabelCaption(QStringLiteral("Ghi chú:"));
    chbINACTIVE = PlaceControl(new TQorCheckBox(QStringLiteral("K. hoạt động: "), area), "chbINACTIVE", 170, 196, 160, 24);

    lblGroups = PlaceControl(new QLabel(QStringLiteral("Thuộc nhóm, quyền:"), area), "lblGroups", 10, 228, 150, 24);
    grdGroups = PlaceControl(new TQorItemsGrid(area), "grdGroups", 170, 228, 320, 120);
    grdGroups->setToolTip(QStringLiteral("Một user có thể tham gia nhiều nhóm"));
    grdGroups->SetColCount(2);
    grdGroups->SetFixedCols(0);
    grdGroups->SetFixedRows(1);
    // One header row and one blank row are the grid's empty state. SetGroups, DoClear and
    // cmdRemoveClick keep to it, so there is always a body row to write into.
    grdGroups->SetRowCount(2);
    grdGroups->SetKeyColumn(colName);
    grdGroups->SetCells(colName, 0, QStringLiteral("NHÓM"));
    grdGroups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdGroups->SetColWidths(colName, grdGroups->width() - 1);
    // Zero width hides the ID, but the cell still holds it, and the save reads the groups from
    // this column, not from the names.
    grdGroups->SetColWidths(colID, 0);
    grdGroups->FDisableCols.set(colName);
    grdGroups->FDisableCols.set(colID);
    const auto button = [&](const char *AName, const QString &AText, const QString &AHint, int y) {
        auto *b = PlaceControl(new QPushButton(AText, area), AName, 496, y, 40, 28);
        b->setToolTip(AHint);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("+"), QStringLiteral("Thêm nhóm"), 228);
    cmdRemove = button("cmdRemove", QStringLiteral("-"), QStringLiteral("Gỡ bỏ nhóm"), 260);
    cmdEdit = button("cmdEdit", QStringLiteral("Xem"), QStringLiteral("Xem/sửa nhóm"), 292);
    connect(cmdAdd, &QPushButton::clicked, this, &TfrmUser::cmdAddClick);
    connect(cmdRemove, &QPushButton::clicked, this, &TfrmUser::cmdRemoveClick);
    connect(cmdEdit, &QPushButton::clicked, this, &TfrmUser::cmdEditClick);
}

TfrmUser::~TfrmUser() = default;

void TfrmUser::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCustomCard::DoCreate(AOwner, ACardDetails, AConnection);
    // The guard runs later, when a delete is asked for, so it judges the card's ID of that moment.
    GuardCardDelete(*this, [this] { return RefuseDelete(); });
}

// True stops the delete, and the user has then been told why.
bool TfrmUser::RefuseDelete()
{
    if (GetCardID() == UserDetails.UserID) {
        MsgBox(QStringLiteral("Bạn không được xóa chính mình. Muốn sửa, xóa bạn phải đăng nhập với user khác có quyền quản trị "
                              "tương đương."),
               kError);
        return true;
    }
    // Counts the administrators that would remain without this user. With administrators 3 and 8,
    // deleting 3 leaves one and may go on; with 3 alone the count is 0 and the delete is refused.
    if (CountActiveAdministrators(*Connection(), {int(GetCardID())}) == 0) {
        MsgBox(LastAdministratorText(), kError);
        return true;
    }
    return false;
}

bool TfrmUser::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    // Connection and card type are set before the lookup is switched on, so it has both when its
    // first search runs.
    TQorSQLLookup &employees = *ebtEMPLOYEE_ID->SQLLookup();
    employees.SetConnection(Connection());
    employees.SetCardType(ctEmployee);
    employees.EnableCheck = true;
    employees.SetEnableSQLLookup(true);
    ebtEMPLOYEE_ID->setVisible(true);
    ebtEMPLOYEE_ID->SetAllowEmpty(false);
    // The constructor used the full width of the grid; the viewport leaves out the frame, so the
    // name column now fits the visible area.
    grdGroups->SetColWidths(colName, grdGroups->viewport()->width() - 1);
    grdGroups->SetColWidths(colID, 0);
    // The stored password is never read back: empty boxes keep it.
    const QString keep = IsEdit() ? QStringLiteral("(không đổi)") : QString();
    edtPASSWORD->setPlaceholderText(keep);
    edtReenterPass->setPlaceholderText(keep);
    edtNAME->setFocus();
    return true;
}

void TfrmUser::DoClear()
{
    edtNAME->clear();
    edtPASSWORD->clear();
    edtReenterPass->clear();
    ebtEMPLOYEE_ID->Clear();
    memNOTE->clear();
    grdGroups->SetRowCount(2);
    grdGroups->ClearNormalCells();
    chbINACTIVE->setChecked(false);
}

bool TfrmUser::DoLoadData()
{
    // A new user has no stored row to read, so the fields stay as they are.
    if (!IsEdit())
        return false;
    dac::DataSet *row = RowData();
    edtNAME->setText(row->FieldByName(QStringLiteral("NAME")).AsString());
    const int employee = row->FieldByName(QStringLiteral("EMPLOYEE_ID")).AsInteger();
    if (employee > 0)
        ebtEMPLOYEE_ID->SQLLookup()->SetID(employee);
    memNOTE->setPlainText(row->FieldByName(QStringLiteral("NOTE")).AsString());
    chbINACTIVE->setChecked(row->FieldByName(QStringLiteral("INACTIVE")).AsInteger() == 1);
    // The inner join leaves out a membership whose group no longer exists. As the save rewrites
    // the memberships from the grid, such a row disappears with the next save.
    const auto groups = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT tblgroup.NAME, tblgroup.ID FROM tblusergroup INNER "
                                                                     "JOIN tblgroup ON tblusergroup.GROUP_ID = tblgroup.ID WHERE "
                                                                     "tblusergroup.USER_ID = %1")
                                                          .arg(GetCardID()));
    // The query gives the name first and the ID second, while SetGroups takes the ID first, hence
    // the swapped field numbers below.
    QList<QPair<int, QString>> listed;
    for (groups->First(); !groups->Eof(); groups->Next())
        listed << qMakePair(groups->Fields(1).AsInteger(), groups->Fields(0).AsString());
    SetGroups(listed);
    return true;
}

// Replaces the whole content of the grid; nothing listed before is kept.
void TfrmUser::SetGroups(const QList<QPair<int, QString>> &AGroups)
{
    grdGroups->SetRowCount(2);
    grdGroups->ClearNormalCells();
    for (const auto &[id, name] : AGroups) {
        // The first group goes into the blank row and later ones add their own. For two groups,
        // the first lands in row 1 of 2; row 1 is then filled, so the count grows to 3 and the
        // second lands in row 2.
        int row = grdGroups->RowCount() - 1;
        if (!grdGroups->Cells(colName, row).isEmpty()) {
            grdGroups->SetRowCount(grdGroups->RowCount() + 1);
            ++row;
        }
        grdGroups->SetCells(colName, row, name);
        grdGroups->SetCells(colID, row, QString::number(id));
    }
}

// The pairs are name first, the reverse of what SetGroups takes. Blank rows are skipped, so an
// empty grid gives an empty list.
QList<QPair<QString, int>> TfrmUser::Groups() const
{
    QList<QPair<QString, int>> out;
    for (int r = grdGroups->FixedRows(); r < grdGroups->RowCount(); ++r)
        if (!grdGroups->Cells(colName, r).isEmpty())
            out << qMakePair(grdGroups->Cells(colName, r), grdGroups->Cells(colID, r).toInt());
    return out;
}

// The base class runs first because it may enable the record button. The test below can only
// switch the button off, so it never enables a save the base class holds back.
void TfrmUser::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmCustomCard::DoDirty(ASender, AIsDirty);
    QPushButton *record = CardRecord()->RecordButton();
    if (record->isEnabled())
        record->setEnabled(edtPASSWORD->text() == edtReenterPass->text());
}

bool TfrmUser::DoCheckData()
{
    // The signed-in user's own card cannot be saved, whatever was changed on it; RefuseDelete
    // keeps the same rule for deleting.
    if (IsEdit() && GetCardID() == UserDetails.UserID) {
        MsgBox(QStringLiteral("Bạn không được sửa user đang đăng nhập. Muốn sửa, xóa bạn phải đăng nhập với user khác có quyền "
                              "quản trị tương đương."),
               kError);
        return false;
    }
    // No message is shown here: DoDirty already turns the record button off when the two boxes
    // differ, and this stops a save that comes another way.
    if (edtPASSWORD->text() != edtReenterPass->text())
        return false;
    // Refused before anything else is asked of the form; the save asks again before it writes.
    if (ShownRefusal(RefusalBeyondEditor()))
        return false;
    return TfrmCustomCard::DoCheckData();
}

// An empty answer means no objection; otherwise it is the text to show. Every group in the grid is
// tested, including those the user already had, while cmdAddClick tests just the new ones.
QString TfrmUser::RefusalBeyondEditor()
{
    TQorConnection &cnn = *Connection();
    if (UserDetails.IsAdmin)
        return QString();
    // A user who reaches more than the editor (a right, a store, a company) is not his to change
    // (a new password would hand him that user's reach): the write gate refuses it on every road.
    // Nor may he put anyone into a group that reaches more than he does.
    QList<int> listed;
    for (const auto &group : Groups())
        listed << group.second;
    const QString beyond = GroupBeyondEditor(cnn, UserDetails, listed);
    return beyond.isEmpty() ? QString() : QStringLiteral("Bạn không được đưa người truy cập vào %1.").arg(beyond);
}

// Writes the user row first and the memberships after it, since they need his ID. Each refusal
// shows its reason here, except a failed row write, which is passed on as false.
bool TfrmUser::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    const bool editing = IsEdit();
    if (ShownRefusal(RefusalBeyondEditor()))
        return false;
    // The password is stored as its hash; an edited user whose boxes were left empty keeps his.
    QString password;
    if (!editing || !edtPASSWORD->text().isEmpty()) {
        // Registered before the hash and the statement are made, so that shown or logged text
        // leaves the typed password out.
        qor::Secrets::add(edtPASSWORD->text());
        password = QStringLiteral(",PASSWORD = '%1'").arg(SqlEscape(HashPassword(edtPASSWORD->text())));
    }
    // The statement below raises a negative ID to 0 before the unsigned cast, and 0 is written as
    // NULL. Without that, -1 would be stored as 4294967295.
    const qint64 employee = ebtEMPLOYEE_ID->SQLLookup()->ID();
    // The name is filled in on its own, and the last three values go in with a single arg call. So
    // a "%1" typed into the name or a "%3" in the note stays text and is not taken for a
    // placeholder.
    const QString set = QStringLiteral(" SET NAME = '%1'").arg(SqlEscape(edtNAME->text())) + password
                        + QStringLiteral(",EMPLOYEE_ID = %1,NOTE = '%2',INACTIVE = %3")
                              .arg(IntToSqlStr(quint32(qMax<qint64>(employee, 0)), false), SqlEscape(memNOTE->toPlainText()),
                                   chbINACTIVE->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!WriteCardRow(cnn, CardDetails().TABLENAME.isEmpty() ? QStringLiteral("tbluser") : CardDetails().TABLENAME, editing,
                      editing ? GetCardID() : 0, set, RowData()))
        return false;
    // Read after the write, because a new user has no ID before it.
    const int id = int(GetCardID());
    // All old memberships go and the grid's are inserted again, so removed groups need no search
    // of their own. A new user has none to delete.
    if (editing)
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `tblusergroup` WHERE USER_ID = %1").arg(id));
    QStringList rows;
    QList<qint64> groups;
    QString listed;
    GetGridColumnValues(*grdGroups, colID, groups, QStringLiteral(","), listed);
    // The blank row of an empty grid carries no ID above 0 and is passed over here.
    for (const qint64 group : groups)
        if (group > 0)
            rows << QStringLiteral("(%1, %2)").arg(id).arg(group);
    // A user must belong to at least one group. By now the user row is written and an edited
    // user's old memberships are deleted, so this false must lead to a rollback.
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("Hãy chọn nhóm & quyền cho Người truy cập (user)."), kError);
        return false;
    }
    // One statement adds them all: user 12 with groups 3 and 5 gives the rows (12, 3) and (12, 5).
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO `tblusergroup` (USER_ID, GROUP_ID) VALUES") + rows.join(QStringLiteral(",\r\n")));
    // Counted after the writes and on the same connection, so the count already sees the new
    // memberships and the new INACTIVE value. This catches an edit that takes the last
    // administrator out of his group or makes him inactive.
    if (CountActiveAdministrators(cnn) == 0) {
        MsgBox(LastAdministratorText(), kError);
        return false;
    }
    return true;
}

void TfrmUser::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    TfrmCustomCard::DoTranCardDetailsCopy(ASender, ADefault);
    // A copy of "Lan" starts as "Lan - Copy", so it differs from its source, and the focus goes to
    // the name for the user to change it.
    edtNAME->setText(edtNAME->text() + QStringLiteral(" - Copy"));
    edtNAME->setFocus();
    ADefault = false;
}

void TfrmUser::cmdAddClick()
{
    TQorCardDetails details;
    details.Tag = kGroupCommand;
    details.CommandInfo.ID = kGroupCommand;
    details.CommandInfo.COMMAND_ID = kGroupCommand;
    details.TABLENAME = QStringLiteral("tblgroup");
    QList<qint64> ids;
    // Fills both forms of the present groups: ids for the comparison below, and the comma list,
    // such as "3,5", for the list form.
    GetGridColumnValues(*grdGroups, colID, ids, QStringLiteral(","), details.ListIDs);
    details.UserDetails = UserDetails;
    TQorCustomCardListForm launcher(this, details, Connection());
    launcher.OnGetFormClass = [](QObject *ASender, TQorFormClass &AClass) {
        if (auto *l = qobject_cast<TQorCustomCardListForm *>(ASender))
            GetCardListFormClass(ASender, l->CardDetails(), AClass);
    };
    if (!launcher.Execute(this, QString(), true))
        return;
    const QList<QPair<int, QString>> picked = PickedCards(*Connection(), QStringLiteral("tblgroup"), launcher.CardDetails());
    // The picked list is the complete new set, so the groups already in the grid are taken out
    // before the test. With 3 and 5 in the grid and 3, 5 and 9 picked, only 9 is tested.
    QList<int> added;
    for (const auto &group : picked)
        if (!ids.contains(group.first))
            added << group.first;
    const QString beyond = GroupBeyondEditor(*Connection(), UserDetails, added);
    if (!beyond.isEmpty()) {
        MsgBox(QStringLiteral("Bạn không được đưa người truy cập vào %1.").arg(beyond), kError);
        return;
    }
    // Reached only when no added group was refused; a refusal above leaves the grid as it was,
    // without the allowed groups either.
    SetGroups(picked);
    // The grid was filled by code, not by typing, so the change is reported here by hand.
    DoDirty(grdGroups, true);
    grdGroups->FocusCell(colName, grdGroups->RowCount() - 1);
}

void TfrmUser::cmdRemoveClick()
{
    const int row = grdGroups->Row();
    // The header and the blank row hold no group to remove.
    if (row < grdGroups->FixedRows() || grdGroups->Cells(colName, row).isEmpty())
        return;
    // The question is asked just for a stored user; on a new card the group goes at once. Either
    // way only the grid changes until the card is saved.
    if (IsEdit()
        && MsgBox(QStringLiteral("Bạn có muốn gỡ bỏ nhóm \"%1\" không?").arg(grdGroups->Cells(colName, row)), kYesNoWarning) != kYes)
        return;
    // The last body row is emptied instead of removed. With 2 rows and 1 fixed the difference is
    // 1, so the grid keeps the blank row that SetGroups writes into.
    if (grdGroups->RowCount() - grdGroups->FixedRows() > 1)
        grdGroups->RemoveRows(row, 1);
    else
        grdGroups->ClearNormalCells();
    DoDirty(grdGroups, true);
}

void TfrmUser::cmdEditClick()
{
    const int row = grdGroups->Row();
    // A blank row has no ID above 0, so there is no group card to open.
    if (row < grdGroups->FixedRows() || grdGroups->Cells(colID, row).toInt() <= 0)
        return;
    TQorCardDetails details;
    details.CardType = ctGroup;
    details.Tag = kGroupCommand;
    details.CommandInfo.ID = kGroupCommand;
    details.CommandInfo.COMMAND_ID = kGroupCommand;
    details.TABLENAME = QStringLiteral("tblgroup");
    details.UserDetails = UserDetails;
    details.ID = grdGroups->Cells(colID, row).toInt();
    // These are the signed-in user's rights for the group command, not those of the user shown on
    // this card.
    GetRights(UserDetails.UserID, kGroupCommand, details.RightDetails);
    TQorCustomCardDetailsForm launcher(this, this, Connection(), nullptr, details, true, details.ID);
    launcher.OnGetFormCardClass = [](QObject *ASender, TQorFormClass &AClass) { AClass = GetFormCardClassBySender(ASender); };
    launcher.Execute(this, false, false, false);
}
