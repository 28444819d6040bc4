#pragma once
// A value of a data set as text, as Field::AsString gives it: numbers with '.', dates as
// yyyy-MM-dd, times as HH:mm:ss, date-times as yyyy-MM-dd HH:mm:ss, bytes as UTF-8; empty for NULL.
#include <QString>
#include <QVariant>

namespace dac {

QString ValueText(const QVariant &value);

} // namespace dac
