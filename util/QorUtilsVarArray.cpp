/*
 * Keeps a multi-dimensional array in one flat list and fills such an array from a data set.
 * Element access goes through offset, which checks the index and turns it into a list position, so
 * both at overloads follow the same rules. LBound and UBound accept a QVariant holding a TVarArray
 * or a plain list. DataSetToVarArray sizes the array first, then walks the records and passes
 * their fields through VarArrayCellValue.
 */
#include "util/QorUtilsVarArray.h"

#include "platform/core/QorError.h"

namespace {

qor::Error dimensionError(int dimension)
{
    return qor::Error(QStringLiteral("Mảng không có chiều thứ %1.").arg(dimension));
}

// Points into the variant's own storage without copying, so the result is good only while that
// variant lives unchanged; null when it holds another type.
const TVarArray *arrayIn(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<TVarArray>()
        ? static_cast<const TVarArray *>(value.constData())
        : nullptr;
}

} // namespace

QVariant VarArrayCellValue(const QVariant &value, bool longTexts)
{
    const qsizetype textLimit = longTexts ? 32767 : 255;
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(PICTURE)");
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        return text.size() > textLimit ? QVariant(text.left(textLimit)) : value;
    }
    return value;
}

TVarArray::TVarArray(const QList<Bounds> &dimensions)
    : m_dims(dimensions)
{
    // Without dimensions the count starts at 0, since a product starting at 1 would leave one
    // element.
    qsizetype count = dimensions.isEmpty() ? 0 : 1;
    for (const Bounds &d : dimensions)
        count *= std::max(0, d.high - d.low + 1);
    m_items.resize(count);
}

int TVarArray::LowBound(int dimension) const
{
    if (dimension < 1 || dimension > DimCount())
        throw dimensionError(dimension);
    return m_dims[dimension - 1].low;
}

int TVarArray::HighBound(int dimension) const
{
    if (dimension < 1 || dimension > DimCount())
        throw dimensionError(dimension);
    return m_dims[dimension - 1].high;
}

qsizetype TVarArray::offset(const QList<int> &index) const
{
    if (index.size() != m_dims.size())
        throw qor::Error(QStringLiteral("Số chỉ số không khớp với số chiều của mảng."));
    qsizetype at = 0;
    // Row-major order, the last index running fastest: with bounds 1..3 and 1..4, index (2, 3)
    // gives 1, then 1 * 4 + 2 = 6.
    for (qsizetype d = 0; d < m_dims.size(); ++d) {
        const Bounds &b = m_dims[d];
        if (index[d] < b.low || index[d] > b.high)
            throw qor::Error(QStringLiteral("Chỉ số %1 nằm ngoài giới hạn của mảng.").arg(index[d]));
        at = at * (b.high - b.low + 1) + (index[d] - b.low);
    }
    return at;
}

const QVariant &TVarArray::at(const QList<int> &index) const
{
    return m_items[offset(index)];
}

QVariant &TVarArray::at(const QList<int> &index)
{
    return m_items[offset(index)];
}

int LBound(const QVariant &array, int dimension)
{
    if (const TVarArray *a = arrayIn(array))
        return a->LowBound(dimension);
    if (array.typeId() == QMetaType::QVariantList) {
        if (dimension != 1)
            throw dimensionError(dimension);
        return 0;
    }
    throw qor::Error(QStringLiteral("Giá trị không phải là mảng."));
}

int UBound(const QVariant &array, int dimension)
{
    if (const TVarArray *a = arrayIn(array))
        return a->HighBound(dimension);
    if (array.typeId() == QMetaType::QVariantList) {
        if (dimension != 1)
            throw dimensionError(dimension);
        // An empty list gives -1, below its lower bound 0, so a loop between the bounds does
        // nothing.
        return int(array.toList().size()) - 1;
    }
    throw qor::Error(QStringLiteral("Giá trị không phải là mảng."));
}

int DataSetToVarArray(dac::DataSet &dataSet, bool withFieldNames, bool longTexts, QVariant &values,
                      int lowBound)
{
    values = QVariant();
    if (!dataSet.Active())
        return 0;
    try {
        const int fields = dataSet.FieldCount();
        const int records = dataSet.RecordCount();
        // Three records with names and lowBound 1 make rows 1..4. The size is fixed here, so a
        // record beyond RecordCount would raise the index error of at.
        const int rows = std::max(1, records + (withFieldNames ? 1 : 0));
        TVarArray array({{lowBound, lowBound + rows - 1}, {lowBound, lowBound + fields - 1}});

        int row = lowBound;
        int written = 0;
        if (withFieldNames) {
            for (int f = 0; f < fields; ++f)
                array.at(row, lowBound + f) = dataSet.FieldDefs()[size_t(f)].name;
            ++row;
            ++written;
        }
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            for (int f = 0; f < fields; ++f)
                array.at(row, lowBound + f) = VarArrayCellValue(dataSet.Fields(f).Value(), longTexts);
            ++row;
            ++written;
        }
        // Handed over only after the whole walk, so the caller never sees a half-filled array.
        values = QVariant::fromValue(array);
        return written;
    } catch (const qor::Error &) {
        values = QVariant();
        throw;
    } catch (const std::exception &e) {
        values = QVariant();
        throw qor::Error(QString::fromUtf8(e.what()));
    }
}
