#pragma once
// A filter condition of the data grid, as users type it into a filter row or a filter bar:
//   *  any run of characters, ? any one character (a pattern must match the whole cell: "hàng"
//      matches only a cell that reads "hàng", "*hàng*" any cell holding it);
//   <, <=, >, >=, = and <> compare: numbers as numbers when both sides read as numbers, else
//      texts without regard to letter case ("=" compares the whole text, wildcards left as typed);
//   ! in front negates a term ("!*hàng*": cells without "hàng");
//   & joins terms that must all hold, | terms of which one must hold ("& binds before |"):
//      ">20 & <50", "<10 | >50".
// Letter case counts only when asked for. A condition is compiled once and tested on many cells.
// Given a text fold (lower case without the marks of the letters, say), the condition and every
// cell are compared as folded, so that "gao" matches "Gạo"; a case-sensitive condition is never
// folded.
#include <QString>

#include <vector>

namespace grid {

class DataGridCondition
{
public:
    // How texts are made comparable before a condition compares them.
    using TextFold = QString (*)(const QString &);

    DataGridCondition() = default;
    explicit DataGridCondition(const QString &text, bool caseSensitive = false, TextFold fold = nullptr);

    bool IsEmpty() const { return m_alternatives.empty(); }
    const QString &Text() const { return m_text; }
    bool CaseSensitive() const { return m_caseSensitive; }

    // Whether the cell's text satisfies the condition. An empty condition lets every cell pass.
    bool Matches(const QString &cellText) const;

private:
    enum class Op { Pattern, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    enum class PatternKind { Exact, Prefix, Suffix, Contains, General };
    struct Term
    {
        Op op = Op::Pattern;
        bool negate = false;
        QString operand;          // pattern or comparison text
        PatternKind kind = PatternKind::Exact;
        QString core;             // the pattern without its outer '*' (Prefix, Suffix, Contains)
        bool isNumber = false;
        double number = 0.0;
    };

    static Term Compile(QString text);
    bool MatchesCompared(const QString &cellText) const;
    bool TermMatches(const Term &term, const QString &cell) const;
    bool Compare(const Term &term, const QString &cell) const;
    bool Glob(QStringView pattern, QStringView text) const;

    QString m_text;
    bool m_caseSensitive = false;
    TextFold m_fold = nullptr;
    std::vector<std::vector<Term>> m_alternatives;   // any of: all of
};

} // namespace grid
