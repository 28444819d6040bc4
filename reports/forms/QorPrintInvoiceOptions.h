#pragma once
// The voucher print options card ("TÙY CHỌN IN CHỨNG TỪ"): the print action (preview, print,
// design), the number of copies and, on the embedded report-variant page, the voucher type's
// print variants (add, rename, delete; title, template, header lines and signatures), the one
// picked becoming the voucher type's active variant. The record
// button fills the record the caller prints: at once while the card stays open when OnPrintAction
// is set, else after the card closes with OK. Copies count only for printing; the copies and the
// action chosen are kept in the settings file (section STOCKRECEIVE) for the next time, a design
// choice coming back as preview.
#include "framework/QorCustomCardForm.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"

class TfrmCustomReportOptions;
class QTabWidget;
class TIniFile;
class TQorRadioGroup;
class TQorSpinEdit;

class TfrmPrintInvoiceOptions : public TfrmCustomCard, public IQorPrintOptions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmPrintInvoiceOptions(QWidget *AParent = nullptr);
    ~TfrmPrintInvoiceOptions() override;

    // IQorPrintOptions
    void SetupPrintOptions(const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void SetOptionsTransTypeID(int ATransTypeID) override;
    void SetReportVars(const TQorReportVars &AVars) override;
    TQorReportVars ReportVars() const override { return FReportVars; }
    void SetOnPrintAction(std::function<void(IQorPrintOptions &)> AOnPrint) override { FOnPrintAction = std::move(AOnPrint); }
    TfrmQorForm *Form() override { return this; }

    int OptionsTransTypeID() const;
    TfrmCustomReportOptions *OptionForm() const { return FOptionForm; }

    bool DoSetConnectionToCtrls() override;
    void PrintOptionsClick();
    // The record button: the record filled from the choices, the settings kept, and the print
    // asked for when OnPrintAction is set.
    void QorTransCard1Select();
    // The record of the variant shown, without saving the page or the settings: what a print from
    // the card's own print button takes.
    void QorTransCard1Print();

    QTabWidget *pclDetails = nullptr;
    QWidget *tstProfile = nullptr;
    QWidget *tabOPTIONS = nullptr;
    QWidget *tabFilter = nullptr;
    TQorSpinEdit *spCopies = nullptr;
    TQorRadioGroup *PrintOptions = nullptr;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    // The variant, its title, template, header switch and signatures, as the page shows them.
    void FillFromOptionForm();

    std::unique_ptr<TIniFile> InfoFile;
    TQorReportVars FReportVars;
    TfrmCustomReportOptions *FOptionForm = nullptr;
    std::function<void(IQorPrintOptions &)> FOnPrintAction;
};

// Registers the card under its class name, through which voucher printing opens it.
void RegisterPrintInvoiceOptions();
