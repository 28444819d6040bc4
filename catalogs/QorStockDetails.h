#pragma once
// The card of a store: code, name, storekeeper, address, and the user groups that may use it
// (links in tblcardcard, rewritten only when the list of groups was changed).
#include "catalogs/QorDescribedCard.h"

class TQorCheckListEdit;

class TfrmStockDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmStockDetails(QWidget *AParent = nullptr);

    TQorCheckListEdit *chlGroup = nullptr;

    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
};
