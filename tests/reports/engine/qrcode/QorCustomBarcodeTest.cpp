/*
 * Drives the barcode object from payment JSON to its results: the text to encode, a picture drawn
 * by a label, or a reported failure. JSON goes in through AssignNapas247, is read back from the
 * data and format objects, and GetBarcodeInfo then builds the payload, so a bad bank surfaces
 * there and not at assignment. Change callbacks are counted to pin down which setters notify. The
 * fixture's environment variable and logo folder are shared state that has to be in place before a
 * test body runs.
 */
#include "platform/core/QorError.h"
#include "reports/engine/qrcode/QorCustomBarcode.h"
#include "reports/engine/qrcode/QorQRPictures.h"
#include <QDir>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include "ScreenshotFolder.h"
#include <gtest/gtest.h>

namespace {

// The QR folder lives under a private configuration folder, so that bank logos are found there
// and nothing is ever fetched from the network.
class CustomBarcodeTest : public ::testing::Test
{
protected:
    // The old value is saved first, and the variable is redirected before GetQRcodeFolder is
    // called, so that the logo is written into the temporary folder. The logo's file name is the
    // bank's short name in capitals, as the lookup expects it; its size and colour don't matter,
    // because the tests just ask whether a logo was found.
    void SetUp() override
    {
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QDir().mkpath(GetQRcodeFolder(true) + QStringLiteral("images"));
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(0, 100, 60));
        logo.save(GetQRcodeFolder(false) + QStringLiteral("images/VIETCOMBANK.png"));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfig); }

    QTemporaryDir config;
    QByteArray savedConfig;
};

// Each item is a two-digit tag, a two-digit length and the value. Near the end, 54 07 2500000 is
// the amount, 62 20 wraps 08 16 and the 16-character note, and 63 04 734A is the closing CRC.
const char *const examplePayload = "00020101021238540010A00000072701240006970436011001234567890208QRIBFTTA"
                                   "5303704540725000005802VN62200816Thanh toan HD 126304734A";

TEST_F(CustomBarcodeTest, PaymentFromJsonGivesThePayloadAndCaptions)
{
    TQorCustomBarcode barcode;
    barcode.SetIsNapas247(true);
    // The values are untidy on purpose: " vcb " must be trimmed and put in capitals, and the
    // amount "2500000.9" must lose its fraction without rounding up.
    ASSERT_TRUE(barcode.AssignNapas247(QStringLiteral(
        R"([{"BankShortName":" vcb ","AccountCode":"0123456789","AccountName":"Nguyễn Văn Ấn","Amount":"2500000.9",)"
        R"("Content":"Thanh toán HĐ 12","Template":"Print","OutlineWidth":2,"Color":"#102030"}])")));
    EXPECT_EQ(barcode.ActiveBankInfo.code, "VCB");
    EXPECT_EQ(barcode.BarcodeData().BankShortName(), "Vietcombank");
    EXPECT_EQ(barcode.BarcodeData().BankName(), QStringLiteral("Ngân hàng TMCP Ngoại Thương Việt Nam"));
    EXPECT_EQ(barcode.BarcodeData().Amount(), "2500000");
    EXPECT_EQ(barcode.BarcodeFormat().QRType, qrPrint);
    EXPECT_EQ(barcode.BarcodeFormat().OutlineWidth(), 2);
    // Red sits in the lowest byte of the stored colour, so #102030 reads back as 0x302010.
    EXPECT_EQ(barcode.BarcodeFormat().Color(), 0x302010u);
    // The JSON names no corner radius, so 15 is the value the format has without one.
    EXPECT_EQ(barcode.BarcodeFormat().RoundCorner(), 15);
    EXPECT_FALSE(barcode.BarcodeFormat().BankLogo.isNull()) << "the kept logo of the bank";

    TQorBarcodeInfo info;
    barcode.GetBarcodeInfo(info);
    EXPECT_EQ(info.Text, QString::fromLatin1(examplePayload));
    EXPECT_EQ(info.Data.Content, QStringLiteral("Thanh toán HĐ 12")) << "captions keep the marks";
    EXPECT_EQ(info.Data.Owner, QStringLiteral("Nguyễn Văn Ấn"));
    EXPECT_EQ(info.Data.CurrCode, "VND");
    EXPECT_EQ(info.QRcodeEncoding, qrISO88591);

    // Drawn by a label as the program shows it.
    barcode.FixedStyle = false;
    QLabel label;
    label.resize(600, 776);
    barcode.DispalyControl = &label;
    barcode.DoCreateBarcode();
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.pixmap().size(), QSize(600, 776));
    label.grab().save(ScreenshotPath(QStringLiteral("qr-label-print.png")));
}

// Without an account the JSON can't become a payment: AssignNapas247 returns false, and the raw
// text stays as what the code will show, so GetBarcodeInfo succeeds instead of throwing.
TEST_F(CustomBarcodeTest, MissingAccountShowsTheTextItself)
{
    TQorCustomBarcode barcode;
    barcode.SetIsNapas247(true);
    const QString json = QStringLiteral(R"({"BankShortName":"VCB","Amount":5})");
    EXPECT_FALSE(barcode.AssignNapas247(json));
    EXPECT_EQ(barcode.Text(), json);
    TQorBarcodeInfo info;
    barcode.GetBarcodeInfo(info);
    EXPECT_EQ(info.Text, json);

    // Text that is not JSON counts as a success even in payment mode, and it replaces the text
    // left by the failed call.
    EXPECT_TRUE(barcode.AssignNapas247(QStringLiteral("plain text for the code")));
    EXPECT_EQ(barcode.Text(), "plain text for the code");
}

// One barcode is assigned twice. If the second call kept the BIN found for 970422, the code would
// pay into the earlier bank; instead the unknown name is stored as given and building the payload
// throws.
TEST_F(CustomBarcodeTest, UnknownBankIsNeverTakenForTheOneBefore)
{
    TQorCustomBarcode barcode;
    barcode.SetIsNapas247(true);
    ASSERT_TRUE(barcode.AssignNapas247(QStringLiteral(R"({"BankShortName":"970422","AccountCode":"1"})")));
    EXPECT_EQ(barcode.BarcodeData().BankShortName(), "MBBank");
    ASSERT_TRUE(barcode.AssignNapas247(QStringLiteral(R"({"BankShortName":"Nobody","AccountCode":"1"})")));
    EXPECT_EQ(barcode.BarcodeData().BankShortName(), "Nobody");
    TQorBarcodeInfo info;
    try {
        barcode.GetBarcodeInfo(info);
        ADD_FAILURE() << "no error";
    } catch (const qor::Error &error) {
        EXPECT_EQ(error.text(), "BIN is incorrect.");
    }
}

TEST_F(CustomBarcodeTest, FormatFromJsonAndNotifications)
{
    TQorBarcodeFormat format;
    int changes = 0;
    format.OnChange = [&changes] { ++changes; };
    EXPECT_FALSE(format.AssignFmt(QStringLiteral("  ")));
    EXPECT_FALSE(format.AssignFmt(QStringLiteral("not json")));
    // Here the colour is a plain number and the width a text: "2.9" is cut to 2, and the width
    // with its margin comes to 3.
    ASSERT_TRUE(format.AssignFmt(QStringLiteral(
        R"([{"Template":"Compact2","Color":255,"OutlineWidth":"2.9","RoundCorner":20,"VietQRAPI":"Yes"}])")));
    EXPECT_EQ(format.QRType, qrCompact2);
    EXPECT_EQ(format.Color(), 255u);
    EXPECT_EQ(format.OutlineWidth(), 2);
    EXPECT_EQ(format.OutlineWithMargin(), 3);
    EXPECT_EQ(format.RoundCorner(), 20);
    EXPECT_TRUE(format.VietQRAPI);
    EXPECT_EQ(changes, 0) << "read without notifying";

    // Setting the value already held is silent. The next two calls each notify, the second even
    // though the logo is a null picture, which brings the count to 2.
    format.SetRoundCorner(20);
    EXPECT_EQ(changes, 0);
    format.SetRoundCorner(5);
    format.SetBankLogo(QImage());
    EXPECT_EQ(changes, 2);
    TQorBarcodeFormat copy;
    copy.OnChange = [&changes] { ++changes; };
    // Assign notifies once for the whole copy, not once per field, so the shared counter goes from
    // 2 to 3.
    copy.Assign(format);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(copy.RoundCorner(), 5);
    EXPECT_EQ(copy.QRType, qrCompact2);

    // Payment data is copied without its currency, and each object keeps its own callback.
    TQorNapas247Data source, target;
    // Separate counters show whose callback ran. The source ends at 3 from its two account changes
    // and one currency change; the target stays at 1, from Assign alone.
    int sourceChanges = 0, targetChanges = 0;
    source.OnChange = [&sourceChanges] { ++sourceChanges; };
    target.OnChange = [&targetChanges] { ++targetChanges; };
    source.SetAccountCode(QStringLiteral("0123"));
    source.SetCurrencyCode(QStringLiteral("JPY"));
    target.Assign(source);
    EXPECT_EQ(target.AccountCode(), "0123");
    EXPECT_EQ(target.CurrencyCode(), "");
    EXPECT_EQ(targetChanges, 1);
    source.SetAccountCode(QStringLiteral("4567"));
    EXPECT_EQ(targetChanges, 1);
    EXPECT_EQ(sourceChanges, 3);

    TQorCustomBarcode barcode;
    int barcodeChanges = 0;
    barcode.OnChange = [&barcodeChanges] { ++barcodeChanges; };
    barcode.SetText(QStringLiteral("A"));
    barcode.SetText(QStringLiteral("A"));
    barcode.BarcodeData().SetContent(QStringLiteral("x"));
    // The two changes are the first SetText and the SetContent on the inner data; the repeated "A"
    // adds nothing.
    EXPECT_EQ(barcodeChanges, 2) << "its data's changes are its own";
    barcode.SetBarcodeTypeName(QStringLiteral(" qr "));
    EXPECT_EQ(barcode.BarcodeTypeName(), "QRCODE");
}

TEST_F(CustomBarcodeTest, PictureTheImageServiceCannotGiveIsAFailure)
{
    TQorCustomBarcode barcode;
    barcode.SetIsNapas247(true);
    ASSERT_TRUE(barcode.AssignNapas247(QStringLiteral(R"({"BankShortName":"VCB","AccountCode":"1","VietQRAPI":"yes"})")));
    ASSERT_TRUE(barcode.BarcodeFormat().VietQRAPI);
    quint16 closedPort = 0;
    {
        // Listening lets the system pick a free port. The probe is destroyed at the end of the
        // block, so the port is closed again and the request is refused at once.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    barcode.QRImageHost = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    // A 7 by 7 picture can't be mistaken for the 100 by 100 one asked for, so an unchanged size
    // shows that the failure left the caller's picture in place.
    QImage bitmap(7, 7, QImage::Format_RGB32);
    bitmap.fill(Qt::yellow);
    EXPECT_FALSE(barcode.GetBarcode(QRect(0, 0, 100, 100), bitmap));
    EXPECT_EQ(bitmap.size(), QSize(7, 7));
}

TEST_F(CustomBarcodeTest, PicturesFromFilesAndKeptLogos)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("Images"));
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(root.filePath(QStringLiteral("Images/Logo.png")));
    // Relative, with "\" and another letter case, as templates write it.
    EXPECT_FALSE(LoadQRPicture(QStringLiteral("images\\logo.PNG"), root.path()).isNull());
    EXPECT_TRUE(LoadQRPicture(QStringLiteral("images\\none.png"), root.path()).isNull());

    // A bank name never becomes a path: only its letters and digits name the kept file.
    picture.save(GetQRcodeFolder(false) + QStringLiteral("images/ETCPASSWD.png"));
    EXPECT_FALSE(CachedBankLogo(QStringLiteral("../../etc/passwd"), QString()).isNull());
    // "../" has no letter or digit to name a file with, so the result is null although a link is
    // given as well.
    EXPECT_TRUE(CachedBankLogo(QStringLiteral("../"), QStringLiteral("http://127.0.0.1:1/x.png")).isNull());
}

} // namespace
