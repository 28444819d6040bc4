// The program's pictures: every image index the template's menu rows name, every picture a bar
// button names and every menu item resolve to a picture of the theme; the tree, the pages, the
// module tabs, the document tabs and the menus show them after sign-in.
#include "MainWindowFixture.h"

#include "db/QorTypes.h"
#include "platform/ui/ProgramImages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace shelltest;

namespace {

// Whether the icon draws something at the size asked for (not only transparent pixels).
bool drawsSomething(const QIcon &icon, int size)
{
    if (icon.isNull())
        return false;
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

QString screenshotPath(const QString &name)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name);
}

class ProgramImagesTest : public MainWindowFixture
{
};

} // namespace

TEST_F(ProgramImagesTest, EveryIndexTheTemplateNamesResolvesToAPicture)
{
    QSet<int> used;
    for (const char *table : {"tblmodule", "tblpanelcat", "tblpanel", "tblcommands"}) {
        auto rows = Admin().Query(QStringLiteral("SELECT DISTINCT IMAGELIST_INDEX FROM %1 WHERE IMAGELIST_INDEX IS NOT NULL")
                                      .arg(QLatin1String(table)));
        for (rows->First(); !rows->Eof(); rows->Next())
            used.insert(rows->FieldByName(QStringLiteral("IMAGELIST_INDEX")).AsInteger());
    }
    ASSERT_FALSE(used.isEmpty());
    used.insert(39); // the command centres
    for (int index : std::as_const(used)) {
        EXPECT_TRUE(drawsSomething(ui::ProgramImage(index), 16)) << "index " << index;
        EXPECT_FALSE(ui::ProgramImages().image(index).isNull()) << "index " << index;
    }
}

TEST_F(ProgramImagesTest, EveryPictureABarButtonNamesResolvesAtItsSize)
{
    QStringList names;
    for (const auto &row : QorTypesDetail::CardButtonRows)
        names << row.image.toString();
    for (const auto &row : QorTypesDetail::InvoiceButtonRows)
        names << row.image.toString();
    names.removeAll(QString());
    ASSERT_EQ(names.size(), 18);
    for (const QString &name : std::as_const(names)) {
        EXPECT_TRUE(drawsSomething(ui::BarPicture(name), 32)) << name.toStdString();
        EXPECT_TRUE(drawsSomething(ui::BarPicture(name.toLower()), 32)) << name.toStdString();
    }
}

TEST_F(ProgramImagesTest, AnIndexOrNameWithoutAnEntryGivesNoPicture)
{
    for (int index : {-1, ui::ProgramImageHighIndex() + 1, 1000000})
        EXPECT_TRUE(ui::ProgramImage(index).isNull()) << index;
    EXPECT_TRUE(ui::BarPicture(u"").isNull());
    EXPECT_TRUE(ui::BarPicture(u"PRINT_32").isNull());
    EXPECT_EQ(ui::BarPictureIndex(u"KHONG_CO"), -1);
}

TEST_F(ProgramImagesTest, AfterSignInTheNavigationTabsAndMenusShowTheirPictures)
{
    signInAdministrator();
    main->resize(1200, 760);
    main->show();
    main->DoCreateMenus();
    QCoreApplication::processEvents();

    QTabWidget *modules = main->ToolPanels();
    ASSERT_GT(modules->count(), 0);
    int nodes = 0;
    for (int m = 0; m < modules->count(); ++m) {
        EXPECT_FALSE(modules->tabIcon(m).isNull()) << modules->tabText(m).toStdString();
        auto *bar = qobject_cast<QToolBox *>(modules->widget(m));
        ASSERT_NE(bar, nullptr);
        for (int c = 0; c < bar->count(); ++c) {
            EXPECT_FALSE(bar->itemIcon(c).isNull()) << bar->itemText(c).toStdString();
            auto *tree = qobject_cast<QTreeWidget *>(bar->widget(c));
            ASSERT_NE(tree, nullptr);
            for (QTreeWidgetItemIterator it(tree); *it; ++it, ++nodes)
                EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(0).toStdString();
        }
    }
    EXPECT_GT(nodes, 50);

    // The centres open as tabs with the centres' picture.
    auto *tabs = main->TabSet();
    ASSERT_GT(tabs->count(), 0);
    for (int t = 0; t < tabs->count(); ++t)
        EXPECT_EQ(tabs->tabIcon(t).cacheKey(), ui::ProgramImage(ui::imgCenters).cacheKey());

    // Every item of the fixed menus that does something has its picture.
    for (QAction *top : main->menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (QAction *item : top->menu()->actions()) {
            if (item->isSeparator() || item->menu() || !item->isEnabled())
                continue;
            EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
        }
    }

    // The groups' command opens its tab with the picture of its menu item.
    QAction *groups = main->MenuAction(QStringLiteral("Danh mục Nhóm && Thiết lập quyền"));
    ASSERT_NE(groups, nullptr);
    groups->trigger();
    QCoreApplication::processEvents();
    const int groupsTab = tabs->currentIndex();
    EXPECT_EQ(tabs->tabBar()->tabData(groupsTab).toInt(), 109);
    EXPECT_EQ(tabs->tabIcon(groupsTab).cacheKey(), ui::ProgramImage(ui::imgGroups).cacheKey());

    if (QTreeWidget *tree = qobject_cast<QTreeWidget *>(qobject_cast<QToolBox *>(modules->widget(0))->currentWidget()))
        tree->expandAll();
    modules->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->grab().save(screenshotPath(QStringLiteral("mainwindow-pictures.png"))));
}

// The pictures of the card and voucher bars, laid out as the bars show them (picture above the
// caption), for a look at how they read.
TEST_F(ProgramImagesTest, TheBarPicturesReadAsTheirButtons)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const auto addBar = [&](const auto &rows) {
        auto *bar = new QWidget(&window);
        auto *buttons = new QHBoxLayout(bar);
        for (const auto &row : rows) {
            auto *button = new QToolButton(bar);
            button->setText(row.caption.toString());
            button->setToolTip(row.hint.toString());
            button->setIcon(ui::BarPicture(row.image));
            button->setIconSize(QSize(32, 32));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setMinimumSize(72, 60);
            buttons->addWidget(button);
        }
        buttons->addStretch();
        layout->addWidget(bar);
    };
    addBar(QorTypesDetail::CardButtonRows);
    addBar(QorTypesDetail::InvoiceButtonRows);
    window.resize(1250, 170);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(screenshotPath(QStringLiteral("bar-pictures.png"))));
}
