#pragma once
// The ordered quantities of up to four chosen goods in the lines of warehouse orders, one row per
// vehicle, object and shipping address, the goods as columns in the order the user listed them.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

// The four slots' item IDs (empty for a slot without one) from the record's goods list, checked
// as a list of numbers; more than four keep the first four.
QStringList OrderedItemSlots(const TQorReportVars &AVars);

// AMode 0: customers' orders (type 12); 1: orders to suppliers (13).
QString GetOrderedItemsSQL(const TQorReportVars &AVars, int AMode);

// Commands 128 (mode 0) and 130 (mode 1).
void RunOrderedItemsReport(const TQorReportVars &AVars, int AMode);
