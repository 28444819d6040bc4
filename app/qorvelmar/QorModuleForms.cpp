#include "app/qorvelmar/QorModuleForms.h"

#include "catalogs/QorCatalogCards.h"

void RegisterModuleForms()
{
    RegisterCatalogCards();
}
