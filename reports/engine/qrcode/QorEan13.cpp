/*
 * Turns the digits of an EAN-13 code into a row of bars and spaces and paints that row. Twelve
 * digits are first completed with a computed check digit, thirteen have theirs compared with it.
 * The row of modules is the only thing the painter works from, so an empty row ends as a null
 * image.
 */
#include "reports/engine/qrcode/QorEan13.h"

#include <QPainter>

namespace {

// Left-hand odd (L) patterns of the digits; even (G) is L mirrored and inverted, right-hand (R)
// is L inverted.
const char *const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which of the six left digits take G, by the first digit (1 = G).
const char *const kParity[10] = {"000000", "001011", "001101", "001110", "010011",
                                 "011001", "011100", "010101", "010110", "011010"};
constexpr int kQuietLeft = 11;
constexpr int kQuietRight = 7;

// Only ASCII 0 to 9 pass, because digitValue would also accept digits of other scripts. An empty
// text passes, so the length has to be tested separately.
bool AllDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

int Ean13CheckDigit(const QString &ATwelveDigits)
{
    if (ATwelveDigits.size() != 12 || !AllDigits(ATwelveDigits))
        return -1;
    int sum = 0;
    // Weights run 1, 3, 1, 3 from the left. For 400638133393 the sum is 20 + 3 * 23 = 89, which
    // gives check digit 1.
    for (int i = 0; i < 12; ++i)
        sum += ATwelveDigits[i].digitValue() * (i % 2 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

std::vector<bool> Ean13Modules(const QString &AText)
{
    QString digits = AText.trimmed();
    if (digits.size() == 12) {
        const int check = Ean13CheckDigit(digits);
        if (check < 0)
            return {};
        digits += QChar(u'0' + check);
    } else if (digits.size() != 13 || Ean13CheckDigit(digits.left(12)) != digits[12].digitValue()) {
        return {};
    }
    std::vector<bool> m;
    m.reserve(95);
    // One table serves all three sets: digit 0 is 0001101 as L, 0100111 as G (mirrored and
    // inverted) and 1110010 as R (inverted).
    auto put = [&](const char *bits, bool invert, bool reverse) {
        for (int i = 0; i < 7; ++i) {
            const char b = bits[reverse ? 6 - i : i];
            m.push_back((b == '1') != invert);
        }
    };
    for (bool b : {true, false, true})
        m.push_back(b);
    // The first digit gets no bars of its own; it shows only in the choice between L and G for the
    // next six.
    const char *parity = kParity[digits[0].digitValue()];
    for (int i = 1; i <= 6; ++i)
        put(kL[digits[i].digitValue()], parity[i - 1] == '1', parity[i - 1] == '1');
    for (bool b : {false, true, false, true, false})
        m.push_back(b);
    for (int i = 7; i <= 12; ++i)
        put(kL[digits[i].digitValue()], true, false);
    for (bool b : {true, false, true})
        m.push_back(b);
    return m;
}

QImage RenderEan13(const QString &AText, const QColor &ADark, int AHeight)
{
    const std::vector<bool> modules = Ean13Modules(AText);
    if (modules.empty() || AHeight <= 0)
        return QImage();
    // With 95 modules the image is 11 + 95 + 7 = 113 pixels wide.
    QImage image(kQuietLeft + int(modules.size()) + kQuietRight, AHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < int(modules.size()); ++i)
        if (modules[i])
            painter.fillRect(kQuietLeft + i, 0, 1, AHeight, ADark);
    return image;
}
