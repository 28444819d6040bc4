#pragma once
// The date formats the settings card accepts, each with a line date (1 March 2026) and an expiry
// (14 March 2027) as it writes them, for the tests that open and save a voucher unchanged; and the
// program's date format put back at the end of a scope.
#include "util/QorFormat.h"

namespace qortest {

struct LineDateFormat
{
    const char *format, *line, *expiry;
};

inline constexpr LineDateFormat kLineDateFormats[] = {{"dd/MM/yyyy", "01/03/2026", "14/03/2027"},
                                                      {"MM/dd/yyyy", "03/01/2026", "03/14/2027"},
                                                      {"yyyy/MM/dd", "2026/03/01", "2027/03/14"},
                                                      {"yy/MM/dd", "26/03/01", "27/03/14"}};

class DateFormatScope
{
public:
    DateFormatScope() : m_saved(FormatSettings().ShortDateFormat) {}
    ~DateFormatScope() { FormatSettings().ShortDateFormat = m_saved; }
    DateFormatScope(const DateFormatScope &) = delete;
    DateFormatScope &operator=(const DateFormatScope &) = delete;

    void Use(const char *AFormat) { FormatSettings().ShortDateFormat = QString::fromLatin1(AFormat); }

private:
    QString m_saved;
};

} // namespace qortest
