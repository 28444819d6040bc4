#include "framework/QorCardButtons.h"

#include "controls/QorGuard.h"
#include "framework/QorTransCard.h"

#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolButton>

namespace {

bool isSplitButton(int index)
{
    return index >= cbtOptions && index <= cbtCommands;
}

} // namespace

namespace {

// A bar its form holds at a fixed size keeps being fixed, at the size its buttons now need: a
// fixed size left as it was would cut off the buttons past it.
void setBarSize(QWidget &ABar, const QSize &ASize)
{
    if (ABar.minimumSize() == ABar.maximumSize())
        ABar.setFixedSize(ASize);
    else
        ABar.resize(ASize);
}

} // namespace

TQorCardButtons::TQorCardButtons(QWidget *AParent)
    : QWidget(AParent)
{
    for (int i = 0; i < CardButtonCount; ++i)
        FEnabled.insert(static_cast<TQorCardButtonType>(i));
    for (int i = 0; i < CardButtonCount; ++i) {
        const auto type = static_cast<TQorCardButtonType>(i);
        auto *button = new QToolButton(this);
        button->setText(CardButtonCaptions[i].toString());
        button->setToolTip(CardButtonHints[i].toString());
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setProperty("tag", i);
        if (isSplitButton(i)) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->installEventFilter(this);
        }
        button->setVisible(FVisible.contains(type));
        button->setEnabled(FEnabled.contains(type));
        connect(button, &QToolButton::clicked, this, [this, type] { ClickButton(type); });
        FButtons[i] = button;
    }
    resize(300, 60);
    FitToButtons();
}

void TQorCardButtons::SetButtonMenu(TQorCardButtonType AButton, QMenu *AMenu)
{
    if (!isSplitButton(AButton))
        return;
    FButtons.at(AButton)->setMenu(AMenu);
    FPopupMenus.at(AButton) = AMenu;
}

void TQorCardButtons::SetDropDownMenu(QMenu *AMenu)
{
    FButtons.at(cbtOptions)->setMenu(AMenu);
}

void TQorCardButtons::SetPopupDefault()
{
    for (int i = cbtPrint; i <= cbtCommands; ++i) {
        QMenu *menu = FButtons[i]->menu();
        QAction *item = menu ? menu->defaultAction() : nullptr;
        FClickActions[i] = item;
        if (item)
            FButtons[i]->setProperty("tag", item->property("tag"));
    }
}

bool TQorCardButtons::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        for (int i = cbtOptions; i <= cbtCommands; ++i) {
            if (AWatched == FButtons[i] && mouse->button() == Qt::RightButton && FPopupMenus[i]) {
                FPopupMenus[i]->popup(mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

QMenu *TQorCardButtons::ButtonMenu(TQorCardButtonType AButton) const
{
    return FButtons.at(AButton)->menu();
}

void TQorCardButtons::ClickButton(TQorCardButtonType AButton)
{
    Guarded([&] { Dispatch(AButton); });
}

void TQorCardButtons::Dispatch(TQorCardButtonType AButton)
{
    QToolButton *button = FButtons.at(AButton);
    if (!button->isEnabled())
        return;
    bool isDefault = true;
    if (OnClickButton)
        OnClickButton(button, AButton, isDefault);
    if (!isDefault)
        return;
    if (QAction *item = FClickActions.at(AButton)) {
        // Made the button's own action by SetPopupDefault.
        if (item->isEnabled())
            item->trigger();
        return;
    }
    if (!FTransCard)
        return;
    // The main part of a split button runs the default item of its menu, when that item is
    // enabled ("In mã vạch" of the goods list's Print); the button's own command otherwise.
    if (QMenu *menu = isSplitButton(AButton) ? FButtons.at(AButton)->menu() : nullptr) {
        if (QAction *item = menu->defaultAction(); item && item->isEnabled()) {
            item->trigger();
            return;
        }
    }
    FTransCard->DoCommand(AButton);
}

void TQorCardButtons::SetVisibleButtons(TQorCardButtonSet AValue)
{
    // The buttons keep the size the bar gives them now (a resize of a hidden bar reaches it only
    // when shown); the bar then grows or shrinks to the new count.
    if (FAllowSize)
        SizeButtonsToBar();
    FVisible = AValue;
    for (int i = 0; i < CardButtonCount; ++i)
        FButtons[i]->setVisible(FVisible.contains(static_cast<TQorCardButtonType>(i)));
    FitToButtons();
}

void TQorCardButtons::SetEnabledButtons(TQorCardButtonSet AValue)
{
    FEnabled = AValue;
    for (int i = 0; i < CardButtonCount; ++i)
        FButtons[i]->setEnabled(FEnabled.contains(static_cast<TQorCardButtonType>(i)));
}

void TQorCardButtons::SetOrientation(TQorOrientation AValue)
{
    if (FOrientation == AValue)
        return;
    FOrientation = AValue;
    const int n = VisibleCount();
    FAllowSize = false;
    if (FOrientation == blVertical)
        resize(FButtonWidth, n * (FButtonHeight - 1) + 1);
    else
        resize(n * (FButtonWidth - 1) + 1, FButtonHeight);
    FAllowSize = true;
    PlaceButtons();
}

int TQorCardButtons::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < CardButtonCount; ++i)
        n += FVisible.contains(static_cast<TQorCardButtonType>(i)) ? 1 : 0;
    return qMax(1, n);
}

// The bar's length follows the buttons: n buttons of size s sharing borders take n * (s - 1) + 1.
// Across the bar a button takes the bar's whole breadth.
void TQorCardButtons::FitToButtons()
{
    const int n = VisibleCount();
    const bool horizontal = FOrientation != blVertical;
    if (FButtonWidth == 0)
        FButtonWidth = horizontal ? (width() - 1) / n + 1 : width();
    if (horizontal)
        FButtonWidth = qMax(FButtonWidth, WidestCaption());
    if (FButtonHeight == 0)
        FButtonHeight = horizontal ? height() : (height() - 1) / n + 1;
    FAllowSize = false;
    if (FOrientation == blVertical)
        setBarSize(*this, QSize(width(), n * (FButtonHeight - 1) + 1));
    else
        setBarSize(*this, QSize(n * (FButtonWidth - 1) + 1, height()));
    FAllowSize = true;
    PlaceButtons();
}



void TQorCardButtons::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (!FAllowSize)
        return;
    SizeButtonsToBar();
    PlaceButtons();
}

void TQorCardButtons::SizeButtonsToBar()
{
    const int n = VisibleCount();
    if (FOrientation == blHorizontal) {
        FButtonWidth = (width() - 1) / n + 1;
        FButtonHeight = height();
        // A caption is never cut: with a larger font the buttons, and the bar, grow.
        const int widest = WidestCaption();
        if (FButtonWidth < widest) {
            FButtonWidth = widest;
            FAllowSize = false;
            setBarSize(*this, QSize(n * (FButtonWidth - 1) + 1, height()));
            FAllowSize = true;
        }
    } else {
        FButtonWidth = width();
        FButtonHeight = (height() - 1) / n + 1;
    }
}

int TQorCardButtons::WidestCaption() const
{
    int widest = 0;
    for (int i = 0; i < CardButtonCount; ++i)
        if (FVisible.contains(static_cast<TQorCardButtonType>(i)))
            widest = qMax(widest, FButtons[i]->sizeHint().width());
    return widest;
}

void TQorCardButtons::PlaceButtons()
{
    int pos = 0;
    for (int i = 0; i < CardButtonCount; ++i) {
        QToolButton *button = FButtons[i];
        if (!FVisible.contains(static_cast<TQorCardButtonType>(i))) {
            button->setGeometry(-(FButtonWidth + Space), 0, FButtonWidth, FButtonHeight);
            continue;
        }
        if (FOrientation == blHorizontal) {
            button->setGeometry(pos, 0, FButtonWidth, FButtonHeight);
            pos += FButtonWidth - 1;
        } else {
            button->setGeometry(0, pos, FButtonWidth, FButtonHeight);
            pos += FButtonHeight - 1;
        }
    }
}
