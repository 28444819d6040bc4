#pragma once
// A picture export of many pages as a long run: once a page is written and more remain, the status
// bar and a small window over every other window show how many are written, with "Hủy" (or Esc).
// The window is modal from the moment it shows, so nothing else starts meanwhile. "Hủy" or closing
// the program stops the export after the page being written; the pages written stay. An export
// inside another long run is part of that run and shows nothing of its own.
#include "reports/engine/filters/PageProgress.h"

#include <QString>

#include <memory>

class QProgressDialog;
class TQorLongRun;

namespace rpt {

class PageExportRun
{
public:
    explicit PageExportRun(const QString &file);
    ~PageExportRun();
    PageExportRun(const PageExportRun &) = delete;
    PageExportRun &operator=(const PageExportRun &) = delete;

    // What the export tells after each page; it serves while the run lives.
    PageProgress Progress();

    // The window with "Hủy"; null until a page is written with more to come.
    QProgressDialog *Window() const { return m_window.get(); }

private:
    bool Step(int written, int total);

    QString m_file;
    bool m_insideAnother = false;
    std::unique_ptr<TQorLongRun> m_run;
    std::unique_ptr<QProgressDialog> m_window;
};

} // namespace rpt
