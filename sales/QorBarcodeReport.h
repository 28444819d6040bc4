#pragma once
// The report of the goods labels (command 192): one label per row of this session's tblbarcode,
// with the goods, their group and units, printed from the label template chosen.
void RegisterBarcodeReport();
