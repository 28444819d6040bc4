#include "shell/QorCommandTreeView.h"

#include "platform/ui/ProgramImages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Space on the tree opens its current node, as Enter does.
class TSpaceOpens : public QObject
{
public:
    TSpaceOpens(QObject *AParent, std::function<void()> AOpen) : QObject(AParent), FOpen(std::move(AOpen)) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Space
            && static_cast<QKeyEvent *>(AEvent)->modifiers() == Qt::NoModifier) {
            FOpen();
            return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOpen;
};

void addNodes(QTreeWidgetItem *AParent, const std::vector<TQorMenuNode> &ANodes)
{
    for (const TQorMenuNode &n : ANodes) {
        auto *node = new TQorCommandNode(n);
        AParent->addChild(node);
        addNodes(node, n.Children);
    }
}

} // namespace

TQorCommandNode::TQorCommandNode(const TQorMenuNode &ANode) : QTreeWidgetItem(QStringList{ANode.Text}), Info(ANode.Info)
{
    // The whole name, for a panel too narrow to show it, and what the command does.
    QString tip = ANode.Text;
    if (!Info.DESCRIPTION.isEmpty() && Info.DESCRIPTION.compare(ANode.Text, Qt::CaseInsensitive) != 0)
        tip += u'\n' + Info.DESCRIPTION;
    setToolTip(0, tip);
    setIcon(0, ui::ProgramImage(Info.IMAGELIST_INDEX));
}

QTreeWidget *CreateCommandTree(const TQorMenuCategory &ACategory, const TQorCommandChosen &AOnChosen, QWidget *AParent)
{
    auto *tree = new QTreeWidget(AParent);
    tree->setObjectName(QStringLiteral("tvPanel%1").arg(ACategory.ID));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setMouseTracking(true);
    tree->setAttribute(Qt::WA_Hover);
    QFont font = tree->font();
    font.setPointSize(10);
    tree->setFont(font);
    for (const TQorMenuNode &n : ACategory.Roots) {
        auto *node = new TQorCommandNode(n);
        tree->addTopLevelItem(node);
        addNodes(node, n.Children);
    }
    if (AOnChosen) {
        // A click selects; Enter, Space or a double click opens.
        const auto open = [AOnChosen](QTreeWidgetItem *item) {
            if (!item)
                return;
            // The record is copied: the command may rebuild the trees.
            const TQorCommandInfo info = static_cast<TQorCommandNode *>(item)->Info;
            if (info.COMMAND_ID > 0)
                AOnChosen(info);
        };
        QObject::connect(tree, &QTreeWidget::itemActivated, tree, [open](QTreeWidgetItem *item, int) { open(item); });
        tree->installEventFilter(new TSpaceOpens(tree, [tree, open] { open(tree->currentItem()); }));
    }
    return tree;
}

QToolBox *CreateNavBar(const TQorMenuModule &AModule, const TQorCommandChosen &AOnChosen, QWidget *AParent)
{
    auto *bar = new QToolBox(AParent);
    bar->setObjectName(QStringLiteral("AdvNavBar%1").arg(AModule.ID));
    // The rows come from the last category to the first: each page goes on top, so the pages read
    // in the categories' order and the one built last is current.
    for (const TQorMenuCategory &c : AModule.Categories) {
        QTreeWidget *tree = CreateCommandTree(c, AOnChosen, bar);
        bar->insertItem(0, tree, ui::ProgramImage(c.ImageIndex), c.Name);
    }
    if (bar->count() > 0)
        bar->setCurrentIndex(0);
    return bar;
}

QTreeWidget *CurrentCommandTree(const QToolBox *ANavBar)
{
    return ANavBar ? qobject_cast<QTreeWidget *>(ANavBar->currentWidget()) : nullptr;
}

TQorCommandNode *FindNodeByID(QTreeWidget *ATree, int APanelID)
{
    TQorCommandNode *found = nullptr;
    if (!ATree)
        return nullptr;
    for (QTreeWidgetItemIterator it(ATree); *it; ++it) {
        auto *node = static_cast<TQorCommandNode *>(*it);
        if (node->Info.ID == APanelID)
            found = node;
    }
    return found;
}
