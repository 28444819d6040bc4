// The picture panel of the drop-down search list: the focused row's picture file, the arrows
// through the row's picture columns, and the picture window opened by a double click.
#include "controls/QorImage.h"
#include "controls/QorListBoxSeach.h"
#include "controls/QorShowPicture.h"
#include "util/QorUtilsPaths.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Double clicks on a watched widget run the handler.
class TDoubleClickFilter : public QObject
{
public:
    TDoubleClickFilter(QObject *AParent, std::function<void()> AHandler)
        : QObject(AParent)
        , FHandler(std::move(AHandler))
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Returning true ends the event here, so the watched widget does not also act on the
        // double click.
        if (AEvent->type() == QEvent::MouseButtonDblClick) {
            FHandler();
            return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FHandler;
};

} // namespace

// Builds the panel hidden; InitBeforeShow decides whether it appears. The widgets belong to
// pnPreview, while the double click filter belongs to the form and serves both the picture and the
// caption.
QFrame *TfrmQorListBoxSeach::BuildPreview()
{
    pnPreview = new QFrame(this);
    pnPreview->setObjectName(QStringLiteral("pnPreview"));
    pnPreview->setFixedWidth(185);
    auto *column = new QVBoxLayout(pnPreview);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    const auto arrow = [&](const char *AName, Qt::ArrowType AType, int ADelta) {
        auto *button = new QToolButton(pnPreview);
        button->setObjectName(QString::fromLatin1(AName));
        button->setArrowType(AType);
        button->setAutoRaise(true);
        button->setFixedSize(18, 18);
        button->setCursor(Qt::PointingHandCursor);
        // ADelta is captured by value because the click comes long after the arrow helper has
        // returned.
        connect(button, &QToolButton::clicked, this, [this, ADelta] { StepPicture(ADelta); });
        return button;
    };
    imgLeft = arrow("imgLeft", Qt::LeftArrow, -1);
    lbPreview = new QLabel(QStringLiteral("Preview"), pnPreview);
    lbPreview->setObjectName(QStringLiteral("lbPreview"));
    lbPreview->setAlignment(Qt::AlignCenter);
    imgRight = arrow("imgRight", Qt::RightArrow, 1);
    top->addWidget(imgLeft);
    top->addWidget(lbPreview, 1);
    top->addWidget(imgRight);
    column->addLayout(top);
    imgPreview = new TQorImage(pnPreview);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->SetClickToAssignPicture(false);
    imgPreview->SetStretch(true);
    imgPreview->setToolTip(QStringLiteral("Double click to view picture in window"));
    column->addWidget(imgPreview, 1);
    auto *opener = new TDoubleClickFilter(this, [this] { OpenPictureWindow(); });
    imgPreview->installEventFilter(opener);
    lbPreview->installEventFilter(opener);
    pnPreview->hide();
    return pnPreview;
}

void TfrmQorListBoxSeach::SetListPicCols(const QString &AValue)
{
    FListPicCols = AValue;
    // Cleared before the empty test, so an empty setting leaves no picture columns. Commas,
    // semicolons and blanks all separate, and parts that are no number are dropped: "3, 5;x 7"
    // gives 3, 5 and 7.
    FPicColIndexs.clear();
    if (AValue.trimmed().isEmpty())
        return;
    for (const QString &part : AValue.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool number = false;
        const int column = part.toInt(&number);
        if (number)
            FPicColIndexs.append(column);
    }
}

void TfrmQorListBoxSeach::ShowPreviewOf(int ARow)
{
    // The row is remembered even when the panel is hidden, because StepPicture shows its next
    // picture for this row.
    FPreviewRow = ARow;
    if (!pnPreview->isVisible())
        return;
    lbPreview->setText(QStringLiteral("Preview"));
    FPreviewFile.clear();
    if (ARow < 0 || FPicColIndexs.isEmpty()) {
        imgPreview->Clear();
        if (TfrmQorShowPicture *window = PictureForm())
            window->LoadPicture(QString(), false);
        return;
    }
    // The index outlives a change of FPicColIndexs in SetListPicCols, so one that no longer fits
    // falls back to the first picture column.
    if (FImageCol < 0 || FImageCol >= FPicColIndexs.size())
        FImageCol = 0;
    const QString cell = GetValue(ARow, FPicColIndexs.at(FImageCol)).toString().trimmed();
    FPreviewFile = cell.isEmpty() ? QString() : ExpandRelPath(DataFolder, cell);
    if (!FPreviewFile.isEmpty())
        lbPreview->setText(QFileInfo(FPreviewFile).fileName());
    // A named file that does not exist clears the picture, while its name stays in the caption and
    // FPreviewFile keeps the path.
    if (FPreviewFile.isEmpty() || !QFileInfo(FPreviewFile).isFile())
        imgPreview->Clear();
    else
        imgPreview->SetFileName(FPreviewFile);
    if (ShowPreview)
        if (TfrmQorShowPicture *window = PictureForm())
            window->LoadPicture(FPreviewFile, true);
}

void TfrmQorListBoxSeach::StepPicture(int ADelta)
{
    const int count = int(FPicColIndexs.size());
    if (count == 0)
        return;
    // Adding count before the second remainder wraps a step to the left, since C++ gives -1 % 3 as
    // -1: from index 0 of 3 columns a step of -1 leads to 2, and from index 2 a step of 1 leads to
    // 0.
    FImageCol = ((FImageCol + ADelta) % count + count) % count;
    ShowPreviewOf(FPreviewRow);
}

void TfrmQorListBoxSeach::OpenPictureWindow()
{
    if (!FPreviewFile.isEmpty())
        ShowPictureForm(FPreviewFile);
}
