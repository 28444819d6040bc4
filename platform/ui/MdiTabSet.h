#pragma once
// The child windows of a main window: every form lives in a window of an MDI area, and a tab bar
// above the area names one tab per window, in the order of the tabs (which the user may drag).
// Choosing a tab brings its window to the front (a minimised one comes back); while the windows
// are maximised each fills the area, so the area works as a set of tabs, and a window chosen while
// the front one is maximised is maximised too. The window menu's arrangements cascade the windows,
// tile them side by side or one above the other, minimise them all and line up the minimised ones
// along the bottom. Closing a window (its title bar, its menu, Ctrl+F4) only asks for its tab to
// be closed (tabCloseRequested): the owner decides, as for the tab's close button. The calls
// follow QTabWidget's, whose place this takes.
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QTabBar;

namespace ui {

class MdiTabSet : public QWidget
{
    Q_OBJECT
public:
    explicit MdiTabSet(QWidget *AParent = nullptr);

    // Puts APage into a new window, in the given state, with a tab at the end; answers its index.
    // The new tab does not become the current one by itself (setCurrentIndex).
    int addTab(QWidget *APage, const QString &ALabel, Qt::WindowState AState = Qt::WindowMaximized);
    // Removes the tab and its window; the page is handed back without a parent, not deleted.
    void removeTab(int AIndex);
    int count() const { return int(FWindows.size()); }
    // The page of a tab; null for an index out of range.
    QWidget *widget(int AIndex) const;
    int indexOf(const QWidget *APage) const;
    QMdiSubWindow *subWindow(int AIndex) const;
    int currentIndex() const;
    void setCurrentIndex(int AIndex);

    // A tab's text: the bar reads a single "&" as an accelerator; its window's title shows the
    // caption as it is.
    QString tabText(int AIndex) const;
    void setTabText(int AIndex, const QString &AText);
    QString tabToolTip(int AIndex) const;
    void setTabToolTip(int AIndex, const QString &AText);
    QIcon tabIcon(int AIndex) const;
    void setTabIcon(int AIndex, const QIcon &AIcon);
    void setMovable(bool AMovable);
    void setTabsClosable(bool AClosable);
    void setDocumentMode(bool AOn);
    QTabBar *tabBar() const { return FBar; }
    QMdiArea *mdiArea() const { return FArea; }

    // The window menu's arrangements. Cascade and the tilings arrange the windows that are not
    // minimised, in the order of the tabs (a cascade puts the current window last, in front),
    // above the row of minimised windows.
    void cascade();
    void tileSideBySide();
    void tileOneAboveAnother();
    void minimizeAll();
    // Lines up the minimised windows along the bottom of the area, in the order of the tabs.
    void arrangeIcons();

signals:
    void currentChanged(int AIndex);
    void tabCloseRequested(int AIndex);
    void tabBarDoubleClicked(int AIndex);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void TabChanged(int AIndex);
    void WindowActivated(QMdiSubWindow *AWindow);
    // The windows an arrangement moves (not minimised), restored to their normal state, in the
    // order of the tabs; the area they may cover, above the minimised ones' row.
    QList<QMdiSubWindow *> WindowsToArrange(QRect &AArea);
    QRect AreaRect() const;
    void Tile(bool ASideBySide);

    QTabBar *FBar = nullptr;
    QMdiArea *FArea = nullptr;
    QList<QMdiSubWindow *> FWindows;
    QPointer<QMdiSubWindow> FCurrent;
    bool FSyncing = false;
};

} // namespace ui
