// The C face of the window skins: point lists read from texts and files, the regions they make,
// the pixel skin with its preset, and moving a window from its body.
#include "util/exports/ExportValues.h"

#include "util/QorWinSkin.h"

#include <algorithm>

using namespace qorexp;

namespace {

// The points read, copied into the caller's room (as many as fit); the answer as the parser's.
int32_t copyPoints(int32_t answer, const WindowUtils::TDarray &xs, const WindowUtils::TDarray &ys, int32_t *x, int32_t *y,
                   int32_t capacity)
{
    const qsizetype n = std::min<qsizetype>({xs.size(), ys.size(), qsizetype(std::max(capacity, 0))});
    for (qsizetype i = 0; i < n; ++i) {
        if (x)
            x[i] = xs[i];
        if (y)
            y[i] = ys[i];
    }
    return answer;
}

} // namespace

QOR_EXPORT_FN(int32_t, GetPointFromStr, (QORVARIANT text, int32_t *x, int32_t *y, int32_t capacity))
{
    return guarded(int32_t(-1), [&] {
        WindowUtils::TDarray xs, ys;
        const int32_t answer = WindowUtils::GetPointFromStr(toQVariant(text), xs, ys);
        return copyPoints(answer, xs, ys, x, y, capacity);
    });
}

QOR_EXPORT_FN(int32_t, GetPointFromFile, (QORVARIANT file, int32_t *x, int32_t *y, int32_t capacity))
{
    return guarded(int32_t(-1), [&] {
        WindowUtils::TDarray xs, ys;
        const int32_t answer = WindowUtils::GetPointFromFile(toQVariant(file), xs, ys);
        return copyPoints(answer, xs, ys, x, y, capacity);
    });
}

QOR_EXPORT_FN(uint32_t, CreateRgn, (QORVARIANT points, uint8_t lines))
{
    return guarded(uint32_t(0), [&] { return uint32_t(WindowUtils::CreateRgn(toQVariant(points), lines != 0)); });
}

QOR_EXPORT_FN(void, SetWinSkin, (uint32_t window, QORVARIANT points, const char *preset))
{
    guarded(0, [&] {
        WindowUtils::SetWinSkin(window, toQVariant(points), preset ? QString::fromLocal8Bit(preset) : QString());
        return 0;
    });
}

QOR_EXPORT_FN(void, DragForm_, (uint32_t window, uint8_t flag))
{
    guarded(0, [&] {
        WindowUtils::DragForm_(window, flag);
        return 0;
    });
}
