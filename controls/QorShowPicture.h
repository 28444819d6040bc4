#pragma once
// The one floating window that shows a picture at full size: a picture file, a picture at a web
// address, or the picture of a row of the drop-down search list while the user moves through it.
// It has no frame but can be resized from its corner and dragged by the picture; "+" fills the
// screen's work area and "-" gives back the former place; "X" closes it for good, while any other
// close only hides it. Clicking it never takes the keyboard focus from where the user types.
#include "controls/QorHeldObject.h"

#include <QByteArray>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;
class QToolButton;
class QFrame;
class TQorImage;

enum TQorImageKind { ikUnknown, ikPicture, ikBarcode, ikVideo, ikWebsite };

class TfrmQorShowPicture : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmQorShowPicture(QWidget *AOwner = nullptr);
    ~TfrmQorShowPicture() override;

    TQorImage *imgViewer = nullptr;
    QLabel *lbTitle = nullptr;
    QToolButton *cmdClose = nullptr;
    QToolButton *cmdFullPic = nullptr;
    QFrame *pnAds = nullptr;
    QLabel *lblCount = nullptr;

    // Shows the file or web address AFullname. With ACheckTheSame the picture shown already is not
    // read again (a barcode always is). A picture that cannot be read or fetched leaves the window
    // empty and says why once; a web address answering an error status leaves it empty silently.
    void LoadPicture(const QString &AFullname, bool ACheckTheSame);
    // Shows the picture of these bytes (a row of the search list) under the name AFullname.
    void LoadGraphic(const QByteArray &APicture, const QString &AFullname, bool ACheckTheSame);
    void UpdateImageInfo();
    // The spreadsheet object the picture belongs to: a cell range is kept as the picture's cell;
    // any other object (a shape) is kept with its top-left cell, as far as it tells it. The names
    // of the cell's sheet and workbook are kept as the objects tell them (empty otherwise). The
    // window holds a reference of its own to each object until another replaces it. Null
    // changes nothing.
    void SetSource(com::Dispatch *AShp);
    com::Dispatch *Cell() const { return FCell.Get(); }
    com::Dispatch *Shape() const { return FShp.Get(); }
    const QString &SheetName() const { return FSheetName; }
    const QString &WorkbookName() const { return FWbName; }
    const QString &Fullname() const { return FFullname; }
    TQorImageKind ImageKind() const { return FImageKind; }
    bool IsFullSize() const;
    void ToggleFullSize();

    // Seconds a web address may take to answer.
    static constexpr int kFetchTimeoutSeconds = 20;
    // The largest picture downloaded: a photo of goods is a few megabytes; a longer answer is
    // given up as it comes, before it fills the memory.
    static constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void RestoreNormalSize();
    void ShowPictureName();
    QByteArray Fetch(const QString &AAddress, QString &AError);
    static QString TooLargeText(const QString &AName);

    QString FFullname;
    TQorHeldObject FCell;
    TQorHeldObject FShp;
    QString FSheetName;
    QString FWbName;
    TQorImageKind FImageKind = ikUnknown;
    bool FMustFree = false;
    QRect FOriginalBounds;
    bool FOriginalMaximized = false;
    QPoint FDragOffset;
    bool FDragging = false;
};

// Shows the one picture window (made on first use) with the picture AFullname, and answers it.
// AShp: the spreadsheet object the picture belongs to (SetSource), or null.
TfrmQorShowPicture *ShowPictureForm(const QString &AFullname, com::Dispatch *AShp = nullptr);
// The window while there is one.
TfrmQorShowPicture *PictureForm();
// Hides the window, or with AFree closes it for good.
void ClosePictureForm(bool AFree);
// The text and the link of the window's bottom bar (the program's name and none by default).
void SetPictureFormAds(const QString &AText, const QString &ALink);
