#include "reports/engine/core/TemplateNumbers.h"

#include "platform/core/QorError.h"

#include <cmath>

namespace rpt {

namespace {

// A limit as the message shows it: two decimals at most, no exponent.
QString LimitText(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The limits checked are the ones the message shows: a height of 297 mm is 1122.519... report
// units, and a user who writes the 1122.52 he was told is not refused for the digits not shown.
double CheckedHigh(double high)
{
    return std::ceil(high * 100) / 100;
}

} // namespace

namespace {

QString Named(const TemplateObject &object)
{
    return object.name.isEmpty() ? QStringLiteral("đối tượng %1").arg(object.element)
                                 : QStringLiteral("đối tượng %1 \"%2\"").arg(object.element, object.name);
}

} // namespace

QString AttributeText(const QString &attribute, const TemplateObject &object)
{
    return QStringLiteral("Tệp mẫu in \"%1\": thuộc tính %2 của %3").arg(object.source, attribute, Named(object));
}

QString ObjectText(const TemplateObject &object)
{
    return QStringLiteral("Tệp mẫu in \"%1\": %2").arg(object.source, Named(object));
}

double TemplateNumber(QStringView text, const QString &attribute, const NumberRange &range,
                      const TemplateObject &object)
{
    const QStringView written = text.trimmed();
    bool ok = false;
    const double value = written.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw qor::Error(QStringLiteral("%1 không phải là một số (\"%2\").")
                             .arg(AttributeText(attribute, object), written.toString()));
    const double high = CheckedHigh(range.high);
    const bool belowLow = range.lowExcluded ? value <= range.low : value < range.low;
    if (belowLow || value > high) {
        const QString allowed = range.lowExcluded
                                    ? QStringLiteral("phải lớn hơn %1 và không quá %2").arg(LimitText(range.low), LimitText(high))
                                    : QStringLiteral("phải từ %1 đến %2").arg(LimitText(range.low), LimitText(high));
        throw qor::Error(QStringLiteral("%1 là %2, %3.").arg(AttributeText(attribute, object), written.toString(), allowed));
    }
    return value;
}

} // namespace rpt
