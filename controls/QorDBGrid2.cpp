/*
 * Turns stored values into the texts a list shows, reads such texts back, and derives row walks
 * and ORDER BY texts from the grid's state. The constructor installs the number formatter and the
 * readers; Loaded then adds the float format on top of the handler set by then. AdjustCellText
 * relies on both directions: it reads a finished text back to spot zeros and may format the cell's
 * value anew. The sort texts depend on the sort column, its direction and, where asked, the
 * visible indicator.
 */
#include "controls/QorDBGrid2.h"

#include "controls/QorFilterRows.h"


#include "platform/dac/DataSet.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"
#include "util/QorUtilsDates.h"
#include "util/SqlGuards.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Integer is left out on purpose of the result: float fields get the money format and the dash for
// zero, while an integer column keeps its plain 0.
bool isFloatType(dac::FieldType type)
{
    return type == dac::FieldType::Float || type == dac::FieldType::Decimal;
}

bool isNumericType(dac::FieldType type)
{
    return type == dac::FieldType::Integer || isFloatType(type);
}

} // namespace

double ReadGridNumber(const QString &AText, bool *AOk)
{
    QString text = AText;
    const QString symbol = TypingFormatSettings().CurrencyString.trimmed();
    if (!symbol.isEmpty())
        text.remove(symbol);
    const std::optional<QString> plain = StrictTypedNumberText(text.trimmed());
    bool ok = false;
    const double value = plain ? plain->toDouble(&ok) : 0.0;
    if (AOk)
        *AOk = ok;
    // A text that does not read also gives 0.0, so only AOk tells it from a real zero; AOk may be
    // null.
    return ok ? value : 0.0;
}

TQorDBGrid::TQorDBGrid(QWidget *AParent)
    : grid::DataGrid(AParent)
{
}

QString TQorDBGrid::ValueDisplayText(int col, const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return CellDateText(value.toDate());
    case QMetaType::QDateTime:
        // A null moment shows as an empty cell instead of going through the formatter.
        return value.isNull() ? QString() : DateTimeText(value.toDateTime());
    default:
        return grid::DataGrid::ValueDisplayText(col, value);
    }
}

TQorDBGrid2::TQorDBGrid2(QWidget *AParent)
    : TQorDBGrid(AParent)
{
    // A grid is read by the user: its numbers take his separators also when a save refreshes it
    // while the save writes its SQL with ',' and '.'.
    FloatFormatter = [](const QString &AFormat, double AValue) {
        return Format(AFormat, {AValue}, TypingFormatSettings());
    };
    // And read back with the same marks (a total with the currency symbol beside it too).
    FloatReader = ReadGridNumber;
    // A condition typed into the filter row or the filter bar is read with the same marks and
    // the user's date format, and compared with the values themselves.
    TypedReaders = TypedConditionReaders();
}

void TQorDBGrid2::Loaded()
{
    FloatFormat = CurrencyFormatStr(false);
    // The earlier handler is copied before the member is overwritten; reading the member inside
    // the lambda would make it call itself.
    auto previous = OnGetFloatFormat;
    OnGetFloatFormat = [this, previous](int ACol, int ARow, bool &IsFloat, QString &AFloatFormat) {
        if (ARow >= FixedRows() && ACol >= FixedCols() && IsFloatField(RealColIndex(ACol)) &&
            !IsCheckBoxColumn(ACol)) {
            IsFloat = true;
            AFloatFormat = FloatFormat;
        }
        // Runs last and sees the values set above, so the owner's handler can still change the
        // format or switch IsFloat off for a cell.
        if (previous)
            previous(ACol, ARow, IsFloat, AFloatFormat);
    };
}

bool TQorDBGrid2::IsFloatField(int ARealCol) const
{
    const dac::FieldDef *field = FieldOfCol(ARealCol);
    return field && isFloatType(field->type);
}

void TQorDBGrid2::DoUpdateFooter(TQorDBGrid *Sender)
{
    if (OnUpdateFooter)
        OnUpdateFooter(Sender);
}

void TQorDBGrid2::DoFooterCalculated(int col)
{
    if (col == -1)
        DoUpdateFooter(this);
}

void TQorDBGrid2::DoClickSort(int col)
{
    // Column 1 belongs to field 0; a click on column 0 gives -1, the same as no sort yet.
    SortFieldIndex = col - 1;
}

QString TQorDBGrid2::AdjustCellText(int col, int row, const QString &text)
{
    if (!IsDataRow(row))
        return text;
    bool ok = false;
    // The shown text is tested, not the stored value: 0.004 shown with two decimals reads back as
    // zero and becomes a dash too.
    const double number = ReadGridNumber(text, &ok);
    if (text == QStringLiteral(" 0") || (ok && number == 0.0)) {
        if (IsFloatField(GetRealCol(col)) && !IsCheckBoxColumn(col))
            return QStringLiteral(" - ");
        return text;
    }
    const int decimals = FormatSettings().CurrencyDecimals;
    // With more than two currency decimals the text is built again from the cell's value, since
    // digits already rounded away cannot be recovered from the text. A null value keeps the text
    // it came with.
    if (decimals > 2 && IsFloatField(RealColIndex(col)) && !IsCheckBoxColumn(col)) {
        const QVariant value = CellValue(col, row);
        if (!value.isNull())
            return FloatFormatter(FloatFormatStr(decimals, true), TQorDecimal::FromVariant(value).ToDouble());
    }
    return text;
}

// The values of a column's drop-down in the order of their values: numbers by number, dates and
// times by date; a text that does not convert counts as zero (or as the earliest date).
void TQorDBGrid2::DoFilterDropDown(int col, QStringList &values)
{
    const dac::FieldDef *field = FieldOfDisplayCol(col);
    if (!field)
        return;
    // The values are the data set's own texts ("1234.5", "2026-03-01", "2026-03-01 08:30:00"),
    // read as the grid's default readers read them.
    const grid::DataGridCondition::Readers readers = grid::DataGridCondition::ValueReaders();
    // Sorting by key instead of by text puts "9" before "10".
    std::function<double(const QString &)> key;
    if (isNumericType(field->type)) {
        key = [readers](const QString &t) {
            double v = 0.0;
            return readers.Number(t, v) ? v : 0.0;
        };
    } else if (field->type == dac::FieldType::Date) {
        key = [readers](const QString &t) {
            QDate d;
            return readers.Date(t, d) ? double(d.toJulianDay()) : 0.0;
        };
    } else if (field->type == dac::FieldType::DateTime || field->type == dac::FieldType::Time) {
        key = [type = field->type](const QString &entry) {
            // Only the part before the first '=' is read as the moment.
            const QString t = entry.section(u'=', 0, 0).trimmed();
            if (type == dac::FieldType::Time) {
                const QTime tm = QTime::fromString(t, Qt::ISODate);
                return tm.isValid() ? double(tm.msecsSinceStartOfDay()) : 0.0;
            }
            const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            // Milliseconds counted from the Julian day: 2026-03-01 is day 2461101, giving about
            // 2.1e14, which a double still holds exactly, so neighbouring moments keep their
            // order.
            return dt.isValid() ? double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay()
                                : 0.0;
        };
    } else {
        return;
    }
    // Stable, so entries with equal keys, such as several texts that do not convert, stay in the
    // order they came in.
    std::stable_sort(values.begin(), values.end(),
                     [&key](const QString &a, const QString &b) { return key(a) < key(b); });
}

int TQorDBGrid2::DoEnumGridRowsRef(TCheckStyle ACheckStyle, const TEnumDBGridRowProcRef &EnumGridRowProc,
                                   int AColumnKey_Test)
{
    int count = 0;
    bool isFirst = true;
    // With 12 rows, one fixed row and one footer the walk covers rows 1 to 10. The bound is taken
    // once, so the procedure must not add or remove rows.
    const int last = RowCount() - FixedFooters() - 1;
    for (int row = qMax(SaveStartRow(), FixedRows()); row <= last; ++row) {
        // Whatever the check style, a row counts only if its key cell is a base cell and not
        // empty; a merged key cell is thus taken once.
        if (!IsBaseCell(AColumnKey_Test, row) || Cells(AColumnKey_Test, row).isEmpty())
            continue;
        // The check box is looked up in column 0 by the real row index, while the selection below
        // goes by the displayed row.
        if (ACheckStyle == csHasCheckBox && !GetCheckBoxState(0, RealRowIndex(row)))
            continue;
        if (ACheckStyle == csIsSelected && !RowSelect(row))
            continue;
        if (EnumGridRowProc)
            EnumGridRowProc(this, row, isFirst);
        ++count;
        isFirst = false;
    }
    return count;
}

int TQorDBGrid2::GetRealCol(int ACol) const
{
    if (PageMode())
        return ACol;
    // Columns from the grouped one on are shifted by one: with group column 2 and 6 column items,
    // 1 stays 1, 2 becomes 3 and 5 becomes 6.
    if (GroupColumn() != -1 && ACol >= GroupColumn() && ACol < ColumnItemCount())
        return ACol + 1;
    return ACol;
}

QString TQorDBGrid2::GetFieldNameInTable(int ACol) const
{
    return ACol >= 0 && size_t(ACol) < FieldNameInTable.size() ? FieldNameInTable[size_t(ACol)] : QString();
}

void TQorDBGrid2::SetFieldNameInTable(int ACol, const QString &Value)
{
    if (ACol >= 0 && size_t(ACol) < FieldNameInTable.size())
        FieldNameInTable[size_t(ACol)] = Value;
}

// A field name (table.column allowed) as it may stand in SQL, with the direction.
QString TQorDBGrid2::OrderByText(const QString &AField) const
{
    // Each part is quoted by itself; quoted as a whole, "table.column" would be one identifier
    // with a dot in it.
    QStringList parts = AField.split(u'.');
    for (QString &part : parts)
        part = SqlIdent(part.trimmed());
    return parts.join(u'.') + (SortAscending() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

QString TQorDBGrid2::SetSortParams() const
{
    if (SortColumn() <= 0 || !ShowSortIndicator())
        return QString();
    QString name = GetFieldNameInTable(SortColumn());
    // No name set, or a column beyond the array, falls back to the data set's field name.
    if (name.isEmpty()) {
        const dac::FieldDef *field = FieldOfCol(SortColumn());
        if (!field)
            return QString();
        name = field->name;
    }
    return OrderByText(name);
}

QString TQorDBGrid2::GetOrderByStr(bool CheckShowState) const
{
    if (SortColumn() <= 0 || (CheckShowState && !ShowSortIndicator()))
        return QString();
    // Goes by position in the data set and ignores FieldNameInTable: sort column 3 takes field
    // definition 2.
    const dac::FieldDef *field = DataSet() && SortColumn() - 1 < DataSet()->FieldCount()
                                     ? &DataSet()->FieldDefs()[size_t(SortColumn() - 1)]
                                     : nullptr;
    return field ? OrderByText(field->name) : QString();
}
