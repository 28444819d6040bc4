#pragma once
// The program's format settings as a Vietnamese office has them (decimal comma, day first), for
// the length of a test; the previous settings come back after it.
#include "util/QorFormat.h"

namespace controlstest {

class VietnameseFormats
{
public:
    VietnameseFormats()
        : FSaved(FormatSettings())
    {
        TQorFormatSettings &settings = FormatSettings();
        settings.DecimalSeparator = u',';
        settings.ThousandSeparator = u'.';
        settings.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        settings.LongTimeFormat = QStringLiteral("hh:mm:ss");
        settings.DateSeparator = u'/';
        settings.TimeSeparator = u':';
        settings.CurrencyString = QStringLiteral("đ");
        settings.CurrencyFormat = 3;
        settings.CurrencyDecimals = 0;
    }
    ~VietnameseFormats() { FormatSettings() = FSaved; }
    VietnameseFormats(const VietnameseFormats &) = delete;
    VietnameseFormats &operator=(const VietnameseFormats &) = delete;

private:
    TQorFormatSettings FSaved;
};

} // namespace controlstest
