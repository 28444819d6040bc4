#pragma once
// The catalog cards that are only their description: each class is the card of its catalogs,
// found by its name in the form registry.
#include "catalogs/QorCatalogDescriptions.h"
#include "catalogs/QorDescribedCard.h"

// The card of the small catalogs without codes.
class TfrmCusCatNoCode : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCusCatNoCode(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, CusCatNoCodeDescription())
    {
    }
};

// The card of the small catalogs with codes; leaving the name proposes the next code.
class TfrmCusCatWithCode : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCusCatWithCode(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, CusCatWithCodeDescription())
    {
    }
};

// The card of the kinds of assets, policies, terms, salaries, reports and transactions.
class TfrmCustomCat : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomCat(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, CustomCatDescription())
    {
    }
};

// The card of a kind of goods with the accounts its goods take.
class TfrmKindOfInv : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmKindOfInv(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, KindOfInvDescription())
    {
    }
};

// The card of a group of services and expenses.
class TfrmServiceCatDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmServiceCatDetails(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, ServiceCatDescription())
    {
    }
};

// The card of a service or expense; choosing its group takes the group's accounts.
class TfrmServiceDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmServiceDetails(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, ServiceDescription())
    {
    }
};

// The card of a ledger account.
class TfrmAccounts : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmAccounts(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, AccountDescription())
    {
    }
};

// The card of a category of ledger accounts.
class TfrmAccCat : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmAccCat(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, AccountCatDescription())
    {
    }
};

// The card of a tax; choosing its category takes the category's accounts.
class TfrmTaxDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmTaxDetails(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, TaxDescription())
    {
    }
};

// The card of a country.
class TfrmCountry : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCountry(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, CountryDescription())
    {
    }
};

// The card of a province.
class TfrmProvinceDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmProvinceDetails(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, ProvinceDescription())
    {
    }
};

// The card of an expense.
class TfrmExpenseDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmExpenseDetails(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, ExpenseDescription())
    {
    }
};

// The card of a work shift.
class TfrmQorShift : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorShift(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, ShiftDescription())
    {
    }
};

// Tax categories and payment kinds share the card; payment kinds name their accounts as payment
// accounts.
class TfrmTaxCatDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmTaxCatDetails(QWidget *AParent = nullptr)
        : TfrmDescribedCard(AParent, TaxCatDescription())
    {
    }
    bool DoSetConnectionToCtrls() override;
};

// Registers every catalog card class with the form registry, so that the command and card-kind
// tables find them by name. Run once at start.
void RegisterCatalogCards();
