#pragma once
// A picture's bytes as a value of a statement: a hexadecimal literal, which carries any bytes
// unchanged and can never end the statement early. An empty picture is an empty value.
#include <QByteArray>
#include <QString>

QString SqlPictureValue(const QByteArray &ABytes);
