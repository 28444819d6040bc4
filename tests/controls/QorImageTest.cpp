// The picture control and the picture window: picking, the size limit, refusing, removing, the
// field of a data set, the four formats told by their bytes, pictures from files and from a web
// server on loopback, and the window's enlarging.
#include "DirtyFormDouble.h"

#include "controls/QorImage.h"
#include "controls/QorPictureBytes.h"
#include "controls/QorShowPicture.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinMessageBox.h"
#include "support/StubHttpServer.h"
#include "util/QorDpi.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Draws a one-colour picture in memory and returns it encoded in the named format, just as a file
// would hold it. The default size of 40 x 20 is what the format test expects back from the
// decoder.
QByteArray pictureBytes(const char *format, QSize size = {40, 20}, QColor colour = Qt::darkGreen)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt reads GIF but does not write it: a one-pixel GIF written out by hand.
QByteArray gifBytes()
{
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
        '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    // The length is passed because the data holds zero bytes: read as a C string it would end at
    // the first of them, after seven bytes.
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

// Gives each test a fresh folder, message recorder and script of dialog answers, so counts of
// messages and dialogs start at zero. The order of the fields matters: each recorder stands before
// the scoped object that refers to it, and the form comes last, so it is destroyed first, while
// the others still exist.
class PictureTest : public ::testing::Test
{
protected:
    // Creates the file or replaces its contents, so a second call with the same name changes a
    // picture behind the window's back. The local QFile closes on return, so the bytes are written
    // out before the caller uses the path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // The next open-picture dialog chooses APath.
    void choose(const QString &APath)
    {
        // Must be queued before the click, since the dialog opens and is answered inside it. The
        // path is captured by value: the lambda runs after choose() has returned, when a temporary
        // passed as APath is already gone.
        runner.then([APath](QDialog &dialog) {
            // A cast to a reference throws if some other dialog opens, so the test fails there
            // instead of answering the wrong box.
            auto &files = dynamic_cast<QFileDialog &>(dialog);
            EXPECT_EQ(files.objectName(), QStringLiteral("dlgOpenPicture"));
            files.selectFile(APath);
            // QFileDialog makes accept() protected, but it is public and virtual in QDialog;
            // calling through the base still runs the file dialog's own version.
            static_cast<QDialog &>(files).accept();
        });
    }

    QTemporaryDir dir;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkInUse{sink};
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerInUse{runner};
    DirtyFormDouble form;
};

TEST(PictureBytes, TheFourFormatsAreToldByTheirFirstBytes)
{
    const struct
    {
        const char *format;
        TQorPictureFormat expected;
    } cases[] = {{"JPG", TQorPictureFormat::Jpeg}, {"PNG", TQorPictureFormat::Png},
                 {"BMP", TQorPictureFormat::Bmp}};
    for (const auto &c : cases) {
        const QByteArray bytes = pictureBytes(c.format);
        EXPECT_EQ(PictureFormatOf(bytes), c.expected) << c.format;
        EXPECT_EQ(DecodePicture(bytes).size(), QSize(40, 20)) << c.format;
    }
    EXPECT_EQ(PictureFormatOf(gifBytes()), TQorPictureFormat::Gif);
    EXPECT_EQ(DecodePicture(gifBytes()).size(), QSize(1, 1));
    // Not pictures: text, a picture cut short, nothing, an icon (a format not taken).
    const QByteArray png = pictureBytes("PNG");
    // Thirty bytes keep the PNG signature but end inside the first chunk, which closes at byte 33.
    // Such data can still look like a PNG by its beginning, so the test asks for a null decoded
    // picture and not for an unknown format.
    for (const QByteArray &bytes : {QByteArray("Hàng hóa; O'B\\x"), png.left(30), QByteArray(), pictureBytes("ICO")})
        EXPECT_TRUE(DecodePicture(bytes).isNull()) << bytes.left(8).toHex().constData();
    // The two letters that open a BMP are not enough by themselves: data this short has no format.
    EXPECT_EQ(PictureFormatOf("BM"), TQorPictureFormat::None);
}

TEST(PictureBytes, SizeClassesInBytes)
{
    EXPECT_EQ(PictureSizeLimit(psTiny), 256u);
    EXPECT_EQ(PictureSizeLimit(psNormal), 65536u);
    EXPECT_EQ(PictureSizeLimit(psMedium), 16777216u);
    EXPECT_EQ(PictureSizeLimit(psLong), 4294967295u);
    // Zero means that no limit applies, not that nothing fits. Code comparing a size with the
    // limit has to single out 0 first, or it would refuse any file with content.
    EXPECT_EQ(PictureSizeLimit(psNoLimit), 0u);
}

TEST_F(PictureTest, APickedPictureIsShownMarkedChangedAndAnnounced)
{
    auto *image = new TQorImage(&form);
    EXPECT_EQ(image->PictureSize(), psMedium);
    EXPECT_EQ(image->toolTip(), QStringLiteral("Nhấp chuột trái để chọn ảnh. Chấp chuột phải để xóa ảnh."));
    EXPECT_TRUE(image->IsEmptyForCheck());
    int announced = 0;
    image->OnAssignPicture = [&](QObject *) { ++announced; };
    const QByteArray jpeg = pictureBytes("JPG", {64, 48});
    // The name mixes a space, apostrophes and Vietnamese letters, so the path must come through
    // the dialog and the file reading unchanged.
    const QString file = write(QStringLiteral("ảnh hàng 'A'.jpg"), jpeg);
    choose(file);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_EQ(image->FileName(), file);
    EXPECT_EQ(image->PictureBytes(), jpeg); // kept as the file's bytes
    EXPECT_EQ(image->Picture().size(), QSize(64, 48));
    EXPECT_FALSE(image->IsEmptyForCheck());
    EXPECT_TRUE(image->IsDirty());
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(PictureTest, PicksThatAreRefusedChangeNothing)
{
    auto *image = new TQorImage(&form);
    const QByteArray first = pictureBytes("PNG", {10, 10});
    ASSERT_TRUE(image->Assign(first));
    // Cleared after the first picture is in place, and the counter below is attached after it too,
    // so the checks at the end speak of the refused picks alone.
    image->SetIsDirty(false);
    int announced = 0;
    image->OnAssignPicture = [&](QObject *) { ++announced; };

    // Over the limit: the limit is named in bytes.
    image->SetPictureSize(psTiny);
    // The 300 bytes of padding alone put the file over the 256-byte limit and over the handler's
    // 100, however small the plain red PNG compresses.
    const QString big = write(QStringLiteral("big.png"), pictureBytes("PNG", {200, 200}, Qt::red) + QByteArray(300, 'x'));
    choose(big);
    QTest::mouseClick(image, Qt::LeftButton);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Dung lượng tệp ảnh chỉ cho phép <= 256 bytes"));
    // The size limit refuses before the name is stored; a refusal by the handler, below, comes
    // after it and leaves the chosen name behind.
    EXPECT_TRUE(image->FileName().isEmpty());

    // Refused by the handler: the name is the chosen file's, the picture the old one.
    image->SetPictureSize(psNoLimit);
    // The handler receives the file's size and answers through AAllow. It refuses without a
    // message: the count goes from 1 to 2 only with the text file that follows.
    image->OnBeforeGetPicture = [](QObject *, quint64 ASize, bool &AAllow) { AAllow = ASize < 100; };
    choose(big);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(image->FileName(), big);
    image->OnBeforeGetPicture = nullptr;

    // A file that is no picture.
    const QString text = write(QStringLiteral("notes.jpg"), "Hàng hóa nhập kho");
    choose(text);
    QTest::mouseClick(image, Qt::LeftButton);
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Tệp đã chọn không phải là ảnh JPEG, PNG, BMP hoặc GIF, hoặc ảnh đã bị hỏng."));

    // A cancelled dialog.
    runner.then([](QDialog &dialog) { dialog.reject(); });
    QTest::mouseClick(image, Qt::LeftButton);

    // Checked once for all four picks: too large, refused by the handler, not a picture,
    // cancelled.
    EXPECT_EQ(image->PictureBytes(), first);
    EXPECT_FALSE(image->IsDirty());
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();

    // Without the click setting the clicks do nothing.
    image->SetClickToAssignPicture(false);
    QTest::mouseClick(image, Qt::RightButton);
    EXPECT_EQ(image->PictureBytes(), first);
    // Four dialogs for the four picks above; the last click opened none.
    EXPECT_EQ(runner.opened(), 4);
}

TEST_F(PictureTest, ARightClickAsksBeforeRemovingAPicture)
{
    auto *image = new TQorImage(&form);
    int cleared = 0;
    image->OnAfterClearPicture = [&](QObject *) { ++cleared; };
    // Empty: cleared at once, without a question.
    QTest::mouseClick(image, Qt::RightButton);
    EXPECT_TRUE(sink.shown().isEmpty());
    EXPECT_EQ(cleared, 1);

    ASSERT_TRUE(image->Assign(gifBytes()));
    // The answer is set before the click because the question is asked and answered inside it.
    sink.answer(7); // No
    QTest::mouseClick(image, Qt::RightButton);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn có thực sự muốn xóa ảnh không?"));
    EXPECT_TRUE(image->HasPicture());
    EXPECT_EQ(cleared, 1);

    sink.answer(6); // Yes
    // Reset so that the changed mark checked below can come only from the removal, not from the
    // Assign above.
    image->SetIsDirty(false);
    QTest::mouseClick(image, Qt::RightButton);
    EXPECT_FALSE(image->HasPicture());
    EXPECT_TRUE(image->PictureBytes().isEmpty());
    EXPECT_TRUE(image->IsDirty());
    EXPECT_EQ(cleared, 2);
}

TEST_F(PictureTest, TheFileNameShowsItsFileOrClears)
{
    auto *image = new TQorImage(&form);
    const QByteArray bmp = pictureBytes("BMP", {8, 6});
    image->SetFileName(write(QStringLiteral("logo.bmp"), bmp));
    EXPECT_EQ(image->PictureBytes(), bmp);
    // A name without a file empties the control; the logo loaded just before must not stay on show
    // under the new name.
    image->SetFileName(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_FALSE(image->HasPicture());
}

TEST_F(PictureTest, AFieldOfADataSetIsShownAndWritten)
{
    const QByteArray red = pictureBytes("PNG", {4, 4}, Qt::red);
    const QByteArray blue = pictureBytes("JPG", {6, 6}, Qt::blue);
    dac::DataSet goods;
    goods.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    goods.AddField(QStringLiteral("PIC"), dac::FieldType::Blob);
    goods.AppendRow({1, red});
    goods.AppendRow({2, blue});
    goods.AppendRow({3, QVariant()});
    goods.SetActive(true);
    goods.First();

    auto *image = new TQorImage(&form);
    image->SetDataField(&goods, QStringLiteral("PIC"));
    EXPECT_EQ(image->PictureBytes(), red);
    goods.Next();
    // Moving the data set is followed by an explicit call that tells the control to read the field
    // again.
    image->RecordChanged();
    EXPECT_EQ(image->PictureBytes(), blue);
    goods.Next();
    // The third record's field is null, so the second record's blue picture has to disappear.
    image->RecordChanged();
    EXPECT_FALSE(image->HasPicture());

    // A picked picture goes into the current record's field.
    const QByteArray gif = gifBytes();
    choose(write(QStringLiteral("new.gif"), gif));
    QTest::mouseClick(image, Qt::LeftButton);
    // Rows and columns count from zero: row 2 is the third record, still the current one, and
    // column 1 is PIC.
    EXPECT_EQ(goods.Cell(2, 1).toByteArray(), gif);
    // Removing it empties the field.
    image->Clear();
    EXPECT_TRUE(goods.Cell(2, 1).isNull());

    // Without AutoDisplay a record change shows nothing until asked.
    image->SetAutoDisplay(false);
    goods.First();
    image->RecordChanged();
    EXPECT_FALSE(image->HasPicture());
    image->LoadPicture();
    EXPECT_EQ(image->PictureBytes(), red);

    // A field holding no picture: said in a box, the control stays empty.
    dac::DataSet broken;
    broken.AddField(QStringLiteral("PIC"), dac::FieldType::Blob);
    broken.AppendRow({QByteArray("not a picture")});
    broken.SetActive(true);
    broken.First();
    image->LoadField(broken.FieldByName(QStringLiteral("PIC")));
    EXPECT_FALSE(image->HasPicture());
    // One message in the whole test: the null field and the record changes before it raised none.
    EXPECT_EQ(sink.shown().size(), 1);
}

TEST_F(PictureTest, TheWindowReadsAFileOnceAndABarcodeAlways)
{
    const QString file = write(QStringLiteral("hàng.png"), pictureBytes("PNG", {30, 30}, Qt::red));
    TfrmQorShowPicture *window = ShowPictureForm(file);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->imgViewer->Picture().size(), QSize(30, 30));
    EXPECT_EQ(window->ImageKind(), ikPicture);
    // The same name again is not read again, even though the file changed.
    write(QStringLiteral("hàng.png"), pictureBytes("PNG", {12, 12}));
    EXPECT_EQ(ShowPictureForm(file), window);
    EXPECT_EQ(window->imgViewer->Picture().size(), QSize(30, 30));
    // With false the file is read again although its name is the one already shown, so the 12 x 12
    // picture replaces the 30 x 30 one.
    window->LoadPicture(file, false);
    EXPECT_EQ(window->imgViewer->Picture().size(), QSize(12, 12));

    window->LoadGraphic(pictureBytes("PNG", {7, 7}), QStringLiteral("BARCODE"), true);
    // Same name and same flag as the call before, yet the 9 x 9 picture replaces the 7 x 7 one: a
    // barcode's name says nothing about its contents.
    window->LoadGraphic(pictureBytes("PNG", {9, 9}), QStringLiteral("BARCODE"), true);
    EXPECT_EQ(window->ImageKind(), ikBarcode);
    EXPECT_EQ(window->imgViewer->Picture().size(), QSize(9, 9));
    EXPECT_EQ(window->pnAds->toolTip(), QStringLiteral("BARCODE"));

    // A file that is no picture: an empty window and one message.
    window->LoadPicture(write(QStringLiteral("x.png"), "text"), true);
    EXPECT_FALSE(window->imgViewer->HasPicture());
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(window->lblCount->text(), QStringLiteral("0x0"));

    // Hiding keeps the one window; "X" ends it.
    ClosePictureForm(false);
    EXPECT_EQ(PictureForm(), window);
    EXPECT_FALSE(window->isVisible());
    window->show();
    window->cmdClose->click();
    EXPECT_EQ(PictureForm(), nullptr);
    // Runs pending deferred deletions here, as the test does not return to an event loop that
    // would. The window pointer must not be used after the click on "X".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PictureTest, TheWindowFetchesWebPictures)
{
    const QByteArray png = pictureBytes("PNG", {16, 8});
    qortest::StubHttpServer server(qortest::StubHttpServer::answerWith("image/png", png));
    TfrmQorShowPicture window;
    // The checks follow without waiting, so the call has to finish the whole exchange before it
    // returns.
    window.LoadPicture(server.host() + QStringLiteral("/hang.png"), true);
    EXPECT_TRUE(server.request.startsWith("GET /hang.png HTTP/1.1\r\n")) << server.request.constData();
    EXPECT_EQ(window.imgViewer->Picture().size(), QSize(16, 8));
    EXPECT_TRUE(sink.shown().isEmpty());

    // An error status: empty, silently.
    qortest::StubHttpServer missing(qortest::StubHttpServer::answerWith("text/html", "<h1>404</h1>", "404 Not Found"));
    window.LoadPicture(missing.host() + QStringLiteral("/gone.png"), true);
    EXPECT_FALSE(window.imgViewer->HasPicture());
    EXPECT_TRUE(sink.shown().isEmpty());

    // Nobody listening: empty, and the reason said once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // Read before close(), after which the port is reported as 0. The system picked a free port
    // for the probe, so once it is closed a connection there is refused.
    const quint16 closedPort = probe.serverPort();
    probe.close();
    window.LoadPicture(QStringLiteral("http://127.0.0.1:%1/a.png").arg(closedPort), true);
    EXPECT_FALSE(window.imgViewer->HasPicture());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Không tải được ảnh từ"))) << sink.last().text.toStdString();
}

TEST_F(PictureTest, TheWindowGivesUpADownloadPastItsLimit)
{
    const qint64 limit = TfrmQorShowPicture::kMaxPictureBytes;
    // Ties the constant to the "32 MB" in the message expected below: 32 * 1024 * 1024 is
    // 33,554,432 bytes, and both cases go one byte past it.
    ASSERT_EQ(limit, 32 * 1024 * 1024);
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n";
    struct Case
    {
        const char *what;
        QByteArray answer;
    };
    const Case cases[] = {
        // Given up at the headers: nothing of the body is waited for.
        {"declared too long", head + "Content-Length: " + QByteArray::number(limit + 1) + "\r\n\r\n" + pictureBytes("PNG")},
        // No length declared: given up as the body passes the limit.
        {"undeclared, one byte too long", head + "\r\n" + QByteArray(limit + 1, 'x')},
    };
    TfrmQorShowPicture window;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a picture in the window before each download, so that finding it empty afterwards
        // shows the refusal cleared it.
        window.LoadGraphic(pictureBytes("PNG", {5, 5}), QStringLiteral("BARCODE"), false);
        // The recorder keeps the messages of earlier cases, so each case counts from here.
        const qsizetype shown = sink.shown().size();
        qortest::StubHttpServer server(c.answer);
        const QString address = server.host() + QStringLiteral("/lon.png");
        window.LoadPicture(address, true);
        EXPECT_FALSE(window.imgViewer->HasPicture());
        ASSERT_EQ(sink.shown().size(), shown + 1);
        EXPECT_EQ(sink.last().text, QStringLiteral("Ảnh \"%1\" lớn hơn 32 MB; không mở.").arg(address));
    }

    // The refusal as the program's own box shows it, for a person to look at.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/tmp/shots-bounds")));
    // Queued first because showModal() returns only once the box is closed; the script saves its
    // image and then dismisses it.
    runner.then([](QDialog &dialog) {
        EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral("/tmp/shots-bounds/picture-too-large.png")));
        dialog.reject();
    });
    ui::WinMessageBox::showModal(sink.last());
}

TEST_F(PictureTest, EnlargingFillsTheWorkAreaAndGivesBackTheFormerPlace)
{
    TfrmQorShowPicture window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    // Read back after showing instead of reusing the numbers set above, since a window system may
    // adjust the place it was asked for.
    const QRect former = window.geometry();
    window.cmdFullPic->click();
    EXPECT_TRUE(window.IsFullSize());
    EXPECT_EQ(window.cmdFullPic->text(), QStringLiteral("-"));
    EXPECT_EQ(window.geometry(), GetMonitorWorkArea(win::HandleOf(&window)));
    window.cmdFullPic->click();
    EXPECT_EQ(window.cmdFullPic->text(), QStringLiteral("+"));
    EXPECT_EQ(window.geometry(), former);

    // Hidden while enlarged, it comes back at its former size.
    window.ToggleFullSize();
    // Hiding is what drops the enlarged state: the next show() comes back at the former place
    // without another toggle.
    window.hide();
    window.show();
    EXPECT_FALSE(window.IsFullSize());
    EXPECT_EQ(window.geometry(), former);
}

TEST_F(PictureTest, Screenshot)
{
    QWidget card;
    card.resize(360, 200);
    auto *image = new TQorImage(&card);
    image->SetLabelCaption(QStringLiteral("Ảnh:"));
    image->setGeometry(80, 20, 240, 160);
    QImage photo(320, 200, QImage::Format_RGB32);
    photo.fill(QColor(230, 240, 250));
    QPainter painter(&photo);
    painter.setBrush(QColor(40, 120, 60));
    painter.drawEllipse(QRect(40, 30, 240, 140));
    // Drawing has to be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    image->Assign(bytes);
    card.show();

    TfrmQorShowPicture window;
    window.LoadGraphic(bytes, QStringLiteral("Bánh quy bơ 'Đan Mạch'.png"), false);
    window.resize(420, 320);
    window.show();
    // Lets pending layout and paint events run before the windows are grabbed.
    QCoreApplication::processEvents();

    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Creates the folder itself, since saving a picture does not create missing directories. The
    // test checks that the files are written, not what they look like.
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(card.grab().save(folder.filePath(QStringLiteral("picture-control.png"))));
    EXPECT_TRUE(window.grab().save(folder.filePath(QStringLiteral("picture-window.png"))));
}

} // namespace
