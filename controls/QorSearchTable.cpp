#include "controls/QorSearchTable.h"

#include "controls/QorCellError.h"
#include "controls/QorCellValues.h"
#include "util/QorDecimal.h"
#include "util/QorUtilsVarArray.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <chrono>
#include <thread>

std::shared_ptr<const TQorSearchTable> TQorSearchTable::FromDataSet(const dac::DataSet &AData, bool AHeaderRow)
{
    std::shared_ptr<TQorSearchTable> table(new TQorSearchTable);
    table->FData = AData;
    table->FHeaderRow = AHeaderRow;
    table->FDataRows = AData.FieldCount() == 0 ? 0 : AData.RecordCount();
    table->StartPreparing();
    return table;
}

TQorSearchTable::~TQorSearchTable()
{
    FCancelled.store(true, std::memory_order_relaxed);
    for (std::thread &t : FPreparers)
        t.join();
}

void TQorSearchTable::StartPreparing()
{
    FBlockCount = (std::size_t(FDataRows) + BlockRows - 1) / BlockRows;
    FBlocks = std::make_unique<TBlock[]>(FBlockCount);
    FBlocksLeft.store(FBlockCount, std::memory_order_release);
    const std::size_t threads = std::min<std::size_t>(FBlockCount, std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    for (std::size_t t = 0; t < threads; ++t)
        FPreparers.emplace_back([this] { PrepareBlocks(); });
}

// Each thread takes the lowest block nobody has taken yet, so the blocks become ready about in
// the order a search walks them. The threads yield to the window's own thread (Linux gives each
// thread its own nice value), so that the list shows and answers while they work; only the first
// block, which a search begun as the list opens waits for, is prepared at the window's priority
// (on a busy machine the yielding threads get little time).
void TQorSearchTable::PrepareBlocks()
{
    bool yielding = false;
    for (;;) {
        const std::size_t block = FNextBlock.fetch_add(1, std::memory_order_relaxed);
        if (block >= FBlockCount || FCancelled.load(std::memory_order_relaxed))
            return;
        if (block > 0 && !yielding) {
            const pid_t thread = pid_t(syscall(SYS_gettid));
            errno = 0;
            const int nice = getpriority(PRIO_PROCESS, id_t(thread));
            if (errno == 0)
                setpriority(PRIO_PROCESS, id_t(thread), std::min(19, nice + 5));
            yielding = true;
        }
        PrepareBlock(block);
        {
            std::lock_guard lock(FReadyLock);
            FBlocks[block].ready.store(true, std::memory_order_release);
            FBlocksLeft.fetch_sub(1, std::memory_order_acq_rel);
        }
        FReadyChanged.notify_all();
    }
}

void TQorSearchTable::PrepareBlock(std::size_t ABlock)
{
    TBlock &block = FBlocks[ABlock];
    const int columns = ColumnCount();
    const int from = int(ABlock) * BlockRows;
    const int to = std::min(FDataRows, from + BlockRows);
    const int firstDataRow = FirstDataRow();
    block.starts.reserve(std::size_t(to - from) * std::size_t(columns) + 1);
    block.text.reserve(std::size_t(to - from) * std::size_t(columns) * 12);
    for (int row = from; row < to; ++row) {
        for (int col = 1; col <= columns; ++col) {
            const QVariant cell = Cell(firstDataRow + row, col);
            if (IsCellError(cell))
                block.hasErrors = true;
            const QString text = CellText(cell);
            // Offsets within a block are 32-bit. Only a block of many columns of texts near the
            // longest a cell holds (32,767 characters) could pass them; its cells past that
            // point are searched as empty rather than read at a wrapped offset.
            block.starts.push_back(std::uint32_t(block.text.size()));
            if (block.text.size() + std::size_t(text.size()) * 3 < std::size_t(UINT32_MAX / 2))
                AppendFolded(text, block.text);
            block.text += '\0';
        }
    }
    block.starts.push_back(std::uint32_t(block.text.size()));
}

// Most cells (codes, numbers, dates) are plain ASCII: lowered byte by byte, they need none of the
// case table.
void TQorSearchTable::AppendFolded(const QString &AText, std::string &ATo)
{
    const qsizetype size = AText.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(AText.utf16());
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = units[i] < 0x80;
    if (!ascii) {
        AppendFoldedUtf8(AText, ATo);
        return;
    }
    const std::size_t at = ATo.size();
    ATo.resize(at + std::size_t(size));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        ATo[at + std::size_t(i)] = char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
    }
}

bool TQorSearchTable::Prepared(int ARow) const
{
    const std::size_t block = BlockOf(ARow);
    return block >= FBlockCount || FBlocks[block].ready.load(std::memory_order_acquire);
}

bool TQorSearchTable::WaitPrepared(int ARow, const std::function<bool()> &AStop) const
{
    if (Prepared(ARow))
        return true;
    std::unique_lock lock(FReadyLock);
    while (!Prepared(ARow)) {
        if (AStop && AStop())
            return false;
        FReadyChanged.wait_for(lock, std::chrono::milliseconds(2));
    }
    return true;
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
        TQorDecimal number;
        if (TQorDecimal::TryParse(value.toString(), number))
            return number.ToDouble();
    }
    return value;
}

std::string_view TQorSearchTable::Folded(int ARow, int ACol) const
{
    if (ARow < LowRow() + (FHeaderRow ? 1 : 0) || ARow > HighRow() || ACol < LowCol() || ACol > HighCol())
        return {};
    WaitPrepared(ARow, {});
    const TBlock &block = FBlocks[BlockOf(ARow)];
    const std::size_t index = std::size_t((ARow - FirstDataRow()) % BlockRows) * std::size_t(ColumnCount()) + std::size_t(ACol - 1);
    return std::string_view(block.text.data() + block.starts[index], block.starts[index + 1] - block.starts[index] - 1);
}

std::string_view TQorSearchTable::BlockText(int ARow) const
{
    return FBlocks[BlockOf(ARow)].text;
}

int TQorSearchTable::BlockLastRow(int ARow) const
{
    return std::min(HighRow(), FirstDataRow() + int(BlockOf(ARow) + 1) * BlockRows - 1);
}

std::size_t TQorSearchTable::RowStart(int ARow) const
{
    const std::size_t inBlock = std::size_t((ARow - FirstDataRow()) % BlockRows);
    return FBlocks[BlockOf(ARow)].starts[inBlock * std::size_t(ColumnCount())];
}

std::size_t TQorSearchTable::RowEnd(int ARow) const
{
    const std::size_t inBlock = std::size_t((ARow - FirstDataRow()) % BlockRows);
    return FBlocks[BlockOf(ARow)].starts[(inBlock + 1) * std::size_t(ColumnCount())];
}

int TQorSearchTable::RowAtOffset(int AFromRow, std::size_t AOffset) const
{
    // Among the starts of rows only: steps growing from the row given (a find is mostly near it),
    // then halving between the last start at or before the offset and the first after it.
    const TBlock &block = FBlocks[BlockOf(AFromRow)];
    const std::size_t columns = std::size_t(std::max(1, ColumnCount()));
    const std::size_t firstOfBlock = BlockOf(AFromRow) * BlockRows;
    const std::size_t rows = (block.starts.size() - 1) / columns;
    std::size_t low = std::size_t(AFromRow - FirstDataRow()) - firstOfBlock;
    std::size_t step = 1;
    std::size_t high = low + 1;
    while (high < rows && block.starts[high * columns] <= AOffset) {
        low = high;
        step *= 2;
        high = low + step;
    }
    high = std::min(high, rows);
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (block.starts[middle * columns] <= AOffset)
            low = middle;
        else
            high = middle;
    }
    return FirstDataRow() + int(firstOfBlock + low);
}

bool TQorSearchTable::BlockHasErrors(int ARow) const
{
    return FBlocks[BlockOf(ARow)].hasErrors;
}
