#pragma once
// Opening a workbook from outside (an import's source, a plan's workbook) as a long run: the
// status bar shows how far the read is and the main window's commands wait. Once the read turns
// out to take a moment, a small window shows it too, over every other window, with "Hủy" (or
// Esc): the read stops at its next step, nothing of it is kept, and the open ends with the
// reader's message of a stopped read. Closing the program stops it as any long run. An open
// inside another long run is part of that run and shows nothing of its own.
#include "platform/office/Workbook.h"

#include <memory>

class QProgressDialog;
class TQorLongRun;

class TQorWorkbookOpenRun
{
public:
    explicit TQorWorkbookOpenRun(const QString &AFileName);
    ~TQorWorkbookOpenRun();
    TQorWorkbookOpenRun(const TQorWorkbookOpenRun &) = delete;
    TQorWorkbookOpenRun &operator=(const TQorWorkbookOpenRun &) = delete;

    // The limits given, told to report to this run; they serve while the run lives.
    office::ReadLimits Limits(office::ReadLimits ALimits = office::ReadLimits());

    // The window with "Hủy"; null inside another long run.
    QProgressDialog *Window() const { return FWindow.get(); }

private:
    bool Step(qint64 ADone, qint64 ATotal);

    std::unique_ptr<TQorLongRun> FRun;
    std::unique_ptr<QProgressDialog> FWindow;
    bool FStarted = false;
};
