#include "util/QorMoneyFormat.h"

#include "util/QorFormat.h"

QString CurrencyFormatStr(bool AWithSymbol)
{
    return FloatFormatStr(FormatSettings().CurrencyDecimals, AWithSymbol);
}

QString FloatFormatStr(int ADecimals, bool AWithSymbol)
{
    return QStringLiteral("%2.") + QString::number(ADecimals) + (AWithSymbol ? u'm' : u'n');
}

QString FormatMoney(bool AWithSymbol, double AValue)
{
    // An amount text is read by the user (a label, a box, a message): his separators, also while a
    // save writes its SQL with ',' and '.'.
    return Format(CurrencyFormatStr(AWithSymbol), {AValue}, TypingFormatSettings());
}

bool IsZeroValue(double AValue)
{
    return AValue == 0.0;
}
