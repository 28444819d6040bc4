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

class QMenu;
#include <QToolButton>
#include "framework/QorTransCard.h"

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
    // The menu of a split button (cbtOptions, cbtPrint, cbtSendTo, cbtCommands).
    void SetButtonMenu(TQorCardButtonType AButton, QMenu *AMenu);
    QMenu *ButtonMenu(TQorCardButtonType AButton) const;

    QToolButton *Button(TQorCardButtonType AButton) const { return FButtons.at(AButton); }
    int ButtonWidth() const { return FButtonWidth; }
    int ButtonHeight() const { return FButtonHeight; }

    TQorClickButtonEvent OnClickButton;

    // The click of a button (also what its shortcut does).
    void ClickButton(TQorCardButtonType AButton);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    int VisibleCount() const;
    void FitToButtons();
    void PlaceButtons();
    void Dispatch(TQorCardButtonType AButton);

    std::array<QToolButton *, CardButtonCount> FButtons{};
    TQorCardButtonSet FVisible{cbtNew, cbtNewEasy, cbtEdit, cbtRefresh, cbtOptions, cbtHelp};
    TQorCardButtonSet FEnabled;
    TQorOrientation FOrientation = blHorizontal;
    QPointer<TQorTransCard> FTransCard;
    int FButtonWidth = 0;
    int FButtonHeight = 0;
    bool FAllowSize = true;
    static constexpr int Space = 10;
};
