#pragma once
// The search bar of a voucher's line grid: what is typed takes the caret to the first line whose
// cell in the current column holds the text (letter case ignored); Enter and F3 go on to the next
// such line, Shift+F3 back to the previous one, round past the last or the first line. Esc or
// the bar's close button hides it; OnClosed then tells the form, whose menu item stays in step.
#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TQorStringGrid;

class TVoucherSearchBar : public QWidget
{
    Q_OBJECT
public:
    TVoucherSearchBar(TQorStringGrid *AGrid, QWidget *AParent);

    // Shown just above the grid's right end, or hidden; shown, the grid brings the first line of
    // the current column to the middle of its view.
    void ShowBar(bool AShow);
    // The first line from the top whose cell in the current column holds AText; -1 for none.
    int FindLine(const QString &AText) const;
    // The next line after AFrom (or with AForward false the one before it) whose cell in the
    // current column holds AText, going round the grid's ends; -1 for none.
    int FindLine(const QString &AText, int AFrom, bool AForward) const;
    // The caret goes to the next (or previous) line that holds the bar's text.
    void FindNext(bool AForward);

    QLineEdit *Edit() const { return FEdit; }
    // The menu item that shows and hides the bar (see AddVoucherSearchBar); null without one.
    QAction *Item() const { return FItem; }
    std::function<void()> OnClosed;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CloseBar();
    void Place();

    TQorStringGrid *FGrid;
    QLineEdit *FEdit;
    QToolButton *FClose;
    QAction *FItem = nullptr;

    friend TVoucherSearchBar *AddVoucherSearchBar(QMenu *AMenu, TQorStringGrid *AGrid);
};

// Every voucher's line grid gets its search bar this way: the marked item "Thanh tìm kiếm",
// added to AMenu, shows the bar over the grid and the unmarked item hides it; closing the bar
// clears the mark, so the next choice shows it again.
TVoucherSearchBar *AddVoucherSearchBar(QMenu *AMenu, TQorStringGrid *AGrid);
