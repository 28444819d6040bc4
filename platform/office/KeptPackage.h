#pragma once
// The package a workbook was read from, kept so that saving the workbook writes only what
// changed: cells patched into their sheets, new sheets added as new parts, names changed in the
// workbook part. Every other part — formulas, styles, the macro project, the content types of a
// macro-enabled book — is written back byte for byte.
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxReader.h"

namespace office {

struct PackageOrigin
{
    struct Sheet
    {
        QString name;
        QString part;   // the sheet's part; empty when the sheet has no cells of its own
        QMap<Worksheet::Key, Worksheet::Cell> cells;
    };
    std::vector<xlsx::XlsxPart> parts;
    std::vector<Sheet> sheets;
    QList<DefinedName> names;
    QStringList queryTables;   // the kept queries the package holds, by name
};

// The origin of a workbook just read: its cells and names as they are now, and the package's
// parts (sheetParts: each sheet's part, in the order of the sheets).
std::shared_ptr<PackageOrigin> OriginOf(const Workbook &book, std::vector<xlsx::XlsxPart> parts, const QStringList &sheetParts);

// Writes the workbook into its package at the path; answers the origin of the file written.
// Raises qor::Error naming the part when a change cannot be written without losing what the
// package holds; nothing is written then.
std::shared_ptr<PackageOrigin> SaveKeepingPackage(const Workbook &book, const PackageOrigin &origin, const QString &path);

} // namespace office
