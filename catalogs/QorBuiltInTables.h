#pragma once
// The built-in bank and currency tables as the bank and currency cards use them.
#include "reports/engine/qrcode/QorNapasTypes.h"

#include <QStringList>

// The built-in banks in their order: code, short name, BIN, full name and SWIFT code (no logo).
TQorBankList BuiltInBanks();
// The built-in bank whose short name equals the text (without regard to case): its row from 0,
// or -1 when none has it (ABank unchanged).
int FindBuiltInBank(const QString &AShortName, TQorBankInfo &ABank);
// The letter codes of the built-in currencies: those of payment QR codes, then the dollar and the
// euro.
QStringList BuiltInCurrencyCodes();
// The number and name of the built-in currency of that letter code (without regard to case).
bool FindBuiltInCurrency(const QString &ACode, QString &ANumber, QString &AName);
