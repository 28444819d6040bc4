/*
 * Creates two push buttons from a constant table and keeps the bar's size, the buttons' geometry
 * and the visible and enabled sets in step. Changes of orientation or button size go through
 * FitToButtons, which resizes the bar to its visible buttons, while showing or hiding a button
 * places the buttons again in the size the bar already has.
 */
#include "framework/QorCardRecord.h"

#include "controls/QorGuard.h"
#include "framework/QorForm.h"
#include "framework/QorModalResult.h"
#include "framework/QorTransCard.h"

#include <QPushButton>

namespace {

struct RecordButtonRow
{
    const char16_t *caption;
    const char16_t *hint;
    int tag;
    int modalResult;
};

// The rows stand in the order of TButton, because the constructor and Dispatch index this table
// and FButtons by the same number.
constexpr std::array<RecordButtonRow, 2> kRecordButtons{{
    {u"&Chọn", u"CTRL + ENTER - Chọn", cbtSelect, mrOk},
    {u"Đóng", u"ALT+F4 - Đóng", cbtCancel, mrCancel},
}};

} // namespace

TQorCardRecord::TQorCardRecord(QWidget *AParent)
    : QWidget(AParent)
{
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(QString::fromUtf16(kRecordButtons[i].caption), this);
        button->setToolTip(QString::fromUtf16(kRecordButtons[i].hint));
        button->setProperty("tag", kRecordButtons[i].tag);
        // An auto-default button would become the dialog's default on taking the focus; switched
        // off, Enter stays with the record button.
        button->setAutoDefault(false);
        const auto type = static_cast<TButton>(i);
        connect(button, &QPushButton::clicked, this, [this, type] { ClickButton(type); });
        FButtons[i] = button;
    }
    FButtons[cbtSelect]->setDefault(true);
    if (TfrmQorForm *form = EnclosingForm(this))
        form->SetCancelButton(FButtons[cbtCancel]);
    resize(90, 60);
    PlaceButtons();
}

void TQorCardRecord::ClickButton(TButton AButton)
{
    Guarded([&] { Dispatch(AButton); });
}

void TQorCardRecord::Dispatch(TButton AButton)
{
    QPushButton *button = FButtons.at(AButton);
    // ClickButton is also called from code, as by a double click in the list, where Qt's own check
    // for a disabled button plays no part.
    if (!button->isEnabled())
        return;
    // As with any button that carries a modal result, the form's result is set before the
    // handler runs, so that the handler can still take it back.
    if (TfrmQorForm *form = EnclosingForm(this))
        form->SetModalResult(kRecordButtons[AButton].modalResult);
    // A handler that sets this to false keeps TransCard from running; the modal result stays
    // unless the handler resets it too.
    bool isDefault = true;
    if (OnClickButton)
        OnClickButton(button, kRecordButtons[AButton].tag, isDefault);
    if (!FTransCard || !isDefault)
        return;
    if (AButton == cbtSelect)
        FTransCard->DoSelect();
    else
        FTransCard->DoCancel();
}

void TQorCardRecord::SetVisibleButtons(TButtonSet AValue)
{
    FVisible = AValue;
    for (int i = 0; i < 2; ++i)
        FButtons[i]->setVisible(FVisible.contains(static_cast<TButton>(i)));
    PlaceButtons();
}

void TQorCardRecord::SetEnabledButtons(TButtonSet AValue)
{
    FEnabled = AValue;
    for (int i = 0; i < 2; ++i)
        FButtons[i]->setEnabled(FEnabled.contains(static_cast<TButton>(i)));
}

void TQorCardRecord::SetOrientation(TQorOrientation AValue)
{
    FOrientation = AValue;
    FitToButtons();
}

void TQorCardRecord::SetButtonWidth(int AValue)
{
    FButtonWidth = AValue;
    FitToButtons();
}

void TQorCardRecord::SetButtonHeight(int AValue)
{
    FButtonHeight = AValue;
    FitToButtons();
}

void TQorCardRecord::FitToButtons()
{
    // Each visible button counts one extra pixel and the last one is taken off: two of width 90
    // side by side give 2 * 91 - 1 = 181.
    int length = 0;
    int visible = 0;
    for (int i = 0; i < 2; ++i) {
        if (FVisible.contains(static_cast<TButton>(i))) {
            length += (FOrientation == blVertical ? FButtonHeight : FButtonWidth) + 1;
            ++visible;
        }
    }
    if (FOrientation == blVertical)
        resize(FButtonWidth, visible ? length - 1 : 90);
    else
        resize(visible ? length - 1 : 60, height());
    // Called directly, since a resize to the same size brings no resizeEvent.
    PlaceButtons();
}

void TQorCardRecord::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    PlaceButtons();
}

void TQorCardRecord::PlaceButtons()
{
    const int H = height();
    const int h = FButtonHeight;
    const bool recordShown = FVisible.contains(cbtSelect);
    const bool closeShown = FVisible.contains(cbtCancel);
    const int centred = (H - h) / 2 - 1;
    if (FOrientation == blVertical) {
        // Upright, the bar's width rules the buttons, and the last such width is kept when the bar
        // turns horizontal.
        FButtonWidth = width();
        const int w = FButtonWidth;
        // A hidden button is parked above the bar, at -(25 + 10) = -35. In a height of 60, two
        // buttons stand at 0 and 34, a single one at 16.
        FButtons[cbtSelect]->setGeometry(0, recordShown ? (closeShown ? 0 : centred) : -(h + Space), w, h);
        FButtons[cbtCancel]->setGeometry(0, closeShown ? (recordShown ? H - h - 1 : centred) : -(h + Space), w, h);
    } else {
        const int w = FButtonWidth;
        FButtons[cbtSelect]->setGeometry(0, recordShown ? centred : -(h + Space), w, h);
        FButtons[cbtCancel]->setGeometry(width() - w - 1, closeShown ? centred : -(h + Space), w, h);
    }
}
