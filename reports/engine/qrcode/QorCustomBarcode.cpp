/*
 * Turns payment data and format settings into a QR picture and shows it in a label. AssignNapas247
 * reads both from JSON, and resolveBank completes the bank from the built-in table. GetBarcodeInfo
 * then gathers everything for one drawing and generates the payment text, GetBarcode draws it or
 * fetches the service's picture, and DoCreateBarcode hands the result to the label. Changes in the
 * data or the format come back through DoChange, which redraws while AutoUpdate is on.
 */
#include "reports/engine/qrcode/QorCustomBarcode.h"
#include "controls/QorStripDiacritics.h"
#include "reports/engine/qrcode/QorBankTables.h"
#include "reports/engine/qrcode/QorJsonText.h"
#include "reports/engine/qrcode/QorNapasPayload.h"
#include "reports/engine/qrcode/QorQRPictures.h"
#include "util/QorDpi.h"
#include "util/QorFormat.h"
#include "util/QorUtilsNumbers.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <cmath>

namespace {

// The JSON object of a text: the object itself, or the first element of an array.
std::optional<QJsonObject> jsonObject(const QString &text)
{
    // Text that is not JSON gives a null document, which is neither object nor array and so ends
    // in nullopt.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isObject())
        return document.object();
    if (document.isArray() && !document.array().isEmpty() && document.array().first().isObject())
        return document.array().first().toObject();
    return std::nullopt;
}

// Only "true" and "yes" count, in any case and with blanks around them; "1" is a no.
bool isYes(const QString &text)
{
    const QString word = text.trimmed().toLower();
    return word == QLatin1String("true") || word == QLatin1String("yes");
}

// A number with "." as decimal separator, cut to a whole value; the default when it is none.
qint64 wholeNumber(const QString &text, qint64 defaultValue)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? qint64(std::trunc(value)) : defaultValue;
}

// Limits the number to what 16 bits hold before it is narrowed: "3.9" gives 3, "-4" gives 0 and
// "70000" gives 65535.
quint16 measure(const QString &text, quint16 defaultValue)
{
    return quint16(qBound(qint64(0), wholeNumber(text, defaultValue), qint64(0xFFFF)));
}

// "#RRGGBB" or a colour number; nothing for any other text.
std::optional<std::uint32_t> colourValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    try {
        if (trimmed.startsWith(QLatin1Char('#')))
            return HexToColor(trimmed);
    } catch (...) {
        // An unreadable "#" text becomes no colour, so callers keep the one they have.
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // A number has to fit in 32 bits. Red is the low byte, so 255 is pure red.
    if (ok && number >= 0 && number <= 0xFFFFFFFFLL)
        return std::uint32_t(number);
    return std::nullopt;
}

} // namespace

void TQorBarcodeFormat::SetPicture(const QImage &picture)
{
    FPicture = picture;
    FPictureChanged = true;
    DoChange();
}

void TQorBarcodeFormat::SetBankLogo(const QImage &logo)
{
    BankLogo = logo;
    DoChange();
}

void TQorBarcodeFormat::SetBrandPic(const QImage &picture)
{
    BrandPic = picture;
    DoChange();
}

// Writes the fields directly instead of through the setters, so that one change is reported and
// not one for each field. BankLogo and BrandPic are not taken over; this object keeps its own.
void TQorBarcodeFormat::Assign(const TQorBarcodeFormat &source)
{
    FOutlineWidth = source.FOutlineWidth;
    FPicturePath = source.FPicturePath;
    FOutlineWithMargin = source.FOutlineWithMargin;
    FColor = source.FColor;
    FPicture = source.FPicture;
    FPictureChanged = true;
    FRoundCorner = source.FRoundCorner;
    QRType = source.QRType;
    PathRoot = source.PathRoot;
    VietQRAPI = source.VietQRAPI;
    DoChange();
}

// Returns false and changes nothing when the text is empty or holds no JSON object. On success the
// fields are set without a call of DoChange, so a caller that wants a redraw has to start it.
bool TQorBarcodeFormat::AssignFmt(const QString &json)
{
    // The whole text is lowered so that member names match in any case, which is why they are
    // looked up in lower case below. The values, paths included, are lowered with them.
    const QString text = json.trimmed().toLower();
    if (text.isEmpty())
        return false;
    const std::optional<QJsonObject> object = jsonObject(text);
    if (!object)
        return false;
    QRType = QRTypeFromTemplate(JsonMemberText(*object, QStringLiteral("template")));
    VietQRAPI = isYes(JsonMemberText(*object, QStringLiteral("vietqrapi"), QStringLiteral("false")));
    // A missing or unreadable colour leaves the present one, while the three measures below go
    // back to 3, 3 and 15 when they are missing.
    if (const auto colour = colourValue(JsonMemberText(*object, QStringLiteral("color"))))
        FColor = *colour;
    FOutlineWithMargin = measure(JsonMemberText(*object, QStringLiteral("outlinewithmargin"), QStringLiteral("3")), 3);
    FOutlineWidth = measure(JsonMemberText(*object, QStringLiteral("outlinewidth"), QStringLiteral("3")), 3);
    FRoundCorner = measure(JsonMemberText(*object, QStringLiteral("roundcorner"), QStringLiteral("15")), 15);
    FPicturePath = JsonMemberText(*object, QStringLiteral("centerpicturepath"));
    // PathRoot has to be set before this call, as the brand picture is loaded right here. If it
    // does not load, the earlier one stays.
    const QImage brand = LoadQRPicture(JsonMemberText(*object, QStringLiteral("brandpicturepath")), PathRoot);
    if (!brand.isNull())
        BrandPic = brand;
    return true;
}

void TQorNapas247Data::Assign(const TQorNapas247Data &source)
{
    // The object's own currency is set aside and put back after the copy, so the source's currency
    // is not taken over.
    const QString currency = FCurrencyCode;
    *this = source;
    FCurrencyCode = currency;
    DoChange();
}

TQorCustomBarcode::TQorCustomBarcode() : QRImageHost(QRImageServiceHost)
{
    // Both callbacks hold this object's address and are good only as long as it lives.
    FInputData.OnChange = [this] { DoChange(); };
    FFormat.OnChange = [this] { DoChange(); };
}

void TQorCustomBarcode::DoChange()
{
    // The redraw comes first, so that a listener told of the change finds the label up to date.
    if (AutoUpdate)
        DoCreateBarcode();
    TQorChangeNotifier::DoChange();
}

void TQorCustomBarcode::SetBarcodeTypeName(const QString &name)
{
    FBarcodeTypeName = name.trimmed().toUpper();
    if (FBarcodeTypeName == QLatin1String("QR"))
        FBarcodeTypeName = QStringLiteral("QRCODE");
}

bool TQorCustomBarcode::IsNapas247Data() const
{
    return !FInputData.BankShortName().isEmpty() && !FInputData.AccountCode().isEmpty();
}

// Finds the bank by code, short name or BIN and writes its full short name and name back to the
// input data. "VCB" becomes "Vietcombank", and a second call with that name finds it active and
// skips the search.
void TQorCustomBarcode::resolveBank()
{
    const QString shortName = FInputData.BankShortName().trimmed();
    if (ActiveBankInfo.shortName != shortName) {
        // A bank the table does not know leaves no bank active: the payment never silently goes
        // to the bank resolved before.
        ActiveBankInfo = TQorBankInfo();
        QString name;
        // The row number is what is used here; the name is taken only because FindBankInfo needs
        // somewhere to put its result.
        const int row = FindBankInfo(shortName, {bcCode, bcShortName, bcBin}, name, bcName);
        if (row >= 0)
            ActiveBankInfo = {BankInfoCell(row, bcCode),      BankInfoCell(row, bcShortName),
                              BankInfoCell(row, bcBin),       BankInfoCell(row, bcName),
                              BankInfoCell(row, bcSwiftCode), BankInfoCell(row, bcUrlLogo)};
    }
    // For an unknown bank the input data keep the short name as it was given.
    if (!ActiveBankInfo.shortName.isEmpty()) {
        FInputData.SetBankShortName(ActiveBankInfo.shortName);
        FInputData.SetBankName(ActiveBankInfo.name);
    }
}

// Gives true for payment data and for text that is not a JSON object, which becomes the code's
// text as it stands. JSON without a bank or an account gives false, and the raw JSON is kept as
// the text.
bool TQorCustomBarcode::AssignNapas247(const QString &json)
{
    FTextGenerated = false;
    const bool autoUpdate = AutoUpdate;
    AutoUpdate = false;
    // With AutoUpdate off the setters below do not each cause a redraw on half-filled data. The
    // destructor puts the old value back on every return and when an exception passes through, but
    // it does not redraw.
    struct Restore
    {
        TQorCustomBarcode &self;
        bool autoUpdate;
        ~Restore() { self.AutoUpdate = autoUpdate; }
    } restore{*this, autoUpdate};
    FText.clear();

    const std::optional<QJsonObject> object = jsonObject(json.trimmed());
    if (!object) {
        FText = json;   // a ready QR text
        FTextGenerated = true;
        return true;
    }
    FInputData.SetBankShortName(JsonMemberText(*object, QStringLiteral("BankShortName")).trimmed());
    FInputData.SetAccountCode(JsonMemberText(*object, QStringLiteral("AccountCode")).trimmed());
    // Bank and account are already stored at this point, so the input data have changed even when
    // false is returned.
    if (FInputData.BankShortName().isEmpty() || FInputData.AccountCode().isEmpty()) {
        FText = json;
        FTextGenerated = true;
        return false;
    }
    FInputData.SetAccountName(JsonMemberText(*object, QStringLiteral("AccountName")).trimmed());
    // The amount is cut to whole units and stored as text: "1500000.75" becomes "1500000", and an
    // unreadable one becomes "0".
    FInputData.SetAmount(QString::number(wholeNumber(JsonMemberText(*object, QStringLiteral("Amount"), QStringLiteral("0")), 0)));
    FInputData.SetContent(JsonMemberText(*object, QStringLiteral("Content")).trimmed());
    FInputData.SetIsCardNumber(isYes(JsonMemberText(*object, QStringLiteral("IsCardNumber"))));
    // Has to come after the short name is set and before the logo is asked for, which uses the
    // resolved short name and logo address.
    resolveBank();

    const QString currency = JsonMemberText(*object, QStringLiteral("Currency"));
    // Without a currency in the JSON the one set earlier stays.
    if (!currency.isEmpty())
        FInputData.SetCurrencyCode(currency);
    FFormat.QRType = QRTypeFromTemplate(JsonMemberText(*object, QStringLiteral("Template")));
    FFormat.VietQRAPI = isYes(JsonMemberText(*object, QStringLiteral("VietQRAPI"), QStringLiteral("false")));
    // The service draws the whole picture in this case, so the local colours, outlines and
    // pictures are not read.
    if (FFormat.VietQRAPI)
        return true;

    if (const auto colour = colourValue(JsonMemberText(*object, QStringLiteral("Color"))))
        FFormat.SetColor(*colour);
    FFormat.SetOutlineWithMargin(measure(JsonMemberText(*object, QStringLiteral("OutlineWithMargin"), QStringLiteral("3")), 3));
    FFormat.SetOutlineWidth(measure(JsonMemberText(*object, QStringLiteral("OutlineWidth"), QStringLiteral("3")), 3));
    FFormat.SetRoundCorner(measure(JsonMemberText(*object, QStringLiteral("RoundCorner"), QStringLiteral("15")), 15));
    FFormat.SetPicturePath(JsonMemberText(*object, QStringLiteral("CenterPicturePath")));
    const QImage brand = LoadQRPicture(JsonMemberText(*object, QStringLiteral("BrandPicturePath")), FFormat.PathRoot);
    if (!brand.isNull())
        FFormat.SetBrandPic(brand);
    if (FFormat.QRType != qrQr_only)
        FFormat.SetBankLogo(CachedBankLogo(FInputData.BankShortName(), ActiveBankInfo.UrlLogo));
    return true;
}

// Owner and note lose their Vietnamese marks here because the payload is built from this result.
// An amount that cannot be read counts as 0.
TQorNapas247Input TQorCustomBarcode::GetNapas247Input()
{
    TQorNapas247Input input;
    input.BankName = FInputData.BankName();
    input.BankShortName = FInputData.BankShortName();
    input.AccountCode = FInputData.AccountCode();
    input.CurrCode = FInputData.CurrencyCode();
    input.IsCardNumber = FInputData.IsCardNumber();
    input.Owner = StripDiacritics(FInputData.AccountName());
    input.Content = StripDiacritics(FInputData.Content());
    double amount = 0;
    input.Amount = TryStrToFloat(FInputData.Amount(), amount, FormatSettings()) ? amount : 0;
    return input;
}

void TQorCustomBarcode::GetBarcodeInfo(TQorBarcodeInfo &info)
{
    info = TQorBarcodeInfo();
    info.BankLogo = FFormat.BankLogo;
    info.BrandPic = FFormat.BrandPic;
    if (!FFormat.PicturePath().isEmpty()) {
        const QImage picture = LoadQRPicture(FFormat.PicturePath(), FFormat.PathRoot);
        // SetPicture calls DoChange, which with AutoUpdate on leads back into this method. Setting
        // the picture only when it differs ends that loop on the second pass.
        if (!picture.isNull() && picture != FFormat.Picture())
            FFormat.SetPicture(picture);
    }
    info.CenterPic = FFormat.Picture();
    info.QRStyle = FFormat.QRType;
    info.LinesColor = FFormat.Color();
    info.LineWidth = FFormat.OutlineWidth();
    info.RoundCorner = FFormat.RoundCorner();
    info.OutlineWithMargin = FFormat.OutlineWithMargin();
    info.CreateNapas247 = FIsNapas247;
    info.Text = FText;

    TQorNapas247Input input = GetNapas247Input();
    if (input.CurrCode.isEmpty())
        input.CurrCode = QStringLiteral("VND");
    // A text taken over as it stood is left alone. Otherwise the payload is built now, before
    // owner and note are replaced by their marked forms for the captions.
    if (FIsNapas247 && !FTextGenerated)
        info.Text = GenNapas247Text(input);
    // Captions show the wording with its marks; the payload carries the plain letters.
    info.Data = input;
    info.Data.Content = FInputData.Content();
    info.Data.Owner = FInputData.AccountName();
    info.QRcodeEncoding = FIsNapas247 ? qrISO88591 : FFormat.QRcodeEncoding();
}

bool TQorCustomBarcode::GetBarcode(const QRect &rect, QImage &bitmap)
{
    TQorBarcodeInfo info;
    GetBarcodeInfo(info);
    // A fixed style gives a plain square code with the same text, sized by the rectangle and using
    // the encoding from info.
    if (FixedStyle)
        info.CreateNapas247 = false;
    if (!FFormat.VietQRAPI)
        return DrawBarcode(rect, bitmap, info, !FixedStyle);
    // A picture that cannot be fetched is reported, not passed off as drawn.
    const QImage picture = DownloadQRPicture(GetQRImageLink(GetNapas247Input(), FFormat.QRType, QRImageHost));
    if (picture.isNull())
        return false;
    // Brings the fetched picture to the same pixel format as a drawn one.
    bitmap = picture.convertToFormat(QImage::Format_RGB32);
    return true;
}

// Does nothing without a label. When no picture could be made, the label keeps the one it shows.
void TQorCustomBarcode::DoCreateBarcode()
{
    if (!DispalyControl)
        return;
    QImage bitmap;
    if (GetBarcode(QRect(0, 0, DispalyControl->width(), DispalyControl->height()), bitmap))
        DispalyControl->setPixmap(QPixmap::fromImage(bitmap));
}
