#pragma once
// A compound document (the container of the old Office files) holding one stream: what an
// Excel 97-2003 workbook is on disk. Throws qor::Error when the stream is too large for a
// container without extra allocation sectors (about 7 MB).
#include <QByteArray>
#include <QString>

namespace rpt {

QByteArray CompoundFileOf(const QString &streamName, const QByteArray &stream);

} // namespace rpt
