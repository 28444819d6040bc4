#pragma once
// A step table for runs that stop in one step.
#include "db/QorUpgrade.h"

#include <cstddef>

namespace qortest {

// The program's step table with the step at AIndex doing all its work and then failing: its
// table changes stay (they commit on their own), its row changes are rolled back.
inline TQorUpgradeSteps StepsFailingAt(std::size_t AIndex)
{
    TQorUpgradeSteps steps = QorUpgradeSteps();
    TQorUpgradeStep &step = steps[AIndex];
    step.Parts.push_back({QStringLiteral("SELECT * FROM tno_such_table"), uoeRaise});
    if (step.Run)
        step.Run = [run = step.Run](TQorConnection &c) { return run(c) && false; };
    return steps;
}

} // namespace qortest
