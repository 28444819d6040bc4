#pragma once
// One PDF file made of several written side by side (by our writer or Qt's), each holding some of
// the pages: their objects are renumbered into one file and one page tree lists every page in the
// report's order.
#include <QByteArray>

#include <vector>

class QIODevice;

namespace rpt {

struct PdfPart
{
    QByteArray bytes;          // a whole PDF file as our writer or Qt's made it
    std::vector<int> pages;    // where each of its pages, in its own order, stands in the whole
};

// Writes the parts' pages as one file into out. The first part's information (title, creator)
// and document catalog are the whole file's. Every page number from 0 to the count of pages less
// one must be held by exactly one part. Throws qor::Error when a part is not a file of the form
// the writer makes, or out refuses to be written.
void MergePdfParts(const std::vector<PdfPart> &parts, QIODevice &out);

} // namespace rpt
