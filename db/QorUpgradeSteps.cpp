#include "db/QorSchema.h"
#include "db/QorUpgrade.h"

namespace {

// A part that runs the script of the schema folder "upgrade/<name>.sql".
TQorUpgradePart part(const char *AName, TQorUpgradeOnError AOnError)
{
    return {SchemaScript(QStringLiteral("upgrade/%1.sql").arg(QLatin1String(AName))), AOnError};
}

TQorUpgradeStep step(const char *AVersion, std::vector<TQorUpgradePart> AParts)
{
    TQorUpgradeStep s;
    s.Version = QLatin1String(AVersion);
    s.Parts = std::move(AParts);
    return s;
}

TQorUpgradeSteps buildSteps()
{
    TQorUpgradeSteps steps;
    TQorUpgradeStep first = step("1.0.0.0", {part("1.0.0.0-delete-menus", uoeRaise), part("menu-136-137", uoeRaise),
                                             part("1.0.0.0-journal", uoeRaise)});
    first.OnlyWhenEqual = true;
    steps.push_back(first);
    steps.push_back(step("1.0.0.2", {part("1.0.0.2-pre", uoeIgnore), part("1.0.0.2-carduser", uoeRaise),
                                     part("menu-136-137", uoeRaise), part("1.0.0.2-titles", uoeRaise)}));
    steps.push_back(step("1.0.0.3", {part("1.0.0.3", uoeIgnore), part("1.0.0.3", uoeRaise)}));
    steps.push_back(step("1.0.0.4", {part("1.0.0.4", uoeIgnore), part("1.0.0.4", uoeRaise)}));
    steps.push_back(step("1.0.0.5", {part("1.0.0.5-menus", uoeCatch), part("1.0.0.5-tables", uoeCatch)}));
    steps.push_back(step("1.0.0.6", {part("1.0.0.6", uoeCatch)}));
    steps.push_back(step("1.0.0.7", {part("1.0.0.7", uoeCatch)}));
    steps.push_back(step("1.0.0.8", {part("1.0.0.8", uoeCatch)}));
    steps.push_back(step("1.0.0.9", {part("1.0.0.9-journal", uoeCatch), part("journaldetails", uoeCatch),
                                     part("1.0.0.9", uoeCatch), part("1.0.0.9-columns", uoeIgnore)}));
    steps.push_back(step("1.0.1.0", {part("1.0.1.0-journal", uoeCatch), part("journaldetails", uoeCatch),
                                     part("1.0.1.0", uoeCatch)}));
    steps.push_back(step("1.1.1.0", {part("1.1.1.0-qtycount", uoeIgnore), part("1.1.1.0", uoeCatch),
                                     part("menu-156", uoeCatch), part("1.1.1.0-screens", uoeCatch),
                                     part("1.1.1.0-unit2", uoeIgnore)}));
    steps.push_back(step("1.1.1.1", {part("menu-156", uoeCatch)}));
    return steps;
}

} // namespace

const TQorUpgradeSteps &QorUpgradeSteps()
{
    static const TQorUpgradeSteps steps = buildSteps();
    return steps;
}
