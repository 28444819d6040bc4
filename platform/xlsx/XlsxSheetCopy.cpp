/*
 * Rebuilds a worksheet's XML for another workbook without writing it anew: one walk over the
 * source text collects replacements, and ApplyEdits puts them in at the end, so whatever no edit
 * covers is carried over as it was written. The offsets in the edits refer to the unchanged source
 * text. On the way, start tags get their style numbers from the StyleMerge, cells that point into
 * the string table get that entry's XML, and formula texts pass through RenameSheetInFormula. A
 * problem found midway raises an error instead of returning a partial copy.
 */
#include "platform/xlsx/XlsxSheetCopy.h"

#include "platform/xlsx/XlsxPartEdits.h"
#include "platform/xlsx/XlsxTagAttributes.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace xlsx {
namespace {

// Attributes are matched by this namespace and not by the usual r: prefix, since a file may bind
// the namespace to another prefix.
const QString kRelationshipsNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// The sheet's elements that only stand for parts of the source package (through relationships)
// or that carry extensions naming them: the copy goes without them.
const QSet<QString> kLeftOut = {QStringLiteral("drawing"),       QStringLiteral("legacyDrawing"), QStringLiteral("legacyDrawingHF"),
                                QStringLiteral("picture"),       QStringLiteral("oleObjects"),    QStringLiteral("controls"),
                                QStringLiteral("tableParts"),    QStringLiteral("extLst"),        QStringLiteral("customProperties"),
                                QStringLiteral("webPublishItems")};
// Matched by local name: f in a cell, formula in a conditional format, formula1 and formula2 in a
// validation rule.
const QSet<QString> kFormulaElements = {QStringLiteral("f"), QStringLiteral("formula"), QStringLiteral("formula1"), QStringLiteral("formula2")};

// A name with a space or a hyphen must stand in quotes in a formula, so the scan meets it in its
// quoted branch and not through this test.
bool IsSheetNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\'; }

// The quotes are put on whether the name needs them or not, and an inner quote is doubled: It's
// becomes 'It''s'.
QString QuotedSheetName(const QString &name) { return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\''; }

// A link to a place inside the workbook has a location but no relationship, so it fails this test
// and stays in the copy.
bool HasRelationship(const QXmlStreamAttributes &attributes)
{
    return std::any_of(attributes.cbegin(), attributes.cend(),
                       [](const QXmlStreamAttribute &a) { return a.namespaceUri() == kRelationshipsNamespace; });
}

// The content of each entry of a string table, as written; prefix: the table's own.
std::vector<QString> StringTableItems(const QByteArray &bytes, const QString &file, QString &prefix)
{
    // Cells refer to an entry by its position, so each si adds one item, even an empty one;
    // skipping one would shift the numbers of those after it.
    std::vector<QString> items;
    const QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return items;
    PartWalk walk(text, file, QStringLiteral("xl/sharedStrings.xml"));
    QXmlStreamReader &xml = walk.Xml();
    qsizetype inner = -1;
    while (walk.Next()) {
        // Depth counts an element at its start and no longer at its end, so an si starts at depth
        // 2 and ends at depth 1. The text between the two offsets is taken raw, which keeps the
        // markup of rich text.
        if (xml.isStartElement() && walk.Depth() == 1)
            prefix = PrefixOf(xml.qualifiedName());
        else if (xml.isStartElement() && walk.Depth() == 2 && xml.name() == u"si")
            inner = walk.Offset();
        else if (xml.isEndElement() && walk.Depth() == 1 && xml.name() == u"si")
            items.push_back(walk.SelfClosing() ? QString() : text.mid(inner, walk.StartOf() - inner));
    }
    return items;
}

} // namespace

// Scans once from left to right and copies what is not a matching sheet name. With from = Data and
// to = Q1 plan, SUM(data!A1,"Data!") becomes SUM('Q1 plan'!A1,"Data!"): SUM and A1 are tokens with
// no '!' after them, and the constant is copied whole.
QString RenameSheetInFormula(const QString &formula, const QString &from, const QString &to)
{
    QString out;
    out.reserve(formula.size());
    const qsizetype n = formula.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = formula[i];
        if (c == u'"') {
            // A text constant, "" standing for one quote inside it.
            qsizetype j = i + 1;
            // Stops on a quote that is not followed by another one; a doubled quote is stepped
            // over as a pair. An unclosed constant runs to the end of the formula, which is why
            // the copy below is clamped to n.
            while (j < n && !(formula[j] == u'"' && (j + 1 >= n || formula[j + 1] != u'"')))
                j += formula[j] == u'"' ? 2 : 1;
            out += QStringView(formula).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'\'') {
            QString name;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (formula[j] == u'\'') {
                    if (j + 1 < n && formula[j + 1] == u'\'') {
                        name += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                name += formula[j];
            }
            // The comparison uses the name with its doubled quotes undone. When it does not match,
            // the original spelling is copied, quotes included, and the '!' follows as an ordinary
            // character.
            if (j + 1 < n && formula[j + 1] == u'!' && name.compare(from, Qt::CaseInsensitive) == 0) {
                out += QuotedSheetName(to) + u'!';
                i = j + 2;
            } else {
                out += QStringView(formula).mid(i, std::min(j + 1, n) - i);
                i = j + 1;
            }
        } else if (IsSheetNameChar(c) && !c.isDigit()) {
            qsizetype j = i;
            // Takes the longest run of name characters, so that MyData! is one token and is not
            // mistaken for a reference to Data.
            while (j < n && IsSheetNameChar(formula[j]))
                ++j;
            const QStringView token = QStringView(formula).mid(i, j - i);
            // "[1]Sheet!A1" names a sheet of another workbook.
            const bool otherBook = i > 0 && formula[i - 1] == u']';
            if (j < n && formula[j] == u'!' && !otherBook && token.compare(from, Qt::CaseInsensitive) == 0) {
                out += QuotedSheetName(to) + u'!';
                i = j + 1;
            } else {
                out += token;
                i = j;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Relies on one edit per start tag and on edits that do not overlap: the tag, the formula text and
// the value of a cell are separate spans.
QByteArray CopySheetXml(const SheetCopySource &source, const QString &newName, StyleMerge &styles, const QString &file)
{
    const QString part = QStringLiteral("trang \"%1\"").arg(source.Name);
    const QString text = QString::fromUtf8(source.Sheet);
    QString stringsPrefix;
    const std::vector<QString> strings = StringTableItems(source.SharedStrings, file, stringsPrefix);
    PartWalk walk(text, file, part);
    QXmlStreamReader &xml = walk.Xml();
    std::vector<TextEdit> edits;
    QString prefix;
    // -1 while nothing is being left out.
    int leftOutDepth = -1;   // the depth of an element being left out, with its content
    qsizetype leftOutFrom = 0;
    // A cell whose text is in the string table: its <v> becomes the text itself.
    bool sharedCell = false, inValue = false;
    qsizetype valueStart = -1;
    QString value;
    // A formula's text, read as the XML gives it.
    bool inFormula = false;
    qsizetype formulaStart = 0;
    QString formulaText;
    // Links: those of the source's relationships go; a list left empty goes whole.
    qsizetype linksStart = -1;
    int linksKept = 0;
    // Held apart until the list closes, because these removals lie inside the span that goes if
    // the whole list is dropped.
    std::vector<TextEdit> linkEdits;

    while (walk.Next()) {
        // Nothing inside a left-out element is looked at, so its formulas and styles make no edits
        // within the removed span. The element's own end is the one that brings the depth back to
        // one less than at its start.
        if (leftOutDepth >= 0) {
            if (xml.isEndElement() && walk.Depth() == leftOutDepth - 1) {
                (linksStart >= 0 ? linkEdits : edits).push_back({leftOutFrom, walk.Offset(), QString()});
                leftOutDepth = -1;
            }
            continue;
        }
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const int depth = walk.Depth();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 1)
                prefix = PrefixOf(xml.qualifiedName());
            if ((depth == 2 && kLeftOut.contains(name)) || (depth == 3 && name == u"hyperlink" && HasRelationship(attributes))) {
                leftOutDepth = depth;
                leftOutFrom = walk.StartOf();
                continue;
            }
            const QString tag = text.mid(walk.StartOf(), walk.Offset() - walk.StartOf());
            // Changes gather in this copy of the tag, since one cell may need both a new style and
            // a new type.
            QString edited = tag;
            // Where AttributeValue gives a null string the tag is left alone, so a cell without a
            // style does not gain one.
            const auto remapStyle = [&](const QString &attribute, const std::function<int(int)> &map) {
                const QString style = AttributeValue(edited, attribute);
                if (!style.isNull())
                    edited = WithAttribute(edited, attribute, QString::number(map(style.toInt())));
            };
            const auto cellStyle = [&](int index) { return styles.CellStyle(index); };
            if (depth == 2 && name == u"hyperlinks") {
                linksStart = walk.StartOf();
            } else if (depth == 3 && name == u"hyperlink") {
                // Links with a relationship have already left the loop above, so this counts the
                // ones that stay.
                ++linksKept;
            } else if (depth == 2 && name == u"sheetPr") {
                // The name the macro project knows the source sheet by is not the copy's.
                edited = WithoutAttribute(edited, QStringLiteral("codeName"));
            } else if (name == u"sheetView") {
                edited = WithoutAttribute(edited, QStringLiteral("tabSelected"));
            } else if (name == u"col") {
                remapStyle(QStringLiteral("style"), cellStyle);
            } else if (name == u"row" || name == u"c") {
                remapStyle(QStringLiteral("s"), cellStyle);
                // The type changes here and the value when v closes; both must happen, or the cell
                // would show its table index as text.
                sharedCell = name == u"c" && attributes.value(QLatin1String("t")) == u"s";
                if (sharedCell)
                    edited = WithAttribute(edited, QStringLiteral("t"), QStringLiteral("inlineStr"));
            } else if (name == u"v" && sharedCell) {
                inValue = true;
                valueStart = walk.StartOf();
                value.clear();
            } else if (name == u"cfRule") {
                // Differential formats are numbered apart from cell styles, so they need their own
                // mapping.
                remapStyle(QStringLiteral("dxfId"), [&](int index) { return styles.DifferentialStyle(index); });
            } else if (name == u"pageSetup") {
                for (const QXmlStreamAttribute &a : attributes)
                    if (a.namespaceUri() == kRelationshipsNamespace)
                        edited = WithoutAttribute(edited, a.qualifiedName().toString());
            }
            if (kFormulaElements.contains(name) && !walk.SelfClosing()) {
                inFormula = true;
                formulaStart = walk.Offset();
                formulaText.clear();
            }
            if (edited != tag)
                edits.push_back({walk.StartOf(), walk.Offset(), edited});
        } else if (xml.isCharacters()) {
            // The reader may hand over one text in several pieces, and with its entities decoded,
            // so it is gathered first and escaped again when written.
            if (inFormula)
                formulaText += xml.text();
            if (inValue)
                value += xml.text();
        } else if (xml.isEndElement()) {
            const QStringView name = xml.name();
            if (inFormula && kFormulaElements.contains(name.toString())) {
                inFormula = false;
                // An unchanged formula makes no edit and so keeps its original escaping.
                const QString renamed = RenameSheetInFormula(formulaText, source.Name, newName);
                if (renamed != formulaText)
                    edits.push_back({formulaStart, walk.StartOf(), XmlEscaped(renamed)});
            } else if (inValue && name == u"v") {
                inValue = false;
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || size_t(index) >= strings.size())
                    throw NotKeptError(file, part, QStringLiteral("chuỗi dùng chung số \"%1\" không có trong sổ mẫu").arg(value));
                // The entry is pasted raw, so its tags carry the string table's prefix, which must
                // be the one this sheet uses. An empty entry has no tags and passes.
                if (!strings[size_t(index)].isEmpty() && stringsPrefix != prefix)
                    throw NotKeptError(file, part, QStringLiteral("chuỗi dùng chung viết với tiền tố khác"));
                const QString &inner = strings[size_t(index)];
                // An empty entry still gets an empty t element. Otherwise the entry's own XML is
                // wrapped: a v holding 3 is replaced by an is element with the content of the
                // fourth si.
                const QString content = inner.isEmpty() ? u'<' + prefix + QStringLiteral("t></") + prefix + QStringLiteral("t>") : inner;
                edits.push_back({valueStart, walk.Offset(), u'<' + prefix + QStringLiteral("is>") + content + QStringLiteral("</") + prefix + QStringLiteral("is>")});
            } else if (name == u"c") {
                sharedCell = false;
            } else if (name == u"hyperlinks" && linksStart >= 0) {
                // With no link left, one edit removes the list and the held removals are dropped;
                // otherwise they join the other edits.
                if (linksKept == 0)
                    edits.push_back({linksStart, walk.Offset(), QString()});
                else
                    edits.insert(edits.end(), linkEdits.begin(), linkEdits.end());
                linksStart = -1;
                linkEdits.clear();
            }
        }
    }
    return ApplyEdits(text, std::move(edits)).toUtf8();
}

} // namespace xlsx
