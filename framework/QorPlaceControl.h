#pragma once
// Places a control of a card at x, y with the size w x h inside its page, as the card's design
// gives it, under the name the card's code and tests know it by.
#include <QString>

template <typename Control>
Control *PlaceControl(Control *AControl, const char *AName, int x, int y, int w, int h)
{
    AControl->setObjectName(QString::fromLatin1(AName));
    AControl->setGeometry(x, y, w, h);
    return AControl;
}
