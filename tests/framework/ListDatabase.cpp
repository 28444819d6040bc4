/*
 * Gives list tests one database per suite and one settings file per test. The suite's set-up opens
 * the shared connection, builds the company template and adds tbllisttest; Cnn() may be called
 * only between that and the suite's teardown, since it dereferences the pointer. SetUp() points
 * the global SysInfoFileName at a file in a fresh temporary folder, and TearDown() puts the old
 * name back.
 */
#include "ListDatabase.h"

#include "db/QorTypes.h"

#include <QFile>

namespace frameworktest {

namespace {
std::unique_ptr<TQorConnection> gCnn;
}

void ListDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    gCnn = qortest::OpenQorConnection(Params());
    qortest::BuildCompanyTemplate(*gCnn);
    // Rows 4 to 12 are computed from MariaDB's sequence table: seq 4 gives HH04, balance 400,
    // amount 40, date 2026-03-05 and INACTIVE 0.
    Exec(QStringLiteral(
        "CREATE TABLE tbllisttest (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(25), NAME VARCHAR(255), "
        "BALANCE DECIMAL(30,4), AMOUNT DECIMAL(18,2), TAX DOUBLE, QTY INT, D DATE, INACTIVE TINYINT(1));"
        "INSERT INTO tbllisttest (ID, CODE, NAME, BALANCE, AMOUNT, TAX, QTY, D, INACTIVE) VALUES "
        "(1, 'HH01', 'Bút bi xanh', 1000.5, 20000, -150.25, 3, '2026-01-05', 0),"
        "(2, 'HH02', 'Bút chì \"2B\"', 2000, 15000.5, 0, 5, '2026-02-01', 1),"
        "(3, 'HH03', 'Đèn bàn', -500, 0, 10, 1, '2026-02-15', 0);"
        "INSERT INTO tbllisttest (ID, CODE, NAME, BALANCE, AMOUNT, TAX, QTY, D, INACTIVE) "
        "SELECT seq, CONCAT('HH', LPAD(seq, 2, '0')), CONCAT('Hàng số ', seq), 100 * seq, 10 * seq, seq, seq, "
        "'2026-03-01' + INTERVAL seq DAY, seq % 2 FROM seq_4_to_12"));
}

void ListDatabase::TearDownTestSuite()
{
    gCnn.reset();
    DatabaseFixture::TearDownTestSuite();
}

TQorConnection &ListDatabase::Cnn()
{
    return *gCnn;
}

const QString &ListDatabase::ListSql()
{
    static const QString sql = QStringLiteral("SELECT * FROM tbllisttest ORDER BY ID");
    return sql;
}

void ListDatabase::SetUp()
{
    FSettingsDir = std::make_unique<QTemporaryDir>();
    FPreviousSettings = SysInfoFileName;
    SysInfoFileName = SettingsFile();
    QFile file(SysInfoFileName);
    file.open(QIODevice::WriteOnly);
    file.write("[FORMAT]\n");
}

void ListDatabase::TearDown()
{
    // The old name returns before the folder is deleted, so the global doesn't name a lost file.
    SysInfoFileName = FPreviousSettings;
    FSettingsDir.reset();
}

QString ListDatabase::SettingsFile() const
{
    return FSettingsDir->filePath(QStringLiteral("sysinfo.ini"));
}

} // namespace frameworktest
