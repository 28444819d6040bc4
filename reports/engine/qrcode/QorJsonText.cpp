/*
 * Reads one JSON member as text, whatever simple kind it has.
 */
#include "reports/engine/qrcode/QorJsonText.h"
#include <QJsonValue>

QString JsonMemberText(const QJsonObject &object, const QString &name, const QString &defaultValue)
{
    const QJsonValue value = object.value(name);
    if (value.isString())
        return value.toString();
    // Fifteen significant digits keep 1500000 as "1500000" instead of exponent form.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return defaultValue;
}
