#pragma once
// One pick list for the three kinds of trading partners: customers, suppliers and employees,
// switched by tabs above the list. Pickers of a partner (the object lookups of vouchers, report
// dialogs and cards) open it instead of the list of one kind; the rest is the filter list's.
#include "framework/QorCustomCardList.h"

class QTabBar;

class TfrmCardListObjects : public TfrmCustomCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCardListObjects(QWidget *AParent = nullptr);

    QTabBar *tab = nullptr;

    // The tab of a partner kind (customer 0, supplier 1, employee 2); -1 for any other kind.
    static int TabOfCardType(TQorCardType ACardType);
    static TQorCardType CardTypeOfTab(int ATab);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;

    // Switches the list to the partners of the chosen tab; a lookup that opened the list follows,
    // and its rows are searched again at once.
    void tabChange();

private:
    bool FCreating = false;
};

// Registers the pick list under its class name, for the launchers that name it.
void RegisterCardListObjects();
