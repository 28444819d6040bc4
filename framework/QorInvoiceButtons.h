#pragma once
// The command bar of voucher forms: up to fourteen voucher commands in a row (new, quick new,
// view/edit, delete, print, send to, journal, layout, register, options, commands, help, record,
// cancel); Print, Send to, Options and Commands are split buttons with drop-down menus. Each
// button's tooltip is its caption. A click fires OnClickButton first, then the command of the
// button on Transaction; New, quick New and View/Edit call no command: a voucher form offers
// them only through OnClickButton and its own actions. The bar binds no keys.
#include "db/QorTypes.h"
#include "framework/QorCardButtons.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QMenu;
class QToolButton;
class TQorTransaction;

class TQorInvoiceButtons : public QWidget
{
    Q_OBJECT
public:
    explicit TQorInvoiceButtons(QWidget *AParent = nullptr);

    // Shown at first: Delete, Print, Send to, Journal, Layout, Register and Help.
    TQorInvoiceButtonSet VisibleButtons() const { return FVisible; }
    void SetVisibleButtons(TQorInvoiceButtonSet AValue);
    // Enabled at first: all but New, quick New and View/Edit.
    TQorInvoiceButtonSet EnabledButtons() const { return FEnabled; }
    void SetEnabledButtons(TQorInvoiceButtonSet AValue);

    TQorTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(TQorTransaction *AValue) { FTransaction = AValue; }

    // The menu of a split button (ibtPrint, ibtSendTo, ibtOptions, ibtCommands): its drop-down
    // menu, and the menu a right click on the button pops up. The options button given a menu is
    // shown.
    void SetButtonMenu(TQorInvoiceButtonType AButton, QMenu *AMenu);
    QMenu *ButtonMenu(TQorInvoiceButtonType AButton) const;

    QToolButton *Button(TQorInvoiceButtonType AButton) const { return FButtons.at(AButton); }
    // Width of one button (60 pixels at 96 dots per inch).
    int ButtonWidth() const { return FButtonWidth; }

    // Called with the button's type; clearing ADefault stops the command.
    TQorClickButtonEvent OnClickButton;

    // The click of a button (also what its shortcut does).
    void ClickButton(TQorInvoiceButtonType AButton);

    static bool IsSplitButton(int AButton);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void Dispatch(TQorInvoiceButtonType AButton);
    void PlaceButtons();

    std::array<QToolButton *, InvoiceButtonCount> FButtons{};
    std::array<QPointer<QMenu>, InvoiceButtonCount> FPopupMenus{};
    TQorInvoiceButtonSet FVisible{ibtDelete, ibtPrint, ibtSendTo, ibtJournal, ibtLayout, ibtRegister, ibtHelp};
    TQorInvoiceButtonSet FEnabled;
    QPointer<TQorTransaction> FTransaction;
    int FButtonWidth = 60;
    int FButtonHeight = 60;
    static constexpr int Space = 10;
};
