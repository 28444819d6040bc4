#pragma once
// Runs a piece of a test in a child process whose address space is capped: at what the test
// process already maps plus a stated headroom. A reader that allocates beyond its bounds fails
// there (std::bad_alloc or an abort) instead of exhausting the machine, and the test sees how
// the child ended and the text the piece answered.
#include <QString>

#include <functional>

namespace qortest {

struct ChildOutcome
{
    bool Finished = false;   // the piece returned (it did not die of a signal or an exception)
    QString Text;            // what it returned, or how it ended
    // How far the child's resident memory rose above what it started with, at its peak (bytes;
    // -1 when the child did not say).
    qint64 PeakGrowthBytes = -1;
};

// The piece runs on the forked copy of the calling thread only; it must not wait on other
// threads of the test process (they do not exist in the child).
ChildOutcome RunUnderMemoryLimit(qint64 headroomBytes, const std::function<QString()> &piece);

} // namespace qortest
