#pragma once
// The currency a voucher note shows its money in. A voucher stores money in the book currency
// (the screen value × its rate); its note shows the voucher's own currency, as typed: the lines
// divided by the rate, with that currency's decimals, and the words naming that currency.
#include <QString>

class TQorConnection;

struct TNoteCurrency
{
    QString Name;      // the main unit in words ("đồng", "đô la")
    QString Name2;     // the sub-unit in words ("xu", "cent")
    int Decimals = 0;  // the decimals its amounts are shown with
    bool IsBook = true;
};

// The book currency, as the session holds it.
TNoteCurrency BookNoteCurrency();

// The currency of the catalog row ACurrencyID; the book currency for no currency, the book
// currency's own ID or a row that is not there. A failing query raises.
TNoteCurrency VoucherNoteCurrency(TQorConnection &ACnn, qint64 ACurrencyID);
