#pragma once
// Warehouse order reports: each receipt or issue order line beside what stock vouchers delivered
// against its order and goods item, and per object and goods item the quantities ordered in the
// period against those delivered for the orders, with what is still outstanding.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// The order lines of receipt orders (command 223) or issue orders (any other), numbered in output
// order: by voucher (AByVoucher) or by goods name. AObjectType other than 0 narrows the object
// filter to that kind of object.
QString GetOrderDetailsSQL(const TQorReportVars &AVars, int AObjectType, bool AByVoucher);

// What stock vouchers of the period delivered for orders, per object and goods item (ID, CUS_ID,
// QTY_N, N, QTY_X, X, QTY_TC, TC): AMode 2 counts receipts as delivered (QTY_X, X), AMode 1
// issues.
QString GetOrderSummaryDeliveredSQL(const TQorReportVars &AVars, int AMode);

// Per object and goods item: ordered in the period (receipt orders for AMode 2, issue orders for
// AMode 1), delivered and outstanding; numbered in object and goods name order.
QString GetOrderSummarySQL(const TQorReportVars &AVars, int AMode);

void RunOrderDetailsReport(const TQorReportVars &AVars, int AObjectType);
void RunOrderSummaryReport(const TQorReportVars &AVars, int AMode);
