/*
 * Writes the SELECTs of the navigation and the command search and turns their rows into trees and
 * search entries. The rows of MenuPanelsSQL go to BuildMenuModules and those of CommandSearchSQL
 * to MatchCommandSearch; the readers find columns by name, so an alias must change on both sides
 * at once. BuildMenuModules first sorts the rows into modules and categories, then lets buildTree
 * link the panels by PARENT_ID and PruneEmptyFolders clear what is left empty. The group list
 * passes through SqlIdList before it enters a statement.
 */
#include "shell/QorCommandModel.h"

#include "platform/dac/DataSet.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QHash>
#include <QSet>

namespace {

// The order fixes the placeholders of the patterns: %0 is tblmodule, %1 tblpanelcat, %2 tblpanel
// and %3 tblcommands. formatOverTables appends the group list as %4.
const QVariantList &commandTables()
{
    static const QVariantList tables{QStringLiteral("tblmodule"), QStringLiteral("tblpanelcat"),
                                     QStringLiteral("tblpanel"), QStringLiteral("tblcommands")};
    return tables;
}

QString formatOverTables(const QString &APattern, const QString &AGroupIDList)
{
    // A copy, so that appending the group list leaves the shared static list unchanged.
    QVariantList args = commandTables();
    args << SqlIdList(AGroupIDList);
    return Format(APattern, args);
}

// The part both statements share after their joined command table: the join condition, the
// filter and what follows it.
const QString kJoinTail = QStringLiteral(" %3:s ") + QStringLiteral("on (%2:s.COMMAND_ID = %3:s.ID) ");
// Tests the module, category and panel but not the command; CommandSearchSQL adds that test
// itself. In SQL a NULL INACTIVE fails the comparison, so such a row is dropped as well.
const QString kActiveFilter = QStringLiteral("where %0:s.INACTIVE <> 1 AND %1:s.INACTIVE <> 1 AND %2:s.INACTIVE <> 1 ");

int intOrDefault(const QVariant &AValue, int ADefault)
{
    // Only a null or invalid value gives the default; a stored 0 or -1 is kept.
    return AValue.isNull() || !AValue.isValid() ? ADefault : AValue.toInt();
}

// One accepted row of the navigation, kept until its category's tree is built.
struct TPanelRow
{
    QString Text;
    TQorCommandInfo Info;
};

struct TCategoryRows
{
    TQorMenuCategory Category;
    std::vector<TPanelRow> Rows;
};

struct TModuleRows
{
    TQorMenuModule Module;
    std::vector<TCategoryRows> Categories;
    // Maps a category ID to its position in Categories. A position stays right when the vector
    // grows, where a pointer would not.
    QHash<int, int> CategoryIndex;
};

// Hangs under AParent every row whose PARENT_ID is AParentID, then their own children. A panel
// reached twice (a cycle of parents) is taken once.
void attachChildren(std::vector<TQorMenuNode> &AInto, int AParentID, const std::vector<TPanelRow> &ARows,
                    const QHash<int, QList<int>> &AByParent, QSet<int> &AUsed)
{
    const auto it = AByParent.constFind(AParentID);
    if (it == AByParent.constEnd())
        return;
    for (int rowIndex : *it) {
        const TPanelRow &row = ARows[size_t(rowIndex)];
        if (AUsed.contains(row.Info.ID))
            continue;
        // Marked before the descent, so the same ID met again further down is not entered a second
        // time.
        AUsed.insert(row.Info.ID);
        TQorMenuNode node{row.Text, row.Info, {}};
        attachChildren(node.Children, row.Info.ID, ARows, AByParent, AUsed);
        AInto.push_back(std::move(node));
    }
}

std::vector<TQorMenuNode> buildTree(const std::vector<TPanelRow> &ARows)
{
    QHash<int, QList<int>> byParent;
    QList<int> roots;
    for (int i = 0; i < int(ARows.size()); ++i) {
        // A null PARENT_ID was read as 0 and so makes a root. With panels 5 (parent 0), 7 (parent
        // 5) and 9 (parent 4), 5 is a root and 7 its child; 9 waits under key 4 and is not visited
        // if the category has no panel 4.
        if (ARows[size_t(i)].Info.PARENT_ID <= 0)
            roots << i;
        else
            byParent[ARows[size_t(i)].Info.PARENT_ID] << i;
    }
    std::vector<TQorMenuNode> tree;
    // One set for all roots of the category, so a panel placed under one root is not placed under
    // another.
    QSet<int> used;
    for (int rowIndex : roots) {
        const TPanelRow &row = ARows[size_t(rowIndex)];
        used.insert(row.Info.ID);
        TQorMenuNode node{row.Text, row.Info, {}};
        attachChildren(node.Children, row.Info.ID, ARows, byParent, used);
        tree.push_back(std::move(node));
    }
    return tree;
}

} // namespace

QString MenuPanelsSQL(const QString &AGroupIDList)
{
    // The subselect takes the name tblcommands from kJoinTail, so the outer columns read only the
    // commands the groups have. DISTINCT keeps a command held by two groups from doubling its
    // panels. The left join keeps panels without a command, and PNCOMMAND_ID preserves the panel's
    // own number so that a folder can be told from a command that was not found.
    static const QString pattern =
        QStringLiteral(
            "select %2:s.COMMAND_ID AS PNCOMMAND_ID, %0:s.NAME AS MNAME, %1:s.NAME, %1:s.IMAGELIST_INDEX, "
            "%2:s.IMAGELIST_INDEX AS PIMAGELIST_INDEX, %2:s.PANELCAT_ID, %2:s.ID, %2:s.NAME, %2:s.DESCRIPTION, "
            "%3:s.ID AS COMMAND_ID, %3:s.COMMANDTYPE_ID, %1:s.MODULE_ID, %2:s.PARENT_ID from %2:s inner join %1:s on "
            "(%2:s.PANELCAT_ID = %1:s.ID) inner join %0:s on (%1:s.MODULE_ID = %0:s.ID) left join ")
        + QStringLiteral("(SELECT DISTINCT c.* FROM tblcommands c INNER JOIN \r\n  tblgroupfunction gf\r\n  ON "
                         "c.ID=gf.COMMAND_ID\r\nWHERE\r\n  gf.GROUP_ID IN (%4:s) AND gf.MENU=1)")
        + kJoinTail + kActiveFilter
        + QStringLiteral("order by %0:s.Index,%2:s.PANELCAT_ID DESC, %1:s.Index DESC, %2:s.PARENT_ID, %2:s.Index");
    return formatOverTables(pattern, AGroupIDList);
}

QString CommandSearchSQL(const QString &AGroupIDList)
{
    // The inner join drops panels without a reachable command, folders included. The command's
    // description needs the alias CDESCRIPTION because the panel's DESCRIPTION is selected too.
    static const QString pattern =
        QStringLiteral(
            "select %0:s.NAME AS MNAME, %1:s.NAME, %1:s.IMAGELIST_INDEX, %2:s.IMAGELIST_INDEX AS PIMAGELIST_INDEX, "
            "%2:s.PANELCAT_ID, %2:s.ID, %2:s.NAME, %2:s.DESCRIPTION, %2:s.COMMAND_ID, %3:s.COMMANDTYPE_ID, "
            "%1:s.MODULE_ID, %2:s.PARENT_ID, %3:s.DESCRIPTION AS CDESCRIPTION from %2:s inner join %1:s on "
            "(%2:s.PANELCAT_ID = %1:s.ID) inner join %0:s on (%1:s.MODULE_ID = %0:s.ID) inner join ")
        + QStringLiteral("(SELECT DISTINCT c.* FROM tblcommands c INNER JOIN \r\n  tblgroupfunction gf\r\n  ON "
                         "c.ID=gf.COMMAND_ID\r\nWHERE\r\n  gf.GROUP_ID IN (%4:s))")
        + kJoinTail + kActiveFilter + QStringLiteral("AND %3:s.INACTIVE <> 1 AND %3:s.ID IS NOT NULL ")
        + QStringLiteral("order by %3:s.DESCRIPTION");
    return formatOverTables(pattern, AGroupIDList);
}

QString CommandByNumberSQL(int ACommandID, const QString &AGroupIDList)
{
    // This pattern takes its arguments in order, not by index. There is no DISTINCT, so a panel
    // comes once for each matching rights row of the groups.
    return Format(QStringLiteral("SELECT pn.*\r\n     , gf.*\r\n     , cm.COMMANDTYPE_ID\r\nFROM\r\n  tblpanel pn\r\n"
                                 "INNER JOIN tblgroupfunction gf\r\nON pn.COMMAND_ID = gf.COMMAND_ID\r\n"
                                 "INNER JOIN tblcommands cm\r\nON pn.COMMAND_ID = cm.ID\r\nWHERE\r\n"
                                 "  pn.COMMAND_ID=%d AND gf.GROUP_ID IN (%s);"),
                  {ACommandID, SqlIdList(AGroupIDList)});
}

std::vector<TQorMenuModule> BuildMenuModules(dac::DataSet &ARows)
{
    std::vector<TModuleRows> modules;
    // Maps a module ID to its position in modules, which lets scattered rows of one module find
    // the same entry.
    QHash<int, int> moduleIndex;
    const int fPanelCommand = ARows.FindFieldIndex(QStringLiteral("PNCOMMAND_ID"));
    const int fModuleName = ARows.FindFieldIndex(QStringLiteral("MNAME"));
    const int fCategoryName = ARows.FindFieldIndex(QStringLiteral("NAME"));
    const int fCategoryImage = ARows.FindFieldIndex(QStringLiteral("IMAGELIST_INDEX"));
    const int fPanelImage = ARows.FindFieldIndex(QStringLiteral("PIMAGELIST_INDEX"));
    const int fCategory = ARows.FindFieldIndex(QStringLiteral("PANELCAT_ID"));
    const int fPanel = ARows.FindFieldIndex(QStringLiteral("ID"));
    // The SELECT has two columns called NAME, the category's first and the panel's second, and the
    // second is looked up as NAME_1. Swapping them in the statement would swap the texts here.
    const int fPanelName = ARows.FindFieldIndex(QStringLiteral("NAME_1"));
    const int fDescription = ARows.FindFieldIndex(QStringLiteral("DESCRIPTION"));
    const int fCommand = ARows.FindFieldIndex(QStringLiteral("COMMAND_ID"));
    const int fCommandType = ARows.FindFieldIndex(QStringLiteral("COMMANDTYPE_ID"));
    const int fModule = ARows.FindFieldIndex(QStringLiteral("MODULE_ID"));
    const int fParent = ARows.FindFieldIndex(QStringLiteral("PARENT_ID"));

    for (int r = 0; r < ARows.RecordCount(); ++r) {
        auto cell = [&](int col) { return ARows.Cell(r, col); };
        // A panel with a command the groups do not have in their menus.
        if (!cell(fPanelCommand).isNull() && cell(fCommand).isNull())
            continue;
        // What remains is a folder, whose own command is null, or a panel whose command was found.
        const int moduleID = cell(fModule).toInt();
        auto mod = moduleIndex.constFind(moduleID);
        if (mod == moduleIndex.constEnd()) {
            TModuleRows m;
            m.Module.ID = moduleID;
            m.Module.Name = cell(fModuleName).toString();
            // A module has no image column of its own in the rows; it takes the category image of
            // its first accepted row.
            m.Module.ImageIndex = intOrDefault(cell(fCategoryImage), -1);
            modules.push_back(std::move(m));
            mod = moduleIndex.insert(moduleID, int(modules.size()) - 1);
        }
        // Taken only after a possible push_back, which may move the elements and leave an earlier
        // reference dangling.
        TModuleRows &module = modules[size_t(*mod)];
        const int categoryID = cell(fCategory).toInt();
        auto cat = module.CategoryIndex.constFind(categoryID);
        if (cat == module.CategoryIndex.constEnd()) {
            TCategoryRows c;
            c.Category.ID = categoryID;
            c.Category.Name = cell(fCategoryName).toString();
            c.Category.ImageIndex = intOrDefault(cell(fCategoryImage), -1);
            module.Categories.push_back(std::move(c));
            cat = module.CategoryIndex.insert(categoryID, int(module.Categories.size()) - 1);
        }
        TPanelRow row;
        row.Text = cell(fPanelName).toString();
        row.Info.ID = cell(fPanel).toInt();
        row.Info.PARENT_ID = cell(fParent).toInt();
        row.Info.DESCRIPTION = cell(fDescription).toString();
        // A folder skips this and keeps the initial COMMAND_ID, which IsFolder later compares with
        // 0.
        if (!cell(fCommand).isNull()) {
            row.Info.COMMAND_ID = cell(fCommand).toInt();
            row.Info.COMMANDTYPE_ID = cell(fCommandType).toInt();
        }
        // The panel's image wins, then the category's, then 0: a null panel image in a category
        // with image 7 gives 7. A stored -1 is not null, so it stops the search and leaves
        // IMAGELIST_INDEX at its initial value.
        const int image = intOrDefault(cell(fPanelImage), intOrDefault(cell(fCategoryImage), 0));
        if (image >= 0)
            row.Info.IMAGELIST_INDEX = image;
        module.Categories[size_t(*cat)].Rows.push_back(std::move(row));
    }

    std::vector<TQorMenuModule> result;
    result.reserve(modules.size());
    for (TModuleRows &m : modules) {
        for (TCategoryRows &c : m.Categories) {
            // Trees are built only when all rows are in, because a parent may arrive after its
            // child.
            c.Category.Roots = buildTree(c.Rows);
            PruneEmptyFolders(c.Category.Roots);
            m.Module.Categories.push_back(std::move(c.Category));
        }
        result.push_back(std::move(m.Module));
    }
    return result;
}

int PruneEmptyFolders(std::vector<TQorMenuNode> &ANodes)
{
    int deleted = 0;
    // Walks from the back: erase returns the position after the removed node, and the next step
    // down lands on the neighbour not yet visited.
    for (auto it = ANodes.end(); it != ANodes.begin();) {
        --it;
        // Children go first, so the test below sees what is left of them. For folder A holding
        // only the empty folder B, B is erased, then A, and the answer is 2.
        deleted += PruneEmptyFolders(it->Children);
        if (it->Children.empty() && it->IsFolder()) {
            it = ANodes.erase(it);
            ++deleted;
        }
    }
    return deleted;
}

std::vector<TQorCommandSearchItem> MatchCommandSearch(dac::DataSet &ARows, const QString &AText)
{
    const QString wanted = AText.toLower();
    const int fDescription = ARows.FindFieldIndex(QStringLiteral("CDESCRIPTION"));
    const int fCommand = ARows.FindFieldIndex(QStringLiteral("COMMAND_ID"));
    const int fCommandType = ARows.FindFieldIndex(QStringLiteral("COMMANDTYPE_ID"));
    const int fParent = ARows.FindFieldIndex(QStringLiteral("PARENT_ID"));
    const int fPanelImage = ARows.FindFieldIndex(QStringLiteral("PIMAGELIST_INDEX"));
    const int fCategoryImage = ARows.FindFieldIndex(QStringLiteral("IMAGELIST_INDEX"));
    std::vector<TQorCommandSearchItem> items;
    // A command placed on several panels is one command to the user: it is listed once.
    QSet<int> listed;
    for (int r = 0; r < ARows.RecordCount(); ++r) {
        const QString description = ARows.Cell(r, fDescription).toString();
        // Tested before the command is noted as listed, so a row that does not match leaves no
        // trace.
        if (!wanted.isEmpty() && !description.toLower().contains(wanted))
            continue;
        if (listed.contains(ARows.Cell(r, fCommand).toInt()))
            continue;
        listed.insert(ARows.Cell(r, fCommand).toInt());
        TQorCommandSearchItem item;
        item.Text = description;
        // ID gets the command number here, not the panel's ID as in BuildMenuModules, since an
        // entry stands for the command and not for one place in the tree.
        item.Info.ID = item.Info.COMMAND_ID = ARows.Cell(r, fCommand).toInt();
        item.Info.COMMANDTYPE_ID = ARows.Cell(r, fCommandType).toInt();
        item.Info.PARENT_ID = ARows.Cell(r, fParent).toInt();
        // The same fallback as in BuildMenuModules, except that a stored negative index is passed
        // on.
        item.Info.IMAGELIST_INDEX =
            intOrDefault(ARows.Cell(r, fPanelImage), intOrDefault(ARows.Cell(r, fCategoryImage), 0));
        items.push_back(std::move(item));
    }
    return items;
}
