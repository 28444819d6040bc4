/*
 * Stores a workbook's queries in its package and reads them back. A query is spread over several
 * parts: an entry in the connections part, a query table part that gives that entry's number, and
 * a relationship from the sheet to the query table. What the format has no place for travels in
 * the connection's description, behind a marker. The list of names passed between reading and
 * writing tells which queries the package already holds: those are rewritten in place when they
 * differ, and the others are added.
 */
#include "platform/office/KeptQueryTables.h"

#include "platform/ado/ConnectionText.h"
#include "platform/xlsx/XlsxPartEdits.h"

#include <QUrlQuery>
#include <QXmlStreamReader>

namespace office {
namespace {

using xlsx::XmlEscaped;

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString kPackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kConnections = QStringLiteral("xl/connections.xml");
// Marks a description as written here. One without it is left unread, and the query keeps its
// defaults.
const QString kDescription = QStringLiteral("qorvelmar:");

// The pointer leads into the vector and is lost when a part is appended; callers search again
// after each addition.
xlsx::XlsxPart *find(std::vector<xlsx::XlsxPart> &parts, const QString &name)
{
    for (xlsx::XlsxPart &p : parts)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// The cast only lets both forms share one search, which changes nothing.
const xlsx::XlsxPart *find(const std::vector<xlsx::XlsxPart> &parts, const QString &name)
{
    return find(const_cast<std::vector<xlsx::XlsxPart> &>(parts), name);
}

// "xl/worksheets/sheet1.xml" -> "xl/worksheets/_rels/sheet1.xml.rels"
QString relationshipsOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The part's text with the element added before its root's end; a new part when there is none.
void addToPart(std::vector<xlsx::XlsxPart> &parts, const QString &file, const QString &name, const QString &element,
               const QString &newPart)
{
    // `newPart` is a template whose %1 takes the element. It is used only when the part is absent;
    // callers that count on an existing part pass an empty one.
    if (xlsx::XlsxPart *p = find(parts, name))
        p->Bytes = xlsx::InsertBeforeRootEnd(QString::fromUtf8(p->Bytes), element, file, p->Name).toUtf8();
    else
        parts.push_back({name, (newPart.arg(element)).toUtf8()});
}

int nextNumber(const QByteArray &text, const char *attribute)
{
    return xlsx::NextNumber(QString::fromUtf8(text), QLatin1StringView(attribute));
}

// The connection as an ODBC connection of the file names it: with its "ODBC;" before it.
QString odbcText(const QString &connection)
{
    // The prefix is added only when missing, whatever its case, so it never stands twice.
    return connection.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive) ? connection : QStringLiteral("ODBC;") + connection;
}

// `connection`: the query's connection as the file keeps it, without its passwords.
QString descriptionOf(const QueryTable &t, const QString &connection)
{
    QUrlQuery q;
    QStringList numbered;
    for (int c : t.numbered)
        numbered << QString::number(c);
    q.addQueryItem(QStringLiteral("kind"), QString::number(t.kind));
    // Whether "ODBC;" was put before the connection for the file (the query's own has none).
    q.addQueryItem(QStringLiteral("prefixed"), odbcText(connection) == connection ? QStringLiteral("0") : QStringLiteral("1"));
    // The query table part holds the header flag too, but the description is read later, so its
    // value wins.
    q.addQueryItem(QStringLiteral("header"), t.header ? QStringLiteral("1") : QStringLiteral("0"));
    q.addQueryItem(QStringLiteral("numbered"), numbered.join(u','));
    // The SQL is percent-encoded first, so that its own "&" and "=" cannot split the query string:
    // "a&b" is stored as "a%26b". readDescription undoes this step itself.
    q.addQueryItem(QStringLiteral("sql"), QString::fromLatin1(QUrl::toPercentEncoding(t.sourceSql)));
    return kDescription + q.toString(QUrl::FullyEncoded);
}

void readDescription(const QString &text, QueryTable &t, bool &prefixed)
{
    if (!text.startsWith(kDescription))
        return;
    // Fills the query from the marked text. A missing kind reads as 0 and a missing header as
    // true; numbered columns are appended, so the query must come in with an empty list.
    const QUrlQuery q(text.mid(kDescription.size()));
    t.kind = q.queryItemValue(QStringLiteral("kind")).toInt();
    t.header = q.queryItemValue(QStringLiteral("header")) != u"0";
    prefixed = q.queryItemValue(QStringLiteral("prefixed")) == u"1";
    for (const QString &c : q.queryItemValue(QStringLiteral("numbered")).split(u',', Qt::SkipEmptyParts))
        t.numbered << c.toInt();
    // The value is taken still encoded and decoded once here, which mirrors the encoding in
    // descriptionOf.
    t.sourceSql = QUrl::fromPercentEncoding(q.queryItemValue(QStringLiteral("sql"), QUrl::FullyEncoded).toLatin1());
}

// The connection element of the query, under the number given.
QString connectionXml(const QueryTable &t, int id)
{
    // Each parameter points to its cell by an absolute reference with the sheet, such as
    // "Sheet1!$B$3", so it does not depend on where the query stands.
    QString parameters;
    for (const QueryParameter &p : t.parameters)
        parameters += QStringLiteral("<parameter name=\"%1\" sqlType=\"%2\" parameterType=\"cell\" refreshOnChange=\"%3\" cell=\"%4\"/>")
                          .arg(XmlEscaped(p.name))
                          .arg(p.type)
                          .arg(p.refreshOnChange ? 1 : 0)
                          .arg(XmlEscaped(FormatCellRef(p.cell, false, true)));
    // Passwords are removed before anything is built, so neither the connection nor its
    // description carries one into the file.
    const QString kept = ado::WithoutPasswords(t.connection);
    // The four texts go in through one arg call, which fills all places at once. With separate
    // calls a "%5" inside the connection text would be taken for a place to fill.
    return QStringLiteral("<connection id=\"%1\" name=\"%2\" description=\"%3\" type=\"1\" refreshedVersion=\"3\" background=\"0\" "
                          "saveData=\"1\"><dbPr connection=\"%4\" command=\"%5\"/>")
               .arg(id)
               .arg(XmlEscaped(t.name), XmlEscaped(descriptionOf(t, kept)), XmlEscaped(odbcText(kept)), XmlEscaped(t.commandText))
           + (parameters.isEmpty() ? QString() : QStringLiteral("<parameters count=\"%1\">%2</parameters>").arg(t.parameters.size()).arg(parameters))
           + QStringLiteral("</connection>");
}

// The part refers to its connection only by number, so the same number must be given to
// connectionXml.
QByteArray queryTablePartXml(const QueryTable &t, int connectionId)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<queryTable xmlns=\"") + kMain
            + QStringLiteral("\" name=\"%1\" headers=\"%2\" connectionId=\"%3\" autoFormatId=\"16\" "
                             "applyNumberFormats=\"0\" applyBorderFormats=\"0\" applyFontFormats=\"0\" "
                             "applyPatternFormats=\"0\" applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"0\"/>")
                  .arg(XmlEscaped(t.name))
                  .arg(t.header ? 1 : 0)
                  .arg(connectionId))
        .toUtf8();
}

// A query table part: the query's name and header, and the number of its connection.
QString readQueryTablePart(const QByteArray &bytes, QueryTable &t)
{
    // Stays empty when the part has no queryTable element. The number is kept as text, because it
    // is compared with the connection's id as text.
    QString connectionId;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"queryTable") {
            t.name = xml.attributes().value(QLatin1String("name")).toString();
            // The attribute may be left out, which means that there is a header; only "0" turns it
            // off.
            t.header = xml.attributes().value(QLatin1String("headers")) != u"0";
            connectionId = xml.attributes().value(QLatin1String("connectionId")).toString();
        }
    }
    return connectionId;
}

// Reads the connections part element by element: the query takes what the connection of its
// number holds. `inConnection` tells whether the reader is inside that connection.
void readConnectionStep(const QXmlStreamReader &c, const QString &connectionId, bool &inConnection, QueryTable &t, bool &prefixed)
{
    // The caller feeds every token in order and keeps `inConnection` between calls. Elements of
    // other connections are passed over, because the flag is set only by the matching id and
    // cleared at the end tag.
    if (c.isStartElement() && c.name() == u"connection") {
        inConnection = c.attributes().value(QLatin1String("id")) == connectionId;
        if (inConnection)
            readDescription(c.attributes().value(QLatin1String("description")).toString(), t, prefixed);
    } else if (inConnection && c.isStartElement() && c.name() == u"dbPr") {
        t.connection = c.attributes().value(QLatin1String("connection")).toString();
        t.commandText = c.attributes().value(QLatin1String("command")).toString();
    } else if (inConnection && c.isStartElement() && c.name() == u"parameter") {
        const auto a = c.attributes();
        // A parameter without a readable cell reference, such as one with a fixed value, is left
        // out.
        if (const std::optional<CellArea> cell = ParseCellRef(a.value(QLatin1String("cell")).toString()))
            t.parameters.append({a.value(QLatin1String("name")).toString(), *cell, a.value(QLatin1String("sqlType")).toInt(),
                                 a.value(QLatin1String("refreshOnChange")) != u"0"});
    } else if (c.isEndElement() && c.name() == u"connection") {
        inConnection = false;
    }
}

// Order counts: the same parameters in another order are a different query. Sheet names are
// compared without case, parameter names with it.
bool sameParameters(const QList<QueryParameter> &a, const QList<QueryParameter> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const CellArea &x = a[i].cell, &y = b[i].cell;
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].refreshOnChange != b[i].refreshOnChange
            || x.sheet.compare(y.sheet, Qt::CaseInsensitive) != 0 || x.row != y.row || x.column != y.column || x.rows != y.rows
            || x.columns != y.columns)
            return false;
    }
    return true;
}

// Whether the query the file holds runs as the query now would: the same text, source, header,
// numbered columns and parameter cells (a password is never stored, so it is not compared).
bool sameQuery(const QueryTable &stored, const QueryTable &now)
{
    // The stored side has no passwords, so they are taken from the current side as well; otherwise
    // a query with a password would look changed at each save.
    return stored.commandText == now.commandText && stored.connection == ado::WithoutPasswords(now.connection)
           && stored.sourceSql == now.sourceSql && stored.kind == now.kind && stored.header == now.header
           && stored.numbered == now.numbered && sameParameters(stored.parameters, now.parameters);
}

// The query the package holds under its name, written again when it changed since: its
// connection in place under its own number, and its query table part. The other queries'
// entries are left as they are.
void rewriteWhenChanged(const Workbook &book, const QueryTable &t, std::vector<xlsx::XlsxPart> &parts)
{
    xlsx::XlsxPart *connections = find(parts, kConnections);
    if (!connections)
        return;
    for (xlsx::XlsxPart &part : parts) {
        // The query table parts are searched by the query's name, since the list of written
        // queries holds names and not parts.
        if (!part.Name.startsWith(QLatin1String("xl/queryTables/"), Qt::CaseInsensitive))
            continue;
        QueryTable stored;
        const QString connectionId = readQueryTablePart(part.Bytes, stored);
        if (stored.name != t.name)
            continue;
        const QString text = QString::fromUtf8(connections->Bytes);
        // The walk is used instead of a plain reader because it also gives offsets in the text,
        // needed to replace just this one connection.
        xlsx::PartWalk walk(text, book.fullName(), kConnections);
        bool inConnection = false, prefixed = false;
        qsizetype start = -1, end = -1;
        while (walk.Next()) {
            const bool wasIn = inConnection;
            readConnectionStep(walk.Xml(), connectionId, inConnection, stored, prefixed);
            // Entering the matching connection gives the start of its element and leaving it gives
            // the end, so the span covers the whole element with its parameters.
            if (!wasIn && inConnection)
                start = walk.StartOf();
            else if (wasIn && !inConnection && end < 0)
                end = walk.Offset();
        }
        // Drops the five characters of "ODBC;" that were added for the file: "ODBC;DSN=Stock" is
        // compared as "DSN=Stock". A connection that had the prefix from the start keeps it.
        if (prefixed)
            stored.connection = stored.connection.mid(5);
        if (start < 0 || end < 0 || sameQuery(stored, t))
            return;
        // The connection keeps its number, so the query table part that refers to it stays valid.
        connections->Bytes = xlsx::ApplyEdits(text, {{start, end, connectionXml(t, connectionId.toInt())}}).toUtf8();
        // Of the values compared, the query table part holds only the header, so a change of the
        // SQL or the connection leaves that part as it is.
        if (stored.header != t.header)
            part.Bytes = queryTablePartXml(t, connectionId.toInt());
        return;
    }
}

} // namespace

void WriteQueryTables(const Workbook &book, std::vector<xlsx::XlsxPart> &parts, const QStringList &sheetParts, QStringList &written)
{
    const QString types = QStringLiteral("[Content_Types].xml");
    for (const auto &t : book.queryTables()) {
        const Worksheet *sheet = book.sheet(t->result.sheet);
        const int index = sheet ? book.indexOf(sheet) : -1;
        // A query already in the package needs no new parts or relationships, only a possible
        // rewrite.
        if (written.contains(t->name)) {
            rewriteWhenChanged(book, *t, parts);
            continue;
        }
        // The relationship hangs on the sheet's part. Without one the query is not written, nor
        // added to `written`, so a later save tries again.
        if (index < 0 || sheetParts.value(index).isEmpty())
            continue;
        // The connections part is linked and declared once, with the first query. This test must
        // come before the part is created below, or the relationship and content type would be
        // left out.
        if (!find(parts, kConnections)) {
            addToPart(parts, book.fullName(), QStringLiteral("xl/_rels/workbook.xml.rels"),
                      QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2connections\" Target=\"connections.xml\"/>")
                          .arg(nextNumber(find(parts, QStringLiteral("xl/_rels/workbook.xml.rels"))->Bytes, "Id"))
                          .arg(kRelationships),
                      QString());
            addToPart(parts, book.fullName(), types,
                      QStringLiteral("<Override PartName=\"/xl/connections.xml\" ContentType=\"application/vnd.openxmlformats-"
                                     "officedocument.spreadsheetml.connections+xml\"/>"),
                      QString());
        }
        // Connection numbers start at 1 in a new part and otherwise go on from those in use.
        const int id = find(parts, kConnections) ? nextNumber(find(parts, kConnections)->Bytes, "id") : 1;
        addToPart(parts, book.fullName(), kConnections, connectionXml(*t, id),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<connections xmlns=\"") + kMain
                      + QStringLiteral("\">%1</connections>"));
        QString part;
        // The condition both builds the name and looks for it, so `part` holds the first free name
        // when the loop ends.
        for (int n = 1; find(parts, part = QStringLiteral("xl/queryTables/queryTable%1.xml").arg(n)); ++n) {
        }
        parts.push_back({part, queryTablePartXml(*t, id)});
        addToPart(parts, book.fullName(), types,
                  QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-officedocument."
                                 "spreadsheetml.queryTable+xml\"/>")
                      .arg(part),
                  QString());
        const QString sheetRelationships = relationshipsOf(sheetParts.value(index));
        // Only used to number the relationship, and read before addToPart runs, which may append a
        // part and move the list.
        const xlsx::XlsxPart *existing = find(parts, sheetRelationships);
        addToPart(parts, book.fullName(), sheetRelationships,
                  QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2queryTable\" Target=\"../queryTables/%3\"/>")
                      .arg(existing ? nextNumber(existing->Bytes, "Id") : 1)
                      .arg(kRelationships, part.mid(part.lastIndexOf(u'/') + 1)),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns=\"")
                      + kPackageRelationships + QStringLiteral("\">%1</Relationships>"));
        // Recorded once all parts are in place; the caller keeps the list for the next save.
        written << t->name;
    }
}

void ReadQueryTables(Workbook &book, const std::vector<xlsx::XlsxPart> &parts, const QStringList &sheetParts, QStringList &found)
{
    const xlsx::XlsxPart *connections = find(parts, kConnections);
    if (!connections)
        return;
    // Stops at the shorter of the two lists. Sheets without a part, or without relationships of
    // their own, hold no queries.
    for (int i = 0; i < sheetParts.size() && i < book.sheetCount(); ++i) {
        const xlsx::XlsxPart *relationships = sheetParts[i].isEmpty() ? nullptr : find(parts, relationshipsOf(sheetParts[i]));
        if (!relationships)
            continue;
        QXmlStreamReader rels(relationships->Bytes);
        while (!rels.atEnd()) {
            rels.readNext();
            // Only the end of the type is compared, so the namespace before it may differ.
            if (!rels.isStartElement() || rels.name() != u"Relationship"
                || !rels.attributes().value(QLatin1String("Type")).endsWith(u"/queryTable"))
                continue;
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // Targets are relative to the sheet's folder: "../queryTables/queryTable1.xml" becomes
            // "xl/queryTables/queryTable1.xml".
            const xlsx::XlsxPart *table = find(parts, QStringLiteral("xl/") + target.mid(target.startsWith(QLatin1String("../")) ? 3 : 0));
            if (!table)
                continue;
            QueryTable t;
            const QString connectionId = readQueryTablePart(table->Bytes, t);
            bool inConnection = false, prefixed = false;
            // The stream reader only goes forward, so each query reads the connections part from
            // the start.
            QXmlStreamReader c(connections->Bytes);
            while (!c.atEnd()) {
                c.readNext();
                readConnectionStep(c, connectionId, inConnection, t, prefixed);
            }
            if (prefixed)
                t.connection = t.connection.mid(5);
            // The result area is not in the query table part; it comes from a defined name equal
            // to the query's, looked up as seen from this sheet. Without that name the query is
            // skipped.
            const std::optional<CellArea> result = book.resolve(t.name, book.sheet(i)->name());
            if (t.name.isEmpty() || !result)
                continue;
            t.result = *result;
            // Made last, when the connection, parameters and result area are all set, since it is
            // built from the whole query.
            t.refresh = MakeQueryRefresh(t);
            // Must come before the next line, which moves the query and its name away.
            found << t.name;
            book.addQueryTable(std::move(t));
        }
    }
}

} // namespace office
