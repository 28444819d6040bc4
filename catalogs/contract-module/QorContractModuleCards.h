#pragma once
// Registers the construction-contract module's cards (its catalogs, contracts and data entry) in
// the form registry, where the shell finds them by their commands' class names.
void RegisterContractModuleCards();
