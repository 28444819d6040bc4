#pragma once
// Numbered text messages and files over TCP, in a client role (one connection to a server) or a
// server role (the connections of a TcpServer, addressed one by one, by user, by group or all at
// once). A message carries its code in a MSG tag and travels as one text line (UTF-8), or as a
// counted block of UTF-16 text when it may hold line breaks. A file travels as a header line
// with its name and size, then its bytes.
//
// The peer is not trusted: a received file keeps only its base name and is written only inside
// AllowedRoot; messages and files above their limits are refused; a file that does not arrive
// whole is a failure and leaves nothing behind. The object owns neither the client nor the
// server.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace net {
class SocketConnection;
class StreamIO;
class TcpClient;
class TcpServer;
} // namespace net

// Message codes with a fixed meaning.
enum : int {
    xnmNoMessage = -1,        // the text holds no (or an empty) MSG tag
    xnmTransferFailed = -2,   // a file transfer failed; ends every wait
    xnmFileHeader = 10,       // the header line of a file
    xnmShowMessage = 14,      // a message for the user; ends every wait
};

enum TWorkMode { wmRead, wmWrite };
using TWorkBeginEvent = std::function<void(TWorkMode mode, qint64 expectedBytes)>;
using TWorkEndEvent = std::function<void(TWorkMode mode)>;
using TWorkEvent = std::function<void(TWorkMode mode, qint64 bytesSoFar)>;

// Set when a wait finds its connection closed or ends by an error; reset at the start of every
// wait and every file reception. Shared by all objects.
extern std::atomic<bool> ConnectionLost;

class TQorSendMessage
{
public:
    // Client role: received files go to <roaming application data>/<appName>/<host>/<socket>.
    TQorSendMessage(net::TcpClient *client, const QString &appName);
    // Server role: the temporary folder is <roaming application data>/<appName>/<port>.
    TQorSendMessage(net::TcpServer *server, const QString &appName);
    // Removes the temporary folder when AutoClearTmpFiles is set.
    ~TQorSendMessage();
    TQorSendMessage(const TQorSendMessage &) = delete;
    TQorSendMessage &operator=(const TQorSendMessage &) = delete;

    bool IsServer() const { return FIsServer; }

    TWorkBeginEvent OnWorkBegin;
    TWorkEndEvent OnWorkEnd;
    TWorkEvent OnWork;
    // Set while a file is read from the connection, for an owner that polls the connection
    // itself and must stay off it meanwhile; the object never reads it.
    bool StopRead = false;
    QWidget *frmWaiting = nullptr;   // kept for the owner; not used here
    QString PathTmpRev;              // where received files go
    QString PathTmp;                 // the server role's temporary folder; empty for a client
    bool AutoClearTmpFiles = true;

    // The only folder (with its sub-folders) a received file may be written to; a DESTPATH
    // that leads elsewhere is refused. The constructors set it to PathTmpRev.
    QString AllowedRoot;
    qint64 MaxMessageBytes = 64LL << 20;   // longest counted block accepted
    qint64 MaxFileBytes = 2LL << 30;       // largest file accepted

    // Client role (or a server that is not active): sends through the client, connecting it
    // first when needed. Server role: only with toAll, to every connection but the one left out
    // and those that take no broadcasts. False when nothing went out or a send failed.
    bool SendXNMMessage(int code, const QString &body, bool toAll, qintptr leaveOutHandle, bool asBlock);
    // A stream as a counted block with its size announced.
    bool SendXNMMessage(const QByteArray &stream, bool toAll, qintptr leaveOutHandle);
    // As the first, but a broadcast leaves out the connections of one user (ASCII letters
    // compared without regard to case) and is true when at least one connection got it.
    bool SendXNMMessage(int code, const QString &body, bool toAll, const QString &leaveOutUser, bool asBlock);
    // To one connection of the server; true when sent.
    bool SendXNMMessage(net::SocketConnection *connection, int code, const QString &body, bool asBlock);
    // Sends through the given client; errors reach the caller.
    static bool ClientSendXNMMessage(net::TcpClient *client, int code, const QString &body, bool asBlock);

    // Reads messages until one with the awaited code, 14 or -2 comes, the connection is lost, or
    // the passes (each waits up to 5 ms for a line; -1 as time-out: no limit) are used up. The
    // code and text hold the last message read; true when it is the awaited one.
    bool WaitForMessage(int &code, QString &text, int awaited, int passes, int timeout);
    bool WaitForMessage(net::SocketConnection *connection, int &code, QString &text, int awaited,
                        int passes, int timeout);

    // Waits for a file header (code 10) and receives the file into its DESTPATH (inside
    // AllowedRoot) or PathTmpRev. True only when the whole file arrived.
    bool GetFile(QString &text, int timeout);
    bool GetFile(net::SocketConnection *connection, QString &text, int timeout);
    // Sends the request as a block, waits for the awaited code and receives the file it
    // announces into PathTmpRev. True only when the whole file arrived.
    bool DownloadFile(QString &text, int requestCode, int awaited, const QString &body, int timeout,
                      bool withProgress);

    // Sends the header line and the file's bytes: through the client, or with toAll to every
    // connection of the server but the one left out. Answers the file's size; errors (a file
    // that cannot be read, a broken connection) reach the caller.
    qint64 SendFile(const QString &fileName, const QString &extra, int fileCode, bool toAll,
                    qintptr leaveOutHandle);
    // To one connection; on any error the connection gets message -2 and the answer is 0.
    qint64 SendFile(net::SocketConnection *connection, const QString &fileName, const QString &extra,
                    int fileCode);

    // The code in the first MSG tag; -1 when there is none or it is empty. Raises qor::Error
    // when it is no integer.
    static int GetMessage(const QString &text);
    // A counted block from the connection; raises above MaxMessageBytes.
    QByteArray GetStream(net::StreamIO &io) const;
    // The block's bytes as UTF-16 text.
    static QString StreamToString(const QByteArray &stream);
    // The hook for showing the text of message 14 to the user; shows nothing.
    int MsgFromXML(QWidget *parent, const QString &text);

    // Socket handle of the first connection of the user; 0 when none.
    qintptr FindSocket(const QString &userName);
    // The connected connection with the handle, unless it is the one left out.
    std::shared_ptr<net::SocketConnection> FindSocket(qintptr handle, qintptr leaveOutHandle);
    std::shared_ptr<net::SocketConnection> FindSocketEx(const QString &userName);
    bool FindSocketByGroup(int groupID, std::shared_ptr<net::SocketConnection> &connection);

private:
    struct BroadcastCount
    {
        int sent = 0;
        int failed = 0;
    };
    BroadcastCount Broadcast(const std::function<bool(const net::SocketConnection &)> &takes, int code,
                             const QString &body, bool asBlock);
    bool Wait(net::StreamIO &io, bool serverForm, int &code, QString &text, int awaited, int passes,
              int timeout);
    // Runs a file reception: StopRead set meanwhile, the read time-out put back afterwards, and
    // what comes late after a failure dropped.
    bool Reception(net::StreamIO &io, const std::function<bool()> &receive);
    bool Receive(net::StreamIO &io, bool serverForm, QString &text, int timeout);
    // Writes the file the header announces; true only when all its bytes arrived.
    bool ReceiveFile(net::StreamIO &io, const QString &header, bool honourDestPath, bool withProgress);
    QString DestinationFolder(const QString &header, bool honourDestPath) const;
    QByteArray FileBytes(const QString &fileName, const QString &extra, int fileCode, QByteArray &header) const;
    void SendBytesWithEvents(net::StreamIO &io, const QByteArray &header, const QByteArray &content);

    net::TcpClient *FTCPClient = nullptr;
    net::TcpServer *FTCPServer = nullptr;
    bool FIsServer = false;
    QString FAppName;
};
