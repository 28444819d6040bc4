/*
 * Fetches the list of banks as JSON over HTTP and turns it into rows for the caller. The answer
 * passes the size check, the network check and then the parser, and a failure in one of them
 * throws an error with a message for the user. The caller's list is replaced last, so a failed or
 * empty download leaves it as it was.
 */
#include "reports/engine/qrcode/QorBankListDownload.h"
#include "platform/core/QorError.h"
#include "reports/engine/qrcode/QorHttpGet.h"
#include "reports/engine/qrcode/QorJsonText.h"
#include "util/QorNetworkHost.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The list holds some sixty banks; anything near this size is not the list.
constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

// The text promises that the present list is kept, which holds because DownloadBankList assigns
// its result after the last throw.
QString malformedAnswer()
{
    return QStringLiteral("Dịch vụ danh sách ngân hàng trả lời không đúng dạng; danh sách ngân hàng đang có được giữ "
                          "nguyên.");
}

QString networkFailure(const TQorHttpAnswer &answer, const QString &host, int timeoutMs)
{
    switch (answer.Error) {
    // Qt can report an elapsed transfer timeout as a cancelled operation, so both codes get the
    // timeout text.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        // Whole seconds, at least 1: 15000 ms shows 15, and 500 ms shows 1 instead of 0.
        return QStringLiteral("Dịch vụ danh sách ngân hàng (%1) không trả lời sau %2 giây; danh sách ngân hàng đang có "
                              "được giữ nguyên.")
            .arg(host, QString::number(qMax(1, timeoutMs / 1000)));
    // For these codes the server did answer, so its HTTP status tells more than the error text.
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
    case QNetworkReply::UnknownContentError:
        return QStringLiteral("Dịch vụ danh sách ngân hàng (%1) báo lỗi %2; danh sách ngân hàng đang có được giữ nguyên.")
            .arg(host, QString::number(answer.HttpStatus));
    default:
        if (!IsInternetConnected())
            return QStringLiteral("Máy tính không có kết nối Internet nên không tải được danh sách ngân hàng.");
        return QStringLiteral("Không kết nối được tới dịch vụ danh sách ngân hàng (%1): %2.")
            .arg(host, answer.ErrorText);
    }
}

} // namespace

// One element that is not an object rejects the whole answer, so no partial list comes back. An
// empty array is accepted and gives an empty list.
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
        const auto text = [&item](const char *name) { return JsonMemberText(item, QLatin1String(name)); };
        // The values are matched by position, so their order must follow the fields of the list's
        // element type.
        banks.append({text("code"), text("shortName"), text("bin"), text("name"), text("swift_code"), text("logo")});
    }
    return banks;
}

int DownloadBankList(TQorBankList &list, const QString &host, int timeoutMs)
{
    const TQorHttpAnswer answer = HttpGet(host + QLatin1String("/v2/banks"), timeoutMs, maxAnswerBytes);
    // Tested before the network error, so an oversized answer is reported as malformed even if an
    // error is set too.
    if (answer.TooLarge)
        throw qor::Error(malformedAnswer());
    if (answer.Error != QNetworkReply::NoError)
        throw qor::Error(networkFailure(answer, host, timeoutMs));
    const TQorBankList banks = ParseBankList(answer.Body);
    if (!banks.isEmpty())
        list = banks;
    // A result of 0 tells the caller that the list was left unchanged.
    return int(banks.size());
}
