/*
 * Finds text in the current column of a line grid and moves the grid's caret to it. Typing
 * searches from the top, while the keys caught by the event filter step on from the caret's line;
 * both end in the same wrapping FindLine. AddVoucherSearchBar makes the bar a child of the grid's
 * parent, so Place works out its position again when the bar is shown and when the grid moves or
 * resizes. A checkable menu item drives its visibility and is kept in step through OnClosed.
 */
#include "catalogs/vouchers/QorVoucherSearchBar.h"

#include "controls/QorStringGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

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
    // Hiding from here leaves the focus and OnClosed alone, unlike CloseBar: the menu item that
    // asked for it is already unmarked.
    if (!AShow) {
        hide();
        return;
    }
    // The event filter moves only a visible bar, so a grid resized meanwhile is caught up with
    // here.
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
    // A grid at x 10 and 800 wide puts the bar at x 510; 24 high and 28 up, it ends 4 above the
    // grid.
    const int width = 300;
    setGeometry(FGrid->x() + FGrid->width() - width, FGrid->y() - 28, width, 24);
}

int TVoucherSearchBar::FindLine(const QString &AText) const
{
    // The row above the first line counts as outside the lines, so the search starts at the first
    // one.
    return FindLine(AText, FGrid->FixedRows() - 1, true);
}

int TVoucherSearchBar::FindLine(const QString &AText, int AFrom, bool AForward) const
{
    const QString text = AText.trimmed();
    const int first = FGrid->FixedRows();
    const int lines = FGrid->LastDataRow() - first + 1;
    if (text.isEmpty() || lines <= 0)
        return -1;
    const int col = std::max(FGrid->Col(), 0);
    const int step = AForward ? 1 : -1;
    // From the line after (or before) AFrom, every line once, going round the ends; from outside
    // the lines the search starts at the first (or the last) line.
    int offset = AFrom - first;
    if (offset < 0 || offset >= lines)
        offset = AForward ? -1 : lines;
    for (int i = 0; i < lines; ++i) {
        // Adding lines keeps a backward step from going negative: of 5 lines, offset 0 goes back
        // to (-1 + 5) % 5 = 4, and 4 goes forward to 0. The last turn tests the starting line
        // itself.
        offset = ((offset + step) % lines + lines) % lines;
        if (FGrid->Cells(col, first + offset).contains(text, Qt::CaseInsensitive))
            return first + offset;
    }
    return -1;
}

void TVoucherSearchBar::FindNext(bool AForward)
{
    const int row = FindLine(FEdit->text(), FGrid->Row(), AForward);
    if (row >= 0)
        FGrid->GotoCell(FGrid->Col(), row);
}

bool TVoucherSearchBar::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    const auto *key = AEvent->type() == QEvent::ShortcutOverride || AEvent->type() == QEvent::KeyPress
                          ? static_cast<QKeyEvent *>(AEvent)
                          : nullptr;
    // Esc, Enter and F3 in the bar are the bar's, not the voucher's shortcuts (which would run
    // first): Esc closes the bar, not the voucher.
    const bool barKey = key && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F3
                                || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                                    && !(key->modifiers() & Qt::ControlModifier)));
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which the next
    // branch handles.
    if (AWatched == FEdit && barKey && AEvent->type() == QEvent::ShortcutOverride) {
        AEvent->accept();
        return true;
    }
    if (AWatched == FEdit && barKey && AEvent->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Escape)
            CloseBar();
        else
            FindNext(!(key->key() == Qt::Key_F3 && (key->modifiers() & Qt::ShiftModifier)));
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
    // triggered comes after the mark has changed, so isChecked is already the wanted state.
    QObject::connect(item, &QAction::triggered, bar, [bar, item] { bar->ShowBar(item->isChecked()); });
    // setChecked emits toggled, not triggered, so clearing the mark does not call ShowBar again.
    bar->OnClosed = [item] { item->setChecked(false); };
    return bar;
}
