#pragma once
// The sheets copied whole into a workbook from other packages (Workbook::copySheet), made into
// parts of the workbook's own package when it is saved.
#include "platform/office/KeptPackage.h"

#include <map>

namespace office {

struct CopiedSheetPart
{
    QByteArray xml;
    // The source sheet's cells as its part holds them: a cell of the copy that differs since is
    // written over the copied part.
    QMap<Worksheet::Key, Worksheet::Cell> cells;
};

// The parts of the sheets from position `kept` on that are copies of package sheets, by position.
// The styles part among `parts` gains the styles they use. A package without a styles part takes
// no part: its copies are written as sheets of values. Raises qor::Error naming the part when a
// copy cannot be made without loss.
std::map<int, CopiedSheetPart> CopiedSheetParts(const Workbook &book, int kept, std::vector<xlsx::XlsxPart> &parts, const QString &path);

} // namespace office
