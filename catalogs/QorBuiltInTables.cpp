#include "catalogs/QorBuiltInTables.h"

// Kept apart from the catalog types: the tables' column names share their spelling.
#include "reports/engine/qrcode/QorBankTables.h"

namespace {

TQorBankInfo BankAt(int ARow)
{
    return TQorBankInfo{BankInfoCell(ARow, bcCode), BankInfoCell(ARow, bcShortName), BankInfoCell(ARow, bcBin),
                        BankInfoCell(ARow, bcName), BankInfoCell(ARow, bcSwiftCode), QString()};
}

// Currencies a firm trades in that payment QR codes do not carry: the currency card offers them
// beside those of the QR table.
struct TCardCurrency
{
    const char *code, *number, *name;
};
constexpr TCardCurrency CardOnlyCurrencies[] = {{"USD", "840", "Đô la Mỹ"}, {"EUR", "978", "Euro"}};

} // namespace

TQorBankList BuiltInBanks()
{
    TQorBankList banks;
    for (int row = 0; row < BankInfoRowCount; ++row)
        banks.append(BankAt(row));
    return banks;
}

int FindBuiltInBank(const QString &AShortName, TQorBankInfo &ABank)
{
    QString found;
    const int row = FindBankInfo(AShortName, {bcShortName}, found, bcShortName);
    if (row >= 0)
        ABank = BankAt(row);
    return row;
}

QStringList BuiltInCurrencyCodes()
{
    QStringList codes;
    for (int row = 0; row < CurrencyInfoRowCount; ++row)
        codes << CurrencyInfoCell(row, cuCode);
    for (const TCardCurrency &c : CardOnlyCurrencies)
        codes << QString::fromLatin1(c.code);
    return codes;
}

bool FindBuiltInCurrency(const QString &ACode, QString &ANumber, QString &AName)
{
    QString number;
    const int row = FindCurrencyInfo(ACode, cuCode, cuNumber, number);
    if (row < 0) {
        for (const TCardCurrency &c : CardOnlyCurrencies)
            if (ACode.compare(QLatin1String(c.code), Qt::CaseInsensitive) == 0) {
                ANumber = QString::fromLatin1(c.number);
                AName = QString::fromUtf8(c.name);
                return true;
            }
        return false;
    }
    ANumber = number;
    AName = CurrencyInfoCell(row, cuName);
    return true;
}
