#pragma once
// What stock vouchers have already delivered against warehouse orders: a subquery with one row per
// order and goods item (ORDERHEADER_ID, ITEM_ID, QTY), over the stock lines of the vouchers that
// name the order in their header. Deliveries of every date count; lines set aside from the stock
// (FLAT) do not, and a user limited to some stores, companies or cards counts only what he may
// see; the other filters of the report variables apply (the orders among them).
#include "reports/engine/QorTypesApp.h"

#include <QString>

// AHeaderAlias and ALineAlias name the voucher header and its stock lines inside the subquery; an
// AObjectType other than 0 narrows the object filter to that kind of object. With a converted
// unit chosen the fuel companies count the standard quantity (ACTQTY).
QString GetOrderDeliveredQtySQL(const TQorReportVars &AVars, int AObjectType, const QString &AHeaderAlias,
                                const QString &ALineAlias);
