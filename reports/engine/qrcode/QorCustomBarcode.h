#pragma once
// A QR code with its text, payment data and format, that renders itself into an image label.
// Payment data and format can come as JSON text from report templates and settings.
#include "reports/engine/qrcode/QorBarcodeDraw.h"
#include "reports/engine/qrcode/QorNapasPayload.h"
#include <QImage>
#include <QPointer>
#include <functional>

class QLabel;

// Barcode kinds a template may name; only QR codes are drawn, the others are kept and ignored.
enum TQorBarcodeType {
    bcCode_2_5_interleaved, bcCode_2_5_industrial, bcCode_2_5_matrix, bcCode39, bcCode39Extended, bcCode128,
    bcCode128A, bcCode128B, bcCode128C, bcCode93, bcCode93Extended, bcCodeMSI, bcCodePostNet, bcCodeCodabar,
    bcCodeEAN8, bcCodeEAN13, bcCodeUPC_A, bcCodeUPC_E0, bcCodeUPC_E1, bcCodeUPC_Supp2, bcCodeUPC_Supp5,
    bcCodeEAN128, bcCodeEAN128A, bcCodeEAN128B, bcCodeEAN128C, bcPDF417, bcDataMatrix, bcQRCode, bcNapas247,
    bcUnknown,
};

// Something that tells OnChange when one of its values changes. The callback belongs to the
// object: copying another object's values never takes over its callback.
class TQorChangeNotifier
{
public:
    std::function<void()> OnChange;

    TQorChangeNotifier() = default;
    TQorChangeNotifier(const TQorChangeNotifier &) {}
    TQorChangeNotifier &operator=(const TQorChangeNotifier &) { return *this; }
    virtual ~TQorChangeNotifier() = default;

protected:
    virtual void DoChange()
    {
        if (OnChange)
            OnChange();
    }

    // Stores the value and notifies, only when it differs.
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        DoChange();
    }
};

// How a QR picture looks. Setters notify OnChange only when the value changes.
class TQorBarcodeFormat : public TQorChangeNotifier
{
public:
    quint16 OutlineWidth() const { return FOutlineWidth; }
    quint16 OutlineWithMargin() const { return FOutlineWithMargin; }
    quint16 RoundCorner() const { return FRoundCorner; }
    std::uint32_t Color() const { return FColor; }
    const QString &PicturePath() const { return FPicturePath; }
    TQRCodeEncoding QRcodeEncoding() const { return FQRcodeEncoding; }
    const QImage &Picture() const { return FPicture; }   // the centre picture
    bool PictureChanged() const { return FPictureChanged; }

    void SetOutlineWidth(quint16 value) { change(FOutlineWidth, value); }
    void SetOutlineWithMargin(quint16 value) { change(FOutlineWithMargin, value); }
    void SetRoundCorner(quint16 value) { change(FRoundCorner, value); }
    void SetColor(std::uint32_t value) { change(FColor, value); }
    void SetPicturePath(const QString &value) { change(FPicturePath, value); }
    void SetQRcodeEncoding(TQRCodeEncoding value) { change(FQRcodeEncoding, value); }
    void SetPicture(const QImage &picture);
    void SetBankLogo(const QImage &logo);
    void SetBrandPic(const QImage &picture);

    // Plain fields, not notified.
    TQorQRType QRType = qrQr_only;
    QImage BankLogo;
    QImage BrandPic;
    bool VietQRAPI = false;   // fetch the picture from the QR-image service instead of drawing it
    QString PathRoot;         // relative picture paths are taken against it

    // Copies the look (not the encoding, the bank logo or the brand picture), then notifies once.
    void Assign(const TQorBarcodeFormat &source);
    // Options from JSON text (an object, or the first of an array), read lower-cased: "template",
    // "vietqrapi", "color", "outlinewithmargin", "outlinewidth", "roundcorner",
    // "centerpicturepath", "brandpicturepath". Set without notifying; false without an object.
    bool AssignFmt(const QString &json);

private:
    quint16 FOutlineWidth = 3;
    quint16 FOutlineWithMargin = 3;
    quint16 FRoundCorner = 10;
    std::uint32_t FColor = 0;
    QString FPicturePath;
    TQRCodeEncoding FQRcodeEncoding = qrAuto;
    QImage FPicture;
    bool FPictureChanged = false;
};

// The payment the code asks for. Setters notify OnChange only when the value changes.
class TQorNapas247Data : public TQorChangeNotifier
{
public:
    const QString &BankShortName() const { return FBankShortName; }
    const QString &AccountCode() const { return FAccountCode; }
    const QString &AccountName() const { return FAccountName; }
    const QString &Amount() const { return FAmount; }   // as text
    const QString &Content() const { return FContent; }
    bool IsCardNumber() const { return FIsCardNumber; }
    const QString &BankName() const { return FBankName; }
    const QString &CurrencyCode() const { return FCurrencyCode; }

    void SetBankShortName(const QString &v) { change(FBankShortName, v); }
    void SetAccountCode(const QString &v) { change(FAccountCode, v); }
    void SetAccountName(const QString &v) { change(FAccountName, v); }
    void SetAmount(const QString &v) { change(FAmount, v); }
    void SetContent(const QString &v) { change(FContent, v); }
    void SetIsCardNumber(bool v) { change(FIsCardNumber, v); }
    void SetBankName(const QString &v) { change(FBankName, v); }
    void SetCurrencyCode(const QString &v) { change(FCurrencyCode, v); }

    // Copies everything but the currency, then notifies once.
    void Assign(const TQorNapas247Data &source);

private:
    QString FBankShortName, FAccountCode, FAccountName, FAmount, FContent, FBankName, FCurrencyCode;
    bool FIsCardNumber = false;
};

// Renders again on every change when AutoUpdate is set, then tells OnChange.
class TQorCustomBarcode : public TQorChangeNotifier
{
public:
    TQorCustomBarcode();
    TQorCustomBarcode(const TQorCustomBarcode &) = delete;
    TQorCustomBarcode &operator=(const TQorCustomBarcode &) = delete;
    TQorBarcodeType BarcodeType = bcQRCode;
    bool AutoUpdate = false;
    bool ShowText = false;
    bool FixedStyle = true;              // draw a plain code, never the payment layout
    QPointer<QLabel> DispalyControl;     // the label the code is rendered into
    TQorBankInfo ActiveBankInfo;         // the bank last resolved
    QString QRImageHost;                 // the QR-image service asked when VietQRAPI is set

    const QString &Text() const { return FText; }
    void SetText(const QString &text) { change(FText, text); }
    bool IsNapas247() const { return FIsNapas247; }
    void SetIsNapas247(bool value) { change(FIsNapas247, value); }
    const QString &BarcodeTypeName() const { return FBarcodeTypeName; }
    void SetBarcodeTypeName(const QString &name);   // trimmed, upper-cased, "QR" read as "QRCODE"
    bool IsNapas247Data() const;

    TQorNapas247Data &BarcodeData() { return FInputData; }
    TQorBarcodeFormat &BarcodeFormat() { return FFormat; }

    // Payment data and format from JSON text; a text that is no JSON object is taken as the code's
    // ready text. False when the bank or the account is missing (the code then shows the text).
    bool AssignNapas247(const QString &json);

    virtual TQorNapas247Input GetNapas247Input();
    virtual void GetBarcodeInfo(TQorBarcodeInfo &info);
    // Renders into the bitmap; false when nothing could be drawn or fetched.
    virtual bool GetBarcode(const QRect &rect, QImage &bitmap);
    virtual void DoCreateBarcode();

protected:
    void DoChange() override;

private:
    void resolveBank();

    TQorNapas247Data FInputData;
    TQorBarcodeFormat FFormat;
    QString FText;
    bool FIsNapas247 = false;
    QString FBarcodeTypeName;
    bool FTextGenerated = false;   // Text came from AssignNapas247, not from the payment data
};
