#pragma once
// The text of a NAPAS 247 payment QR code (VietQR): the EMV merchant-presented QR layout, items
// of tag, two-digit length and value, closed by a CRC-16 item. Every value in it is plain ASCII:
// Vietnamese text is reduced to its letters without marks before it enters.
#include "reports/engine/qrcode/QorNapasTypes.h"
#include <QByteArray>

// One item: tag, length (at least two digits), value. An empty value gives no item. The length is
// fixedLength when that is not 0, else the value's; a value longer than a positive maxLength is
// cut to it (and, without a fixed length, the length taken again).
QString MakeTLV(const QString &tag, const QString &value, int fixedLength = 0, int maxLength = 99);

// The merchant account information (value of item 38): the NAPAS network, the bank's BIN with
// the account, and the service code.
QString MakeNapasAccountInfo(const QString &bankBin, const QString &accountCode, bool isCardNumber);

// The transfer note on one line: CR LF becomes a blank, leading and trailing blanks and control
// characters go.
QString CleanNapasContent(const QString &text);

// CRC-16/CCITT-FALSE: polynomial 0x1021, start 0xFFFF, no reflection, no final XOR.
quint16 CalcCRC16(const QByteArray &bytes);

// The payload of the transfer. The bank is found by BIN, code or short name in the bank table;
// throws qor::Error "Account is incorrect." without an account (or with one too long for its
// item) and "BIN is incorrect." when no BIN is found.
QString GenNapas247Text(TQorNapas247Input input);

// The public QR-image service's host.
inline const QString QRImageServiceHost = QStringLiteral("https://img.vietqr.io");

// The link of the QR-image service's picture of this transfer; every value in it is URL-encoded.
QString GetQRImageLink(const TQorNapas247Input &input, TQorQRType type, const QString &host = QRImageServiceHost);
