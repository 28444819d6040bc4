// The main window's navigation for the administrator of a template database brought through the
// structure upgrades, with every command in his menus: the time of the one query, of building
// the trees from its rows, and of the whole rebuild with the widgets (tool panels, navigation
// bars, trees). Needs the server of scripts/db-server (source DIR/env first).
#include "db/QorDBInfo.h"
#include "db/QorDbMessages.h"
#include "db/QorSchema.h"
#include "db/QorUpgrade.h"
#include "platform/core/ProcessSetup.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorCommandModel.h"
#include "shell/QorMainForm.h"
#include "support/TestServer.h"
#include "support/TemplateDatabase.h"
#include "util/QorTextParts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

// Nanoseconds divided by 1e6 keep the fraction of a millisecond: 1,250,000 ns gives 1.25, where
// whole milliseconds would give 1.
double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The list is taken by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: 20 runs give index 10, the 11th smallest.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

void prepare(TQorConnection &cnn)
{
    LoadBaseSchema(cnn);
    // Set before the upgrade, so a message raised during it is answered with 0 and nothing is
    // shown.
    SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
    TQorDBInfo info;
    // The target is the version of the last step, so the list of steps must not be empty.
    if (ReadDBInfo(cnn, QorAppCode(), 0, info))
        UpgradeDatabase(cnn, info, QorUpgradeSteps(), QorUpgradeSteps().back().Version);
    std::unique_ptr<TQorQuery> hasMenu;
    cnn.Execute(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                               "AND TABLE_NAME = 'tblgroupfunction' AND COLUMN_NAME = 'MENU'"),
                nullptr, &hasMenu);
    // COUNT(*) returns one row even when nothing matches, so 0 here means the column is absent. It
    // has to exist before the INSERT below names it.
    if (hasMenu && hasMenu->Fields(0).AsInteger() == 0)
        cnn.ExecuteDirect(QStringLiteral("ALTER TABLE tblgroupfunction ADD COLUMN `MENU` TINYINT(1) DEFAULT 1"));
    // Adds only the commands group 28 has no row for; rows already there keep their VIEW and MENU
    // values.
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`)"
                                     " SELECT 28, c.ID, 1, 1 FROM tblcommands c"
                                     " WHERE c.ID NOT IN (SELECT COMMAND_ID FROM tblgroupfunction WHERE GROUP_ID = 28)"));
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    // Qt reads the platform name while the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString db = QStringLiteral("qor_bench_menus");
    TQorConnection cnn;
    qortest::SetConnectParams(cnn, qortest::AdminParams());
    cnn.Open();
    // The drop clears a database left by a run that stopped before its own drop at the end.
    cnn.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(db));
    cnn.Native().SelectDatabase(db);
    prepare(cnn);
    UserDetails.UserID = 1;
    // The same group that prepare() gives the commands to; the two numbers must change together.
    UserDetails.GroupIDs = {28};
    const QString groups = IntArrayToStr(UserDetails.GroupIDs, QStringLiteral(","));

    constexpr int kRuns = 20;
    QList<double> query, build, window;
    int rows = 0, modules = 0, categories = 0;
    {
        TfrmMain main;
        main.SetConnection(&cnn);
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<TQorQuery> result;
            cnn.Execute(MenuPanelsSQL(groups), nullptr, &result);
            query << ms(t);
            t.restart();
            const std::vector<TQorMenuModule> built = BuildMenuModules(*result);
            build << ms(t);
            // The counts are taken after the build time is recorded and before the restart below,
            // so they enter no figure. Resetting categories each run keeps it from adding up over
            // all 20.
            rows = result->RecordCount();
            modules = int(built.size());
            categories = 0;
            for (const TQorMenuModule &m : built)
                categories += int(m.Categories.size());
            t.restart();
            main.DoLoadPanels();
            // The previous panels go when control returns to the event loop; count their freeing.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window << ms(t);
        }
        // Detaches the form before the block's end destroys it; the connection stays open for the
        // final DROP.
        main.SetConnection(nullptr);
    }

    QTextStream out(stdout);
    out << "navigation of the full template: " << rows << " panel rows, " << modules << " modules, " << categories
        << " categories\n";
    out << "median of " << kRuns << " runs: query " << QString::number(median(query), 'f', 2) << " ms, trees from rows "
        << QString::number(median(build), 'f', 2) << " ms, whole rebuild with widgets "
        << QString::number(median(window), 'f', 2) << " ms\n";
    cnn.ExecuteDirect(QStringLiteral("DROP DATABASE %1").arg(db));
    return 0;
}
