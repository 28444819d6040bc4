/*
 * Turns an empty database into the template, packs a finished one into a backup file, and moves a
 * company to the period that holds a given day. The build runs in stages that pass their results
 * on through the connected database alone: base schema, upgrades, then additions, each relying on
 * the tables the earlier ones left. A stage that fails ends the build with an error naming it. The
 * backup step builds nothing and needs a database whose structure record can already be read.
 */
#include "db/QorTemplate.h"

#include "db/QorBackup.h"
#include "db/QorContractViews.h"
#include "db/QorDBInfo.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDBUtils.h"
#include "db/QorDump.h"
#include "db/QorSchema.h"
#include "db/QorStockRepair.h"
#include "db/QorUpgrade.h"
#include "db/QorUpgradeScript.h"
#include "platform/core/QorError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace {

// The rights a row of tblgroupfunction can hold; the upgrades add MENU and APPROVAL late.
const QStringList kRightColumns{QStringLiteral("MENU"),  QStringLiteral("VIEW"),   QStringLiteral("INSERT"),
                                QStringLiteral("EDIT"),  QStringLiteral("DELETE"), QStringLiteral("PRINT"),
                                QStringLiteral("APPROVAL")};

// Keeps the order of kRightColumns, whatever order the table has, and compares names with regard
// to letter case.
QStringList presentRightColumns(TQorConnection &AConnection)
{
    const QStringList present = TableColumnNames(AConnection, QStringLiteral("tblgroupfunction"));
    QStringList columns;
    for (const QString &c : kRightColumns)
        if (present.contains(c))
            columns.append(c);
    return columns;
}

[[noreturn]] void failStage(const QString &AStage, const QString &AReason)
{
    throw qor::Error(QStringLiteral("Không tạo được CSDL mẫu (%1): %2").arg(AStage, AReason));
}

// A qor::Error hands over its text as a QString; the message of another exception is read as
// UTF-8.
QString reasonOf(const std::exception &e)
{
    if (const auto *q = dynamic_cast<const qor::Error *>(&e))
        return q->text();
    return QString::fromUtf8(e.what());
}

} // namespace

// With 5.2 needed and a last step of 5.1 the answer is 5.1, so a build is not failed for a version
// no step can reach. This relies on the last step in the list being the newest. Without steps the
// needed version stands.
QString TemplateStructureVersion()
{
    const QString needed = QorStructureVersion();
    const TQorUpgradeSteps &steps = QorUpgradeSteps();
    if (!steps.empty() && CompareVersions(steps.back().Version, needed) < 0)
        return steps.back().Version;
    return needed;
}

void GrantAllCommandRights(TQorConnection &AConnection, int AGroupID)
{
    const QStringList columns = presentRightColumns(AConnection);
    // Without a column the SET list below would be empty and the statement invalid.
    if (columns.isEmpty())
        throw qor::Error(QStringLiteral("Bảng quyền tblgroupfunction không có cột quyền nào."));
    QStringList quoted, ones, sets;
    // The three lists grow together, so the nth value of the INSERT belongs to its nth column. The
    // names are quoted because INSERT and DELETE are reserved words in SQL.
    for (const QString &c : columns) {
        quoted.append(u'`' + c + u'`');
        ones.append(QStringLiteral("1"));
        sets.append(u'`' + c + QStringLiteral("` = 1"));
    }
    const QString group = QString::number(AGroupID);
    // Existing rows are raised to 1 first, then commands without a row get one; the NOT IN keeps a
    // second run from adding duplicates.
    AConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblgroupfunction SET %1 WHERE GROUP_ID = %2;"
                       "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, %3)"
                       " SELECT %2, c.ID, %4 FROM tblcommands c"
                       " WHERE c.ID NOT IN (SELECT gf.COMMAND_ID FROM tblgroupfunction gf WHERE gf.GROUP_ID = %2)"
                       " ORDER BY c.ID")
            .arg(sets.join(QStringLiteral(", ")), group, quoted.join(QStringLiteral(", ")),
                 ones.join(QStringLiteral(", "))));
}

void ApplyTemplateAdditions(TQorConnection &AConnection)
{
    RunUpgradeScript(AConnection, SchemaScript(QStringLiteral("template/additions.sql")));
    // Rights are given for the commands tblcommands holds at this moment, so whatever adds
    // commands has to run before this.
    GrantAllCommandRights(AConnection, AdministratorsGroupID);
    // The upgrades seed the store's group while the rights table still lacks columns, which
    // leaves it without any right: a clerk of that store is given his commands here.
    AConnection.ExecuteDirect(GetSeedGroupRightsSQL());
    if (!CreateContractViews(AConnection))
        throw qor::Error(QStringLiteral("Không tạo được các view của hợp đồng xây lắp (qryth_hd_pl, qrydmhd)."));
}

void BuildTemplateDatabase(TQorConnection &AConnection)
{
    try {
        LoadBaseSchema(AConnection);
    } catch (const std::exception &e) {
        failStage(QStringLiteral("cấu trúc gốc"), reasonOf(e));
    }
    TQorDBInfo info;
    if (!ReadDBInfo(AConnection, QorAppCode(), 0, info))
        failStage(QStringLiteral("nâng cấp"), QStringLiteral("không đọc được bảng tbldbinfo."));
    // The record is read again after the upgrade, so that the version compared is the one stored
    // in the database and not the one read before it.
    if (!UpgradeDatabase(AConnection, info) || !ReadDBInfo(AConnection, QorAppCode(), 0, info)
        || info.VERSION != TemplateStructureVersion())
        failStage(QStringLiteral("nâng cấp"),
                  QStringLiteral("CSDL dừng ở phiên bản %1 thay vì %2.").arg(info.VERSION, TemplateStructureVersion()));
    try {
        ApplyTemplateAdditions(AConnection);
    } catch (const std::exception &e) {
        failStage(QStringLiteral("bổ sung"), reasonOf(e));
    }
}

void WriteTemplateBackup(TQorConnection &AConnection, const QString &AFileName)
{
    // Made in a private folder beside the target, under the target's own name (the archive's
    // entries carry it), and moved into place only when complete: a failed run keeps the
    // template there was.
    const QFileInfo target(AFileName);
    // Lying in the target's own folder keeps the final rename within one file system. The folder
    // and whatever is left in it are removed when work goes out of scope, also when an error is
    // raised.
    QTemporaryDir work(target.absolutePath() + QStringLiteral("/.template-XXXXXX"));
    if (!work.isValid())
        throw qor::Error(QStringLiteral("Không tạo được thư mục tạm trong \"%1\".").arg(target.absolutePath()));
    const QString file = work.filePath(target.fileName());
    const QString info = ChangeFileExtText(file, QString::fromUtf16(BackupInfoFileExt));

    TQorDBInfo dbInfo;
    if (!ReadDBInfo(AConnection, QorAppCode(), 1, dbInfo))
        throw qor::Error(QStringLiteral("Không đọc được thông tin cấu trúc của CSDL mẫu."));
    dbInfo.BACKUPDATE = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (!SaveDBInfoToIni(info, dbInfo))
        throw qor::Error(QStringLiteral("Không ghi được tệp thông tin \"%1\".").arg(info));
    // The parameters are a copy, so the connection itself is not altered. The database name is
    // asked of the server, since the current one may differ from the one given at connect.
    dac::ConnectParams source = AConnection.Native().Params();
    source.database = AConnection.Native().Query(QStringLiteral("SELECT DATABASE()"))->Fields(0).AsString();
    DumpDatabase(source, file);
    // The dump and the information file must both be written before this. The archive is expected
    // under the dump's own name, as that is the file moved into place below.
    PackBackup(file, info);
    // One rename that replaces the old file: there is no moment without a template.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(file).toStdString(), QFile::encodeName(AFileName).toStdString(), error);
    if (error)
        throw qor::Error(QStringLiteral("Không ghi được tệp mẫu \"%1\".").arg(AFileName));
}

bool GiveCompanyPeriodHolding(TQorConnection &AConnection, int ACompanyID, const QDate &ADay)
{
    const auto current = ExecuteOrRaise(AConnection, QStringLiteral("SELECT p.`DATE`, p.MONTHS FROM tblcompany c INNER JOIN "
                                                                    "tblperiod p ON p.ID = c.PERIOD_ID WHERE c.ID = %1")
                                                         .arg(ACompanyID));
    // No such company, a company without a period row, or an invalid day leaves everything as it
    // is.
    if (current->Eof() || !ADay.isValid())
        return false;
    QDate start = current->Fields(0).AsDateTime().date();
    // An empty, zero or negative length counts as 12 months, which also guarantees that the loops
    // below move.
    const int months = current->Fields(1).AsInteger() > 0 ? current->Fields(1).AsInteger() : 12;
    if (!start.isValid())
        return false;
    // The start day belongs to the period, the day after its last does not: 12 months from
    // 2025-01-01 hold 2025-12-31 but not 2026-01-01.
    const auto holds = [&] { return start <= ADay && ADay < start.addMonths(months); };
    if (holds())
        return false;
    // Steps back until the start is no later than the day: for 3 months from 2024-07-01 and the
    // day 2024-02-10 it passes 2024-04-01 and stops at 2024-01-01.
    while (start > ADay)
        start = start.addMonths(-months);
    // Steps forward for a later day: 12 months from 2024-01-01 reach 2026-01-01 for 2026-03-15. It
    // cannot overshoot, as a step is taken only while the next start is still on or before the
    // day.
    while (!holds())
        start = start.addMonths(months);

    const QString day = start.toString(QStringLiteral("yyyy-MM-dd"));
    const auto found = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM tblperiod WHERE `DATE` = '%1' AND MONTHS = %2 "
                                                                  "ORDER BY ID LIMIT 1")
                                                       .arg(day)
                                                       .arg(months));
    // 0 stands for no matching period; of several matches the query takes the lowest ID.
    qint64 period = found->Eof() ? 0 : found->Fields(0).AsLargeInt();
    if (period == 0) {
        // A 12-month period from January 2026 gets the code 2026; one from April 2026, or a
        // shorter one, is named by its first month, with the code 202604 for April.
        const bool year = months == 12 && start.month() == 1;
        const QString name = year ? QStringLiteral("Năm %1").arg(start.year())
                                  : QStringLiteral("Kỳ %1").arg(start.toString(QStringLiteral("MM/yyyy")));
        const QString code = year ? QString::number(start.year()) : start.toString(QStringLiteral("yyyyMM"));
        AConnection.ExecuteDirect(QStringLiteral("INSERT INTO tblperiod (NAME, CODE, `DATE`, MONTHS, INACTIVE) VALUES "
                                                   "('%1', '%2', '%3', %4, 0)")
                                        .arg(name, code, day, QString::number(months)));
        // The server keeps this value per connection, so it must be read on the same connection,
        // before another insert.
        period = ExecuteOrRaise(AConnection, QStringLiteral("SELECT LAST_INSERT_ID()"))->Fields(0).AsLargeInt();
    }
    // Only the company's link moves; the old period row is not touched, so other companies using
    // it keep their period.
    AConnection.ExecuteDirect(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = %1 WHERE ID = %2").arg(period).arg(ACompanyID));
    return true;
}
