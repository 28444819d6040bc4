#pragma once
// Moves a test's own clock on a millisecond at a time, running the event loop after each as real
// time would: every timer due on the way fires, and what it posts is handled before the next.
#include "platform/ui/Clock.h"

#include <QCoreApplication>

namespace qortest {

inline void AdvanceWithEvents(ui::ManualClock &AClock, int AMs)
{
    for (int i = 0; i < AMs; ++i) {
        AClock.advance(1);
        QCoreApplication::processEvents();
    }
}

} // namespace qortest
