#pragma once
// What a long database operation reports its progress to: in the program, the progress panel of
// the main window's status bar; in tests, a recorder. Every member does nothing by default, so a
// display overrides only what it shows.
#include <QString>

class TQorProgress
{
public:
    virtual ~TQorProgress() = default;

    virtual void SetPrefix(const QString &prefix) { (void)prefix; }
    virtual void SetShowPercent(bool show) { (void)show; }
    virtual void SetMax(int max) { (void)max; }
    virtual void SetPosition(int position) { (void)position; }
    // Lets the program handle the events that waited meanwhile (repaints, input), so that the
    // window stays alive during a long operation.
    virtual void ProcessEvents() {}
};
