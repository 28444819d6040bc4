#pragma once
// Pages drawn into a PDF file by our own writer (PdfWriter) rather than Qt's. A page it cannot
// draw as Qt's writer would (a text only drawText lays out, a font without TrueType outlines, a
// colour seen through) is refused whole, nothing of it written, and goes to Qt's writer instead.
#include "reports/engine/core/PreparedReport.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace rpt {

class OwnPdf
{
public:
    // resolution: the dots per inch of the Qt writer whose fonts the texts are laid out with, so
    // that a page lays its texts out the same whichever writer draws it.
    OwnPdf(const QString &title, const QString &creator, int resolution);
    ~OwnPdf();
    OwnPdf(const OwnPdf &) = delete;
    OwnPdf &operator=(const OwnPdf &) = delete;

    // Whether the page was written; false when it was refused.
    bool Add(const PreparedPage &page);
    int PageCount() const;
    // The whole file.
    QByteArray Finish();

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

} // namespace rpt
