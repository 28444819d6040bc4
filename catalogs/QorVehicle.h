#pragma once
// The card of a vehicle: its code, name, unit and capacity, its driver, and the compartments
// (tanks, holds or places) with the capacity of each. The compartments are replaced as a whole
// on every save; their sum is shown, and the vehicle's capacity is raised to it when smaller.
#include "catalogs/QorDescribedCard.h"

class TQorEdit;
class TQorItemsGrid;

class TfrmVehicle : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmVehicle(QWidget *AParent = nullptr);

    TQorItemsGrid *grdCapacity = nullptr;
    TQorEdit *edtTotalPayment = nullptr;

    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override;
    bool DoRecordData() override;

    // The sum of the compartments into the total; the capacity is raised to it, never lowered.
    void UpdateTotal();
    // A compartment is stored when it has a name and a capacity other than 0.
    bool CompartmentValid(int ARow) const;

private:
    void FirstCompartment();
    void RowEntered(int AOldRow, int ANewRow);
    int FCurrentRow = 1;
};
