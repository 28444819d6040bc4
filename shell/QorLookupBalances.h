#pragma once
// What the "SỐ DƯ" column of a voucher's lookups shows, in the working company and period: how
// much of each goods the user's stores hold, in its base unit; what each customer owes, each
// supplier is owed or each employee holds as an advance, on their receivable, payable or advance
// accounts. (An account's balance is the accounts list's own, VoucherAccountsSql.)
#include "db/QorTypes.h"

#include <QString>

class TQorConnection;

// ID, CODE, NAME and BALANCE (the quantity on hand) of every goods card, then CODEMAKER when
// AWithMakerCode, by code. Without a connection the stores are unknown and BALANCE is 0.
QString GoodsLookupSql(TQorConnection *AConnection, bool AWithMakerCode = false);

// ID, NAME (a person's family name before it), CODE and BALANCE of the customers, suppliers or
// employees (AKind), by name.
QString PartnerLookupSql(TQorCardType AKind);
