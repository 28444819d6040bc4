/*
 * Puts the fields of each period type on a page beside the type combo and keeps the control as
 * wide as the type shown needs. A pick in the combo runs TypeChosen, which sets the type, marks
 * the control dirty and computes the dates. A type set from code reaches the combo through
 * ShowTypeInSelector, and AfterTypeSet then fits the width. Positions are given in unscaled units
 * and pass through scaled().
 */
#include "controls/QorSmallChoiceDate.h"

#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorDatePeriods.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "util/QorDpi.h"

#include <QLabel>

namespace {

constexpr int LineHeight = 21;
constexpr int TypeComboWidth = 68;

int scaled(int ALength)
{
    return ScaleByPPI(ALength);
}

} // namespace

TQorSmallChoiceDate::TQorSmallChoiceDate(QWidget *AParent)
    : TQorCustomChoiceDate(AParent, [](QWidget *APage) {
        auto *combo = new TQorComboBox(APage);
        combo->SetAllowDirtyForm(false);
        return combo;
    })
{
    const int height = scaled(LineHeight);
    resize(scaled(285), height);
    FCBChoiceDateType = new TQorComboBox(this);
    // The items must keep the order of TQorChoiceDateType: the combo's index is cast straight to
    // the type, and the type is used as the index.
    FCBChoiceDateType->addItems(
        {QStringLiteral("Từ ngày:"), QStringLiteral("Tháng:"), QStringLiteral("Quý:"), QStringLiteral("Năm:")});
    FCBChoiceDateType->SetAllowDirtyForm(false);
    FCBChoiceDateType->setGeometry(0, 0, TypeComboShownWidth(), height);

    auto place = [height](QWidget *AControl, int ALeft, int AWidth) {
        AControl->setGeometry(scaled(ALeft), 0, scaled(AWidth), height);
    };
    place(edtDate1, 2, 89);
    place(edtDate2, 122, 89);
    AddLabel(FpnChoices[cdtDate], QStringLiteral("đến:"), scaled(122), height);
    // The month combo runs from 2 to 43 and the year starts at 41 + 35 = 76, which leaves 33 units
    // between them for the label.
    const int yearLeft = 41 + 35;
    place(cbbMonth, 2, 41);
    place(edtM_Year, yearLeft, 48);
    AddLabel(FpnChoices[cdtMonth], QStringLiteral("Năm:"), scaled(yearLeft), height);
    place(cbbQuarter, 2, 41);
    place(edtQ_Year, yearLeft, 48);
    AddLabel(FpnChoices[cdtQuarter], QStringLiteral("Năm:"), scaled(yearLeft), height);
    place(edtYear, 2, 48);
    // The caption is kept for the change tracking only; the line has no room to show it.
    SetCaption(QString());
    PlacePages(scaled(1));
    // Done before the signal is connected, so this first selection is not handled as a user's
    // pick.
    ShowTypeInSelector(cdtDate);
    AdjustWidth();

    connect(FCBChoiceDateType, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (!FShowingType)
            Guarded([&] { TypeChosen(AIndex); });
    });
}

// 68 pixels, or what the longest type caption needs in the font in use.
int TQorSmallChoiceDate::TypeComboShownWidth() const
{
    return qMax(scaled(TypeComboWidth), FCBChoiceDateType->sizeHint().width());
}

QDate TQorSmallChoiceDate::DefaultBeginDate() const
{
    return FirstDateOfMonth(QDate::currentDate());
}

QDate TQorSmallChoiceDate::DefaultEndDate() const
{
    return LastDateOfMonth(QDate::currentDate());
}

void TQorSmallChoiceDate::PlacePages(int AGap)
{
    // Reads the combo's present geometry, so the combo must have its size before this runs. All
    // pages get the same rectangle.
    const int left = FCBChoiceDateType->x() + FCBChoiceDateType->width() + AGap;
    for (QWidget *page : FpnChoices)
        page->setGeometry(left, 0, scaled(285), height());
}

void TQorSmallChoiceDate::ShowTypeInSelector(TQorChoiceDateType AType)
{
    FCBChoiceDateType->setCurrentIndex(AType);
}

void TQorSmallChoiceDate::AfterTypeSet()
{
    AdjustWidth();
    if (OnChoiceDateType)
        OnChoiceDateType(this, ChoiceDateType());
}

void TQorSmallChoiceDate::TypeChosen(int AIndex)
{
    // The -1 of a combo without a selection and the type already set are dropped here, so neither
    // marks the control dirty.
    if (AIndex < cdtDate || AIndex > cdtYear || AIndex == ChoiceDateType())
        return;
    SetChoiceDateType(TQorChoiceDateType(AIndex));
    Dirty();
    ComputeDates();
    if (OnChoiceDateType)
        OnChoiceDateType(this, ChoiceDateType());
}

QWidget *TQorSmallChoiceDate::LastControl() const
{
    switch (ChoiceDateType()) {
    case cdtMonth:
        return edtM_Year;
    case cdtQuarter:
        return edtQ_Year;
    case cdtYear:
        return edtYear;
    default:
        return edtDate2;
    }
}

void TQorSmallChoiceDate::AdjustWidth()
{
    const QWidget *last = LastControl();
    // The field's x counts from its page, so the combo's width is added. With a 68 wide combo the
    // date type needs 122 + 89 + 68 + 6 = 285 units, the year type 2 + 48 + 68 + 6 = 124.
    resize(last->x() + last->width() + FCBChoiceDateType->width() - FCBChoiceDateType->x() + scaled(6), height());
}

void TQorSmallChoiceDate::SetShowChoiceDateType(bool AValue)
{
    if (AValue == FShowChoiceDateType)
        return;
    FShowChoiceDateType = AValue;
    FCBChoiceDateType->setVisible(AValue);
    // Hiding leaves a widget's geometry as it was, so the width is set to 0 for PlacePages and
    // AdjustWidth, which both read it.
    FCBChoiceDateType->resize(AValue ? TypeComboShownWidth() : 0, FCBChoiceDateType->height());
    PlacePages(scaled(4));
    AdjustWidth();
}

void TQorSmallChoiceDate::resizeEvent(QResizeEvent *AEvent)
{
    TQorCustomChoiceDate::resizeEvent(AEvent);
    if (OnResize)
        OnResize(this);
}
