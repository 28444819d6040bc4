/*
 * Carries cell styles from a source package's styles part into a target's, answering each source
 * index with the target's index for the same look. The constructor parses both parts into lists of
 * entries kept as raw text, with the offsets of their containers. CellStyle and DifferentialStyle
 * look an entry up by content and append it when the target has none, bringing along the fonts,
 * fills, borders and number formats a cell style points to. The target's text stays untouched
 * until Bytes splices the additions in, so ask for the indices first and call Bytes after.
 */
#include "platform/xlsx/XlsxStyleMerge.h"

#include "platform/xlsx/XlsxPartEdits.h"
#include "platform/xlsx/XlsxTagAttributes.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace xlsx {

namespace {
const QString kMergedStylesPart = QStringLiteral("xl/styles.xml");

// The containers of a styles part in the order the format gives them.
const QStringList kStyleListOrder = {QStringLiteral("numFmts"), QStringLiteral("fonts"),      QStringLiteral("fills"),
                            QStringLiteral("borders"), QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs"),
                            QStringLiteral("cellStyles"), QStringLiteral("dxfs"),     QStringLiteral("tableStyles"),
                            QStringLiteral("colors"),  QStringLiteral("extLst")};
// The containers whose entries are read and may grow. The others in the order above only help to
// find where a missing container belongs.
const QStringList kStyleLists = {QStringLiteral("numFmts"), QStringLiteral("fonts"),   QStringLiteral("fills"), QStringLiteral("borders"),
                            QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs"), QStringLiteral("dxfs")};
} // namespace

// A list of styles (fonts, cell styles ...) as the part writes it.
struct StyleMerge::List
{
    // Offsets count characters of Styles::text, not bytes of the part. A list the target lacks
    // keeps start at -1, which is how Bytes tells it from one to extend.
    qsizetype start = -1, tagEnd = -1;   // the container's start tag
    qsizetype end = -1;                  // where its end tag starts; -1 when self-closing
    // An entry's position is its index in the part, so entries may only be appended, never moved
    // or removed.
    std::vector<QString> items;          // each entry as written, then those added
    QString added;
};

struct StyleMerge::Styles
{
    QString text;
    QString prefix;
    std::map<QString, List> lists;
    std::map<QString, qsizetype> places;   // where each container begins
    qsizetype rootEnd = -1;                // where the root's end tag begins
    QMap<int, QString> formats;            // number format id -> code
    int nextFormatId = 164;
};

namespace {

// An entry compared as its content: the same elements and attributes however spaced between tags.
QString StyleKey(const QString &item)
{
    // Attribute order and quoting still count: entries that differ there are taken as different,
    // which costs a duplicate but not a wrong style.
    static const QRegularExpression between(QStringLiteral(">\\s+<"));
    return QString(item).replace(between, QStringLiteral("><"));
}

// Walks the part by depth: 1 is the root, 2 a container, 3 an entry. Depth has already dropped
// when an end element is seen, so an entry ends at 2, a container at 1 and the root at 0. Deeper
// elements stay inside their entry's text.
std::unique_ptr<StyleMerge::Styles> ParseStyles(const QByteArray &bytes, const QString &file)
{
    auto s = std::make_unique<StyleMerge::Styles>();
    s->text = QString::fromUtf8(bytes);
    // The constructor accepts an empty part for the source, whose lookups then all give 0, but not
    // for the target.
    if (s->text.isEmpty())
        return s;
    PartWalk walk(s->text, file, kMergedStylesPart);
    QXmlStreamReader &xml = walk.Xml();
    StyleMerge::List *list = nullptr;
    qsizetype itemStart = -1;
    while (walk.Next()) {
        if (xml.isStartElement()) {
            if (walk.Depth() == 1)
                s->prefix = PrefixOf(xml.qualifiedName());
            if (walk.Depth() == 2) {
                const QString name = xml.name().toString();
                s->places.emplace(name, walk.StartOf());
                if (kStyleLists.contains(name) && !s->lists.count(name)) {
                    list = &s->lists[name];
                    list->start = walk.StartOf();
                    list->tagEnd = walk.Offset();
                }
            } else if (walk.Depth() == 3 && list) {
                itemStart = walk.StartOf();
                // The depth matters: a numFmt inside a dxf sits at depth 4 and does not count as a
                // declared format.
                if (xml.name() == u"numFmt") {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    s->formats.insert(id, xml.attributes().value(QLatin1String("formatCode")).toString());
                    // Declared ids 164 and 170 make 171 the next one given; lower ids leave it at
                    // 164.
                    s->nextFormatId = std::max(s->nextFormatId, id + 1);
                }
            }
        } else if (xml.isEndElement()) {
            if (walk.Depth() == 2 && list && itemStart >= 0) {
                list->items.push_back(s->text.mid(itemStart, walk.Offset() - itemStart));
                itemStart = -1;
            } else if (walk.Depth() == 1 && list) {
                // A self-closing container has no end tag to insert before; -1 makes Bytes open it
                // up.
                list->end = walk.SelfClosing() ? -1 : walk.StartOf();
                list = nullptr;
            } else if (walk.Depth() == 0) {
                s->rootEnd = walk.StartOf();
            }
        }
    }
    return s;
}

} // namespace

StyleMerge::StyleMerge(const QByteArray &sourceStyles, const QByteArray &targetStyles, const QString &file)
    : m_source(ParseStyles(sourceStyles, file)), m_target(ParseStyles(targetStyles, file)), m_file(file)
{
    if (m_target->text.isEmpty() || m_target->rootEnd < 0)
        throw NotKeptError(file, kMergedStylesPart, QStringLiteral("gói không có kiểu ô để thêm vào"));
    // An entry is copied as written: it must read the same under the target's prefix.
    if (!m_source->text.isEmpty() && m_source->prefix != m_target->prefix)
        throw NotKeptError(file, kMergedStylesPart, QStringLiteral("kiểu ô của sổ mẫu viết với tiền tố khác"));
}

// Defined here because unique_ptr needs the complete Styles type to delete it, and the header only
// declares it.
StyleMerge::~StyleMerge() = default;

int StyleMerge::CellStyle(int sourceIndex) { return Xf(QStringLiteral("cellXfs"), sourceIndex); }

// A dxf holds its font, fill and border itself rather than by index, so it is copied without
// rewriting.
int StyleMerge::DifferentialStyle(int sourceIndex) { return Item(QStringLiteral("dxfs"), sourceIndex); }

// The target's entry of the same content as the text, added when it has none.
static int FindOrAddStyle(StyleMerge::List &to, const QString &text)
{
    // Entries added earlier are in items too, so the same content is added once. Among duplicates
    // the lowest index wins.
    const QString key = StyleKey(text);
    for (size_t i = 0; i < to.items.size(); ++i)
        if (StyleKey(to.items[i]) == key)
            return int(i);
    to.items.push_back(text);
    to.added += text;
    return int(to.items.size()) - 1;
}

int StyleMerge::Mapped(const QString &list, int sourceIndex, const std::function<QString(const QString &)> &rewrite)
{
    const auto known = m_mapped.find({list, sourceIndex});
    if (known != m_mapped.end())
        return known->second;
    const auto from = m_source->lists.find(list);
    // A reference past the source's list reads as its first entry, as spreadsheet programs read it.
    if (from == m_source->lists.end() || sourceIndex < 0 || size_t(sourceIndex) >= from->second.items.size())
        return 0;
    // The entry is rewritten before it is compared, as its raw font or fill numbers mean nothing
    // in the target. The rewrite may add other lists to the target meanwhile; a std::map keeps
    // references to its values valid when it grows.
    const int index = FindOrAddStyle(m_target->lists[list], rewrite(from->second.items[size_t(sourceIndex)]));
    m_mapped[{list, sourceIndex}] = index;
    return index;
}

int StyleMerge::Item(const QString &list, int sourceIndex)
{
    return Mapped(list, sourceIndex, [](const QString &item) { return item; });
}

int StyleMerge::NumberFormat(int sourceId)
{
    // The built-in formats have the same numbers in every workbook.
    if (sourceId < 164 || !m_source->formats.contains(sourceId))
        return sourceId;
    // Matched by code, because the same custom id can mean different codes in the two parts. If
    // source id 165 has the code the target declares as 170, the answer is 170.
    const QString code = m_source->formats.value(sourceId);
    for (auto it = m_target->formats.cbegin(); it != m_target->formats.cend(); ++it)
        if (*it == code)
            return it.key();
    const int id = m_target->nextFormatId++;
    m_target->formats.insert(id, code);
    List &formats = m_target->lists[QStringLiteral("numFmts")];
    // The code is filled in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    const QString entry = u'<' + m_target->prefix + QStringLiteral("numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(id).arg(XmlEscaped(code));
    formats.items.push_back(entry);
    formats.added += entry;
    return id;
}

int StyleMerge::Xf(const QString &list, int sourceIndex)
{
    // For example, fontId 2 becomes 7 when the target's font 7 has the same content, and fillId 3
    // becomes 5 when that fill is new to a target with 5 fills.
    return Mapped(list, sourceIndex, [&](const QString &item) {
        const qsizetype tagLength = item.indexOf(u'>') + 1;
        QString tag = item.left(tagLength);
        const auto remap = [&](const QString &attribute, const std::function<int(int)> &map) {
            const QString value = AttributeValue(tag, attribute);
            // A missing attribute stays missing rather than becoming 0, so the entry can still
            // match a target entry without it.
            if (!value.isNull())
                tag = WithAttribute(tag, attribute, QString::number(map(value.toInt())));
        };
        remap(QStringLiteral("numFmtId"), [this](int id) { return NumberFormat(id); });
        remap(QStringLiteral("fontId"), [this](int id) { return Item(QStringLiteral("fonts"), id); });
        remap(QStringLiteral("fillId"), [this](int id) { return Item(QStringLiteral("fills"), id); });
        remap(QStringLiteral("borderId"), [this](int id) { return Item(QStringLiteral("borders"), id); });
        // xfId points from a cell style to its parent in cellStyleXfs. Parents are not remapped
        // this way, so the recursion ends after one step.
        if (list == u"cellXfs")
            remap(QStringLiteral("xfId"), [this](int id) { return Xf(QStringLiteral("cellStyleXfs"), id); });
        return tag + item.mid(tagLength);
    });
}

bool StyleMerge::Changed() const
{
    return std::any_of(m_target->lists.cbegin(), m_target->lists.cend(), [](const auto &l) { return !l.second.added.isEmpty(); });
}

QByteArray StyleMerge::Bytes() const
{
    const Styles &t = *m_target;
    std::vector<TextEdit> edits;
    const auto closeTag = [&t](const QString &name) { return QStringLiteral("</") + t.prefix + name + u'>'; };
    // Lists the part lacks go first, in the format's order, before the first container that
    // follows them: an edit of that container's own tag at the same place comes after them.
    for (const QString &name : kStyleListOrder) {
        const auto list = t.lists.find(name);
        if (list == t.lists.end() || list->second.added.isEmpty() || list->second.start >= 0)
            continue;
        // Without a later container, the new one goes just before the root's end tag.
        qsizetype at = t.rootEnd;
        for (qsizetype i = kStyleListOrder.indexOf(name) + 1; i < kStyleListOrder.size(); ++i)
            if (const auto place = t.places.find(kStyleListOrder[i]); place != t.places.end()) {
                at = place->second;
                break;
            }
        edits.push_back({at, at, u'<' + t.prefix + name + QStringLiteral(" count=\"%1\">").arg(list->second.items.size())
                                     + list->second.added + closeTag(name)});
    }
    for (const auto &[name, list] : t.lists) {
        if (list.added.isEmpty() || list.start < 0)
            continue;
        const QString count = QString::number(list.items.size());
        QString tag = t.text.mid(list.start, list.tagEnd - list.start);
        if (list.end < 0) {
            // Cuts the slash and bracket that close the tag, so that entries and an end tag can
            // follow.
            tag = tag.left(tag.size() - 2) + u'>';
            edits.push_back({list.start, list.tagEnd, WithAttribute(tag, QStringLiteral("count"), count) + list.added + closeTag(name)});
            continue;
        }
        // The count covers old and added entries: 12 with 2 added gives 14. A container written
        // without a count stays without one.
        if (!AttributeValue(tag, QStringLiteral("count")).isNull())
            edits.push_back({list.start, list.tagEnd, WithAttribute(tag, QStringLiteral("count"), count)});
        edits.push_back({list.end, list.end, list.added});
    }
    return ApplyEdits(t.text, std::move(edits)).toUtf8();
}

} // namespace xlsx
