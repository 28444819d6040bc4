/*
 * Turns a search text such as «2>=100,4=abc» into two parallel lists, columns and criteria, and
 * tests table rows against them. The text is parsed once, but a criterion keeps its operator in
 * front as text, so matchText takes it apart again for each cell. MatchRow picks the cells and
 * their criteria, and MatchValue chooses the comparison by the kinds of the two values.
 * IsColumnCondition only looks at the first few characters, so a text it accepts can still raise
 * qor::Error in ParseColumnConditions.
 */
#include "controls/QorColumnConditions.h"

#include "controls/QorCellError.h"
#include "controls/QorCellValues.h"
#include "controls/QorSearchFold.h"
#include "controls/QorStripDiacritics.h"
#include "platform/core/QorError.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"
#include "util/QorUtilsVariant.h"

namespace {

bool isList(const QVariant &AValue)
{
    return AValue.typeId() == QMetaType::QVariantList;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isParenthesis(QChar c)
{
    return c == u'(' || c == u')';
}

enum class TOperator { None, GreaterEqual, Greater, LessEqual, NotEqual, Less, Equal };

// Takes the operator off the start of the criterion, the two-character forms first.
TOperator takeOperator(QString &AText)
{
    // The order of the table decides: with "<" ahead of "<>", the criterion "<>5" would be read as
    // Less with ">5" left over.
    static const std::pair<const char *, TOperator> operators[] = {
        {">=", TOperator::GreaterEqual}, {">", TOperator::Greater}, {"<=", TOperator::LessEqual},
        {"<>", TOperator::NotEqual},     {"<", TOperator::Less},    {"=", TOperator::Equal},
    };
    for (const auto &[text, op] : operators) {
        if (AText.startsWith(QLatin1String(text))) {
            AText.remove(0, qsizetype(qstrlen(text)));
            return op;
        }
    }
    return TOperator::None;
}

bool equalsIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value of any kind against a criterion that is no text: equal numbers, or equal texts.
bool matchUntyped(const QVariant &AValue, const QVariant &ACriterion)
{
    double value = 0;
    double criterion = 0;
    if (CellNumber(AValue, value) && CellNumber(ACriterion, criterion))
        return value == criterion;
    if (IsEmptyCell(AValue) || IsEmptyCell(ACriterion) || IsCellError(AValue) || IsCellError(ACriterion))
        return false;
    return CellText(AValue) == CellText(ACriterion);
}

// Compares as numbers and gives false for a value CellNumber cannot read. NotEqual falls to the
// default branch and is answered as equality, because matchText inverts the result for "<>"
// afterwards.
bool compareTyped(const QVariant &AValue, const QString &ACriterion, TOperator AOperator)
{
    double value = 0;
    if (!CellNumber(AValue, value))
        return false;
    double criterion = 0;
    if (!CriterionNumber(ACriterion, IsDayNumberCell(AValue), criterion))
        criterion = 0;
    switch (AOperator) {
    case TOperator::Greater: return value > criterion;
    case TOperator::GreaterEqual: return value >= criterion;
    case TOperator::Less: return value < criterion;
    case TOperator::LessEqual: return value <= criterion;
    default: return value == criterion;
    }
}

// Takes off the operator, then the stars or quotes, and lets the kind of cell choose the
// comparison. For a text cell only "<>" makes a difference: "=abc" and ">abc" both look for "abc"
// anywhere in it. For another filled cell "=10" goes to compareTyped as a number, while a bare
// "10" is looked for within the cell's text, so a cell whose text is 2100 matches.
bool matchText(const QVariant &AValue, const QString &ACriterion)
{
    if (ACriterion == u'*' || ACriterion.isEmpty())
        return true;
    QString text = ACriterion;
    const TOperator op = takeOperator(text);
    const QChar first = text.isEmpty() ? QChar() : text.front();
    const QChar last = ACriterion.back();
    const bool starFirst = first == u'*';
    const bool starLast = last == u'*';
    bool exact = false;
    if (starFirst)
        text.remove(0, 1);
    if (starLast)
        text.chop(1);
    else if (first == u'"' && last == u'"' && text.size() >= 2) {
        // Quotes ask for the whole text: after ="abc" a text cell must equal abc, letter case
        // aside. The size test keeps a lone quote, which is both first and last, from being cut as
        // a pair.
        text = text.mid(1, text.size() - 2);
        exact = true;
    }

    bool result = true;
    if (!text.isEmpty()) {
        if (IsCellError(AValue)) {
            result = equalsIgnoringCase(text, CriterionError) || CellErrorText(AValue).contains(text.toUpper());
        } else if (IsEmptyCell(AValue) || (IsStringCell(AValue) && AValue.toString().isEmpty())) {
            // Any criterion but "null" gives false for an empty cell, and "<>" inverts that, so
            // "<>abc" takes the empty cells as well.
            result = equalsIgnoringCase(text, CriterionNull);
        } else {
            // Texts compare in lower case, marks kept, as the list's plain search does.
            const QString v = FoldSearchText(CellText(AValue));
            text = FoldSearchText(text);
            const qsizetype star = text.indexOf(u'*');
            if (starFirst && starLast)
                result = v.contains(text);
            else if (starLast)
                result = equalsIgnoringCase(v.left(text.size()), text);
            else if (starFirst)
                result = v.right(text.size()) == text;
            else if (IsStringCell(AValue) && star > 0) {
                // Only the first inner star splits the text: "a*c" gives the head "a" and the tail
                // "c", and "abc" matches because it begins with one and ends with the other.
                const QString head = text.left(star);
                const QString tail = text.mid(star + 1);
                result = equalsIgnoringCase(v.left(head.size()), head) && equalsIgnoringCase(v.right(tail.size()), tail);
            } else if (IsStringCell(AValue) || op == TOperator::None)
                result = exact ? equalsIgnoringCase(v, text) : v.contains(text);
            else
                result = compareTyped(AValue, text, op);
        }
    }
    return op == TOperator::NotEqual ? !result : result;
}

} // namespace

QString VariantToText(const QVariant &AValue)
{
    if (IsFloatCell(AValue))
        return FloatToStr(AValue.toDouble());
    const int type = AValue.typeId();
    if (type == QMetaType::QDate)
        return ShortDateText(AValue.toDate());
    if (type == QMetaType::QDateTime)
        return ShortDateText(AValue.toDateTime().date());
    if (type == QMetaType::QString)
        return AValue.toString();
    if (type == QMetaType::Bool)
        return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return VarToStr(AValue);
}

// AResult is assigned only after the last piece, so a piece that raises the error leaves it as it
// was. The addPiece after the loop takes the piece no separator follows: "a," gives "a" and an
// empty piece.
int SplitToVariantArray(const QString &AText, QVariant &AResult, int AElementType, const QString &ASeparators)
{
    QVariantList pieces;
    if (!AText.isEmpty()) {
        QString piece;
        auto addPiece = [&] {
            const QString trimmed = piece.trimmed();
            if (AElementType == QMetaType::QString) {
                pieces.append(trimmed);
            } else {
                bool ok = false;
                const qlonglong number = trimmed.toLongLong(&ok);
                QVariant element(number);
                if (!ok || !element.convert(QMetaType(AElementType)))
                    throw qor::Error(QStringLiteral("'%1' is not a valid integer value").arg(trimmed));
                pieces.append(element);
            }
            piece.clear();
        };
        for (QChar c : AText) {
            if (ASeparators.contains(c))
                addPiece();
            else
                piece += c;
        }
        addPiece();
    }
    AResult = pieces;
    return int(pieces.size());
}

bool IsCompareOpChar(QChar ACh)
{
    return ACh == u'<' || ACh == u'=' || ACh == u'>';
}

bool IsColumnCondition(const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty() || !isDigit(text.front()))
        return false;
    for (qsizetype i = 1; i < text.size() - 1 && i < 7; ++i) {
        const QChar c = text.at(i);
        if (c == u' ' || c == u',' || isDigit(c))
            continue;
        return IsCompareOpChar(c);
    }
    return false;
}

// Walks the text once through three states. In «2>=100,4=abc» the "2" is collected as column, ">="
// as operator and "100" as value; the comma is held back until the "4" after it shows that a new
// item begins, which closes the first. With a letter after the comma, as in «2=abc,def», the comma
// belongs to the value and the item gets the alternatives "=abc" and "def".
int ParseColumnConditions(const QString &AText, QVariant &AColumns, QVariant &AValues,
                          const TQorFindOption &AFindOption, const QString &ASeparator)
{
    AColumns = QVariant();
    AValues = QVariant();
    QString text = AText;
    if (!AFindOption.MatchCase)
        text = text.toLower();
    if (AFindOption.RemoveAccentedChars)
        text = StripDiacritics(text);
    // Kept without the separator added next, which would give the fallback below an extra empty
    // piece when it is a comma.
    const QString original = text;
    text += ASeparator;
    const QChar separator = ASeparator.isEmpty() ? QChar(u',') : ASeparator.front();

    enum class TState { Column, Operator, Value };
    struct TItem
    {
        QString column, op, value;
    };
    QList<TItem> items;
    TItem current;
    TState state = TState::Column;
    int depth = 0;
    QChar previous;
    const qsizetype last = text.size() - 1;
    auto closeItem = [&] {
        current.column = current.column.trimmed();
        if (!current.op.isEmpty() && !current.column.isEmpty())
            items.append({current.column, current.op.trimmed(), current.value.trimmed()});
        current = TItem();
        state = TState::Column;
        depth = 0;
    };

    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // A digit after a separator begins a new item unless a parenthesis is open: «2=(10,20)»
        // keeps both numbers as alternatives for column 2. This test must come before the state
        // blocks, so that the same digit is then collected as the new column.
        if (state == TState::Value && depth == 0
            && ((isDigit(c) && previous == separator) || (c == separator && i == last)))
            closeItem();
        // These three blocks run in turn on the same character, so one that switches the state is
        // also stored by the block after it: ">" ends the column and becomes the first character
        // of the operator.
        if (state == TState::Column) {
            if (isDigit(c) || c == separator)
                current.column += c;
            else if (IsCompareOpChar(c))
                state = TState::Operator;
        }
        if (state == TState::Operator) {
            if (IsCompareOpChar(c))
                current.op += c;
            else if (c != u' ')
                state = TState::Value;
        }
        if (state == TState::Value) {
            // A separator is not stored when it is met; the next non-blank character brings it
            // along if it is kept itself, so a separator that ends the value leaves no empty
            // alternative.
            if (c != separator && !isParenthesis(c) && previous != separator)
                current.value += c;
            else if (previous == separator && c != u' ' && !isParenthesis(c))
                current.value += QString(separator) + c;
        }
        // Blanks are passed over, so the "4" in «2>=100, 4=abc» still finds the separator as its
        // predecessor.
        if (c != u' ')
            previous = c;
    }

    if (items.isEmpty()) {
        SplitToVariantArray(original, AValues, QMetaType::QString, QStringLiteral(","));
        return 0;
    }
    QVariantList columns;
    QVariantList values;
    for (const TItem &item : items) {
        QVariant column;
        if (item.column.contains(separator)) {
            SplitToVariantArray(item.column, column, QMetaType::Short, QString(separator));
        } else {
            bool ok = false;
            const short number = item.column.toShort(&ok);
            if (!ok)
                throw qor::Error(QStringLiteral("'%1' is not a valid integer value").arg(item.column));
            column = QVariant::fromValue(number);
        }
        columns.append(column);
        const QString joined = item.op + item.value;
        QVariant value = joined;
        if (item.value.contains(separator))
            SplitToVariantArray(joined, value, QMetaType::QString, QString(separator));
        values.append(value);
    }
    AColumns = columns;
    AValues = values;
    return int(items.size());
}

// Tries a list of criteria by calling itself, so an exception in one alternative is caught in its
// own call and the others still get their turn. A number as criterion is turned into text for a
// text cell and searched for within it, not compared as a number.
bool MatchValue(const QVariant &AValue, const QVariant &ACriterion)
{
    try {
        if (isList(ACriterion)) {
            for (const QVariant &alternative : ACriterion.toList())
                if (!IsEmptyCell(alternative) && MatchValue(AValue, alternative))
                    return true;
            return false;
        }
        if (!IsStringCell(ACriterion)) {
            if (IsStringCell(AValue))
                return matchText(AValue, CellText(ACriterion));
            return matchUntyped(AValue, ACriterion);
        }
        return matchText(AValue, ACriterion.toString());
    } catch (...) {
        return false;
    }
}

// Equal length alone decides the pairing: with as many criteria as columns, element k is tested
// against criterion k and a failing pair ends the row. Otherwise a single criterion is tried on
// one column after another, or each cell is tried against the whole list of criteria, until
// something matches. An element that is itself a list goes through this method again with the
// criterion chosen for it.
bool MatchRow(const TQorRowCells &ARow, const QVariant &ACriteria, const QVariant &AColumns)
{
    const QVariantList columns = isList(AColumns) ? AColumns.toList() : QVariantList{AColumns};
    const bool criteriaList = isList(ACriteria);
    const QVariantList criteria = criteriaList ? ACriteria.toList() : QVariantList{ACriteria};
    const bool paired = criteria.size() == columns.size();
    bool result = false;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const QVariant &element = columns.at(k);
        const QVariant &criterion = paired ? criteria.at(k) : ACriteria;
        if (isList(element)) {
            result = MatchRow(ARow, criterion, element);
        } else {
            bool ok = false;
            const int column = element.toInt(&ok);
            // When ParseColumnConditions answers 0 it leaves AColumns invalid; that gives no
            // number here, so no row matches.
            if (!ok)
                continue;
            if (column >= ARow.LowCol && column <= ARow.HighCol) {
                const QVariant cell = ARow.Cell(column);
                if (!paired && criteriaList) {
                    for (const QVariant &alternative : criteria)
                        if (MatchValue(cell, alternative))
                            return true;
                } else {
                    result = MatchValue(cell, criterion);
                }
            }
        }
        if (paired && !result)
            return false;
        if (!criteriaList && result)
            return true;
    }
    return result;
}

bool MatchRow(const TVarArray &AArray, int ARow, const QVariant &ACriteria, const QVariant &AColumns)
{
    if (AArray.DimCount() != 2 || ARow < AArray.LowBound(1) || ARow > AArray.HighBound(1))
        return false;
    // The lambda refers to the arguments of this call, so the row must not outlive it.
    const TQorRowCells row{AArray.LowBound(2), AArray.HighBound(2),
                           [&](int ACol) { return AArray.at(ARow, ACol); }};
    return MatchRow(row, ACriteria, AColumns);
}
