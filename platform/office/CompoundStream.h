#pragma once
// Reading one stream out of a compound document, the container of the old Office files (an .xls
// holds its workbook in the stream "Workbook", or "Book" in older files). The file comes from
// outside: every sector number, chain and size is checked against the file before it is used.
#include <QByteArray>
#include <QStringList>

#include <optional>

namespace office {

// Whether the bytes start as a compound document does.
bool IsCompoundDocument(const QByteArray &head);

// The first stream of the document with one of the names (compared without regard to case);
// none when the document holds no such stream or its tables are damaged.
std::optional<QByteArray> ReadCompoundStream(const QByteArray &file, const QStringList &names);

} // namespace office
