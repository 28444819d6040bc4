#include "app/qorvelmar/QorModuleForms.h"

#include "catalogs/QorCatalogCards.h"
#include "reports/forms/QorCardListObjects.h"

void RegisterModuleForms()
{
    RegisterCatalogCards();
    RegisterCardListObjects();
}
