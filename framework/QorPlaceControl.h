#pragma once
// How the cards lay out their controls: pages of tabs filling the card's client area, and
// controls placed at x, y with the size w x h inside their page, as the card's design gives them,
// under the names the card's code and tests know them by.
#include <QString>

class QTabWidget;
class QWidget;

template <typename Control>
Control *PlaceControl(Control *AControl, const char *AName, int x, int y, int w, int h)
{
    AControl->setObjectName(QString::fromLatin1(AName));
    AControl->setGeometry(x, y, w, h);
    return AControl;
}

// A tab widget filling the client area, with a margin of 8 pixels on three sides.
QTabWidget *AddCardTabs(QWidget *AClientArea, const char *AName);
// A new page of the tabs, last.
QWidget *AddTabPage(QTabWidget *ATabs, const char *AName, const QString &ACaption);
