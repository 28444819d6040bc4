#pragma once
// A PDF file drawn by several threads at once: the pages are handed over as they are laid out,
// each drawing thread writes the pages it takes into a PDF of its own in memory (our writer's, and
// Qt's for the pages ours refuses), and at the end the parts become one file with the pages in
// the order they were handed over. One thread draws
// at first; another joins whenever the pages wait for them, up to the machine's count.
#include "reports/engine/core/PreparedReport.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QIODevice;

namespace rpt {

struct PdfSettings
{
    QString title;
    QString creator;
    int resolution = 300;
    QPageLayout blankPage;   // the paper of the one blank page a report without pages gets
};

class ParallelPdf
{
public:
    // failed is the error shown when a page cannot be drawn or the file written.
    ParallelPdf(PdfSettings settings, QString failed);
    ~ParallelPdf();   // gives the file up unless it was finished
    ParallelPdf(const ParallelPdf &) = delete;
    ParallelPdf &operator=(const ParallelPdf &) = delete;

    // The next page. A page given by reference must live until Finish or Abort. Throws the
    // error of a page that failed before.
    void Add(PreparedPage &&page);
    void Add(const PreparedPage &page);

    // Waits for the drawing threads and writes the whole file into out.
    void Finish(QIODevice &out);

    // Stops the drawing threads and lets what they drew go.
    void Abort() noexcept;

    // How many threads may draw at once on this machine: DrawingThreadsLimit when above 0 (a
    // benchmark compares one thread with the machine's count).
    static int DrawingThreads();
    static inline int DrawingThreadsLimit = 0;

private:
    struct Shared;
    std::unique_ptr<Shared> d;
};

} // namespace rpt
