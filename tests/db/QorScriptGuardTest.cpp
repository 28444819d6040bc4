// How a restore reads a dump's statement (version comments opened or dropped as the server
// would) and which statements a dump may hold.
#include "db/QorScriptGuard.h"

#include <gtest/gtest.h>

namespace {

TEST(QorScriptGuard, VersionCommentsOpenAsTheServerWould)
{
    const struct
    {
        const char *in;
        bool mariaDB;
        const char *out; // simplified
    } cases[] = {
        {"/*!40101 SET NAMES utf8mb4 */", true, "SET NAMES utf8mb4"},
        {"/*M!999999 DROP DATABASE x */ SET a = 1", true, "SET a = 1"},
        {"/*!99999 SET b = 2 */", true, "SET b = 2"}, // 9.99.99 is older than 10.11.19
        {"/*M!100616 SET NOTE_VERBOSITY=0 */", true, "SET NOTE_VERBOSITY=0"},
        {"/*M!100616 SET NOTE_VERBOSITY=0 */", false, ""},
        {"/*M!999999\\- enable the sandbox mode */", true, ""},
        {"/*! DROP DATABASE x */", true, "DROP DATABASE x"},
        // A quote inside a version comment is text: its "*/" does not close the comment.
        {"/*!40101 SET @a = '*/ DROP DATABASE x; /*' */", true, "SET @a = '*/ DROP DATABASE x; /*'"},
        {"INSERT INTO t VALUES ('/*!40101 DROP DATABASE x */', \"-- a\") -- note", true,
         "INSERT INTO t VALUES ('/*!40101 DROP DATABASE x */', \"-- a\")"},
        {"SET a = 1 /* plain */ # line\n, b = 2", true, "SET a = 1 , b = 2"},
        {"SELECT 5--3", true, "SELECT 5--3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandVersionComments(QString::fromUtf8(c.in), 101119, c.mariaDB).simplified(), QString::fromUtf8(c.out))
            << c.in;
}

TEST(QorScriptGuard, WhatADumpHoldsPasses)
{
    const char *allowed[] = {
        "SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0",
        "SET FOREIGN_KEY_CHECKS=IF(@OLD_FOREIGN_KEY_CHECKS IS NULL, 1, @OLD_FOREIGN_KEY_CHECKS)",
        "SET NAMES 'utf8' COLLATE 'utf8_unicode_ci'",
        "SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'",
        "SET @@SESSION.time_zone = '+00:00'",
        "DROP TABLE IF EXISTS `a`, `b`",
        "CREATE TABLE `a` (`ID` int(11) NOT NULL, `USER` varchar(10), PRIMARY KEY (`ID`), CONSTRAINT `fk` FOREIGN KEY "
        "(`ID`) REFERENCES `b` (`ID`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3",
        "LOCK TABLES `a` WRITE, `b` READ LOCAL",
        "ALTER TABLE `a` DISABLE KEYS",
        "INSERT INTO `a` (`ID`,`USER`) VALUES (1,'SELECT; DROP DATABASE x'),(2,NULL)",
        "UNLOCK TABLES",
        "CREATE ALGORITHM=UNDEFINED SQL SECURITY DEFINER VIEW `v` AS select `a`.`ID` AS `ID` from (`a` join `b` "
        "on(`b`.`ID` = `a`.`ID`)) where `a`.`ID` > 0 group by `a`.`ID`",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW BEGIN IF NEW.ID = 0 THEN SET NEW.USER = CASE WHEN 1 THEN 'x' "
        "END; END IF; SET @x = 1; END",
        // Table lists with brackets, joins and USING, whose qualified names are columns.
        "CREATE TRIGGER tr AFTER DELETE ON a FOR EACH ROW DELETE FROM b USING b JOIN c USING (ID), d WHERE b.ID = OLD.ID",
        "CREATE ALGORITHM=UNDEFINED SQL SECURITY DEFINER VIEW `v` AS select `a`.`ID` AS `ID` from `a` join `b` "
        "on(`b`.`ID` = `a`.`ID`), `c` where `c`.`ID` = `a`.`ID`",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW DELETE x FROM (b AS x JOIN c ON c.ID = x.ID) WHERE x.ID = 0",
    };
    for (const char *s : allowed)
        EXPECT_EQ(DumpStatementRefusal(QString::fromUtf8(s)), QString()) << s;
}

TEST(QorScriptGuard, WhatNoDumpHoldsIsRefused)
{
    const char *refused[] = {
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW SET @x = 1; DROP TABLE b",
        "CREATE TRIGGER tr BEFORE INSERT ON other.a FOR EACH ROW SET @x = 1",
        "CREATE PROCEDURE p() BEGIN DELETE FROM a, other.b USING a JOIN other.b; END",
        "CREATE VIEW v AS SELECT other.f(1)",
        "CREATE VIEW v AS SELECT x.a.ID FROM a",
        "CREATE VIEW v AS SELECT 1 FROM a, (SELECT 1) d, other.t",
        "LOCK TABLES a WRITE, other.t WRITE",
        "INSERT INTO a SELECT * FROM b",
        "SET @x = (SELECT 1)",
        "SET sql_log_bin = 0",
        "CALL p()",
        // Another database's table behind brackets, USING, a join's condition or DELETE's own list.
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW DELETE x FROM (other.t AS x)",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW DELETE FROM t USING a, other.t",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW DELETE FROM t USING a JOIN b ON a.ID = b.ID, other.t",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW DELETE FROM t USING a JOIN b USING (ID), other.t",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW DELETE LOW_PRIORITY other.t FROM a",
        "CREATE VIEW v AS SELECT 1 FROM a JOIN b ON (a.ID = b.ID), other.t",
        // Routines: the program keeps none.
        "CREATE PROCEDURE p() BEGIN DELETE FROM a WHERE ID < 0; END",
        "CREATE FUNCTION f() RETURNS INT RETURN 1",
        "CREATE TRIGGER tr BEFORE INSERT ON a FOR EACH ROW CALL p()",
        "TRUNCATE a",
        "ALTER TABLE a ADD COLUMN b INT",
        "HANDLER a OPEN",
    };
    for (const char *s : refused)
        EXPECT_NE(DumpStatementRefusal(QString::fromUtf8(s)), QString()) << s;
}

// The session modes a dump may work in: only those that read names and quoted text as the
// check does.
TEST(QorScriptGuard, OnlyModesThatReadTextAsTheCheckPass)
{
    const struct
    {
        const char *mode;
        bool passes;
    } cases[] = {
        {"", true},
        {"NO_AUTO_VALUE_ON_ZERO", true},
        {"STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION", true},
        {"ANSI_QUOTES", false},
        {"NO_AUTO_VALUE_ON_ZERO,NO_BACKSLASH_ESCAPES", false},
        {"PIPES_AS_CONCAT,ANSI_QUOTES,IGNORE_SPACE,ORACLE", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlModeRefusal(QString::fromLatin1(c.mode)).isEmpty(), c.passes) << c.mode;
    EXPECT_TRUE(SqlModeRefusal(QStringLiteral("NO_ZERO_DATE,ANSI_QUOTES")).contains(QLatin1String("ANSI_QUOTES")));
}

// Spellings the server reads as another database's table where a first look might not: a
// database name that begins with digits, one with a capital dotted I, and the words that may
// stand between INSERT or REPLACE and the table. Numbers of every form stay numbers.
TEST(QorScriptGuard, EverySpellingOfAnotherDatabasesTableIsRefused)
{
    const struct
    {
        const char *statement;
        bool refused;
    } cases[] = {
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW DELETE FROM 9sentinel.t", true},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW UPDATE 9sentinel.t SET ID = 0", true},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW SET NEW.NOTE = (SELECT GROUP_CONCAT(ID) FROM "
         "9sentinel.t)",
         true},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW DELETE FROM 1e5x.t", true},
        {"INSERT IGNORE SENTİNEL_CO.t VALUES (7)", true},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW BEGIN INSERT IGNORE SENTİNEL_CO.t VALUES (7); END", true},
        {"INSERT LOW_PRIORITY other.t VALUES (7)", true},
        {"INSERT DELAYED other.t VALUES (7)", true},
        {"INSERT HIGH_PRIORITY IGNORE other.t VALUES (7)", true},
        {"REPLACE LOW_PRIORITY other.t VALUES (7)", true},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW REPLACE DELAYED other.t VALUES (7)", true},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW DELETE QUICK IGNORE FROM other.t", true},
        {"INSERT IGNORE tblunit VALUES (1.5, 1e5, 1.5E-3, 2e+3, 0x1F, 0b101, 12)", false},
        {"INSERT LOW_PRIORITY IGNORE INTO `tblunit` (`ID`, `NOTE`) VALUES (9, '9sentinel.t')", false},
        {"CREATE TRIGGER h_t BEFORE INSERT ON tblunit FOR EACH ROW SET NEW.RATE = NEW.RATE * 1.5e2 + 0x10", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!DumpStatementRefusal(QString::fromUtf8(c.statement)).isEmpty(), c.refused) << c.statement;
    // The second look, over what the server recorded, finds the same names and folds them as
    // the server does.
    EXPECT_EQ(QualifierNames(QStringLiteral("DELETE FROM 9sentinel.t WHERE ID > 1.5")), QStringList{QStringLiteral("9sentinel")});
    EXPECT_EQ(ServerFoldedName(QStringLiteral("SENTİNEL_CO")), QStringLiteral("sentinel_co"));
    EXPECT_EQ(ServerFoldedName(QStringLiteral("Công_Ty")), QStringLiteral("công_ty"));
}

TEST(QorScriptGuard, QualifierNamesAreEveryNameBeforeADot)
{
    EXPECT_EQ(QualifierNames(QStringLiteral("SET NEW.x = (SELECT COUNT(*) FROM `ot her`.t AS x JOIN y ON x.a = y.b.c "
                                            "WHERE x.n = 'z.w' /*!50000 AND q.r = 1.5 */)")),
              (QStringList{QStringLiteral("NEW"), QStringLiteral("ot her"), QStringLiteral("x"), QStringLiteral("y"),
                           QStringLiteral("q")}));
}

} // namespace
