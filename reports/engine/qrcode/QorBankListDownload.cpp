#include "reports/engine/qrcode/QorBankListDownload.h"
#include "platform/core/QorError.h"
#include "util/QorNetworkHost.h"
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace {

// The list holds some sixty banks; anything near this size is not the list.
constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

QString malformedAnswer()
{
    return QStringLiteral("Dịch vụ danh sách ngân hàng trả lời không đúng dạng; danh sách ngân hàng đang có được giữ "
                          "nguyên.");
}

QString memberText(const QJsonObject &item, const char *name)
{
    const QJsonValue value = item.value(QLatin1String(name));
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return QString();
}

QString networkFailure(const QNetworkReply &reply, const QString &host, int timeoutMs)
{
    switch (reply.error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Dịch vụ danh sách ngân hàng (%1) không trả lời sau %2 giây; danh sách ngân hàng đang có "
                              "được giữ nguyên.")
            .arg(host)
            .arg(qMax(1, timeoutMs / 1000));
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
    case QNetworkReply::UnknownContentError:
        return QStringLiteral("Dịch vụ danh sách ngân hàng (%1) báo lỗi %2; danh sách ngân hàng đang có được giữ nguyên.")
            .arg(host)
            .arg(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    default:
        if (!IsInternetConnected())
            return QStringLiteral("Máy tính không có kết nối Internet nên không tải được danh sách ngân hàng.");
        return QStringLiteral("Không kết nối được tới dịch vụ danh sách ngân hàng (%1): %2.")
            .arg(host, reply.errorString());
    }
}

} // namespace

TQorBankList ParseBankList(const QByteArray &answer)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw qor::Error(malformedAnswer());
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isArray())
        throw qor::Error(malformedAnswer());
    TQorBankList banks;
    for (const QJsonValue &element : data.toArray()) {
        if (!element.isObject())
            throw qor::Error(malformedAnswer());
        const QJsonObject item = element.toObject();
        banks.append({memberText(item, "code"), memberText(item, "shortName"), memberText(item, "bin"),
                      memberText(item, "name"), memberText(item, "swift_code"), memberText(item, "logo")});
    }
    return banks;
}

int DownloadBankList(TQorBankList &list, const QString &host, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(host + QLatin1String("/v2/banks")));
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(0);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&reply, &tooLarge](qint64 received, qint64) {
                         if (received > maxAnswerBytes && !tooLarge) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (tooLarge)
        throw qor::Error(malformedAnswer());
    if (reply->error() != QNetworkReply::NoError)
        throw qor::Error(networkFailure(*reply, host, timeoutMs));
    const QByteArray answer = reply->readAll();
    if (answer.size() > maxAnswerBytes)
        throw qor::Error(malformedAnswer());
    const TQorBankList banks = ParseBankList(answer);
    if (!banks.isEmpty())
        list = banks;
    return int(banks.size());
}
