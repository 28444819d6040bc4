#pragma once
// The base of every grid report: a filter list whose rows come from the SQL text a report query
// builder makes from the report's own filter record (company, period, the command's card details,
// the filters chosen) and the period of the filter bar's chooser. It adds the filter dialog
// ("Lọc nhiều điều kiện"), printing through the report dialog pre-filled with the grid's filter
// and period, the rule that rebuilds the grid when the report's SQL changed, and the number
// formats of quantity and money columns. Descendants build the SQL in GetSQL and compute their
// totals in DoUpdateCalc.
#include "framework/QorCustomCardList.h"
#include "framework/QorFormRegistry.h"
#include "reports/engine/QorTypesApp.h"

#include <QColor>

#include <functional>
#include <memory>
#include <initializer_list>

class QMenu;
namespace dac {
class DataSet;
}
class TQorCustomChoiceDate;
class TfrmFilterBuilder;
class TfrmReportOptions;

class TfrmQorReportCustomForm : public TfrmCustomCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorReportCustomForm(QWidget *AParent = nullptr);
    ~TfrmQorReportCustomForm() override;

    QMenu *mnPrints = nullptr;
    QAction *mnPrintPreview = nullptr, *mnPrint = nullptr, *mnEdit = nullptr;
    QAction *mnAdvanceFilter = nullptr;
    QAction *acAdvancedFiler = nullptr;

    // The report's filter record; its rptVar holds a TQorReportVars.
    TFilterInfo FFilterInfo;
    TQorReportVars &ReportVars() { return ReportVarsOf(&FFilterInfo); }
    static TQorReportVars &ReportVarsOf(PFilterInfo p);
    // Back to the state after set-up: nothing chosen but the working company and period and the
    // form's card details; not yet filled by a filter dialog.
    void ResetFilterRecord();

    // Opens a command as the main window does (a tab, or the tab it has); tests put their own.
    using TCommandOpener =
        std::function<bool(const TQorCommandInfo &, QWidget **AForm, const TProcBeforeShowForm &ABeforeShow)>;
    static TCommandOpener CommandOpener;

    // --- the report's steps ----------------------------------------------------------------------
    // The base fills the record's card details and dates (the end day up to its last moment) and
    // answers no text; descendants add their filters and build the SQL. ACheckChange: the text is
    // only compared with the one shown, nothing else may change.
    virtual QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange);
    // The working company and period and what the user's voucher view type lets him see, over the
    // header alias.
    virtual QString GetWHERE(PFilterInfo p, const QString &ATableHeaderAlias, const QString &ATableDetailsAlias);
    virtual TQorFormClass GetClassFilterForm();
    virtual TQorFormClass GetClassOptionForm();
    virtual void ShowFilterForm(TfrmFilterBuilder *AFilterForm);
    virtual void AfterFilterForm(TfrmFilterBuilder *AFilterForm, bool &ADefault);
    // Called with the report dialog just before it shows.
    virtual void ShowPrintOptions(TfrmReportOptions *) {}
    // The report dialog with the grid's filter and period; true when closed with OK.
    virtual bool DoShowPrintOptions(QWidget *AParent);
    // An item of the print menu: the report dialog filled as for the Print button runs the
    // item's action (preview, print or the template's design) at once, unshown.
    void PrintFromMenu(TQorActionPrint AAction);
    virtual bool DoShowReport(const TQorReportVars &AVars);
    void acAdvancedFilerExecute();

    // --- overrides of the list ---------------------------------------------------------------------
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    bool DoRecreateGrid() override;
    bool DoQuery() override;
    void DoUpdateStatus(bool CountRecords) override;
    void DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs) override;
    void DoSaveInfoToIni() override;
    void grdGetFloatFormat(int ACol, int ARow, bool &IsFloat, QString &FloatFormat) override;
    void FilterBarClearFilterClick(QObject *ASender) override;
    void FilterBarFilterClick(QObject *ASender) override;
    void FilterBarUpdateRecords(QObject *ASender) override;

protected:
    // Refresh: a changed SQL text or a grouped grid rebuilds the grid; else the list reads its
    // rows again. The totals follow in every case.
    virtual void TransCardReportRefresh(QObject *ASender, bool &ADefault);
    virtual void grdRowChanged(int, int) {}
    virtual void DoRebuildReport(PFilterInfo AFilterInfo, const QDate &ADate1, const QDate &ADate2);
    // After totals are written, after every refresh and after a rebuild without footer.
    virtual void DoUpdateCalc() {}
    // The rows of the report's query, before the grid shows them: a report whose columns the
    // program works out (running balances) fills them here.
    virtual void DoRowsRead(dac::DataSet &) {}
    void showEvent(QShowEvent *AEvent) override;

    // One column of a report grid: caption, width (-1 keeps the design width, 0 hides) and
    // alignment (0 keeps the design alignment).
    struct TColumn
    {
        int Col;
        const char16_t *Caption;
        int Width;
        char Align;
    };

    // The card details of a report grid of voucher rows: its caption and table, no catalog kind.
    void SetReportCardDetails(TQorCardDetails &ACardDetails, const QString &ACaption, const QString &ATable);
    // The footer column that reads "CỘNG:"; 0 for none.
    int FTotalCaptionCol = 0;
    void ApplyColumns(std::initializer_list<TColumn> AColumns);
    void SetCols(TCols &ACols, std::initializer_list<int> AColumns);
    // The background of data cells by bands of columns (a selected cell keeps its own).
    struct TBand
    {
        int From, To;
        QColor Colour;
    };
    void PaintBands(int ARow, int ACol, bool ASelected, QColor &ABrush, std::initializer_list<TBand> ABands) const;
    // The chooser brought inside the working period, and the grid out of page mode: the set-up
    // of the stock and financial reports.
    void KeepInWorkingPeriod();
    // The ini section of the filter bar's chooser; empty keeps the list's own.
    QString FChoiceDateSection;

private:
    // The report dialog made and filled with the grid's filter and period; null (said) without one.
    std::unique_ptr<TfrmQorForm> NewPrintOptions();
    // Edit (as "Chi tiết") and Print in the bar, no New or Delete.
    void ApplyButtonSet();
    void ButtonClicked(int ABtnType, bool &ADefault);
};

// The stock reports keep their chosen periods in this section of the settings file.
extern const QString StockReportSection;

// Keeps the chooser inside the working period: a start outside it becomes the period's start, an
// end outside it the period's end; a chooser left on another year (or starting before the
// period) comes up on the period's month and dates.
void KeepChooserInWorkingPeriod(TQorCustomChoiceDate *AChooser);

// The end day up to its last moment, as the reports have always counted it (0.99999 of a day).
QDateTime EndOfDay(const QDate &ADate);

void RegisterReportCustomForm();
