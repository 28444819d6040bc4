/*
 * Locates a named call in formula text, pulls out its pieces and cuts up its parameter list.
 * GetFuncFromStr drives the rest: GetFuncPos gives the 1-based positions and the call text, the
 * text between the parentheses goes to SplitFuncParams, and a list without nested parentheses is
 * passed on to SplitPlainParams. No state is kept between calls. Errors are caught on the way up
 * and raised again with the outer method's name in front.
 */
#include "util/sheet/QorFuncParser.h"
#include "util/QorMessageTypes.h"

#include "platform/core/QorError.h"
#include "util/QorUtilsText.h"

namespace {


// DATA is exempt from the quote handling: its call text runs from the name to the closing
// parenthesis, even when quotes stand around it.
bool isData(const QString &upperName) { return upperName == QLatin1String("DATA"); }

// The formula as far as its first NUL character.
QString uptoNul(const QString &formula)
{
    const qsizetype nul = formula.indexOf(QChar(0));
    return nul < 0 ? formula : formula.left(nul);
}

// 0-based index of the first non-blank character left of `from` (exclusive), -1 when none.
qsizetype previousNonBlank(const QString &text, qsizetype from)
{
    qsizetype i = from - 1;
    while (i >= 0 && text[i] == u' ')
        --i;
    return i;
}

// Mirror of previousNonBlank: starts right of `from` (exclusive) and gives -1 when only spaces
// follow.
qsizetype nextNonBlank(const QString &text, qsizetype from)
{
    qsizetype i = from + 1;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i < text.size() ? i : -1;
}

QString vtcMissingThird() { return QStringLiteral("Invalid paramters in function ValuesToColumns (VTC)."); }

} // namespace

int GetFuncPos(const QString &AName, const QString &AFormula, int &AStart, int &AOpen, int &AClose,
               QString &ACallText)
{
    AStart = AOpen = AClose = 0;
    const QString name = UpperAscii(AName);
    try {
        // The upper-cased copy serves only for the search; the index found is then used on
        // AFormula itself. The parenthesis has to follow the name directly, so "RANGE (A1)" is not
        // found.
        const qsizetype found = UpperAscii(AFormula).indexOf(name + u'(');
        if (found < 0)
            return -1;
        AStart = int(found + 1);
        qsizetype first = found;
        if (!isData(name)) {
            const qsizetype before = previousNonBlank(AFormula, found);
            if (before >= 0 && AFormula[before] == u'\'')
                first = before;
        }
        const qsizetype open = AFormula.indexOf(u'(', found);
        if (open < 0)
            throw qor::Error(QStringLiteral("Error in GetFuncPos()") + kCrLf + QStringLiteral("Expected \"(\" in function")
                             + kCrLf + AFormula);
        AOpen = int(open + 1);
        const QString counted = uptoNul(AFormula);
        // The call's own "(" is counted in advance, as the loop starts behind it; the call ends
        // where the closings catch up. For "RANGE(A1)" the ")" at index 8 gives 1 = 1, so AStart
        // is 1, AOpen 6 and AClose 9.
        int openings = 1, closings = 0;
        qsizetype close = -1;
        for (qsizetype i = open + 1; i < counted.size() && close < 0; ++i) {
            if (counted[i] == u'(')
                ++openings;
            else if (counted[i] == u')' && ++closings == openings)
                close = i;
        }
        if (close < 0)
            throw qor::Error(QStringLiteral("Error in GetFuncPos() with user function \"") + AName + u'"' + kCrLf
                             + QStringLiteral("Expected \")\" in function") + kCrLf + AFormula + QStringLiteral(" LEN: ")
                             + QString::number(AFormula.size()));
        AClose = int(close + 1);
        qsizetype last = close;
        if (!isData(name)) {
            const qsizetype after = nextNonBlank(AFormula, close);
            if (after >= 0 && AFormula[after] == u'\'')
                last = after;
        }
        ACallText = AFormula.mid(first, last - first + 1);
        return 0;
    } catch (const qor::Error &e) {
        throw qor::Error(QStringLiteral("Error in GetFuncPos(): ") + e.text());
    }
}

int GetFuncFromStr(const QString &AName, const QString &AFormula, FuncParams &AParams)
{
    AParams.ParamCount = 0;
    AParams.FormatDate.clear();
    if (AFormula.isEmpty())
        return -1;
    try {
        AParams.Name = UpperAscii(AName);
        int open = 0, close = 0;
        QString callText;
        if (GetFuncPos(AName, AFormula, AParams.Pos, open, close, callText) < 0)
            return -1;
        AParams.FullName = callText;
        // `open` is 1-based, so used as a 0-based index it already points behind the "(". With 6
        // and 9 this takes 9 - 6 - 1 = 2 characters, the "A1" of RANGE(A1).
        AParams.ListParams = AFormula.mid(open, close - open - 1);
        AParams.ParamCount = std::uint8_t(SplitFuncParams(AParams.ListParams, AParams.Params, QStringLiteral(","), AName));
        if (AParams.Name == QLatin1String("VTC") || AParams.Name == QLatin1String("VALUESTOCOLUMNS")) {
            if (AParams.Params.size() >= 4) {
                // The marks are stripped anywhere in the text, not just at its ends. Params[3]
                // keeps blanks this uncovers, while FormatDate is trimmed once more.
                QString format = AParams.Params[3];
                format.remove(u'#').remove(u'"').remove(u'\'');
                AParams.Params[3] = format;
                AParams.FormatDate = TrimBlanksAndControls(format);
            }
            if (AParams.Params.size() < 3 || AParams.Params[2].isEmpty())
                throw qor::Error(vtcMissingThird());
        }
        return 0;
    } catch (const qor::Error &e) {
        throw qor::Error(QStringLiteral("Error in function GetFuncFromStr() with user function \"") + AName + u'"'
                         + kCrLf + e.text());
    }
}

// Commas inside nested calls stay: "A1,F(x,y)" gives "A1" and "F(x,y)", since a cut needs depth 0.
// The parentheses have to balance, which GetFuncPos ensures for the lists GetFuncFromStr passes.
int SplitFuncParams(const QString &AList, QStringList &AParams, const QString &ASeparatorIn, const QString &AName)
{
    if (!AList.contains(u'('))
        return SplitPlainParams(AList, AParams, ASeparatorIn, AName);
    const QString ASeparator = ASeparatorIn.isEmpty() ? QStringLiteral(",") : ASeparatorIn;
    const QString list = AList.endsWith(ASeparator) ? AList : AList + u' ' + ASeparator;
    AParams.clear();
    int depth = 0;
    qsizetype itemStart = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && list.mid(i, ASeparator.size()) == ASeparator) {
            AParams.append(TrimBlanksAndControls(list.mid(itemStart, i - itemStart)));
            itemStart = i + ASeparator.size();
            i = itemStart - 1;
        }
    }
    return int(AParams.size());
}

int SplitPlainParams(const QString &AList, QStringList &AParams, const QString &ASeparatorIn, const QString & /*AName*/)
{
    const QString ASeparator = ASeparatorIn.isEmpty() ? QStringLiteral(",") : ASeparatorIn;
    const QString list = AList.endsWith(ASeparator) ? AList : AList + u' ' + ASeparator;
    AParams.clear();
    qsizetype itemStart = 0;
    // The separator ensured at the end closes the last item, so nothing is left over after the
    // loop. Neighbouring separators give an empty parameter: "a,,b" makes three.
    for (qsizetype at = list.indexOf(ASeparator, itemStart); at >= 0; at = list.indexOf(ASeparator, itemStart)) {
        AParams.append(TrimBlanksAndControls(list.mid(itemStart, at - itemStart)));
        itemStart = at + ASeparator.size();
    }
    return int(AParams.size());
}
