/*
 * Lays out a row of tool buttons, one per voucher command, and turns a click into a call on the
 * attached transaction. A click goes through ClickButton, which runs Dispatch under Guarded;
 * Dispatch calls OnClickButton first and then picks the transaction's method. The visible and
 * enabled sets are kept beside the widgets and pushed onto them when they are replaced, and a
 * change of visibility also places the buttons anew.
 */
#include "framework/QorInvoiceButtons.h"

#include "controls/QorGuard.h"
#include "framework/QorTransaction.h"
#include "platform/ui/ProgramImages.h"

#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

TQorInvoiceButtons::TQorInvoiceButtons(QWidget *AParent)
    : QWidget(AParent)
{
    // The index serves as enum value, tag and position in the caption and image tables, so all of
    // them must keep the same order.
    for (int i = 0; i < InvoiceButtonCount; ++i) {
        const auto type = static_cast<TQorInvoiceButtonType>(i);
        if (type != ibtNew && type != ibtNewEasy && type != ibtEdit)
            FEnabled.insert(type);
        auto *button = new QToolButton(this);
        button->setText(InvoiceButtonCaptions[i].toString());
        // The caption itself, without the shortcut key: the voucher form's keys are its own.
        button->setToolTip(InvoiceButtonCaptions[i].toString().remove(u'&'));
        button->setProperty("tag", i);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(false);
        if (!IsSplitButton(i))
            button->setIcon(ui::BarPicture(InvoiceButtonImages[i]));
        if (IsSplitButton(i)) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // A right click does not emit clicked, so eventFilter catches it to open the menu.
            button->installEventFilter(this);
        }
        button->setEnabled(FEnabled.contains(type));
        connect(button, &QToolButton::clicked, this, [this, type] { ClickButton(type); });
        FButtons[i] = button;
    }
    // Has to follow the loop: it touches every entry of FButtons, and they are null until then.
    SetVisibleButtons(FVisible);
}

bool TQorInvoiceButtons::IsSplitButton(int AButton)
{
    return AButton == ibtPrint || AButton == ibtSendTo || AButton == ibtOptions || AButton == ibtCommands;
}

void TQorInvoiceButtons::SetButtonMenu(TQorInvoiceButtonType AButton, QMenu *AMenu)
{
    if (!IsSplitButton(AButton))
        return;
    FButtons.at(AButton)->setMenu(AMenu);
    // Kept a second time for the right click; the QPointer turns null when the menu is deleted,
    // and eventFilter then opens nothing.
    FPopupMenus.at(AButton) = AMenu;
    // The options menu (column options, the line grid's search bar) is reached only through its
    // button: a form that gives the bar one shows the button.
    if (AButton == ibtOptions && AMenu) {
        TQorInvoiceButtonSet visible = FVisible;
        SetVisibleButtons(visible.insert(ibtOptions));
    }
}

QMenu *TQorInvoiceButtons::ButtonMenu(TQorInvoiceButtonType AButton) const
{
    return FButtons.at(AButton)->menu();
}

bool TQorInvoiceButtons::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        for (int i = 0; i < InvoiceButtonCount; ++i) {
            if (AWatched == FButtons[i] && mouse->button() == Qt::RightButton && FPopupMenus[i]) {
                FPopupMenus[i]->popup(mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TQorInvoiceButtons::ClickButton(TQorInvoiceButtonType AButton)
{
    Guarded([&] { Dispatch(AButton); });
}

void TQorInvoiceButtons::Dispatch(TQorInvoiceButtonType AButton)
{
    bool isDefault = true;
    if (OnClickButton)
        OnClickButton(FButtons.at(AButton), AButton, isDefault);
    // The transaction is looked at only after the handler has run, so one that the handler
    // attaches or deletes is taken into account.
    if (!isDefault || !FTransaction)
        return;
    TQorTransaction &t = *FTransaction;
    switch (AButton) {
    case ibtNew:
    case ibtNewEasy:
    case ibtEdit:
        break;
    case ibtDelete: t.DoDelete(); break;
    case ibtPrint: t.DoPrint(); break;
    case ibtSendTo: t.DoSendTo(); break;
    case ibtJournal: t.DoJournal(); break;
    case ibtLayout: t.DoLayout(); break;
    case ibtRegister: t.DoRegister(); break;
    case ibtOptions: t.DoOptions(); break;
    case ibtCommands: t.DoCommands(); break;
    case ibtHelp: t.DoHelp(); break;
    case ibtRecord: t.DoSelect(); break;
    case ibtCancel: t.DoCancel(); break;
    }
}

void TQorInvoiceButtons::SetVisibleButtons(TQorInvoiceButtonSet AValue)
{
    FVisible = AValue;
    for (int i = 0; i < InvoiceButtonCount; ++i)
        FButtons[i]->setVisible(FVisible.contains(static_cast<TQorInvoiceButtonType>(i)));
    PlaceButtons();
}

void TQorInvoiceButtons::SetEnabledButtons(TQorInvoiceButtonSet AValue)
{
    // Replaces the whole set: a button missing from AValue is disabled. To change one button, pass
    // a changed copy of EnabledButtons().
    FEnabled = AValue;
    for (int i = 0; i < InvoiceButtonCount; ++i)
        FButtons[i]->setEnabled(FEnabled.contains(static_cast<TQorInvoiceButtonType>(i)));
}

// Each shown button is 60 pixels wide, or as wide as its caption needs, side by side; the bar
// is as wide as its buttons. Qt scales logical pixels on dense screens.
void TQorInvoiceButtons::PlaceButtons()
{
    int left = 0;
    for (int i = 0; i < InvoiceButtonCount; ++i) {
        QToolButton *button = FButtons[i];
        if (!FVisible.contains(static_cast<TQorInvoiceButtonType>(i))) {
            // Parked left of the bar, out of sight.
            button->setGeometry(-(FButtonWidth + Space), 0, FButtonWidth, FButtonHeight);
            continue;
        }
        // With two shown buttons whose hints are 48 and 72 wide, the first takes 0 to 60, the
        // second starts at 60 and is 72 wide, and the bar becomes 132 wide.
        const int width = qMax(FButtonWidth, button->sizeHint().width());
        button->setGeometry(left, 0, width, FButtonHeight);
        left += width;
    }
    // With no button shown, left stays 0 and the bar keeps the width of one button.
    resize(qMax(left, FButtonWidth), FButtonHeight);
    setMinimumSize(size());
}
