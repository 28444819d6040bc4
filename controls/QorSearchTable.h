#pragma once
// The read-only copy of a data set that the search list shows and its search threads scan: a
// table whose row 1 holds the field names (with a heading row) and whose rows and columns are
// counted from 1. Cells read as the list keeps them: NULL as an empty text, texts cut at 32,767
// characters, pictures as "(PICTURE)", exact decimals as floating values.
//
// Every data cell's text is prepared once: the text the search compares (CellText), as every
// search compares it (FoldSearchText: lower case, marks kept), kept as UTF-8 with the cells of a
// row back to back, each followed by a zero byte. A search then compares bytes and never builds texts.
//
// The texts are prepared while the list is already open: the copy is made at once and threads of
// its own prepare it in blocks of rows, lowest rows first, so that the list shows its rows and a
// search finds the first ones long before a large table is through. A search waits for each block
// it reaches (WaitPrepared). Prepared blocks never change, so any number of threads read them at
// once. Dropping the copy stops its preparation.
#include "controls/QorSearchFold.h"
#include "platform/dac/DataSet.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>


class TQorSearchTable
{
public:
    // The data set's rows from its first, whatever its cursor; the data set is not changed and
    // its rows are shared, not copied, until it changes.
    static std::shared_ptr<const TQorSearchTable> FromDataSet(const dac::DataSet &AData, bool AHeaderRow);

    bool HasHeaderRow() const { return FHeaderRow; }
    // Rows counted with the heading row.
    int RowCount() const { return FDataRows + (FHeaderRow ? 1 : 0); }
    int ColumnCount() const { return int(FData.FieldCount()); }
    int LowRow() const { return 1; }
    int HighRow() const { return RowCount(); }
    int LowCol() const { return 1; }
    int HighCol() const { return ColumnCount(); }
    const dac::FieldDef &Field(int ACol) const { return FData.FieldDefs()[std::size_t(ACol - 1)]; }

    ~TQorSearchTable();
    TQorSearchTable(const TQorSearchTable &) = delete;
    TQorSearchTable &operator=(const TQorSearchTable &) = delete;

    // The cell at (row, column); the empty value outside the table.
    QVariant Cell(int ARow, int ACol) const;

    // Waits until the block holding the data row is prepared, or AStop answers true (asked every
    // few milliseconds while waiting); answers whether the block is prepared.
    bool WaitPrepared(int ARow, const std::function<bool()> &AStop) const;
    bool Prepared(int ARow) const;
    // Whether every data row is prepared.
    bool AllPrepared() const { return FBlocksLeft.load(std::memory_order_acquire) == 0; }

    // The prepared text of a data cell (not of the heading row); waits for its block.
    std::string_view Folded(int ARow, int ACol) const;
    // The prepared texts of the block holding a data row (prepared: see WaitPrepared), the last
    // data row of that block, where a row's texts begin and end in the block's texts, and the row
    // whose texts hold the byte at AOffset of the block's texts (AFromRow: a row of that block
    // whose texts begin at or before the offset; the nearer, the sooner found).
    std::string_view BlockText(int ARow) const;
    int BlockLastRow(int ARow) const;
    std::size_t RowStart(int ARow) const;
    std::size_t RowEnd(int ARow) const;
    int RowAtOffset(int AFromRow, std::size_t AOffset) const;
    // Whether the block holding a data row has a cell that holds an error value.
    bool BlockHasErrors(int ARow) const;

    // Data rows in a block (a multiple of the search's look at its stop flag).
    static constexpr int BlockRows = 8192;

private:
    struct TBlock
    {
        std::string text;
        std::vector<std::uint32_t> starts;   // one per cell, then the end
        bool hasErrors = false;
        std::atomic<bool> ready{false};
    };

    TQorSearchTable() = default;
    void StartPreparing();
    void PrepareBlocks();
    void PrepareBlock(std::size_t ABlock);
    static void AppendFolded(const QString &AText, std::string &ATo);
    std::size_t BlockOf(int ARow) const { return std::size_t(ARow - FirstDataRow()) / BlockRows; }
    int FirstDataRow() const { return FHeaderRow ? 2 : 1; }

    dac::DataSet FData;
    bool FHeaderRow = true;
    int FDataRows = 0;
    std::unique_ptr<TBlock[]> FBlocks;
    std::size_t FBlockCount = 0;
    std::atomic<std::size_t> FNextBlock{0};
    std::atomic<std::size_t> FBlocksLeft{0};
    std::atomic<bool> FCancelled{false};
    mutable std::mutex FReadyLock;
    mutable std::condition_variable FReadyChanged;
    std::vector<std::thread> FPreparers;
};
