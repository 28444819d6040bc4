#pragma once
// The system settings card: the display and input settings of this computer (the settings file)
// and the business options of the database (the system table), edited together and saved
// together, and two repair tools for the stock lines and the goods' units.
#include "framework/QorCustomCardForm.h"

#include <QList>

class QPushButton;
class QTabWidget;
class TQorCheckBox;
class TQorComboBox;
class TQorEdit;
class TQorEditBtn;
class TQorSpinEdit;

class TfrmSetting : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmSetting(QWidget *AParent = nullptr);
    ~TfrmSetting() override;

    void DoClear() override {}
    bool DoLoadData() override;
    bool DoRecordData() override;
    // Number marks or a date format the program cannot write and read back are refused, with the
    // reason, and nothing is saved.
    bool DoCheckData() override;
    // A save that changed the marks or the date format tells that they take effect at the next start.
    bool DoRecordProc(const TReferProc &ARecordProc, bool AClearForm) override;
    bool DoSetConnectionToCtrls() override;
    // The card edits no row of a catalog: there is no saved card to hand back.
    void DoReadCardDetails() override {}

    // The repair tools; each asks first.
    void cmdFixDataClick();
    void cmdFixUnitCalcClick();

    QTabWidget *pclSetting = nullptr;
    // THÔNG TIN CHUNG
    TQorEdit *edtDateFmt = nullptr;
    TQorComboBox *cbbLang = nullptr;
    TQorSpinEdit *speQtyDec = nullptr;
    TQorCheckBox *chkShowCurr = nullptr;
    TQorEdit *edtSymThousan = nullptr;
    TQorEdit *edtSymDec = nullptr;
    TQorEditBtn *ebtCurrID = nullptr;
    TQorCheckBox *chkSelectAllNull = nullptr;
    // NGHIỆP VỤ
    TQorEditBtn *ebtCOS_ID = nullptr;
    TQorCheckBox *chkAutoRecalc = nullptr;
    QPushButton *cmdFixData = nullptr;
    QPushButton *cmdFixUnitCalc = nullptr;
    // SYSTEM
    TQorEdit *edtTimeDelayKey = nullptr;
    TQorComboBox *cboItemSearchType = nullptr;

    // The business options kept in the system table, one box each.
    struct SystemOption
    {
        const char *code;
        const char *defaultValue;
        TQorCheckBox *box;
    };
    QList<SystemOption> SystemOptions;
    TQorCheckBox *SystemOptionBox(const QString &ACode) const;

private:
    // Asks the repair question; true on Yes.
    bool ConfirmRepair();
    // A repair is a change made by this card: its command's right to edit, asked before the
    // question. Shows the refusal.
    bool PassRepairGate();
};
