#pragma once
// Report definitions: which template, title, header lines and signatures a report prints with,
// read from tblreport, tblreportoptions and the header-line tables; the stored template paths
// and their full form; and the variables every template can rely on.
#include "reports/engine/QorTypesApp.h"

#include <QString>

class TQorConnection;
class TRptMod;

// Session slot of the cashier's name that the sale voucher card writes before printing; empty:
// the signed-in employee prints.
inline constexpr int lrCashierName = 66;

// The full path of a stored template path: an absolute path (a drive, or a path from the root)
// as it is; a path that begins with "." after the program's folder; any other relative path is
// taken under the program's folder too, since the program's own folder is where its templates
// lie whatever folder it was started from. Doubled backslashes become single ones.
QString GetReportFilePath(const QString &APath);

// The path to store: the program's folder removed wherever it occurs (exact letter case).
QString GetRelativeReportPath(const QString &APath);

// Completes the record from its variant row (title, template, header row) and the report print
// options (hidden header lines, signatures). False when the record names no variant. A query
// that fails raises.
bool LoadReportInfo(TQorConnection &AConnection, TQorReportVars &AVars);

// The display text of a filter: the all-text (or the filter's own display text) when every entry
// is chosen, else the names chosen.
QString GetCardDetailsCaption(const TQorCardDetails &ACardDetails, const QString &AText);

// Sets the common variables of the module's report from the record, after reloading the
// working company's data.
void SetReportVariables(TRptMod &AModule, const TQorReportVars &AVars);
