/*
 * Saves a workbook by editing the parts of the package it was read from. OriginOf records the
 * parts, cells and names as they stood at reading; SaveKeepingPackage compares the workbook with
 * that record and turns the differences into edits of a copy of the parts. Existing sheets are
 * patched first, then new sheets are added and linked, then names, styles and queries are written.
 * The written package is read back as a check, and the save answers a fresh origin, against which
 * the next save has to be compared.
 */
#include "platform/office/KeptPackage.h"

#include "platform/core/QorError.h"
#include "platform/office/KeptQueryTables.h"
#include "platform/office/KeptSheetCopies.h"
#include "platform/office/WorkbookFiles.h"
#include "platform/xlsx/XlsxPackageWriter.h"
#include "platform/xlsx/XlsxPartEdits.h"
#include "platform/xlsx/XlsxSheetEdits.h"

#include <limits>


namespace office {
namespace {

using xlsx::TextEdit;
using xlsx::XmlEscaped;

const QString kWorkbookPart = QStringLiteral("xl/workbook.xml");
const QString kRelationshipsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kContentTypesPart = QStringLiteral("[Content_Types].xml");

using xlsx::NotKeptError;

// The package's parts by name, found without regard to case as the reader finds them.
class Parts
{
public:
    explicit Parts(std::vector<xlsx::XlsxPart> parts) : m_parts(std::move(parts)) {}
    // The pointer leads into the vector, so it holds only until the next Add.
    xlsx::XlsxPart *Find(const QString &name)
    {
        for (xlsx::XlsxPart &p : m_parts)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
        return nullptr;
    }
    // For parts the save cannot do without: a missing one raises an error that names it.
    xlsx::XlsxPart &Need(const QString &name, const QString &file)
    {
        if (xlsx::XlsxPart *p = Find(name))
            return *p;
        throw NotKeptError(file, name, QStringLiteral("gói không có phần này"));
    }
    void Add(const QString &name, QByteArray bytes) { m_parts.push_back({name, std::move(bytes)}); }
    // "xl/worksheets/sheet7.xml": the first number no part has.
    QString FreeName(const QString &pattern)
    {
        // Find ignores case, so a part called "Sheet1.xml" also takes number 1. The caller must
        // add the part before asking again, or it gets the same name twice.
        for (int n = 1;; ++n)
            if (!Find(pattern.arg(n)))
                return pattern.arg(n);
    }
    std::vector<xlsx::XlsxPart> &All() { return m_parts; }

private:
    std::vector<xlsx::XlsxPart> m_parts;
};

// What changed in a sheet's cells since the package was read.
xlsx::CellWrites ChangedCells(const QMap<Worksheet::Key, Worksheet::Cell> &before, const QMap<Worksheet::Key, Worksheet::Cell> &now)
{
    // Keyed by cell, so each changed cell is written once. A cell equal in value and format is
    // left out, and its stored XML, formula included, stays untouched.
    xlsx::CellWrites changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old != before.cend() && *old == *it)
            continue;
        // The flag lets the writer keep the cell's present style. A cell that is new, or whose
        // number format changed, gets false and needs a style found for its format.
        const bool sameFormat = old != before.cend() && old->numberFormat == it->numberFormat;
        changed[it.key()] = {it->value, it->numberFormat, sameFormat};
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!now.contains(it.key()))
            changed[it.key()] = {QVariant(), QString(), true};   // emptied; it keeps its look
    return changed;
}

// Every cell of a sheet that has no part yet. The flag is false throughout, since there is no
// earlier style to keep.
xlsx::CellWrites AllCells(const QMap<Worksheet::Key, Worksheet::Cell> &cells)
{
    xlsx::CellWrites all;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        all[it.key()] = {it->value, it->numberFormat, false};
    return all;
}

QString Utf8(const xlsx::XlsxPart &part) { return QString::fromUtf8(part.Bytes); }

// Where the workbook part lists its sheets and names.
struct WorkbookSpans
{
    // The offsets here count characters in the decoded text of the part, not bytes, so edits must
    // be applied to that same text.
    qsizetype sheetsEnd = -1;      // where a new sheet's entry goes
    // The namespace prefix of the part's elements with its colon, or empty. New elements repeat it
    // so that they fall in the same namespace as their neighbours.
    QString prefix;
    // The highest sheetId in use; new sheets are numbered on from it.
    int lastSheetId = 0;
    qsizetype namesEnd = -1;       // where a new name goes inside <definedNames>; -1 without one
    qsizetype namesPlace = -1;     // where a <definedNames> goes when there is none
    struct Name
    {
        QString name;
        int sheet = -1;            // localSheetId; -1 for the workbook's own
        qsizetype start = 0, end = 0;
    };
    std::vector<Name> names;
};

// Walks the workbook part once and notes where edits may go. It changes nothing, and raises an
// error when the part offers no place to insert a sheet.
WorkbookSpans ScanWorkbook(const QString &text, const QString &file)
{
    WorkbookSpans spans;
    xlsx::PartWalk walk(text, file, kWorkbookPart);
    QXmlStreamReader &xml = walk.Xml();
    while (walk.Next()) {
        if (xml.isStartElement()) {
            if (xml.name() == u"sheets") {
                spans.prefix = xlsx::PrefixOf(xml.qualifiedName());
                // A self-closed <sheets/> has no end tag to insert before, so it is refused; the
                // same goes for <definedNames/> below.
                if (walk.SelfClosing())
                    throw NotKeptError(file, kWorkbookPart, QStringLiteral("danh sách trang trống"));
            } else if (xml.name() == u"sheet" && walk.Depth() == 3) {
                // Depth 3 is workbook, sheets, sheet. Elements called "sheet" elsewhere in the
                // part must not affect the numbering.
                spans.lastSheetId = std::max(spans.lastSheetId, xml.attributes().value(QLatin1String("sheetId")).toInt());
            } else if (xml.name() == u"definedName") {
                const auto a = xml.attributes();
                // A self-closed name ends where its start tag ends. For the others -1 marks the
                // element as open until its end tag is met.
                spans.names.push_back({a.value(QLatin1String("name")).toString(),
                                       a.hasAttribute(QLatin1String("localSheetId")) ? a.value(QLatin1String("localSheetId")).toInt() : -1,
                                       walk.StartOf(), walk.SelfClosing() ? walk.Offset() : -1});
            } else if (xml.name() == u"definedNames" && walk.SelfClosing()) {
                throw NotKeptError(file, kWorkbookPart, QStringLiteral("danh sách tên trống"));
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"definedName" && !spans.names.empty() && spans.names.back().end < 0)
                spans.names.back().end = walk.Offset();
            else if (xml.name() == u"definedNames")
                spans.namesEnd = walk.StartOf();
            else if (xml.name() == u"sheets")
                spans.sheetsEnd = walk.StartOf();
            // The file format fixes the order of these elements, and <definedNames> follows all
            // three. The last one met wins: with <sheets> and <externalReferences> present, the
            // place is after <externalReferences>.
            if (walk.Depth() == 1 && (xml.name() == u"sheets" || xml.name() == u"functionGroups" || xml.name() == u"externalReferences"))
                spans.namesPlace = walk.Offset();
        }
    }
    if (spans.sheetsEnd < 0)
        throw NotKeptError(file, kWorkbookPart, QStringLiteral("không có danh sách trang"));
    return spans;
}

// A defined name as the workbook part writes it.
QString NameXml(const QString &prefix, const Workbook &book, const DefinedName &name)
{
    // The file stores a name's formula without the leading "=".
    QString formula = StoredNameFormula(book, name);
    if (formula.startsWith(u'='))
        formula.remove(0, 1);
    // localSheetId is the sheet's position counted from 0: a name local to the second sheet gets
    // 1, and one of the whole workbook gets no attribute.
    const int sheet = name.sheet.isEmpty() ? -1 : book.indexOf(book.sheet(name.sheet));
    return u'<' + prefix + QStringLiteral("definedName name=\"") + XmlEscaped(name.name) + u'"'
           + (sheet >= 0 ? QStringLiteral(" localSheetId=\"%1\"").arg(sheet) : QString()) + u'>' + XmlEscaped(formula)
           + QStringLiteral("</") + prefix + QStringLiteral("definedName>");
}

// The edits of the workbook part for the names added, changed or removed since it was read.
void EditNames(const Workbook &book, const PackageOrigin &origin, const WorkbookSpans &spans, std::vector<TextEdit> &edits)
{
    // A name is identified by its text and its sheet together, so the same name may stand once for
    // the workbook and once for a sheet. A changed formula is an edit; a changed name or sheet is
    // a removal and an addition.
    const auto same = [](const DefinedName &a, const DefinedName &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) == 0 && a.sheet.compare(b.sheet, Qt::CaseInsensitive) == 0;
    };
    // The element that holds a name in the part, or null. The sheet is compared by position,
    // because the part stores only localSheetId.
    const auto element = [&](const DefinedName &n) -> const WorkbookSpans::Name * {
        const int sheet = n.sheet.isEmpty() ? -1 : book.indexOf(book.sheet(n.sheet));
        for (const WorkbookSpans::Name &e : spans.names)
            if (e.sheet == sheet && e.name.compare(n.name, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    QString added;
    for (const DefinedName &n : book.names()) {
        const auto old = std::find_if(origin.names.cbegin(), origin.names.cend(), [&](const DefinedName &o) { return same(o, n); });
        // An unchanged name gets no edit, so its element keeps attributes that NameXml would not
        // write, such as a comment.
        if (old != origin.names.cend() && old->refersTo == n.refersTo)
            continue;
        // A changed name is replaced in place. One that is new, or whose element was not found,
        // joins the names added together at the end.
        if (const WorkbookSpans::Name *e = old != origin.names.cend() ? element(n) : nullptr)
            edits.push_back({e->start, e->end, NameXml(spans.prefix, book, n)});
        else
            added += NameXml(spans.prefix, book, n);
    }
    for (const DefinedName &o : origin.names) {
        const bool kept = std::any_of(book.names().cbegin(), book.names().cend(), [&](const DefinedName &n) { return same(o, n); });
        // A removed name is cut out by replacing its element with nothing.
        if (!kept)
            if (const WorkbookSpans::Name *e = element(o))
                edits.push_back({e->start, e->end, QString()});
    }
    if (added.isEmpty())
        return;
    // New names go before the end of the existing list; without a list, a whole one is inserted at
    // the place the schema allows.
    if (spans.namesEnd >= 0)
        edits.push_back({spans.namesEnd, spans.namesEnd, added});
    else
        edits.push_back({spans.namesPlace, spans.namesPlace,
                         u'<' + spans.prefix + QStringLiteral("definedNames>") + added + QStringLiteral("</") + spans.prefix
                             + QStringLiteral("definedNames>")});
}

// The package just written, read back as the workbook will be read at its next opening: a part
// the edits damaged, or a sheet the package no longer reaches, keeps the user's file as it was.
void ReadBack(const Workbook &book, const QString &written, const QString &path)
{
    QString why;
    try {
        xlsx::XlsxLimits limits;
        // The limits guard the opening of files, not this check: a workbook already in memory must
        // not fail to save because it is large.
        limits.MaxFileBytes = limits.MaxExpandedBytes = std::numeric_limits<qint64>::max();
        limits.MaxCells = std::numeric_limits<qint64>::max();
        const QStringList sheets = xlsx::XlsxWorkbook::Read(written, limits).SheetNames();
        QStringList expected;
        for (int i = 0; i < book.sheetCount(); ++i)
            expected << book.sheet(i)->name();
        // Names and order must both match. A sheet that was added but not linked properly is
        // missing here, and the save fails.
        if (sheets != expected)
            why = QStringLiteral("đọc lại chỉ thấy các trang \"%1\"").arg(sheets.join(QStringLiteral("\", \"")));
    } catch (const std::exception &error) {
        // The reader's message names the file it read; the user should see the path they are
        // saving to.
        why = QString::fromUtf8(error.what()).replace(written, path);
    }
    if (!why.isEmpty())
        throw qor::Error(QStringLiteral("Không lưu được sổ tính \"%1\": bản vừa ghi không đọc lại được (%2); tệp cũ được giữ nguyên.")
                             .arg(path, why));
}

} // namespace

std::shared_ptr<PackageOrigin> OriginOf(const Workbook &book, std::vector<xlsx::XlsxPart> parts, const QStringList &sheetParts)
{
    auto origin = std::make_shared<PackageOrigin>();
    origin->parts = std::move(parts);
    // A sheet beyond the end of sheetParts gets an empty part name. The cells are recorded as they
    // are now and later serve as the "before" side of ChangedCells.
    for (int i = 0; i < book.sheetCount(); ++i)
        origin->sheets.push_back({book.sheet(i)->name(), sheetParts.value(i), book.sheet(i)->cells()});
    origin->names = book.names();
    return origin;
}

std::shared_ptr<PackageOrigin> SaveKeepingPackage(const Workbook &book, const PackageOrigin &origin, const QString &path)
{
    // The edits work on a copy, so an error on the way leaves the origin usable for another try.
    Parts parts(origin.parts);
    const int kept = int(origin.sheets.size());
    // Sheets are matched to their parts by position. The first ones must be those of the origin in
    // the same order and under the same names; new sheets may only follow them.
    if (book.sheetCount() < kept)
        throw NotKeptError(path, kWorkbookPart, QStringLiteral("trang đã bị xóa"));
    for (int i = 0; i < kept; ++i)
        if (book.sheet(i)->name() != origin.sheets[size_t(i)].name)
            throw NotKeptError(path, kWorkbookPart, QStringLiteral("trang \"%1\" đã đổi tên").arg(origin.sheets[size_t(i)].name));

    // Sheets copied whole bring their styles first, so the cell styles added below count them.
    const std::map<int, CopiedSheetPart> copied = CopiedSheetParts(book, kept, parts.All(), path);
    // A package may have no styles part; the edit then starts from empty bytes.
    const xlsx::XlsxPart *stylesPart = parts.Find(QStringLiteral("xl/styles.xml"));
    xlsx::StyleSheetEdit styles(stylesPart ? stylesPart->Bytes : QByteArray(), path);
    const bool calcChain = parts.Find(QStringLiteral("xl/calcChain.xml")) != nullptr;
    QStringList sheetParts;
    for (int i = 0; i < kept; ++i) {
        const PackageOrigin::Sheet &was = origin.sheets[size_t(i)];
        sheetParts << was.part;
        const xlsx::CellWrites changed = ChangedCells(was.cells, book.sheet(i)->cells());
        // A sheet without changes is not even parsed, so its bytes stay exactly as read.
        if (changed.empty())
            continue;
        xlsx::XlsxPart &part = parts.Need(was.part.isEmpty() ? kWorkbookPart : was.part, path);
        part.Bytes = xlsx::PatchSheetCells(part.Bytes, changed, styles, calcChain, path, part.Name);
    }

    // Parts are found again after new ones are added: the list may move as it grows.
    const QString workbookText = Utf8(parts.Need(kWorkbookPart, path));
    // All edits of the workbook part are gathered against this one text and applied together.
    // Applying them one by one would shift the offsets found here.
    const WorkbookSpans spans = ScanWorkbook(workbookText, path);
    std::vector<TextEdit> workbookEdits;
    if (book.sheetCount() > kept) {
        const QString relationshipsText = Utf8(parts.Need(kRelationshipsPart, path));
        const QString typesText = Utf8(parts.Need(kContentTypesPart, path));
        const QString relationshipsPrefix = xlsx::RootPrefix(relationshipsText, path, kRelationshipsPart);
        const QString typesPrefix = xlsx::RootPrefix(typesText, path, kContentTypesPart);
        // One below the first free number, because the loop raises it before each use: if the next
        // number is 8, the first new sheet gets rId8.
        int lastId = xlsx::NextNumber(relationshipsText, QLatin1StringView("Id")) - 1;
        QString sheetEntries, relationshipEntries, typeEntries;
        for (int i = kept; i < book.sheetCount(); ++i) {
            const QString part = parts.FreeName(QStringLiteral("xl/worksheets/sheet%1.xml"));
            const QString id = QStringLiteral("rId%1").arg(++lastId);
            const auto copy = copied.find(i);
            if (copy == copied.end()) {
                parts.Add(part, xlsx::NewSheetXml(AllCells(book.sheet(i)->cells()), styles));
            } else {
                // A copied sheet starts from its source's XML, and only what changed since the
                // copy is patched in. That keeps what a sheet built from cells alone would lose.
                const xlsx::CellWrites changed = ChangedCells(copy->second.cells, book.sheet(i)->cells());
                parts.Add(part, changed.empty() ? copy->second.xml
                                                : xlsx::PatchSheetCells(copy->second.xml, changed, styles, false, path, part));
            }
            sheetParts << part;
            // Ids run on from the highest: with 5 the highest and two sheets kept, the sheets at
            // positions 2 and 3 get 6 and 7. The r prefix is declared on the element itself, since
            // the part may bind another prefix or none.
            sheetEntries += u'<' + spans.prefix
                            + QStringLiteral("sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                             "name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>")
                                  .arg(XmlEscaped(book.sheet(i)->name()))
                                  .arg(spans.lastSheetId + 1 + i - kept)
                                  .arg(id);
            // The target is relative to the folder of the workbook part, so "xl/" is dropped:
            // "worksheets/sheet7.xml".
            relationshipEntries += u'<' + relationshipsPrefix
                                   + QStringLiteral("Relationship Id=\"%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                                    "relationships/worksheet\" Target=\"%2\"/>")
                                         .arg(id, part.mid(3));
            typeEntries += u'<' + typesPrefix
                           + QStringLiteral("Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-officedocument."
                                            "spreadsheetml.worksheet+xml\"/>")
                                 .arg(part);
        }
        workbookEdits.push_back({spans.sheetsEnd, spans.sheetsEnd, sheetEntries});
        parts.Need(kRelationshipsPart, path).Bytes =
            xlsx::InsertBeforeRootEnd(relationshipsText, relationshipEntries, path, kRelationshipsPart).toUtf8();
        parts.Need(kContentTypesPart, path).Bytes = xlsx::InsertBeforeRootEnd(typesText, typeEntries, path, kContentTypesPart).toUtf8();
    }
    EditNames(book, origin, spans, workbookEdits);
    if (!workbookEdits.empty())
        parts.Need(kWorkbookPart, path).Bytes = xlsx::ApplyEdits(workbookText, std::move(workbookEdits)).toUtf8();
    // Asked only after all sheets are done, since patching old sheets and building new ones can
    // both add styles.
    if (styles.Changed())
        parts.Need(QStringLiteral("xl/styles.xml"), path).Bytes = styles.Bytes();

    QStringList queries = origin.queryTables;
    // Comes after the sheet loop: a query on a new sheet needs that sheet's part name, which
    // sheetParts holds only now.
    WriteQueryTables(book, parts.All(), sheetParts, queries);
    xlsx::WritePackage(path, parts.All(), [&](const QString &written) { ReadBack(book, written, path); });
    // The parts are moved out here, so they must not be used afterwards. The new origin holds the
    // cells and names just saved.
    auto written = OriginOf(book, std::move(parts.All()), sheetParts);
    // OriginOf does not fill in the queries; without this line the next save would add them a
    // second time.
    written->queryTables = queries;
    return written;
}

} // namespace office
