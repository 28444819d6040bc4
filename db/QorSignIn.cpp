#include "db/QorSignIn.h"

#include "db/QorCardLinks.h"
#include "db/QorDBUtils.h"
#include "db/QorPasswords.h"
#include "db/QorRights.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace {

constexpr std::array<const char16_t *, 5> LoginResultMessages{{
    u"",
    u"Tên đăng nhập sai. Bạn hãy kiểm tra lại.",
    u"Mật khẩu đăng nhập sai. Bạn hãy kiểm tra lại.",
    u"Tên đăng nhập đang bị khóa. Bạn hãy liên hệ người quản trị hệ thống để giải quyết.",
    u"Lỗi đăng nhập hệ thống.",
}};

// One row per active group of the user and per stock his employee keeps. The rows are ordered
// so that "the first row" (the user's main group and active stock) is the same on every server.
const QString SignInSql = QStringLiteral(
    "SELECT current_timestamp() AS CTIME, tbluser.*, tblgroup.NAME AS GNAME, tblgroup.ISADMIN AS ISADMIN, "
    "tblgroup.INACTIVE AS GINACTIVE, tblusergroup.GROUP_ID AS GGROUP_ID, DEPARTMENT_ID, ISLEADER, JOB_ID, "
    "LOCATION_ID, tbldepartment.NAME AS DEPT, concat(tblemployee.LASTNAME, ' ', tblemployee.NAME) AS EMP, "
    "tblstock.ID AS ActiveStockID, tblstock.CODE AS STOCKCODE\r\n"
    "FROM tblgroup\r\n"
    "INNER JOIN tblusergroup ON tblusergroup.GROUP_ID = tblgroup.ID\r\n"
    "INNER JOIN tbluser ON tbluser.ID = tblusergroup.USER_ID\r\n"
    "LEFT JOIN tblemployee ON tblemployee.ID = tbluser.EMPLOYEE_ID\r\n"
    "LEFT JOIN tbldepartment ON tbldepartment.ID = tblemployee.DEPARTMENT_ID\r\n"
    "LEFT JOIN tblstock ON tblemployee.ID = tblstock.EMPLOYEE_ID\r\n"
    "WHERE LCASE(tbluser.NAME) = LCASE('%s') AND tblgroup.INACTIVE<>1\r\n"
    "ORDER BY tbluser.ID, tblusergroup.GROUP_ID, tblstock.ID");

int intOf(TQorQuery &q, const char *name) { return q.FieldByName(QString::fromLatin1(name)).AsInteger(); }
QString textOf(TQorQuery &q, const char *name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); }

// The ID of the first user among the rows whose stored password the typed one matches; 0 when
// none does. Names that differ only in case (or accents) can belong to several users: only the
// user whose password matched may be signed in. Each user's password is checked once.
int findPasswordOwner(TQorQuery &q, const QString &password, QString &storedPassword)
{
    QHash<int, bool> checked;
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = intOf(q, "ID");
        if (checked.contains(id))
            continue;
        const QString stored = textOf(q, "PASSWORD");
        checked.insert(id, VerifyPassword(password, stored));
        if (checked.value(id)) {
            storedPassword = stored;
            return id;
        }
    }
    return 0;
}

// Whether tbluser.PASSWORD can hold the hash: an older, narrower column would cut it short and
// lock the user out for good, so the clear password then stays until the column is widened.
bool passwordColumnHolds(TQorConnection &cnn, const QString &hash)
{
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(
        cnn, QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                            "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tbluser' AND COLUMN_NAME = 'PASSWORD'"));
    return !q->IsEmpty() && q->Fields(0).AsLargeInt() >= hash.size();
}

void storeHashedPassword(TQorConnection &cnn, int userID, const QString &password)
{
    const QString hash = HashPassword(password);
    if (!passwordColumnHolds(cnn, hash))
        return;
    cnn.ExecuteDirect(FormatSql(QStringLiteral("UPDATE tbluser SET PASSWORD='%s' WHERE ID=%d"), {SqlEscape(hash), userID}));
}

bool hasActiveRow(TQorQuery &q, int userID)
{
    for (q.First(); !q.Eof(); q.Next()) {
        if (intOf(q, "ID") == userID && intOf(q, "INACTIVE") == 0 && intOf(q, "GINACTIVE") == 0)
            return true;
    }
    return false;
}

void fillFromFirstRow(TQorQuery &q, TQorUserDetails &u)
{
    u.TimeCheckIn = q.FieldByName(QStringLiteral("CTIME")).AsDateTime();
    u.UserName = textOf(q, "NAME");
    u.UserID = intOf(q, "ID");
    u.GroupID = intOf(q, "GGROUP_ID");
    u.EmployeeName = textOf(q, "EMP");
    u.EmployeeID = intOf(q, "EMPLOYEE_ID");
    u.DepartmentID = intOf(q, "DEPARTMENT_ID");
    u.DepartmentName = textOf(q, "DEPT");
    u.IsLeader = intOf(q, "ISLEADER") != 0;
    u.IsAdmin = false;
    u.GroupIDs.clear();
    u.GroupNames.clear();
    u.GroupName.clear();
    u.ActiveStockID = 0;
}

void addGroupRow(TQorQuery &q, TQorUserDetails &u)
{
    const QString groupName = textOf(q, "GNAME");
    u.GroupIDs.push_back(intOf(q, "GGROUP_ID"));
    u.GroupNames.append(groupName);
    if (!u.GroupName.isEmpty())
        u.GroupName += QLatin1Char(';');
    u.GroupName += groupName;
    if (u.ActiveStockID == 0)
        u.ActiveStockID = intOf(q, "ActiveStockID");
    if (intOf(q, "ISADMIN") == 1)
        u.IsAdmin = true;
}

// Walks the rows of the signed-in user: the first fills the record, every one adds its group,
// the last gives the job and the location.
void fillUser(TQorQuery &q, int userID, TQorUserDetails &u)
{
    bool first = true;
    for (q.First(); !q.Eof(); q.Next()) {
        if (intOf(q, "ID") != userID)
            continue;
        if (first)
            fillFromFirstRow(q, u);
        first = false;
        addGroupRow(q, u);
        u.ActiveJobID = intOf(q, "JOB_ID");
        u.ActiveLocationID = intOf(q, "LOCATION_ID");
    }
}

QString joinIDs(const TNativeIntArray &ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

void fillUserLists(TQorConnection &cnn, TQorUserDetails &u)
{
    UserGroupIDList = joinIDs(u.GroupIDs);
    UserCompanyIDList = UserGroupIDList;
    if (GetCardCardLinks(cnn, 0, UserCompanyIDList, QStringLiteral("tblgroup"), true, u.CompanyIDs) == 0)
        UserCompanyIDList = QString::number(CurrentCompanyID);
    UserStockIDList = UserGroupIDList;
    GetCardCardLinks(cnn, 1, UserStockIDList, QStringLiteral("tblstock"), false, u.StockIDs);
}

} // namespace

QString GetLoginResultMessage(int AResult)
{
    if (AResult < 0 || AResult >= int(LoginResultMessages.size()))
        return QString();
    return QString::fromUtf16(LoginResultMessages[AResult]);
}

int GetLoginUser(TQorConnection &AConnection, const QString &AUserName, const QString &APassword,
                 TQorUserDetails &AUserDetails)
{
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(AConnection, FormatSql(SignInSql, {SqlEscape(AUserName)}));
    if (q->IsEmpty())
        return lrUnknownUser;

    QString storedPassword;
    const int userID = findPasswordOwner(*q, APassword, storedPassword);
    if (userID == 0)
        return lrWrongPassword;
    if (PasswordNeedsRehash(storedPassword))
        storeHashedPassword(AConnection, userID, APassword);

    if (!hasActiveRow(*q, userID))
        return lrLocked;

    AUserDetails.RightDetails = TQorRightDetails{};
    fillUser(*q, userID, AUserDetails);
    fillUserLists(AConnection, AUserDetails);

    // The user's own rights record carries his group options for every later rights lookup. It
    // is read as for the first sign-in: nothing of a user signed in before is taken over.
    if (GetCommandRightsAs(&AConnection, AUserDetails.UserID, 0, AUserDetails.RightDetails, TQorUserDetails{}))
        AUserDetails.RightDetails.HasQuery = true;
    return lrSignedIn;
}

void SetWorkingCompany(int ACompanyID)
{
    CurrentCompanyID = ACompanyID;
    if (UserDetails.CompanyIDs.empty())
        UserCompanyIDList = QString::number(ACompanyID);
}
