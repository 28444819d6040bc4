#pragma once
// An export of a report's pages (a PDF file, a workbook, pictures of the pages, a mail's file) as
// a long run: the program's commands are off meanwhile, its progress shows on the status bar and
// where the window it works for shows it, and closing that window or the program asks whether to
// stop it, the question every long run asks. On Yes the export stops at its next step and
// leaves no file of its own; on No it goes on and ends in its window. An export inside another
// long run is part of that run and asks nothing of its own.
#include "reports/engine/filters/PageProgress.h"

#include <QString>

#include <functional>
#include <memory>

class TQorLongRun;

namespace rpt {

class PageExportRun
{
public:
    // file: the file written, named in the question; shown: told how far the export is, for the
    // window's own display.
    explicit PageExportRun(const QString &file, std::function<void(int written, int total)> shown = {});
    ~PageExportRun();
    PageExportRun(const PageExportRun &) = delete;
    PageExportRun &operator=(const PageExportRun &) = delete;

    // What the export tells as it goes; it serves while the run lives. Once the user chose to
    // stop, it raises the run's message ("... đã dừng theo yêu cầu; không có dữ liệu nào được
    // ghi.").
    PageProgress Progress();

private:
    bool Step(int written, int total);

    std::function<void(int, int)> m_shown;
    std::unique_ptr<TQorLongRun> m_run;
};

} // namespace rpt
