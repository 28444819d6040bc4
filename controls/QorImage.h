#pragma once
// The picture of a card (a goods item's photo, a company's logo), with a caption label beside it.
// A left click picks a picture file, a right click removes the picture after asking; a limit per
// control keeps pictures within the column that stores them. The picture is kept as the bytes of
// its file (see QorPictureBytes.h) and drawn scaled into the control, keeping its proportions.
//
// The control may show the picture of a field of a data set: LoadPicture reads the current
// record's field, a picture the user picks is written into it, and RecordChanged (called by
// whoever moves the data set to another record) shows the new record's picture when AutoDisplay
// is on.
#include "controls/QorDataControl.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QPointer>

#include <functional>

class QMovie;
class QBuffer;
namespace dac {
class DataSet;
class Field;
}

// The largest picture file the user may pick.
enum TPictureSize { psTiny, psNormal, psMedium, psLong, psNoLimit };
// The limit in bytes; 0 for psNoLimit.
quint64 PictureSizeLimit(TPictureSize ASize);

// Shows the open-picture dialog over AParent's window and answers the file chosen, with its size
// in ASize. A file larger than ALimit bytes (0: no limit) is told in a message and, like no
// choice at all, answers an empty name.
QString ChoosePictureFile(QWidget *AParent, quint64 ALimit, qint64 &ASize);

using TOnBeforeGetPicture = std::function<void(QObject *ASender, quint64 ASize, bool &AAllow)>;
using TQorNotify = std::function<void(QObject *ASender)>;

class TQorImage : public QFrame, public TQorLabelledControl
{
    Q_OBJECT
public:
    explicit TQorImage(QWidget *AParent = nullptr);
    ~TQorImage() override;

    // --- the picture ----------------------------------------------------------------------------
    bool HasPicture() const { return !FImage.isNull(); }
    // The bytes of the picture's file; empty without a picture.
    const QByteArray &PictureBytes() const { return FBytes; }
    const QImage &Picture() const { return FImage; }
    // Shows the picture of these bytes and marks the control changed. Bytes that are no picture
    // leave it empty and answer false.
    bool Assign(const QByteArray &ABytes);
    // Removes the picture (and the field's, when bound) and marks the control changed.
    virtual void Clear();

    // The file of the picture. Setting another name shows that file, or clears the control when
    // there is no such file.
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &AFileName);

    TPictureSize PictureSize() const { return FPictureSize; }
    void SetPictureSize(TPictureSize AValue) { FPictureSize = AValue; }
    // Clicks pick and remove pictures (and the cursor shows a pointing hand).
    bool ClickToAssignPicture() const { return FClickToAssignPicture; }
    void SetClickToAssignPicture(bool AValue);
    // Drawn to fill the control instead of keeping the proportions.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool AValue);

    // The user's picking and removing, as the clicks run them.
    void PickPicture();
    void AskAndClear();
    // Shows the picture of a file as a pick does (the field written, the control changed,
    // OnAssignPicture told). A file that is no picture is told and changes nothing; false then.
    bool LoadPictureFile(const QString &AFileName);

    TQorNotify OnAssignPicture;
    TOnBeforeGetPicture OnBeforeGetPicture;
    TQorNotify OnAfterClearPicture;

    // --- a field of a data set -------------------------------------------------------------------
    void SetDataField(dac::DataSet *ADataSet, const QString &AFieldName);
    dac::DataSet *DataSet() const { return FDataSet; }
    const QString &DataField() const { return FDataField; }
    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool AValue);
    // Shows the current record's picture unless it shows already; never raises.
    void LoadPicture();
    // Shows the picture of the field; a field that cannot be read is reported in a message box.
    void LoadField(const dac::Field &AField);
    // The data set moved to another record.
    void RecordChanged();

    // --- the base form's check ------------------------------------------------------------------
    bool IsEmptyForCheck() const override { return !HasPicture(); }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    bool ShowBytes(const QByteArray &ABytes);
    void DropPicture();
    void WriteField();
    bool BoundToBlob() const;

    QByteArray FBytes;
    QImage FImage;
    QMovie *FMovie = nullptr;
    QBuffer *FMovieBuffer = nullptr;
    QString FFileName;
    TPictureSize FPictureSize = psMedium;
    bool FClickToAssignPicture = true;
    bool FStretch = false;

    dac::DataSet *FDataSet = nullptr;
    QString FDataField;
    bool FAutoDisplay = true;
    bool FPictureLoaded = false;
    bool FEditing = false;
};
