#pragma once
// The one list form of the construction-contract module. The command that opened it (231 to
// 241) decides which module table it shows, whatever card type the dispatcher gave it: the
// catalogs, the appendices (with their total), the contracts and the entered rows (each with a
// date range kept in the settings file, a total, status colours and an approval menu). New and
// Edit open the module's card of the command through the list's own card launcher.
#include "framework/QorCustomCardList.h"

#include <memory>

class TIniFile;
class TQorCustomCardDetailsForm;

class TfrmListKovap : public TfrmCustomCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmListKovap(QWidget *AParent = nullptr);
    ~TfrmListKovap() override;

    int cTOTAL = 0;             // the grid column the total sums; 0: no total
    QString SelectSUM;          // the total query of the current list text
    double SelectTotal = 0;     // its last result; 0: not computed yet
    TQorCustomCardDetailsForm *QorCustomCardDetailsForm1 = nullptr;

    int Command() const;
    // The list total: over the shown rows while the grid is filtered, else over the whole date
    // range (computed once per list text). 0 on any error.
    double GetTotal();

    // Whether the next contract or entered-row list opened is the first of this program run
    // (its end date then becomes today).
    static bool FirstOpen();
    static void SetFirstOpen(bool AValue);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoUpdateStatus(bool CountRecords) override;
    bool DoSetupApproveStatus() override;
    int DoSetupGrid() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    void DoLoadInfoToIni() override;
    void DoCustomRefresh(QObject *ASender, bool ForNewRecord) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;

private:
    // Sets the list's text and total query for the chooser's dates; answers the list text.
    QString BuildListSQL();
    void ApplyColumns(int ACommand);
    void LoadDateRange();
    void SaveDateRange();
    bool HasDateRange() const;

    std::unique_ptr<TIniFile> FInfoFile;
};

// Registers the module's list by its class name.
void RegisterContractModuleLists();
