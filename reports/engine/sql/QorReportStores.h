#pragma once
// The one rule by which every report keeps lines for its store filter.
//
// "All stores" (no store chosen, or every store of the list ticked) keeps every line, the lines
// that belong to no store too: a dollar settlement's exchange difference and a general journal
// line are written without one, and leaving them out would leave the books unbalanced while they
// still look balanced. Stores chosen keep the lines of those stores only.
//
// A user kept to some stores (anyone but an administrator, when the report applies the user's
// limits) reaches no other store: his "all stores" are his own stores and the lines of no store
// (no store's lines are anyone's, as his voucher lists show him the vouchers without a store),
// and a store chosen that is not his keeps nothing. A user with no store of his own reaches the
// lines of no store only.
#include "reports/engine/QorTypesApp.h"

#include <QString>

struct TReportStores
{
    QString IDs;              // the stores a line must be in; empty: every line is kept
    bool NoStoreLines = true; // with IDs: the lines without a store are kept as well
};

// Raises qor::Error for a chosen list that is no list of numbers.
TReportStores ReportStores(const TQorReportVars &AVars, bool AUserLimits);

// " AND <column> IN (...) " (with " OR <column> IS NULL" where the lines of no store are kept)
// over a qualified store column such as "PD.STOCK_ID"; nothing when every line is kept.
QString ReportStoreCondition(const TQorReportVars &AVars, const QString &AColumn, bool AUserLimits);
// The same condition without the leading AND (bracketed where it has an OR); empty when every
// line is kept.
QString ReportStoreTest(const TQorReportVars &AVars, const QString &AColumn, bool AUserLimits);
