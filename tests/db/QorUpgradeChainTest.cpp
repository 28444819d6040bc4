// The program's upgrade steps from the base schema: each version they reach holds what the
// schema manifest gives, and a run stopped by a failure converges when run again.
#include "FailingUpgradeStep.h"
#include "UpgradeRecorder.h"
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorSchema.h"
#include "db/QorUpgrade.h"
#include "db/QorUpgradeScript.h"
#include "util/SqlGuards.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// The version the record holds once the step of the version is done.
QString doneVersionOf(const QString &AVersion)
{
    // The search compares version text exactly and takes the first step that matches.
    for (const TQorUpgradeStep &step : QorUpgradeSteps())
        if (step.Version == AVersion)
            return UpgradeStepDoneVersion(step);
    // A version that no step carries comes back unchanged, so the caller compares against the
    // target itself.
    return AVersion;
}

// Every version the program's step table reaches, in its order.
QStringList stepVersions()
{
    // The tests walk this list front to back and take its last entry as the final target, so the
    // order of the step table matters to them.
    QStringList versions;
    for (const TQorUpgradeStep &step : QorUpgradeSteps())
        versions.append(step.Version);
    return versions;
}

// The foreign keys an ALTER TABLE statement adds: child table, key, columns, parent table.
struct AddedForeignKey
{
    // Columns holds the key's columns joined by bare commas, such as "A,B", the form in which the
    // index query later lists them.
    QString Table, Key, Columns, Parent;
};

// Reads the keys out of the statement's text, without asking the server. ALTER TABLE `a` ADD
// CONSTRAINT `k` FOREIGN KEY (`x`, `y`) REFERENCES `b` gives {a, k, "x,y", b}. Keys declared
// inside a CREATE TABLE are not reported.
QList<AddedForeignKey> foreignKeysAddedBy(const QString &AStatement)
{
    // Whole-line comments go first: one above the ALTER would keep the anchored pattern from
    // matching, and a key inside one would be counted as added.
    QStringList code;
    for (const QString &line : AStatement.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            code.append(line);
    const QString text = code.join(QLatin1Char('\n'));
    // Without the multiline option, ^ matches only at the start of the whole text, so an ALTER
    // TABLE further down is not taken for the statement's own.
    static const QRegularExpression alter(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+`?(\\w+)`?"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addKey(QStringLiteral("ADD\\s+CONSTRAINT\\s+`?(\\w+)`?\\s+FOREIGN\\s+KEY\\s*\\(([^)]*)\\)\\s*"
                                                          "REFERENCES\\s+`?(\\w+)`?"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<AddedForeignKey> keys;
    const QRegularExpressionMatch table = alter.match(text);
    if (!table.hasMatch())
        return keys;
    // One ALTER may add several keys; each becomes its own entry under the same child table.
    for (auto it = addKey.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString columns = m.captured(2);
        // Quotes and spaces are removed so that "`A`, `B`" becomes "A,B" and can be compared with
        // the output of GROUP_CONCAT.
        columns.remove(QLatin1Char('`')).remove(QLatin1Char(' '));
        keys.append({table.captured(1), m.captured(1), columns, m.captured(3)});
    }
    return keys;
}

} // namespace

// No step makes a text column narrower than it was: a name typed at its full width would be cut.
TEST(UpgradeColumnWidths, NoVersionNarrowsATextColumn)
{
    // One width a column had, with the version from which it holds; Since is empty for the base
    // schema.
    struct Width
    {
        QString Since;
        int Characters;
    };
    QMap<QString, QList<Width>> widths;
    // The pattern is not anchored, so it finds the 50 in varchar(50) as well as in char(50), while
    // int(11) does not match and its column is left out.
    const QRegularExpression chars(QStringLiteral("char\\((\\d+)\\)"));
    bool heading = true;
    for (const QString &line : SchemaScript(QStringLiteral("manifest.columns.tsv")).split(QLatin1Char('\n'))) {
        // The order of the conditions matters: std::exchange is reached only by a line that is
        // neither empty nor a comment, so the first such line is dropped as the heading and the
        // later ones are kept.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || std::exchange(heading, false))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        const QRegularExpressionMatch m = chars.match(f.value(4));
        // "base" is stored as an empty string because that sorts before every version, whereas the
        // word itself would sort after text that begins with a digit.
        if (m.hasMatch())
            widths[f[0] + QLatin1Char('.') + f[1]].append({f[2] == QLatin1String("base") ? QString() : f[2], m.captured(1).toInt()});
    }
    // With nothing read from the manifest the loop below would pass without comparing anything.
    ASSERT_FALSE(widths.isEmpty());
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        // The manifest's line order is not relied on; the widths of a column are put in version
        // order as text before neighbours are compared.
        std::sort(it->begin(), it->end(), [](const Width &a, const Width &b) { return a.Since < b.Since; });
        // Comparing neighbours is enough: if no width is below the one before it, none is below an
        // earlier one. A column with a single entry has nothing to compare.
        for (int i = 1; i < it->size(); ++i)
            EXPECT_GE((*it)[i].Characters, (*it)[i - 1].Characters) << it.key().toStdString() << " at " << (*it)[i].Since.toStdString();
    }
}

// Runs upgrades on a connection of its own and compares the result with the manifest through
// Admin(). Tests that need the base schema call ReloadBase first and then open cnn again.
class UpgradeChain : public TemplateDatabase
{
protected:
    void SetUp() override { cnn = OpenConnection(); }

    // Reads the structure record anew on each call, so a second run in the same test starts from
    // what the first one left. The steps can be replaced, which is how a failing run is made.
    bool upgradeTo(const QString &target, const TQorUpgradeSteps &steps = QorUpgradeSteps())
    {
        TQorDBInfo info;
        EXPECT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
        return UpgradeDatabase(*cnn, info, steps, target);
    }

    QString storedVersion() { return Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(); }

    // Both comparisons return lists of differences and are held against an empty list, so a
    // failure prints what differs and not merely that something does.
    void expectManifest(const QString &version)
    {
        EXPECT_EQ(SchemaDifferences(Admin(), version), QStringList()) << "at " << version.toStdString();
        EXPECT_EQ(RowDifferences(Admin(), version), QStringList()) << "at " << version.toStdString();
    }

    // The variable belongs to the session, so it must be asked on cnn itself; another connection
    // would answer with its own value.
    void expectCleanSession()
    {
        EXPECT_FALSE(cnn->InTransaction());
        EXPECT_EQ(GetSqlValue(*cnn, QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt(), 1);
    }

    bool hasColumn(const char *table, const char *column)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2'").arg(QLatin1String(table), QLatin1String(column)))
                   .toInt() > 0;
    }

    // Guards the empty list, since last() may not be called on one and a failed run need not have
    // shown a message.
    static std::string lastMessage(const UpgradeRecorder &rec)
    {
        return rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString();
    }

    std::unique_ptr<TQorConnection> cnn;
};

// The targets are reached one after another on the same database, so each run begins where the
// previous one ended. ASSERT_TRUE ends the test at the first failed run, since later comparisons
// would start from the wrong version.
TEST_F(UpgradeChain, EachVersionReachedHoldsWhatTheManifestGives)
{
    UpgradeRecorder rec;
    for (const QString &target : stepVersions()) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(upgradeTo(target)) << lastMessage(rec);
        EXPECT_EQ(storedVersion(), doneVersionOf(target));
        expectManifest(target);
        expectCleanSession();
    }
}

TEST_F(UpgradeChain, ARunStoppedInAnyStepConvergesWhenRunAgain)
{
    ReloadBase();
    cnn = OpenConnection();
    UpgradeRecorder rec;
    const TQorUpgradeSteps &program = QorUpgradeSteps();
    QString reached = QStringLiteral("1.0.0.0");   // the base
    for (size_t i = 0; i < program.size(); ++i) {
        const QString &version = program[i].Version;
        SCOPED_TRACE(version.toStdString());
        EXPECT_FALSE(upgradeTo(version, StepsFailingAt(i)));
        EXPECT_EQ(storedVersion(), reached) << "a failed step leaves the version where it was";
        expectCleanSession();

        ASSERT_TRUE(upgradeTo(version)) << lastMessage(rec);
        reached = UpgradeStepDoneVersion(program[i]);
        EXPECT_EQ(storedVersion(), reached);
        expectManifest(version);
    }
}

// A foreign key added with the checks off, whose index the same statement builds, looks its parent
// table up again as the statement ends. A busy server may meanwhile have dropped from its table
// cache a parent that no key holds yet; the statement then fails ("Incorrect options in FOREIGN
// KEY constraint") or the server stops. So every key the steps add finds its index there already,
// or a parent that a key holds (which the server keeps), or is a key of a table to itself.
TEST_F(UpgradeChain, EachForeignKeyFindsItsIndexOrAParentAKeyHolds)
{
    ReloadBase();
    cnn = OpenConnection();
    // Offending keys are collected and compared after the run, so one failure names them all.
    QStringList exposed;
    // The lambda captures nothing and so cannot touch cnn, which is in the middle of the upgrade
    // when the hook asks its questions.
    const auto count = [](const QString &ASql) { return Scalar(ASql).toInt(); };
    // The hook is called before the statement runs, so the queries see the schema as the statement
    // will find it.
    const TQorUpgradeStatementHook previous = SetUpgradeStatementHook([&](const QString &statement) {
        for (const AddedForeignKey &key : foreignKeysAddedBy(statement)) {
            const QString table = SqlEscape(key.Table), parent = SqlEscape(key.Parent);
            if (count(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = '%1' AND CONSTRAINT_NAME = '%2'")
                          .arg(table, SqlEscape(key.Key)))
                > 0)
                continue;   // its guard skips it
            // An index serves the key when its columns equal the key's or begin with them. For key
            // "A", index "A,B" matches because LOCATE('A,', 'A,B') is 1; the comma keeps "AB,C"
            // from matching.
            const bool indexed = count(QStringLiteral("SELECT COUNT(*) FROM (SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) "
                                                      "AS c FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                                      "AND TABLE_NAME = '%1' GROUP BY INDEX_NAME) i WHERE i.c = '%2' OR LOCATE('%2,', i.c) = 1")
                                         .arg(table, SqlEscape(key.Columns)))
                                 > 0;
            // The parent counts as held when it takes part in some foreign key, on either side.
            // Table names are compared without regard to case, so a self-reference is recognised
            // however it is written.
            const bool held = key.Parent.compare(key.Table, Qt::CaseInsensitive) == 0
                              || count(QStringLiteral("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                                                      "CONSTRAINT_SCHEMA = DATABASE() AND (TABLE_NAME = '%1' OR REFERENCED_TABLE_NAME = '%1')")
                                           .arg(parent))
                                     > 0;
            if (!indexed && !held)
                exposed.append(key.Table + QLatin1Char('.') + key.Key);
        }
    });
    UpgradeRecorder rec;
    // The result is kept for later because a failing ASSERT returns at once, and the hook, which
    // refers to this test's local variables, has to be taken out first.
    const bool done = upgradeTo(stepVersions().last());
    SetUpgradeStatementHook(previous);
    ASSERT_TRUE(done) << lastMessage(rec);
    EXPECT_EQ(exposed, QStringList());
}

// A run stopped after a key's index is made and before the key is added converges when run again:
// the index is not made a second time.
TEST_F(UpgradeChain, ARunStoppedBetweenAKeysIndexAndTheKeyConvergesWhenRunAgain)
{
    ReloadBase();
    cnn = OpenConnection();
    // Names of the keys already stopped at; each key stops a run once, so the following run gets
    // past it.
    QStringList stops;
    QString previousStatement;
    bool stoppedNow = false;
    const TQorUpgradeStatementHook previous = SetUpgradeStatementHook([&](const QString &statement) {
        for (const AddedForeignKey &key : foreignKeysAddedBy(statement)) {
            const QString name = key.Table + QLatin1Char('.') + key.Key;
            // The blank after the key's name keeps a key from matching an index whose longer name
            // merely begins the same way.
            if (!stops.contains(name) && previousStatement.contains(QStringLiteral("ADD INDEX ") + key.Key + QLatin1Char(' '))) {
                stops.append(name);
                stoppedNow = true;
                // Thrown before the ALTER that adds the key is sent, so the index exists and the
                // key does not. The upgrade turns the exception into a false result, which the
                // loop below acts on.
                throw std::runtime_error("stopped between a key's index and the key");
            }
        }
        previousStatement = statement;
    });
    UpgradeRecorder rec;
    const QString last = stepVersions().last();
    bool done = false;
    // Repeats only while the hook caused the failure; one with another cause leaves stoppedNow
    // false and ends the loop. Every stop adds a new name, so the rounds are bounded: the seven
    // stops expected below make eight runs.
    do {
        stoppedNow = false;
        done = upgradeTo(last);
    } while (!done && stoppedNow);
    SetUpgradeStatementHook(previous);
    ASSERT_TRUE(done) << lastMessage(rec);
    // The names stand in the order the run meets them. A new step that makes an index and then its
    // key in consecutive statements adds an entry here.
    EXPECT_EQ(stops, (QStringList{QStringLiteral("tbltaxcat.FK_tbltaxcat_pur_tblaccount_ID"),
                                  QStringLiteral("tbltaxcat.FK_tbltaxcat_sal_tblaccount_ID"),
                                  QStringLiteral("tblstockreceive.FK_tblstockreceive_tblvehicle_ID"),
                                  QStringLiteral("tbljournaldetails.FK_tbljournaldetails_tblvehicle_ID"),
                                  QStringLiteral("tblinvoiceheader.FK_tblinvoiceheader_tblshift_ID"),
                                  QStringLiteral("tblorderheader.FK_tblorderheader_tblshift_ID"),
                                  QStringLiteral("tblunitcalcitem.FK_tblunitcalcitem_tblunitcalc_ID")}));
    EXPECT_EQ(storedVersion(), doneVersionOf(last));
    expectManifest(last);
    expectCleanSession();
}

TEST_F(UpgradeChain, AScreenTypeExchangeThatFailsIsMadeByTheNextRun)
{
    ReloadBase();
    cnn = OpenConnection();
    // This row stands in the way of the exchange. Deleting it further down is the only change
    // between the failing run and the one that succeeds.
    Exec(QStringLiteral("INSERT INTO tblscreentype (ID, NAME) VALUES (22, 'Tạm')"));
    UpgradeRecorder rec;
    EXPECT_FALSE(upgradeTo(QStringLiteral("1.1.1.1")));
    EXPECT_TRUE(rec.Messages.isEmpty()) << "the step is caught: no message";
    expectCleanSession();
    EXPECT_EQ(storedVersion(), QStringLiteral("1.0.1.0")) << "the steps before it are done";

    Exec(QStringLiteral("DELETE FROM tblscreentype WHERE ID = 22"));
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.1.1.1")));
    expectManifest(QStringLiteral("1.1.1.1"));
}

TEST_F(UpgradeChain, ColumnsAlreadyPresentDoNotHoldBackTheOthers)
{
    ReloadBase();
    cnn = OpenConnection();
    // These columns stay as typed here, and the manifest is compared at the end, so their
    // definitions have to agree with it. INDEX is a reserved word and needs its quotes.
    Exec(QStringLiteral("ALTER TABLE tblinvoiceheader ADD COLUMN `INDEX` INT(11) DEFAULT NULL"));
    Exec(QStringLiteral("ALTER TABLE tblinventory ADD COLUMN EXCISETAX_ID INT(11) DEFAULT NULL COMMENT 'Thuế TTĐB'"));
    UpgradeRecorder rec;
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.0.9")));
    EXPECT_TRUE(hasColumn("tblstockreceive", "ACTQTY"));
    EXPECT_TRUE(hasColumn("tblcompany", "AMOUNT"));
    expectManifest(QStringLiteral("1.0.0.9"));
}

TEST_F(UpgradeChain, JournalLinesThatHoldRowsAreKept)
{
    StartAtVersion(QStringLiteral("1.0.0.9"));
    cnn = OpenConnection();
    UpgradeRecorder rec;
    // A marker column shows whether the step made the table again.
    Exec(QStringLiteral("ALTER TABLE tbljournaldetails ADD COLUMN MARKER INT"));
    // One row is enough to make the step keep the table. The manifest is not compared after this
    // first run, because MARKER is not part of it.
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (NAME) VALUES ('kept')"));
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.1.0")));
    EXPECT_TRUE(hasColumn("tbljournaldetails", "MARKER")) << "a table with rows is kept";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails")).toInt(), 1);

    // Setting the version back makes the same step apply again, this time to an empty table;
    // MARKER is still there beforehand, so its absence afterwards proves the table was rebuilt.
    Exec(QStringLiteral("DELETE FROM tbljournaldetails; UPDATE tbldbinfo SET VERSION = '1.0.0.9'"));
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.1.0")));
    EXPECT_FALSE(hasColumn("tbljournaldetails", "MARKER")) << "an empty table is made again";
    expectManifest(QStringLiteral("1.0.1.0"));
}
