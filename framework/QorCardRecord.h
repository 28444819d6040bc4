#pragma once
// The record/close bar at the bottom right of card forms: the record button ("&Chọn", the
// form's default button, modal result OK) and the close button ("Đóng", the form's cancel
// button, modal result Cancel). A click sets the form's modal result, fires OnClickButton
// (type 10 record, 11 close), then DoSelect or DoCancel on TransCard; an error of the command is
// shown in the message box.
#include "db/QorTypes.h"
#include "framework/QorCardButtons.h"

#include <QPointer>
#include <QWidget>

#include <array>

#include <QPushButton>
#include "framework/QorTransCard.h"

class TQorCardRecord : public QWidget
{
    Q_OBJECT
public:
    enum TButton : int { cbtSelect = 0, cbtCancel = 1 };
    using TButtonSet = TQorEnumSet<TButton>;

    explicit TQorCardRecord(QWidget *AParent = nullptr);

    TButtonSet VisibleButtons() const { return FVisible; }
    void SetVisibleButtons(TButtonSet AValue);
    TButtonSet EnabledButtons() const { return FEnabled; }
    void SetEnabledButtons(TButtonSet AValue);
    TQorOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TQorOrientation AValue);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int AValue);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int AValue);

    TQorTransCard *TransCard() const { return FTransCard; }
    void SetTransCard(TQorTransCard *AValue) { FTransCard = AValue; }

    QPushButton *Button(TButton AButton) const { return FButtons.at(AButton); }
    QPushButton *RecordButton() const { return FButtons[cbtSelect]; }
    QPushButton *CloseButton() const { return FButtons[cbtCancel]; }

    // Called with 10 (record) or 11 (close) as the button type.
    TQorClickButtonEvent OnClickButton;

    void ClickButton(TButton AButton);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void FitToButtons();
    void PlaceButtons();
    void Dispatch(TButton AButton);

    std::array<QPushButton *, 2> FButtons{};
    TButtonSet FVisible{cbtSelect, cbtCancel};
    TButtonSet FEnabled{cbtSelect, cbtCancel};
    TQorOrientation FOrientation = blVertical;
    QPointer<TQorTransCard> FTransCard;
    int FButtonWidth = 90;
    int FButtonHeight = 25;
    static constexpr int Space = 10;
};
