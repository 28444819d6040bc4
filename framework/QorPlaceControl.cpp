/*
 * Builds the tab control and its pages; each widget gets a Qt parent, which frees it, so callers
 * hold plain pointers.
 */
#include "framework/QorPlaceControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

QTabWidget *AddCardTabs(QWidget *AClientArea, const char *AName)
{
    // The layout becomes the client area's own, so the area must not have one already.
    auto *layout = new QVBoxLayout(AClientArea);
    layout->setContentsMargins(8, 8, 8, 0);
    auto *tabs = new QTabWidget(AClientArea);
    tabs->setObjectName(QString::fromLatin1(AName));
    layout->addWidget(tabs);
    return tabs;
}

QWidget *AddTabPage(QTabWidget *ATabs, const char *AName, const QString &ACaption)
{
    auto *page = new QWidget(ATabs);
    page->setObjectName(QString::fromLatin1(AName));
    ATabs->addTab(page, ACaption);
    return page;
}
