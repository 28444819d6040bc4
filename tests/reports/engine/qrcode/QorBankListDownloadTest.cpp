// The bank-list download against a small HTTP server on loopback in this process: never the
// Internet.
#include "platform/core/QorError.h"
#include "reports/engine/qrcode/QorBankListDownload.h"
#include "support/StubHttpServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

using qortest::StubHttpServer;

// Each test downloads into a copy of this list, so comparing that copy with it afterwards shows
// whether the download changed anything.
const TQorBankList storedList = {{"ICB", "VietinBank", "970415", "Công thương", "ICBVVNVX", "logo"}};

TEST(BankListDownloadTest, AnswerReplacesTheList)
{
    // The two entries differ on purpose: the second gives its bin as a JSON number, has a null
    // swift_code and no logo at all.
    StubHttpServer stub(StubHttpServer::json(
        R"({"code":"00","desc":"ok","data":[)"
        R"({"id":17,"name":"Ngân hàng TMCP Công thương Việt Nam","code":"ICB","bin":"970415","shortName":"VietinBank",)"
        R"("logo":"https://api.vietqr.io/img/ICB.png","swift_code":"ICBVVNVX"},)"
        R"({"code":"VCB","bin":970436,"shortName":"Vietcombank","name":"Ngoại Thương","swift_code":null}]})"));
    TQorBankList list = storedList;
    EXPECT_EQ(DownloadBankList(list, stub.host(), 5000), 2);
    EXPECT_TRUE(stub.request.startsWith("GET /v2/banks HTTP/1.1\r\n")) << stub.request.constData();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (TQorBankInfo{"ICB", "VietinBank", "970415", QStringLiteral("Ngân hàng TMCP Công thương Việt Nam"),
                                     "ICBVVNVX", "https://api.vietqr.io/img/ICB.png"}));
    // The numeric bin 970436 arrives as text, and both the null and the absent member become empty
    // strings.
    EXPECT_EQ(list[1], (TQorBankInfo{"VCB", "Vietcombank", "970436", QStringLiteral("Ngoại Thương"), "", ""}));
}

TEST(BankListDownloadTest, EmptyAnswerKeepsTheList)
{
    StubHttpServer stub(StubHttpServer::json(R"({"code":"00","data":[]})"));
    TQorBankList list = storedList;
    // An empty data array is no error: the call returns 0 without throwing, and the stored bank
    // stays.
    EXPECT_EQ(DownloadBankList(list, stub.host(), 5000), 0);
    EXPECT_EQ(list, storedList);
}

TEST(BankListDownloadTest, BadAnswersKeepTheListAndSaySo)
{
    // Each answer is paired with words that its error text must contain. In the fourth case an
    // object precedes the bare 7, so the list must stay whole even when the bad element is not the
    // first.
    const struct
    {
        QByteArray answer;
        const char *wording;
    } cases[] = {
        {StubHttpServer::json("<html>maintenance</html>"), "không đúng dạng"},
        {StubHttpServer::json(R"({"data":"none"})"), "không đúng dạng"},
        {StubHttpServer::json(R"({"desc":"no data member"})"), "không đúng dạng"},
        {StubHttpServer::json(R"({"data":[{"code":"ICB"}, 7]})"), "không đúng dạng"},
        {StubHttpServer::json(R"({"error":"down"})", "503 Service Unavailable"), "báo lỗi 503"},
        // Never answers: the time-out ends the wait.
        {QByteArray(), "không trả lời"},
    };
    for (const auto &c : cases) {
        StubHttpServer stub(c.answer);
        TQorBankList list = storedList;
        try {
            // The limit is shorter than in the other tests because the silent case waits it out in
            // full.
            DownloadBankList(list, stub.host(), 500);
            // This records a failure without leaving the test, so the list is still compared and
            // the remaining cases run.
            ADD_FAILURE() << "no error for " << c.wording;
        } catch (const qor::Error &error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.wording))) << error.what();
        }
        EXPECT_EQ(list, storedList);
    }
}

TEST(BankListDownloadTest, UnreachableServiceSaysSo)
{
    quint16 closedPort = 0;
    {
        // Listening without naming a port lets the system pick a free one. The probe closes at the
        // end of this block, which leaves a port number where nobody listens.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    TQorBankList list = storedList;
    try {
        DownloadBankList(list, QStringLiteral("http://127.0.0.1:%1").arg(closedPort), 5000);
        ADD_FAILURE() << "no error";
    } catch (const qor::Error &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("danh sách ngân hàng"))) << error.what();
    }
    EXPECT_EQ(list, storedList);
}

} // namespace
