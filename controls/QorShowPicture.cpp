/*
 * Shows one picture, read from a file, fetched from a web address or handed in as bytes, in a
 * small frameless window that leaves the focus where it is. ShowPictureForm keeps one shared
 * window in gPictureForm and loads into it; both ways of loading fill the viewer, then refresh the
 * size label and the title. Closing normally only hides the window for the next use, while the
 * close button has it deleted. Fetching blocks its caller in a local event loop.
 */
#include "controls/QorShowPicture.h"
#include "util/QorMessageTypes.h"

#include "controls/QorImage.h"
#include "controls/QorMsgBox.h"
#include "controls/QorPictureBytes.h"
#include "platform/win/WinHandles.h"
#include "util/QorDpi.h"
#include "util/QorUtilsText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSizeGrip>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Clears itself when the window is destroyed, for instance along with its owner, so the next
// ShowPictureForm builds a new one instead of using a dead pointer.
QPointer<TfrmQorShowPicture> gPictureForm;
QString gAdsText;
QString gAdsLink;

QString adsText()
{
    return gAdsText.isEmpty() ? QApplication::applicationDisplayName() : gAdsText;
}

using namespace MsgType;

} // namespace

TfrmQorShowPicture::TfrmQorShowPicture(QWidget *AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmQorShowPicture"));
    setWindowTitle(QStringLiteral("Show Picture"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(480, 400);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 2, 2);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    cmdFullPic = new QToolButton(this);
    cmdFullPic->setObjectName(QStringLiteral("cmdFullPic"));
    cmdFullPic->setText(QStringLiteral("+"));
    cmdClose = new QToolButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setText(QStringLiteral("X"));
    for (QToolButton *button : {cmdFullPic, cmdClose})
        button->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lbTitle, 1);
    top->addWidget(cmdFullPic);
    top->addWidget(cmdClose);

    imgViewer = new TQorImage(this);
    imgViewer->setObjectName(QStringLiteral("imgViewer"));
    imgViewer->SetClickToAssignPicture(false);
    imgViewer->SetAllowDirtyForm(false);
    imgViewer->setToolTip(QString());
    imgViewer->setFocusPolicy(Qt::NoFocus);
    imgViewer->installEventFilter(this);

    pnAds = new QFrame(this);
    pnAds->setObjectName(QStringLiteral("pnAds"));
    pnAds->setFrameShape(QFrame::StyledPanel);
    pnAds->setCursor(Qt::PointingHandCursor);
    pnAds->installEventFilter(this);
    auto *bottom = new QHBoxLayout(pnAds);
    bottom->setContentsMargins(4, 0, 0, 0);
    auto *ads = new QLabel(adsText(), pnAds);
    ads->setObjectName(QStringLiteral("lblAds"));
    lblCount = new QLabel(QStringLiteral("0x0"), pnAds);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    bottom->addWidget(ads, 1);
    bottom->addWidget(lblCount);
    bottom->addWidget(new QSizeGrip(pnAds), 0, Qt::AlignBottom | Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(imgViewer, 1);
    layout->addWidget(pnAds);

    // closeEvent reads FMustFree, so it must be set before close(); without it the window would
    // only be hidden.
    connect(cmdClose, &QToolButton::clicked, this, [this] {
        FMustFree = true;
        close();
    });
    connect(cmdFullPic, &QToolButton::clicked, this, &TfrmQorShowPicture::ToggleFullSize);
}

TfrmQorShowPicture::~TfrmQorShowPicture()
{
    RestoreNormalSize();
}

// With ACheckTheSame, a name already showing a picture is not read again; after a failed load the
// viewer is empty, so the same name is tried once more. BARCODE is exempt from this check, since
// that one name can stand for different pictures.
void TfrmQorShowPicture::LoadPicture(const QString &AFullname, bool ACheckTheSame)
{
    FImageKind = AFullname == QStringLiteral("BARCODE") ? ikBarcode : ikPicture;
    if (FImageKind != ikBarcode && ACheckTheSame && AFullname == FFullname && imgViewer->HasPicture())
        return;
    FFullname = AFullname;
    QString error;
    QByteArray bytes;
    if (IsUrl(AFullname)) {
        bytes = Fetch(GoogleDriveDownloadUrl(AFullname), error);
    } else {
        // A file that does not exist leaves both the bytes and the error empty: the viewer is
        // cleared and no message appears.
        QFile file(AFullname);
        if (file.exists()) {
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            else
                error = file.errorString();
        }
    }
    // The text about a bad picture is set only when bytes did arrive, so it does not replace the
    // reason a fetch or an open failed.
    if (bytes.isEmpty() || !imgViewer->Assign(bytes)) {
        if (!bytes.isEmpty())
            error = QStringLiteral("Tệp \"%1\" không phải là ảnh JPEG, PNG, BMP hoặc GIF, hoặc ảnh đã bị hỏng.")
                        .arg(AFullname);
        imgViewer->Clear();
    }
    UpdateImageInfo();
    ShowPictureName();
    if (!error.isEmpty())
        MsgBox(error, kErrorIcon);
}

// Unlike LoadPicture, bytes that cannot be shown just clear the viewer, without a message.
void TfrmQorShowPicture::LoadGraphic(const QByteArray &APicture, const QString &AFullname, bool ACheckTheSame)
{
    FImageKind = AFullname == QStringLiteral("BARCODE") ? ikBarcode : ikPicture;
    if (FImageKind != ikBarcode && ACheckTheSame && AFullname == FFullname && imgViewer->HasPicture())
        return;
    FFullname = AFullname;
    if (!imgViewer->Assign(APicture))
        imgViewer->Clear();
    UpdateImageInfo();
    ShowPictureName();
}

// Returns the whole body once the reply has finished. An empty result with an empty AError means
// the server answered with an error status or with no content.
QByteArray TfrmQorShowPicture::Fetch(const QString &AAddress, QString &AError)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl::fromUserInput(AAddress)};
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The timeout counts time without any data moving, not the whole download; when it runs out
    // the reply is aborted and finishes, which also ends the loop below.
    request.setTransferTimeout(kFetchTimeoutSeconds * 1000);
    QNetworkReply *reply = network.get(request);
    QByteArray bytes;
    bool tooLarge = false;
    // The body is taken as it comes and given up as soon as it passes the limit, whether the
    // server declares its length or not.
    const auto refuse = [&] {
        // Set before abort(), which finishes the reply with an error of its own: the code after
        // the loop must tell this refusal from a network failure.
        tooLarge = true;
        bytes.clear();
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        // A missing length reads as 0 and passes here; the count in readyRead then catches a body
        // that is too long.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxPictureBytes)
            refuse();
    });
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        if (tooLarge)
            return;
        // Asks for at most one byte past the limit: with 10 bytes still allowed, up to 11 are
        // read, and the extra one is enough to prove the picture too large.
        bytes += reply->read(kMaxPictureBytes + 1 - bytes.size());
        if (bytes.size() > kMaxPictureBytes)
            refuse();
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit finished again, and the loop would never
    // end. User input is held back while it runs, but timers and other events are still handled.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The order of these tests matters. A refusal also leaves a reply error, and so does a status
    // such as 404, which must stay silent. With no HTTP answer at all, say an unknown host, the
    // status is 0 and the network error is reported.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge) {
        AError = TooLargeText(AAddress);
    } else if (status > 399) {
        // The server answered, with an error: an empty picture, no message.
        bytes.clear();
    } else if (reply->error() != QNetworkReply::NoError) {
        AError = QStringLiteral("Không tải được ảnh từ \"%1\": %2").arg(AAddress, reply->errorString());
        bytes.clear();
    } else {
        // Takes what is still unread in the reply, under the same limit.
        bytes += reply->read(kMaxPictureBytes + 1 - bytes.size());
        if (bytes.size() > kMaxPictureBytes) {
            AError = TooLargeText(AAddress);
            bytes.clear();
        }
    }
    // The handlers hold references to locals of this call, so they are cut off before those go.
    // The reply is deleted while its manager still exists.
    reply->disconnect(this);
    delete reply;
    return bytes;
}

QString TfrmQorShowPicture::TooLargeText(const QString &AName)
{
    return QStringLiteral("Ảnh \"%1\" lớn hơn %2 MB; không mở.").arg(AName, QString::number(kMaxPictureBytes / (1024 * 1024)));
}

void TfrmQorShowPicture::ShowPictureName()
{
    const QString name = FImageKind == ikBarcode ? QStringLiteral("BARCODE") : FFullname;
    pnAds->setToolTip(name.isEmpty() ? adsText() : name);
    lbTitle->setText(name);
}

void TfrmQorShowPicture::UpdateImageInfo()
{
    // The label gives the viewer's size in the window, which is why resizeEvent refreshes it too;
    // with no picture it reads 0x0.
    const QSize size = imgViewer->HasPicture() ? imgViewer->size() : QSize(0, 0);
    lblCount->setText(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

bool TfrmQorShowPicture::IsFullSize() const
{
    // The button's text is the only record of full size, so changing the \"+\" or \"-\" captions
    // means changing this test as well.
    return cmdFullPic->text() == QStringLiteral("-");
}

void TfrmQorShowPicture::ToggleFullSize()
{
    if (!IsFullSize()) {
        // The state and bounds are saved before the geometry changes, or there would be nothing to
        // go back to.
        FOriginalMaximized = isMaximized();
        FOriginalBounds = geometry();
        setGeometry(GetMonitorWorkArea(win::HandleOf(this)));
        cmdFullPic->setText(QStringLiteral("-"));
    } else {
        RestoreNormalSize();
    }
}

// Does nothing unless the window is at full size, so hiding, destroying and toggling can call it
// without checking.
void TfrmQorShowPicture::RestoreNormalSize()
{
    if (!IsFullSize())
        return;
    if (FOriginalMaximized)
        showMaximized();
    else
        setGeometry(FOriginalBounds);
    cmdFullPic->setText(QStringLiteral("+"));
}

void TfrmQorShowPicture::closeEvent(QCloseEvent *AEvent)
{
    if (FMustFree) {
        AEvent->accept();
        deleteLater();
        // Forgotten at once, not when deleteLater takes effect, so a ShowPictureForm in between
        // builds a new window instead of reusing one about to go.
        if (gPictureForm == this)
            gPictureForm = nullptr;
        return;
    }
    AEvent->ignore();
    hide();
}

void TfrmQorShowPicture::hideEvent(QHideEvent *AEvent)
{
    RestoreNormalSize();
    QWidget::hideEvent(AEvent);
}

void TfrmQorShowPicture::keyPressEvent(QKeyEvent *AEvent)
{
    // Ctrl+Break.
    if (AEvent->key() == Qt::Key_Cancel
        || (AEvent->key() == Qt::Key_Pause && (AEvent->modifiers() & Qt::ControlModifier))) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TfrmQorShowPicture::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::RightButton) {
        close();
        return;
    }
    FDragging = AEvent->button() == Qt::LeftButton;
    // Keeps the grabbed point under the pointer: pressed at (510, 320) with the frame at (500,
    // 300), the offset is (10, 20), and a pointer at (610, 340) puts the window at (600, 320).
    // Global positions also make this work for events passed on from the viewer, whose local ones
    // differ.
    FDragOffset = AEvent->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TfrmQorShowPicture::mouseMoveEvent(QMouseEvent *AEvent)
{
    // FDragging stays set after a release, so the button must also still be down.
    if (FDragging && (AEvent->buttons() & Qt::LeftButton))
        move(AEvent->globalPosition().toPoint() - FDragOffset);
}

void TfrmQorShowPicture::mouseDoubleClickEvent(QMouseEvent *)
{
    ToggleFullSize();
}

void TfrmQorShowPicture::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    UpdateImageInfo();
}

bool TfrmQorShowPicture::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == pnAds && AEvent->type() == QEvent::MouseButtonRelease) {
        if (!gAdsLink.isEmpty())
            QDesktopServices::openUrl(QUrl(gAdsLink));
        return true;
    }
    if (AWatched == imgViewer) {
        // The picture's presses and moves are the window's: right closes, left drags.
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
            mousePressEvent(static_cast<QMouseEvent *>(AEvent));
            return true;
        case QEvent::MouseMove:
            mouseMoveEvent(static_cast<QMouseEvent *>(AEvent));
            return true;
        case QEvent::MouseButtonDblClick:
            ToggleFullSize();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

TfrmQorShowPicture *ShowPictureForm(const QString &AFullname, com::Dispatch *AShp)
{
    if (!gPictureForm)
        gPictureForm = new TfrmQorShowPicture(QApplication::activeWindow());
    // Shown before loading, so the window is already up while a slow address is fetched.
    gPictureForm->show();
    gPictureForm->SetSource(AShp);
    gPictureForm->LoadPicture(AFullname, true);
    return gPictureForm;
}

// Null before the first ShowPictureForm and after the window has been freed.
TfrmQorShowPicture *PictureForm()
{
    return gPictureForm;
}

void ClosePictureForm(bool AFree)
{
    if (!gPictureForm)
        return;
    if (AFree) {
        // Deleted immediately, so pointers obtained earlier from ShowPictureForm or PictureForm
        // must not be used afterwards.
        delete gPictureForm.data();
        gPictureForm = nullptr;
    } else {
        gPictureForm->hide();
    }
}

// The strip's label takes its text when the window is built, so call this before the first
// ShowPictureForm; the link is read at each click.
void SetPictureFormAds(const QString &AText, const QString &ALink)
{
    gAdsText = AText;
    gAdsLink = ALink;
}
