#pragma once
// The card of one unit conversion of a goods item: how many base units make one of the second
// unit. Its description (the rate, the base unit, " = 1 " and the second unit) is rebuilt as the
// rate or the second unit change. A conversion of an item not stored yet is written by the
// item's save, not by this card.
#include "catalogs/QorDescribedCard.h"

class QLabel;

class TfrmUnitCalc : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmUnitCalc(QWidget *AParent = nullptr);

    QLabel *Label1 = nullptr;
    TQorEdit *Edit(const char *AName) const;
    qint64 LookupID(const char *AName) const;
    // The rate as typed, 0 when it is no number.
    double Rate() const;

    // "12.00<TAB>Cái = 1 Hộp": the rate with two decimals in the user's format.
    static QString Description(double ARate, const QString &ABaseUnit, const QString &AUnit2);

    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;
    bool DoRecordData() override;

private:
    void RebuildDescription();
    void ShowDescription();
    void ItemFound();
};
