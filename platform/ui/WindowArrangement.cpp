/*
 * Turns a number of windows or a list of sizes, with an area, into one rectangle per window in
 * order. The functions share no state. The cascade repeats one size at growing offsets, the tiling
 * cuts the area with stretch first into lines and then into cells, and the icon rows fill from the
 * bottom edge up.
 */
#include "platform/ui/WindowArrangement.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The n-th of AParts equal stretches of ALength from AStart, edges on whole pixels.
std::pair<int, int> stretch(int AStart, int ALength, int AIndex, int AParts)
{
    // Both edges come from the same formula, so each part ends where the next begins: 100 in 3
    // parts gives edges 0, 33, 66, 100. The product is taken in 64 bits so that it cannot
    // overflow.
    const int from = AStart + int(qint64(ALength) * AIndex / AParts);
    const int to = AStart + int(qint64(ALength) * (AIndex + 1) / AParts);
    return {from, to - from};
}

} // namespace

QList<QRect> CascadeRects(int ACount, const QRect &AArea, int AStep)
{
    QList<QRect> rects;
    if (ACount <= 0 || AArea.isEmpty())
        return rects;
    const int step = std::max(AStep, 1);
    // A height of 600 with step 20 gives runs of 600 / 40 = 15 windows, each 600 - 14 * 20 = 320
    // high.
    const int run = std::clamp(AArea.height() / (2 * step), 1, ACount);
    const QSize size(std::max(AArea.width() - (run - 1) * step, 1), std::max(AArea.height() - (run - 1) * step, 1));
    for (int i = 0; i < ACount; ++i) {
        const int offset = (i % run) * step;
        rects << QRect(AArea.topLeft() + QPoint(offset, offset), size);
    }
    return rects;
}

QList<QRect> TileRects(int ACount, const QRect &AArea, bool ASideBySide)
{
    QList<QRect> rects;
    if (ACount <= 0 || AArea.isEmpty())
        return rects;
    const int perLine = std::max(1, int(std::sqrt(double(ACount))));
    const int lines = ACount / perLine;
    // A "line" is a column when side by side, a row otherwise; the cells run across it.
    const int lineLength = ASideBySide ? AArea.width() : AArea.height();
    const int cellLength = ASideBySide ? AArea.height() : AArea.width();
    const int lineStart = ASideBySide ? AArea.left() : AArea.top();
    const int cellStart = ASideBySide ? AArea.top() : AArea.left();
    int placed = 0;
    for (int line = 0; line < lines; ++line) {
        // Five windows give 2 per line and 2 lines; the last line takes the remaining 3.
        const int cells = line == lines - 1 ? ACount - placed : perLine;
        const auto [lineFrom, lineSize] = stretch(lineStart, lineLength, line, lines);
        for (int cell = 0; cell < cells; ++cell, ++placed) {
            const auto [cellFrom, cellSize] = stretch(cellStart, cellLength, cell, cells);
            rects << (ASideBySide ? QRect(lineFrom, cellFrom, lineSize, cellSize)
                                  : QRect(cellFrom, lineFrom, cellSize, lineSize));
        }
    }
    return rects;
}

QList<QRect> IconRects(const QList<QSize> &ASizes, const QRect &AArea)
{
    QList<QRect> rects;
    int x = AArea.left();
    int bottom = AArea.bottom() + 1;
    int rowHeight = 0;
    for (const QSize &size : ASizes) {
        // The first test keeps a bar wider than the area at the start of its row instead of
        // wrapping again. QRect::right() is the last pixel inside, hence the + 1.
        if (x > AArea.left() && x + size.width() > AArea.right() + 1) {
            x = AArea.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rects << QRect(QPoint(x, bottom - size.height()), size);
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

} // namespace ui
