/*
 * Checks filter IDs and assembles SQL text for the report builders. Both ID helpers pass through
 * SqlIdList, so a damaged list stops the report before any text is built.
 */
#include "reports/engine/sql/QorReportSqlText.h"

#include "util/SqlGuards.h"

namespace rptsql {

QString ListOf(const TQorCardDetails &details)
{
    return SqlIdList(details.ListIDs);
}

QString IdsOf(const TQorCardDetails &details)
{
    return SqlIdList(CardDetailsIDs(details));
}

QString Fill(const QString &text, const QStringList &values)
{
    QString out;
    out.reserve(text.size() + 64);
    // A placeholder whose index has no value is copied unchanged: with two values, "%1:s" is
    // replaced and "%2:s" stays in the text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 3 < text.size() && text[i + 1].isDigit() && text[i + 2] == u':'
            && (text[i + 3] == u's' || text[i + 3] == u'd')) {
            const int index = text[i + 1].digitValue();
            if (index < values.size()) {
                out += values[index];
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString Lines(const QStringList &lines)
{
    return lines.join(CrLf);
}

} // namespace rptsql
