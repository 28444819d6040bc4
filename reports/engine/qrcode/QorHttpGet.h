#pragma once
// One HTTP GET that waits for its answer in a local event loop, within a time-out and up to a
// size; for the few small downloads of the QR codes (bank list, logos, pictures). Call it from a
// thread that has a Qt event dispatcher.
#include <QByteArray>
#include <QNetworkReply>
#include <QString>

struct TQorHttpAnswer
{
    QNetworkReply::NetworkError Error = QNetworkReply::NoError;
    QString ErrorText;
    int HttpStatus = 0;
    bool TooLarge = false;   // the answer grew past the limit and was cut off
    QByteArray Body;
};

TQorHttpAnswer HttpGet(const QString &url, int timeoutMs, qint64 maxBytes);
