/*
 * Drives a drop-down list that searches a data set while the user types in an edit. BeginTimer
 * starts a timer, CheckSearchTick compares texts and posts DoKeyUpDelay, and LoadData hands the
 * text to worker threads. Their refresh requests return through the event loop to ThreadTick,
 * which feeds rows to the tree until ShowWholeResult completes the list. A choice goes through
 * cmdOkClick and ChooseRows to the edit and the callbacks. FNewText, FOldText and FLoadedText hold
 * the text last read, last compared and last searched; InitBeforeShow must have built the columns
 * before rows are shown.
 */
#include "controls/QorListBoxSeach.h"

#include "controls/QorGuard.h"
#include "controls/QorListBoxLayout.h"
#include "controls/QorMsgBox.h"
#include "controls/QorShowPicture.h"
#include "platform/ui/Clock.h"
#include "util/QorDpi.h"
#include "util/QorUtilsDates.h"
#include "util/QorUtilsVariant.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <chrono>
#include <thread>

namespace {

// The text of the last search before the first one: no typed text can equal it.
const QString NothingSearched = QStringLiteral("!@$)_+");

// Rows of the list: their height, and a line under each when the rows are tall.
class TRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Height in device pixels: InitBeforeShow stores it already scaled, so it is used here as it
    // is.
    int RowHeight = 18;
    bool GridLines = false;

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // The base class still measures the width, which resizeColumnToContents relies on; the
        // height is the same for each row, as the tree's uniform row heights require.
        return QSize(QStyledItemDelegate::sizeHint(AOption, AIndex).width(), RowHeight);
    }
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (GridLines) {
            // The pen is put back after the line, because the same painter goes on to draw other
            // cells.
            APainter->save();
            APainter->setPen(QColor(0xE0, 0xE0, 0xE0));
            APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());
            APainter->restore();
        }
    }
};

QString countText(int ACount)
{
    // "#,##0" with "," between thousands, whatever the format settings say.
    QString digits = QString::number(ACount);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567, and 999 stays as it is.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

} // namespace

// ---- TQorVSTreeView ----------------------------------------------------------------------------

TQorVSTreeView::TQorVSTreeView(TfrmQorListBoxSeach *AList)
    : QTreeView(AList)
    , FList(AList)
{
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        QMenu *menu = HeaderPopupMenu(header()->logicalIndexAt(APos));
        // popup returns while the menu is still open, so the menu has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(header()->mapToGlobal(APos));
    });
}

// Builds a new menu for the header section under the mouse. AColumn is -1 where there is no
// section, and fitting a single column then does nothing.
QMenu *TQorVSTreeView::HeaderPopupMenu(int AColumn)
{
    auto *menu = new QMenu(this);
    auto *list = static_cast<TQorSearchResultModel *>(model());
    menu->addAction(QStringLiteral("Size &Column to Fit"), this, [this, AColumn] {
        if (AColumn >= 0)
            resizeColumnToContents(AColumn);
    });
    menu->addAction(QStringLiteral("Size &All Columns to Fit"), this, [this] {
        for (int col = 0; col < model()->columnCount(); ++col)
            resizeColumnToContents(col);
    });
    if (list && list->SortColumn() >= 0) {
        menu->addAction(QStringLiteral("Clear sorting"), this, [this, list] {
            // The rows keep the order they have; only the sort and its glyph go.
            list->ClearSorting();
            header()->setSortIndicator(-1, Qt::AscendingOrder);
        });
    }
    menu->addSeparator();
    const int columns = model() ? model()->columnCount() : 0;
    int visible = 0;
    // Counted before the items are made, because the last visible column gets a disabled item and
    // so cannot be hidden from this menu.
    for (int col = 0; col < columns; ++col)
        visible += isColumnHidden(col) ? 0 : 1;
    for (int col = 0; col < columns; ++col) {
        const QString caption = model()->headerData(col, Qt::Horizontal).toString();
        QAction *item = menu->addAction(caption);
        item->setCheckable(true);
        item->setChecked(!isColumnHidden(col));
        item->setData(col);
        const QString setup = model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString();
        // The column's name is what follows the first "=" of the header's tooltip; without one,
        // indexOf gives -1 and the whole text is taken.
        const QString name = setup.mid(setup.indexOf(u'=') + 1);
        item->setEnabled(!IsHiddenColumnName(name, FList->ListFilterInfo()) && !(visible == 1 && !isColumnHidden(col)));
        // Connected after setChecked, so giving the item its first state does not already hide or
        // show the column.
        connect(item, &QAction::toggled, this, [this, col](bool AShown) { setColumnHidden(col, !AShown); });
    }
    return menu;
}

int TQorVSTreeView::GetTotalNodes() const
{
    return model() ? model()->rowCount() : 0;
}

// Asks for a repaint of the rows from the top of the viewport down to AMaxNodeIndex, or to the
// last row when that is negative, and returns how many it asked for. It stops at the first row
// below the viewport, so a long list costs about a screenful.
int TQorVSTreeView::RepaintVisibleNodes(int AMaxNodeIndex)
{
    const int rows = GetTotalNodes();
    if (rows == 0)
        return 0;
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return 0;
    const int last = AMaxNodeIndex < 0 ? rows - 1 : std::min(AMaxNodeIndex, rows - 1);
    int count = 0;
    for (int row = top.row(); row <= last; ++row) {
        const QRect rect = visualRect(model()->index(row, 0));
        if (rect.top() > viewport()->height())
            break;
        viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
        ++count;
    }
    return count;
}

void TQorVSTreeView::keyPressEvent(QKeyEvent *AEvent)
{
    // Keys the list deals with end here; the rest, such as the arrows, keep the tree's own
    // behaviour.
    if (!FList->TreeKeyPress(AEvent))
        QTreeView::keyPressEvent(AEvent);
}

void TQorVSTreeView::keyReleaseEvent(QKeyEvent *AEvent)
{
    QTreeView::keyReleaseEvent(AEvent);
    // Releasing a key that chooses or closes ends the user's work inside the list, whatever the
    // press led to.
    if (AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter
        || AEvent->key() == Qt::Key_Escape)
        FList->SetIsDoing(false);
}

void TQorVSTreeView::mousePressEvent(QMouseEvent *AEvent)
{
    // Set before the base class and the click handler run, so code they call already sees the user
    // at work in the list.
    FList->SetIsDoing(FList->EnableEvents);
    QTreeView::mousePressEvent(AEvent);
    // The base class has made a pressed row current by now, so the handler gets that row; -1 tells
    // it that no row is current.
    Guarded([&] { FList->TreeClick(currentIndex().isValid() ? currentIndex().row() : -1); });
}

void TQorVSTreeView::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    QTreeView::mouseDoubleClickEvent(AEvent);
    // The position is tested because a double click on the empty space below the rows must not
    // choose the current row.
    if (indexAt(AEvent->position().toPoint()).isValid())
        Guarded([&] { FList->cmdOkClick(); });
}

// ---- the window --------------------------------------------------------------------------------

TfrmQorListBoxSeach::TfrmQorListBoxSeach(QWidget *AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , FMyThreads(std::make_unique<TMyThread>())
    , FOldText(NothingSearched)
    , FLoadedText(NothingSearched)
    , FRefreshPending(std::make_shared<std::atomic<bool>>(false))
{
    // Together with the window flags and NoFocus this leaves activation and the keyboard with the
    // edit while the list is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    BuildForm();
    // The size set in BuildForm is kept as the width to use when none has been saved.
    FOriginSize = size();
    // Workers only ask: the refresh itself runs here, once however many asks come meanwhile.
    FMyThreads->Engine().SetRefreshLink([this, pending = FRefreshPending] {
        // exchange returns the earlier value, so one request is posted until RequestRefresh clears
        // the flag. The link holds its own share of the flag, and Qt drops the posted call if the
        // list is destroyed first.
        if (!pending->exchange(true))
            QMetaObject::invokeMethod(this, [this] { RequestRefresh(); }, Qt::QueuedConnection);
    });
}

TfrmQorListBoxSeach::~TfrmQorListBoxSeach()
{
    // Set first, because hideEvent, InitBeforeShow and HasDataSource return early on it while the
    // parts are taken down.
    FIsDestroying = true;
    IsBusy = false;
    SetSearchStop(true);
    // The order matters from here on: the link is cut so that no worker asks a dying window for a
    // refresh, then the view lets go of the model and the model of its rows, and the workers end
    // last.
    FMyThreads->Engine().CutRefreshLink();
    StopTimer(FCheckSearchTimer);
    StopTimer(FThreadTimer);
    lstData->setModel(nullptr);
    FModel->SetSource(nullptr, nullptr);
    // The workers stop at their next row; the holder waits for them.
    FMyThreads.reset();
}

// Creates the widgets, the menu and the connections once, from the constructor. Later code relies
// on the types set here: the tree's delegate is taken for a TRowDelegate and its model for a
// TQorSearchResultModel by static_cast, without a check.
void TfrmQorListBoxSeach::BuildForm()
{
    resize(720, 365);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnText = new QWidget(this);
    FTextLayout = new QVBoxLayout(pnText);
    FTextLayout->setContentsMargins(0, 0, 0, 0);
    FTextLayout->setSpacing(0);
    lstData = new TQorVSTreeView(this);
    lstData->setFocusPolicy(Qt::NoFocus);
    lstData->setRootIsDecorated(false);
    lstData->setItemsExpandable(false);
    // Lets the tree use one row's height for the rest, which keeps long lists quick. It holds as
    // long as TRowDelegate gives the same height to each row.
    lstData->setUniformRowHeights(true);
    lstData->setAllColumnsShowFocus(true);
    lstData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstData->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstData->setItemDelegate(new TRowDelegate(lstData));
    QPalette treeColours = lstData->palette();
    treeColours.setColor(QPalette::Highlight, QColor(0x87, 0xCE, 0xEB));
    treeColours.setColor(QPalette::HighlightedText, Qt::black);
    lstData->setPalette(treeColours);
    FModel = new TQorSearchResultModel(this);
    lstData->setModel(FModel);
    // Enabling sorting sorts at once by the column the indicator names, so the indicator is set to
    // -1 first and the rows keep the order they were found in.
    lstData->header()->setSortIndicator(-1, Qt::AscendingOrder);
    lstData->setSortingEnabled(true);
    lstData->header()->setSectionsMovable(true);
    lstData->header()->setStretchLastSection(false);
    lstData->setContextMenuPolicy(Qt::CustomContextMenu);
    FTextLayout->addWidget(lstData);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(pnText, 1);
    body->addWidget(BuildPreview());
    layout->addLayout(body, 1);

    pnBottom = new QFrame(this);
    pnBottom->setFixedHeight(33);
    auto *bottom = new QHBoxLayout(pnBottom);
    bottom->setContentsMargins(4, 4, 4, 4);
    cbbCols = new QComboBox(pnBottom);
    cbbCols->setFixedWidth(150);
    cbbCols->setMaxVisibleItems(20);
    cbbCols->setToolTip(QStringLiteral("Search all columns - F4 to open"));
    cbbCols->setFocusPolicy(Qt::NoFocus);
    cbbSearchType = new QComboBox(pnBottom);
    cbbSearchType->setFixedWidth(150);
    cbbSearchType->setMaxVisibleItems(20);
    cbbSearchType->setToolTip(QStringLiteral("How to find item - F7 to mody file website"));
    cbbSearchType->setFocusPolicy(Qt::NoFocus);
    cmdOk = new QToolButton(pnBottom);
    cmdOk->setText(QStringLiteral("Select"));
    cmdOk->setFixedWidth(80);
    cmdOk->setPopupMode(QToolButton::MenuButtonPopup);
    cmdOk->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(cbbCols);
    bottom->addWidget(cbbSearchType);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    layout->addWidget(pnBottom);

    pnAds = new QFrame(this);
    pnAds->setFixedHeight(15);
    pnAds->setAutoFillBackground(true);
    QPalette green = pnAds->palette();
    green.setColor(QPalette::Window, QColor(0, 0x80, 0));
    green.setColor(QPalette::WindowText, Qt::white);
    pnAds->setPalette(green);
    auto *strip = new QHBoxLayout(pnAds);
    strip->setContentsMargins(4, 0, 0, 0);
    strip->setSpacing(0);
    lblCount = new QLabel(QStringLiteral("items"), pnAds);
    lblSize = new QLabel(QStringLiteral("//.."), pnAds);
    lblSize->setFixedWidth(20);
    lblSize->setCursor(Qt::SizeFDiagCursor);
    strip->addWidget(lblCount);
    strip->addStretch();
    strip->addWidget(lblSize);
    layout->addWidget(pnAds);
    // eventFilter watches the mouse on these: the two strips move the frameless window, lblSize
    // resizes it, and the tree tells whether the mouse is over it.
    for (QWidget *w : {static_cast<QWidget *>(pnBottom), static_cast<QWidget *>(pnAds), static_cast<QWidget *>(lblSize),
                       static_cast<QWidget *>(lstData)})
        w->installEventFilter(this);

    mnOptions = new QMenu(this);
    auto item = [&](const QString &ACaption, const QKeySequence &AShortcut, int ATag = 0) {
        QAction *action = mnOptions->addAction(ACaption);
        action->setShortcut(AShortcut);
        // The shortcut is tied to the menu that holds the action, so in the list it is mainly a
        // hint; the tree's Ctrl+A and Ctrl+C are handled in TreeKeyPress.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setData(ATag);
        return action;
    };
    mnSelect = item(QStringLiteral("Select"), QKeySequence(Qt::Key_Return));
    mnOptions->setDefaultAction(mnSelect);
    mnOptions->addSeparator()->setVisible(false);
    mnEditView = item(QStringLiteral("Xem/Sửa"), QKeySequence(Qt::Key_F2));
    mnEditView->setVisible(false);
    mnAddNew = item(QStringLiteral("Thêm mới"), QKeySequence(Qt::Key_F3));
    mnAddNew->setVisible(false);
    mnOptions->addSeparator();
    mnSelectAll = item(QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnCopy = item(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnOptions->addSeparator();
    mnPrintPreview = item(QStringLiteral("Print Preview sheet after each item is entered"), QKeySequence(), 1);
    mnPrint = item(QStringLiteral("Print sheet after each item is entered"), QKeySequence(), 2);
    mnOptions->addSeparator()->setVisible(false);
    mnRefresh = item(QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5));
    mnOptions->addSeparator();
    mnAutoSize = item(QStringLiteral("Auto Column Size"), QKeySequence());
    mnOptions->addSeparator();
    mnSetting = item(QStringLiteral("Setting..."), QKeySequence());
    mnOptions->addSeparator();
    mnHelp = item(QStringLiteral("Help"), QKeySequence());
    cmdOk->setMenu(mnOptions);

    // Wraps a member function so that it runs inside Guarded. The pointer is copied into the inner
    // lambda, which outlives this local helper.
    auto guarded = [this](void (TfrmQorListBoxSeach::*AHandler)()) {
        return [this, AHandler] { Guarded([&] { (this->*AHandler)(); }); };
    };
    for (QAction *choose : {mnSelect, mnPrintPreview, mnPrint})
        connect(choose, &QAction::triggered, this, guarded(&TfrmQorListBoxSeach::cmdOkClick));
    connect(cmdOk, &QToolButton::clicked, this, guarded(&TfrmQorListBoxSeach::cmdOkClick));
    connect(mnEditView, &QAction::triggered, this, [this] { Guarded([&] { DoActionDetails(false); }); });
    connect(mnAddNew, &QAction::triggered, this, [this] { Guarded([&] { DoActionDetails(true); }); });
    connect(mnSelectAll, &QAction::triggered, this, guarded(&TfrmQorListBoxSeach::SelectAll));
    connect(mnCopy, &QAction::triggered, this, guarded(&TfrmQorListBoxSeach::CopyToClipboard));
    connect(mnRefresh, &QAction::triggered, this, guarded(&TfrmQorListBoxSeach::DoActionRefresh));
    connect(mnSetting, &QAction::triggered, this, guarded(&TfrmQorListBoxSeach::DoActionSetting));
    connect(mnHelp, &QAction::triggered, this, guarded(&TfrmQorListBoxSeach::DoActionHelp));
    connect(mnAutoSize, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (!MenuItemCancelled(mnAutoSize))
                DoAutoSizeColumns(true);
        });
    });
    connect(lstData, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        mnEditView->setEnabled(lstData->currentIndex().isValid());
        mnOptions->popup(lstData->viewport()->mapToGlobal(APos));
    });
    connect(lstData->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &ACurrent) {
        // The tree counts nodes in display order, while the callback and the preview want the row
        // of the data, or -1 for none.
        const int row = ACurrent.isValid() ? FModel->NodeRow(ACurrent.row()) : -1;
        if (OnFocusedItem)
            Guarded([&] { OnFocusedItem(row); });
        Guarded([&] { ShowPreviewOf(row); });
    });
    // AStore refers to a field of FListFilterInfo, which lives as long as the list, so the inner
    // lambda may keep the reference.
    auto searchAgain = [this](int &AStore) {
        return [this, &AStore](int AIndex) {
            AStore = AIndex;
            // With FOldText empty, CheckSearchTick finds a non-empty text changed and searches it
            // again under the new setting. The -1 below passes for a key, since BeginTimer treats
            // 0 alone as none.
            FOldText.clear();
            SetSearchStop(false);
            Guarded([&] { BeginTimer(-1); });
        };
    };
    connect(cbbCols, &QComboBox::activated, this, searchAgain(FListFilterInfo.SearchIn));
    connect(cbbSearchType, &QComboBox::activated, this, searchAgain(FListFilterInfo.SearchType));

    // With the fixed widths above this is 4 + 150 + 6 + 150 + 80 + 10 = 400; FormResize hides both
    // boxes in a window no wider than that.
    FMinListWidth = 4 + cbbCols->width() + 6 + cbbSearchType->width() + cmdOk->width() + 10;
}

QWidget *TfrmQorListBoxSeach::BottomPanel() const
{
    return pnBottom;
}

QWidget *TfrmQorListBoxSeach::StatusStrip() const
{
    return pnAds;
}

int TfrmQorListBoxSeach::WindowPPI() const
{
    // The edit's window decides the density, since the list belongs beside it; without an edit the
    // list itself is asked.
    QWidget *around = FEditControl ? FEditControl->window() : nullptr;
    return GetWindowPPI(win::HandleOf(around ? around : const_cast<TfrmQorListBoxSeach *>(this)));
}

int TfrmQorListBoxSeach::s(int ALength) const
{
    // Lengths are written for 96 dots per inch: 18 becomes 27 at 144.
    return MulDiv(ALength, WindowPPI(), 96);
}

void TfrmQorListBoxSeach::SetDataSource(std::function<dac::DataSet *()> ASource)
{
    // The source is a function that HasDataSource asks anew at each call, so it may return another
    // data set later. FMustReload has the next InitBeforeShow build the columns again.
    FSource = std::move(ASource);
    FMustReload = true;
}

bool TfrmQorListBoxSeach::HasDataSource() const
{
    // A missing function, a null data set and a closed one all count as no source.
    if (FIsDestroying || !FSource)
        return false;
    const dac::DataSet *data = FSource();
    return data && data->Active();
}

QVariant TfrmQorListBoxSeach::GetValue(int ARow, int AColumn) const
{
    // ARow is a row of the data, as NodeRow returns it, not a position in the tree. Without a
    // table the result is an invalid QVariant.
    const auto table = FMyThreads->Table();
    return table ? table->Cell(ARow, AColumn) : QVariant();
}

QString TfrmQorListBoxSeach::GetText() const
{
    // A hidden list gives an empty text whatever the edit holds, so comparing typed texts makes
    // sense while the list is open.
    if (!FEditControl || !isVisible())
        return QString();
    QString text = FEditControl->text();
    const QString &prefix = FListFilterInfo.PrefixOutside;
    // Both ends must carry the prefix and the text must be long enough to hold it twice: with "'"
    // as the prefix, "'ab'" gives "ab", while a lone "'" stays as it is.
    if (!prefix.isEmpty() && text.size() >= 2 * prefix.size() && text.startsWith(prefix) && text.endsWith(prefix))
        text = text.mid(prefix.size(), text.size() - 2 * prefix.size());
    return text;
}

void TfrmQorListBoxSeach::SetText(const QString &AText)
{
    if (FEditControl)
        FEditControl->setText(AText);
}

void TfrmQorListBoxSeach::SetBound(const QRect &AEditRect)
{
    // Kept so that DoAutoSizeColumns can place the list again after changing its width.
    FEditRect = AEditRect;
    // Placed before it shows too: a window manager keeps a window where it was first mapped (the
    // screen's top-left corner, for a list placed only once it showed) and may ignore the move.
    QScreen *screen = QGuiApplication::screenAt(AEditRect.center());
    // screenAt gives null when the edit's centre lies on no screen, and the primary screen is used
    // then.
    const QRect workArea = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    move(PlaceListWindow(AEditRect, size(), workArea, [this](int n) { return s(n); }));
}

void TfrmQorListBoxSeach::SetRowColors(const QColor &ARowColor1, const QColor &ARowColor2)
{
    // The colours are plain fields of the model, and setting them announces no change, so the
    // viewport is told to repaint.
    FModel->RowColor1 = ARowColor1;
    FModel->RowColor2 = ARowColor2;
    lstData->viewport()->update();
}

void TfrmQorListBoxSeach::SetShowHeader(bool AValue)
{
    FListFilterInfo.ShowHeaderRow = AValue;
    lstData->setHeaderHidden(!AValue);
}

// ---- showing, hiding and sizing ----------------------------------------------------------------

void TfrmQorListBoxSeach::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // The setup runs callbacks and resizes the window; should one of them show the list again, the
    // status stops a nested setup.
    if (FListStatus == TQorListStatus::lsStartSetting)
        return;
    // Set by a finished setup and cleared by hideEvent, so a repeated show event within one
    // opening just fits the widths.
    if (FHasInitBeforeShow) {
        FormResize();
        return;
    }
    FListStatus = TQorListStatus::lsStartSetting;
    Guarded([&] { InitBeforeShow(); });
    FListStatus = TQorListStatus::lsFinishSetting;
}

// Prepares the list for one opening: search captions, columns, row height, preview and size. It
// returns false and leaves columns and size alone when the list is being destroyed or has no open
// data set; DoActionRefresh searches only after a true.
bool TfrmQorListBoxSeach::InitBeforeShow()
{
    if (FIsDestroying)
        return false;
    // The callback comes before the data set is looked at, so a handler can still set or open the
    // source.
    if (OnListShow)
        OnListShow();
    LostKey = false;
    // Filled at the first opening. Clamping keeps a saved type beyond the captions from leaving
    // the box without a choice.
    if (cbbSearchType->count() == 0) {
        cbbSearchType->addItems(SearchTypeCaptions());
        cbbSearchType->setCurrentIndex(std::clamp(FListFilterInfo.SearchType, 0, cbbSearchType->count() - 1));
    }
    // The picture window follows the list only while the list shows pictures.
    if (PictureForm() && !ShowPreview)
        ClosePictureForm(false);
    if (!HasDataSource())
        return false;
    try {
        // A multiple selection left from the last opening shrinks to the first row, so that the
        // next Enter does not choose several rows.
        if (FModel->columnCount() > 0 && lstData->selectionModel()->selectedRows().size() > 1) {
            lstData->clearSelection();
            lstData->setCurrentIndex(FModel->index(0, 0));
        }
        if (FModel->columnCount() == 0 || FMustReload)
            BuildColumns();
        auto *rows = static_cast<TRowDelegate *>(lstData->itemDelegate());
        // The saved header, search column and row height are applied at the first setup, and later
        // openings keep what has changed since.
        if (FFirstInit) {
            lstData->setHeaderHidden(!FListFilterInfo.ShowHeaderRow);
            cbbCols->setCurrentIndex(std::clamp(FListFilterInfo.SearchIn, 0, std::max(0, cbbCols->count() - 1)));
            rows->RowHeight = s(FListFilterInfo.RowHeight > 0 ? FListFilterInfo.RowHeight : 18);
            // Lines are drawn when a row is at least twice the plain height of 18, so from 36
            // pixels at 96 dots per inch.
            rows->GridLines = rows->RowHeight >= 2 * s(18);
        }
        pnPreview->setVisible(ShowPreview && !FPicColIndexs.isEmpty());
        const int dpi = WindowPPI();
        const QRect workArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // A width of 720 saved at 96 dots per inch becomes 1080 at 144. Without a saved value the
        // width comes from BuildForm and the height is 250, scaled.
        int width = FListFilterInfo.Width > 0 ? ScaleSavedLength(FListFilterInfo.Width, FListFilterInfo.PixelsPerInch, dpi)
                                              : FOriginSize.width();
        int height = FListFilterInfo.Height > 0
                         ? ScaleSavedLength(FListFilterInfo.Height, FListFilterInfo.PixelsPerInch, dpi) : s(250);
        // The upper bound is raised to s(32) for a smaller work area, because std::clamp is
        // undefined when its low bound exceeds its high one.
        width = std::clamp(width, s(32), std::max(s(32), workArea.width()));
        height = std::clamp(height, s(32), std::max(s(32), workArea.height()));
        resize(width, height);
        // Size and density are stored together, since a length can be converted only with the
        // density it was measured at.
        FListFilterInfo.Width = width;
        FListFilterInfo.Height = height;
        FListFilterInfo.PixelsPerInch = dpi;
        FLastText.clear();
    } catch (const std::exception &) {
        // The window shows what it has; it counts as set up.
    }
    // These are reset after a failed setup too, so the next opening does not repeat the first-time
    // steps.
    FIsDoing = false;
    FMustReload = false;
    FFirstInit = false;
    FormResize();
    FHasInitBeforeShow = true;
    return true;
}

// Ends one opening: the typing timer stops, sizes are saved and the next showEvent sets the list
// up again. While DoActionSetting has FDonSave set, the search is not stopped and the sizes are
// not saved.
void TfrmQorListBoxSeach::hideEvent(QHideEvent *AEvent)
{
    QWidget::hideEvent(AEvent);
    if (FIsDestroying)
        return;
    if (OnListHide)
        OnListHide();
    IsBusy = false;
    if (!FDonSave)
        SetSearchStop(true);
    StopTimer(FCheckSearchTimer);
    if (!FDonSave) {
        // A failure to save does not break the hiding: it is dropped, and the fields not reached
        // yet keep their earlier values.
        try {
            SaveSizes();
        } catch (const std::exception &) {
        }
    }
    FHasInitBeforeShow = false;
}

void TfrmQorListBoxSeach::SaveSizes()
{
    TQorListFilter &filter = FListFilterInfo;
    filter.Width = width();
    filter.Height = std::max(height(), s(20));
    QStringList widths;
    QStringList positions;
    QStringList hidden;
    const QHeaderView *header = lstData->header();
    // Columns are walked by logical index, so the same place in the three lists describes the same
    // column wherever the user has moved it.
    for (int col = 0; col < FModel->columnCount(); ++col) {
        widths.append(QString::number(header->sectionSize(col)));
        positions.append(QString::number(header->visualIndex(col)));
        // A visible column adds an empty entry to keep the places: three columns with the second
        // hidden give ";1;".
        hidden.append(lstData->isColumnHidden(col) ? QStringLiteral("1") : QString());
    }
    // With no columns loaded the earlier settings stay, instead of being replaced by empty ones.
    if (FModel->columnCount() > 0) {
        filter.ColumnWidths = JoinColumnSetting(widths);
        filter.Positions = JoinColumnSetting(positions);
        filter.ColInvisibles = JoinColumnSetting(hidden);
    }
    filter.PixelsPerInch = WindowPPI();
}

void TfrmQorListBoxSeach::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    FormResize();
}

void TfrmQorListBoxSeach::FormResize()
{
    // EnableEvents is off while CalcHeight and DoActionSetting change the window, which keeps
    // those resizes from touching the boxes and column widths.
    if (!EnableEvents || !cbbCols)
        return;
    const bool boxes = FMinListWidth < width();
    cbbCols->setVisible(boxes);
    cbbSearchType->setVisible(boxes);
    // The main column is refitted when the width has changed, not the height, so a width the user
    // gave it lasts until then. FPrevWidth is stored after these tests, which leaves the fitting
    // of an empty list to a later call.
    if (!ResizeMainColumn || FModel->rowCount() == 0 || width() == FPrevWidth || FMainColumn < 0
        || FMainColumn >= FModel->columnCount() || lstData->isColumnHidden(FMainColumn))
        return;
    FPrevWidth = width();
    int others = 0;
    int visible = 0;
    for (int col = 0; col < FModel->columnCount(); ++col) {
        if (lstData->isColumnHidden(col))
            continue;
        ++visible;
        if (col != FMainColumn)
            others += lstData->columnWidth(col);
    }
    // What the other visible columns leave, less 5 pixels for each visible one: a viewport of 700
    // with two others taking 300 gives 700 - 300 - 15 = 385.
    const int spare = lstData->viewport()->width() - others - 5 * visible;
    lstData->setColumnWidth(FMainColumn, std::max(spare, s(40)));
}

// Sets the height from the rows, header, frame and strips without moving the window. The space
// below is measured from the window's own top, so the result depends on where SetBound has placed
// it.
void TfrmQorListBoxSeach::CalcHeight(int ACountNodes)
{
    const QRect workArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int rowHeight = std::max(1, static_cast<TRowDelegate *>(lstData->itemDelegate())->RowHeight);
    const int rows = ListHeightRows(ACountNodes, workArea.y() + workArea.height() - y(), rowHeight);
    const int header = lstData->isHeaderHidden() ? 0 : lstData->header()->sizeHint().height();
    int height = 2 * lstData->frameWidth() + header + pnAds->height() + rows * rowHeight;
    if (pnBottom->isVisible())
        height += pnBottom->height();
    if (height != this->height()) {
        // The earlier value is put back rather than true, because a caller may have events
        // switched off already.
        const bool events = EnableEvents;
        EnableEvents = false;
        resize(width(), height);
        EnableEvents = events;
    }
}

void TfrmQorListBoxSeach::DoAutoSizeColumns(bool AResizeForm)
{
    QHeaderView *header = lstData->header();
    const QFontMetrics metrics(header->font());
    int sum = 0;
    int visible = 0;
    int only = -1;
    for (int col = 0; col < FModel->columnCount(); ++col) {
        if (lstData->isColumnHidden(col))
            continue;
        lstData->resizeColumnToContents(col);
        // The caption gets 40 pixels beyond its text, so a column of short values still shows its
        // heading.
        const int captionWidth = metrics.horizontalAdvance(FModel->headerData(col, Qt::Horizontal).toString()) + 40;
        if (lstData->columnWidth(col) < captionWidth)
            lstData->setColumnWidth(col, captionWidth);
        sum += lstData->columnWidth(col) + 5;
        ++visible;
        only = col;
    }
    if (AResizeForm) {
        const QRect workArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // The window needs room for the scroll bar and the frame besides the columns, and it stays
        // that much narrower than the work area.
        const int extra = lstData->verticalScrollBar()->sizeHint().width() + 2 * lstData->frameWidth();
        resize(std::min(sum + extra, workArea.width() - extra), height());
        // Placed for its former width, the list may have been pushed left of its edit.
        if (FEditRect.isValid())
            SetBound(FEditRect);
    }
    // A lone visible column takes the viewport's width. The variable holds the last visible
    // column, which in this case is the one meant.
    if (visible == 1)
        lstData->setColumnWidth(only, lstData->viewport()->width() - 4);
}

// ---- typing search -----------------------------------------------------------------------------

void TfrmQorListBoxSeach::StopTimer(int &AId)
{
    // Zero stands for no timer. Clearing the id through the reference lets callers test it and
    // makes a second stop do nothing.
    if (AId) {
        ui::clock().stopTimer(AId);
        AId = 0;
    }
}

// ACharCode 0 starts the check after 1 ms; other values count as a key. Once a text has been
// searched, a key makes the timer run at 150 ms, or 300 from 500 rows up, and a further key starts
// the wait over, so fast typing does not search for each letter.
void TfrmQorListBoxSeach::BeginTimer(int ACharCode)
{
    FIsKeyUp = ACharCode != 0;
    EnableEvents = true;
    int delay = 1;
    if (ACharCode != 0 && !FNewText.isEmpty() && FOldText != NothingSearched) {
        FTimeCountDown = 1;
        delay = RowsCount >= 500 ? 300 : 150;
    } else {
        FTimeCountDown = 0;
    }
    StopTimer(FCheckSearchTimer);
    FCheckSearchTimer = ui::clock().startTimer(delay, [this] { Guarded([&] { CheckSearchTick(); }); });
}

void TfrmQorListBoxSeach::CheckSearchTick()
{
    if (!HasDataSource() || !isVisible()) {
        StopTimer(FCheckSearchTimer);
        return;
    }
    // A countdown of 1 lets one tick pass: the first lowers it to 0 and returns, the second
    // reaches -1 and goes on. A countdown of 0 goes on at the first tick.
    if (--FTimeCountDown >= 0)
        return;
    StopTimer(FCheckSearchTimer);
    FLastText = FNewText;
    // The search runs from the event loop after this tick has returned. The count lets
    // FinishTypedSearch void calls that are still queued.
    auto postSearch = [this] {
        ++FPostedSearches;
        QMetaObject::invokeMethod(this, [this] { Guarded([&] { DoKeyUpDelay(); }); }, Qt::QueuedConnection);
    };
    if (FNewText.compare(FOldText, Qt::CaseInsensitive) != 0) {
        if (IsBusy)
            return;
        // NothingSearched marks the first search, which does not post here but goes on to read the
        // text from the edit.
        const bool nothingYet = FOldText == NothingSearched;
        FOldText = FNewText;
        if (!nothingYet) {
            postSearch();
            return;
        }
    }
    EnableEvents = false;
    // The edit itself is read now, because FNewText can be older than what stands in it.
    FNewText = SearchedTextNow();
    EnableEvents = true;
    if (FNewText != FOldText || FMustReload || FModel->rowCount() == 0) {
        SetSearchStop(true);
        // A busy list is tried again instead of losing the text. FTimeCountDown is below zero by
        // now, so the retry goes on at its first tick.
        if (IsBusy) {
            FCheckSearchTimer = ui::clock().startTimer(RowsCount >= 500 ? 300 : 150,
                                                       [this] { Guarded([&] { CheckSearchTick(); }); });
            return;
        }
        FOldText = FNewText;
        postSearch();
    }
}

void TfrmQorListBoxSeach::DoKeyUpDelay()
{
    // A search taken over by a choice (FinishTypedSearch) has run already.
    if (FPostedSearches == 0)
        return;
    --FPostedSearches;
    LoadData(FNewText);
    if (OnKeyUpDelay)
        OnKeyUpDelay();
}

void TfrmQorListBoxSeach::LoadData(const QString &ATextSearch)
{
    // Returning here leaves FLoadedText as it was, so TypedTextUnloaded still reports the text as
    // not searched.
    if (IsBusy || !HasDataSource())
        return;
    const QString text = ATextSearch.toLower();
    FLoadedText = text;
    // The count is read before Stop; BeginTimer and CheckSearchTick choose their delay by it.
    RowsCount = FMyThreads->RowCount();
    FMyThreads->Stop();
    // Cleared before DoSearch starts the new search: until ShowWholeResult sets FResultShown
    // again, the list counts as incomplete.
    FFound = false;
    FResultShown = false;
    FSearchStartMs = ui::clock().nowMs();
    // An empty box reports -1 as its index, which is raised to 0 here.
    FMyThreads->Engine().DoSearch(text, std::max(0, cbbCols->currentIndex()), FIsKeyUp, FListFilterInfo.BoundColumn,
                                  std::max(0, cbbSearchType->currentIndex()));
}

void TfrmQorListBoxSeach::RequestRefresh()
{
    // Cleared before the tick reads the engine, so an ask that comes during the tick posts a new
    // request instead of being lost.
    FRefreshPending->store(false);
    // A tick on its way takes this request too; one put off (until the list may grow again, or
    // for a search that may end at once) is brought forward by the search's end. The request
    // itself comes through the event loop, merged with the ones that came while it waited there.
    if (FThreadTimer && (!FTickPutOff || !FMyThreads->Engine().Complete()))
        return;
    StopTimer(FThreadTimer);
    FTickPutOff = false;
    Guarded([&] { ThreadTick(); });
}

void TfrmQorListBoxSeach::StartThreadTimer(int AMs, bool APutOff)
{
    FTickPutOff = APutOff;
    FThreadTimer = ui::clock().startTimer(AMs, [this] { Guarded([&] { ThreadTick(); }); });
}

int TfrmQorListBoxSeach::FirstScreenRows() const
{
    const QRect workArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int rowHeight = std::max(1, static_cast<TRowDelegate *>(lstData->itemDelegate())->RowHeight);
    // One more row covers the part row at the bottom: 1040 pixels with rows of 18 give 57 + 1 =
    // 58.
    return workArea.height() / rowHeight + 1;
}

// Columns without saved widths are fitted once per load of the data, to the rows the list holds
// then: a whole list, or the first screen of a long one.
void TfrmQorListBoxSeach::FitColumnsOnce()
{
    if (FListFilterInfo.ColumnWidths.isEmpty() && !FColumnsFitted) {
        DoAutoSizeColumns(true);
        FColumnsFitted = true;
    }
}

void TfrmQorListBoxSeach::ShowCount(int ACount)
{
    lblCount->setText(countText(ACount));
}

// Moves found rows from the engine into the tree. It empties the old result at a search's first
// update, adds rows in portions, starts its own timer for the remainder, and calls ShowWholeResult
// once the engine is complete and its rows are in.
void TfrmQorListBoxSeach::ThreadTick()
{
    StopTimer(FThreadTimer);
    TMySearchEngine &engine = FMyThreads->Engine();
    const TQorListRows &rows = FMyThreads->ListRows();
    // A refresh left over from the previous search: the list keeps what it shows until the new
    // search has something to show (emptying it here would also end the new search's first update
    // before its first rows).
    if (!engine.RefreshAsked())
        return;
    // A search that ends within a few milliseconds shows its rows once, complete: its first rows
    // shown on the way would cost the list a paint before its last one.
    if (engine.IsFirstUpdate() && !engine.Complete()) {
        // A negative wait means the clock has gone back; the rows are then shown without waiting.
        const qint64 waited = ui::clock().nowMs() - FSearchStartMs;
        if (waited >= 0 && waited < FirstShowWaitMs) {
            StartThreadTimer(int(FirstShowWaitMs - waited), true);
            return;
        }
    }
    if (engine.IsFirstUpdate()) {
        FModel->SetNodeCount(0);
        engine.EndFirstUpdate();
        // With no results so far, no growth below would ask for a new height, so it is asked for
        // here.
        if (engine.CountUpdate() == 0) {
            ShowCount(0);
            FRefitHeight = AutoResizeHeight;
        }
    }
    // Never more nodes than results: a count read while a new search empties the list is cut.
    const int wanted = int(std::min<std::uint32_t>(engine.CountUpdate(), std::uint32_t(rows.Count())));
    if (AutoResizeHeight && FModel->rowCount() < wanted)
        FRefitHeight = true;
    // Read after the old rows were dropped, so 0 means that the new result has shown nothing yet.
    const int before = FModel->rowCount();
    // A long list shows its first screen of rows before the tree lays out the rest (a million rows
    // take it tens of milliseconds): the rest follows on the next tick, once that screen is painted.
    // The tree lays out every row again whenever rows are added, so while a search runs the list
    // takes in more rows at most every GrowthPauseMs; the search's end brings in the rest at once.
    const qint64 now = ui::clock().nowMs();
    // The wanted rows are shown in this tick unless one of two limits applies: the first screen of
    // a long list, or the pause between growths, when nextTick becomes what is left of the pause.
    int shown = wanted;
    int nextTick = 1;
    if (before == 0 && wanted > LongListRows) {
        shown = std::min(wanted, FirstScreenRows());
    } else if (before > 0 && wanted > before && !engine.Complete() && now - FLastGrowthMs < GrowthPauseMs) {
        shown = before;
        nextTick = int(GrowthPauseMs - (now - FLastGrowthMs));
    }
    if (shown > before)
        FLastGrowthMs = now;
    FModel->SetNodeCount(shown);
    // The count of the rows found so far, as the list takes them in.
    if (shown > before)
        ShowCount(wanted);
    // The height is worked out for wanted, not shown, so it already allows for the rows that
    // follow in the next portion.
    if (FRefitHeight) {
        CalcHeight(wanted);
        FRefitHeight = false;
    }
    FFound = engine.Found() || wanted > 0;
    if (shown < wanted) {
        if (before == 0)
            FitColumnsOnce();
        // A tick further off than 1 ms is marked as put off, so RequestRefresh may bring it
        // forward once the engine is complete; a tick of 1 ms is left to run.
        StartThreadTimer(nextTick, nextTick > 1);
        return;
    }
    // Completion alone is not enough: while the count taken above falls short of the rows, the
    // result is not yet whole.
    if (!engine.Complete() || wanted != rows.Count())
        return;
    ShowWholeResult(wanted);
}

// Gives a finished result its count, height, column widths, order and highlight. ThreadTick and
// FinishTypedSearch both end here, after they have put ACount nodes into the model.
void TfrmQorListBoxSeach::ShowWholeResult(int ACount)
{
    FMustReload = false;
    ShowCount(ACount);
    if (AutoResizeHeight)
        CalcHeight(ACount);
    FitColumnsOnce();
    // Sorted before the highlight is set, so that row 0 is the first row as displayed.
    if (FModel->SortColumn() >= 0)
        FModel->sort(FModel->SortColumn(), lstData->header()->sortIndicatorOrder());
    // Read and reset in one step, so a row moved to during this search does not carry over to the
    // next.
    const int ahead = std::exchange(FRowAhead, -1);
    if (ACount > 0) {
        // Arrow keys pressed while rows were loading count if the text they were meant for is both
        // the one searched and the one in the edit. An ahead of 3 with 2 results goes to row 1,
        // the last.
        const bool movedAhead = ahead > 0 && FRowAheadText == FLoadedText && SearchedTextNow() == FLoadedText;
        const QModelIndex current = FModel->index(movedAhead ? std::min(ahead, ACount - 1) : 0, 0);
        lstData->setCurrentIndex(current);
        if (movedAhead)
            lstData->scrollTo(current);
        else
            lstData->scrollToTop();
    }
    FResultShown = true;
}

// Brings the typed text's result to completion, blocking the calling thread until the workers are
// done. It returns at once when the whole result on show is already the right one.
void TfrmQorListBoxSeach::FinishTypedSearch(bool AKeysUnsearched)
{
    if (IsBusy || !isVisible() || !HasDataSource())
        return;
    // Keys typed after the last search began: what the list shows is a shorter text's rows, whose
    // first row is not the typed text's (KH001 for "KH00" while "KH002" was typed). Keys that left
    // the text the rows were searched for (Ctrl+J, searching the same text again) change nothing:
    // a highlight the user has moved since over the whole result stays where it is.
    // A list that has searched nothing yet (Ctrl+J and Enter at once on an empty edit: its text is
    // the empty one it will search) has no rows to choose from until it does.
    const bool keysPending = AKeysUnsearched || FPostedSearches > 0 || (FCheckSearchTimer && FIsKeyUp);
    const bool unsearched = FLoadedText == NothingSearched || (keysPending && TypedTextUnloaded());
    if (!unsearched && FResultShown)
        return;
    TMySearchEngine &engine = FMyThreads->Engine();
    if (unsearched) {
        // The waiting timer and the posted searches are taken over here; left alone, they would
        // search the same text again afterwards.
        StopTimer(FCheckSearchTimer);
        FPostedSearches = 0;
        FIsKeyUp = true;
        SetSearchStop(false);
        SearchAgain();
    }
    // The workers never wait for this thread, so the search ends while it waits here.
    while (!engine.Complete())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The pending tick is no longer needed, since the nodes are set in one go below.
    StopTimer(FThreadTimer);
    // ThreadTick may not have run for this search, and a first update left open would make a later
    // tick empty the list.
    if (engine.IsFirstUpdate())
        engine.EndFirstUpdate();
    const int count = FMyThreads->ListRows().Count();
    FModel->SetNodeCount(count);
    FFound = engine.Found() || count > 0;
    ShowWholeResult(count);
}

// ---- choosing ------------------------------------------------------------------------------------

void TfrmQorListBoxSeach::MoveHighlight(int AStep)
{
    const int rows = FModel->rowCount();
    if (rows > 0) {
        const QModelIndex current = lstData->currentIndex();
        // With no current row the highlight goes to row 0 whatever the step. Otherwise it stops at
        // the ends: a step of 1 from row 9 of 10 rows stays at 9.
        const int row = std::clamp(current.isValid() ? current.row() + AStep : 0, 0, rows - 1);
        const QModelIndex target = FModel->index(row, 0);
        lstData->setCurrentIndex(target);
        lstData->scrollTo(target);
    }
    const bool rowsOfTextShown = !TypedTextUnloaded();
    // With the whole result on show the highlight itself is the answer, and no row needs
    // remembering.
    if (FResultShown && rowsOfTextShown) {
        FRowAhead = -1;
        return;
    }
    // The rows on show are the first of the text's result, or an older text's, or none yet.
    const QString text = SearchedTextNow();
    // A remembered row belongs to one text, so after further typing the count starts over.
    if (FRowAheadText != text) {
        FRowAheadText = text;
        FRowAhead = -1;
    }
    // Rows of the right text lend their highlight. Otherwise the steps are counted blind from 0,
    // so two steps down give 1 and then 2, and a step up stops at 0. ShowWholeResult picks the row
    // up.
    if (rowsOfTextShown && rows > 0)
        FRowAhead = lstData->currentIndex().row();
    else
        FRowAhead = std::max(0, std::max(FRowAhead, 0) + AStep);
}

int TfrmQorListBoxSeach::FocusedRow() const
{
    const QModelIndex current = lstData->currentIndex();
    return current.isValid() ? FModel->NodeRow(current.row()) : -1;
}

QList<int> TfrmQorListBoxSeach::GetSelected() const
{
    QList<int> nodes;
    // selectedRows promises no order; sorting by node gives the order on screen, which becomes the
    // order of the joined text in ChooseRows.
    for (const QModelIndex &index : lstData->selectionModel()->selectedRows())
        nodes.append(index.row());
    std::sort(nodes.begin(), nodes.end());
    QList<int> rows;
    for (int node : nodes)
        if (const int row = FModel->NodeRow(node); row >= 0)
            rows.append(row);
    return rows;
}

bool TfrmQorListBoxSeach::MenuItemCancelled(QAction *AItem)
{
    // The handler gets the action's place in mnOptions, separators and hidden entries included, so
    // an entry added in BuildForm shifts the numbers after it. Without a handler nothing is
    // cancelled.
    bool cancel = false;
    if (OnMenuItemClick)
        OnMenuItemClick(int(mnOptions->actions().indexOf(AItem)), AItem->data().toInt(), cancel);
    return cancel;
}

void TfrmQorListBoxSeach::cmdOkClick()
{
    // The search and its tick stop first, so that no further portion changes the nodes during the
    // choice.
    SetSearchStop(true);
    StopTimer(FThreadTimer);
    // Assumed for now; ChooseRows takes it back when no row is focused.
    FFound = true;
    // However the choice ends (taken, cancelled by a handler, nothing focused, failed), the list
    // closes and is ready for the next key: a list left open and busy would swallow the typing.
    try {
        if (!MenuItemCancelled(mnSelect))
            ChooseRows();
    } catch (const std::exception &error) {
        // Under the program's title: the user knows no window named after the list.
        MsgBox(ExceptionText(error), 16);
    }
    FIsDoing = false;
    EnableEvents = true;
    hide();
}

// Collects the chosen rows and writes them to the edit, with the callbacks in between.
// OnBeforeUpdate and OnSetText can cancel, which leaves the edit's text and TextBeforeInput as
// they were.
void TfrmQorListBoxSeach::ChooseRows()
{
    const int focused = FocusedRow();
    if (focused < 0) {
        FFound = false;
        hide();
        DoNotFound();
        return;
    }
    QList<int> chosen = GetSelected();
    // The selection can be empty while a row is focused, and that row is then the choice.
    if (chosen.isEmpty())
        chosen.append(focused);
    // GetSelected follows the screen order, so a single choice out of several highlighted rows is
    // the topmost one.
    if (!MultiSelect)
        chosen = chosen.mid(0, 1);
    const auto table = FMyThreads->Table();
    const TQorListFilter &filter = FListFilterInfo;
    QList<int> columns;
    // One bound column by default; with MultiInputColumns the listed columns, or the table's whole
    // range when none are listed. Listed numbers outside the range are skipped when the cells are
    // read.
    if (!filter.MultiInputColumns)
        columns.append(filter.BoundColumn);
    else if (!filter.ListInputColumns.isEmpty())
        columns = filter.ListInputColumns;
    else
        for (int col = table->LowCol(); col <= table->HighCol(); ++col)
            columns.append(col);

    QList<QVariantList> values;
    QString text;
    QVariant first;
    for (int row : chosen) {
        QVariantList cells;
        for (int col : columns)
            if (col >= table->LowCol() && col <= table->HighCol())
                cells.append(table->Cell(row, col));
        values.append(cells);
        const QVariant bound = table->Cell(row, filter.BoundColumn);
        const QString value = bound.typeId() == QMetaType::QString ? bound.toString() : VarToStr(bound);
        if (!first.isValid())
            first = bound;
        // The separator goes before each row but the first: values A and B with ";" as separator
        // and "'" as prefix give "'A';'B'".
        text += (row == chosen.front() ? QString() : filter.ListSeparator) + filter.PrefixOutside + value
                + filter.PrefixOutside;
    }
    bool cancel = false;
    if (OnBeforeUpdate)
        OnBeforeUpdate(chosen, values, cancel);
    // Runs even after OnBeforeUpdate has cancelled; the flag is looked at next, before the edit is
    // touched.
    if (OnGetValue2)
        OnGetValue2(chosen, values);
    if (cancel)
        return;
    if (OnSetText)
        OnSetText(first, text, cancel);
    if (cancel)
        return;
    SetText(text);
    // DoNotFound can put this text back later, so it follows the last text chosen.
    TextBeforeInput = text;
    if (OnAfterUpdate)
        OnAfterUpdate(chosen, values, text);
}

void TfrmQorListBoxSeach::DoNotFound()
{
    if (!EnableEvents)
        return;
    // Events are off around SetText and on again before the callback, which gets the text that was
    // searched, not the restored one.
    EnableEvents = false;
    if (InputIfFound && TextBeforeInput != FNewText)
        SetText(TextBeforeInput);
    EnableEvents = true;
    if (OnNotFound)
        OnNotFound(FNewText);
}

// ---- keys and mouse ------------------------------------------------------------------------------

void TfrmQorListBoxSeach::keyPressEvent(QKeyEvent *AEvent)
{
    QWidget::keyPressEvent(AEvent);
    Guarded([&] {
        switch (AEvent->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Choosing needs rows; in an empty list the same keys just close it.
            if (FModel->rowCount() > 0)
                cmdOkClick();
            else
                hide();
            break;
        case Qt::Key_Escape:
            hide();
            break;
        default:
            // Leaves the lambda, so other keys do not reset FIsDoing.
            return;
        }
        FIsDoing = false;
    });
}

// Returns true for keys the list has dealt with, which keeps the tree from acting on them too:
// Ctrl+A, Ctrl+C, and Tab or Enter when there are rows. Enter with Alt is left to the tree.
bool TfrmQorListBoxSeach::TreeKeyPress(QKeyEvent *AEvent)
{
    const bool ctrl = AEvent->modifiers() & Qt::ControlModifier;
    bool handled = false;
    Guarded([&] {
        if (ctrl && AEvent->key() == Qt::Key_A) {
            SelectAll();
            handled = true;
        } else if (ctrl && AEvent->key() == Qt::Key_C) {
            CopyToClipboard();
            handled = true;
        } else if (!ctrl && FModel->rowCount() > 0
                   && (AEvent->key() == Qt::Key_Tab
                       || ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
                           && !(AEvent->modifiers() & Qt::AltModifier)))) {
            // With no row focused the key stays unhandled and goes on to the tree.
            if (FocusedRow() >= 0) {
                cmdOkClick();
                handled = true;
            }
        }
    });
    return handled;
}

void TfrmQorListBoxSeach::TreeClick(int ANode)
{
    // A click that leaves no row current gets a message, but an empty list stays silent, since it
    // has nothing to select.
    if (ANode < 0) {
        if (FModel->rowCount() > 0)
            MsgBox(QStringLiteral("Please select data from the list."), 16, windowTitle());
        return;
    }
    const int row = FModel->NodeRow(ANode);
    if (row < 0)
        return;
    LostKey = true;
    if (OnClickItem) {
        // The handler gets the whole row from LowCol to HighCol in the table's order, hidden
        // columns included.
        QVariantList cells;
        const auto table = FMyThreads->Table();
        for (int col = table->LowCol(); col <= table->HighCol(); ++col)
            cells.append(table->Cell(row, col));
        OnClickItem(row, cells);
    }
}

bool TfrmQorListBoxSeach::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == lstData) {
        // The user works inside the list while the mouse is over it: the edit's side keeps it open.
        if (AEvent->type() == QEvent::Enter)
            FIsDoing = EnableEvents;
        else if (AEvent->type() == QEvent::Leave)
            FIsDoing = false;
        // Enter and Leave are just noted; returning false lets the tree handle its events as
        // usual.
        return false;
    }
    // windowHandle is null until the window has a native handle, and there is nothing to move or
    // resize before that. The platform's own move or resize takes over from the press, which ends
    // here.
    if (AEvent->type() == QEvent::MouseButtonPress && windowHandle()) {
        if (AWatched == lblSize)
            windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        else
            windowHandle()->startSystemMove();
        return true;
    }
    if (AEvent->type() == QEvent::Enter)
        FIsDoing = EnableEvents;
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---- commands ----------------------------------------------------------------------------------

void TfrmQorListBoxSeach::DoActionDetails(bool AAddNew)
{
    if (MenuItemCancelled(AAddNew ? mnAddNew : mnEditView))
        return;
    const int focused = FocusedRow();
    // A new item needs no focused row and gets row 0 without one, while viewing is skipped then.
    if (AAddNew) {
        if (OnNewItem)
            OnNewItem(focused >= 0 ? focused : 0);
    } else if (focused >= 0 && OnViewItem) {
        OnViewItem(focused);
    }
}

void TfrmQorListBoxSeach::DoActionHelp()
{
    // Help has no action of its own: the click goes to the handler, and its cancel answer is not
    // used.
    MenuItemCancelled(mnHelp);
}

// Sets the list up again by hiding and showing it: hideEvent clears FHasInitBeforeShow, so
// showEvent calls InitBeforeShow once more.
void TfrmQorListBoxSeach::DoActionSetting()
{
    if (MenuItemCancelled(mnSetting))
        return;
    // Taken first because InitBeforeShow resizes the window; the bounds are put back at the end.
    const QRect bounds = geometry();
    FIsDoing = true;
    EnableEvents = false;
    StopTimer(FCheckSearchTimer);
    // Keeps hideEvent from stopping the search and from saving the current sizes over settings the
    // menu handler may have changed.
    FDonSave = true;
    IsBusy = true;
    hide();
    show();
    lstData->viewport()->update();
    IsBusy = false;
    FDonSave = false;
    EnableEvents = true;
    FIsDoing = false;
    setGeometry(bounds);
}

void TfrmQorListBoxSeach::DoActionRefresh()
{
    // The menu handler or OnReopenSource can lead back here, and the status makes such a nested
    // refresh return.
    if (FListStatus == TQorListStatus::lsRefreshing)
        return;
    FListStatus = TQorListStatus::lsRefreshing;
    if (!MenuItemCancelled(mnRefresh)) {
        IsBusy = false;
        FIsDoing = false;
        EnableEvents = true;
        // The model lets go of its rows before the source is reopened, and FMustReload then has
        // InitBeforeShow build the columns anew.
        FModel->SetSource(nullptr, nullptr);
        FMustReload = true;
        if (OnReopenSource)
            OnReopenSource();
        // Without an open data set there is nothing to search, and the list stays empty.
        if (InitBeforeShow())
            SearchAgain();
    }
    FListStatus = TQorListStatus::lsFinishSetting;
}

bool TfrmQorListBoxSeach::TypedTextUnloaded() const
{
    return SearchedTextNow() != FLoadedText;
}

// Gives the edit's text in the form it is searched in, lower case and without one leading
// apostrophe: "'KH01" becomes "kh01". FLoadedText holds the same form, and the two have to agree,
// or TypedTextUnloaded would report a searched text as new.
QString TfrmQorListBoxSeach::SearchedTextNow() const
{
    QString text = GetText();
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    return text.toLower();
}

void TfrmQorListBoxSeach::SearchAgain()
{
    FNewText = SearchedTextNow();
    // Both texts are set alike, so a later CheckSearchTick does not take this text for a change
    // and search it twice.
    FOldText = FNewText;
    LoadData(FNewText);
}

void TfrmQorListBoxSeach::SelectAll()
{
    if (!MenuItemCancelled(mnSelectAll))
        lstData->selectAll();
}

void TfrmQorListBoxSeach::CopyToClipboard()
{
    // Ctrl+C comes here as well, so hiding the menu entry switches copying off for the key too.
    if (MenuItemCancelled(mnCopy) || !mnCopy->isVisible())
        return;
    const QHeaderView *header = lstData->header();
    QList<int> columns;
    // Walked in visual order, so the copied columns stand as the user has arranged them, and
    // hidden ones are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int col = header->logicalIndex(visual);
        if (!lstData->isColumnHidden(col))
            columns.append(col);
    }
    QList<int> nodes;
    for (const QModelIndex &index : lstData->selectionModel()->selectedRows())
        nodes.append(index.row());
    // Rows are copied in screen order, whatever order they were selected in.
    std::sort(nodes.begin(), nodes.end());
    QStringList lines;
    for (int node : nodes) {
        QStringList cells;
        for (int col : columns)
            cells.append(FModel->NodeText(node, col));
        // Tabs between cells and line ends between rows let a spreadsheet take the text as a grid.
        lines.append(cells.join(u'\t'));
    }
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}
