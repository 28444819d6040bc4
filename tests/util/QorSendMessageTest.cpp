// The tagged message and file client against peers on 127.0.0.1: raw peers that check or send
// exact bytes, and our own server role.
#include "platform/net/SocketConnection.h"
#include "platform/net/TcpClient.h"
#include "platform/net/TcpServer.h"
#include "util/QorSendMessage.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>

namespace {

// Builds the four-byte length that stands in front of block and stream data, highest byte first: 3
// becomes 00 00 00 03.
QByteArray BigEndian32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<qint32>(value, bytes.data());
    return bytes;
}

// Block text travels as UTF-16 with the low byte first and no byte order mark, so each ASCII
// character takes two bytes.
QByteArray Utf16(const QString &text)
{
    QStringEncoder e(QStringConverter::Utf16LE);
    return e.encode(text);
}

// The marker for a file that cannot be opened differs from the contents the tests expect, so a
// missing file fails the comparison instead of passing for an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A peer that serves each connection once with the test's handler, then closes it.
class Peer
{
public:
    // The handler is in place before Start, so the first connection already finds it. An exception
    // in it, such as a read timeout after 5 seconds, ends here and the connection is closed all
    // the same.
    explicit Peer(std::function<void(net::SocketConnection &)> handler)
    {
        server.OnExecute = [handler](net::SocketConnection &c) {
            c.SetReadTimeout(5000);
            try {
                handler(c);
            } catch (const std::exception &) {
            }
            c.Close();
        };
        server.Start();
    }
    net::TcpServer server;
};

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test, because TQorSendMessage makes
// its receive folders below the configuration folder. This has to happen before a test builds its
// first sender or receiver.
class QorSendMessage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_savedConfig); }

    // The peer must already be started: the tests never choose a port themselves but read it from
    // DefaultPort afterwards.
    static void Connect(net::TcpClient &client, const Peer &peer)
    {
        client.Port = peer.server.DefaultPort;
        client.ReadTimeout = 5000;
        client.Connect();
    }

    QTemporaryDir m_config;
    QByteArray m_savedConfig;
};

TEST_F(QorSendMessage, MessagesLeaveInTheirExactWireForm)
{
    struct Case
    {
        int code;
        bool asBlock;
        QByteArray expected;
    };
    const QString blockText = QStringLiteral("<MSG>20</MSG>X<STRTREAM>-1</STRTREAM>");
    // A line ends in CR LF and carries STRTREAM 0. A block starts with a strstm mark line,
    // followed by the length and the text with STRTREAM -1. The length counts bytes, not
    // characters: the 37 characters of blockText give 74. Code 0 sends the bare text without any
    // tags.
    const Case cases[] = {
        {20, false, "<MSG>20</MSG>X<STRTREAM>0</STRTREAM>\r\n"},
        {20, true, "strstm\r\r\n" + BigEndian32(qint32(Utf16(blockText).size())) + Utf16(blockText)},
        {0, false, "X\r\n"},
    };
    for (const Case &c : cases) {
        // Declared before the peer, so the promise outlives the handler that fills it from the
        // server's side.
        std::promise<QByteArray> got;
        const qint64 length = c.expected.size();
        Peer peer([&](net::SocketConnection &s) { got.set_value(s.ReadBytes(length)); });
        net::TcpClient client;
        Connect(client, peer);
        TQorSendMessage sender(&client, QStringLiteral("qortest"));
        EXPECT_TRUE(sender.SendXNMMessage(c.code, QStringLiteral("X"), false, qintptr(-1), c.asBlock));
        EXPECT_EQ(got.get_future().get(), c.expected) << c.code << " block " << c.asBlock;
    }
}

TEST_F(QorSendMessage, StreamsAndFilesLeaveInTheirExactWireForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();

    // For a stream the mark line also names the size, and the four-byte length repeats it before
    // the raw bytes.
    const QByteArray streamBytes = "strstm\r<SIZE>3</SIZE>\r\n" + BigEndian32(3) + "abc";
    // A file has no binary length: FSIZE in the header line tells the receiver how many raw bytes
    // follow the CR LF. The caller's own tags, here DESTPATH, are added after the size.
    const QByteArray fileBytes = "<MSG>10</MSG><FNAME>" + path.toUtf8() + "</FNAME><FILENAME>a.txt</FILENAME>"
                                 "<FSIZE>5</FSIZE><DESTPATH>in</DESTPATH>\r\nhello";
    std::promise<QByteArray> got;
    Peer peer([&](net::SocketConnection &s) { got.set_value(s.ReadBytes(streamBytes.size() + fileBytes.size())); });
    net::TcpClient client;
    Connect(client, peer);
    TQorSendMessage sender(&client, QStringLiteral("qortest"));
    EXPECT_TRUE(sender.SendXNMMessage(QByteArray("abc"), false, qintptr(-1)));
    // The result is the number of content bytes, 5 for hello, without the header.
    EXPECT_EQ(sender.SendFile(path, QStringLiteral("<DESTPATH>in</DESTPATH>"), 10, false, -1), 5);
    EXPECT_EQ(got.get_future().get(), streamBytes + fileBytes);
}

TEST_F(QorSendMessage, WaitsEndOnTheirCodeOrWhatEndsEveryWait)
{
    const QString block = QStringLiteral("<MSG>30</MSG>two\r\nlines");
    struct Case
    {
        const char *name;
        QByteArray peerSends;
        int awaited;
        bool result;
        int code;
        bool lost;
    };
    // Code 7 is passed over because it is not awaited. Codes 14 and -2 end the wait with false
    // even if the awaited message comes next, as in the second case. Silence gives -1 with the
    // connection still good, while a code that is no number counts as a lost connection.
    const Case cases[] = {
        {"awaited line", "<MSG>7</MSG>\r\n<MSG>30</MSG>ok\r\n", 30, true, 30, false},
        {"14 ends the wait", "<MSG>14</MSG>note\r\n<MSG>10</MSG>\r\n", 10, false, 14, false},
        {"-2 ends the wait", "<MSG>-2</MSG>\r\n", 10, false, -2, false},
        {"nothing comes", "", 10, false, -1, false},
        {"code that is no number", "<MSG>abc</MSG>\r\n", 10, false, 0, true},
        {"awaited block", "strstm\r\r\n" + BigEndian32(qint32(Utf16(block).size())) + Utf16(block), 30, true, 30, false},
    };
    for (const Case &c : cases) {
        std::promise<void> done;
        Peer peer([&](net::SocketConnection &s) {
            s.WriteRaw(c.peerSends);
            // Keeps the connection open until the wait has returned, so that silence is not
            // mistaken for a closed connection. The 5 seconds bound the handler if the test never
            // gets that far.
            done.get_future().wait_for(std::chrono::seconds(5));
        });
        net::TcpClient client;
        Connect(client, peer);
        TQorSendMessage receiver(&client, QStringLiteral("qortest"));
        int code = 0;
        QString text;
        const bool result = receiver.WaitForMessage(code, text, c.awaited, 40, 2000);
        done.set_value();
        EXPECT_EQ(result, c.result) << c.name;
        // After a loss only the flag and the false result count; the code is not compared.
        if (!c.lost)
            EXPECT_EQ(code, c.code) << c.name;
        // ConnectionLost is shared state outside the receiver. The block case follows the one that
        // sets it and expects false, so the flag must not carry over to the next connection.
        EXPECT_EQ(bool(ConnectionLost), c.lost) << c.name;
        // The line break inside the block must survive, which a line-based read would cut at
        // "two".
        if (c.awaited == 30 && c.result && c.peerSends.startsWith("strstm"))
            EXPECT_EQ(text, block);
    }
}

TEST_F(QorSendMessage, AFileOfOneMebibyteGoesFromOurServerToOurClient)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.bin"));
    // The i / 251 term shifts the pattern as it goes, so the content does not simply repeat every
    // 256 bytes and a chunk in the wrong place is more likely to show.
    QByteArray content(1 << 20, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 7 + i / 251) & 0xFF);
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    net::TcpServer server;
    TQorSendMessage serverRole(&server, QStringLiteral("qortest-server"));
    std::promise<QString> ping;
    // The server's half of the exchange: wait for code 20, answer with 21 as a line, then send the
    // file with code 10. The client must read in the same order, since the reply and the file
    // share one connection.
    server.OnExecute = [&](net::SocketConnection &c) {
        int code = 0;
        QString text;
        if (serverRole.WaitForMessage(&c, code, text, 20, 1000, 5000)) {
            ping.set_value(text);
            serverRole.SendXNMMessage(&c, 21, QStringLiteral("pong"), false);
            serverRole.SendFile(&c, source, QString(), 10);
        }
        c.WaitForData(5000);   // until the client has gone
        c.Close();
    };
    server.Start();

    net::TcpClient client;
    client.Port = server.DefaultPort;
    TQorSendMessage clientRole(&client, QStringLiteral("qortest"));
    // Sent as a block because the text holds a line break, which would end an ordinary message
    // early.
    ASSERT_TRUE(clientRole.SendXNMMessage(20, QStringLiteral("ping\r\nover two lines"), false, qintptr(-1), true));
    EXPECT_EQ(ping.get_future().get(), QStringLiteral("<MSG>20</MSG>ping\r\nover two lines<STRTREAM>-1</STRTREAM>"));
    int code = 0;
    QString text;
    EXPECT_TRUE(clientRole.WaitForMessage(code, text, 21, 1000, 5000));
    EXPECT_EQ(text, QStringLiteral("<MSG>21</MSG>pong<STRTREAM>0</STRTREAM>"));
    // The reply had to be taken off the connection first; the next line waiting is the file's
    // header.
    ASSERT_TRUE(clientRole.GetFile(text, 5000));
    EXPECT_TRUE(ReadFile(clientRole.PathTmpRev + QStringLiteral("/big.bin")) == content);
    // Disconnecting first lets the handler leave its WaitForData before the server is stopped.
    client.Disconnect();
    server.Stop();
}

TEST_F(QorSendMessage, ADownloadCutShortIsAFailureAndLeavesNoFile)
{
    // Announces 100 bytes but sends 60, then Peer closes the connection. The two reads take the
    // request first, which DownloadFile sends as a block because its last argument is true.
    Peer peer([](net::SocketConnection &s) {
        s.ReadLine();                                // the request's block mark
        s.ReadStream(1 << 20);                       // the request
        s.WriteRaw("<MSG>11</MSG><FILENAME>cut.bin</FILENAME><FSIZE>100</FSIZE>\r\n" + QByteArray(60, 'x'));
    });
    net::TcpClient client;
    Connect(client, peer);
    TQorSendMessage receiver(&client, QStringLiteral("qortest"));
    qint64 expected = 0, received = 0;
    // The start callback reports the announced size and the progress callback the running total,
    // so the final values 100 and 60 show where the transfer broke off.
    receiver.OnWorkBegin = [&](TWorkMode, qint64 bytes) { expected = bytes; };
    receiver.OnWork = [&](TWorkMode, qint64 bytes) { received = bytes; };
    QString text;
    EXPECT_FALSE(receiver.DownloadFile(text, 30, 11, QStringLiteral("cut.bin"), 2000, true));
    EXPECT_EQ(expected, 100);
    EXPECT_EQ(received, 60);
    EXPECT_FALSE(QFile::exists(receiver.PathTmpRev + QStringLiteral("/cut.bin")));
}

TEST_F(QorSendMessage, ReceivedFilesStayInsideTheAllowedRoot)
{
    QTemporaryDir outside;
    struct Case
    {
        const char *name;
        QString header;
        QString expectedPath;   // relative to PathTmpRev; empty: nothing may be written
    };
    const QString outsideFolder = outside.path();
    // Folders in a FILENAME are dropped, with either kind of slash, and the file lands in
    // PathTmpRev under its last part. A DESTPATH that leaves the root is refused instead of being
    // shortened. The size must be above 0 and, with the limit set below, at most 1000.
    const Case cases[] = {
        {"name with folders", QStringLiteral("<FILENAME>..\\..\\evil</FILENAME><FSIZE>4</FSIZE>"), QStringLiteral("evil")},
        {"name with slashes", QStringLiteral("<FILENAME>../../evil2</FILENAME><FSIZE>4</FSIZE>"), QStringLiteral("evil2")},
        {"folder inside the root", QStringLiteral("<FILENAME>in.txt</FILENAME><FSIZE>4</FSIZE><DESTPATH>sub</DESTPATH>"),
         QStringLiteral("sub/in.txt")},
        {"folder outside the root",
         QStringLiteral("<FILENAME>out.txt</FILENAME><FSIZE>4</FSIZE><DESTPATH>%1</DESTPATH>").arg(outsideFolder), QString()},
        {"folder climbing out", QStringLiteral("<FILENAME>up.txt</FILENAME><FSIZE>4</FSIZE><DESTPATH>..\\..</DESTPATH>"),
         QString()},
        {"name that is only dots", QStringLiteral("<FILENAME>..</FILENAME><FSIZE>4</FSIZE>"), QString()},
        {"size above the limit", QStringLiteral("<FILENAME>huge.txt</FILENAME><FSIZE>5000</FSIZE>"), QString()},
        {"size 0", QStringLiteral("<FILENAME>empty.txt</FILENAME><FSIZE>0</FSIZE>"), QString()},
    };
    for (const Case &c : cases) {
        Peer peer([&](net::SocketConnection &s) {
            s.WriteRaw("<MSG>10</MSG>" + c.header.toUtf8() + "\r\nDATA");
            // Holds the connection open until the client leaves, so a refusal comes from the
            // header and not from a broken connection.
            s.WaitForData(2000);
        });
        net::TcpClient client;
        Connect(client, peer);
        TQorSendMessage receiver(&client, QStringLiteral("qortest"));
        receiver.MaxFileBytes = 1000;
        // Made beforehand, so the case with DESTPATH sub finds its folder there.
        QDir(receiver.PathTmpRev).mkdir(QStringLiteral("sub"));
        QString text;
        const bool result = receiver.GetFile(text, 2000);
        client.Disconnect();
        EXPECT_EQ(result, !c.expectedPath.isEmpty()) << c.name;
        if (!c.expectedPath.isEmpty())
            EXPECT_EQ(ReadFile(receiver.PathTmpRev + u'/' + c.expectedPath), QByteArray("DATA")) << c.name;
        EXPECT_TRUE(QDir(outsideFolder).isEmpty()) << c.name;
        // Two levels above PathTmpRev is where ..\..\evil and the climbing DESTPATH would land if
        // they were followed.
        const QString appFolder = QDir(receiver.PathTmpRev + QStringLiteral("/../..")).canonicalPath();
        EXPECT_FALSE(QFile::exists(appFolder + QStringLiteral("/evil"))) << c.name;
        EXPECT_FALSE(QFile::exists(appFolder + QStringLiteral("/up.txt"))) << c.name;
    }
}

TEST_F(QorSendMessage, ABroadcastSkipsTheUserLeftOutAndMarkedConnections)
{
    net::TcpServer server;
    TQorSendMessage serverRole(&server, QStringLiteral("qortest-server"));
    // Atomic because OnConnect counts on the server's side while the test thread polls it.
    std::atomic<int> attached{0};
    server.OnConnect = [&](net::SocketConnection &c) {
        // Each client names itself in its first line.
        c.SetReadTimeout(5000);
        const QByteArray name = c.ReadLine();
        auto data = std::make_shared<net::ConnectionData>();
        data->UserName = QString::fromUtf8(name);
        data->BroadcastMarker = name == "marked" ? 1 : 0;
        c.SetData(data);
        ++attached;
    };
    server.OnExecute = [](net::SocketConnection &c) { c.WaitForData(100); };
    server.Start();

    const char *names[] = {"anna", "BOB", "marked"};
    std::vector<std::unique_ptr<net::TcpClient>> clients;
    for (const char *name : names) {
        auto c = std::make_unique<net::TcpClient>();
        c->Port = server.DefaultPort;
        // Short, because two of the clients are expected to receive nothing and each has to wait
        // this time out.
        c->ReadTimeout = 300;
        c->Connect();
        c->WriteLine(name);
        clients.push_back(std::move(c));
    }
    // Waits up to 500 times 10 ms, 5 seconds in all. The broadcast needs every name and marker
    // registered first, or a client could be missed or wrongly included.
    for (int i = 0; i < 500 && attached < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(attached, 3);

    // The name left out is matched without regard to case: bob excludes BOB. The marked client is
    // skipped through its BroadcastMarker, so only anna gets the line.
    EXPECT_TRUE(serverRole.SendXNMMessage(5, QStringLiteral("hi"), true, QStringLiteral("bob"), false));
    EXPECT_NE(serverRole.FindSocket(QStringLiteral("ANNA")), 0);
    const QByteArray expected = "<MSG>5</MSG>hi<STRTREAM>0</STRTREAM>";
    EXPECT_EQ(clients[0]->ReadLine(), expected);
    EXPECT_THROW(clients[1]->ReadLine(), std::exception);
    EXPECT_THROW(clients[2]->ReadLine(), std::exception);

    // A file that cannot be read is reported to its one receiver.
    const auto anna = serverRole.FindSocketEx(QStringLiteral("anna"));
    ASSERT_TRUE(anna);
    // No bytes are sent, so the result is 0. The receiver gets code -2, which ends any wait for
    // the file instead of leaving it to time out.
    EXPECT_EQ(serverRole.SendFile(anna.get(), QStringLiteral("/no/such/file"), QString(), 10), 0);
    EXPECT_EQ(clients[0]->ReadLine(), QByteArray("<MSG>-2</MSG><STRTREAM>0</STRTREAM>"));
    for (auto &c : clients)
        c->Disconnect();
    server.Stop();
}

TEST_F(QorSendMessage, DestroyingTheClientRemovesItsFolders)
{
    QString socketFolder;
    {
        // The cast picks the client constructor, since a bare nullptr would fit the server one as
        // well. The folders are made without a connection.
        TQorSendMessage first(static_cast<net::TcpClient *>(nullptr), QStringLiteral("qortest"));
        socketFolder = first.PathTmpRev;
        ASSERT_FALSE(socketFolder.isEmpty());
        // A file left behind shows that the folder is removed with its contents. Being declared
        // after first, f is closed before first's destructor runs.
        QFile f(socketFolder + QStringLiteral("/left.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFile::exists(socketFolder));
    // The folder above goes too, but the one named after the application stays.
    EXPECT_FALSE(QFile::exists(QFileInfo(socketFolder).absolutePath()));
    EXPECT_TRUE(QFile::exists(m_config.filePath(QStringLiteral("qortest"))));
}

} // namespace
