/*
 * Sends and receives tagged messages and files over a client's connection or the connections of a
 * server. Sending turns a code and body into bytes and writes them to one connection, or to those
 * a filter accepts while the server's list is locked. For a file, Reception wraps the whole job,
 * Wait reads lines and blocks until the header comes, and ReceiveFile checks the header, picks the
 * folder and writes the bytes. The header has to come first, since its size tells where the file
 * ends in the stream.
 */
#include "util/QorSendMessage.h"

#include "platform/core/QorError.h"
#include "platform/net/SocketConnection.h"
#include "platform/net/TcpClient.h"
#include "platform/net/TcpServer.h"
#include "util/QorFiles.h"
#include "util/QorFilesDelete.h"
#include "util/QorNetwork.h"
#include "util/QorUtilsText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::atomic<bool> ConnectionLost{false};

namespace {

constexpr int kPassReadTimeout = 5;   // ms a pass of a wait gives a line to come
constexpr int kDrainWindow = 50;      // ms after a failed reception in which late data is dropped
constexpr qint64 kChunk = 64 * 1024;
// Begins the line that announces a counted block. Wait tests only how the line starts, so the mark
// is recognised with or without a size tag after it.
const QByteArray kBlockMark = "strstm";

// A name from the configuration or the peer as one folder name: no separator, no "..".
QString SafeFolderName(QString name)
{
    // Separators become underscores, so "a/b" gives the single folder "a_b" and not two levels.
    name.replace(u'/', u'_').replace(u'\\', u'_').replace(QChar(0), u'_');
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("_");
    return name;
}

// The last part of a file name sent by the peer (either separator); empty when nothing usable
// is left, so that no name can lead out of the folder it is written to.
QString BaseFileName(const QString &name)
{
    // Without a separator both searches give -1, and -1 + 1 = 0 keeps the whole name. With
    // "C:\data\x.pdf" the cut falls after the last backslash and leaves "x.pdf".
    const QString base = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    if (base.isEmpty() || base == u"." || base == u".." || base.contains(QChar(0)))
        return QString();
    return base;
}

bool IsInside(const QString &path, const QString &root)
{
    // The added slash keeps a neighbour with the same beginning out: "/a/bc" starts with "/a/b"
    // but not with "/a/b/". An empty root, which is what a folder that does not exist resolves to,
    // holds nothing.
    return !root.isEmpty() && (path == root || path.startsWith(root + u'/'));
}

QString MessageText(int code, const QString &body, bool asBlock)
{
    // Code 0 adds no tags, so the receiver finds a code only if the body brings its own MSG tag.
    if (code == 0)
        return body;
    return MakeTag(QStringLiteral("MSG"), code) + body + MakeTag(QStringLiteral("STRTREAM"), asBlock);
}

// The bytes of a message on the wire: one line, or the block mark and a counted UTF-16 block.
QByteArray MessageBytes(const net::StreamIO &io, int code, const QString &body, bool asBlock)
{
    const QString text = MessageText(code, body, asBlock);
    if (!asBlock)
        return text.toUtf8() + "\r\n";
    // The announcing line has the form StreamBytes uses, with nothing where the size tag would
    // stand. The text, tags included, follows as UTF-16, so line breaks in the body cannot be
    // taken for the end of a line.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    return kBlockMark + "\r\r\n" + io.CountedBytes(utf16.encode(text));
}

QByteArray StreamBytes(const net::StreamIO &io, const QByteArray &stream)
{
    // The SIZE tag is for the peer's information: Wait does not read it, and the count that
    // CountedBytes adds is what delimits the block.
    return kBlockMark + "\r" + MakeTag(QStringLiteral("SIZE"), stream.size()).toUtf8() + "\r\n"
           + io.CountedBytes(stream);
}

// Drops what comes within the drain window after a failed reception, so the next read starts
// on a fresh message.
void Drain(net::StreamIO &io)
{
    if (io.WaitForData(kDrainWindow))
        io.DiscardInput();
}

bool TakesBroadcast(const net::SocketConnection &c, qintptr leaveOutHandle)
{
    // A connection without user data takes no broadcast, nor does one whose marker is not 0. A
    // leaveOutHandle of -1 leaves nobody out, as an open socket has no negative handle.
    return c.Connected() && c.SocketHandle() != leaveOutHandle && c.Data() && c.Data()->BroadcastMarker == 0;
}

} // namespace

TQorSendMessage::TQorSendMessage(net::TcpClient *client, const QString &appName)
    : FTCPClient(client), FAppName(appName)
{
    static std::atomic<int> serial{0};
    const qintptr handle = client ? client->SocketHandle() : -1;
    // A client that has no socket yet gets a name of its own, so that two of them never share
    // (and remove) one folder.
    const QString socketName = handle >= 0 ? QString::number(handle)
                                           : QStringLiteral("new-%1-%2").arg(getpid()).arg(++serial);
    const QString host = client ? client->Host : QString();
    // The application and host names are cleaned one by one before they are joined, so the slashes
    // between them are the only ones that make levels.
    PathTmpRev = GetAppDataSubFolder(SafeFolderName(appName) + u'/' + SafeFolderName(host) + u'/' + socketName);
    AllowedRoot = PathTmpRev;
}

TQorSendMessage::TQorSendMessage(net::TcpServer *server, const QString &appName)
    : FTCPServer(server), FIsServer(true), FAppName(appName)
{
    PathTmp = GetAppDataSubFolder(SafeFolderName(appName) + u'/' + QString::number(server ? server->DefaultPort : 0));
    PathTmpRev = PathTmp;
    AllowedRoot = PathTmpRev;
}

TQorSendMessage::~TQorSendMessage()
{
    if (!AutoClearTmpFiles)
        return;
    // A client removes whatever PathTmpRev names at this moment, with all its contents. An owner
    // that points it at a folder worth keeping must clear AutoClearTmpFiles first. A server
    // removes PathTmp, so a changed PathTmpRev does not matter there.
    const QString folder = FIsServer ? PathTmp : PathTmpRev;
    if (folder.isEmpty())
        return;
    DelTree(folder);
    if (!FIsServer) {
        // Connections to the same host have their folders side by side under it, so the host's
        // folder goes only once the last of them is gone.
        const QString hostFolder = QFileInfo(folder).absolutePath();
        if (IsDirectoryEmpty(hostFolder))
            QDir().rmdir(hostFolder);
    }
}

// ---- Sending messages ----

bool TQorSendMessage::ClientSendXNMMessage(net::TcpClient *client, int code, const QString &body, bool asBlock)
{
    if (!client)
        return false;
    if (!client->Connected())
        client->Connect();
    // Asked again because Connect may return without a connection; nothing is written then.
    if (!client->Connected())
        return false;
    client->WriteRaw(MessageBytes(*client, code, body, asBlock));
    return true;
}

TQorSendMessage::BroadcastCount TQorSendMessage::Broadcast(
    const std::function<bool(const net::SocketConnection &)> &takes, int code, const QString &body, bool asBlock)
{
    // One connection that fails is skipped; the others still get the message.
    BroadcastCount count;
    // The list object lives until the return, so the writes below run with the list locked. A slow
    // peer therefore holds up whoever else needs the list.
    const auto list = FTCPServer->LockList();
    for (const auto &c : list.connections()) {
        if (!takes(*c))
            continue;
        try {
            // The bytes are built anew for each connection because CountedBytes belongs to the
            // connection that sends them.
            c->WriteRaw(MessageBytes(*c, code, body, asBlock));
            ++count.sent;
        } catch (const std::exception &) {
            ++count.failed;
        }
    }
    return count;
}

bool TQorSendMessage::SendXNMMessage(int code, const QString &body, bool toAll, qintptr leaveOutHandle, bool asBlock)
{
    try {
        if (!FTCPServer || !FTCPServer->Active())
            return ClientSendXNMMessage(FTCPClient, code, body, asBlock);
        const auto takes = [leaveOutHandle](const net::SocketConnection &c) { return TakesBroadcast(c, leaveOutHandle); };
        // Success means that no write failed: 3 sent and 1 failed is false. When no connection
        // qualifies, nothing fails and the answer is true.
        return toAll && Broadcast(takes, code, body, asBlock).failed == 0;
    } catch (const std::exception &) {
        return false;
    }
}

bool TQorSendMessage::SendXNMMessage(int code, const QString &body, bool toAll, const QString &leaveOutUser,
                                     bool asBlock)
{
    try {
        if (!FTCPServer || !FTCPServer->Active())
            return ClientSendXNMMessage(FTCPClient, code, body, asBlock);
        // The -1 switches off the test by handle, leaving the user's name to decide. All
        // connections of that user are passed over, not just one.
        const auto takes = [&leaveOutUser](const net::SocketConnection &c) {
            return TakesBroadcast(c, -1) && !SameTextAscii(c.Data()->UserName, leaveOutUser);
        };
        // One delivery is enough here: 3 sent and 1 failed is true, unlike in the variant with a
        // handle.
        return toAll && Broadcast(takes, code, body, asBlock).sent > 0;
    } catch (const std::exception &) {
        return false;
    }
}

bool TQorSendMessage::SendXNMMessage(net::SocketConnection *connection, int code, const QString &body, bool asBlock)
{
    try {
        if (!connection || !connection->Connected())
            return false;
        connection->WriteRaw(MessageBytes(*connection, code, body, asBlock));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TQorSendMessage::SendXNMMessage(const QByteArray &stream, bool toAll, qintptr leaveOutHandle)
{
    try {
        if (!FTCPServer || !FTCPServer->Active()) {
            if (!FTCPClient)
                return false;
            if (!FTCPClient->Connected())
                FTCPClient->Connect();
            FTCPClient->WriteRaw(StreamBytes(*FTCPClient, stream));
            return true;
        }
        if (!toAll)
            return false;
        // Here the writes share the one outer handler: the first that fails ends the loop, the
        // connections after it get nothing, and the answer is false.
        const auto list = FTCPServer->LockList();
        for (const auto &c : list.connections())
            if (TakesBroadcast(*c, leaveOutHandle))
                c->WriteRaw(StreamBytes(*c, stream));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// ---- Reading messages ----

int TQorSendMessage::GetMessage(const QString &text)
{
    QString value = GetTagValue(text, QStringLiteral("MSG"), QString());
    if (value.isEmpty())
        return xnmNoMessage;
    bool ok = false;
    const int code = value.toInt(&ok);
    // Within Wait this error is not taken for a silent pass: it ends the wait and sets
    // ConnectionLost.
    if (!ok)
        throw qor::Error(QStringLiteral("\"%1\" không phải là một số nguyên hợp lệ.").arg(value));
    return code;
}

QByteArray TQorSendMessage::GetStream(net::StreamIO &io) const
{
    // The limit is passed on with the read, so a peer's count cannot ask for a block of any size.
    return io.ReadStream(MaxMessageBytes);
}

QString TQorSendMessage::StreamToString(const QByteArray &stream)
{
    QStringDecoder utf16(QStringConverter::Utf16LE);
    return utf16.decode(stream);
}

int TQorSendMessage::MsgFromXML(QWidget *, const QString &)
{
    return 0;
}

bool TQorSendMessage::Wait(net::StreamIO &io, bool serverForm, int &code, QString &text, int awaited, int passes,
                           int timeout)
{
    // The text links one pass to the next: a line with the block mark makes the following pass
    // read the block. The code is tested before anything is read, so the caller must start with a
    // value other than the awaited one, 14 or -2; Receive and DownloadFile start with 0.
    text.clear();
    const int savedTimeout = io.GetReadTimeout();
    // What is counted is passes, not time. With 200 passes and a silent peer the wait lasts about
    // 200 * 5 ms = 1 s, while lines that arrive quickly use the passes up sooner.
    int counter = passes;
    ConnectionLost = false;
    try {
        while (!ConnectionLost && code != awaited && code != xnmShowMessage && code != xnmTransferFailed
               && (counter > 0 || timeout == -1)) {
            // The server form asks before each read; the client form notices a closed connection
            // when a read fails.
            if (serverForm && !io.Connected()) {
                ConnectionLost = true;
                break;
            }
            if (text.startsWith(QLatin1String(kBlockMark))) {
                // The block that the mark announced: its message is looked at before any
                // further line is read, so a message sent as a block can be awaited.
                io.SetReadTimeout(timeout);
                // This read uses the caller's time-out, as a long block needs more than one short
                // pass. An error here goes to the outer handler and ends the wait, since a block
                // broken off midway leaves no known place to go on reading.
                text = StreamToString(GetStream(io));
                code = GetMessage(text);
            } else {
                io.SetReadTimeout(kPassReadTimeout);
                try {
                    text = QString::fromUtf8(io.ReadLine());
                } catch (const qor::Error &) {
                    // A read error with the connection still up counts as silence and costs one
                    // pass; with the connection gone it ends the wait.
                    if (!io.Connected()) {
                        ConnectionLost = true;
                        break;
                    }
                    text.clear();   // nothing came within the pass
                }
                // The code is set anew in each pass. Silence, a line without a MSG tag and the
                // block mark itself all give -1, so an earlier code does not survive them.
                code = GetMessage(text);
            }
            --counter;
            // Keeps the client's windows alive during a long wait. Event handlers run inside this
            // call, so they must not read from the same connection or destroy this object.
            if (!serverForm)
                QCoreApplication::processEvents();
        }
    } catch (const std::exception &) {
        ConnectionLost = true;
    }
    // Reached on success, loss and error alike, so the short pass time-out does not stay on the
    // connection.
    io.SetReadTimeout(savedTimeout);
    return code == awaited;
}

bool TQorSendMessage::WaitForMessage(int &code, QString &text, int awaited, int passes, int timeout)
{
    if (!FTCPClient)
        return false;
    return Wait(*FTCPClient, false, code, text, awaited, passes, timeout);
}

bool TQorSendMessage::WaitForMessage(net::SocketConnection *connection, int &code, QString &text, int awaited,
                                     int passes, int timeout)
{
    if (!connection)
        return false;
    return Wait(*connection, true, code, text, awaited, passes, timeout);
}

// ---- Receiving files ----

QString TQorSendMessage::DestinationFolder(const QString &header, bool honourDestPath) const
{
    // canonicalFilePath gives an empty string for a path that does not exist, so a missing root or
    // target is refused here and not created.
    const QString root = QFileInfo(AllowedRoot).canonicalFilePath();
    QString folder = PathTmpRev;
    const QString destPath = honourDestPath ? GetTagValue(header, QStringLiteral("DESTPATH"), QString()) : QString();
    if (!destPath.isEmpty()) {
        // A relative path counts from AllowedRoot, an absolute one stands as it is; both must pass
        // the test below. With the root "/r", "sub\..\..\x" becomes "/r/sub/../../x", resolves to
        // "/x" and is refused.
        QString path = QString(destPath).replace(u'\\', u'/');
        folder = QDir::isAbsolutePath(path) ? path : AllowedRoot + u'/' + path;
    }
    // Links resolved, ".." taken out: the folder must lie inside the root as it really is.
    const QString real = QFileInfo(folder).canonicalFilePath();
    return IsInside(real, root) ? real : QString();
}

bool TQorSendMessage::ReceiveFile(net::StreamIO &io, const QString &header, bool honourDestPath, bool withProgress)
{
    const QString folder = DestinationFolder(header, honourDestPath);
    const QString name = BaseFileName(GetTagValue(header, QStringLiteral("FILENAME"), QString()));
    // Returning here leaves the announced bytes unread on the connection; the drain in Reception
    // deals with those that come soon after.
    if (folder.isEmpty() || name.isEmpty())
        return false;
    const QString fsize = GetTagValue(header, QStringLiteral("FSIZE"), QStringLiteral("0"));
    bool ok = false;
    const qint64 size = fsize.toLongLong(&ok);
    if (!ok)
        throw qor::Error(QStringLiteral("\"%1\" không phải là một số nguyên hợp lệ.").arg(fsize));
    // A header without FSIZE counts as size 0 and is refused, as is an empty file. A file of
    // exactly MaxFileBytes is accepted.
    if (size <= 0 || size > MaxFileBytes)
        return false;
    const QString path = folder + u'/' + name;
    const QByteArray native = QFile::encodeName(path);
    // An existing file (or a link in its place) is removed, never followed.
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        return false;
    // O_EXCL makes the open fail if something took the name again after the unlink, and 0600 keeps
    // the file to the user of the process.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile file;
    // The file object takes over the descriptor and closes it, also when an error leaves the
    // method early.
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    qint64 received = 0;
    if (withProgress && OnWorkBegin)
        OnWorkBegin(wmRead, size);
    try {
        while (received < size) {
            // Never asks for more than is still missing, so the next message stays in the stream.
            // Of 100000 bytes, a first read of 65536 leaves at most 34464 for the next.
            const QByteArray chunk = io.ReadSome(qMin(kChunk, size - received));
            if (file.write(chunk) != chunk.size())
                throw qor::Error(QStringLiteral("Không ghi được tệp %1.").arg(name));
            received += chunk.size();
            if (withProgress && OnWork)
                OnWork(wmRead, received);
        }
    } catch (const std::exception &) {
        // The error goes no further: the count of received bytes decides below. After a failed
        // write the connection may still be up, and then it is not reported as lost.
        if (!io.Connected())
            ConnectionLost = true;
    }
    // Also called after a failed transfer, so a progress display opened by OnWorkBegin gets
    // closed.
    if (withProgress && OnWorkEnd)
        OnWorkEnd(wmRead);
    file.close();
    if (received == size)
        return true;
    // A file that did not arrive whole is no file: nothing half-written is left to be taken
    // for the real one.
    QFile::remove(path);
    return false;
}

bool TQorSendMessage::Reception(net::StreamIO &io, const std::function<bool()> &receive)
{
    // The earlier value is put back instead of false, so a reception started inside another does
    // not clear the flag for the outer one.
    const bool previousStopRead = StopRead;
    StopRead = true;
    ConnectionLost = false;
    const int savedTimeout = io.GetReadTimeout();
    bool result = false;
    try {
        result = receive();
    } catch (const std::exception &) {
        // An exception becomes a plain failure here, so the clean-up below runs in either case.
        result = false;
    }
    StopRead = previousStopRead;
    io.SetReadTimeout(savedTimeout);
    if (!result && io.Connected())
        Drain(io);
    return result;
}

bool TQorSendMessage::Receive(net::StreamIO &io, bool serverForm, QString &text, int timeout)
{
    return Reception(io, [&] {
        int code = 0;
        // The time-out serves as the number of passes as well: 1000 allows 1000 passes of up to 5
        // ms, about 5 s of silence.
        if (!Wait(io, serverForm, code, text, xnmFileHeader, timeout, timeout))
            return false;
        // Wait has put the old time-out back, so the one for the file's bytes is set here;
        // Reception restores the old one at the end.
        io.SetReadTimeout(timeout);
        return ReceiveFile(io, text, true, false);
    });
}

bool TQorSendMessage::GetFile(QString &text, int timeout)
{
    return FTCPClient && Receive(*FTCPClient, false, text, timeout);
}

bool TQorSendMessage::GetFile(net::SocketConnection *connection, QString &text, int timeout)
{
    return connection && Receive(*connection, true, text, timeout);
}

bool TQorSendMessage::DownloadFile(QString &text, int requestCode, int awaited, const QString &body, int timeout,
                                   bool withProgress)
{
    if (!FTCPClient)
        return false;
    net::TcpClient &io = *FTCPClient;
    return Reception(io, [&] {
        // In the client role there is no server, so this goes out through the client although
        // toAll is false.
        SendXNMMessage(requestCode, body, false, qintptr(-1), true);
        int code = 0;
        if (!Wait(io, false, code, text, awaited, timeout, timeout)) {
            // The peer may answer with a message for the user in place of the file; any other end
            // of the wait is just a failure.
            if (code == xnmShowMessage)
                MsgFromXML(QApplication::activeWindow(), text);
            return false;
        }
        io.SetReadTimeout(timeout);
        // The first false ignores a DESTPATH in the answer: a requested file goes to PathTmpRev.
        return ReceiveFile(io, text, false, withProgress) && !ConnectionLost;
    });
}

// ---- Sending files ----

void TQorSendMessage::SendBytesWithEvents(net::StreamIO &io, const QByteArray &header, const QByteArray &content)
{
    if (OnWorkBegin)
        OnWorkBegin(wmWrite, content.size());
    // One write: a connection that another thread also writes to gets the file whole.
    io.WriteRaw(header + content);
    // As there is a single write, progress is reported once, with the full size.
    if (OnWork)
        OnWork(wmWrite, content.size());
    if (OnWorkEnd)
        OnWorkEnd(wmWrite);
}

QByteArray TQorSendMessage::FileBytes(const QString &fileName, const QString &extra, int fileCode,
                                      QByteArray &header) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw qor::Error(QStringLiteral("Không mở được tệp %1 (%2).").arg(fileName, file.errorString()));
    // The whole file is held in memory, and FSIZE is taken from the bytes read, so the announced
    // size matches what is sent even if the file changes on disk meanwhile.
    const QByteArray content = file.readAll();
    // FNAME carries the path as the caller gave it; FILENAME, the one ReceiveFile looks at, only
    // its last part. The extra text, where a DESTPATH can be added, must hold no line break,
    // because the header is one line.
    const QString line = MakeTag(QStringLiteral("MSG"), fileCode) + MakeTag(QStringLiteral("FNAME"), fileName)
                         + MakeTag(QStringLiteral("FILENAME"), QFileInfo(fileName).fileName())
                         + MakeTag(QStringLiteral("FSIZE"), content.size()) + extra;
    header = line.toUtf8() + "\r\n";
    return content;
}

qint64 TQorSendMessage::SendFile(const QString &fileName, const QString &extra, int fileCode, bool toAll,
                                 qintptr leaveOutHandle)
{
    QByteArray header;
    // Read before any connection is touched, so an unreadable file raises its error with nothing
    // sent.
    const QByteArray content = FileBytes(fileName, extra, fileCode, header);
    if (!toAll) {
        if (!FTCPClient)
            throw qor::Error(QStringLiteral("Chưa kết nối tới máy chủ ứng dụng."));
        SendBytesWithEvents(*FTCPClient, header, content);
        return content.size();
    }
    if (!FTCPServer)
        throw qor::Error(QStringLiteral("Chưa khởi động máy chủ TCP."));
    const auto list = FTCPServer->LockList();
    // BroadcastMarker plays no part here, unlike with messages. Work events come once per
    // connection, so three receivers mean three rounds from begin to end. A write that fails ends
    // the loop by its exception.
    for (const auto &c : list.connections())
        if (c->Connected() && c->SocketHandle() != leaveOutHandle)
            SendBytesWithEvents(*c, header, content);
    return content.size();
}

qint64 TQorSendMessage::SendFile(net::SocketConnection *connection, const QString &fileName, const QString &extra,
                                 int fileCode)
{
    if (!connection)
        return 0;
    try {
        QByteArray header;
        const QByteArray content = FileBytes(fileName, extra, fileCode, header);
        SendBytesWithEvents(*connection, header, content);
        return content.size();
    } catch (const std::exception &) {
        // Code -2 ends the peer's wait at once, which would otherwise go on until its passes run
        // out.
        SendXNMMessage(connection, xnmTransferFailed, QString(), false);
        return 0;
    }
}

// ---- Finding connections ----

qintptr TQorSendMessage::FindSocket(const QString &userName)
{
    const auto c = FindSocketEx(userName);
    return c ? c->SocketHandle() : 0;
}

std::shared_ptr<net::SocketConnection> TQorSendMessage::FindSocket(qintptr handle, qintptr leaveOutHandle)
{
    if (!FTCPServer)
        return nullptr;
    // The shared pointer returned keeps the connection object alive after the list is unlocked,
    // though the connection itself may close at any time.
    const auto list = FTCPServer->LockList();
    for (const auto &c : list.connections())
        if (c->SocketHandle() == handle && handle != leaveOutHandle && c->Connected())
            return c;
    return nullptr;
}

std::shared_ptr<net::SocketConnection> TQorSendMessage::FindSocketEx(const QString &userName)
{
    if (!FTCPServer)
        return nullptr;
    const auto list = FTCPServer->LockList();
    // Does not ask whether the connection is still up, unlike the searches by handle and by group;
    // a caller that wants to write should check.
    for (const auto &c : list.connections())
        if (c->Data() && SameTextAscii(c->Data()->UserName, userName))
            return c;
    return nullptr;
}

bool TQorSendMessage::FindSocketByGroup(int groupID, std::shared_ptr<net::SocketConnection> &connection)
{
    // Cleared first, so after a failed search the caller does not hold the connection of an
    // earlier one.
    connection = nullptr;
    if (!FTCPServer)
        return false;
    const auto list = FTCPServer->LockList();
    for (const auto &c : list.connections())
        if (c->Data() && c->Data()->GroupID == groupID && c->Connected()) {
            connection = c;
            return true;
        }
    return false;
}
