#pragma once
// The full-size period chooser of report option forms and advanced filters: the period type in a
// radio group captioned "Chọn ngày", the fields of the type on a page under it. OnChange fires
// when the user's change gives other dates than were last reported; OnClickItem when the user
// picks a type. Assign copies another chooser's period without firing OnChange.
#include "controls/QorChoiceDateBase.h"

class TQorRadioGroup;

class TQorChoiceDate : public TQorCustomChoiceDate
{
    Q_OBJECT
public:
    explicit TQorChoiceDate(QWidget *AParent = nullptr);

    void SetCaption(const QString &AValue) override;
    TQorRadioGroup *RadioGroup() const { return FrgChoices; }

    // Copies the period of another TQorChoiceDate; anything else raises qor::Error.
    virtual void Assign(QObject *ASource);
    virtual void DoChange();

    TOnClickItem OnClickItem;
    std::function<void(QObject *ASender)> OnChange;

protected:
    void ShowTypeInSelector(TQorChoiceDateType AType) override;
    int MonthWhenNone() const override;
    int QuarterWhenNone() const override;
    QDate DefaultBeginDate() const override { return QDate::currentDate(); }
    QDate DefaultEndDate() const override { return QDate::currentDate(); }

private:
    void TypeClicked(int AIndex);
    // Fires OnChange when the dates differ from those last reported.
    void CheckChange();

    TQorRadioGroup *FrgChoices = nullptr;
    bool FDisableEvents = false;
    QDate FPrevDate1, FPrevDate2;
};
