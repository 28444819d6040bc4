/*
 * Sorting and filtering both come down to arranging record numbers: a sort permutes the full list,
 * Apply copies the numbers that pass into the display list, and RebuildPositions inverts both so
 * lookups by record cost one array read. Reset and Sort end in Apply, while the setters for
 * conditions only store their argument and leave the display rows as they were. Sort keys, hidden
 * marks and position tables are indexed by record number, not by row, so a re-sort never
 * invalidates them or needs them reordered.
 */
#include "platform/grid/DataGridRows.h"

#include "platform/dac/DataSet.h"
#include "platform/core/Shares.h"
#include "platform/dac/ValueText.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <limits>
#include <numeric>

namespace grid {

namespace {

bool sortsAsText(dac::FieldType type)
{
    return type == dac::FieldType::String || type == dac::FieldType::Unknown || type == dac::FieldType::Blob;
}

// NULL becomes minus infinity, so it comes before every real number ascending and after them
// descending. A value that won't convert counts as 0.
double numberKey(const QVariant &v, dac::FieldType type)
{
    if (v.isNull())
        return -std::numeric_limits<double>::infinity();
    switch (type) {
    case dac::FieldType::Date:
        return double(v.toDate().toJulianDay());
    case dac::FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // Whole milliseconds stay exact in a double: noon on Julian day 2461000 gives
        // 212630443200000, far below 2^53.
        return double(dt.date().toJulianDay()) * 86400000.0 + double(dt.time().msecsSinceStartOfDay());
    }
    case dac::FieldType::Time:
        return double(v.toTime().msecsSinceStartOfDay());
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : 0.0;
    }
    }
}

// A cell as a filter's comparisons see it: numbers and dates by their value.
DataGridCondition::Value conditionValue(const QVariant &v, dac::FieldType type)
{
    using Kind = DataGridCondition::Value::Kind;
    // NULL, texts, times of day and failed conversions return this value with its kind untouched.
    DataGridCondition::Value value;
    if (v.isNull())
        return value;
    switch (type) {
    case dac::FieldType::Integer:
    case dac::FieldType::Float:
    case dac::FieldType::Decimal: {
        bool ok = false;
        value.number = v.toDouble(&ok);
        if (ok)
            value.kind = Kind::Number;
        break;
    }
    case dac::FieldType::Date:
    case dac::FieldType::DateTime: {
        // The time of day is dropped, so 23:59 and 00:00 of one date compare as the same day.
        const QDate date = type == dac::FieldType::Date ? v.toDate() : v.toDateTime().date();
        if (date.isValid()) {
            value.kind = Kind::Date;
            value.day = date.toJulianDay();
        }
        break;
    }
    default:
        break;
    }
    return value;
}

} // namespace

DataGridRows::DataGridRows() = default;
DataGridRows::~DataGridRows() = default;

QString DataGridRows::ValueText(const QVariant &v)
{
    return dac::ValueText(v);
}

void DataGridRows::Reset(const dac::DataSet *dataSet)
{
    m_dataSet = dataSet;
    const int n = dataSet ? dataSet->RecordCount() : 0;
    m_real.resize(size_t(n));
    std::iota(m_real.begin(), m_real.end(), 0);
    // Hidden marks belong to the old record numbers and must go. The conditions and the active
    // flag stay, so the closing Apply uses them on the new records.
    m_hidden.clear();
    m_sortField = -1;
    m_ascending = true;
    m_textKeys.clear();
    m_numberKeys.clear();
    Apply();
}

// A collation key takes microseconds to make, so a long column's keys are made by the processor's
// threads, each share with its own collator (a collator's first use sets it up, which is not safe
// to share between threads).
const std::vector<QCollatorSortKey> &DataGridRows::TextKeys(int field)
{
    auto &slot = m_textKeys[field];
    if (!slot) {
        // QCollatorSortKey has no default constructor, so a filler key sizes the vector up front;
        // each thread then overwrites its own elements and nothing reallocates.
        const QCollatorSortKey none = QCollator().sortKey(QString());
        slot = std::make_shared<std::vector<QCollatorSortKey>>(size_t(m_dataSet->RecordCount()), none);
        std::vector<QCollatorSortKey> &keys = *slot;
        qor::RunInShares(m_dataSet->RecordCount(), 8192, [&](int from, int to) {
            QCollator collator{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            // Digits compare as characters, so "10" sorts before "9".
            collator.setNumericMode(false);
            for (int r = from; r < to; ++r)
                keys[size_t(r)] = collator.sortKey(ValueText(m_dataSet->Cell(r, field)));
        });
    }
    return *slot;
}

const std::vector<double> &DataGridRows::NumberKeys(int field)
{
    auto &slot = m_numberKeys[field];
    if (!slot) {
        const dac::FieldType type = m_dataSet->FieldDefs()[size_t(field)].type;
        slot = std::make_shared<std::vector<double>>();
        slot->reserve(m_real.size());
        for (int r = 0; r < m_dataSet->RecordCount(); ++r)
            slot->push_back(numberKey(m_dataSet->Cell(r, field), type));
    }
    return *slot;
}

// Each sort starts again from record order, so ties don't inherit the previous sort. Descending
// swaps the comparison's arguments instead of reversing the result, which keeps ties in record
// order too: keys 5, 7, 5 give records 0, 2, 1 ascending and 1, 0, 2 descending.
void DataGridRows::Sort(int field, bool ascending)
{
    m_sortField = field;
    m_ascending = ascending;
    std::iota(m_real.begin(), m_real.end(), 0);
    if (m_dataSet && field >= 0 && field < m_dataSet->FieldCount()) {
        if (sortsAsText(m_dataSet->FieldDefs()[size_t(field)].type)) {
            const auto &keys = TextKeys(field);
            if (ascending)
                std::stable_sort(m_real.begin(), m_real.end(),
                                 [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
            else
                std::stable_sort(m_real.begin(), m_real.end(),
                                 [&](int a, int b) { return keys[size_t(b)].compare(keys[size_t(a)]) < 0; });
        } else {
            const auto &keys = NumberKeys(field);
            if (ascending)
                std::stable_sort(m_real.begin(), m_real.end(),
                                 [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
            else
                std::stable_sort(m_real.begin(), m_real.end(),
                                 [&](int a, int b) { return keys[size_t(b)] < keys[size_t(a)]; });
        }
    }
    Apply();
}

void DataGridRows::SetCondition(int field, const DataGridCondition &condition)
{
    // An empty condition is removed, not stored, because HasConditions counts entries.
    if (condition.IsEmpty())
        m_conditions.remove(field);
    else
        m_conditions.insert(field, condition);
}

void DataGridRows::RemoveCondition(int field)
{
    m_conditions.remove(field);
}

void DataGridRows::ClearConditions()
{
    m_conditions.clear();
    m_rowCondition = DataGridCondition();
}

// The pointer leads into the hash, so use it before the conditions change again.
const DataGridCondition *DataGridRows::Condition(int field) const
{
    auto it = m_conditions.constFind(field);
    return it == m_conditions.constEnd() ? nullptr : &it.value();
}

// Runs on several threads at once from Apply, so it must only read. Every field condition has to
// match, then at least one field must match the row condition if there is one.
bool DataGridRows::Passes(int record) const
{
    // A mark list shorter than the record count leaves the remaining records visible.
    if (size_t(record) < m_hidden.size() && m_hidden[size_t(record)])
        return false;
    const auto matches = [&](const DataGridCondition &condition, int field) {
        const QVariant cell = m_dataSet->Cell(record, field);
        const bool shownDate = ShownDateText && condition.HasPatterns()
            && (cell.typeId() == QMetaType::QDate || cell.typeId() == QMetaType::QDateTime);
        return condition.Matches(shownDate ? ShownDateText(cell) : ValueText(cell),
                                 conditionValue(cell, m_dataSet->FieldDefs()[size_t(field)].type));
    };
    for (auto it = m_conditions.constBegin(); it != m_conditions.constEnd(); ++it) {
        // A condition on a field this data set lacks is ignored instead of rejecting every record.
        if (it.key() < 0 || it.key() >= m_dataSet->FieldCount())
            continue;
        if (!matches(it.value(), it.key()))
            return false;
    }
    if (!m_rowCondition.IsEmpty()) {
        for (int f = 0; f < m_dataSet->FieldCount(); ++f) {
            if (matches(m_rowCondition, f))
                return true;
        }
        return false;
    }
    return true;
}

// The records are tested by the processor's threads, each marking its own share.
void DataGridRows::Apply()
{
    m_display.clear();
    // While inactive, hidden marks are ignored along with the conditions.
    const bool filtering = m_active && (HasConditions() || !m_hidden.empty());
    if (!filtering) {
        m_display = m_real;
    } else {
        // One char per row lets threads write neighbouring entries; vector<bool> packs them into
        // shared words.
        std::vector<char> passes(m_real.size(), 0);
        qor::RunInShares(int(m_real.size()), 16384, [&](int from, int to) {
            for (int i = from; i < to; ++i)
                passes[size_t(i)] = Passes(m_real[size_t(i)]) ? 1 : 0;
        });
        m_display.reserve(m_real.size());
        // Collecting in one pass after the tests keeps the sort order.
        for (size_t i = 0; i < m_real.size(); ++i) {
            if (passes[i])
                m_display.push_back(m_real[i]);
        }
    }
    RebuildPositions();
}

// With real rows {2, 0, 1} and display rows {2, 1}, the real positions become {1, 2, 0} and the
// display positions {1, -1, 0}.
void DataGridRows::RebuildPositions()
{
    m_realPos.assign(m_real.size(), -1);
    m_displayPos.assign(m_real.size(), -1);
    for (size_t i = 0; i < m_real.size(); ++i)
        m_realPos[size_t(m_real[i])] = int(i);
    for (size_t i = 0; i < m_display.size(); ++i)
        m_displayPos[size_t(m_display[i])] = int(i);
}

// The row must be within 0 to DisplayCount() - 1; nothing here checks it.
int DataGridRows::RealOfDisplay(int displayRow) const
{
    return m_realPos[size_t(RecordOfDisplay(displayRow))];
}

int DataGridRows::DisplayOfReal(int realRow) const
{
    return m_displayPos[size_t(RecordOfReal(realRow))];
}

// Unlike the lookups by row, this accepts any number, and an unknown record also gives -1.
int DataGridRows::DisplayOfRecord(int record) const
{
    return record >= 0 && size_t(record) < m_displayPos.size() ? m_displayPos[size_t(record)] : -1;
}

int DataGridRows::RealOfRecord(int record) const
{
    return record >= 0 && size_t(record) < m_realPos.size() ? m_realPos[size_t(record)] : -1;
}

} // namespace grid
