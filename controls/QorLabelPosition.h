#pragma once
// Where a control's caption label sits beside it. Shared by the memo, the picture control, the
// check-list edit and the edits.
#include <QPoint>
#include <QRect>
#include <QSize>

enum TLabelPosition : int {
    lpLeftTop = 0,
    lpLeftCenter,
    lpLeftBottom,
    lpTopLeft,
    lpBottomLeft,
    lpLeftTopLeft,
    lpLeftCenterLeft,
    lpLeftBottomLeft,
    lpTopCenter,
    lpBottomCenter,
    lpRightTop,
    lpRightCenter,
    lpRighBottom, // spelled so: the name is part of the vocabulary
    lpTopRight,
    lpBottomRight,
};

// The label's top-left corner for a control at AControl, a label of size ALabel whose caption
// measures ACaptionWidth, and AMargin pixels between them. Positions left of the control use the
// caption's width; the others the label's.
QPoint LabelTopLeft(TLabelPosition APosition, const QRect &AControl, const QSize &ALabel, int ACaptionWidth,
                    int AMargin);
