#pragma once
// Reports of goods carried by the firm's vehicles and of fuel trading: goods received and issued
// per vehicle and customer, supplier or employee; the transport loss lists; quantities per day,
// store, vehicle or customer with one column per goods item; spending lines and daily takings.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// The message of the fuel balance lists when fewer than four goods can become columns.
extern const QString FourItemsNeededText;

// Statements (the pivot columns and the variables they set need the report module).
QString GetItemsByVehicleSQL(const TQorReportVars &AVars, int AMode);
QString GetDeliveryListSQL(const TQorReportVars &AVars);
QString GetTransportLossSQL(const TQorReportVars &AVars);
QString GetSpendingSQL(const TQorReportVars &AVars);
QString GetCollectionSQL(const TQorReportVars &AVars);

// AMode: 1 customers, 2 suppliers (receipts and issues swapped), 3 employees.
void RunItemsByVehicleReport(const TQorReportVars &AVars, int AMode);
void RunDeliveryListReport(const TQorReportVars &AVars);
void RunTransportLossReport(const TQorReportVars &AVars);

void RunSpendingReport(const TQorReportVars &AVars);
void RunCollectionReport(const TQorReportVars &AVars);
// ACount: the most goods that become columns.
void RunRegisterProductReport(const TQorReportVars &AVars, int ACount);
void RunTotalExportProductReport(const TQorReportVars &AVars, int ACount);
void RunKeProductReport(const TQorReportVars &AVars, int ACount);
void RunExportForCustomerReport(const TQorReportVars &AVars, int ACount);
void RunTHNXTxangReport(const TQorReportVars &AVars, int ACount);
void RunNXTTaiKhoReport(const TQorReportVars &AVars, int ACount);
