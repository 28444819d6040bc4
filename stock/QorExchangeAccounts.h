#pragma once
// The accounts that take the difference a rate makes when a payment in another currency settles
// a debt booked in đồng: a gain is financial income (515), a loss a financial expense (635).
#include <QtGlobal>

class TQorConnection;

// The company's own 515 (AGain) or 635 account, or the first posting account below it; one is
// made under its category when the chart has neither, so that a settling payment can always be
// written. Runs on the caller's connection, inside its transaction.
qint64 ExchangeDifferenceAccount(TQorConnection &AConnection, bool AGain);
