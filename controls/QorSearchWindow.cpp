/*
 * Turns the inherited search list into its drop-down form in the constructor alone, by changing
 * widgets and settings the base class has already made, and opens one help address shared by all
 * these windows.
 */
#include "controls/QorSearchWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TfrmQorSearchWindow::TfrmQorSearchWindow(QWidget *AParent)
    : TfrmQorListBoxSeach(AParent)
{
    setWindowTitle(QStringLiteral("Search Window"));
    QPalette strip = pnAds->palette();
    strip.setColor(QPalette::Window, palette().color(QPalette::Base));
    strip.setColor(QPalette::WindowText, Qt::black);
    pnAds->setPalette(strip);
    pnAds->setCursor(Qt::SizeAllCursor);
    ResizeMainColumn = true;
    ListFilterInfo().ShowHeaderRow = true;
    ListFilterInfo().BoundColumn = -1;
    // The header on cream.
    lstData->header()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #FFFBF0; }"));
    pnBottom->hide();
    AutoResizeHeight = true;
    SetRowColors(QColor(), QColor(0xF7, 0xF7, 0xF7));
    mnSetting->setVisible(false);
    mnPrintPreview->setVisible(false);
    mnPrint->setVisible(false);
    // The strip moves under the tree.
    FTextLayout->addWidget(pnAds);
}

QUrl &TfrmQorSearchWindow::HelpPage()
{
    // Handed out by reference: the program sets the page by assigning to HelpPage(), and until
    // then it is empty.
    static QUrl page;
    return page;
}

void TfrmQorSearchWindow::DoActionHelp()
{
    if (MenuItemCancelled(mnHelp))
        return;
    // An empty address is not valid, so nothing opens; other schemes, such as file:, are not
    // passed to the desktop.
    if (HelpPage().isValid() && (HelpPage().scheme() == QLatin1String("https") || HelpPage().scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(HelpPage());
}
