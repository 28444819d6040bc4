#pragma once
// The data of a NAPAS 247 (VietQR) bank transfer and of the banks it can go to.
#include <QList>
#include <QString>

// One transfer request. Passed by value: the payload builder fills its gaps on a copy.
struct TQorNapas247Input
{
    QString BankShortName;
    QString BankCode;
    QString BankBin;        // 6-digit bank identification number
    QString BankName;
    QString AccountCode;
    QString CurrCode;       // letter code, VND
    QString CurrCodeNum;    // ISO 4217 number as text, 704
    QString CountryCode;    // two letters, VN
    double Amount = 0;
    QString Owner;          // the account holder's name
    QString Content;        // the transfer note
    bool IsCardNumber = false;   // AccountCode is a card number, not an account number
};

struct TQorBankInfo
{
    QString code;
    QString shortName;
    QString bin;
    QString name;
    QString swiftCode;
    QString UrlLogo;

    bool operator==(const TQorBankInfo &) const = default;
};
using TQorBankList = QList<TQorBankInfo>;

// The layouts of a payment QR picture.
enum TQorQRType { qrQr_only, qrCompact, qrCompact2, qrPrint };

// "qr_only", "compact", "compact2", "print": the layout's word in image links and JSON options.
QString QRTypeTemplate(TQorQRType type);
// The layout a word names, compared without regard to case; qrQr_only for any other word.
TQorQRType QRTypeFromTemplate(const QString &word);

// "QRIBFTTA" for a transfer to an account, "QRIBFTTC" to a card.
QString NapasServiceCode(bool isCardNumber);
