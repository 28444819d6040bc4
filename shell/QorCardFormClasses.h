#pragma once
// Which card form edits a record of a catalog or a voucher, and how a catalog list is set up
// before it opens. Every form that opens cards or lists through the launchers forwards its
// OnGetFormCardClass and OnGetCardDetails events here. Classes are named in tables and found in
// the form registry: a card that is not built yet gives no class.
#include "db/QorTypes.h"
#include "framework/QorFormRegistry.h"

#include <QString>

#include <functional>

class QObject;
class TQorConnection;

// The card form of a catalog kind (only the low 7 bits of the kind count); empty for none.
QString FormCardClassNameByCardType(TQorCardType ACardType);
// The card form of a record: by its kind first, then by its command, then the generic category
// card with or without a code column (by the card columns).
QString FormCardClassName(const TQorCardDetails &ACardDetails);

TQorFormClass GetFormCardClassByCardType(TQorCardType ACardType);
TQorFormClass GetFormCardClass(const TQorCardDetails &ACardDetails);
// The card details of ASender when it is a form, else those of the card-details launcher that
// sent the event; then GetFormCardClass. Null for any other sender.
TQorFormClass GetFormCardClassBySender(QObject *ASender);

// Sets up the catalog list of ACardDetails: the signed-in user, the rights of the command that
// guards the catalog (read through AConnection), and the SQL, table, key fields, caption and
// hidden columns of the lists that have their own. AForLookup: false for the lists the main
// window opens, true for those other forms open. Answers whether a set-up of the command itself
// applied (it then names its own table and SQL).
bool SetupCardListDetails(TQorConnection *AConnection, TQorCardDetails &ACardDetails, bool AForLookup);

// The balances of the account list the main window opens: every account of the working company
// and period with its balance on its natural side. The program's report engine gives them; until
// it is set, the catalog's own query stands in (the shell is built before the report engine).
using TAccountBalanceListSql = std::function<QString()>;
void SetAccountBalanceListSql(TAccountBalanceListSql ASql);
