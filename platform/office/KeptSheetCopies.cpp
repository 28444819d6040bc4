/*
 * Turns sheets copied from other packages into parts for the book's own package. CopiedSheetParts
 * goes through the book's list of copies, takes each source sheet's bytes from the package it came
 * from, and returns the new sheet XML keyed by position in the book. The styles part in `parts` is
 * shared by the copies and may grow with each one.
 */
#include "platform/office/KeptSheetCopies.h"

#include "platform/xlsx/XlsxSheetCopy.h"
#include "platform/xlsx/XlsxStyleMerge.h"

namespace office {
namespace {

const xlsx::XlsxPart *FindCopyPart(const std::vector<xlsx::XlsxPart> &parts, const QString &name)
{
    for (const xlsx::XlsxPart &p : parts)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QByteArray CopyPartBytes(const std::vector<xlsx::XlsxPart> &parts, const QString &name)
{
    // A part that is not in the package, such as the shared strings, gives empty bytes.
    const xlsx::XlsxPart *part = FindCopyPart(parts, name);
    return part ? part->Bytes : QByteArray();
}

} // namespace

std::map<int, CopiedSheetPart> CopiedSheetParts(const Workbook &book, int kept, std::vector<xlsx::XlsxPart> &parts, const QString &path)
{
    std::map<int, CopiedSheetPart> copies;
    const QString stylesName = QStringLiteral("xl/styles.xml");
    // The iterator stays good through the loop, which replaces the part's bytes but adds nothing
    // to `parts`.
    auto styles = std::find_if(parts.begin(), parts.end(),
                               [&](const xlsx::XlsxPart &p) { return p.Name.compare(stylesName, Qt::CaseInsensitive) == 0; });
    if (styles == parts.end())
        return copies;
    for (const Workbook::SheetCopy &copy : book.sheetCopies()) {
        const int at = book.indexOf(copy.sheet);
        if (at < kept)
            continue;
        const PackageOrigin &from = *copy.from;
        const PackageOrigin::Sheet &sheet = from.sheets[size_t(copy.index)];
        const xlsx::SheetCopySource source{CopyPartBytes(from.parts, sheet.part),
                                           CopyPartBytes(from.parts, QStringLiteral("xl/sharedStrings.xml")), sheet.name};
        // Each copy merges into the styles as the copies before it left them.
        xlsx::StyleMerge merge(CopyPartBytes(from.parts, stylesName), styles->Bytes, path);
        copies[at] = {xlsx::CopySheetXml(source, book.sheet(at)->name(), merge, path), sheet.cells};
        // Without a change the styles part keeps the bytes it had.
        if (merge.Changed())
            styles->Bytes = merge.Bytes();
    }
    return copies;
}

} // namespace office
