#include "platform/ui/MdiTabSet.h"

#include "platform/ui/WindowArrangement.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// The tab bar doubles "&" so that it shows; a window title shows it single.
QString windowTitleOf(const QString &ATabText)
{
    QString title = ATabText;
    return title.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// How far each cascaded window lies below and right of the one before it: its title bar's height,
// so that every title stays readable.
int cascadeStep(QMdiSubWindow *AWindow)
{
    QStyleOptionTitleBar option;
    option.initFrom(AWindow);
    return AWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, AWindow);
}

} // namespace

MdiTabSet::MdiTabSet(QWidget *AParent) : QWidget(AParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FBar = new QTabBar(this);
    FBar->setObjectName(QStringLiteral("MdiTabBar"));
    FBar->setExpanding(false);
    FBar->setUsesScrollButtons(true);
    layout->addWidget(FBar);
    FArea = new QMdiArea(this);
    FArea->setObjectName(QStringLiteral("MdiArea"));
    layout->addWidget(FArea, 1);

    connect(FBar, &QTabBar::currentChanged, this, &MdiTabSet::TabChanged);
    connect(FBar, &QTabBar::tabCloseRequested, this, &MdiTabSet::tabCloseRequested);
    connect(FBar, &QTabBar::tabBarDoubleClicked, this, &MdiTabSet::tabBarDoubleClicked);
    connect(FBar, &QTabBar::tabMoved, this, [this](int from, int to) { FWindows.move(from, to); });
    connect(FArea, &QMdiArea::subWindowActivated, this, &MdiTabSet::WindowActivated);
}

int MdiTabSet::addTab(QWidget *APage, const QString &ALabel, Qt::WindowState AState)
{
    auto *window = new QMdiSubWindow;
    window->setWidget(APage);
    window->setWindowTitle(windowTitleOf(ALabel));
    window->installEventFilter(this);
    FSyncing = true;
    FArea->addSubWindow(window);
    FWindows << window;
    if (AState == Qt::WindowMaximized)
        window->showMaximized();
    else if (AState == Qt::WindowMinimized)
        window->showMinimized();
    else
        window->showNormal();
    FSyncing = false;
    const int index = FBar->addTab(ALabel);
    // Like a tab widget's new page, the new window waits behind the current one until chosen.
    if (FCurrent && FCurrent != window)
        TabChanged(FBar->currentIndex());
    return index;
}

void MdiTabSet::removeTab(int AIndex)
{
    QMdiSubWindow *window = subWindow(AIndex);
    if (!window)
        return;
    FSyncing = true;
    FWindows.removeAt(AIndex);
    window->removeEventFilter(this);
    QWidget *page = window->widget();
    window->setWidget(nullptr);
    if (page)
        page->setParent(nullptr);
    // Out of the area the window has no parent and shows as a window of its own: hidden, it does
    // not stand blank on the screen until it is deleted, behind any message that comes first.
    FArea->removeSubWindow(window);
    window->hide();
    window->deleteLater();
    FSyncing = false;
    FBar->removeTab(AIndex);
}

QMdiSubWindow *MdiTabSet::subWindow(int AIndex) const
{
    return AIndex >= 0 && AIndex < FWindows.size() ? FWindows[AIndex] : nullptr;
}

QWidget *MdiTabSet::widget(int AIndex) const
{
    QMdiSubWindow *window = subWindow(AIndex);
    return window ? window->widget() : nullptr;
}

int MdiTabSet::indexOf(const QWidget *APage) const
{
    for (int i = 0; i < FWindows.size(); ++i)
        if (APage && FWindows[i]->widget() == APage)
            return i;
    return -1;
}

int MdiTabSet::currentIndex() const
{
    return FBar->currentIndex();
}

void MdiTabSet::setCurrentIndex(int AIndex)
{
    FBar->setCurrentIndex(AIndex);
}

QString MdiTabSet::tabText(int AIndex) const
{
    return FBar->tabText(AIndex);
}

void MdiTabSet::setTabText(int AIndex, const QString &AText)
{
    FBar->setTabText(AIndex, AText);
    if (QMdiSubWindow *window = subWindow(AIndex))
        window->setWindowTitle(windowTitleOf(AText));
}

QString MdiTabSet::tabToolTip(int AIndex) const
{
    return FBar->tabToolTip(AIndex);
}

void MdiTabSet::setTabToolTip(int AIndex, const QString &AText)
{
    FBar->setTabToolTip(AIndex, AText);
}

QIcon MdiTabSet::tabIcon(int AIndex) const
{
    return FBar->tabIcon(AIndex);
}

void MdiTabSet::setTabIcon(int AIndex, const QIcon &AIcon)
{
    FBar->setTabIcon(AIndex, AIcon);
    if (QMdiSubWindow *window = subWindow(AIndex))
        window->setWindowIcon(AIcon);
}

void MdiTabSet::setMovable(bool AMovable)
{
    FBar->setMovable(AMovable);
}

void MdiTabSet::setTabsClosable(bool AClosable)
{
    FBar->setTabsClosable(AClosable);
}

void MdiTabSet::setDocumentMode(bool AOn)
{
    FBar->setDocumentMode(AOn);
}

void MdiTabSet::TabChanged(int AIndex)
{
    QMdiSubWindow *window = subWindow(AIndex);
    QMdiSubWindow *previous = FCurrent;
    FCurrent = window;
    // A tab chosen brings its window to the front; a window the area activated is there already,
    // as it is (the area activates the next window when one is minimised).
    if (window && !FSyncing) {
        FSyncing = true;
        // While the windows are maximised the area shows one at a time, as tabs do.
        if (previous && previous != window && previous->isMaximized() && !window->isMaximized())
            window->showMaximized();
        else if (window->isMinimized())
            window->showNormal();
        FArea->setActiveSubWindow(window);
        window->raise();
        FSyncing = false;
    }
    emit currentChanged(AIndex);
}

void MdiTabSet::WindowActivated(QMdiSubWindow *AWindow)
{
    // The area reports no window while the program is in the background: the tab stays.
    if (!AWindow || FSyncing)
        return;
    const int index = int(FWindows.indexOf(AWindow));
    if (index >= 0 && index != FBar->currentIndex()) {
        FSyncing = true;
        FBar->setCurrentIndex(index);
        FSyncing = false;
    }
}

bool MdiTabSet::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Close) {
        auto *window = qobject_cast<QMdiSubWindow *>(AWatched);
        if (window && FWindows.contains(window)) {
            // The owner closes the tab's form, which may refuse; the window goes with its tab.
            AEvent->ignore();
            QMetaObject::invokeMethod(
                this,
                [this, asked = QPointer<QMdiSubWindow>(window)] {
                    const int index = int(FWindows.indexOf(asked.data()));
                    if (asked && index >= 0)
                        emit tabCloseRequested(index);
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

QRect MdiTabSet::AreaRect() const
{
    return FArea->viewport()->rect();
}

QList<QMdiSubWindow *> MdiTabSet::WindowsToArrange(QRect &AArea)
{
    AArea = AreaRect();
    QList<QMdiSubWindow *> shown;
    int iconsTop = AArea.bottom() + 1;
    bool anyMinimised = false;
    for (QMdiSubWindow *window : FWindows)
        if (window->isMinimized())
            anyMinimised = true;
        else
            shown << window;
    if (anyMinimised) {
        arrangeIcons();
        for (QMdiSubWindow *window : FWindows)
            if (window->isMinimized())
                iconsTop = std::min(iconsTop, window->geometry().top());
        AArea.setBottom(iconsTop - 1);
    }
    for (QMdiSubWindow *window : shown)
        if (window->isMaximized())
            window->showNormal();
    return shown;
}

void MdiTabSet::cascade()
{
    QRect area;
    QList<QMdiSubWindow *> windows = WindowsToArrange(area);
    if (windows.isEmpty())
        return;
    // The current window ends in front, where the whole of it shows.
    if (FCurrent && windows.removeOne(FCurrent.data()))
        windows << FCurrent.data();
    const QList<QRect> places = CascadeRects(int(windows.size()), area, cascadeStep(windows.first()));
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->setGeometry(places[i]);
        windows[i]->raise();
    }
}

void MdiTabSet::tileSideBySide()
{
    Tile(true);
}

void MdiTabSet::tileOneAboveAnother()
{
    Tile(false);
}

void MdiTabSet::Tile(bool ASideBySide)
{
    QRect area;
    const QList<QMdiSubWindow *> windows = WindowsToArrange(area);
    const QList<QRect> places = TileRects(int(windows.size()), area, ASideBySide);
    for (int i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(places[i]);
}

void MdiTabSet::minimizeAll()
{
    FSyncing = true;
    for (QMdiSubWindow *window : FWindows)
        window->showMinimized();
    FSyncing = false;
    arrangeIcons();
}

void MdiTabSet::arrangeIcons()
{
    QList<QMdiSubWindow *> minimised;
    QList<QSize> sizes;
    for (QMdiSubWindow *window : FWindows)
        if (window->isMinimized()) {
            minimised << window;
            sizes << window->size();
        }
    const QList<QRect> places = IconRects(sizes, AreaRect());
    for (int i = 0; i < minimised.size(); ++i)
        minimised[i]->move(places[i].topLeft());
}

} // namespace ui
