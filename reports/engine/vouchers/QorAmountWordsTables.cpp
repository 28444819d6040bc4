/*
 * Supplies the fixed number words that amounts are put together from. The Vietnamese words are
 * written once, in Unicode, and converted into the two 8-bit forms. Each table is built on first
 * use and then handed out by constant reference, so callers share it and copy nothing.
 */
#include "reports/engine/vouchers/QorAmountWordsTables.h"
#include "util/QorVietnamese.h"

QString ToSelectorForm(const QString &unicodeText, int selector)
{
    switch (selector) {
    case wsTCVN3:
        return UnicodeToTCVN3Str(unicodeText);
    case wsVNI:
        return UnicodeToVniStr(unicodeText);
    default:
        return unicodeText;
    }
}

namespace {

TQorVietnameseWords unicodeWords()
{
    TQorVietnameseWords w;
    w.Digits = {QStringLiteral(" không"), QStringLiteral(" một"), QStringLiteral(" hai"),
                QStringLiteral(" ba"),    QStringLiteral(" bốn"), QStringLiteral(" năm"),
                QStringLiteral(" sáu"),   QStringLiteral(" bảy"), QStringLiteral(" tám"),
                QStringLiteral(" chín")};
    w.Hundred = QStringLiteral(" trăm");
    w.TensSuffix = QStringLiteral(" mươi");
    w.Ten = QStringLiteral(" mười");
    w.One = QStringLiteral(" một");
    // Vietnamese changes one and five after a ten: 21 is "hai mươi mốt" and 25 "hai mươi lăm",
    // while 1 and 5 alone are "một" and "năm".
    w.OneAfterTens = QStringLiteral(" mốt");
    w.FiveAfterTens = QStringLiteral(" lăm");
    w.Million = QStringLiteral(" triệu");
    w.Billion = QStringLiteral(" tỷ");
    w.Zero = QStringLiteral("không");
    w.Minus = QStringLiteral("Âm");
    return w;
}

TQorVietnameseWords convertedWords(int selector)
{
    TQorVietnameseWords w = unicodeWords();
    for (QString &digit : w.Digits)
        digit = ToSelectorForm(digit, selector);
    // A new text field of TQorVietnameseWords has to join this list, or it stays Unicode in the
    // TCVN3 and VNI tables.
    for (QString *text : {&w.Hundred, &w.TensSuffix, &w.Ten, &w.One, &w.OneAfterTens, &w.FiveAfterTens,
                          &w.Million, &w.Billion, &w.Zero, &w.Minus})
        *text = ToSelectorForm(*text, selector);
    return w;
}

} // namespace

const TQorVietnameseWords &VietnameseWords(int selector)
{
    // Function statics are built once even when threads meet here, and the references stay valid
    // until the program ends. The first call builds all three tables, whichever selector it asks
    // for.
    static const TQorVietnameseWords tcvn3 = convertedWords(wsTCVN3);
    static const TQorVietnameseWords vni = convertedWords(wsVNI);
    static const TQorVietnameseWords unicode = unicodeWords();
    switch (selector) {
    case wsTCVN3:
        return tcvn3;
    case wsVNI:
        return vni;
    default:
        return unicode;
    }
}

const TQorEnglishWords &EnglishWords()
{
    static const TQorEnglishWords words = [] {
        TQorEnglishWords w;
        const char *ones[] = {"", " one", " two", " three", " four", " five", " six", " seven", " eight",
                              " nine", " ten", " eleven", " twelve", " thirteen", " fourteen", " fifteen",
                              " sixteen", " seventeen", " eighteen", " nineteen"};
        // The bound is the size of both the list and the Ones array; index 0 stays empty, so a
        // zero adds no word.
        for (int i = 0; i < 20; ++i)
            w.Ones[i] = QString::fromLatin1(ones[i]);
        const char *tens[] = {"", "", " twenty", " thirty", " forty", " fifty", " sixty", " seventy",
                              " eighty", " ninety"};
        for (int i = 0; i < 10; ++i)
            w.Tens[i] = QString::fromLatin1(tens[i]);
        w.Hundred = QStringLiteral(" hundred");
        w.Thousand = QStringLiteral(" thousand");
        w.Million = QStringLiteral(" million");
        w.Billion = QStringLiteral(" billion");
        w.None = QStringLiteral(" none");
        w.Minus = QStringLiteral(" minus");
        return w;
    }();
    return words;
}
