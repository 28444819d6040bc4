#pragma once
// What a grid cell holds for a catalog column: the chosen card and, for the key cell of a line,
// the line's own record (stored line ID, item, units, costs ...), hung on the card's Data. The
// grid owns both: the record is freed with the cell and copied whole with the line.
#include "db/QorTypes.h"
#include "platform/grid/StringGrid.h"

#include <memory>

// A line record of any type, owned by its cell.
class TQorCellData
{
public:
    virtual ~TQorCellData() = default;
    virtual void *Get() = 0;
    virtual std::unique_ptr<TQorCellData> Clone() const = 0;
};

template <class T>
class TQorCellDataOf final : public TQorCellData
{
public:
    explicit TQorCellDataOf(T AValue) : Value(std::move(AValue)) {}
    void *Get() override { return &Value; }
    std::unique_ptr<TQorCellData> Clone() const override { return std::make_unique<TQorCellDataOf<T>>(Value); }
    T Value;
};

// The object of a catalog cell. Details.Data points into Block while the cell owns a line
// record; a Data pointer set by a form without a block stays the form's (never freed or copied).
class TQorCellCardDetails final : public grid::CellObject
{
public:
    TQorCardDetails Details;
    std::unique_ptr<TQorCellData> Block;

    void SyncData()
    {
        if (Block)
            Details.Data = Block->Get();
    }
};
