/*
 * Shows a picture in a frame and keeps its file bytes, its decoded image and, for an animated GIF,
 * a running movie in step. Each new picture goes through ShowBytes, which replaces the old one
 * only after decoding succeeds. A picked file passes the size limit, then OnBeforeGetPicture, then
 * LoadPictureFile, which also writes the bound field. FPictureLoaded spares LoadPicture a second
 * reading of the same field, and FEditing makes RecordChanged do nothing while a file is being
 * loaded.
 */
#include "controls/QorImage.h"
#include "util/QorMessageTypes.h"

#include "controls/QorLabelPosition.h"
#include "controls/QorMsgBox.h"
#include "controls/QorPictureBytes.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/ModalRunner.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace {

using namespace MsgType;

const QString kNoPictureMessage =
    QStringLiteral("Tệp đã chọn không phải là ảnh JPEG, PNG, BMP hoặc GIF, hoặc ảnh đã bị hỏng.");

} // namespace

// The limit is inclusive where ChoosePictureFile tests it: with psMedium a file of 16777216 bytes
// passes and one of 16777217 is refused. Callers must treat 0 as unlimited, not as a limit of zero
// bytes.
quint64 PictureSizeLimit(TPictureSize ASize)
{
    switch (ASize) {
    case psTiny:
        return 256;
    case psNormal:
        return 65536;
    case psMedium:
        return 16777216;
    case psLong:
        return 4294967295ULL;
    case psNoLimit:
        break;
    }
    return 0;
}

TQorImage::TQorImage(QWidget *AParent)
    : QFrame(AParent)
    , TQorLabelledControl(this, lpLeftTop)
{
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setToolTip(QStringLiteral("Nhấp chuột trái để chọn ảnh. Chấp chuột phải để xóa ảnh."));
    SetClickToAssignPicture(true);
}

TQorImage::~TQorImage() = default;

void TQorImage::SetClickToAssignPicture(bool AValue)
{
    FClickToAssignPicture = AValue;
    setCursor(AValue ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TQorImage::SetStretch(bool AValue)
{
    FStretch = AValue;
    update();
}

// The order matters: the movie reads from the buffer and the buffer reads from FBytes, so they go
// in that order before the bytes are cleared. It neither repaints nor marks the control changed;
// callers do that.
void TQorImage::DropPicture()
{
    delete FMovie;
    FMovie = nullptr;
    delete FMovieBuffer;
    FMovieBuffer = nullptr;
    FBytes.clear();
    FImage = QImage();
}

bool TQorImage::ShowBytes(const QByteArray &ABytes)
{
    // Decoding comes first, so bytes that are no picture leave the present one on show.
    const QImage image = DecodePicture(ABytes);
    if (image.isNull())
        return false;
    DropPicture();
    FBytes = ABytes;
    FImage = image;
    if (PictureFormatOf(ABytes) == TQorPictureFormat::Gif) {
        // The buffer works on the member FBytes, not on the parameter, because the movie goes on
        // reading after this method returns. FBytes must therefore stay unchanged until
        // DropPicture has removed both.
        FMovieBuffer = new QBuffer(&FBytes);
        FMovieBuffer->open(QIODevice::ReadOnly);
        FMovie = new QMovie(FMovieBuffer, "gif");
        // A GIF of one frame keeps the still image decoded above. A frame count of 0 means that Qt
        // cannot tell the number, so such a file is played too.
        if (FMovie->isValid() && FMovie->frameCount() != 1) {
            connect(FMovie, &QMovie::frameChanged, this, [this] {
                FImage = FMovie->currentImage();
                update();
            });
            FMovie->start();
        }
    }
    update();
    return true;
}

// Works on the control alone: the bound field is not written here, while LoadPictureFile and Clear
// do write it.
bool TQorImage::Assign(const QByteArray &ABytes)
{
    if (!ShowBytes(ABytes))
        return false;
    Dirty();
    return true;
}

void TQorImage::Clear()
{
    FFileName.clear();
    // The bytes must be gone before WriteField runs, since it stores whatever FBytes holds at that
    // moment.
    DropPicture();
    update();
    if (BoundToBlob())
        WriteField();
    Dirty();
}

void TQorImage::SetFileName(const QString &AFileName)
{
    if (AFileName == FFileName)
        return;
    FFileName = AFileName;
    QFile file(AFileName);
    // A failure ends in Clear, which also empties FFileName. The name that failed is therefore not
    // remembered, and setting it again makes a new attempt instead of returning early.
    if (!AFileName.isEmpty() && file.open(QIODevice::ReadOnly) && ShowBytes(file.readAll()))
        Dirty();
    else
        Clear();
}

QString ChoosePictureFile(QWidget *AParent, quint64 ALimit, qint64 &ASize)
{
    QFileDialog dialog(AParent ? AParent->window() : nullptr);
    dialog.setObjectName(QStringLiteral("dlgOpenPicture"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Ảnh (*.jpg *.jpeg *.png *.bmp *.gif)"), QStringLiteral("Mọi tệp (*)")});
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    // The size of exactly this file: a name may hold '*' or '?', which a pattern match would read.
    const QFileInfo info(file);
    // ASize is written only once a file has been chosen; after a cancelled dialog it keeps the
    // caller's value.
    ASize = info.isFile() ? info.size() : -1;
    if (ASize < 0 || (ALimit != 0 && quint64(ASize) > ALimit)) {
        MsgBox(QStringLiteral("Dung lượng tệp ảnh chỉ cho phép <= %1 bytes").arg(ALimit), kErrorIcon);
        return {};
    }
    return file;
}

void TQorImage::PickPicture()
{
    qint64 size = 0;
    const QString file = ChoosePictureFile(this, PictureSizeLimit(FPictureSize), size);
    if (file.isEmpty())
        return;
    // The name is taken before the handler may refuse: a refused file is still the one chosen.
    FFileName = file;
    bool allow = true;
    // The handler can veto the file by setting allow to false; the picture and the field then stay
    // as they were.
    if (OnBeforeGetPicture)
        OnBeforeGetPicture(this, quint64(size), allow);
    if (allow)
        LoadPictureFile(file);
}

bool TQorImage::LoadPictureFile(const QString &AFileName)
{
    FFileName = AFileName;
    FEditing = true;
    struct EditingEnd
    {
        bool &editing;
        // Resets the flag on every way out, including the early return and an exception from the
        // field write or a handler. A flag left set would make RecordChanged ignore all later
        // record moves.
        ~EditingEnd() { editing = false; }
    } end{FEditing};
    QFile source(AFileName);
    if (!source.open(QIODevice::ReadOnly) || !ShowBytes(source.readAll())) {
        MsgBox(kNoPictureMessage, kErrorIcon);
        return false;
    }
    // The field is written before OnAssignPicture runs, so a handler that reads the record finds
    // the new picture there.
    if (BoundToBlob())
        WriteField();
    Dirty();
    if (OnAssignPicture)
        OnAssignPicture(this);
    return true;
}

void TQorImage::AskAndClear()
{
    // Without a picture no question is asked, yet the clearing and OnAfterClearPicture still
    // follow.
    if (HasPicture() && MsgBox(QStringLiteral("Bạn có thực sự muốn xóa ảnh không?"), kYesNoWarning) != kYes)
        return;
    Clear();
    if (OnAfterClearPicture)
        OnAfterClearPicture(this);
}

void TQorImage::mousePressEvent(QMouseEvent *AEvent)
{
    if (!FClickToAssignPicture || !isEnabled()) {
        QFrame::mousePressEvent(AEvent);
        return;
    }
    if (AEvent->button() == Qt::LeftButton)
        PickPicture();
    else if (AEvent->button() == Qt::RightButton)
        AskAndClear();
    AEvent->accept();
}

void TQorImage::changeEvent(QEvent *AEvent)
{
    QFrame::changeEvent(AEvent);
    if (AEvent->type() == QEvent::EnabledChange)
        update();
}

void TQorImage::paintEvent(QPaintEvent *AEvent)
{
    QFrame::paintEvent(AEvent);
    if (FImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = contentsRect();
    if (FStretch) {
        painter.drawImage(area, FImage);
        return;
    }
    // Proportional and centred: a small picture keeps its size, a large one shrinks to fit.
    QSize size = FImage.size();
    // An image of 400 by 200 in an area of 100 by 100 is drawn at 100 by 50. One that fits both
    // ways skips the scaling and is never enlarged.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.drawImage(target, FImage);
}

// ------------------------------------------------------------------------------------------------
// A field of a data set

void TQorImage::SetDataField(dac::DataSet *ADataSet, const QString &AFieldName)
{
    FDataSet = ADataSet;
    FDataField = AFieldName;
    // The flag describes the former field, so it has to fall before LoadPicture, which would
    // otherwise return at once.
    FPictureLoaded = false;
    if (FAutoDisplay)
        LoadPicture();
}

void TQorImage::SetAutoDisplay(bool AValue)
{
    if (AValue == FAutoDisplay)
        return;
    FAutoDisplay = AValue;
    if (AValue)
        LoadPicture();
}

bool TQorImage::BoundToBlob() const
{
    // The tests build on each other: the field list is searched only when a data set is set, open
    // and has a record. WriteField relies on this answer and does not repeat the checks.
    if (!FDataSet || FDataField.isEmpty() || !FDataSet->Active() || FDataSet->IsEmpty())
        return false;
    const int index = FDataSet->FindFieldIndex(FDataField);
    return index >= 0 && FDataSet->FieldDefs()[index].type == dac::FieldType::Blob;
}

void TQorImage::LoadPicture()
{
    if (FPictureLoaded || !BoundToBlob())
        return;
    try {
        const QByteArray bytes = FDataSet->FieldByName(FDataField).AsBytes();
        if (!bytes.isEmpty())
            ShowBytes(bytes);
        // Also set for an empty field and for bytes that do not decode, so these are not read
        // again until the record or the field changes. An exception skips this line, and a later
        // call tries again.
        FPictureLoaded = true;
    } catch (...) {
        // A picture that cannot be read leaves the control as it is.
    }
}

void TQorImage::LoadField(const dac::Field &AField)
{
    // Unlike LoadPicture, this empties the control first, so a field of another type, an empty one
    // or an unreadable one ends with no picture on show.
    DropPicture();
    update();
    if (AField.DataType() != dac::FieldType::Blob)
        return;
    try {
        const QByteArray bytes = AField.AsBytes();
        if (!bytes.isEmpty() && !ShowBytes(bytes))
            MsgBox(kNoPictureMessage, kErrorIcon);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), kErrorIcon);
    }
}

void TQorImage::RecordChanged()
{
    if (FEditing)
        return;
    // The old picture goes even when AutoDisplay is off; otherwise the former record's picture
    // would stand beside the new record.
    DropPicture();
    update();
    FPictureLoaded = false;
    if (FAutoDisplay)
        LoadPicture();
}

// Call only when BoundToBlob is true, because FDataSet is used unchecked. No bytes are written as
// an invalid QVariant rather than an empty array. The flag is set because control and field now
// agree.
void TQorImage::WriteField()
{
    dac::Field field = FDataSet->FieldByName(FDataField);
    field.SetValue(FBytes.isEmpty() ? QVariant() : QVariant(FBytes));
    FPictureLoaded = true;
}
