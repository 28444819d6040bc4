#pragma once
// The structure upgrade steps from version 1.1.3.7 to 1.1.5.8: order and stock reports, card-link
// keys, approval of vouchers, audit columns of the catalogs, payment details of banks and
// currencies, the account journal's report and menu rows, the account detail book's template, the
// account of VAT on imports, the keys a stock voucher's save reads its history by, the print
// templates of the supplier payment, the opening stock, the accounting vouchers and the stock
// count, the receipt order's printed title, the VAT invoice among the sales' templates, the
// statement groups of the account categories, and the keys of the conversions by item.
#include "db/QorUpgrade.h"

// Appends the steps, in the order they run, to a step table that ends before 1.1.3.7.
void AppendLaterUpgradeSteps(TQorUpgradeSteps &ASteps);

// A part that runs the script of the schema folder "upgrade/<name>.sql".
TQorUpgradePart UpgradeScriptPart(const QString &AName, TQorUpgradeOnError AOnError);
// A step of the given parts.
TQorUpgradeStep UpgradeScriptStep(const QString &AVersion, std::vector<TQorUpgradePart> AParts);
