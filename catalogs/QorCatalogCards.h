#pragma once
// The catalog cards that are only their description: each class is the card of its catalogs,
// found by its name in the form registry.
#include "catalogs/QorCatalogSpecs.h"
#include "catalogs/QorSpecCard.h"

// The card of the small catalogs without codes.
class TfrmCusCatNoCode : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCusCatNoCode(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, CusCatNoCodeSpec())
    {
    }
};

// The card of the small catalogs with codes; leaving the name proposes the next code.
class TfrmCusCatWithCode : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCusCatWithCode(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, CusCatWithCodeSpec())
    {
    }
};

// The card of the kinds of assets, policies, terms, salaries, reports and transactions.
class TfrmCustomCat : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomCat(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, CustomCatSpec())
    {
    }
};

// The card of a kind of goods with the accounts its goods take.
class TfrmKindOfInv : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmKindOfInv(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, KindOfInvSpec())
    {
    }
};

// The card of a group of services and expenses.
class TfrmServiceCatDetails : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmServiceCatDetails(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, ServiceCatSpec())
    {
    }
};

// The card of a service or expense; choosing its group takes the group's accounts.
class TfrmServiceDetails : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmServiceDetails(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, ServiceSpec())
    {
    }
};

// The card of a ledger account.
class TfrmAccounts : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmAccounts(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, AccountSpec())
    {
    }
};

// The card of a category of ledger accounts.
class TfrmAccCat : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmAccCat(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, AccountCatSpec())
    {
    }
};

// The card of a tax; choosing its category takes the category's accounts.
class TfrmTaxDetails : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmTaxDetails(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, TaxSpec())
    {
    }
};

// The card of a country.
class TfrmCountry : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCountry(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, CountrySpec())
    {
    }
};

// The card of a province.
class TfrmProvinceDetails : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmProvinceDetails(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, ProvinceSpec())
    {
    }
};

// The card of an expense.
class TfrmExpenseDetails : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmExpenseDetails(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, ExpenseSpec())
    {
    }
};

// The card of a work shift.
class TfrmQorShift : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorShift(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, ShiftSpec())
    {
    }
};

// Tax categories and payment kinds share the card; payment kinds name their accounts as payment
// accounts.
class TfrmTaxCatDetails : public TfrmSpecCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmTaxCatDetails(QWidget *AParent = nullptr)
        : TfrmSpecCard(AParent, TaxCatSpec())
    {
    }
    bool DoSetConnectionToCtrls() override;
};

// Registers every catalog card class with the form registry, so that the command and card-kind
// tables find them by name. Run once at start.
void RegisterCatalogCards();
