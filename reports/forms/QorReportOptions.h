#pragma once
// The dialog most report commands run through: the filter page ("LỌC") and the report's options
// page ("TÙY CHỌN") of the command, its name as the title, and the print button whose menu
// previews, prints or edits the template. Each run collects the record from both pages and hands
// it to RunReport; the dialog stays open for the next run. Descendants put other pages in through
// the two class hooks.
#include "framework/QorForm.h"
#include "framework/QorFormRegistry.h"
#include "reports/engine/QorTypesApp.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TfrmCustomReportOptions;
class TfrmFilterBuilder;

class TfrmReportOptions : public TfrmQorForm
{
    Q_OBJECT
    // Whether the report the dialog runs is in this version (printing one that is not says so).
    Q_PROPERTY(bool reportBuilt READ ReportBuilt)
public:
    Q_INVOKABLE explicit TfrmReportOptions(QWidget *AParent = nullptr);
    ~TfrmReportOptions() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    // The filter page's required choosers, then the dialog's own.
    bool DoCheckEmpty() override;

    virtual void DoSaveInfo() {}
    virtual void DoLoadInfo() {}
    // Runs the report with the action; a report whose runner is not built says so.
    virtual void DoPrint(TQorActionPrint AActionPrint);
    bool ReportBuilt() const;
    // Hooks of descendants: null selects the filter page and the options page of this dialog.
    virtual TQorFormClass GetClassFilterForm() { return nullptr; }
    virtual TQorFormClass GetClassCustomOptionForm() { return nullptr; }

    TfrmFilterBuilder *FilterForm() const { return FFilterForm; }
    TfrmCustomReportOptions *OptionForm() const { return FOptionForm; }

    QTabWidget *page = nullptr;
    QWidget *tabFilter = nullptr;
    QWidget *tabOptions = nullptr;
    QLabel *lblReport = nullptr;
    QToolButton *cmdPrint = nullptr;
    QMenu *mnPrints = nullptr;
    QAction *mnPrintPreview = nullptr;
    QAction *mnPrint = nullptr;
    QAction *mnEdit = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    TfrmFilterBuilder *FFilterForm = nullptr;
    TfrmCustomReportOptions *FOptionForm = nullptr;
};

// The report's name over a report window: bold, larger, centred ("Tên Báo Cáo" until named).
QLabel *NewReportNameLabel(QWidget *AParent);
// A page of a report window's tabs, last.
QWidget *AddReportPage(QTabWidget *APages, const char *AName, const QString &ACaption);

// Registers the report dialog, its pages and the header-info card with the form registry.
void RegisterReportForms();
