#pragma once
// Stock line detail reports: the goods details through their inventory accounts (one row per
// voucher with running quantity and value from the balance brought forward), the receipt and
// issue details (one row per stock line of the receipt or issue vouchers) and the materials card
// of one goods item. Row numbers and running balances follow the rows' output order through
// window functions, whatever order the rows are stored in.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

// The opening query (AOpening: one row, QTY_TD and TD before Date1) or the lines query, whose
// running QTY_T and T start at the opening values, given as exact decimal texts. With accounts
// chosen a line counts by them, else by the inventory account categories.
QString GetGoodsDetailsAccountingSQL(const TQorReportVars &AVars, bool AOpening,
                                     const QString &AQtyTD = QStringLiteral("0"), const QString &ATD = QStringLiteral("0"));

// The stock lines of the receipt (screen types 2, 1) or issue vouchers (6, 5, for the commands
// that list issues), numbered in output order. AMode other than 0 is the kind of object the
// chosen objects are (1 customers, 2 suppliers, 3 employees); the transport commands order by
// vehicle, the others by voucher (AByVoucher) or by goods name.
QString GetImportAndExportDetailsSQL(const TQorReportVars &AVars, bool AUnused, int AMode, bool AByVoucher,
                                     bool AUnused2 = false);

// The lines of the materials card: receipts with their supplier (ASupplierSide) or issues with
// their customer, in bill date and voucher order.
QString GetTheVatTutDetailsSQL(const TQorReportVars &AVars, bool ASupplierSide);

// The rows of AInner (a SELECT) numbered in output order: ID, STT, then AColumns of the rows,
// read through the alias HD; AOrder (over HD) must end in a unique column.
QString NumberedStockRows(const QString &AInner, const QStringList &AColumns, const QString &AOrder);

// The select items of a line's job, vehicle, expense object and department, codes before names.
QStringList StockLineAnalysisColumns();
// The joins of the line's stock (STK), location (LC) and the voucher's shift (sh).
QStringList StockLocationShiftJoins();

// The command a report record was made for: its card details' command, else its report command.
int ReportCommandOf(const TQorReportVars &AVars);

// The sort question of the detail reports: "Chứng từ" (true: by voucher) or "Hàng hóa"; the
// message box's captions are given back whatever happens.
bool AskSortByVoucher();

// Runners on the program's report module.
void RunGoodsDetailsAccountingReport(const TQorReportVars &AVars);
void RunImportAndExportDetailsReport(const TQorReportVars &AVars, int AMode);
void RunTheVatTutDetailsReport(const TQorReportVars &AVars);
void RunDetailImportInvReport(const TQorReportVars &AVars, int AMode);
