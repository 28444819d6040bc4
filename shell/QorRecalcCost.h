#pragma once
// The cost recalculation card: repairs the stock lines, runs the cost engine again for the chosen
// stocks and goods from a chosen date, and rewrites the issue vouchers' totals, in one
// transaction; and changes the costing method of goods in bulk. While it runs the main window's
// commands are disabled and the status bar shows how far it is.
#include "shell/QorRunCard.h"

class QGroupBox;
class QPushButton;
class TQorCheckListEdit;
class TQorDateEdit;
class TQorEditBtn;
class TQorMemo;
class TQorRadioGroup;
class TfrmMain;

class TfrmRecalcCost : public TfrmRunCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmRecalcCost(QWidget *AParent = nullptr);
    ~TfrmRecalcCost() override;

    bool DoLoadData() override { return IsEdit(); }
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;

    void rgOptionClick();
    void cmdEditCOSClick();

    TQorMemo *memNote = nullptr;
    TQorRadioGroup *rgOption = nullptr;
    TQorDateEdit *dedPosteddate = nullptr;
    TQorEditBtn *ebtInventory = nullptr;
    TQorCheckListEdit *cklStock = nullptr;
    QGroupBox *grCOS = nullptr;
    TQorEditBtn *ebtCOS_ID = nullptr;
    QPushButton *cmdEditCOS = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    bool FRecalculated = false;
};

// Opens the card for the signed-in user's rights on command 123 (a user without them is told so):
// modal, answering the modal result, or shown, answering 0.
int ShowRecalcCost(TfrmMain *AOwner, bool AModal, bool AIsEdit, int ACardID);
