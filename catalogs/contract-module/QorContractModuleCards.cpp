/*
 * Hands the form registry the meta-objects of eleven card classes in one loop, without creating a
 * card. A card class that this list does not name is not registered here, so a new card of the
 * module needs its entry.
 */
#include "catalogs/contract-module/QorContractModuleCards.h"

#include "catalogs/contract-module/QorDATADetails.h"
#include "catalogs/contract-module/QorDMHDDetails.h"
#include "catalogs/contract-module/QorModuleCatalogs.h"
#include "framework/QorFormRegistry.h"

void RegisterContractModuleCards()
{
    for (TQorFormClass cls :
         {&TfrmDMCBNVDetails::staticMetaObject, &TfrmDMDADetails::staticMetaObject, &TfrmDMNVDetails::staticMetaObject,
          &TfrmDMHHDetails::staticMetaObject, &TfrmDMGTXLDetails::staticMetaObject, &TfrmDMKHDetails::staticMetaObject,
          &TfrmDMNBDetails::staticMetaObject, &TfrmDMPLDetails::staticMetaObject, &TfrmDMKMDetails::staticMetaObject,
          &TfrmDMHDDetails::staticMetaObject, &TfrmDATADetails::staticMetaObject})
        RegisterFormClass(cls);
}
