/*
 * Decides whether one cell fits the search text. A TQorSearchNeedle prepares the text once in each
 * form a test may need, and CellMatches then picks the test by the kind of cell: error, empty,
 * text or number. The needle is only read after that, so many cells can share it.
 */
#include "controls/QorCellTest.h"

#include "controls/QorCellError.h"
#include "controls/QorCellValues.h"
#include "controls/QorColumnConditions.h"
#include "controls/QorSearchTable.h"
#include "util/QorFormat.h"

const QStringList &SearchTypeCaptions()
{
    static const QStringList captions{
        QStringLiteral("Chứa trong"),  QStringLiteral("Không chứa trong"),   QStringLiteral("Bắt đầu với"),
        QStringLiteral("Không bắt đầu với"), QStringLiteral("Kết thúc với"), QStringLiteral("Không kết thúc với"),
        QStringLiteral("Bằng"),        QStringLiteral("Không bằng"),         QStringLiteral("Lớn hơn"),
        QStringLiteral("Lớn hơn hoặc bằng"), QStringLiteral("Nhỏ hơn"),      QStringLiteral("Nhỏ hơn hoặc bằng")};
    return captions;
}

// Utf8 and Length are built from Text, so Text must stay declared before them in the struct.
TQorSearchNeedle::TQorSearchNeedle(const QString &AText, int AType)
    : Text(FoldSearchText(AText))
    , Utf8(Text.toStdString())
    , Type(AType >= skContains && AType <= skLessEqual ? AType : skContains)
    , Length(int(Text.size()))
    , Upper(AText.toUpper())
    , IsNull(AText.compare(CriterionNull, Qt::CaseInsensitive) == 0)
    , IsError(AText == CriterionError)
{
    const TQorFormatSettings &settings = FormatSettings();
    HasDateOrTime = Text.contains(settings.DateSeparator) || Text.contains(settings.TimeSeparator);
    // A text that cannot be read as a number is compared as 0 in the number tests.
    if (!CriterionNumber(Text, true, NumberAsDate))
        NumberAsDate = 0;
    if (!CriterionNumber(Text, false, Number))
        Number = 0;
}

namespace {

bool textMatches(const TQorSearchNeedle &ANeedle, std::string_view AText)
{
    const std::string_view needle(ANeedle.Utf8);
    switch (ANeedle.Type) {
    case skContains: return AText.find(needle) != std::string_view::npos;
    case skNotContains: return AText.find(needle) == std::string_view::npos;
    case skStartsWith: return AText.starts_with(needle);
    case skNotStartsWith: return !AText.starts_with(needle);
    case skEndsWith: return AText.ends_with(needle);
    // Only skNotEndsWith is left here, because CellMatches sends no type above it.
    default: return !AText.ends_with(needle);
    }
}

bool numberMatches(const TQorSearchNeedle &ANeedle, const QVariant &ACell)
{
    double value = 0;
    // A cell without a number matches no type, not even skNotEqual.
    if (!CellNumber(ACell, value))
        return false;
    const double criterion = IsDayNumberCell(ACell) ? ANeedle.NumberAsDate : ANeedle.Number;
    switch (ANeedle.Type) {
    case skEqual: return value == criterion;
    case skNotEqual: return value != criterion;
    case skGreater: return value > criterion;
    case skGreaterEqual: return value >= criterion;
    case skLess: return value < criterion;
    default: return value <= criterion;
    }
}

} // namespace

bool CellMatches(const TQorSearchNeedle &ANeedle, const QVariant &ACell, std::string_view AFolded)
{
    if (IsCellError(ACell)) {
        const bool found = ANeedle.IsError || CellErrorText(ACell).contains(ANeedle.Upper);
        // Among the error and empty cells only skNotEqual turns the result round.
        return ANeedle.Type == skNotEqual ? !found : found;
    }
    if (IsEmptyCell(ACell)) {
        const bool found = ANeedle.IsNull;
        return ANeedle.Type == skNotEqual ? !found : found;
    }
    // Relies on the order of TQorSearchKind: 0 to 5 test text, 6 to 11 compare values.
    if (ANeedle.Type <= skNotEndsWith) {
        // A text with a separator is looked for in the cell's date and time text, so a floating
        // value is found by the date it stands for.
        if (ANeedle.HasDateOrTime && IsDayNumberCell(ACell))
            return textMatches(ANeedle, FoldSearchText(CellDateTimeText(ACell)).toStdString());
        return textMatches(ANeedle, AFolded);
    }
    if (IsStringCell(ACell)) {
        if (ANeedle.Type == skEqual)
            return AFolded == ANeedle.Utf8;
        if (ANeedle.Type == skNotEqual)
            return AFolded != ANeedle.Utf8;
        // Greater and less are not defined for text cells, so these never match.
        return false;
    }
    return numberMatches(ANeedle, ACell);
}
