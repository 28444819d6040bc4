#pragma once
// A filter condition of the data grid, as users type it into a filter row or a filter bar:
//   *  any run of characters, ? any one character (a pattern must match the whole cell: "hàng"
//      matches only a cell that reads "hàng", "*hàng*" any cell holding it);
//   <, <=, >, >=, = and <> compare: numbers as numbers when both sides read as numbers, dates as
//      dates when both sides read as dates, else texts without regard to letter case ("="
//      compares the whole text, wildcards left as typed). The operand is read by the condition's
//      readers (a person's condition with his marks and date format: "<1.000" is below a
//      thousand where '.' groups thousands); a cell of a number or date column is compared by its
//      value, a text cell as the same readers read it;
//   ! in front negates a term ("!*hàng*": cells without "hàng");
//   & joins terms that must all hold, | terms of which one must hold ("& binds before |"):
//      ">20 & <50", "<10 | >50".
// Letter case counts only when asked for. A condition is compiled once and tested on many cells.
// Given a text fold (lower case without the marks of the letters, say), the condition and every
// cell are compared as folded, so that "gao" matches "Gạo"; a case-sensitive condition is never
// folded.
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace grid {

class DataGridCondition
{
public:
    // How texts are made comparable before a condition compares them.
    using TextFold = QString (*)(const QString &);

    // How an operand (and a text cell) is read as a number or a date; false for a text that is
    // none. Called from many threads at once while rows are filtered. The defaults read a value
    // as the data set writes it: a number with '.', a date as yyyy-MM-dd.
    struct Readers
    {
        std::function<bool(const QString &text, double &number)> Number;
        std::function<bool(const QString &text, QDate &date)> Date;
    };
    static Readers ValueReaders();

    // A cell as the comparisons see it: a number, a date (a date and time counts by its day) or
    // only its text.
    struct Value
    {
        enum class Kind { Text, Number, Date };
        Kind kind = Kind::Text;
        double number = 0.0;
        qint64 day = 0;   // the Julian day of a date
    };

    DataGridCondition() = default;
    explicit DataGridCondition(const QString &text, bool caseSensitive = false, TextFold fold = nullptr,
                               const Readers &readers = ValueReaders());

    bool IsEmpty() const { return m_alternatives.empty(); }
    // Whether a term matches the cell's text with * and ? (the comparisons read its value).
    bool HasPatterns() const { return m_hasPatterns; }
    const QString &Text() const { return m_text; }
    bool CaseSensitive() const { return m_caseSensitive; }

    // Whether the cell's text satisfies the condition. An empty condition lets every cell pass.
    bool Matches(const QString &cellText) const { return Matches(cellText, Value()); }
    // The same for a cell of a typed column: its text for the patterns, its value for the
    // comparisons.
    bool Matches(const QString &cellText, const Value &value) const;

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
        bool isDate = false;
        qint64 day = 0;
    };

    Term Compile(QString text) const;
    bool MatchesCompared(const QString &cellText, const Value &value) const;
    bool TermMatches(const Term &term, const QString &cell, const Value &value) const;
    bool Compare(const Term &term, const QString &cell, const Value &value) const;
    // The order of the cell against the term's operand: by number, by day or by text.
    int Order(const Term &term, const QString &cell, const Value &value) const;
    bool Glob(QStringView pattern, QStringView text) const;

    QString m_text;
    bool m_caseSensitive = false;
    TextFold m_fold = nullptr;
    Readers m_readers;
    std::vector<std::vector<Term>> m_alternatives;   // any of: all of
    bool m_hasPatterns = false;
};

} // namespace grid
