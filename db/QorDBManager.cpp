/*
 * Checks and carries out the database manager's runs and clears up after runs that were cut short.
 * A run goes through CheckData first, which shows the refusal and names the input at fault, and
 * then through RunOperation, which picks the operation by mode. Questions to the server that must
 * not disturb the program's connection are asked on short-lived connections, and privileged steps
 * on one from ConnectAsAdministrator. The session is shared by reference with the caller, so
 * server, open database and root account are read as they stand at each call. The two functions at
 * the end run the clean-up steps without a signed-in session.
 */
#include "db/QorDBManager.h"

#include "db/QorAccountGrants.h"
#include "db/QorBackup.h"
#include "db/QorContractViews.h"
#include "db/QorDBInfo.h"
#include "db/QorDBManagerSql.h"
#include "db/QorDBManagerTexts.h"
#include "db/QorDbMessages.h"
#include "db/QorDatabaseLock.h"
#include "db/QorObjectAccount.h"
#include "db/QorRestoreSwap.h"
#include "db/QorWorkFolder.h"
#include "db/QorTypes.h"
#include "platform/ini/IniFile.h"
#include "util/SqlGuards.h"

#include <QFileInfo>

#include <mysqld_error.h>

using namespace QorDBManagerTexts;

namespace {

// Databases of the server itself, never offered.
const QStringList kServerDatabases{QStringLiteral("information_schema"), QStringLiteral("mysql"),
                                   QStringLiteral("performance_schema"), QStringLiteral("sys")};

// The result is always false, so a check can show its message, set the focus and fail in one
// return statement. Without a focus pointer the field is dropped.
bool refuse(const QString &text, TQorDBManagerField field = TQorDBManagerField::None,
            TQorDBManagerField *focus = nullptr)
{
    DbMsgBox(text, MsgIconError);
    if (focus)
        *focus = field;
    return false;
}

// Asks SqlIdent itself instead of keeping a second set of rules: a name is valid when it raises
// nothing.
bool isValidDatabaseName(const QString &name)
{
    try {
        SqlIdent(name);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Empty stands both for no settings file and for a missing key; callers cannot tell the two apart.
QString setting(const char *section, const char *key)
{
    if (SysInfoFileName.isEmpty())
        return QString();
    return TIniFile(SysInfoFileName).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
}

} // namespace

// Both arguments are kept as references and must outlive the manager. A successful grant after a
// restore writes the new database name back through the session.
TQorDBManager::TQorDBManager(TQorConnection &AConnection, TQorDBManagerSession &ASession)
    : FConnection(AConnection), FSession(ASession)
{
    // A restored dump may carry views defined by another account or over another database's
    // tables: they are made again by the account that restored it.
    OnCreateContractViews = [](TQorConnection &c) { CreateContractViews(c); };
}

// An empty database name gives a connection with no database selected, which suits questions about
// the server as a whole.
dac::ConnectParams TQorDBManager::ProgramParams(const QString &ADatabase) const
{
    const TQorAccount account = ProgramAccount();
    dac::ConnectParams p;
    p.host = FSession.Server;
    p.port = FSession.Port;
    p.user = account.UserName;
    p.password = account.Password;
    p.database = ADatabase;
    return p;
}

QString TQorDBManager::NotOfThisProgramText(const QString &APrefix) const
{
    return APrefix + QLatin1Char('"') + FSession.ApplicationTitle + QLatin1Char('"') + QString::fromUtf8(NotOursSuffix);
}

QStringList TQorDBManager::DatabaseNames()
{
    dac::Connection second;
    second.Open(ProgramParams(QString()));
    // MySQL lists the databases this account has some right on, so the result depends on the
    // program's account and not on the administrator's.
    auto ds = second.Query(QStringLiteral("SHOW DATABASES"));
    QStringList names;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString name = ds->FieldByName(QStringLiteral("Database")).AsString();
        if (!kServerDatabases.contains(name))
            names.append(name);
    }
    return names;
}

QString TQorDBManager::SavedBackupFolder() const
{
    const QString folder = setting(DatabaseSection, BackupFolderKey);
    // A saved folder that has since gone counts as none, so callers handle a single empty case.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString TQorDBManager::NameSuffix(bool AIncludeTime, const QDateTime &ANow)
{
    const QString ext = QString::fromUtf16(BackupFileExt);
    return AIncludeTime ? BackupTimeStamp(ANow) + ext : ext;
}

QString TQorDBManager::TemplateBackupFile() const
{
    QString folder = FSession.ProgramFolder;
    // The separator is added only to a folder that has a name: an empty one must give a bare
    // relative file name, not a path at the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + QString::fromLatin1(TemplateBackupName) + QString::fromUtf16(BackupFileExt);
}

QString TQorDBManager::BackupFileName(const TQorDBManagerInput &AInput) const
{
    QString folder = AInput.BackupFolder.trimmed();
    if (folder.isEmpty())
        folder = FSession.ProgramFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    // The suffix is taken from the input as it is, so IncludeTime decides the blank alone and must
    // match how NameSuffix was made. Folder "D:/bk" and name "ACB" with the suffix "20260103
    // 0905.qrd" give "D:/bk/ACB 20260103 0905.qrd"; without the time and with ".qrd" they give
    // "D:/bk/ACB.qrd".
    return folder + AInput.BackupName + (AInput.IncludeTime ? QStringLiteral(" ") : QString()) + AInput.NameSuffix;
}

bool TQorDBManager::DatabaseExists(const QString &AName)
{
    // Built before the connection, so a name it rejects raises without the server being asked.
    const QString use = UseDatabaseSql(AName);
    dac::Connection second;
    second.Open(ProgramParams(QString()));
    try {
        second.Execute(use);
    } catch (const dac::DbError &e) {
        // Only "unknown database" means no. Another error, such as denied access, does not tell
        // whether the name is free and goes to the caller.
        if (e.code() == ER_BAD_DB_ERROR)
            return false;
        throw;
    }
    return true;
}

bool TQorDBManager::CheckData(const TQorDBManagerInput &AInput, TQorDBManagerField *AFocus)
{
    if (AFocus)
        *AFocus = TQorDBManagerField::None;
    // Deleting returns before the connection test at the end, because DeleteDatabase tests the
    // administrator's connection itself.
    if (AInput.Mode == ftDelete) {
        const QString name = AInput.Database.trimmed();
        if (name.isEmpty())
            return refuse(QString::fromUtf8(ChooseDatabase), TQorDBManagerField::Database, AFocus);
        // Letter case is ignored because a server may treat "ACB" and "acb" as one database; where
        // it does not, this errs on the side of refusing. No field gets the focus.
        if (name.compare(FSession.Database, Qt::CaseInsensitive) == 0)
            return refuse(Quoted(OpenDatabasePrefix, name, OpenDatabaseSuffix));
        return true;
    }

    // A new database: the name must be a plain name that the server does not have yet.
    const auto checkNewName = [&](const QString &name, TQorDBManagerField field) {
        // Must come before DatabaseExists, which raises for an invalid name where the user should
        // get a message.
        if (!isValidDatabaseName(name))
            return refuse(Quoted(NameInvalidPrefix, name, NameInvalidSuffix), field, AFocus);
        if (DatabaseExists(name))
            return refuse(Quoted(NameTakenPrefix, name, NameTakenSuffix), field, AFocus);
        return true;
    };
    if (AInput.Mode == ftCreate && !checkNewName(AInput.NewDatabase.trimmed(), TQorDBManagerField::NewDatabase))
        return false;
    if (AInput.Mode == ftRestore && AInput.RestoreIntoNew
        && !checkNewName(AInput.RestoreTarget.trimmed(), TQorDBManagerField::RestoreTarget))
        return false;

    if (AInput.Mode == ftRestore || AInput.Mode == ftCreate) {
        // Creating is a restore too, so its input must carry a backup file here as well. An empty
        // name or a folder fails the test.
        const QString file = AInput.RestoreFile.trimmed();
        if (!QFileInfo(file).isFile())
            return refuse(Quoted(FilePrefix, file, FileMissingSuffix), TQorDBManagerField::RestoreFile, AFocus);
    }

    if (AInput.Mode == ftBackup) {
        const QString folder = AInput.BackupFolder.trimmed();
        // An empty folder passes because BackupFileName then falls back to the program's folder.
        if (!folder.isEmpty() && !QFileInfo(folder).isDir())
            return refuse(Quoted(PathPrefix, folder, PathInvalidSuffix), TQorDBManagerField::BackupFolder, AFocus);
        // The name is a name: it cannot lead the file into another folder.
        if (AInput.BackupName.contains(u'/') || AInput.BackupName.contains(u'\\'))
            return refuse(Quoted(FileNameInvalidPrefix, AInput.BackupName, FileNameInvalidSuffix),
                          TQorDBManagerField::BackupName, AFocus);
        const QString file = BackupFileName(AInput);
        // This spares the user a long run that ends in a refusal. RunBackup still renames its
        // finished archive without replacing, for a file that appears after this check.
        if (QFileInfo::exists(file))
            return refuse(Quoted(FilePrefix, file, FileExistsSuffix), TQorDBManagerField::BackupName, AFocus);
    }

    // The server answers the program's account (on the backed-up database for a backup).
    try {
        dac::Connection second;
        // Opening is the whole test; the connection is dropped at once.
        second.Open(ProgramParams(AInput.Mode == ftBackup ? AInput.Database.trimmed() : QString()));
    } catch (const dac::DbError &) {
        return refuse(Quoted(ServerPrefix, FSession.Server, ServerSuffix));
    }
    return true;
}

bool TQorDBManager::RunOperation(const TQorDBManagerInput &AInput)
{
    // MySQL commits an open transaction implicitly before a statement such as DROP DATABASE, so
    // pending changes would be made permanent if they were not rolled back here.
    if (FConnection.Connected() && FConnection.InTransaction())
        FConnection.Rollback();
    switch (AInput.Mode) {
    case ftDelete:
        return DeleteDatabase(AInput.Database.trimmed());
    case ftBackup:
        return RunBackup(AInput);
    case ftRestore:
    case ftCreate:
        // Both modes share one path; RunRestore reads the mode again to pick the target and the
        // questions.
        return RunRestore(AInput);
    }
    return false;
}

std::unique_ptr<TQorConnection> TQorDBManager::ConnectAsAdministrator(const QString &ADatabase) const
{
    // The order matters: the root account is tried only when the administrator account has no name
    // or cannot open. With a database given, an account also fails when it cannot reach that
    // database, so nullptr does not prove that the server is down.
    for (const TQorAccount &account : {AdminAccount(), FSession.RootAccount}) {
        if (account.UserName.isEmpty())
            continue;
        auto c = std::make_unique<TQorConnection>();
        c->Server = FSession.Server;
        c->Port = FSession.Port;
        c->Username = account.UserName;
        c->Password = account.Password;
        c->Database = ADatabase;
        try {
            c->Open();
            return c;
        } catch (const std::exception &) {
            // the next account
        }
    }
    return nullptr;
}

bool TQorDBManager::DeleteDatabase(const QString &AName)
{
    {
        // Only a database of this program may go, and only where the administrator can reach it.
        const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator(AName);
        if (!admin)
            return refuse(QString::fromUtf8(DeleteOnServerOnly));
        TQorDBInfo info;
        // A database whose record cannot be read is refused just like one with another program's
        // code. The surrounding block destroys this connection before the question is shown, so it
        // does not stay open while the user decides.
        if (!ReadDBInfo(*admin, QorAppCode(), 0, info) || info.APPCODE != QorAppCode())
            return refuse(NotOfThisProgramText(QString::fromUtf8(DatabaseNotOursPrefix)));
    }
    const int answer = DbMsgBox(Quoted(DeleteQuestionPrefix, AName, DeleteQuestionSuffix), YesNoWarning,
                                QString::fromUtf8(DeleteQuestionTitle));
    // Yes cancels, as the question asks; so does a question nobody answered.
    if (answer != AnswerNo)
        return false;
    return DropDatabase(AName);
}

bool TQorDBManager::DropDatabase(const QString &AName)
{
    try {
        // Never while another program upgrades or restores it.
        const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator();
        if (!admin)
            return refuse(QString::fromUtf8(DeleteOnServerOnly));
        // The lock sits on the administrator's connection while the DROP runs on the program's, so
        // both objects must live until the statement returns. Declared after the connection, the
        // lock is destroyed before it.
        TQorDatabaseLock lock(admin->Native(), AName, LockWaitSeconds);
        FConnection.ExecuteDirect(DropDatabaseSql(AName));
    } catch (const TQorDatabaseBusy &e) {
        return refuse(e.text());
    } catch (const std::exception &e) {
        return refuse(WithReason(Quoted(DeleteFailedPrefix, AName, DeleteFailedSuffix), QString::fromUtf8(e.what())));
    }
    // Neither the program's account nor the object account keeps a grant on a name that a later
    // database may take.
    if (const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator()) {
        try {
            // The lock and its connection ended with the block above, so this runs on a new one. A
            // failure here, or no administrator at all, leaves the result true; if the revoke
            // raises, the object account is not dropped either.
            RevokeProgramAccess(admin->Native(), AName);
            DropObjectAccount(admin->Native(), AName);
        } catch (const std::exception &) {
            // The database is gone; a grant left behind is replaced when a database of that
            // name is made again.
        }
    }
    // DROP DATABASE counts the tables it removed, none for an empty database: that it ran
    // without an error is what tells that the database is gone.
    DbMsgBox(Quoted(DeletedPrefix, AName, DeletedSuffix), MsgIconInformation);
    return true;
}

void TQorDBManager::FinishInterruptedRestores()
{
    // Local folders come first, so they are cleared even when no administrator's connection can be
    // made.
    RemoveLeftOverWorkFolders();
    // Backups killed half way, in the folder backups were last made in or the program's own.
    QStringList backupFolders{SavedBackupFolder(), FSession.ProgramFolder};
    // Either folder may be empty, and an empty path must not reach the clean-up as a folder to
    // search.
    backupFolders.removeAll(QString());
    backupFolders.removeDuplicates();
    for (const QString &folder : backupFolders)
        RemoveLeftOverWorkFolders(folder, QString::fromLatin1(BackupWorkFolderPrefix));
    const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator();
    if (!admin)
        return;
    QStringList messages;
    try {
        // The leading "::" is needed: inside the class the plain name finds this method, which
        // takes no argument. If the call raises, the list is still empty and only the failure is
        // shown.
        messages = ::FinishInterruptedRestores(admin->Native());
    } catch (const std::exception &e) {
        messages.append(WithReason(QStringLiteral("Không xử lý được lần khôi phục CSDL bị ngắt trước đây."),
                                   QString::fromUtf8(e.what())));
    }
    // Shown after the server work has ended, so an open message box does not hold up a restore
    // being finished.
    for (const QString &m : messages)
        DbMsgBox(m, MsgIconWarning);
}

void TQorDBManager::GiveObjectsTheirAccount(const QString &ADatabase)
{
    const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator();
    if (!admin || ADatabase.trimmed().isEmpty())
        return;
    try {
        // Waits 0 seconds instead of LockWaitSeconds: this also runs at sign-in, which should not
        // stall for work that the other program will do anyway.
        TQorDatabaseLock lock(admin->Native(), ADatabase, 0);
        ::GiveObjectsTheirAccount(admin->Native(), ADatabase);
    } catch (const TQorDatabaseBusy &) {
        // The program at work on it gives them their account when it is done.
    } catch (const std::exception &e) {
        DbMsgBox(WithReason(QStringLiteral("Không chuyển được trigger và view của CSDL \"%1\" sang tài khoản riêng của "
                                           "CSDL.")
                                .arg(ADatabase),
                            QString::fromUtf8(e.what())),
                 MsgIconWarning);
    }
}

namespace {

// Everything else keeps its default. With no root account, ConnectAsAdministrator has just the
// administrator account to try, and with no program folder, the clean-up of backup folders covers
// the saved one alone.
TQorDBManagerSession sessionOn(const QString &server, int port)
{
    TQorDBManagerSession session;
    session.Server = server;
    session.Port = port;
    return session;
}

} // namespace

void FinishInterruptedRestoresAtStart(const QString &AServer, int APort)
{
    // Never opened: the constructor needs a connection to refer to, but the method called here
    // works on the administrator's. It and the session are locals so that they outlive the
    // temporary manager.
    TQorConnection unused;
    TQorDBManagerSession session = sessionOn(AServer, APort);
    TQorDBManager(unused, session).FinishInterruptedRestores();
}

void GiveObjectsTheirAccountAtStart(const QString &AServer, int APort, const QString &ADatabase)
{
    TQorConnection unused;
    TQorDBManagerSession session = sessionOn(AServer, APort);
    // An empty database name ends in the method's own check with nothing done and no message.
    TQorDBManager(unused, session).GiveObjectsTheirAccount(ADatabase);
}
