/*
 * Encodes a text as Code 128 in code set B and draws it as black-on-white style bars in a chosen
 * dark colour. Code128BWidths turns the text into one run of alternating bar and space widths, and
 * RenderCode128 paints that run between two quiet zones. An empty width list is the sign of
 * failure between the two.
 */
#include "reports/engine/qrcode/QorCode128.h"

#include <QPainter>

namespace {

// The 107 symbols of Code 128 as their six bar and space widths (the stop symbol has seven).
const char *const kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Start and stop are indices into kPatterns, like the character values; the quiet zone is in
// modules.
constexpr int kStartB = 104;
constexpr int kStop = 106;
constexpr int kQuiet = 10;

// ASymbol must be 0 to 106, as it is not checked here.
void append(std::vector<int> &AWidths, int ASymbol)
{
    for (const char *p = kPatterns[ASymbol]; *p; ++p)
        AWidths.push_back(*p - '0');
}

} // namespace

std::vector<int> Code128BWidths(const QString &AText)
{
    if (AText.isEmpty())
        return {};
    std::vector<int> widths;
    append(widths, kStartB);
    int check = kStartB;
    int position = 1;
    for (const QChar c : AText) {
        const ushort u = c.unicode();
        // Drops the widths gathered so far: one character outside the set makes the whole text
        // fail.
        if (u < 32 || u > 126)
            return {};
        const int value = u - 32;
        append(widths, value);
        // The weight is the character's position from 1. For "AB" the sum is 104 + 33 * 1 + 34 * 2
        // = 205, and 205 % 103 gives check symbol 102.
        check += value * position++;
    }
    append(widths, check % 103);
    append(widths, kStop);
    return widths;
}

QImage RenderCode128(const QString &AText, const QColor &ADark, int AHeight)
{
    const std::vector<int> widths = Code128BWidths(AText);
    if (widths.empty() || AHeight <= 0)
        return QImage();
    int modules = 2 * kQuiet;
    for (int w : widths)
        modules += w;
    QImage image(modules, AHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = kQuiet;
    // Symbols before the stop have six widths and end with a space, so each symbol starts with a
    // bar and one flag serves the whole run.
    bool bar = true;
    for (int w : widths) {
        if (bar)
            painter.fillRect(x, 0, w, AHeight, ADark);
        x += w;
        bar = !bar;
    }
    return image;
}
