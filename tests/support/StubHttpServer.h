#pragma once
// A small HTTP server on loopback in the test's own process, so that downloads are tested without
// the Internet: it answers every request with one fixed answer, or never, and keeps the requests.
#include <QTcpServer>
#include <QTcpSocket>

namespace qortest {

class StubHttpServer
{
public:
    explicit StubHttpServer(QByteArray answer) : answer(std::move(answer))
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n") || this->answer.isEmpty())
                        return;
                    socket->write(this->answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    static QByteArray answerWith(const QByteArray &contentType, const QByteArray &body,
                                 const QByteArray &status = "200 OK")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray json(const QByteArray &body, const QByteArray &status = "200 OK")
    {
        return answerWith("application/json", body, status);
    }

    QTcpServer server;
    QByteArray answer;   // empty: never answer
    QByteArray request;
};

} // namespace qortest
