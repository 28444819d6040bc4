#pragma once
// The read-only copy of a data set that the search list shows and its search threads scan: a
// table whose row 1 holds the field names (with a heading row) and whose rows and columns are
// counted from 1. Cells read as the list keeps them: NULL as an empty text, texts cut at 32,767
// characters, pictures as "(PICTURE)", exact decimals as floating values.
//
// Every data cell's text is prepared once, when the copy is made: the text the search compares
// (CellText), lower-cased and in composed form (NFC), kept as UTF-8 with the cells of a row back
// to back, each followed by a zero byte. A search then compares bytes and never builds texts.
// The copy never changes, so any number of threads read it at once.
#include "platform/dac/DataSet.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Lower case and composed form: how search texts and cell texts are compared.
QString FoldSearchText(const QString &AText);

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

    // The cell at (row, column); the empty value outside the table.
    QVariant Cell(int ARow, int ACol) const;
    // The prepared text of a data cell (not of the heading row).
    std::string_view Folded(int ARow, int ACol) const;
    // All prepared texts, and where the texts of a data row begin in them (a row past the last
    // gives the end).
    std::string_view FoldedText() const { return FText; }
    std::size_t RowStart(int ARow) const { return FCellStart[CellIndex(ARow, 1)]; }
    // The data row whose prepared texts hold the byte at AOffset of FoldedText.
    int RowAtOffset(std::size_t AOffset) const;
    bool HasErrorCells() const { return FHasErrors; }

private:
    TQorSearchTable() = default;
    void Fold();
    std::size_t CellIndex(int ARow, int ACol) const;

    dac::DataSet FData;
    bool FHeaderRow = true;
    int FDataRows = 0;
    bool FHasErrors = false;
    std::string FText;
    std::vector<std::uint32_t> FCellStart;   // one per data cell, then the end
};
