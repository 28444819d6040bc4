#pragma once
// The one card of the three partner catalogs: customers, suppliers and employees. The group
// (fixed by the card kind) chooses the table, the category, the captions and which controls
// show: customers and suppliers are a company (name, representative) or an individual (last and
// first name) with their sales details; employees are always individuals with their personnel
// details. A new partner whose name or code another partner of the group already has is refused;
// the row keeps the company and period it was made for; its picture is written only when it was
// changed.
#include "catalogs/QorDescribedCard.h"

class QLabel;
class TQorCheckBox;
class TQorComboBox;
class TQorEdit;
class TQorImage;
class TQorMemo;
class TQorSpinEdit;

class TfrmCusDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCusDetails(QWidget *AParent = nullptr);

    enum TGroup { grCustomer = 0, grSupplier = 1, grEmployee = 2 };
    // The group of the card kind (an employee's personal card is an employee's).
    static TGroup GroupOf(TQorCardType ACardType);
    // The table of the group.
    static QString GroupTable(int AGroup);

    TQorComboBox *cbbGroup = nullptr;
    TQorImage *img = nullptr;
    QLabel *lbLeader = nullptr;
    QLabel *lblIncome = nullptr;

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckData() override;
    bool DoRecordData() override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;

    void cbbGroupChange();
    void cbINDIVIDUALClick();
    void cbMARRIEDClick();
    void edtNameExit();
    void ebtIncomeExit();

    // The name the duplicate check compares: "last first" for an individual, else the company's.
    QString FullName() const;
    // The statement that writes the card (without the picture, which the save binds itself).
    QString BuildPartnerStatement() const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TGroup Group() const;
    bool IsIndividual() const;
    QString CategoryColumn() const;
    // Refuses a new partner whose name or code the group has already; shows why.
    bool DuplicateRefused();
    QString StampClause() const;
    void PresetFromCompany();
    void ShowIncomeName();
    TQorEdit *Edit(const char *AName) const;
    TQorCheckBox *Check(const char *AName) const;
};
