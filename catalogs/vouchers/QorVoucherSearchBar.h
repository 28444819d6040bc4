#pragma once
// The search bar of a voucher's line grid: what is typed takes the caret to the first line whose
// cell in the current column holds the text (letter case ignored). Esc or the bar's close button
// hides it; OnClosed then tells the form, whose menu item stays in step.
#include <QWidget>

#include <functional>

class QLineEdit;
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

    QLineEdit *Edit() const { return FEdit; }
    std::function<void()> OnClosed;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CloseBar();
    void Place();

    TQorStringGrid *FGrid;
    QLineEdit *FEdit;
    QToolButton *FClose;
};
