#include "sales/QorSalesLists.h"

#include "framework/QorFormRegistry.h"
#include "sales/QorBarcodeLabels.h"
#include "sales/QorBarcodeReport.h"
#include "sales/QorListInventory.h"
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
