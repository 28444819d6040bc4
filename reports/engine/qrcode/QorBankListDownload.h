#pragma once
// The current bank list from the public bank-list service.
#include "reports/engine/qrcode/QorNapasTypes.h"
#include <QUrl>

inline const QString BankListServiceHost = QStringLiteral("https://api.vietqr.io");
inline constexpr int BankListTimeoutMs = 15000;

// Asks the service (GET host + "/v2/banks") for its list and returns how many banks came back.
// A non-empty answer replaces the list; an empty one leaves it and gives 0. An answer that cannot
// be read as the service's list, a service that does not answer within the time-out and a network
// that cannot reach it throw qor::Error with a Vietnamese message, and the list stays as it was.
// Waits in a local event loop: call it from a thread that has a Qt event dispatcher.
int DownloadBankList(TQorBankList &list, const QString &host = BankListServiceHost,
                     int timeoutMs = BankListTimeoutMs);

// The banks of the service's answer; throws qor::Error when the text is not that answer.
TQorBankList ParseBankList(const QByteArray &answer);
