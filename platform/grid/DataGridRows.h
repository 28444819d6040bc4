#pragma once
// The order and the visibility of a data set's records in the data grid, kept apart from the
// widget so that sorting and filtering touch only an index, never the records.
//
// Two lists of record numbers: every record in the sort order ("real" rows, filtered-out ones
// included) and the records that pass the filter in that order ("display" rows). Numbers, dates
// and times sort by value, texts in the Vietnamese alphabet's order without regard to letter case
// (Đ after D, accented letters beside their base letter); empty values come first. A sort is
// stable, so equal keys keep the order the server gave.
#include "platform/grid/DataGridCondition.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dac {
class DataSet;
}

namespace grid {

class DataGridRows
{
public:
    DataGridRows();
    ~DataGridRows();

    // Starts over with the records of the data set (which stays the caller's) in their own order,
    // unsorted and unfiltered.
    void Reset(const dac::DataSet *dataSet);
    const dac::DataSet *DataSet() const { return m_dataSet; }

    // The text of a cell as the filter sees it: the value itself, unformatted (numbers with '.',
    // dates as yyyy-MM-dd), empty for NULL.
    static QString ValueText(const QVariant &value);
    // The text a date or a moment is shown with, which the patterns a person types ("*/03/2026")
    // match; none: the value's own text. Called from many threads at once while rows are filtered.
    std::function<QString(const QVariant &value)> ShownDateText;

    // Sorts by a field (a negative field puts the records back in their own order).
    void Sort(int field, bool ascending);
    int SortField() const { return m_sortField; }
    bool SortAscending() const { return m_ascending; }

    // Filter conditions per field, and one for the whole row (a row passes it when any field
    // does). Nothing is filtered until Apply() while active.
    void SetCondition(int field, const DataGridCondition &condition);
    void RemoveCondition(int field);
    void SetRowCondition(const DataGridCondition &condition) { m_rowCondition = condition; }
    void ClearConditions();
    bool HasConditions() const { return !m_conditions.isEmpty() || !m_rowCondition.IsEmpty(); }
    const DataGridCondition *Condition(int field) const;
    const DataGridCondition &RowCondition() const { return m_rowCondition; }
    // Rows hidden by the caller (for instance the unchecked ones), on top of the conditions.
    void SetHiddenRecords(std::vector<char> hidden) { m_hidden = std::move(hidden); }
    void SetActive(bool active) { m_active = active; }
    bool Active() const { return m_active; }
    // Builds the display rows from the real rows through the conditions (when active).
    void Apply();

    int RealCount() const { return int(m_real.size()); }
    int DisplayCount() const { return int(m_display.size()); }
    int RecordOfDisplay(int displayRow) const { return m_display[size_t(displayRow)]; }
    int RecordOfReal(int realRow) const { return m_real[size_t(realRow)]; }
    int RealOfDisplay(int displayRow) const;
    int DisplayOfReal(int realRow) const;     // -1 when the row is filtered out
    int DisplayOfRecord(int record) const;    // -1 when the record is filtered out
    int RealOfRecord(int record) const;

private:
    bool Passes(int record) const;
    void RebuildPositions();
    const std::vector<QCollatorSortKey> &TextKeys(int field);
    const std::vector<double> &NumberKeys(int field);

    const dac::DataSet *m_dataSet = nullptr;
    std::vector<int> m_real;          // real row -> record
    std::vector<int> m_display;       // display row -> record
    std::vector<int> m_realPos;       // record -> real row
    std::vector<int> m_displayPos;    // record -> display row or -1
    QHash<int, DataGridCondition> m_conditions;
    DataGridCondition m_rowCondition;
    std::vector<char> m_hidden;
    bool m_active = false;
    int m_sortField = -1;
    bool m_ascending = true;
    // Sort keys by field, made at the first sort on the field and kept until the next Reset.
    QHash<int, std::shared_ptr<std::vector<QCollatorSortKey>>> m_textKeys;
    QHash<int, std::shared_ptr<std::vector<double>>> m_numberKeys;
};

} // namespace grid
