#pragma once
// The goods to buy: every item whose stock in the working period has fallen below its minimum,
// with the quantity that brings it back to its maximum (in its purchase unit), the cost of its
// last receipt (else its purchase price), the amount and the supplier of that receipt (else its
// default supplier), sorted by name. Edit opens the goods card.
#include "framework/QorCustomCardList.h"

// The list's text with quantities rounded to AQtyDecimals and costs to ACostDecimals places.
QString ListItemOrderSQL(int AQtyDecimals, int ACostDecimals);

class TfrmListItemOrder : public TfrmCustomCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmListItemOrder(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;

private:
    class TQorCustomCardDetailsForm *FCards = nullptr;
};
