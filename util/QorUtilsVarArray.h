#pragma once
// Arrays of values with a lower and an upper bound per dimension, as the spreadsheet side of
// the program exchanges them (a grid of rows and fields counted from 1, say), and the copy of a
// data set into one.
#include "platform/dac/DataSet.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

class TVarArray
{
public:
    struct Bounds
    {
        int low = 0;
        int high = -1;   // high < low: an empty dimension
    };

    TVarArray() = default;
    explicit TVarArray(const QList<Bounds> &dimensions);

    int DimCount() const { return int(m_dims.size()); }
    // Bounds of a dimension numbered from 1; qor::Error for a dimension out of range.
    int LowBound(int dimension) const;
    int HighBound(int dimension) const;

    // Elements by index in each dimension; qor::Error for an index out of its bounds.
    const QVariant &at(const QList<int> &index) const;
    QVariant &at(const QList<int> &index);
    const QVariant &at(int row, int column) const { return at(QList<int>{row, column}); }
    QVariant &at(int row, int column) { return at(QList<int>{row, column}); }

private:
    qsizetype offset(const QList<int> &index) const;

    QList<Bounds> m_dims;
    QList<QVariant> m_items;
};

Q_DECLARE_METATYPE(TVarArray)

// The bounds of an array value in a dimension numbered from 1. A TVarArray gives its own
// bounds; a QVariantList is one dimension from 0. Any other value, or a dimension out of range,
// raises qor::Error.
int LBound(const QVariant &array, int dimension);
int UBound(const QVariant &array, int dimension);

// Copies an open data set into a two-dimensional TVarArray (rows, fields), both dimensions from
// lowBound: with withFieldNames, a first row of the field names; then one row per record from
// the first. Empty values become empty texts, texts are cut to 255 characters (32,767 with
// longTexts), byte arrays (pictures) become "(PICTURE)"; other values are kept. A data set with
// no rows still gets one row of empty values. Answers the number of rows written (the names row
// included); a closed data set gives 0 and leaves values empty. The data set is left after its
// last record. An error is raised again as qor::Error and leaves values empty.
// One value of a data set as DataSetToVarArray stores it.
QVariant VarArrayCellValue(const QVariant &value, bool longTexts);

int DataSetToVarArray(dac::DataSet &dataSet, bool withFieldNames, bool longTexts, QVariant &values,
                      int lowBound);
