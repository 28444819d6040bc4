#include "db/QorUpgradeStepsLater.h"

#include "db/QorAuditColumns.h"
#include "db/QorUpgradeScript.h"

namespace {

// Every one of these steps is one script, "upgrade/<version>.sql", whose error ends the step
// with False and no message.
const char *const kScriptSteps[] = {"1.1.3.7", "1.1.3.8", "1.1.3.9", "1.1.4.0", "1.1.4.1", "1.1.4.2",
                                    "1.1.4.3", "1.1.4.4", "1.1.4.5", "1.1.4.6"};

TQorUpgradeStep scriptStep(const QString &AVersion)
{
    return UpgradeScriptStep(AVersion, {UpgradeScriptPart(AVersion, uoeCatch)});
}

// The renamed line column, then the audit columns of the catalogs, which are built from the
// table list rather than written out fifty times.
TQorUpgradeStep auditStep()
{
    TQorUpgradeStep s;
    s.Version = QStringLiteral("1.1.4.7");
    s.Run = [script = UpgradeScriptPart(s.Version, uoeCatch).Script](TQorConnection &AConnection) {
        try {
            RunUpgradeScript(AConnection, script);
            AddAuditColumns(AConnection);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    return s;
}

} // namespace

void AppendLaterUpgradeSteps(TQorUpgradeSteps &ASteps)
{
    for (const char *version : kScriptSteps)
        ASteps.push_back(scriptStep(QLatin1String(version)));
    ASteps.push_back(auditStep());
    for (const char *version : {"1.1.4.8", "1.1.4.9", "1.1.5.0", "1.1.5.1", "1.1.5.2", "1.1.5.3", "1.1.5.4", "1.1.5.5", "1.1.5.6",
                                "1.1.5.7", "1.1.5.8"})
        ASteps.push_back(scriptStep(QLatin1String(version)));
}
