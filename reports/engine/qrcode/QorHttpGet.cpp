/*
 * Fetches one address and blocks in a local event loop until the reply has finished, then copies
 * error, status and body into the answer.
 */
#include "reports/engine/qrcode/QorHttpGet.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <memory>

TQorHttpAnswer HttpGet(const QString &url, int timeoutMs, qint64 maxBytes)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    TQorHttpAnswer answer;
    // The limit is checked while data arrives, so an oversized download stops early. The flag is
    // set before abort, which itself ends the reply with an error.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&reply, &answer, maxBytes](qint64 received, qint64) {
                         if (received > maxBytes && !answer.TooLarge) {
                             answer.TooLarge = true;
                             reply->abort();
                         }
                     });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit its signal again, and the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    answer.Error = reply->error();
    answer.ErrorText = reply->errorString();
    answer.HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!answer.TooLarge && answer.Error == QNetworkReply::NoError) {
        answer.Body = reply->readAll();
        // Checks the complete body once more, whatever progress was reported.
        answer.TooLarge = answer.Body.size() > maxBytes;
    }
    return answer;
}
