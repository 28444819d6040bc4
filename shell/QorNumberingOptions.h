#pragma once
// The two cards that set how new codes are made, each a grid over one table whose save writes
// every row: the catalogs' code prefix, width and company binding (tblcards), and the voucher
// categories' number prefix, width, first number and printing after a save, per working company
// (tbltranstypecatcompany, defaulting to tbltranstypecat for a company without rows).
#include "framework/QorCustomCardForm.h"

#include <vector>

class TQorSpinEditLink;
class TQorStringGrid;

// What both cards share: the grid filling the card, editable from column 2 on, with spin and
// check-box columns; a tick marks the card dirty.
class TfrmNumberingOption : public TfrmCustomCard
{
    Q_OBJECT
public:
    explicit TfrmNumberingOption(QWidget *AParent = nullptr);
    ~TfrmNumberingOption() override;

    void DoClear() override {}
    bool DoLoadData() override { return IsEdit(); }
    // The cards edit no single row: there is no saved card to hand back.
    void DoReadCardDetails() override {}

    TQorStringGrid *QorStringGrid1 = nullptr;

protected:
    // Columns, headings and widths; the spin columns (with their greatest value) and the
    // check-box columns; ACentredFrom: columns from it on are centred in their data cells.
    void SetUpGrid(const QStringList &AHeadings, const std::vector<int> &AWidths, const std::vector<int> &ASpinCols,
                   const std::vector<int> &ACheckCols, int AStretchCol, int ACentredFrom);
    // Sizes the grid to ARows data rows, numbered in column 0.
    void SizeRows(int ARows);
    // A whole number of a cell: empty is 0; anything else that is no number is refused, naming the
    // row and the column.
    int IntCell(int ACol, int ARow) const;
    // The grid is filled: nothing typed yet.
    void Filled();

private:
    std::vector<int> FSpinCols;
    TQorSpinEditLink *FSpinLink = nullptr;
};

class TfrmCardsOption : public TfrmNumberingOption
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCardsOption(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    bool DoRecordData() override;
};

class TfrmTransTypeCatOption : public TfrmNumberingOption
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmTransTypeCatOption(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    bool DoRecordData() override;
    void DoUpdateStatusBar() override;
};
