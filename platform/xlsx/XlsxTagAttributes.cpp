/*
 * Edits one start tag as plain text: a regular expression finds the attribute, and only its
 * characters are replaced, inserted or cut, so the rest of the tag keeps its spelling.
 */
#include "platform/xlsx/XlsxTagAttributes.h"

#include "platform/xlsx/XlsxPartEdits.h"

#include <QRegularExpression>

namespace xlsx {
namespace {

// The attribute with the blank before it: " s = '3'" as the tag writes it.
QRegularExpressionMatch FindAttribute(const QString &tag, const QString &name)
{
    // The blank required before the name keeps count from matching inside uniqueCount.
    const QRegularExpression attribute(QStringLiteral("\\s%1\\s*=\\s*(\"[^\"]*\"|'[^']*')").arg(QRegularExpression::escape(name)));
    return attribute.match(tag);
}

} // namespace

QString WithAttribute(const QString &tag, const QString &name, const QString &value)
{
    // The value is escaped here, so pass plain text; what AttributeValue returns may hold
    // entities, which would be escaped twice.
    const QString written = u' ' + name + QStringLiteral("=\"") + XmlEscaped(value) + u'"';
    const QRegularExpressionMatch found = FindAttribute(tag, name);
    if (found.hasMatch())
        return tag.left(found.capturedStart()) + written + tag.mid(found.capturedEnd());
    // A new attribute goes before the slash of a self-closing tag.
    const qsizetype end = tag.endsWith(QLatin1String("/>")) ? tag.size() - 2 : tag.size() - 1;
    return tag.left(end) + written + tag.mid(end);
}

QString AttributeValue(const QString &tag, const QString &name)
{
    const QRegularExpressionMatch found = FindAttribute(tag, name);
    return found.hasMatch() ? found.captured(1).mid(1).chopped(1) : QString();
}

QString WithoutAttribute(const QString &tag, const QString &name)
{
    const QRegularExpressionMatch found = FindAttribute(tag, name);
    return found.hasMatch() ? tag.left(found.capturedStart()) + tag.mid(found.capturedEnd()) : tag;
}

} // namespace xlsx
