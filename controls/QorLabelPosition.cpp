/*
 * Computes where a caption label goes beside its control, by pure arithmetic on rectangles.
 * LabelTopLeft works out the candidate edges once and then pairs one horizontal with one vertical
 * value for each position, using two helpers for centring.
 */
#include "controls/QorLabelPosition.h"

namespace {

// A label taller than the control sticks out equally at both ends: for a top of 10 and a height of
// 20, a label of 30 starts at 5, one of 14 at 13.
int centredTop(const QRect &c, int labelHeight)
{
    return labelHeight < c.height() ? c.top() + (c.height() - labelHeight) / 2
                                    : c.top() - (labelHeight - c.height()) / 2;
}

int centredLeft(const QRect &c, int labelWidth)
{
    return c.width() - labelWidth > 0 ? c.left() + (c.width() - labelWidth) / 2
                                      : c.left() - (labelWidth - c.width()) / 2;
}

} // namespace

QPoint LabelTopLeft(TLabelPosition APosition, const QRect &c, const QSize &label, int W, int M)
{
    const int LH = label.height();
    const int LW = label.width();
    const int top = c.top();
    const int left = c.left();
    const int bottomAligned = top + c.height() - LH;
    const int above = top - LH - M;
    // Built from top plus height because QRect::bottom() lies one pixel higher; the same holds for
    // right. A control at (100, 50) of 80 by 20 with M = 4 gives below = 74 and right = 184.
    const int below = top + c.height() + M;
    const int leftOf = left - W - M;
    const int right = left + c.width() + M;
    switch (APosition) {
    case lpLeftTop: return {leftOf, top};
    case lpLeftCenter: return {leftOf, centredTop(c, LH)};
    case lpLeftBottom: return {leftOf, bottomAligned};
    case lpTopLeft: return {left, above};
    case lpBottomLeft: return {left, below};
    case lpLeftTopLeft: return {left - M, top};
    case lpLeftCenterLeft: return {left - M, centredTop(c, LH)};
    case lpLeftBottomLeft: return {left - M, bottomAligned};
    case lpTopCenter: return {centredLeft(c, LW), above};
    case lpBottomCenter: return {centredLeft(c, LW), below};
    case lpRightTop: return {right, top};
    case lpRightCenter: return {right, centredTop(c, LH)};
    case lpRighBottom: return {right, bottomAligned};
    case lpTopRight: return {left + c.width() - LW, above};
    case lpBottomRight: return {left + c.width() - LW, below};
    }
    return {leftOf, top};
}
