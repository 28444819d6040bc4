#include "app/qorvelmar/QorModuleForms.h"

#include "catalogs/QorCatalogCards.h"
#include "reports/forms/QorCardListObjects.h"
#include "stock/QorStockReceive.h"

void RegisterModuleForms()
{
    RegisterCatalogCards();
    RegisterCardListObjects();
    RegisterStockForms();
}
