#pragma once
// The unit conversions of one goods item, as the goods card shows them in its page "ĐƠN VỊ QUY
// ĐỔI": one row per conversion (its description, ID, rate, base unit and second unit), added and
// edited through the conversion card as a dialog, removed with a question. The rows of an item
// not stored yet live here until the goods card saves the item, which also makes sure the item
// has the conversion of its base unit to itself.
#include "catalogs/QorEmbeddedForm.h"

class QPushButton;
class QLabel;
class TQorItemsGrid;
class TfrmInventDetails;
class TfrmUnitCalc;

class TfrmCustomItemUnitCalc : public TfrmEmbeddedForm
{
    Q_OBJECT
public:
    enum TColumn { colName, colID, colRate, colUnit, colUnit2 };

    explicit TfrmCustomItemUnitCalc(TfrmInventDetails *AHost);

    QLabel *Label1 = nullptr;
    TQorItemsGrid *grdGroups = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdEdit = nullptr;

    // Appends the stored item's conversions, the largest rate first.
    bool DoLoadData() override;
    // Writes the conversions of a new item, and the base unit's own conversion when missing.
    bool DoRecordData();
    bool FindUnitCalc(qint64 AUnitID, qint64 AUnit2ID) const;
    // Opens the conversion card: for the selected row (AIsEdit without AUnit2ID), else for a new
    // conversion of the base unit to AUnit2ID (the card's second unit when 0). True only when the
    // dialog ended with OK, which a new conversion's dialog never does: it stays open for more.
    bool ShowUnitCalc(bool AIsEdit, qint64 AUnitID, qint64 AUnit2ID);
    // Removes the selected conversion (from the database too, on a stored item).
    void RemoveSelected();
    // The rows that hold a description.
    int ConversionCount() const;
    // Forgets the item shown: no rows, no item. The next new item starts with no conversion of
    // the previous one, and a stored item shown next is loaded afresh.
    void Forget();

private:
    void ClearRows();
    void AddGridRow(TfrmUnitCalc *ACard, int AEditedRow);
    void SortByRate();
    void UpdateButtons();
    int SelectedRow() const;
    bool Stored() const { return IsEdit() && const_cast<TfrmCustomItemUnitCalc *>(this)->GetCardID() > 0; }

    TfrmInventDetails *FHost;
};
