#pragma once
// The filter page of the report dialog and of the grid and chart report forms: one chooser per
// filter of the report record (goods, groups, stocks, partners, jobs, accounts, units, orders,
// companies, periods ...), adapted to the report command. GetReportVars fills a record from the
// choosers and SetReportVars sets them back from one; the date range is kept inside the working
// period and remembered in the settings file, section STOCKREPORT.
#include "framework/QorForm.h"
#include "reports/engine/QorReportFilterPage.h"
#include "reports/engine/QorTypesApp.h"

#include <memory>
#include <vector>

// The settings section the stock report dialogs and their filter pages keep their choices in.
inline const QString kStockReportSection = QStringLiteral("STOCKREPORT");

class QCheckBox;
class QWidget;
class TIniFile;
class TQorCheckListEdit;
class TQorCardRecord;
class TQorChoiceDate;
class TQorComboBox;
class TQorCustomCardListForm;
class TQorEdit;
class TQorEditBtn;
class TQorRadioGroup;

class TfrmFilterBuilder : public TfrmQorForm, public TQorReportFilterPage
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmFilterBuilder(QWidget *AParent = nullptr);
    ~TfrmFilterBuilder() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    // Reads the saved date range and keeps it inside the working period.
    virtual void DoLoadInfo();
    // Writes the date range and the last goods, account and stock chosen.
    virtual void DoSaveInfo();
    // A fresh record from the choosers, for the form's command.
    TQorReportVars GetReportVars() override;
    // Every chooser from the record; the form takes over the record's card details.
    void SetReportVars(const TQorReportVars &AVars) override;
    TQorCustomChoiceDate *PeriodChooser() const override;
    // The chooser of the card type gives (or takes) its choice; other types are left alone. (The
    // form's own card details keep the base's CardDetails/SetCardDetails.)
    virtual void GetFilterCardDetails(TQorCardDetails &ACardDetails);
    virtual void SetFilterCardDetails(const TQorCardDetails &ACardDetails);

    // The object chooser's label: the caption of the object kind and ": ".
    void SetObjectLabel(TQorCardType ACardType, const QString &ASeparator = QStringLiteral(": "));

    // The bottom bar with the record bar ("Chọn" accepts, "Đóng" closes); hidden when embedded.
    QWidget *pnBottom = nullptr;
    TQorCardRecord *QorCardRecord1 = nullptr;
    TQorChoiceDate *QorChoiceDate1 = nullptr;
    TQorEditBtn *ebtInventory = nullptr;
    TQorEditBtn *ebtInvCad = nullptr;
    TQorCheckListEdit *cklStock = nullptr;
    TQorEditBtn *ebtObject = nullptr;
    TQorEditBtn *ebtJob = nullptr;
    TQorEditBtn *ebtVehicle = nullptr;
    TQorCheckListEdit *cklTAX = nullptr;
    TQorCheckListEdit *cklCurrency = nullptr;
    TQorEditBtn *ebtAccount = nullptr;
    TQorEditBtn *ebtExpenseObject = nullptr;
    TQorCheckListEdit *cklDep = nullptr;
    TQorRadioGroup *grpUnit = nullptr;
    TQorComboBox *cbbUnit = nullptr;
    TQorComboBox *cbbUnit2 = nullptr;
    QCheckBox *chkShowValue = nullptr;
    TQorEditBtn *ebtORDERHEADER_ID = nullptr;
    TQorEditBtn *ebtCONTRACT_ID = nullptr;
    TQorEditBtn *ebtKINDINV_ID = nullptr;
    TQorEditBtn *ebtCompanies = nullptr;
    TQorEditBtn *ebtPeriods = nullptr;
    TQorCheckListEdit *cklShift = nullptr;
    TQorEditBtn *ebtEMPLOYEE_ID = nullptr;
    TQorEditBtn *ebtS_P_PERSON_ID = nullptr;
    TQorEditBtn *ebtLocation_ID = nullptr;
    TQorEdit *ebtPackage = nullptr;
    TQorEditBtn *ebtS_P_PERSON = nullptr;

    const TQorReportVars &ReportVars() const { return FReportVars; }

    // One chooser of the field map: the record's field and the control that fills it.
    struct TChooser
    {
        TQorCardDetails TQorReportVars::*Field;
        QWidget *Control;
        std::vector<TQorCardType> CardTypes; // the card types GetCardDetails/SetCardDetails serve
    };
    const std::vector<TChooser> &Choosers() const { return FChoosers; }

protected:
    void showEvent(QShowEvent *AEvent) override;
    // The program's settings file, opened at first use; null without one.
    TIniFile *SettingsFile();

private:
    void SetupLookups();
    void ApplyCommand();
    void ebtInventoryFound();
    void ebtJobGetSQL(QString &ASQL);
    const TChooser *ChooserOfCardType(TQorCardType ACardType) const;

    std::vector<TChooser> FChoosers;
    TQorReportVars FReportVars;
    std::unique_ptr<TIniFile> InfoFile;
    std::unique_ptr<TQorCustomCardListForm> FObjectList;
    bool FInfoLoaded = false;
};

// The card a chooser control holds (an edit with button, a combo or a check list), and setting it.
TQorCardDetails ChooserCardDetails(QWidget *AControl);
void SetChooserCardDetails(QWidget *AControl, const TQorCardDetails &ACardDetails);

// Puts one chosen catalog row into the filter of the record that its card type stands for; other
// types change nothing.
void SetReportVarsCardDetails(TQorReportVars &AVars, const TQorCardDetails &ACardDetails);

// Brings a saved range inside the working period when the filter opens: a start outside it
// becomes the period's start, an end outside it the period's end. Nothing happens without a
// working period. A run takes the dates as they are then chosen.
void ClampToWorkingPeriod(QDate &ADate1, QDate &ADate2);

// The program's settings file, opened once into AFile; null when the program has none.
TIniFile *OpenReportInfoFile(std::unique_ptr<TIniFile> &AFile);

void RegisterFilterBuilder();
