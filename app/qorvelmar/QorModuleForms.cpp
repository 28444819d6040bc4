#include "app/qorvelmar/QorModuleForms.h"

#include "catalogs/QorCatalogCards.h"
#include "catalogs/contract-module/QorCapitalPayment.h"
#include "catalogs/contract-module/QorContractModuleCards.h"
#include "catalogs/contract-module/QorListKovap.h"
#include "reports/forms/QorCardListObjects.h"
#include "stock/QorStockReceive.h"

void RegisterModuleForms()
{
    RegisterCatalogCards();
    RegisterContractModuleCards();
    RegisterCardListObjects();
    RegisterStockForms();
    RegisterContractModuleLists();
    RegisterCapitalPayment();
}
