#pragma once
// The command bar of list forms and catalog cards: up to twelve buttons (new, quick new,
// view/edit, delete, refresh, options, print, send to, commands, help, choose, close) in a row
// or a column, sharing one pixel of border; Options, Print, Send to and Commands are split
// buttons with drop-down menus. A click fires OnClickButton first, then the command of the
// button on TransCard. The bar itself binds no keys (see QorShortcutActions.h).
#include "db/QorTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "framework/QorTransCard.h"

#include <QToolButton>

class QAction;
class QMenu;

using TQorClickButtonEvent = std::function<void(QObject *ASender, int ABtnType, bool &ADefault)>;

class TQorCardButtons : public QWidget
{
    Q_OBJECT
public:
    explicit TQorCardButtons(QWidget *AParent = nullptr);

    // Shown: New, NewEasy, Edit, Refresh, Options and Help at first.
    TQorCardButtonSet VisibleButtons() const { return FVisible; }
    void SetVisibleButtons(TQorCardButtonSet AValue);
    // Enabled: all twelve at first.
    TQorCardButtonSet EnabledButtons() const { return FEnabled; }
    void SetEnabledButtons(TQorCardButtonSet AValue);
    TQorOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TQorOrientation AValue);

    TQorTransCard *TransCard() const { return FTransCard; }
    void SetTransCard(TQorTransCard *AValue) { FTransCard = AValue; }
    // The menu of a split button (cbtOptions, cbtPrint, cbtSendTo, cbtCommands): its drop-down
    // menu, and the menu a right click on the button pops up.
    void SetButtonMenu(TQorCardButtonType AButton, QMenu *AMenu);
    QMenu *ButtonMenu(TQorCardButtonType AButton) const;
    // The drop-down menu of the Options button only (no right-click menu).
    void SetDropDownMenu(QMenu *AMenu);
    // For Print, Send to and Commands: a click on the button runs the default item of its menu
    // (QMenu::defaultAction) and the button takes that item's tag.
    void SetPopupDefault();

    QToolButton *Button(TQorCardButtonType AButton) const { return FButtons.at(AButton); }
    int ButtonWidth() const { return FButtonWidth; }
    int ButtonHeight() const { return FButtonHeight; }

    TQorClickButtonEvent OnClickButton;

    // The click of a button (also what its shortcut does).
    void ClickButton(TQorCardButtonType AButton);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    int VisibleCount() const;
    void FitToButtons();
    // The button sizes from the bar's size: along the bar its length shared, across it all.
    void SizeButtonsToBar();
    void PlaceButtons();
    void Dispatch(TQorCardButtonType AButton);

    std::array<QToolButton *, CardButtonCount> FButtons{};
    std::array<QPointer<QMenu>, CardButtonCount> FPopupMenus{};  // right-click menus of split buttons
    std::array<QPointer<QAction>, CardButtonCount> FClickActions{};  // set by SetPopupDefault
    TQorCardButtonSet FVisible{cbtNew, cbtNewEasy, cbtEdit, cbtRefresh, cbtOptions, cbtHelp};
    TQorCardButtonSet FEnabled;
    TQorOrientation FOrientation = blHorizontal;
    QPointer<TQorTransCard> FTransCard;
    // The width the widest visible caption needs.
    int WidestCaption() const;
    int FButtonWidth = 0;
    int FButtonHeight = 0;
    bool FAllowSize = true;
    static constexpr int Space = 10;
};
