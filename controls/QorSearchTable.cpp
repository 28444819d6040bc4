#include "controls/QorSearchTable.h"

#include "controls/QorCellError.h"
#include "controls/QorCellValues.h"
#include "platform/core/QorError.h"
#include "util/QorUtilsVarArray.h"

#include <algorithm>
#include <thread>

namespace {

// The rows of one share of the table, prepared by one thread.
struct TFoldedShare
{
    std::string text;
    std::vector<std::uint32_t> starts;   // relative to the share's text
    bool hasErrors = false;
};

} // namespace

QString FoldSearchText(const QString &AText)
{
    return AText.toLower().normalized(QString::NormalizationForm_C);
}

std::shared_ptr<const TQorSearchTable> TQorSearchTable::FromDataSet(const dac::DataSet &AData, bool AHeaderRow)
{
    std::shared_ptr<TQorSearchTable> table(new TQorSearchTable);
    table->FData = AData;
    table->FHeaderRow = AHeaderRow;
    table->FDataRows = AData.FieldCount() == 0 ? 0 : AData.RecordCount();
    table->Fold();
    return table;
}

std::size_t TQorSearchTable::CellIndex(int ARow, int ACol) const
{
    return std::size_t(ARow - 1 - (FHeaderRow ? 1 : 0)) * std::size_t(ColumnCount()) + std::size_t(ACol - 1);
}

QVariant TQorSearchTable::Cell(int ARow, int ACol) const
{
    if (ARow < LowRow() || ARow > HighRow() || ACol < LowCol() || ACol > HighCol())
        return QVariant();
    if (FHeaderRow && ARow == 1)
        return Field(ACol).name;
    const int dataRow = ARow - 1 - (FHeaderRow ? 1 : 0);
    QVariant value = VarArrayCellValue(FData.Cell(dataRow, ACol - 1), true);
    // An exact decimal is a number to the list, as the server's other numbers are.
    if (Field(ACol).type == dac::FieldType::Decimal && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok)
            return number;
    }
    return value;
}

std::string_view TQorSearchTable::Folded(int ARow, int ACol) const
{
    if (ARow < LowRow() + (FHeaderRow ? 1 : 0) || ARow > HighRow() || ACol < LowCol() || ACol > HighCol())
        return {};
    const std::size_t index = CellIndex(ARow, ACol);
    return std::string_view(FText.data() + FCellStart[index], FCellStart[index + 1] - FCellStart[index] - 1);
}

int TQorSearchTable::RowAtOffset(std::size_t AOffset) const
{
    // The last row that starts at or before the offset, found among the starts of rows only.
    const std::size_t columns = std::size_t(std::max(1, ColumnCount()));
    std::size_t low = 0;
    std::size_t high = std::size_t(FDataRows);
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (FCellStart[middle * columns] <= AOffset)
            low = middle;
        else
            high = middle;
    }
    return int(low) + 1 + (FHeaderRow ? 1 : 0);
}

void TQorSearchTable::Fold()
{
    const int columns = ColumnCount();
    const int rows = FDataRows;
    const int shareCount = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    const int perShare = std::max(1, (rows + shareCount - 1) / shareCount);
    std::vector<TFoldedShare> shares(std::size_t((rows + perShare - 1) / perShare));
    const int firstDataRow = FHeaderRow ? 2 : 1;

    auto foldShare = [&](std::size_t s) {
        TFoldedShare &share = shares[s];
        const int from = int(s) * perShare;
        const int to = std::min(rows, from + perShare);
        share.starts.reserve(std::size_t(to - from) * std::size_t(columns));
        share.text.reserve(std::size_t(to - from) * std::size_t(columns) * 12);
        for (int row = from; row < to; ++row) {
            for (int col = 1; col <= columns; ++col) {
                share.starts.push_back(std::uint32_t(share.text.size()));
                const QVariant cell = Cell(firstDataRow + row, col);
                if (IsCellError(cell))
                    share.hasErrors = true;
                share.text += FoldSearchText(CellText(cell)).toStdString();
                share.text += '\0';
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t s = 1; s < shares.size(); ++s)
        threads.emplace_back(foldShare, s);
    if (!shares.empty())
        foldShare(0);
    for (std::thread &t : threads)
        t.join();

    std::size_t total = 0;
    for (const TFoldedShare &share : shares)
        total += share.text.size();
    if (total >= std::size_t(UINT32_MAX))
        throw qor::Error(QStringLiteral("Dữ liệu quá lớn để tìm kiếm trong danh sách."));
    FText.reserve(total);
    FCellStart.reserve(std::size_t(rows) * std::size_t(columns) + 1);
    for (const TFoldedShare &share : shares) {
        const std::uint32_t base = std::uint32_t(FText.size());
        for (std::uint32_t start : share.starts)
            FCellStart.push_back(base + start);
        FText += share.text;
        FHasErrors = FHasErrors || share.hasErrors;
    }
    FCellStart.push_back(std::uint32_t(FText.size()));
}
