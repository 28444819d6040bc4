/*
 * Shows the groups and the users as lists whose deletes can be refused. The shared base sets a
 * delete handler that gathers the chosen IDs and passes them to RefuseDelete, which each list
 * answers in its own way. DoGetCardDetails builds the query, with CompanyJoin adding the company
 * limit, and DoSetupGrid dresses the grid columns by number, so the order of the SELECT fields and
 * the column numbers must change together.
 */
#include "shell/QorAccessLists.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "db/QorCardCompanies.h"
#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "framework/QorTransCard.h"
#include "shell/QorGroupRights.h"
#include "util/SqlGuards.h"

#include <QFontMetrics>

namespace {

using namespace MsgType;

} // namespace

TfrmAccessList::TfrmAccessList(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
}

void TfrmAccessList::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The list's own delete runs after this handler, and only when it leaves ADefault set.
    TransCard->OnDelete = [this](QObject *, bool &ADefault, bool &ADeleted) {
        if (RefuseDelete(IDsToDelete())) {
            ADefault = false;
            ADeleted = false;
        }
    };
    TfrmCustomCardList::DoCreate(AOwner, ACardDetails, AConnection);
}

QList<int> TfrmAccessList::IDsToDelete()
{
    QList<int> out;
    QString checked;
    // Checked rows win over the current one; with the column shown but nothing checked, the
    // current row's ID is taken.
    if (ShowCheckCol() && GetStrings(true, 1, checked, false) > 0) {
        for (const QString &id : checked.split(TextDelimiter))
            out << id.toInt();
        return out;
    }
    out << GetCurrentID();
    return out;
}

QString TfrmAccessList::CompanyJoin(TQorCardType AKind, const QString &ATable, TQorCardDetails &ACardDetails)
{
    // RecordWithCompany is set for administrators too, before the filter is left out for them.
    ACardDetails.RecordWithCompany = Connection() && GetCheckCompany(*Connection(), AKind) != 0;
    if (UserDetails.IsAdmin || !ACardDetails.RecordWithCompany)
        return QString();
    const QString companies = SqlIdList(UserCompanyIDList);
    // The text brings its own WHERE, so it must follow the query's joins and come before GROUP BY
    // or ORDER BY, and the query must name its main table c. Without companies the list becomes IN
    // (NULL), which matches no row, where an empty IN () would be a syntax error.
    return QStringLiteral(" INNER JOIN tblcardcard cc  ON c.ID=cc.CARD_ID AND strcmp(cc.TABLENAME,'%1')=0 WHERE cc.COMPANY_ID IN (%2)")
        .arg(ATable, companies.isEmpty() ? QStringLiteral("NULL") : companies);
}

void TfrmAccessList::ApplyColumns(int AFirst, const QStringList &ACaptions, const QList<int> &AWidths)
{
    for (int i = 0; i < ACaptions.size(); ++i)
        ColCaptions[std::size_t(AFirst + i)] = ACaptions[i];
    // A column is never narrower than its caption (measured bold, as headers may be drawn).
    QFont bold = grd->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int i = 0; i < AWidths.size(); ++i) {
        // For example, a width of 100 with a caption 95 pixels wide gives max(100, 107) = 107; a
        // width past the last caption is used as given.
        const int caption = i < ACaptions.size() ? metrics.horizontalAdvance(ACaptions[i]) + 12 : 0;
        ColWidths[std::size_t(AFirst + i)] = qMax(AWidths[i], caption);
    }
}

// ------------------------------------------------------------------------------------------------

TfrmGroupAndRights::TfrmGroupAndRights(QWidget *AParent)
    : TfrmAccessList(AParent)
{
    setObjectName(QStringLiteral("frmGroupAndRights"));
}

void TfrmGroupAndRights::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmAccessList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardType = ctGroup;
    ACardDetails.CardListCaption = QStringLiteral("DANH SÁCH NHÓM VÀ QUYỀN");
    ACardDetails.CardColumns = {};
    ACardDetails.TABLENAME = QStringLiteral("tblgroup");
    // DISTINCT is needed because the company join gives a row for each matching company: a group
    // tied to two of the user's companies would be listed twice.
    ACardDetails.SQL = QStringLiteral("SELECT DISTINCT c.ID, c.NAME, c.NOTE, c.ISADMIN, c.INACTIVE FROM tblgroup c")
                       + CompanyJoin(ctGroup, ACardDetails.TABLENAME, ACardDetails) + QStringLiteral(" ORDER BY c.NAME");
}

int TfrmGroupAndRights::DoSetupGrid()
{
    const int result = TfrmAccessList::DoSetupGrid();
    ColCaptions[1].clear();
    ColWidths[0] = 0;
    // The SELECT fields start at column 1, which holds the ID, so NAME, NOTE, ISADMIN and INACTIVE
    // fall in columns 2 to 5.
    ApplyColumns(2, {QStringLiteral("TÊN NHÓM"), QStringLiteral("MÔ TẢ"), QStringLiteral("ADMIN"), QStringLiteral("K.HOẠT ĐỘNG")},
                 {300, 400, 100, 100});
    for (int c : {2, 4, 5})
        grd->SetColumnAlignment(c, Qt::AlignHCenter);
    for (int c : {4, 5})
        grd->SetCheckBoxColumn(c, QStringLiteral("1"), QStringLiteral("0"));
    return result;
}

bool TfrmGroupAndRights::RefuseDelete(const QList<int> &AIDs)
{
    // One group of his own refuses the whole choice: with groups 3 and 7 checked and the user in
    // 7, group 3 stays too.
    for (int id : AIDs) {
        if (UserInGroup(id, UserDetails)) {
            MsgBox(QStringLiteral("Bạn không được xóa nhóm mà mình đang nằm trong."), kError);
            return true;
        }
    }
    if (CountActiveAdministrators(*Connection(), {}, AIDs) > 0)
        return false;
    MsgBox(LastAdministratorText(), kError);
    return true;
}

// ------------------------------------------------------------------------------------------------

TfrmListUsers::TfrmListUsers(QWidget *AParent)
    : TfrmAccessList(AParent)
{
    setObjectName(QStringLiteral("frmListUsers"));
}

void TfrmListUsers::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmAccessList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardType = ctUser;
    ACardDetails.CardListCaption = QStringLiteral("DANH SÁCH NGƯỜI TRUY CẬP");
    ACardDetails.CardColumns = {};
    ACardDetails.TABLENAME = QStringLiteral("tbluser");
    // The inner joins leave out a user who has no group, while the left join keeps one without an
    // employee, whose full name is then NULL. GROUP BY c.ID folds a user's groups into one row.
    ACardDetails.SQL = QStringLiteral("SELECT c.ID, c.CODE, c.NAME, concat(e.LASTNAME,' ',e.NAME), group_concat(g.`NAME` "
                                      "SEPARATOR ', '), c.NOTE, c.INACTIVE FROM tbluser c INNER JOIN tblusergroup ug ON c.ID = "
                                      "ug.USER_ID INNER JOIN tblgroup g ON ug.GROUP_ID = g.ID LEFT JOIN tblemployee e ON e.ID = "
                                      "c.EMPLOYEE_ID")
                       + CompanyJoin(ctUser, ACardDetails.TABLENAME, ACardDetails)
                       + QStringLiteral(" GROUP BY c.ID ORDER BY c.NAME");
}

int TfrmListUsers::DoSetupGrid()
{
    const int result = TfrmAccessList::DoSetupGrid();
    // Columns 1 and 2 hold ID and CODE and get no width; the captions start at NAME in column 3
    // and end at INACTIVE in column 7.
    ColWidths[1] = ColWidths[2] = 0;
    ColCaptions[2].clear();
    ApplyColumns(3, {QStringLiteral("TÊN ĐĂNG NHẬP/USER"), QStringLiteral("NHÂN VIÊN"), QStringLiteral("NHÓM/QUYỀN"),
                     QStringLiteral("MÔ TẢ"), QStringLiteral("K.HOẠT ĐỘNG")},
                 {120, 120, 400, 400, 100});
    for (int c : {3, 7})
        grd->SetColumnAlignment(c, Qt::AlignHCenter);
    grd->SetCheckBoxColumn(7, QStringLiteral("1"), QStringLiteral("0"));
    return result;
}

bool TfrmListUsers::RefuseDelete(const QList<int> &AIDs)
{
    // Runs before the administrator count, so a sole administrator who chose himself gets this
    // message and not the one about the last administrator.
    for (int id : AIDs) {
        if (id == UserDetails.UserID) {
            MsgBox(QStringLiteral("Bạn không được xóa chính mình."), kError);
            return true;
        }
    }
    // Every user deleted at once counts: the administrators left are the ones not chosen.
    if (CountActiveAdministrators(*Connection(), AIDs) > 0)
        return false;
    MsgBox(LastAdministratorText(), kError);
    return true;
}
