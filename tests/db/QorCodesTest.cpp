#include "db/QorCodes.h"

#include "ForwardingLink.h"
#include "QorConnectionFixture.h"
#include "SideDatabase.h"
#include "db/QorRetriedTransaction.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <thread>

using qortest::QorConnectionFixture;

namespace {

// The numbering tables and the tables they number, with the columns the code functions read.
const char *const kNumberingFixture = R"(
DROP TABLE IF EXISTS tblcards, tbltranstypecatcompany, tbltranstype, tbltranstypecat, tblinvoiceheader,
  tblcustomer, tblsupplier, tblemployee, tblcontracttrans;
CREATE TABLE tblcards (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(125) NOT NULL, NAME VARCHAR(125) NOT NULL,
  CODE_FIRSTSTR VARCHAR(6) DEFAULT NULL, CODE_COUNTCHARS TINYINT(4) NOT NULL DEFAULT 8,
  CODE_AUTO TINYINT(1) NOT NULL DEFAULT 1, CODE_AUTO_NAME TINYINT(1) NOT NULL DEFAULT 0,
  CHECK_COMPANY TINYINT(1) DEFAULT 0, INACTIVE TINYINT(1) DEFAULT 0, NOTE TEXT DEFAULT NULL,
  UNIQUE KEY UK_tblcards_CODE (CODE)) ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
CREATE TABLE tbltranstypecat (ID INT PRIMARY KEY, NAME VARCHAR(50), CODE_FIRSTSTR VARCHAR(6) DEFAULT NULL,
  CODE_COUNTCHARS TINYINT(4) NOT NULL DEFAULT 8, CODE_FROM INT NOT NULL DEFAULT 1,
  CODE_AUTO TINYINT(1) NOT NULL DEFAULT 1, CODE_AUTO_NAME TINYINT(1) NOT NULL DEFAULT 0,
  RECORDANDPRINT TINYINT(1) DEFAULT 0, PRINTCOUNT INT DEFAULT 1) ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
CREATE TABLE tbltranstype (ID INT PRIMARY KEY, NAME VARCHAR(50), TRANSTYPECAT_ID INT)
  ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
CREATE TABLE tbltranstypecatcompany (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(50) DEFAULT NULL,
  TABLENAME VARCHAR(50) DEFAULT NULL, TRANSTYPECAT_ID INT DEFAULT NULL, COMPANY_ID INT DEFAULT NULL,
  CODE_FIRSTSTR VARCHAR(6) DEFAULT NULL, CODE_COUNTCHARS TINYINT(4) NOT NULL DEFAULT 8,
  CODE_FROM INT NOT NULL DEFAULT 1, CODE_AUTO TINYINT(1) NOT NULL DEFAULT 1,
  CODE_AUTO_NAME TINYINT(1) NOT NULL DEFAULT 0, RECORDANDPRINT TINYINT(1) DEFAULT 0, PRINTCOUNT INT DEFAULT 1,
  INACTIVE TINYINT(1) DEFAULT 0, NOTE TEXT DEFAULT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
CREATE TABLE tblinvoiceheader (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(20), PERIOD_ID INT,
  COMPANY_ID INT, TRANSTYPE_ID INT) ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
CREATE TABLE tblcustomer (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(20), NAME VARCHAR(100))
  ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
CREATE TABLE tblsupplier LIKE tblcustomer;
CREATE TABLE tblemployee LIKE tblcustomer;
CREATE TABLE tblcontracttrans (ID INT AUTO_INCREMENT PRIMARY KEY, SO_CT VARCHAR(30), PERIOD_ID INT, COMPANY_ID INT)
  ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci;
INSERT INTO tblcards (CODE, NAME, CODE_FIRSTSTR, CODE_COUNTCHARS) VALUES
  ('tblcustomer', 'Khách hàng', 'KH', 5), ('tblsupplier', 'Người bán', 'NB', 0);
INSERT INTO tbltranstypecat (ID, NAME, CODE_FIRSTSTR, CODE_COUNTCHARS, CODE_AUTO, RECORDANDPRINT, PRINTCOUNT) VALUES
  (1, 'Nhập kho', 'PN', 0, 1, 0, 1), (2, 'Phiếu thu', 'PT', 5, 0, 1, 2);
INSERT INTO tbltranstype (ID, NAME, TRANSTYPECAT_ID) VALUES (1, 'Nhập mua', 1), (2, 'Nhập khác', 1), (7, 'Thu tiền', 2);
)";

class CodesTest : public QorConnectionFixture
{
protected:
    void SetUp() override
    {
        QorConnectionFixture::SetUp();
        Exec(QString::fromUtf8(kNumberingFixture));
        CurrentCompanyID = 1;
    }

    void addVouchers(int period, int company, int transType, std::initializer_list<const char *> codes)
    {
        for (const char *code : codes)
            Exec(QStringLiteral("INSERT INTO tblinvoiceheader (CODE, PERIOD_ID, COMPANY_ID, TRANSTYPE_ID) "
                                "VALUES ('%1', %2, %3, %4)")
                     .arg(SqlEscape(QString::fromLatin1(code)))
                     .arg(period)
                     .arg(company)
                     .arg(transType));
    }

    // Company 1's numbering row of category 1: prefix PN, width 0 (the caller's).
    void numberCategory1(int codeFrom)
    {
        Exec(QStringLiteral("INSERT INTO tbltranstypecatcompany (TABLENAME, TRANSTYPECAT_ID, COMPANY_ID, CODE_FIRSTSTR, "
                            "CODE_COUNTCHARS, CODE_FROM) VALUES ('tblinvoiceheader', 1, 1, 'PN', 0, %1)")
                 .arg(codeFrom));
    }

    static int codeFrom(int company, int category)
    {
        return Scalar(QStringLiteral("SELECT CODE_FROM FROM tbltranstypecatcompany WHERE COMPANY_ID=%1 AND "
                                     "TRANSTYPECAT_ID=%2")
                          .arg(company)
                          .arg(category))
            .toInt();
    }

    QString voucherCode(int period, int transType, const QString &current = QString(), int width = 8)
    {
        return GetNewVoucherCode(cnn, period, transType, QString(), current, QStringLiteral("CODE"), QString(), width);
    }
};

} // namespace

TEST(PadCodeNumber, PrefixFillAndDigitsNeverCut)
{
    EXPECT_EQ(PadCodeNumber(15, QStringLiteral("P"), 8), QStringLiteral("P0000015"));
    EXPECT_EQ(PadCodeNumber(5, QStringLiteral("PN"), 6), QStringLiteral("PN0005"));
    EXPECT_EQ(PadCodeNumber(42, QString(), 8), QStringLiteral("00000042"));
    EXPECT_EQ(PadCodeNumber(3, QStringLiteral("ABCDEFGH"), 8), QStringLiteral("ABCDEFGH3"));
    EXPECT_EQ(PadCodeNumber(1234567, QString(), 6), QStringLiteral("1234567"));
    EXPECT_EQ(PadCodeNumber(7, QStringLiteral("Mã"), 0), QStringLiteral("Mã7"));
    EXPECT_EQ(PadCodeNumber(7, QStringLiteral("X"), 4, u'*'), QStringLiteral("X**7"));
}

TEST_F(CodesTest, CardCodesFollowTheTablesNumberingRow)
{
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE) VALUES (1, 'KH001'), (2, 'KH002'), (3, 'KH003'), (4, 'KH004'), "
                        "(5, 'KH005'); DELETE FROM tblcustomer WHERE ID IN (2, 5)"));
    const auto cardCode = [this](const QString &table, const QString &current, const QString &prefix, int width,
                                 qint64 start) {
        return GetNewCardCode(cnn, table, QStringLiteral("CODE"), current, prefix, width, start);
    };
    // The table's next ID as the server announces it: 6 on a server numbering one by one, a
    // later number on one numbering by steps (a cluster). Deleted cards leave their gaps.
    const auto nextId = [] {
        return Scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = 'tblcustomer'"))
            .toLongLong();
    };
    const auto kh = [](qint64 n) { return QStringLiteral("KH%1").arg(n, 3, 10, QLatin1Char('0')); };
    // Width 5 and KH from the row.
    EXPECT_EQ(cardCode(QStringLiteral("tblcustomer"), QString(), QString(), 8, -1), kh(nextId()));
    // A code typed by hand is skipped when the search reaches it.
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE) VALUES (100, 'KH101'), (101, 'KH102')"));
    EXPECT_EQ(cardCode(QStringLiteral("tblcustomer"), QString(), QString(), 8, 101), QStringLiteral("KH103"));
    // A start of 0 counts from 1; taken codes are skipped.
    EXPECT_EQ(cardCode(QStringLiteral("tblcustomer"), QString(), QString(), 8, 0), QStringLiteral("KH002"));
    // The prefix argument wins over the row's; an 8-character prefix gets no zeros.
    EXPECT_EQ(cardCode(QStringLiteral("tblcustomer"), QString(), QStringLiteral("ABCDEFGH"), 8, 3),
              QStringLiteral("ABCDEFGH3"));
    // A current code no card uses comes back as it is; one in use gets a new code.
    EXPECT_EQ(cardCode(QStringLiteral("tblcustomer"), QStringLiteral("Mới'1\\"), QString(), 8, -1),
              QStringLiteral("Mới'1\\"));
    // From the next ID (102 one by one) on, past KH102, which a card holds.
    EXPECT_EQ(cardCode(QStringLiteral("tblcustomer"), QStringLiteral("kh001"), QString(), 8, -1),
              kh(std::max<qint64>(nextId(), 103)));

    // CODE_COUNTCHARS 0: the width argument itself, not replaced by 8.
    EXPECT_EQ(cardCode(QStringLiteral("tblsupplier"), QString(), QString(), 8, -1), QStringLiteral("NB000001"));
    EXPECT_EQ(cardCode(QStringLiteral("tblsupplier"), QString(), QString(), 0, -1), QStringLiteral("NB1"));
}

TEST_F(CodesTest, CardCodesCountInThisCompanyDatabaseOnly)
{
    // Another company database has the same table, much further on in its numbering.
    const qortest::SideDatabase other(QStringLiteral(
        "CREATE TABLE `%1`.tblcustomer (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(20), NAME VARCHAR(100))"
        " AUTO_INCREMENT = 500"));
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE) VALUES (1, 'KH001'), (2, 'KH002')"));
    EXPECT_EQ(GetNewCardCode(cnn, QStringLiteral("tblcustomer"), QStringLiteral("CODE"), QString(), QString(), 8, -1),
              QStringLiteral("KH003"));
}

TEST_F(CodesTest, CardCodesOfATableWithoutNumberingRowCountThePrefix)
{
    Exec(QStringLiteral("INSERT INTO tblemployee (CODE) VALUES ('NV000002'), ('NV000003'), ('A1')"));
    // Two codes start with NV: the search starts at 2, from width 8 (0 asked), and skips two.
    EXPECT_EQ(GetNewCardCode(cnn, QStringLiteral("tblemployee"), QString(), QString(), QStringLiteral("NV"), 0, -1),
              QStringLiteral("NV000004"));
    EXPECT_EQ(GetNewCardCode(cnn, QStringLiteral("tblemployee"), QString(), QString(), QStringLiteral("X"), 8, -1),
              QStringLiteral("X0000001"));
    EXPECT_THROW(GetNewCardCode(cnn, QStringLiteral("tblemployee x"), QString(), QString(), QString(), 8, -1), qor::Error);
}

TEST_F(CodesTest, VoucherNumbersStartAtTheLargerOfCodeFromAndThePeriodsCount)
{
    CurrentCompanyID = 1;
    numberCategory1(57);
    addVouchers(2, 1, 1, {"A", "B"});
    addVouchers(2, 1, 2, {"C"});
    addVouchers(2, 1, 7, {"D", "E", "F", "G"});   // another category: not counted
    addVouchers(2, 2, 1, {"H", "I", "J", "K"});   // another company: not counted
    EXPECT_EQ(voucherCode(2, 1), QStringLiteral("PN000057"));
    EXPECT_EQ(codeFrom(1, 1), 57);
    // Until the voucher is saved the same number is proposed; then the next one.
    EXPECT_EQ(voucherCode(2, 2), QStringLiteral("PN000057"));
    addVouchers(2, 1, 2, {"PN000057"});
    EXPECT_EQ(voucherCode(2, 1), QStringLiteral("PN000058"));
    EXPECT_EQ(codeFrom(1, 1), 58);
    // A new period continues from CODE_FROM, numbers used only in another period being free.
    EXPECT_EQ(voucherCode(3, 1), QStringLiteral("PN000058"));
}

TEST_F(CodesTest, VoucherNumbersSearchFromTheCountWhenItIsLarger)
{
    CurrentCompanyID = 1;
    numberCategory1(2);
    addVouchers(4, 1, 1, {"PN000001", "PN000002", "PN000003", "PN000005"});
    addVouchers(4, 1, 2, {"PN000006"});
    EXPECT_EQ(voucherCode(4, 1), QStringLiteral("PN000007"));
    EXPECT_EQ(codeFrom(1, 1), 7);
    // A width of 0 with the row's 0 pads nothing.
    EXPECT_EQ(voucherCode(4, 1, QString(), 0), QStringLiteral("PN7"));
}

TEST_F(CodesTest, VoucherNumbersContinueAfterThePeriodsHighestCodeOfTheirForm)
{
    CurrentCompanyID = 1;
    numberCategory1(3);
    // Of these only PN000040 is written as the numbering writes (PN, then digits to width 8).
    addVouchers(5, 1, 1, {"PN000040", "PN9", "PNABCDEF", "PN0000999", "PX000500", "PN00004A"});
    addVouchers(6, 1, 1, {"PN000800"});   // another period
    addVouchers(5, 2, 1, {"PN000900"});   // another company
    EXPECT_EQ(voucherCode(5, 1), QStringLiteral("PN000041"));   // 40 + 1, above CODE_FROM 3
    EXPECT_EQ(codeFrom(1, 1), 41);

    // A prefix holding the pattern characters of LIKE is matched as its own text.
    Exec(QStringLiteral("INSERT INTO tbltranstypecatcompany (TABLENAME, TRANSTYPECAT_ID, COMPANY_ID, CODE_FIRSTSTR, "
                        "CODE_COUNTCHARS, CODE_FROM) VALUES ('tblinvoiceheader', 2, 1, 'P%_', 6, 1)"));
    addVouchers(5, 1, 7, {"P%_007", "PXY070", "P%X080"});
    EXPECT_EQ(voucherCode(5, 7), QStringLiteral("P%_008"));
}

// A number of the series' own form above the period's highest code is free and goes out without a
// look; one past what the width holds is longer than the series' codes, which the highest code
// does not see, so it is still looked up: PN999999, then PN1000000, then (that one taken)
// PN1000001 rather than PN1000000 twice.
TEST_F(CodesTest, NumbersPastTheWidthAreStillLookedUp)
{
    CurrentCompanyID = 1;
    numberCategory1(999999);
    EXPECT_EQ(voucherCode(7, 1), QStringLiteral("PN999999"));
    EXPECT_EQ(codeFrom(1, 1), 999999);
    addVouchers(7, 1, 1, {"PN999999"});
    EXPECT_EQ(voucherCode(7, 1), QStringLiteral("PN1000000"));   // 999999 + 1, seven digits
    EXPECT_EQ(codeFrom(1, 1), 1000000);
    addVouchers(7, 1, 1, {"PN1000000"});
    EXPECT_EQ(voucherCode(7, 1), QStringLiteral("PN1000001"));
    EXPECT_EQ(codeFrom(1, 1), 1000001);
}

// Two saves of one series at once, each in a save's transaction: the second is handed its number
// only once the first has stored its voucher, and takes the next one, where reading the running
// number without waiting both took the same number and one voucher had to be renumbered after its
// commit.
TEST_F(CodesTest, ASecondSaveOfTheSeriesWaitsForTheFirstAndTakesTheNextNumber)
{
    numberCategory1(1);
    cnn.ExecuteDirect(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    cnn.StartTransaction();
    const QString first = voucherCode(1, 1);
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (CODE, PERIOD_ID, COMPANY_ID, TRANSTYPE_ID) "
                                     "VALUES ('%1', 1, 1, 1)")
                          .arg(first));
    QString second;
    std::thread other([&] {
        TQorConnection own;
        qortest::SetConnectParams(own, Params());
        own.Open();
        RunRetriedTransaction(own, [&] {
            second = GetNewVoucherCode(own, 1, 2, QString(), QString(), QStringLiteral("CODE"), QString(), 8);
            return true;
        });
    });
    QThread::msleep(500); // the other save has asked for its number by now
    cnn.Commit();
    other.join();
    EXPECT_EQ(first, QStringLiteral("PN000001"));
    EXPECT_EQ(second, QStringLiteral("PN000002"));
    EXPECT_EQ(codeFrom(1, 1), 2);
}

// Through the line protocol each statement of the numbering goes alone, as it always went; the
// number and the running number stored are those of the direct road.
TEST_F(CodesTest, VoucherNumbersOnTheLineProtocolRoadSendOneStatementARequest)
{
    numberCategory1(3);
    addVouchers(1, 1, 1, {"PN000003"});
    QStringList texts;
    cnn.Native().SetObserver([&](const QString &sql) { texts << sql; });
    const auto forwarded = qortest::ForwardingLink::Over(cnn);
    EXPECT_EQ(GetNewVoucherCode(*forwarded, 1, 1, QString(), QString(), QStringLiteral("CODE"), QString(), 8),
              QStringLiteral("PN000004"));
    cnn.Native().SetObserver({});
    EXPECT_EQ(codeFrom(1, 1), 4);
    ASSERT_FALSE(texts.isEmpty());
    for (const QString &sql : texts)
        EXPECT_FALSE(sql.contains(u';')) << sql.toStdString();
}

TEST_F(CodesTest, CurrentVoucherCodeAndCompaniesWithoutNumberingRow)
{
    CurrentCompanyID = 1;
    numberCategory1(10);
    addVouchers(1, 1, 1, {"PN000010", "O'Neil\\"});
    // A current code free in the period comes back as it is and CODE_FROM stays.
    EXPECT_EQ(voucherCode(1, 1, QStringLiteral("Số 'mới' \\")), QStringLiteral("Số 'mới' \\"));
    EXPECT_EQ(voucherCode(2, 1, QStringLiteral("PN000010")), QStringLiteral("PN000010"));
    EXPECT_EQ(codeFrom(1, 1), 10);
    // One in use gets the next free number.
    EXPECT_EQ(voucherCode(1, 1, QStringLiteral("O'Neil\\")), QStringLiteral("PN000011"));
    EXPECT_EQ(codeFrom(1, 1), 11);

    // Company 2 has no numbering row: no prefix, the caller's width, from 1; nothing is stored.
    CurrentCompanyID = 2;
    addVouchers(1, 2, 1, {"00000001"});
    EXPECT_EQ(voucherCode(1, 1), QStringLiteral("00000002"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany WHERE COMPANY_ID=2")).toInt(), 0);

    // Its rows come from the categories' defaults, once; then its own numbering applies.
    CreateCompanyNumbering(cnn, 2);
    CreateCompanyNumbering(cnn, 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany WHERE COMPANY_ID=2")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CODE_FIRSTSTR, CODE_COUNTCHARS, CODE_FROM, CODE_AUTO, "
                                    "RECORDANDPRINT, PRINTCOUNT) FROM tbltranstypecatcompany WHERE COMPANY_ID=2 AND "
                                    "TRANSTYPECAT_ID=2"))
                  .toString(),
              QStringLiteral("PT|5|1|0|1|2"));
    EXPECT_EQ(voucherCode(1, 7), QStringLiteral("PT001"));
    EXPECT_EQ(codeFrom(2, 2), 1);
    addVouchers(1, 2, 1, {"PN000001"});
    EXPECT_EQ(voucherCode(1, 1), QStringLiteral("PN000002"));   // TABLENAME empty: the caller's table
    EXPECT_EQ(codeFrom(2, 1), 2);
}

TEST_F(CodesTest, CodesByPrefixWithinAPeriod)
{
    CurrentCompanyID = 1;
    Exec(QStringLiteral("INSERT INTO tblcontracttrans (SO_CT, PERIOD_ID, COMPANY_ID) VALUES "
                        "('HDX00000000001', 1, 1), ('HDX00000000002', 1, 1), ('HDY00000000001', 1, 1), "
                        "('HDX00000000003', 2, 1), ('HDX00000000004', 1, 2)"));
    const auto byPrefix = [this](const QString &prefix, const QString &current, int period = 1) {
        return GetNewCodeByPrefix(cnn, period, prefix, QStringLiteral("tblcontracttrans"), current,
                                  QStringLiteral("SO_CT"), prefix, 14);
    };
    EXPECT_EQ(byPrefix(QStringLiteral("HDX"), QString()), QStringLiteral("HDX00000000003"));
    EXPECT_EQ(byPrefix(QStringLiteral("HDX"), QStringLiteral("HDX00000000001")), QStringLiteral("HDX00000000003"));
    EXPECT_EQ(byPrefix(QStringLiteral("HDX"), QStringLiteral("HDX00000000009")), QStringLiteral("HDX00000000009"));
    EXPECT_EQ(byPrefix(QStringLiteral("HDX"), QString(), 2), QStringLiteral("HDX00000000001"));
    // A prefix of the full width widens the code to the prefix and two places.
    EXPECT_EQ(byPrefix(QStringLiteral("ABCDEFGHIJKLMN"), QString()), QStringLiteral("ABCDEFGHIJKLMN01"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblcontracttrans")).toInt(), 5);
}

TEST_F(CodesTest, CountCodeInPeriod)
{
    CurrentCompanyID = 1;
    addVouchers(1, 1, 1, {"PN000001", "PN000001", "pn000002", "O'Neil\\"});
    addVouchers(1, 2, 1, {"PN000001"});
    addVouchers(2, 1, 1, {"PN000001"});
    const auto count = [this](const QString &code) {
        return CountCodeInPeriod(cnn, 1, QStringLiteral("tblinvoiceheader"), code, QStringLiteral("CODE"));
    };
    EXPECT_EQ(count(QStringLiteral("PN000001")), 2);
    EXPECT_EQ(count(QStringLiteral("PN000002")), 1);   // the column's collation ignores case
    EXPECT_EQ(count(QStringLiteral("O'Neil\\")), 1);
    EXPECT_EQ(count(QStringLiteral("PN000009")), 0);
    EXPECT_EQ(count(QString()), 0);
    // The column's collation decides, as strcmp() on the column did: accents on Latin letters,
    // case and trailing spaces do not count, while đ is a letter of its own.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (CODE, PERIOD_ID, COMPANY_ID, TRANSTYPE_ID) VALUES "
                        "('xa03 ', 1, 1, 7), ('XÂ04', 1, 1, 7), ('XA04', 1, 1, 7), ('Đ01', 1, 1, 7)"));
    EXPECT_EQ(count(QStringLiteral("XÁ03")), 1);
    EXPECT_EQ(count(QStringLiteral("xa04")), 2);
    EXPECT_EQ(count(QStringLiteral("đ01")), 1);
    EXPECT_EQ(count(QStringLiteral("D01")), 0);
    // The number search skips a code taken under another case or accent too: four vouchers of the
    // category start it at XÁ04, which two hold, so XÁ05.
    Exec(QStringLiteral("INSERT INTO tbltranstypecatcompany (TABLENAME, TRANSTYPECAT_ID, COMPANY_ID, CODE_FIRSTSTR, "
                        "CODE_COUNTCHARS, CODE_FROM) VALUES ('tblinvoiceheader', 2, 1, 'XÁ', 4, 1)"));
    EXPECT_EQ(voucherCode(1, 7), QStringLiteral("XÁ05"));
}
