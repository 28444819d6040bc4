#pragma once
// The base of the chart reports: two catalog pickers, the period chooser, the quantity switch
// and the value unit over a chart of one stacked bar set per group (a bar a month, or a day),
// the running total of the bars on a right-hand axis, and the plan of the department or job
// chosen first with its running total. A member supplies the query (ID, NAME, YSUM, then one
// column per month or day), the pickers and the caption; the form runs it, fills the chart and
// keeps its choices in the settings file, section "ChartReport".
#include "framework/QorForm.h"
#include "framework/QorFormRegistry.h"
#include "reports/engine/QorTypesApp.h"
#include "reports/forms/charts/QorChartSettings.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPrinter;
class TChartLegendChecks;
class QRectF;
class QWidget;
class TIniFile;
class TQorCardButtons;
class TQorChoiceDate;
class TQorEditBtn;
class TQorTransCard;
namespace dac {
class DataSet;
}
QT_BEGIN_NAMESPACE
class QChart;
class QAbstractAxis;
class QChartView;
QT_END_NAMESPACE

enum TQorCurrencyRoundType : int { crtSmallest = 0, crtThousands, crtMillion, crtBillion };

// The value unit's text ("" for the currency itself, "ngàn", "triệu", "tỷ") and divisor.
QString CurrencyRoundText(TQorCurrencyRoundType AValue);
qint64 CurrencyRoundDivisor(TQorCurrencyRoundType AValue);

// The most day columns a chart query makes; a longer range is refused with a message.
inline constexpr int MaxChartDays = 366;
extern const QString ChartTooManyDaysText;

class TfrmCustomReportChart : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomReportChart(QWidget *AParent = nullptr);
    ~TfrmCustomReportChart() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    virtual void DoSaveInfo();
    virtual void DoLoadInfo();
    virtual TQorCardDetails CardDetails1() const;
    virtual TQorCardDetails CardDetails2() const;
    virtual void SetCardDetails1(const TQorCardDetails &AValue);
    virtual void SetCardDetails2(const TQorCardDetails &AValue);
    // The result's rows as bars, the running total and the plan lines, then the titles. A null
    // data set (a failed query) leaves an empty chart with its titles.
    virtual void DoFillChart(dac::DataSet *ADataSet, const TQorReportVars &AVars);
    // Throws qor::Error naming the chart when the rows hold more groups or columns than it draws.
    void CheckChartSize(const dac::DataSet &ARows) const;
    // The member's query; the base asks OnGetSQL, else gives nothing.
    virtual QString GetSQL(const TQorReportVars &AVars);
    virtual TQorFormClass GetClassFilterForm();
    virtual void ShowFilterForm(TfrmQorForm *AFilterForm);
    virtual void AfterFilterForm(TfrmQorForm *AFilterForm, bool &ADefault);

    // The refresh: the record from the controls, the query run, the chart filled, the choices
    // saved. A failing query empties the chart and shows its error.
    void Refresh();
    // The chart's print preview: the chart laid out for the printer's page and drawn over it.
    void PrintPreview();
    // Draws the chart, laid out for the printer's page, over its printable area: what the
    // preview shows and prints.
    void PaintPage(QPrinter *APrinter);
    // The chart editor: each change drawn at once, kept with the other choices on Đồng ý, and
    // taken back on Hủy.
    void mnEditChartClick();
    const TChartSettings &ChartSettings() const { return FChartSettings; }
    // The chart drawn again with the settings (over the rows of the last refresh).
    void SetChartSettings(const TChartSettings &ASettings);
    // Sizes the chart to the printer's printable area (at 96 dots to the inch) and lays it out;
    // gives the chart's rectangle in its scene.
    QRectF LayOutForPage(const QPrinter &APrinter);
    // The plan query for the result (empty when the first picker is no department or job, or in
    // the free date range without rows).
    QString PlanSQL(dac::DataSet *ADataSet) const;

    std::function<QString(QObject *ASender, const TQorReportVars &AVars)> OnGetSQL;

    const QList<int> &LegendIDs() const { return FLegendIDs; }
    TChartLegendChecks *LegendChecks() const { return FLegendChecks; }
    TQorCurrencyRoundType CurrencyRound() const { return FCurrencyRound; }
    const TQorReportVars &ReportVars() const { return FReportVars; }
    bool IsLoading() const { return FLoading; }
    QChart *Chart() const;
    // The text the hint shows over a point of a series (for the bars, the sum of the point's
    // bars first).
    QString HintText(int ASeriesTag, const QString &ALabel, const QString &ASeriesTitle, double AValue, int AIndex) const;
    // The axis drawn at a point of the chart view's viewport: the bottom one under the plot
    // area, the left one left of it, the right one (when shown) right of it; null elsewhere.
    QAbstractAxis *AxisAt(const QPoint &AViewportPos) const;

    QWidget *Panel1 = nullptr;
    TQorEditBtn *ebtObject1 = nullptr;
    TQorChoiceDate *QorChoiceDate1 = nullptr;
    TQorEditBtn *ebtObject2 = nullptr;
    QCheckBox *chkCalcQTY = nullptr;
    QComboBox *cbbCurrUnit = nullptr;
    QChartView *Chart1 = nullptr;
    QWidget *pnBott = nullptr;
    TQorCardButtons *QorCardButtons1 = nullptr;
    TQorTransCard *TransCard = nullptr;
    QMenu *mnOptions = nullptr;
    QAction *mnFilter = nullptr;
    QAction *mnEditChart = nullptr;

protected:
    // A click on an axis tells its title.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // Loading on while the form sets itself up: no control change refreshes the chart.
    void SetLoading(bool AValue) { FLoading = AValue; }
    void SetCaption(const QString &ACaption);

private:
    void FillReportVars();
    void ClearChart();
    void SetTitles(const TQorReportVars &AVars);
    void AddPlanLines(dac::DataSet *ADataSet);
    void ebtObject1GetSQL(QString &ASQL);
    void mnFilterClick();

    std::unique_ptr<TIniFile> InfoFile;
    TQorReportVars FReportVars;
    QList<int> FLegendIDs;
    TChartLegendChecks *FLegendChecks = nullptr;
    TChartSettings FChartSettings;
    std::unique_ptr<dac::DataSet> FLastRows;   // the rows of the last refresh, drawn again for new settings
    bool FFilled = false;                      // whether a refresh has drawn the chart
    TQorCurrencyRoundType FCurrencyRound = crtSmallest;
    qint64 FPrevID1 = 0, FPrevID2 = 0;
    bool FLoading = false;
};

