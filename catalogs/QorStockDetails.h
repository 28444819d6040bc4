#pragma once
// The card of a store: code, name, storekeeper, address, the user groups that may use it
// (links in tblcardcard, rewritten only when the list of groups was changed) and, on a page of
// their own, the users barred from it.
#include "catalogs/QorDescribedCard.h"

class TQorCheckListEdit;
class TfrmCardDetailsRights;

class TfrmStockDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmStockDetails(QWidget *AParent = nullptr);

    TQorCheckListEdit *chlGroup = nullptr;
    TfrmCardDetailsRights *CardRights = nullptr;

    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoCheckData() override;

private:
    // The first group or barred user the save would change beyond the editor's reach, as the
    // group and user cards refuse it; empty when he may (ALock: the links read FOR UPDATE).
    QString ReachRefusal(bool ALock);
};
