/*
 * Edits a cell whose text is the number of a picture in the grid's image list. CreateEditor adds
 * one item per picture in index order, with the index as its text, so item position, text and
 * picture number agree. That lets SetEditorValue select by position and GetEditorValue answer the
 * item's text. Without a grid or its images the combo stays empty.
 */
#include "controls/QorComboBoxImageLink.h"

#include "platform/grid/StringGrid.h"
#include "platform/ui/ImageList.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws an item as its picture alone, on the highlight colour when it is the chosen one.
class PictureItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        const bool selected = AOption.state & QStyle::State_Selected;
        APainter->fillRect(AOption.rect, AOption.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const QIcon icon = AIndex.data(Qt::DecorationRole).value<QIcon>();
        const QSize size = AOption.decorationSize;
        APainter->drawPixmap(AOption.rect.topLeft(), icon.pixmap(size));
    }
};

} // namespace

TQorComboBoxImageLink::TQorComboBoxImageLink(QObject *AOwner)
    : QObject(AOwner)
{
}

TQorComboBoxImageLink::~TQorComboBoxImageLink()
{
    delete FCombo;
}

QWidget *TQorComboBoxImageLink::CreateEditor(QWidget *AParent)
{
    delete FCombo;
    FCombo = new TQorComboBox(AParent);
    FCombo->hide();
    FCombo->SetAllowDirtyForm(false);
    FCombo->setFrame(false);
    const ui::ImageList *images = Grid() ? Grid()->GridImages() : nullptr;
    if (images) {
        FCombo->setIconSize(images->size());
        // The view is made the delegate's parent because setItemDelegate takes no ownership; the
        // delegate is freed with the view.
        FCombo->view()->setItemDelegate(new PictureItemDelegate(FCombo->view()));
        for (int index = 0; index < images->count(); ++index)
            FCombo->addItem(QIcon(QPixmap::fromImage(images->composed(index))), QString::number(index));
    }
    return FCombo;
}

// Hides the combo at once but leaves its deletion to the event loop, so a call from within one of
// the combo's own events does not destroy it under that event. Clearing FCombo makes the other
// methods see no editor and keeps the destructor from deleting the combo a second time.
void TQorComboBoxImageLink::DestroyEditor()
{
    if (!FCombo)
        return;
    FCombo->hide();
    FCombo->deleteLater();
    FCombo = nullptr;
}

QWidget *TQorComboBoxImageLink::GetEditControl() const
{
    return FCombo;
}

void TQorComboBoxImageLink::SetEditorValue(const QString &AText)
{
    if (!FCombo)
        return;
    FCombo->show();
    bool number = false;
    const int index = AText.trimmed().toInt(&number);
    // A text that is no picture's index leaves the choice as it is.
    if (number && index >= 0 && index < FCombo->count())
        FCombo->setCurrentIndex(index);
}

QString TQorComboBoxImageLink::GetEditorValue()
{
    return FCombo ? FCombo->currentText() : QString();
}
