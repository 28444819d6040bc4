#pragma once
// The descriptions of the catalog cards that differ only in their table, controls and rules.
#include "catalogs/QorCardDescription.h"

// The generic cards of the small catalogs: a name (and a code) with a note.
TQorCardDescription CusCatNoCodeDescription();
TQorCardDescription CusCatWithCodeDescription();
TQorCardDescription CustomCatDescription();
// Goods kinds, service groups and services with their default accounts.
TQorCardDescription KindOfInvDescription();
TQorCardDescription ServiceCatDescription();
TQorCardDescription ServiceDescription();
// The ledger catalogs.
TQorCardDescription AccountDescription();
TQorCardDescription AccountCatDescription();
TQorCardDescription TaxDescription();
TQorCardDescription TaxCatDescription();
// Places and costs.
TQorCardDescription CountryDescription();
TQorCardDescription ProvinceDescription();
TQorCardDescription ExpenseDescription();
TQorCardDescription StockDescription();
// Work shifts.
TQorCardDescription ShiftDescription();
// Money: currencies, bank accounts and banks.
TQorCardDescription CurrencyDescription();
TQorCardDescription BankAccountDescription();
TQorCardDescription BankDescription();
// Vehicles (the compartments are the vehicle card's own).
TQorCardDescription VehicleDescription();
// Partners: customers, suppliers and employees (the group's rules are the partner card's own).
TQorCardDescription PartnerDescription();
// The company's own row (its logo, group link and numbering are the company card's).
TQorCardDescription CompanyDescription();
// Projects (their bank accounts are the project card's).
TQorCardDescription ProjectDescription();
// Goods: the columns of the goods card in the order its statement writes them (the card places
// them on its pages and writes the picture itself).
TQorCardDescription InventoryDescription();
// One unit conversion of an item.
TQorCardDescription UnitCalcDescription();
