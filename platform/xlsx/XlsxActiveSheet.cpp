/*
 * Makes one sheet of a workbook the active one by patching the XML text of its parts. Each part is
 * decoded and walked once to collect edits as text offsets, then rewritten only if there are any,
 * so parts that already agree keep their exact bytes. The workbook part holds the index of the
 * active tab and each sheet part holds its own selected mark; MakeSheetActive brings both in line.
 */
#include "platform/xlsx/XlsxActiveSheet.h"

#include "platform/xlsx/XlsxPartEdits.h"
#include "platform/xlsx/XlsxTagAttributes.h"

namespace xlsx {
namespace {

const QString kActiveWorkbookPart = QStringLiteral("xl/workbook.xml");

XlsxPart *FindActivePart(std::vector<XlsxPart> &parts, const QString &name)
{
    // Part names are compared without regard to case, and an empty name finds nothing.
    for (XlsxPart &p : parts)
        if (!name.isEmpty() && p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

bool IsTrueFlag(QStringView value) { return value == u"1" || value == u"true"; }

// Valid only while the walk stands on the start tag it has just read.
QString StartTagText(const QString &text, PartWalk &walk) { return text.mid(walk.StartOf(), walk.Offset() - walk.StartOf()); }

// The part with the edits made; false when there are none.
bool EditActivePart(XlsxPart &part, const QString &text, std::vector<TextEdit> edits)
{
    if (edits.empty())
        return false;
    // The offsets count characters of the decoded text, not bytes, so the edits must be applied to
    // the same string that was walked.
    part.Bytes = ApplyEdits(text, std::move(edits)).toUtf8();
    return true;
}

// The workbook part with its first view's active tab at the index.
bool SetActiveTab(XlsxPart &part, int index, const QString &file)
{
    const QString text = QString::fromUtf8(part.Bytes);
    PartWalk walk(text, file, part.Name);
    QXmlStreamReader &xml = walk.Xml();
    std::vector<TextEdit> edits;
    bool seenView = false;
    // One edit at most is needed, so the walk stops at the first view or at the place where one is
    // inserted.
    while (walk.Next() && edits.empty() && !seenView) {
        if (!xml.isStartElement())
            continue;
        // The root has depth 1, so 3 is a view inside the root's list of views. A missing
        // activeTab reads as 0: with index 0 nothing changes, with index 2 the attribute is added.
        if (xml.name() == u"workbookView" && walk.Depth() == 3) {
            seenView = true;
            if (xml.attributes().value(QLatin1String("activeTab")).toInt() != index)
                edits.push_back({walk.StartOf(), walk.Offset(),
                                 WithAttribute(StartTagText(text, walk), QStringLiteral("activeTab"), QString::number(index))});
        } else if (xml.name() == u"sheets" && walk.Depth() == 2 && index > 0) {
            // No view yet: one goes where the workbook's views stand, just before its sheets.
            const QString p = PrefixOf(xml.qualifiedName());
            // Equal start and end make this an insertion. It is skipped for index 0, which is what
            // a workbook without a view means anyway. The new tags take the prefix of the sheets
            // element so that they fall in the same namespace.
            edits.push_back({walk.StartOf(), walk.StartOf(),
                             QStringLiteral("<%1bookViews><%1workbookView activeTab=\"%2\"/></%1bookViews>").arg(p).arg(index)});
        }
    }
    return EditActivePart(part, text, std::move(edits));
}

// The sheet part with its views selected (the active sheet's first view) or not (every other).
bool SetSelected(XlsxPart &part, bool selected, const QString &file)
{
    const QString text = QString::fromUtf8(part.Bytes);
    PartWalk walk(text, file, part.Name);
    QXmlStreamReader &xml = walk.Xml();
    std::vector<TextEdit> edits;
    bool seenView = false;
    qsizetype viewsPlace = -1;
    QString prefix;
    while (walk.Next()) {
        if (!xml.isStartElement())
            continue;
        // The root's prefix is kept for a view that may have to be inserted after the walk.
        if (walk.Depth() == 1)
            prefix = PrefixOf(xml.qualifiedName());
        if (xml.name() == u"sheetView" && walk.Depth() == 3) {
            const bool was = IsTrueFlag(xml.attributes().value(QLatin1String("tabSelected")));
            // Only the first view of the active sheet may be selected. If two views carry the
            // mark, the first is left alone and the second loses it.
            const bool wanted = selected && !seenView;
            seenView = true;
            if (was == wanted)
                continue;
            const QString tag = StartTagText(text, walk);
            edits.push_back({walk.StartOf(), walk.Offset(),
                             wanted ? WithAttribute(tag, QStringLiteral("tabSelected"), QStringLiteral("1"))
                                    : WithoutAttribute(tag, QStringLiteral("tabSelected"))});
        } else if (walk.Depth() == 2 && viewsPlace < 0
                   && (xml.name() == u"sheetFormatPr" || xml.name() == u"cols" || xml.name() == u"sheetData")) {
            // The format requires sheetViews to stand before these elements, so the first one met
            // marks the place.
            viewsPlace = walk.StartOf();
        }
    }
    // A sheet that is not active needs no view to say so.
    if (selected && !seenView && viewsPlace >= 0)
        edits.push_back({viewsPlace, viewsPlace,
                         QStringLiteral("<%1sheetViews><%1sheetView tabSelected=\"1\" workbookViewId=\"0\"/></%1sheetViews>").arg(prefix)});
    return EditActivePart(part, text, std::move(edits));
}

} // namespace

bool MakeSheetActive(std::vector<XlsxPart> &parts, const QStringList &sheetParts, int index, const QString &file)
{
    XlsxPart *workbook = FindActivePart(parts, kActiveWorkbookPart);
    // Checked before any part is touched, so this failure leaves the package as it was.
    if (!workbook)
        throw NotKeptError(file, kActiveWorkbookPart, QStringLiteral("gói không có phần này"));
    bool changed = SetActiveTab(*workbook, index, file);
    // All listed sheets are visited, since the one active before must lose its mark. The index
    // counts in sheetParts and is also written as the tab number, so the list must be in tab
    // order. Names without a part are skipped.
    for (int i = 0; i < sheetParts.size(); ++i)
        if (XlsxPart *sheet = FindActivePart(parts, sheetParts[i]))
            changed |= SetSelected(*sheet, i == index, file);
    return changed;
}

} // namespace xlsx
