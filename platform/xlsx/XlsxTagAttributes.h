#pragma once
// Attributes changed in the text of one start tag ("<c r=\"A1\" s=\"3\">"), every other byte of
// the tag kept: a value replaced where it stands, a new attribute added before the tag's end.
#include <QString>

namespace xlsx {

// The tag with the attribute (its name as written, "s" or "r:id") set to the value.
QString WithAttribute(const QString &tag, const QString &name, const QString &value);
// The attribute's value as written (entities not resolved); a null string when the tag has none.
QString AttributeValue(const QString &tag, const QString &name);
// The tag without the attribute; the tag itself when it has none.
QString WithoutAttribute(const QString &tag, const QString &name);

} // namespace xlsx
