#pragma once
// Registers the sales subsystem's list forms by their class names: the voucher lists, the goods
// pick list, the barcode-label lists and the reorder list. Run once at start.
void RegisterSalesLists();
