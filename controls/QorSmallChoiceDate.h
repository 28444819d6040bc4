#pragma once
// The one-line period chooser of list headers and of the filter bar: the period type in a small
// combo box at the left ("Từ ngày:", "Tháng:", "Quý:", "Năm:"), the fields of the type on the
// same line. Its width follows the fields shown; OnResize tells the host. OnChoiceDateType fires
// on every switch of the type (twice for a switch the user makes: handlers must not mind).
#include "controls/QorChoiceDateBase.h"

class TQorComboBox;

class TQorSmallChoiceDate : public TQorCustomChoiceDate
{
    Q_OBJECT
public:
    explicit TQorSmallChoiceDate(QWidget *AParent = nullptr);

    bool ShowChoiceDateType() const { return FShowChoiceDateType; }
    void SetShowChoiceDateType(bool AValue);
    TQorComboBox *TypeCombo() const { return FCBChoiceDateType; }
    // Makes the chooser as wide as the fields of the shown type.
    void AdjustWidth();

    TOnClickItem OnChoiceDateType;
    std::function<void(QObject *ASender)> OnResize;

protected:
    void ShowTypeInSelector(TQorChoiceDateType AType) override;
    void AfterTypeSet() override;
    int MonthWhenNone() const override { return 0; }
    int QuarterWhenNone() const override { return 0; }
    QDate DefaultBeginDate() const override;
    QDate DefaultEndDate() const override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void TypeChosen(int AIndex);
    void PlacePages(int AGap);
    int TypeComboShownWidth() const;
    QWidget *LastControl() const;

    TQorComboBox *FCBChoiceDateType = nullptr;
    bool FShowChoiceDateType = true;
};
