// The data module against the live server: connecting with and without a database, the ODBC
// text, and the two ways errors come back.
#include "ShellFixture.h"

#include "platform/ado/Connection.h"
#include "platform/core/Secrets.h"
#include "platform/dac/DbError.h"
#include "shell/QorDataMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"
#include "support/TestServer.h"

#include <QPointer>
#include <QTcpServer>

using namespace shelltest;

// Runs the global DataMod against a live MySQL server and checks what its two Open overloads
// report, then covers the ODBC text builder and workbooks opened as databases. The fixture writes
// and locates a settings file before it creates the module, and frees the module before the base
// fixture tears down. One Open overload throws on failure; the other returns false and fills a
// code and a text. The workbook test calls static members on its own connection and steers them
// through the shared SessionInfo entry.
class DataModTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        const QString prog = folder(QStringLiteral("prog"));
        writeFile(prog + QStringLiteral("/sysinfo.ini"), "[LOGIN]\nPORT=3306\n");
        // A failed assertion here ends SetUp before the module is created, and the test body is
        // then skipped.
        ASSERT_TRUE(LocateSysInfoFile({prog, folder(QStringLiteral("roaming"))}));
        CreateDataMod();
    }

    void TearDown() override
    {
        // This also runs after a test that has already freed the module, so the call has to accept
        // a null DataMod.
        FreeDataMod();
        ShellFixture::TearDown();
    }

    // A local port that nothing listens on.
    static QString closedPort()
    {
        QTcpServer probe;
        // With no port given, the system picks a free one.
        probe.listen(QHostAddress::LocalHost);
        // The number must be read before close(), because a server that is not listening reports
        // port 0.
        const quint16 port = probe.serverPort();
        probe.close();
        return QString::number(port);
    }
};

TEST_F(DataModTest, ConnectsToTheServerAloneOrToADatabase)
{
    const qortest::ServerInfo &s = qortest::Server();
    const QString port = QString::number(s.port);
    ASSERT_TRUE(DataMod->Open(s.host, port, s.appUser, s.appPassword, QString()));
    EXPECT_EQ(DataMod->cnn->Database, QString());
    auto databases = DataMod->cnn->Native().Query(QStringLiteral("SHOW DATABASES"));
    EXPECT_GT(databases->RecordCount(), 0);
    // The ODBC text takes the port in use, whatever port this connection went through.
    EXPECT_EQ(LoginPort, 3306);
    // The expected text has bare values, so it matches only while the test account's host, user
    // and password need no braces. The three-argument arg() substitutes in one pass, so a "%1"
    // inside a password is not expanded again.
    EXPECT_EQ(DataMod->ADOConnectionString(),
              QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver}; SERVER=%1; PORT=3306; DATABASE=; USER=%2; "
                             "PASSWORD=%3;OPTION=3;")
                  .arg(s.host, s.appUser, s.appPassword));

    ASSERT_TRUE(DataMod->Open(s.host, port, s.appUser, s.appPassword, QStringLiteral("mysql")));
    auto current = DataMod->cnn->Native().Query(QStringLiteral("SELECT DATABASE()"));
    EXPECT_EQ(current->Fields(0).AsString(), QStringLiteral("mysql"));

    // Freeing the module closes the connection it owns.
    QPointer<TQorConnection> cnn = DataMod->cnn;
    FreeDataMod();
    // QPointer turns null only when the object is destroyed, so this proves deletion and not just
    // a closed connection.
    EXPECT_TRUE(cnn.isNull());
    EXPECT_EQ(DataMod, nullptr);
}

TEST_F(DataModTest, ErrorsReachTheCallerOrComeBackAsCodeAndText)
{
    const qortest::ServerInfo &s = qortest::Server();
    const QString port = closedPort();
    EXPECT_THROW(DataMod->Open(s.host, port, s.appUser, s.appPassword, QString()), dac::DbError);
    EXPECT_FALSE(DataMod->cnn->Connected());

    // Starting at -1 shows that Open really writes the code.
    int code = -1;
    QString text;
    EXPECT_FALSE(DataMod->Open(s.host, port, s.appUser, s.appPassword, QString(), code, text));
    // 10061 is the Winsock number for a refused connection.
    EXPECT_EQ(code, 10061);
    EXPECT_TRUE(text.contains(QStringLiteral("10061"))) << text.toStdString();

    // A port that is no number.
    EXPECT_THROW(DataMod->Open(s.host, QStringLiteral("33o6"), s.appUser, s.appPassword, QString()), qor::Error);
    EXPECT_FALSE(DataMod->Open(s.host, QStringLiteral("33o6"), s.appUser, s.appPassword, QString(), code, text));
    // The code still held 10061 from the previous call, so 0 proves that it is reset.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, QStringLiteral("\"33o6\" không phải là số nguyên hợp lệ."));

    // A server error carries its state; the password given is never part of the text.
    const QString password = QStringLiteral("Wrong-Pass-8812");
    // The same string serves as user name and password because the server's access-denied message
    // quotes the user name; without masking, the password would show up in the text.
    EXPECT_FALSE(DataMod->Open(s.host, QString::number(s.port), password, password, QString(), code, text));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("#28000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(password)) << text.toStdString();
}

TEST(OdbcConnectionStringTest, ValuesCannotAddAttributes)
{
    // A semicolon would end the attribute, so the value is wrapped in braces and its closing brace
    // doubled: a;DRIVER={x} becomes {a;DRIVER={x}}}.
    EXPECT_EQ(BuildOdbcConnectionString(QStringLiteral("srv"), 3307, QStringLiteral("kho"), QStringLiteral("u"),
                                        QStringLiteral("a;DRIVER={x}")),
              QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver}; SERVER=srv; PORT=3307; DATABASE=kho; USER=u; "
                             "PASSWORD={a;DRIVER={x}}};OPTION=3;"));
    // A leading space also forces braces, while an empty database stays bare.
    EXPECT_EQ(BuildOdbcConnectionString(QStringLiteral("srv"), 3306, QString(), QStringLiteral(" u"),
                                        QStringLiteral("p")),
              QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver}; SERVER=srv; PORT=3306; DATABASE=; USER={ u}; "
                             "PASSWORD=p;OPTION=3;"));
}

// A workbook opened through the data module answers SQL over its sheets; a missing file leaves
// the connection closed; a settings text that fails falls back to the current Excel text; a file
// that is no workbook raises.
TEST_F(DataModTest, OpensAWorkbookForSqlOverItsSheets)
{
    const QString dir = folder(QStringLiteral("books"));
    office::Workbook book;
    office::Worksheet *sheet = book.addSheet(QStringLiteral("Hàng"));
    sheet->setValue(1, 1, QStringLiteral("MÃ"));
    sheet->setValue(1, 2, QStringLiteral("SỐ LƯỢNG"));
    sheet->setValue(2, 1, QStringLiteral("HH01"));
    sheet->setValue(2, 2, 12.0);
    sheet->setValue(3, 1, QStringLiteral("HH02"));
    sheet->setValue(3, 2, 3.5);
    const QString file = dir + QStringLiteral("/tồn đầu.xlsx");
    book.Save(file);

    ado::Connection connection;
    SessionInfo[lrSpreadsheetConnStr] = QString();
    ASSERT_TRUE(TDataMod::OpenExcelDB(connection, file));
    // Row 1 supplies the column names and the sheet is addressed with a trailing "$"; the sum is
    // 12 + 3.5 = 15.5.
    EXPECT_DOUBLE_EQ(connection.Execute(QStringLiteral("SELECT SUM([SỐ LƯỢNG]) AS N FROM [Hàng$]")).value(0).toDouble(), 15.5);

    // The connection is still open on the first workbook, so the closed state below shows that a
    // failed open drops the earlier one too.
    EXPECT_FALSE(TDataMod::OpenExcelDB(connection, dir + QStringLiteral("/không có.xlsx")));
    EXPECT_EQ(connection.State(), ado::adStateClosed);

    SessionInfo[lrSpreadsheetConnStr] = QStringLiteral("Provider=Không.Có;Data Source=%s;");
    EXPECT_TRUE(TDataMod::OpenExcelDB(connection, file));
    // Only the 3.5 row is below 5, so HH02 proves that the fallback connection reads the real
    // data.
    EXPECT_EQ(connection.Execute(QStringLiteral("SELECT MÃ FROM [Hàng$] WHERE [SỐ LƯỢNG] < 5")).value(0).toString(),
              QStringLiteral("HH02"));
    // SessionInfo is shared, so the failing text is cleared before the next case.
    SessionInfo[lrSpreadsheetConnStr] = QString();

    const QString junk = dir + QStringLiteral("/hỏng.xlsx");
    writeFile(junk, "no workbook");
    EXPECT_THROW(TDataMod::OpenExcelDB(connection, junk), std::exception);
    EXPECT_EQ(connection.State(), ado::adStateClosed);
}
