#pragma once
// The widgets of the navigation: per module a navigation bar (one page per panel category), per
// category a read-only tree whose nodes carry their command record.
#include "shell/QorCommandModel.h"

#include <QTreeWidgetItem>

#include <functional>

class QToolBox;
class QTreeWidget;
class QWidget;

// A node of a command tree with its record.
class TQorCommandNode : public QTreeWidgetItem
{
public:
    explicit TQorCommandNode(const TQorMenuNode &ANode);
    TQorCommandInfo Info;
};

// Called with the record of a node the user chose.
using TQorCommandChosen = std::function<void(const TQorCommandInfo &ACommandInfo)>;

// A navigation bar for the module: its categories as pages, the category built last at the top
// and current. AOnChosen runs for a node opened (Enter, Space or a double click; a click selects).
QToolBox *CreateNavBar(const TQorMenuModule &AModule, const TQorCommandChosen &AOnChosen, QWidget *AParent);

// The tree of a category: read-only, hot tracking, font size 10.
QTreeWidget *CreateCommandTree(const TQorMenuCategory &ACategory, const TQorCommandChosen &AOnChosen,
                               QWidget *AParent);

// The tree on the current page of a navigation bar; null when it has none.
QTreeWidget *CurrentCommandTree(const QToolBox *ANavBar);

// The last node of the tree, in tree order, whose record's ID is APanelID; null when none.
TQorCommandNode *FindNodeByID(QTreeWidget *ATree, int APanelID);
