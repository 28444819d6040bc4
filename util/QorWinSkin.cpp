/*
 * Turns a list of points into the shape of a window. CreateRgn has the points parsed into X and Y,
 * starts with a rectangle as large as point 0 and subtracts pixels or rectangles from it.
 * applySkin strips the frame styles first, then takes that region, adds any preset cuts and hands
 * it to the window. Both parsers go through parseLine and finish, which keep X and Y equally long.
 * Style bits are read and written in WindowStyle alone.
 */
#include "util/QorWinSkin.h"

#include "platform/win/WinHooks.h"
#include "platform/win/WinStyles.h"

#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QRegion>
#include <QWindow>

#include <algorithm>

namespace WindowUtils {

namespace {

// The extended style values: a Style equal to one of these changes the extended style.
constexpr std::uint32_t ExtendedStyleValues[] = {
    0x0,     0x1,     0x4,     0x8,     0x10,    0x20,    0x40,     0x80,     0x100,    0x188,
    0x200,   0x300,   0x400,   0x1000,  0x2000,  0x4000,  0x10000,  0x20000,  0x40000,
};

// The rectangles the "G4" preset cuts (right and bottom exclusive).
constexpr QRect PresetG4[] = {
    QRect(0, 0, 9, 40),    QRect(8, 21, 10, 19),  QRect(26, 23, 7, 10), QRect(26, 33, 18, 7),
    QRect(37, 0, 5, 20),   QRect(43, 0, 127, 10), QRect(170, 0, 229, 40),
};

// BadNumber makes the calling parser stop at once, with the points appended so far still in X and
// Y.
enum class LineResult { Done, BadNumber };

// Appends the points of one line; X and Y hold exactly the points found before it.
LineResult parseLine(QStringView line, TDarray &X, TDarray &Y)
{
    if (line.isEmpty())
        return LineResult::Done;
    QStringView rest = line.mid(1);
    qsizetype bar;
    // For "|120,40|3,5|7" the items are "120,40" and "3,5"; the 7 has no bar after it and is
    // dropped.
    while ((bar = rest.indexOf(u'|')) >= 0) {
        const QStringView item = rest.left(bar);
        rest = rest.mid(bar + 1);
        const qsizetype comma = item.indexOf(u',');
        if (comma < 0)
            continue;
        bool okX = false;
        bool okY = false;
        const int x = item.left(comma).toInt(&okX);
        // Everything after the first comma must be one integer, so "1,2,3" is a bad number and not
        // a point with extra text.
        const int y = item.mid(comma + 1).toInt(&okY);
        if (!okX || !okY)
            return LineResult::BadNumber;
        // Appending waits until both numbers are known to be good; otherwise X and Y would differ
        // in length and their indexes would no longer match.
        X.append(x);
        Y.append(y);
    }
    return LineResult::Done;
}

// The answer of both parsers from the points found.
std::int32_t finish(TDarray &X, TDarray &Y)
{
    // CreateRgn reads X[0] and Y[0] whenever the answer is not negative, so the arrays must not
    // stay empty.
    if (X.isEmpty()) {
        X = {0};
        Y = {0};
        return 0;
    }
    return std::int32_t(X.size() - 1);
}

QString variantText(const QVariant &value)
{
    return value.isValid() ? value.toString() : QString();
}

} // namespace

std::int32_t GetPointFromStr(const QVariant &Text, TDarray &X, TDarray &Y)
{
    const QString text = variantText(Text);
    if (text.isEmpty())
        return -1;
    X.clear();
    Y.clear();
    qsizetype from = 0;
    while (from < text.size()) {
        // A carriage return before the line feed stays in the slice, but does no harm after the
        // last bar, where parseLine ignores the text.
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0) {
            // A single character left after the last line feed is no line.
            if (text.size() - from == 1)
                break;
            end = text.size();
        }
        if (parseLine(QStringView(text).mid(from, end - from), X, Y) == LineResult::BadNumber) {
            if (X.isEmpty()) {
                X = {0};
                Y = {0};
            }
            return -1;
        }
        // Steps over the line feed. After a last line without one, this goes past the end of the
        // text and the loop stops.
        from = end + 1;
    }
    return finish(X, Y);
}

std::int32_t GetPointFromFile(const QVariant &FileName, TDarray &X, TDarray &Y)
{
    const QString name = variantText(FileName);
    QFile file(name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (name.isEmpty())
            return -1;
        X = {0};
        Y = {0};
        return 0;
    }
    X.clear();
    Y.clear();
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        // readLine keeps the line ending, so it is removed here; otherwise a blank line would not
        // be seen as empty below.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.isEmpty())
            break;
        if (parseLine(QString::fromLatin1(bytes), X, Y) == LineResult::BadNumber) {
            // Called only to fill arrays that are still empty; its answer is dropped because the
            // bad number decides the result.
            finish(X, Y);
            return -1;
        }
    }
    return finish(X, Y);
}

win::HRGN CreateRgn(const QVariant &Points, bool Lines)
{
    TDarray X;
    TDarray Y;
    const QString points = variantText(Points);
    const QFileInfo file(points);
    // A text that names an existing regular file is read as a file; any other text is parsed as
    // points itself.
    const std::int32_t n = !points.isEmpty() && file.exists() && file.isFile() ? GetPointFromFile(Points, X, Y)
                                                                             : GetPointFromStr(Points, X, Y);
    if (n < 0)
        return 0;
    QRegion region(0, 0, X[0], Y[0]);
    if (Lines) {
        // With n = 4 the pairs are points 1-2 and 3-4. With n = 3 only 1-2 is cut, so j + 1 never
        // passes the last index.
        for (std::int32_t j = 1; j < n; j += 2)
            region -= QRect(QPoint(X[j], Y[j]), QPoint(X[j + 1], Y[j + 1]));
    } else {
        for (std::int32_t j = 1; j < n; ++j)
            region -= QRect(X[j], Y[j], 1, 1);
    }
    return win::CreateRegionHandle(region);
}

namespace {

// The order matters for a bad point list: the styles are already gone when CreateRgn answers 0,
// and the window then keeps its former region.
void applySkin(win::HWND Window, const QVariant &Points, bool Lines, bool PresetG4Wanted)
{
    SetFormNoCaption(Window, 0);
    const win::HRGN region = CreateRgn(Points, Lines);
    if (!region)
        return;
    if (PresetG4Wanted) {
        QRegion shape = *win::RegionOf(region);
        for (const QRect &cut : PresetG4)
            shape -= cut;
        win::SetRegionOf(region, shape);
    }
    // After a successful call the window owns the region, so it is deleted here only when the call
    // failed.
    if (!win::SetWindowRgn(Window, region, true))
        win::DeleteObject(region);
}

} // namespace

void SetWinSkin(win::HWND Window, const QVariant &Points, const QString &Preset)
{
    applySkin(Window, Points, false, Preset.toUpper() == QLatin1String("G4"));
}

void SetWinSkinEx(win::HWND Window, const QVariant &Points, std::int32_t Lines)
{
    // Only the low byte counts: 256 selects pixel mode, 257 rectangle mode.
    applySkin(Window, Points, (Lines & 0xFF) != 0, false);
}

int SetFormNoCaption(win::HWND Window, std::int32_t Caption)
{
    // WindowStyle sets bits only for exactly 1, so any other nonzero Caption has to be turned into
    // 1 first.
    const std::uint8_t set = Caption != 0 ? 1 : 0;
    for (std::uint32_t style : {std::uint32_t(win::WS_BORDER), std::uint32_t(win::WS_CAPTION),
                                std::uint32_t(win::WS_DLGFRAME), std::uint32_t(win::WS_EX_DLGMODALFRAME),
                                std::uint32_t(win::WS_OVERLAPPEDWINDOW)})
        WindowStyle(Window, std::int32_t(style), set);
    // Changed style bits do not redraw the frame by themselves; one frame change after the loop
    // covers all of them.
    return win::SetWindowPosFrameChanged(Window);
}

std::int32_t WindowStyle(win::HWND Window, std::int32_t Style, std::uint8_t Set)
{
    // The whole value is compared, not its bits: 0x1 goes to the extended style, while 0x3 is not
    // in the table and goes to the normal style.
    const bool extended =
        std::find(std::begin(ExtendedStyleValues), std::end(ExtendedStyleValues), std::uint32_t(Style))
        != std::end(ExtendedStyleValues);
    const int index = extended ? win::GWL_EXSTYLE : win::GWL_STYLE;
    const std::int32_t previous = win::GetWindowLongW(Window, index);
    const std::int32_t value = Set == 1 ? (previous | Style) : (previous & ~Style);
    win::SetWindowLongW(Window, index, value);
    return previous;
}

void DragForm_(win::HWND Window, std::uint8_t Flag)
{
    if (Flag != 1)
        return;
    // The mouse capture must be given up first, or the window holding it would keep receiving the
    // mouse during the move.
    win::ReleaseCapture();
    win::SendMessageW(Window, WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    // What the window's default handling of the move command does.
    if (QWidget *widget = win::WidgetOf(Window)) {
        // windowHandle is null until the top-level widget has a native window; no move is started
        // then.
        if (QWindow *window = widget->window()->windowHandle())
            window->startSystemMove();
    }
}

} // namespace WindowUtils
