#pragma once
// The skeleton that nearly every report query shares: voucher lines joined to their headers, the
// goods (or services), units, jobs, vehicles, departments, accounts and objects joined around
// them under fixed aliases, and the WHERE conditions of the report's filters. Each report builder
// adds its own SELECT list, GROUP BY and ORDER BY around these pieces.
//
// Outside values reach the texts only as checked ID lists (SqlIdList) and quoted batch names; a
// filter whose list is not a list of numbers raises qor::Error.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// The FROM part (without the word FROM). An empty line table takes the union of every voucher
// line (AUnionParam is its condition); with AUseStockLines the stock line table becomes the
// base-unit stock lines.
QString GetReportFromSQL(const TQorReportVars &AVars, const QString &AHeaderTable, const QString &ALineTable,
                         const QString &AHeaderAlias, const QString &ALineAlias, bool ALinkByInvoiceLink,
                         bool AUseStockLines, const QString &ALinkField = QString(),
                         const QString &AUnionParam = QString());

// The FROM part of a voucher list: headers without lines are listed too (a RIGHT join), with the
// joins that the chosen filters need (AFlag: the account joins).
QString GetTransListFromSQL(const TQorReportVars &AVars, const QString &AHeaderTable, const QString &ALineTable,
                            const QString &AHeaderAlias, const QString &ALineAlias, bool ALinkByInvoiceLink,
                            bool AUseStockLines, bool AFlag, const QString &ALinkField = QString(),
                            const QString &AUnionParam = QString());

// The conditions (without the word WHERE): the dates, the approval, the working company and
// period by default, and every chosen filter; the user's own limits first narrow the filters.
// The stores follow ReportStoreCondition (with the user's stores when AUserStockLimits).
// An empty header alias leaves out every header condition; an empty line alias leaves the line
// columns unqualified.
QString GetReportWhereSQL(const TQorReportVars &AVars, const QString &AHeaderAlias, const QString &ALineAlias,
                          bool AWithDate1, bool AWithDates, bool AUserStockLimits, bool ANoFlatLines);

// Select-list fragments and conditions used by voucher printing and other builders.
QString GetReportJoinFieldsSQL(const TQorReportVars &AVars);
QString GetAccountsNotNullSQL(const QString &AAlias);
QString GetAccountCatQDFilterSQL(const QString &AAlias1, const QString &AAlias2);

// For a user who is not an administrator: the company filter keeps only the user's companies
// (all of them when none is chosen); the chosen jobs, departments, goods groups, goods, expense
// objects, vehicles, contracts and objects of a catalog bound to companies keep only the cards of
// the user's companies (asked on the report module's connection, else the data module's). The
// stores are ReportStores' own. Nothing for an administrator.
void ApplyUserCardLimits(TQorReportVars &AVars);
