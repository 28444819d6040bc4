#pragma once
// Small edits to the XML of a package part that keep every byte they do not change: the places
// of elements as they stand in the text, and edits applied around them.
#include "platform/core/QorError.h"

#include <QString>
#include <QXmlStreamReader>

#include <vector>

namespace xlsx {

// Replaces the text from `from` to `to` (an insert when they are equal).
struct TextEdit
{
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
};

// The text with the edits made; edits at one place keep the order they were given in.
QString ApplyEdits(const QString &text, std::vector<TextEdit> edits);

// The text as XML character data or attribute value.
QString XmlEscaped(const QString &text);

// The "x:" of an element written "x:name" (empty when it has no prefix).
QString PrefixOf(QStringView qualifiedName);

// The error of a change that cannot be written without losing what the package holds: the file,
// the part and why; nothing is written then.
qor::Error NotKeptError(const QString &file, const QString &part, const QString &why);

// Walks a part's XML and tells where each element stands in the text: its start tag begins at
// StartOf() when the reader stands on the element's start, and the element ends at Offset()
// when it stands on its end. Raises with the part named when the XML is damaged or nests deeper
// than a workbook's XML does, and when an element is not written in the part's own text (it
// came from an entity the part declares): its place there is unknown, and an edit made at a
// guessed place would damage the part.
class PartWalk
{
public:
    PartWalk(const QString &text, const QString &file, const QString &part);
    bool Next();   // false at the end of the text
    QXmlStreamReader &Xml() { return m_xml; }
    int Depth() const { return m_depth; }
    qsizetype Offset() const { return qsizetype(m_xml.characterOffset()); }
    qsizetype StartOf() const;
    bool SelfClosing() const;

private:
    // Whether the tag the reader stands on is written where the reader says it ends.
    bool TagInText() const;

    const QString &m_text;
    QString m_file;
    QString m_part;
    QXmlStreamReader m_xml;
    int m_depth = 0;
};

// Inserts the element before the end tag of the part's root (a relationship, a content type),
// as the XML places it: a comment or other text after the root is left as it is.
QString InsertBeforeRootEnd(const QString &text, const QString &element, const QString &file, const QString &part);

// The number after the highest that the part's elements hold in the attribute ("rId7" holds 7),
// however the attribute is written: a new relationship or connection numbered so is one of its own.
int NextNumber(const QString &text, QLatin1StringView attribute);

} // namespace xlsx

namespace xlsx {
// The "x:" of the part's root element.
QString RootPrefix(const QString &text, const QString &file, const QString &part);
} // namespace xlsx
