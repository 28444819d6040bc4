#pragma once
// The descriptions of the catalog cards that differ only in their table, controls and rules.
#include "catalogs/QorCardSpec.h"

// The generic cards of the small catalogs: a name (and a code) with a note.
TQorCardSpec CusCatNoCodeSpec();
TQorCardSpec CusCatWithCodeSpec();
TQorCardSpec CustomCatSpec();
// Goods kinds, service groups and services with their default accounts.
TQorCardSpec KindOfInvSpec();
TQorCardSpec ServiceCatSpec();
TQorCardSpec ServiceSpec();
// The ledger catalogs.
TQorCardSpec AccountSpec();
TQorCardSpec AccountCatSpec();
TQorCardSpec TaxSpec();
TQorCardSpec TaxCatSpec();
// Places and costs.
TQorCardSpec CountrySpec();
TQorCardSpec ProvinceSpec();
TQorCardSpec ExpenseSpec();
TQorCardSpec StockSpec();
// Work shifts.
TQorCardSpec ShiftSpec();
// Money: currencies, bank accounts and banks.
TQorCardSpec CurrencySpec();
TQorCardSpec BankAccountSpec();
TQorCardSpec BankSpec();
// Vehicles (the compartments are the vehicle card's own).
TQorCardSpec VehicleSpec();
