/*
 * Enters the sales list forms in the form registry through their meta-objects, so that they can be
 * created by class name, and then adds the runner that the barcode label report needs.
 */
#include "sales/QorSalesLists.h"

#include "framework/QorFormRegistry.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "sales/QorBarcodeReport.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "sales/QorListItemOrder.h"
#include "sales/QorTransList.h"

void RegisterSalesLists()
{
    RegisterFormClass(&TfrmTransList::staticMetaObject);
    RegisterFormClass(&TfrmOpenInventoryList::staticMetaObject);
    RegisterFormClass(&TfrmListInventory::staticMetaObject);
    RegisterFormClass(&TfrmListItemOrder::staticMetaObject);
    RegisterFormClass(&TfrmReportBarcode::staticMetaObject);
    RegisterFormClass(&TfrmInventBarcode::staticMetaObject);
    RegisterBarcodeReport();
}
