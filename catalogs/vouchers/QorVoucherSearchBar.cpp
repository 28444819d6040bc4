#include "catalogs/vouchers/QorVoucherSearchBar.h"

#include "controls/QorStringGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TVoucherSearchBar::TVoucherSearchBar(TQorStringGrid *AGrid, QWidget *AParent)
    : QWidget(AParent), FGrid(AGrid)
{
    setObjectName(QStringLiteral("SearchBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Tìm:"), this));
    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("edtSearch"));
    layout->addWidget(FEdit, 1);
    FClose = new QToolButton(this);
    FClose->setObjectName(QStringLiteral("cmdCloseSearch"));
    FClose->setText(QStringLiteral("x"));
    layout->addWidget(FClose);
    FEdit->installEventFilter(this);
    // The bar follows the grid's right end when the form is resized.
    FGrid->installEventFilter(this);
    connect(FEdit, &QLineEdit::textEdited, this, [this](const QString &AText) {
        const int row = FindLine(AText);
        if (row >= 0)
            FGrid->GotoCell(FGrid->Col(), row);
    });
    connect(FClose, &QToolButton::clicked, this, [this] { CloseBar(); });
    hide();
}

void TVoucherSearchBar::ShowBar(bool AShow)
{
    if (!AShow) {
        hide();
        return;
    }
    Place();
    show();
    raise();
    const int row = FGrid->FixedRows();
    if (row <= FGrid->LastDataRow())
        FGrid->scrollTo(FGrid->model()->index(row, std::max(FGrid->Col(), 0)), QAbstractItemView::PositionAtCenter);
    FEdit->setFocus();
}

void TVoucherSearchBar::Place()
{
    const int width = 300;
    setGeometry(FGrid->x() + FGrid->width() - width, FGrid->y() - 28, width, 24);
}

int TVoucherSearchBar::FindLine(const QString &AText) const
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return -1;
    const int col = std::max(FGrid->Col(), 0);
    for (int row = FGrid->FixedRows(); row <= FGrid->LastDataRow(); ++row)
        if (FGrid->Cells(col, row).contains(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

bool TVoucherSearchBar::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Esc in the bar closes the bar, not the voucher (the form's Esc shortcut would run first).
    if (AWatched == FEdit && AEvent->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape) {
        AEvent->accept();
        return true;
    }
    if (AWatched == FEdit && AEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape) {
        CloseBar();
        return true;
    }
    if (AWatched == FGrid && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Move) && isVisible())
        Place();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TVoucherSearchBar::CloseBar()
{
    hide();
    FGrid->setFocus();
    if (OnClosed)
        OnClosed();
}

TVoucherSearchBar *AddVoucherSearchBar(QMenu *AMenu, TQorStringGrid *AGrid)
{
    auto *bar = new TVoucherSearchBar(AGrid, AGrid->parentWidget());
    QAction *item = AMenu->addAction(QStringLiteral("Thanh tìm kiếm"));
    item->setCheckable(true);
    bar->FItem = item;
    QObject::connect(item, &QAction::triggered, bar, [bar, item] { bar->ShowBar(item->isChecked()); });
    bar->OnClosed = [item] { item->setChecked(false); };
    return bar;
}
