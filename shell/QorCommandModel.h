#pragma once
// The command model as the main window reads it: the modules, panel categories and panels of the
// company database, joined to the commands the user's groups may reach, turned into one tree per
// category (the navigation of the main window), and the command search over the same tables.
//
// Nothing here touches a widget: the main window draws what these functions give.
#include "db/QorTypes.h"

#include <QString>

#include <vector>

namespace dac {
class DataSet;
}

// The SELECT of the navigation for the groups of AGroupIDList (a comma list of IDs): every active
// panel of an active category of an active module, with the command of the panel when the groups
// have it in their menus (MENU = 1). The list passes SqlIdList first.
QString MenuPanelsSQL(const QString &AGroupIDList);
// The SELECT of the command search: the active panels whose active command the groups have a
// rights row for (the menu flag plays no part), ordered by the command's description.
QString CommandSearchSQL(const QString &AGroupIDList);
// The panels of command ACommandID that the groups have a rights row for, with the command type.
QString CommandByNumberSQL(int ACommandID, const QString &AGroupIDList);

// One node of a command tree: its text (the panel's name), its record, and the nodes under it in
// the order of the rows.
struct TQorMenuNode
{
    QString Text;
    TQorCommandInfo Info;
    std::vector<TQorMenuNode> Children;

    bool IsFolder() const { return Info.COMMAND_ID == 0; }
};

// A panel category: one page of a module's navigation with its own tree. ImageIndex is -1 when the
// category has no image.
struct TQorMenuCategory
{
    int ID = 0;
    QString Name;
    int ImageIndex = -1;
    std::vector<TQorMenuNode> Roots;
};

// A module: one tool panel of the main window, its categories in the order of the rows.
struct TQorMenuModule
{
    int ID = 0;
    QString Name;
    int ImageIndex = -1;
    std::vector<TQorMenuCategory> Categories;
};

// Builds the modules from the rows of MenuPanelsSQL, in the order the rows give them. A panel
// whose command the join did not find (the groups lack it in their menus) is left out; a panel
// whose parent is not a node of the same category gives no node, and neither do the panels under
// it. Rows of one module or category need not be next to each other, and a child may come before
// its parent. Empty folders are pruned from every tree.
std::vector<TQorMenuModule> BuildMenuModules(dac::DataSet &ARows);

// Deletes, from the leaves up, every folder that holds no command, so that a folder holding only
// such folders goes too. Answers the number of nodes deleted.
int PruneEmptyFolders(std::vector<TQorMenuNode> &ANodes);

// One entry of the command search: the command's description and its record.
struct TQorCommandSearchItem
{
    QString Text;
    TQorCommandInfo Info;
};

// The rows of CommandSearchSQL whose command description contains AText, compared in lower case
// (every row when AText is empty), in the order of the rows; a command on several panels is
// listed once, with its first row.
std::vector<TQorCommandSearchItem> MatchCommandSearch(dac::DataSet &ARows, const QString &AText);

// The most entries the search list shows at once.
inline constexpr int CommandSearchDropDownRows = 25;
