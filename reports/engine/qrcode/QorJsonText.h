#pragma once
// JSON members as the texts the QR codes read them as.
#include <QJsonObject>
#include <QString>

// A string as it is, a number (up to 15 digits) or a truth value as text; the default when the
// member is missing or null (an object or array gives the default as well).
QString JsonMemberText(const QJsonObject &object, const QString &name, const QString &defaultValue = QString());
