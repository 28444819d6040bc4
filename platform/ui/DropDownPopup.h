#pragma once
// The window a drop-down opens under its control. It holds one content widget (a check list, a
// list of values) and closes as every drop-down does: on Escape, on a click outside it and on a
// click on its owner's arrow, which then does not open it again. Item views eat the mouse
// presses that would close a bare popup and ignore Escape, so they are never made popups
// themselves: they live in this frame.
#include <QFrame>
#include <QPointer>

namespace ui {

class DropDownPopup : public QFrame
{
    Q_OBJECT
public:
    // AArrow: the owner's button that opens the list (may be null).
    explicit DropDownPopup(QWidget *AOwner, QWidget *AArrow = nullptr);

    void SetContent(QWidget *AContent);
    QWidget *Content() const { return FContent; }
    // Opens the window under AAnchor's bottom-left corner, with the content's keyboard focus.
    void ShowUnder(QWidget *AAnchor, const QSize &ASize);
    void ShowAt(const QPoint &AGlobal, const QSize &ASize);
    void SetArrow(QWidget *AArrow) { FArrow = AArrow; }

signals:
    void Closed();

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;

private:
    QWidget *FContent = nullptr;
    QPointer<QWidget> FArrow;
};

} // namespace ui
