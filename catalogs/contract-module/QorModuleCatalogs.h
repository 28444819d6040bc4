#pragma once
// The construction-contract module's small catalogs: each card is its description and its rules
// over the module's card (QorModuleCard.h), found by its command's class name in the form registry.
#include "catalogs/contract-module/QorModuleCard.h"

using TQorModuleCardKind = std::pair<TQorCardDescription, TQorModuleCardRules>;

TQorModuleCardKind StaffCardKind();
TQorModuleCardKind ProjectCardKind();
TQorModuleCardKind OperationCardKind();
TQorModuleCardKind GoodsCardKind();
TQorModuleCardKind BidPackageCardKind();
TQorModuleCardKind CustomerCardKind();
TQorModuleCardKind SupplierCardKind();
TQorModuleCardKind AppendixCardKind();
TQorModuleCardKind CostItemCardKind();

// A described field of the module's cards.
TQorCardField ModuleField(const char *AColumn, const char *AName, const QString &ALabel, TQorFieldKind AKind,
                          TQorValueForm AForm, bool ARequired = false, bool AKeepOnClear = false);
// A lookup of one of the module's catalogs by its code: the list's table, command and text; the
// column keeps the chosen row's code, NULL for none.
TQorCardField ModuleCodeLookup(const char *AColumn, const char *AName, const QString &ALabel, const char *ATable,
                               int ACommand, const char *ACodeColumn, bool ARequired = false,
                               bool AKeepOnClear = false);

// The staff of the module (no designed caption: the list's caption shows).
class TfrmDMCBNVDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMCBNVDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, StaffCardKind()) {}
};

class TfrmDMDADetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMDADetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, ProjectCardKind()) {}
};

// Operations: codes typed by the user, the base of the data-entry numbers.
class TfrmDMNVDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMNVDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, OperationCardKind()) {}
};

// Materials, products and goods; the unit and group stay for the next new row.
class TfrmDMHHDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMHHDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, GoodsCardKind()) {}
};

class TfrmDMGTXLDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMGTXLDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, BidPackageCardKind()) {}
};

class TfrmDMKHDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMKHDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, CustomerCardKind()) {}
};

class TfrmDMNBDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMNBDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, SupplierCardKind()) {}
};

// One appendix of a contract, entered on its own.
class TfrmDMPLDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMPLDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, AppendixCardKind()) {}
};

class TfrmDMKMDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMKMDetails(QWidget *AParent = nullptr) : TfrmModuleCard(AParent, CostItemCardKind()) {}
};
