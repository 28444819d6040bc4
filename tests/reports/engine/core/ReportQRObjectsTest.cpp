// The two QR objects of templates printed over three voucher rows: what each record's code
// carries, read back from the printed picture module by module, and what the template holds
// after printing and after its objects are written back.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "util/QorFormat.h"

#include "../qrcode/ScreenshotFolder.h"
#include "../qrcode/TlvReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {

// The module grid libqrencode gives the text as the engine puts it in, at level M: a payment code
// as one segment of Latin-1 bytes; any other text as Latin-1 when it has no other letters, else
// as UTF-8, in the library's own choice of segments.
std::vector<std::vector<bool>> ExpectedGrid(const QString &text, bool byteSegment)
{
    // One character above U+00FF turns the whole text to UTF-8: "Mã [PT001]" stays Latin-1 because
    // ã is U+00E3, while "Phiếu PT001" does not because ế is U+1EBF.
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
    // Version 0 lets the library take the smallest symbol that holds the text. The data call gets
    // the byte count, while the string call reads up to the terminating null.
    QRcode *code = byteSegment
                       ? QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                           QR_ECLEVEL_M)
                       : QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    std::vector<std::vector<bool>> grid;
    // A null code means the text could not be encoded. The empty grid that results is caught by
    // the caller's check on the size, before any comparison.
    if (!code)
        return grid;
    // The library keeps one byte per module, row after row. Only the lowest bit says dark or
    // light; the other bits describe the module's role and have to be masked off.
    for (int y = 0; y < code->width; ++y) {
        grid.emplace_back();
        for (int x = 0; x < code->width; ++x)
            grid.back().push_back(code->data[y * code->width + x] & 1);
    }
    // The grid holds its own copy by now, and the symbol was allocated by the library, so the
    // library's own function frees it.
    QRcode_free(code);
    return grid;
}

bool Dark(const QImage &image, int x, int y)
{
    // The middle of the 0 to 255 grey range decides, so a smoothed edge pixel counts for the side
    // it is nearer to.
    return qGray(image.pixel(x, y)) < 128;
}

// Reads the module grid off a printed code: the symbol is the dark area inside the frame drawn
// around it (the outer eight pixels), the top-left finder pattern is seven modules wide, and each
// module is read at its centre.
std::vector<std::vector<bool>> ReadGrid(const QImage &image)
{
    const int skip = 8;
    // The bounds start inside out, so the first dark pixel sets all four. If there is none, right
    // keeps its -1, which is the test for a blank picture below.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = skip; y < image.height() - skip; ++y)
        for (int x = skip; x < image.width() - skip; ++x)
            if (Dark(image, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    std::vector<std::vector<bool>> grid;
    if (right < 0)
        return grid;
    // Measured one pixel below the top edge, the run goes along the top bar of the finder pattern
    // and ends at the light separator after it. A run of 70 pixels therefore means modules of 10
    // pixels.
    int run = 0;
    while (left + run <= right && Dark(image, left + run, top + 1))
        ++run;
    const double module = run / 7.0;
    // Rounding takes up a pixel gained or lost at the edges: with modules of 10 pixels, a symbol
    // 209 to 211 pixels wide still counts 21 modules.
    const int n = qRound((right - left + 1) / module);
    for (int r = 0; r < n; ++r) {
        grid.emplace_back();
        // With modules of 10 pixels, column 0 is read at left + 5 and column 20 at left + 205,
        // well away from the borders between modules.
        for (int c = 0; c < n; ++c)
            grid.back().push_back(Dark(image, left + int((c + 0.5) * module), top + int((r + 0.5) * module)));
    }
    return grid;
}

// The pictures the report printed, in order.
QList<QImage> Pictures(const rpt::Report &report)
{
    // Pages are taken in order and items in order within each page. With a single code in the data
    // band, picture i therefore belongs to row i of the voucher data.
    QList<QImage> out;
    for (const rpt::PreparedPage &page : report.Prepared().pages)
        for (const rpt::PreparedItem &item : page.items)
            if (item.kind == rpt::PreparedItem::Kind::Picture)
                out << item.image;
    return out;
}

// The objects under test replace %1 inside the data band, so they print once per voucher row. The
// quotes in the Code memo can stand as they are because they are element text; inside an attribute
// they must be written as &quot;.
const QString Voucher = QStringLiteral(R"(<QorReport>
  <Page name="Page1" width="210" height="148">
    <Band kind="ReportTitle" name="Title" height="30"><Memo name="T" w="400" h="20">PHIẾU THU</Memo></Band>
    <Band kind="MasterData" name="Data" height="100" dataset="frxDBNX">
      <Memo name="Code" w="200" h="20">[frxDBNX."CODE"]</Memo>
      %1
    </Band>
  </Page>
</QorReport>)");

// Gives each test a fresh report bound to two small data sets. The report reaches the data through
// the slots, which hold plain pointers, so a test can swap the data by pointing a slot elsewhere,
// and must point it back before its own data set goes out of scope.
class QRObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are shared by the whole program, so they are saved before the first change;
        // otherwise TearDown would put back the altered ones.
        m_formats = FormatSettings();
        // The Vietnamese way: ',' for decimals. Amounts of payment codes must not depend on it.
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
        vouchers = std::make_unique<dac::DataSet>();
        vouchers->AddField(QStringLiteral("CODE"), dac::FieldType::String);
        vouchers->AddField(QStringLiteral("PAYMENT"), dac::FieldType::Decimal);
        vouchers->AddField(QStringLiteral("CUSTOMER"), dac::FieldType::String);
        // The rows differ on purpose: a whole amount, one with a fraction and a zero one. Every
        // customer name has letters beyond Latin-1, so printing that field goes through the UTF-8
        // way of ExpectedGrid.
        vouchers->AppendRow({QStringLiteral("PT001"), QStringLiteral("1500000.00"), QStringLiteral("Nguyễn Văn Ánh")});
        vouchers->AppendRow({QStringLiteral("PT002"), QStringLiteral("250000.50"), QStringLiteral("Trần Thị Bích")});
        vouchers->AppendRow({QStringLiteral("PT003"), QStringLiteral("0.00"), QStringLiteral("Lê Đức")});
        vouchers->SetActive(true);
        company = std::make_unique<dac::DataSet>();
        company->AddField(QStringLiteral("BANK_SHORTNAME"), dac::FieldType::String);
        company->AddField(QStringLiteral("BANK_ACCOUNTCODE"), dac::FieldType::String);
        company->AddField(QStringLiteral("BANK_ACCOUNTNAME"), dac::FieldType::String);
        company->AppendRow({QStringLiteral("Vietcombank"), QStringLiteral("0011001234567"),
                            QStringLiteral("Công ty TNHH Quốc Việt")});
        company->SetActive(true);
        // The slot's name is what templates write before the field, as in frxDBNX."CODE"; the data
        // set itself does not carry it.
        voucherSlot = {QStringLiteral("frxDBNX"), vouchers.get()};
        companySlot = {QStringLiteral("frxCompany"), company.get()};
        report.AddDataSet(&voucherSlot);
        report.AddDataSet(&companySlot);
    }

    void TearDown() override { FormatSettings() = m_formats; }

    // Loads without a folder. Tests whose template names a picture file call LoadFromText
    // themselves and pass the folder along.
    void Load(const QString &objects) { report.LoadFromText(Voucher.arg(objects)); }

    // Members are destroyed in reverse order, so the report goes first, then the slots it points
    // to, then the data sets the slots point to. Keep this order of declaration.
    std::unique_ptr<dac::DataSet> vouchers, company;
    rpt::ReportDataSet voucherSlot, companySlot;
    rpt::Report report;

private:
    TQorFormatSettings m_formats;
};

// The markers are, in order, the bank, the account, the amount and the card flag. Holder and note
// are fixed expressions. All four values must go into one arg call, which fills them in a single
// pass, so a % inside a value is not taken for a marker.
const QString Napas = QStringLiteral(
    R"(<QRcodeNapas247 name="Pay" x="300" w="80" h="80" BarcodeData.BankShortName="%1"
       BarcodeData.AccountCode="%2" BarcodeData.AccountName="[frxCompany.&quot;BANK_ACCOUNTNAME&quot;]"
       BarcodeData.Amount="%3" BarcodeData.Content="Thanh toán hóa đơn [frxDBNX.&quot;CODE&quot;]"
       BarcodeData.IsCardNumber="%4"/>)");

} // namespace

// Each record prints the code of its own text, whatever way the object takes it; afterwards the
// object holds its designed text again.
TEST_F(QRObjectsTest, EachRecordPrintsTheCodeOfItsTextAndTheDesignedTextStays)
{
    struct Case
    {
        const char *what;
        QString object;
        QStringList texts;   // per record
        // Handed to ExpectedGrid as byteSegment. It must match how the engine encodes the object,
        // since the same text cut into other segments can give another grid.
        bool payment = false;
    };
    // The doubled amounts come out without grouping or trailing zeros: 250000.50 * 2 prints as
    // 500001, although the program settings have "." for thousands. In the nested case the third
    // row's payment is 0, so IIF picks 'không' and no inner brackets appear.
    const Case cases[] = {
        {"field text", R"(<QRCode name="Q" x="300" w="80" h="80" Text.Text="[frxDBNX.&quot;CODE&quot;]"/>)",
         {"PT001", "PT002", "PT003"}},
        {"text with expressions",
         R"(<QRCode name="Q" x="300" w="80" h="80" Text.Text="Phiếu [frxDBNX.&quot;CODE&quot;]: [frxDBNX.&quot;PAYMENT&quot; * 2]"/>)",
         {QStringLiteral("Phiếu PT001: 3000000"), QStringLiteral("Phiếu PT002: 500001"), QStringLiteral("Phiếu PT003: 0")}},
        {"nested brackets belong to the outer one",
         R"(<QRCode name="Q" x="300" w="80" h="80" Text.Text="Mã [IIF(frxDBNX.&quot;PAYMENT&quot; &gt; 0, '[' + frxDBNX.&quot;CODE&quot; + ']', 'không')]"/>)",
         {"Mã [PT001]", "Mã [PT002]", QStringLiteral("Mã không")}},
        {"expression", R"(<QRCode name="Q" x="300" w="80" h="80" Expression="UpperCase(frxDBNX.&quot;CODE&quot;) + 'X'"/>)",
         {"PT001X", "PT002X", "PT003X"}},
        {"data field", R"(<QRCode name="Q" x="300" w="80" h="80" DataSet="frxDBNX" DataField="CUSTOMER"/>)",
         {QStringLiteral("Nguyễn Văn Ánh"), QStringLiteral("Trần Thị Bích"), QStringLiteral("Lê Đức")}},
        {"payment without an account: its designed text", Napas.arg("Vietcombank", "", "0", "False"),
         {rpt::NapasQRCodeDefaultText, rpt::NapasQRCodeDefaultText, rpt::NapasQRCodeDefaultText}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.object);
        // Checked before front() is called, which has no meaning on an empty list.
        ASSERT_EQ(rpt::QRObjects(report).size(), 1u);
        const rpt::QRCodeView *qr = rpt::QRObjects(report).front();
        // A copy taken before printing. The pointer leads to the template's own object, so reading
        // it again after the run shows whether a record's text was left in it.
        const QString designed = qr->text;
        report.PrepareReport();
        const QList<QImage> pictures = Pictures(report);
        ASSERT_EQ(pictures.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // The object is 80 units wide and the picture 320 pixels, four pixels per unit.
            ASSERT_EQ(pictures[i].width(), 320);
            const auto expected = ExpectedGrid(c.texts[i], c.payment);
            // 21 modules is the smallest QR symbol. Without this check, a failed encoding and an
            // unreadable picture would both give empty grids and compare equal.
            ASSERT_GE(expected.size(), 21u);
            EXPECT_EQ(ReadGrid(pictures[i]), expected);
            // Skipped where neighbouring records share a text, as in the payment case, whose three
            // codes are the same.
            if (i > 0 && c.texts[i] != c.texts[i - 1])
                EXPECT_TRUE(ReadGrid(pictures[i]) != ReadGrid(pictures[i - 1])) << "records print apart";
        }
        EXPECT_EQ(qr->text, designed);
    }
}

// A payment code reads each part from the record: holder and note lose their marks, so the CRC
// covers exactly the bytes the code carries; the amount is read with "." although the program
// shows decimals with ",".
TEST_F(QRObjectsTest, PaymentCodeTakesItsPartsFromTheRecord)
{
    Load(Napas.arg("[frxCompany.&quot;BANK_SHORTNAME&quot;]", "9704366800001234", "[frxDBNX.&quot;PAYMENT&quot;]", "True"));
    auto &qr = static_cast<rpt::QRCodeView &>(*report.FindObject(QStringLiteral("Pay")));
    // One context serves all records: values are worked out when QRObjectData is called, from the
    // record the data set stands on at that moment.
    rpt::ReportValueContext context(report);

    struct Case
    {
        int record;
        QString amountItem;
        QString note;
    };
    // Record numbers start at 1. The amount 250000.50 loses its last zero, and an amount of 0 is
    // expected to read as empty.
    for (const Case &c : {Case{1, "1500000", "Thanh toan hoa don PT001"}, Case{2, "250000.5", "Thanh toan hoa don PT002"},
                          Case{3, "", "Thanh toan hoa don PT003"}}) {
        SCOPED_TRACE(c.record);
        vouchers->SetRecNo(c.record);
        const QString payload = rpt::QRObjectData(qr, context).text;
        const auto items = ReadTlv(payload);
        // Stops here if the payload does not parse, since the items are dereferenced below.
        ASSERT_TRUE(items);
        EXPECT_EQ(TlvValue(*items, QStringLiteral("54")), c.amountItem);
        // Inside item 62 the note has its own id 08 and a length padded to two digits. "Thanh toan
        // hoa don PT001" has 24 characters, so the value is "0824" followed by the note.
        EXPECT_EQ(TlvValue(*items, QStringLiteral("62")), QStringLiteral("08%1%2").arg(c.note.size(), 2, 10, QChar(u'0')).arg(c.note));
        EXPECT_TRUE(TlvValue(*items, QStringLiteral("38")).endsWith(QStringLiteral("0208QRIBFTTC")));
        // Id 00, length 06, value 970436, found from the short name in the company data. The
        // account number begins with the same six digits, so the 0006 in front is what tells the
        // bank's item apart.
        EXPECT_TRUE(TlvValue(*items, QStringLiteral("38")).contains(QStringLiteral("0006970436")));
        // The checksum is the last four characters and covers everything before them, its own id
        // and length "6304" included.
        EXPECT_EQ(TlvValue(*items, QStringLiteral("63")), CrcOf(payload.left(payload.size() - 4).toLatin1()));
    }
    // The loop ended on the third record, whose amount is zero, so the data set goes back to the
    // first. Item 54 then has length 07 for "1500000".
    vouchers->SetRecNo(1);
    EXPECT_TRUE(rpt::QRObjectData(qr, context).text.contains(QStringLiteral("54071500000")));

    // An amount typed into the template is read with "." too.
    static_cast<rpt::NapasQRCodeView &>(qr).data.SetAmount(QStringLiteral("1500000.5"));
    // The length counts the point as well: "1500000.5" has nine characters, hence 09.
    EXPECT_TRUE(rpt::QRObjectData(qr, context).text.contains(QStringLiteral("54091500000.5")));

    // Printed, each record's code is that payload.
    report.PrepareReport();
    const QList<QImage> pictures = Pictures(report);
    ASSERT_EQ(pictures.size(), 3);
    // The expected payload depends on the current record, so the data set is put on the second
    // one, which pictures[1] was printed from. The object still holds the typed amount, and so
    // does the printed code.
    vouchers->SetRecNo(2);
    EXPECT_EQ(ReadGrid(pictures[1]), ExpectedGrid(rpt::QRObjectData(qr, context).text, true));
}

// What stops a report, and what does not.
TEST_F(QRObjectsTest, BadPaymentDataStopsTheReportWithoutAPage)
{
    struct Case
    {
        const char *what;
        QString object;
        QString error;   // empty: the report prints
    };
    // 120 digits cannot fit because a length in the payload has only two digits, 99 at most. The
    // last case has the opposite outcome: a centre picture that cannot be read does not stop the
    // report, and all three codes still print.
    const Case cases[] = {
        {"unknown bank", Napas.arg("Ngân hàng không có", "0011001234567", "0", "False"), "BIN is incorrect."},
        {"account too long",
         Napas.arg("Vietcombank", QString(120, u'1'), "0", "False"), "Account is incorrect."},
        {"missing field", R"(<QRCode name="Q" w="80" h="80" Text.Text="[frxDBNX.&quot;NOPE&quot;]"/>)",
         QStringLiteral("Tập dữ liệu \"frxDBNX\" của mẫu in không có trường \"NOPE\".")},
        {"picture that is no picture",
         R"(<QRCode name="Q" w="80" h="80" BarcodeFormat.PicturePath="[notapicture.png]"/>)", ""},
    };
    // Declared outside the loop because the folder is deleted with this object, and the picture
    // case needs the file while it prints.
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("notapicture.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture here");
    junk.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        report.LoadFromText(Voucher.arg(c.object), dir.path());
        if (c.error.isEmpty()) {
            report.PrepareReport();
            EXPECT_EQ(Pictures(report).size(), 3);
            // The checks below are for reports that were stopped.
            continue;
        }
        try {
            report.PrepareReport();
            ADD_FAILURE() << "the report printed";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.error);
        }
        // The title band stands before the data band, yet nothing of it may remain once a record
        // fails.
        EXPECT_TRUE(report.Prepared().IsEmpty());
        const auto objects = rpt::QRObjects(report);
        ASSERT_EQ(objects.size(), 1u);
        // A failed run must give the designed text back too. Among the failing cases only the
        // missing field uses a plain code, so its text is the one expected for that kind.
        EXPECT_EQ(objects.front()->text, objects.front()->IsNapas247() ? rpt::NapasQRCodeDefaultText
                                                                        : QStringLiteral("[frxDBNX.\"NOPE\"]"));
    }

    // No rows: the data band prints nothing, so no code and no error.
    Load(Napas.arg("Ngân hàng không có", "0011001234567", "0", "False"));
    // This data set has only CODE, the one field the band's memo reads. The unknown bank would
    // raise its error as soon as a single row was printed.
    dac::DataSet empty;
    empty.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    empty.SetActive(true);
    voucherSlot.DataSet = &empty;
    report.PrepareReport();
    EXPECT_TRUE(Pictures(report).isEmpty());
    // The local data set ends with this test while the slot lives on in the fixture, so the slot
    // must not keep pointing to it.
    voucherSlot.DataSet = vouchers.get();
}

// A centre picture comes from a picture field of a data set when the path names one.
TEST_F(QRObjectsTest, CentrePictureFromAFieldOrAFile)
{
    // Red occurs neither in the black modules nor in the light ground, so a red pixel can only
    // come from the logo.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    dac::DataSet withLogo;
    // The company's fields are repeated in the same order and LOGO comes fourth, which is why the
    // row below lists its values in that order.
    for (const auto &def : company->FieldDefs())
        withLogo.AddField(def.name, def.type);
    withLogo.AddField(QStringLiteral("LOGO"), dac::FieldType::Blob);
    withLogo.AppendRow({QStringLiteral("Vietcombank"), QStringLiteral("0011001234567"), QString(), png});
    withLogo.SetActive(true);
    companySlot.DataSet = &withLogo;

    QTemporaryDir dir;
    // The file is saved as Logo.PNG but the template asks for logo.png, so the name has to be
    // found whatever its case, even on a file system that tells the two apart.
    logo.save(dir.filePath(QStringLiteral("Logo.PNG")));
    // The field is named in angle brackets, escaped because they stand in an attribute; the file
    // is named in square brackets and looked for in the folder passed to LoadFromText.
    for (const QString &path : {QStringLiteral("&lt;frxCompany.&quot;LOGO&quot;&gt;"), QStringLiteral("[logo.png]")}) {
        SCOPED_TRACE(path.toStdString());
        report.LoadFromText(Voucher.arg(QStringLiteral(R"(<QRCode name="Q" w="80" h="80" BarcodeFormat.PicturePath="%1"/>)")
                                            .arg(path)),
                            dir.path());
        report.PrepareReport();
        const QImage picture = Pictures(report).first();
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));
    }
    // Points the slot back to the fixture's data before the local data set is destroyed.
    companySlot.DataSet = company.get();
}

// Properties the template leaves out take the object's defaults; a font never grows past 9.
TEST_F(QRObjectsTest, MissingPropertiesTakeTheDefaults)
{
    // Q asks for size 12 and is cut to 9, while P gives no size and gets 9 by default, so one
    // check in the loop covers both.
    Load(QStringLiteral(R"(<QRCode name="Q" w="80" h="80" Font.Size="12"/><QRcodeNapas247 name="P" w="80" h="80"/>)"));
    const auto objects = rpt::QRObjects(report);
    ASSERT_EQ(objects.size(), 2u);
    const rpt::QRCodeView &plain = *objects[0], &napas = *objects[1];
    EXPECT_EQ(plain.text, QStringLiteral("Tavrin QR code"));
    EXPECT_EQ(napas.text, QStringLiteral("Tavrin QR code for Napas247"));
    for (const rpt::QRCodeView *qr : objects) {
        EXPECT_EQ(qr->format.OutlineWithMargin(), 3);
        EXPECT_EQ(qr->format.OutlineWidth(), 3);
        EXPECT_EQ(qr->format.RoundCorner(), 15);
        EXPECT_EQ(qr->format.Color(), 0u);
        EXPECT_EQ(qr->FontSize(), 9);
    }
    EXPECT_EQ(plain.format.QRcodeEncoding(), qrAuto);
    EXPECT_EQ(napas.format.QRcodeEncoding(), qrISO88591);
    // A view made without a template shows that the setter itself applies the limit, and that
    // smaller sizes such as 7 pass unchanged.
    rpt::QRCodeView view;
    view.SetFontSize(12);
    EXPECT_EQ(view.FontSize(), 9);
    view.SetFontSize(7);
    EXPECT_EQ(view.FontSize(), 7);
}

// Written back, the objects keep their raw texts; everything else of the file stays as it was.
TEST_F(QRObjectsTest, ObjectsAreWrittenBackIntoTheirTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PHIEU.fr3"));
    // The payment object is filled into the inner text first, and the result then goes into the
    // voucher. The comment between the two objects is there to show that saving leaves the rest of
    // the file untouched.
    const QString original = Voucher.arg(
        QStringLiteral(R"(<QRCode name="Q" x="300" w="80" h="80" color="#ff0000" Text.Text="[frxDBNX.&quot;CODE&quot;]"/>
      <!-- the payment code -->
      %1)")
            .arg(Napas.arg("Vietcombank", "", "0", "False")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(original.toUtf8());
    file.close();
    report.LoadFromFile(path);
    auto objects = rpt::QRObjects(report);
    ASSERT_EQ(objects.size(), 2u);
    // Colours keep red in the lowest byte, so #ff0000 becomes 0x0000FF, which is the 255 written
    // back below.
    EXPECT_EQ(objects[0]->format.Color(), 0x0000FFu);
    objects[0]->format.SetRoundCorner(4);
    // The objects belong to the report and are changed in place; the file changes only when
    // SaveQRObjects is called.
    objects[0]->text = QStringLiteral("Mã: [frxDBNX.\"CODE\"]");
    auto &pay = static_cast<rpt::NapasQRCodeView &>(*objects[1]);
    pay.data.SetAccountCode(QStringLiteral("[frxCompany.\"BANK_ACCOUNTCODE\"]"));
    pay.data.SetIsCardNumber(true);
    // An empty note is expected to drop its attribute from the file altogether.
    pay.data.SetContent(QString());
    rpt::SaveQRObjects(report, path);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_TRUE(written.contains(QStringLiteral("<!-- the payment code -->")));
    EXPECT_TRUE(written.contains(QStringLiteral("BarcodeData.AccountCode=\"[frxCompany.&quot;BANK_ACCOUNTCODE&quot;]\"")));
    EXPECT_TRUE(written.contains(QStringLiteral("BarcodeFormat.Color=\"255\"")));
    // The colour moves to BarcodeFormat.Color, and the old attribute must go, or the file would
    // state it twice.
    EXPECT_FALSE(written.contains(QStringLiteral("color=\"#ff0000\"")));
    EXPECT_FALSE(written.contains(QStringLiteral("BarcodeData.Content")));

    // A second report without any data sets is enough, since loading keeps the expressions as raw
    // text and works nothing out.
    rpt::Report again;
    again.LoadFromFile(path);
    objects = rpt::QRObjects(again);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->format.RoundCorner(), 4);
    EXPECT_EQ(objects[0]->format.Color(), 0x0000FFu);
    EXPECT_EQ(objects[0]->text, QStringLiteral("Mã: [frxDBNX.\"CODE\"]"));
    const auto &payAgain = static_cast<const rpt::NapasQRCodeView &>(*objects[1]);
    EXPECT_EQ(payAgain.data.AccountCode(), QStringLiteral("[frxCompany.\"BANK_ACCOUNTCODE\"]"));
    // Never set by this test, so it shows that untouched properties survive the round trip.
    EXPECT_EQ(payAgain.data.AccountName(), QStringLiteral("[frxCompany.\"BANK_ACCOUNTNAME\"]"));
    EXPECT_TRUE(payAgain.data.IsCardNumber());
    EXPECT_EQ(payAgain.text, rpt::NapasQRCodeDefaultText);
    EXPECT_EQ(again.FindMemo(QStringLiteral("T"))->text, QStringLiteral("PHIẾU THU"));

    // A file changed meanwhile so that it no longer holds those objects is left alone.
    QFile::remove(path);
    // The new file has the same page and bands but neither object, while the second report still
    // holds both. Saving must throw and leave the content exactly as written here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Voucher.arg(QString()).toUtf8());
    file.close();
    EXPECT_THROW(rpt::SaveQRObjects(again, path), std::exception);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), Voucher.arg(QString()));
}

// A voucher-like page with both objects, as a PDF and as the picture of its first page.
TEST_F(QRObjectsTest, VoucherWithBothCodesAsPdf)
{
    // The objects take up 200 to 280 and 300 to 380 units across, so the codes do not overlap.
    Load(QStringLiteral(R"(<QRCode name="Q" x="200" w="80" h="80" BarcodeFormat.Color="8388608" Text.Text="[frxDBNX.&quot;CODE&quot;]"/>)")
         + Napas.arg("[frxCompany.&quot;BANK_SHORTNAME&quot;]", "[frxCompany.&quot;BANK_ACCOUNTCODE&quot;]",
                     "[frxDBNX.&quot;PAYMENT&quot;]", "False"));
    report.PrepareReport();
    const QString pdf = ScreenshotPath(QStringLiteral("qr-objects-voucher.pdf"));
    rpt::ExportPdf(report.Prepared(), pdf, QStringLiteral("PHIẾU THU"));
    // Checked before looking for the tool, so the export is tested even on a machine where the
    // rest is skipped.
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString png = ScreenshotPath(QStringLiteral("qr-objects-voucher"));
    // execute waits for the tool to finish and returns its exit code, so the picture is complete
    // when it is read. With -singlefile the name gets only ".png" and no page number.
    ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, png}),
              0);
    // A missing file and an unreadable one both load as a null image, so this one check covers
    // both.
    EXPECT_FALSE(QImage(png + QStringLiteral(".png")).isNull());
}
