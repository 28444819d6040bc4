/*
 * Builds the table of upgrade steps, from the first version up to the later steps appended from
 * elsewhere. A step is either a list of script parts, each with its own error rule, or a function
 * that does the work itself. Script texts are fetched while the table is built, so running a step
 * looks up no script. The vector's order is the order of execution, and a new step has to stand
 * after those with lower versions. The table is built once and then shared by its callers.
 */
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "db/QorRepairGoodsCodes.h"
#include "db/QorRepairInventoryUnits.h"
#include "db/QorSchema.h"
#include "db/QorStockRepair.h"
#include "db/QorUpgrade.h"
#include "db/QorUpgradeStepsLater.h"
#include "db/QorUpgradeScript.h"

namespace {

TQorUpgradePart part(const char *AName, TQorUpgradeOnError AOnError)
{
    return UpgradeScriptPart(QLatin1String(AName), AOnError);
}

TQorUpgradeStep step(const char *AVersion, std::vector<TQorUpgradePart> AParts)
{
    return UpgradeScriptStep(QLatin1String(AVersion), std::move(AParts));
}

// A step that is a repair of stored data rather than a script.
TQorUpgradeStep repairStep(const char *AVersion, std::function<bool(TQorConnection &)> ARun)
{
    TQorUpgradeStep s;
    s.Version = QLatin1String(AVersion);
    // Parts stays empty, so no error rule applies here: the function reports failure by answering
    // false or by raising.
    s.Run = std::move(ARun);
    return s;
}

// A step whose script is followed by the voucher numbering of company 1, when that company
// exists (a company that has its numbering keeps it).
TQorUpgradeStep numberingStep(const char *AVersion)
{
    // The text is fetched now and captured by value, since the function runs long after this one
    // has returned.
    const QString script = SchemaScript(QStringLiteral("upgrade/%1.sql").arg(QLatin1String(AVersion)));
    return repairStep(AVersion, [script](TQorConnection &c) {
        // An error in the script or the numbering leaves the function as an exception, so reaching
        // the end means success. The count keeps numbering from being created for a company that
        // is not there.
        RunUpgradeScript(c, script);
        if (GetRecordCount(c, QStringLiteral("tblcompany"), QStringLiteral("WHERE ID=1")) > 0)
            CreateCompanyNumbering(c, 1);
        return true;
    });
}

// The full rights of the administrators' group on commands it has no row for; these versions'
// rights table lacks some of the columns it names, so its failure is ignored.
TQorUpgradePart seedAdministratorRights()
{
    return {GetSeedGroupRightsSQL(), uoeIgnore};
}

// Several scripts are listed in more than one step (menu-136-137, journaldetails, menu-156). A
// database old enough meets them twice in one upgrade, so such a script must stand being run again
// on its own result.
TQorUpgradeSteps buildSteps()
{
    TQorUpgradeSteps steps;
    TQorUpgradeStep first = step("1.0.0.0", {part("1.0.0.0-delete-menus", uoeRaise), part("menu-136-137", uoeRaise),
                                             part("1.0.0.0-journal", uoeRaise)});
    first.OnlyWhenEqual = true;
    first.DoneVersion = QStringLiteral("1.0.0.1");   // no step has it: the next run goes on at 1.0.0.2
    steps.push_back(first);
    // A failure in the first part is dropped together with the rest of that part, since a script
    // stops at its first failing statement; the three parts after it still run and must succeed.
    steps.push_back(step("1.0.0.2", {part("1.0.0.2-pre", uoeIgnore), part("1.0.0.2-carduser", uoeRaise),
                                     part("menu-136-137", uoeRaise), part("1.0.0.2-titles", uoeRaise)}));
    // The same script runs twice. The first pass may stop at an error, which is dropped; the
    // second starts from the top, asks the guards anew and must reach the end, or the error stops
    // the upgrade.
    steps.push_back(step("1.0.0.3", {part("1.0.0.3", uoeIgnore), part("1.0.0.3", uoeRaise)}));
    steps.push_back(step("1.0.0.4", {part("1.0.0.4", uoeIgnore), part("1.0.0.4", uoeRaise)}));
    // With uoeCatch a failing part makes the step answer false, so the upgrade stops at this
    // version without a message.
    steps.push_back(step("1.0.0.5", {part("1.0.0.5-menus", uoeCatch), part("1.0.0.5-tables", uoeCatch)}));
    steps.push_back(step("1.0.0.6", {part("1.0.0.6", uoeCatch)}));
    steps.push_back(step("1.0.0.7", {part("1.0.0.7", uoeCatch)}));
    steps.push_back(step("1.0.0.8", {part("1.0.0.8", uoeCatch)}));
    steps.push_back(step("1.0.0.9", {part("1.0.0.9-journal", uoeCatch), part("journaldetails", uoeCatch),
                                     part("1.0.0.9-journal-lines", uoeCatch), part("1.0.0.9", uoeCatch), part("1.0.0.9-columns", uoeIgnore)}));
    steps.push_back(step("1.0.1.0", {part("1.0.1.0-journal", uoeCatch), part("journaldetails", uoeCatch),
                                     part("1.0.1.0", uoeCatch)}));
    // Only the first and last parts may fail without stopping the step; the three between them
    // must all succeed.
    steps.push_back(step("1.1.1.0", {part("1.1.1.0-qtycount", uoeIgnore), part("1.1.1.0", uoeCatch),
                                     part("menu-156", uoeCatch), part("1.1.1.0-screens", uoeCatch),
                                     part("1.1.1.0-unit2", uoeIgnore)}));
    steps.push_back(step("1.1.1.1", {part("menu-156", uoeCatch)}));
    steps.push_back(repairStep("1.1.1.2", RepairGoodsCodes));
    // The rights come last, after the script that must succeed, so dropping their error loses
    // nothing else of the step.
    steps.push_back(step("1.1.1.3", {part("1.1.1.3", uoeRaise), seedAdministratorRights()}));
    steps.push_back(step("1.1.1.4", {part("1.1.1.4", uoeRaise), seedAdministratorRights()}));
    // Wrapped in a lambda because RepairStockData takes a second argument, which the step's
    // function type has no place for.
    steps.push_back(repairStep("1.1.1.5", [](TQorConnection &c) { return RepairStockData(c, 0); }));
    steps.push_back(step("1.1.1.7", {part("1.1.1.7", uoeCatch)}));
    steps.push_back(step("1.1.1.8", {part("1.1.1.8", uoeRaise)}));
    steps.push_back(step("1.1.1.9", {part("1.1.1.9", uoeRaise)}));
    steps.push_back(step("1.1.2.0", {part("1.1.2.0", uoeRaise)}));
    steps.push_back(step("1.1.2.1", {part("1.1.2.1", uoeRaise)}));
    // Five scripts; the full sets of grid, menu and report rows are parts of their own, each run
    // after the script that empties its tables.
    steps.push_back(step("1.1.2.2", {part("1.1.2.2", uoeRaise), part("1.1.2.2-gridcolumns", uoeRaise),
                                     part("1.1.2.2-gridvisibility", uoeRaise), part("1.1.2.2-clear-menus", uoeRaise),
                                     part("1.1.2.2-commands", uoeRaise), part("1.1.2.2-panelcats", uoeRaise),
                                     part("1.1.2.2-clear-reports", uoeRaise), part("1.1.2.2-reports", uoeRaise),
                                     part("1.1.2.2-clear-panels", uoeRaise), part("1.1.2.2-panels", uoeRaise),
                                     part("1.1.2.2-settings", uoeRaise), part("1.1.2.2-gridcolumns-added", uoeRaise)}));
    steps.push_back(step("1.1.2.3", {part("1.1.2.3", uoeRaise)}));
    steps.push_back(step("1.1.2.4", {part("1.1.2.4", uoeRaise)}));
    steps.push_back(step("1.1.2.5", {part("1.1.2.5", uoeRaise)}));
    steps.push_back(step("1.1.2.6", {part("1.1.2.6", uoeRaise)}));
    steps.push_back(repairStep("1.1.2.7", RepairInventoryUnits));
    steps.push_back(step("1.1.2.8", {part("1.1.2.8", uoeRaise)}));
    steps.push_back(step("1.1.2.9", {part("1.1.2.9", uoeRaise)}));
    steps.push_back(numberingStep("1.1.3.0"));
    steps.push_back(numberingStep("1.1.3.1"));
    steps.push_back(step("1.1.3.2", {part("1.1.3.2", uoeRaise)}));
    steps.push_back(step("1.1.3.3", {part("1.1.3.3", uoeRaise)}));
    steps.push_back(step("1.1.3.4", {part("1.1.3.4", uoeRaise)}));
    steps.push_back(step("1.1.3.5", {part("1.1.3.5", uoeCatch)}));
    steps.push_back(step("1.1.3.6", {part("1.1.3.6", uoeCatch)}));
    AppendLaterUpgradeSteps(steps);
    return steps;
}

} // namespace

// Turns a bare name into a script path: menu-156 is read from upgrade/menu-156.sql. The part keeps
// the text, not the name.
TQorUpgradePart UpgradeScriptPart(const QString &AName, TQorUpgradeOnError AOnError)
{
    return {SchemaScript(QStringLiteral("upgrade/%1.sql").arg(AName)), AOnError};
}

// Run is left unset, which is what makes the parts take effect. OnlyWhenEqual and DoneVersion keep
// their defaults, and a caller that needs others sets them on the result.
TQorUpgradeStep UpgradeScriptStep(const QString &AVersion, std::vector<TQorUpgradePart> AParts)
{
    TQorUpgradeStep s;
    s.Version = AVersion;
    s.Parts = std::move(AParts);
    return s;
}

const TQorUpgradeSteps &QorUpgradeSteps()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TQorUpgradeSteps steps = buildSteps();
    return steps;
}
