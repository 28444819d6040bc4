/*
 * Draws a report as a chart: stacked bars per group and column, a running total line, and plan
 * lines for jobs and departments. Refresh gathers the dates and the two lookups into FReportVars,
 * gets its SQL through OnGetSQL, checks the size of the result and hands the rows to DoFillChart,
 * which rebuilds series, axes, titles and legend from nothing. In the rows, field 0 is a group's
 * ID, field 1 its name, and fields from index 3 on are the figures. FLoading holds Refresh back
 * while the controls are filled by program. FLastRows and FChartSettings are kept so that a change
 * of look, or printing, needs no new query. DoCreate must have run before the first Refresh, since
 * it supplies the connection and the lookups.
 */
#include "reports/forms/charts/QorCustomReportChart.h"
#include "reports/forms/charts/QorChartLegendChecks.h"
#include "reports/forms/charts/QorChartEditor.h"
#include "reports/forms/QorReportLookups.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorDatePeriods.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorPlaceControl.h"
#include "framework/QorTransCard.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportChartPicture.h"
#include "reports/forms/QorFilterBuilder.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

const QString ChartTooManyDaysText =
    QStringLiteral("Khoảng thời gian quá dài: biểu đồ theo ngày chỉ vẽ được tối đa %1 ngày.").arg(MaxChartDays);

namespace {

// DoLoadInfo and DoSaveInfo both read and write under this section, so a new name here would
// orphan the choices users have already saved.
const QString kSection = QStringLiteral("ChartReport");
const QString kChartAllEmpty = QStringLiteral("Để trống là lọc tất cả");

// Colours as the settings and the palette give them: red in the low byte.
QColor WinColor(quint32 AValue)
{
    // Takes the bytes from the low end up. 8388736 is 0x800080, which gives red 128, green 0, blue
    // 128; 8404992 is 0x804000, which gives red 0, green 64, blue 128. QColor's own integer form
    // has red in the high byte, so passing such a number to it directly would swap red and blue.
    return QColor(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF));
}
const QColor kPlanColour = WinColor(8388736);     // purple
const QColor kPlanTotalColour = WinColor(255);    // red
const QColor kActualTotalColour = WinColor(32768); // green
const QColor kTitleColour = WinColor(8404992);

QString money(double AValue)
{
    return Format(QStringLiteral("%m"), {AValue});
}

// The line has no owner when it is returned: the caller must either add it to the chart, which
// then owns it, or delete it. ATag is stored as a property because the hover handler in
// DoFillChart reads it back to choose the wording of the hint.
QLineSeries *newLine(const QString &ATitle, const QColor &AColour, int ATag)
{
    auto *line = new QLineSeries();
    line->setName(ATitle);
    QPen pen(AColour);
    pen.setWidth(2);
    line->setPen(pen);
    line->setProperty(ChartSeriesTag, ATag);
    return line;
}

} // namespace

// The first text is empty because the smallest unit is the currency itself, whose name comes from
// SessionInfo. The clamp keeps a value outside 0 to 3 within the array: 7 reads as 3, -1 as 0.
QString CurrencyRoundText(TQorCurrencyRoundType AValue)
{
    static const QString texts[] = {QString(), QStringLiteral("ngàn"), QStringLiteral("triệu"), QStringLiteral("tỷ")};
    return texts[std::clamp(int(AValue), 0, 3)];
}

// Stands in the same order as CurrencyRoundText and must stay so: value 2 is "triệu" there and
// 1000000 here. DoFillChart plots the cells as they come and only names the unit on the axis, so
// the figures have to be divided before they reach it.
qint64 CurrencyRoundDivisor(TQorCurrencyRoundType AValue)
{
    static const qint64 divisors[] = {1, 1000, 1000000, 1000000000};
    return divisors[std::clamp(int(AValue), 0, 3)];
}

// Only builds the controls and wires their signals. The connection, the lookups' cards and the
// saved choices come later, in DoCreate.
TfrmCustomReportChart::TfrmCustomReportChart(QWidget *AParent) : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmCustomReportChart"));
    setWindowTitle(QStringLiteral("BÁO CÁO GIÁ TRỊ XUẤT THEO VỤ VIỆC"));
    resize(1100, 700);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(116);
    box->addWidget(Panel1);
    ebtObject1 = PlaceControl(new TQorEditBtn(Panel1), "ebtObject1", 110, 8, 300, 24);
    ebtObject1->SetLabelCaption(QStringLiteral("Vụ việc:"));
    ebtObject1->setPlaceholderText(kChartAllEmpty);
    ebtObject2 = PlaceControl(new TQorEditBtn(Panel1), "ebtObject2", 110, 40, 300, 24);
    ebtObject2->SetLabelCaption(QStringLiteral("Kho:"));
    ebtObject2->setPlaceholderText(kChartAllEmpty);
    chkCalcQTY = PlaceControl(new QCheckBox(QStringLiteral("Thống kê số lượng"), Panel1), "chkCalcQTY", 110, 74, 170, 24);
    chkCalcQTY->setToolTip(QStringLiteral("Nếu tick chọn sẽ thống kê số lượng hàng, NVL,...\n"
                                          "Nếu không tick chọn sẽ thống kê giá trị hàng, NVL,..."));
    cbbCurrUnit = PlaceControl(new QComboBox(Panel1), "cbbCurrUnit", 290, 74, 120, 24);
    cbbCurrUnit->setToolTip(QStringLiteral("Đơn vị đo giá trị"));
    QorChoiceDate1 = PlaceControl(new TQorChoiceDate(Panel1), "QorChoiceDate1", 430, 2, 560, 110);
    QorChoiceDate1->SetCaption(QStringLiteral("Chọn ngày"));
    QorChoiceDate1->SetChoiceDateType(cdtQuarter);

    // The view takes ownership of the chart, so the form never deletes it; Chart() gets it back
    // from the view.
    auto *chart = new QChart();
    chart->setTitle(QStringLiteral("Bấm vài nút \"Cập nhật\" để xem"));
    QFont titleFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(kTitleColour);
    chart->legend()->setAlignment(Qt::AlignRight);
    FLegendChecks = new TChartLegendChecks(chart, this);
    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setCursor(Qt::PointingHandCursor);
    // A graphics view receives its mouse events on the viewport, so a filter on Chart1 itself
    // would not see the clicks that eventFilter waits for.
    Chart1->viewport()->installEventFilter(this);
    box->addWidget(Chart1, 1);

    pnBott = new QWidget(this);
    pnBott->setObjectName(QStringLiteral("pnBott"));
    pnBott->setFixedHeight(40);
    auto *bottom = new QHBoxLayout(pnBott);
    bottom->setContentsMargins(0, 0, 0, 0);
    TransCard = new TQorTransCard(this);
    TransCard->setObjectName(QStringLiteral("TransCard"));
    QorCardButtons1 = new TQorCardButtons(pnBott);
    QorCardButtons1->setObjectName(QStringLiteral("QorCardButtons1"));
    QorCardButtons1->SetTransCard(TransCard);
    QorCardButtons1->SetVisibleButtons({cbtRefresh, cbtOptions, cbtPrint, cbtCancel});
    QorCardButtons1->SetEnabledButtons({cbtRefresh, cbtOptions, cbtPrint, cbtHelp, cbtSelect, cbtCancel});
    bottom->addWidget(QorCardButtons1, 1);
    box->addWidget(pnBott);
    mnOptions = new QMenu(this);
    mnFilter = mnOptions->addAction(QStringLiteral("Lọc dữ liệu"));
    mnOptions->setDefaultAction(mnFilter);
    mnOptions->addSeparator();
    mnEditChart = mnOptions->addAction(QStringLiteral("Sửa biểu đồ"));
    QorCardButtons1->SetDropDownMenu(mnOptions);

    // The card's handlers clear ADefault and then run the form's own action.
    TransCard->OnRefresh = [this](QObject *, bool &ADefault) {
        ADefault = false;
        Refresh();
    };
    TransCard->OnPrint = [this](QObject *, bool &ADefault) {
        ADefault = false;
        PrintPreview();
    };
    TransCard->OnOptions = [this](QObject *, bool &ADefault) {
        ADefault = false;
        mnEditChartClick();
    };
    TransCard->OnCancel = [this](QObject *, bool &ADefault) {
        ADefault = false;
        close();
    };
    connect(mnFilter, &QAction::triggered, this, [this] { mnFilterClick(); });
    connect(mnEditChart, &QAction::triggered, this, [this] { mnEditChartClick(); });
    // clicked comes from the user alone, not from setChecked. The currency unit says nothing about
    // quantities, so its box is hidden while quantities are counted.
    connect(chkCalcQTY, &QCheckBox::clicked, this, [this] {
        if (!FLoading)
            Refresh();
        cbbCurrUnit->setVisible(!chkCalcQTY->isChecked());
    });
    // Unlike clicked above, this signal also fires when the program fills the box or sets its
    // index, as DoCreate and DoLoadInfo do; without the FLoading test each of those steps would
    // ask for a refresh.
    connect(cbbCurrUnit, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            Refresh();
    });
}

TfrmCustomReportChart::~TfrmCustomReportChart() = default;

QChart *TfrmCustomReportChart::Chart() const
{
    return Chart1->chart();
}

// Maps the viewport point through the scene into the chart's own coordinates, the ones plotArea
// and the legend's geometry use, and then names the axis by the side of the plot it lies on.
// Returns null when the point is on no axis.
QAbstractAxis *TfrmCustomReportChart::AxisAt(const QPoint &AViewportPos) const
{
    QChart *chart = Chart();
    const QPointF at = chart->mapFromScene(Chart1->mapToScene(AViewportPos));
    const QRectF plot = chart->plotArea();
    // The legend beside the plot is its own: a click there ticks an entry, it names no axis.
    if (!chart->rect().contains(at) || plot.contains(at)
        || (chart->legend()->isVisible() && chart->legend()->geometry().contains(at)))
        return nullptr;
    // A point must lie level with the plot in one direction to belong to an axis. With a plot from
    // x 60 to 500 and y 40 to 300, (30, 150) is on the left axis, while (30, 320) is in the corner
    // and gives none.
    const bool across = at.x() >= plot.left() && at.x() <= plot.right();
    const bool along = at.y() >= plot.top() && at.y() <= plot.bottom();
    // Hidden axes are passed over, so the right-hand side answers nothing while DoFillChart has
    // hidden the totals' axis.
    const auto first = [chart](Qt::Alignment AEdge) -> QAbstractAxis * {
        for (QAbstractAxis *axis : chart->axes())
            if (axis->isVisible() && axis->alignment() == AEdge)
                return axis;
        return nullptr;
    };
    if (across && at.y() > plot.bottom())
        return first(Qt::AlignBottom);
    if (along && at.x() < plot.left())
        return first(Qt::AlignLeft);
    if (along && at.x() > plot.right())
        return first(Qt::AlignRight);
    return nullptr;
}

// Shows the title of a clicked axis in a message. The event still goes on to the base class, so
// the chart and its legend get the release as well.
bool TfrmCustomReportChart::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (Chart1 && AWatched == Chart1->viewport() && AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        if (QAbstractAxis *axis = AxisAt(static_cast<QMouseEvent *>(AEvent)->position().toPoint()))
            MsgBox(axis->titleText(), 64);
    }
    return TfrmQorForm::eventFilter(AWatched, AEvent);
}

// Fills the form for its card and connection with FLoading on, so that setting the controls does
// not start a query for each. FLoading is cleared on both ways out; if it stayed on after an
// exception, Refresh would return at once from then on.
void TfrmCustomReportChart::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    FLoading = true;
    try {
        TransCard->CardDetails = ACardDetails;
        TransCard->Connection = AConnection;
        // The doubled ampersand shows as a single one; one alone would be taken as the mark of a
        // shortcut key.
        if (QToolButton *options = QorCardButtons1->Button(cbtOptions))
            options->setText(QStringLiteral("Lọc && Tùy chọn"));
        // The items must stand in the order of TQorCurrencyRoundType, because Refresh casts the
        // box's index straight to that type. Index 0 is the plain currency, so its name is added
        // first.
        cbbCurrUnit->clear();
        cbbCurrUnit->addItem(SessionInfo[lrCurrencyName].toString());
        for (int i = crtThousands; i <= crtBillion; ++i)
            cbbCurrUnit->addItem(CurrencyRoundText(TQorCurrencyRoundType(i)));
        cbbCurrUnit->setCurrentIndex(0);
        FReportVars = TQorReportVars();
        FReportVars.CardDetails = ACardDetails;
        FReportVars.ReportID = ACardDetails.CommandInfo.COMMAND_ID;
        FCurrencyRound = crtSmallest;
        for (TQorEditBtn *e : {ebtObject1, ebtObject2}) {
            e->SQLLookup()->SetConnection(AConnection);
            e->SQLLookup()->UpdateItemsLater = true;
        }
        // SetCardDetails1 and SetCardDetails2 replace a lookup's whole CardDetails, ID included.
        // They therefore have to run before DoLoadInfo, which writes the saved IDs into them.
        TQorCardDetails job;
        job.CardType = ctJob;
        job.TABLENAME = QStringLiteral("tbljob");
        SetCardDetails1(job);
        TQorCardDetails stock;
        stock.CardType = ctStock;
        stock.TABLENAME = QStringLiteral("tblstock");
        SetCardDetails2(stock);
        // A clerk chooses among the stores the chart's figures are held to.
        ListReportLookupAsHeld(*ebtObject2->SQLLookup());
        ebtObject1->SQLLookup()->OnGetSQL = [this](QObject *, QString &ASQL) { ebtObject1GetSQL(ASQL); };
        // A find that gives the same ID again does not query again: after a refresh for ID 12,
        // finding 12 once more does nothing, finding 15 refreshes. While FLoading is on, this
        // handler leaves FPrevID1 as it was.
        ebtObject1->SQLLookup()->OnFound = [this](QObject *, bool) {
            const qint64 id = ebtObject1->SQLLookup()->CardDetails.ID;
            if (!FLoading && id != FPrevID1) {
                FPrevID1 = id;
                Refresh();
            }
        };
        ebtObject2->SQLLookup()->OnFound = [this](QObject *, bool) {
            const qint64 id = ebtObject2->SQLLookup()->CardDetails.ID;
            if (!FLoading && id != FPrevID2) {
                FPrevID2 = id;
                Refresh();
            }
        };
        DoLoadInfo();
        // Attached after DoLoadInfo, so the dates restored there reach no handler.
        QorChoiceDate1->OnChange = [this](QObject *) {
            if (!FLoading)
                Refresh();
        };
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
}

// Restores the period, the two chosen cards, the look of the chart and the unit. The period is
// checked even when there is no settings file; the rest is then left as DoCreate set it.
void TfrmCustomReportChart::DoLoadInfo()
{
    const bool was = FLoading;
    FLoading = true;
    // Puts FLoading back on every way out, the early return included. The old value is restored
    // rather than false because DoCreate calls this with FLoading already on and still needs it
    // afterwards.
    struct Restore
    {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{FLoading, was};
    TIniFile *file = OpenReportInfoFile(InfoFile);
    if (file)
        QorChoiceDate1->SetIniFile(file, kSection);
    // A period saved for another year, or before the working period, gives way to the working
    // period.
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    const QDate end = SessionInfo[lrPeriodEnd].toDate();
    QDate begin;
    int year = 0;
    // If reading the dates throws, begin stays invalid or year stays 0, and either one makes the
    // test below choose the working period.
    try {
        begin = QorChoiceDate1->BeginDate();
        year = QorChoiceDate1->Year();
    } catch (const std::exception &) {
    }
    // With a working period that starts in April, a saved May of the same year stays, a saved
    // February gives way, and so does a May of the next year. Without a valid working period the
    // control is left alone.
    if (start.isValid() && (!begin.isValid() || begin < start || year != start.year())) {
        QorChoiceDate1->SetMonth(start.month());
        QorChoiceDate1->SetBeginDate(start);
        QorChoiceDate1->SetEndDate(end);
        QorChoiceDate1->SetYear(start.year());
    }
    if (!file)
        return;
    // Only the IDs are stored; the card type and table name in CardDetails are those set in
    // DoCreate. A missing key gives 0.
    ebtObject1->SQLLookup()->CardDetails.ID = file->ReadInteger(kSection, QStringLiteral("ebtObject1"), 0);
    ebtObject2->SQLLookup()->CardDetails.ID = file->ReadInteger(kSection, QStringLiteral("ebtObject2"), 0);
    FChartSettings = ReadChartSettings(*file, kSection);
    FLegendChecks->SetShown(FChartSettings.LegendCheckBoxes);
    // A saved index that the box does not have is ignored and the present choice stays: with four
    // items, 0 to 3 are taken.
    const int unit = file->ReadInteger(kSection, QStringLiteral("cbbCurrUnit"), 0);
    if (unit >= 0 && unit < cbbCurrUnit->count())
        cbbCurrUnit->setCurrentIndex(unit);
}

// Runs after a chart has been drawn by Refresh and after the chart editor is accepted. The keys
// and the section must match those DoLoadInfo reads.
void TfrmCustomReportChart::DoSaveInfo()
{
    TIniFile *file = OpenReportInfoFile(InfoFile);
    if (!file)
        return;
    file->WriteInteger(kSection, QStringLiteral("ebtObject1"), int(ebtObject1->SQLLookup()->CardDetails.ID));
    file->WriteInteger(kSection, QStringLiteral("ebtObject2"), int(ebtObject2->SQLLookup()->CardDetails.ID));
    // The legend object holds the present state of its check boxes, so it is copied into the
    // settings before they are written.
    FChartSettings.LegendCheckBoxes = FLegendChecks->Shown();
    WriteChartSettings(*file, kSection, FChartSettings);
    file->WriteInteger(kSection, QStringLiteral("cbbCurrUnit"), cbbCurrUnit->currentIndex());
    QorChoiceDate1->DoSaveInfoToIni(file);
}

TQorCardDetails TfrmCustomReportChart::CardDetails1() const
{
    return ebtObject1->SQLLookup()->CardDetails;
}

TQorCardDetails TfrmCustomReportChart::CardDetails2() const
{
    return ebtObject2->SQLLookup()->CardDetails;
}

// Replaces the whole card of the first lookup, its ID included, and for jobs gives it a list of
// its own. For that card type ebtObject1GetSQL later puts a list limited to company and period in
// its place.
void TfrmCustomReportChart::SetCardDetails1(const TQorCardDetails &AValue)
{
    TQorSQLLookup *lookup = ebtObject1->SQLLookup();
    lookup->CardDetails = AValue;
    lookup->SetCardType(AValue.CardType);
    // Only the jobs that have stock lines are offered.
    if (AValue.CardType == ctJob)
        lookup->SetSQL(QStringLiteral("SELECT DISTINCT J.ID,J.NAME,J.CODE FROM tbljob J INNER JOIN tblstockreceive S ON "
                                      "S.JOB_ID=J.ID WHERE S.JOB_ID IS NOT NULL ORDER BY J.NAME"));
    // Marks the second lookup for an update whenever the first one's card is set.
    ebtObject2->SQLLookup()->MustUpdate = true;
    lookup->EnableCheck = true;
}

void TfrmCustomReportChart::SetCardDetails2(const TQorCardDetails &AValue)
{
    TQorSQLLookup *lookup = ebtObject2->SQLLookup();
    lookup->CardDetails = AValue;
    lookup->SetCardType(AValue.CardType);
    lookup->EnableCheck = true;
}

void TfrmCustomReportChart::SetCaption(const QString &ACaption)
{
    setWindowTitle(ACaption);
}

// With no OnGetSQL handler the text is empty, and Refresh then leaves the chart as it stands.
QString TfrmCustomReportChart::GetSQL(const TQorReportVars &AVars)
{
    return OnGetSQL ? OnGetSQL(this, AVars) : QString();
}

TQorFormClass TfrmCustomReportChart::GetClassFilterForm()
{
    return &TfrmFilterBuilder::staticMetaObject;
}

// Rewrites the job list to those used in the current company and period. TableDetails chooses the
// pair of tables: "tblorderdetails" goes with tblorderheader, while any other value, an empty one
// too, gives tblstockreceive with tblinvoiceheader. Other card types leave ASQL untouched.
void TfrmCustomReportChart::ebtObject1GetSQL(QString &ASQL)
{
    if (ebtObject1->SQLLookup()->CardType() != ctJob)
        return;
    const bool orders = FReportVars.TableDetails == QLatin1String("tblorderdetails");
    // The first arg call fills %1 and %2 together and the next two fill %3 and %4 in turn, so the
    // calls must keep this order. The period is the current one, not the dates chosen for the
    // chart.
    ASQL = QStringLiteral("SELECT DISTINCT J.ID,J.NAME,J.CODE FROM tbljob J INNER JOIN %1 S ON S.JOB_ID=J.ID INNER JOIN %2 H "
                          "ON S.INVOICEHEADER_ID=H.ID WHERE S.JOB_ID IS NOT NULL AND H.COMPANY_ID = %3 AND H.PERIOD_ID = %4 "
                          "ORDER BY J.NAME")
               .arg(orders ? QStringLiteral("tblorderdetails") : QStringLiteral("tblstockreceive"),
                    orders ? QStringLiteral("tblorderheader") : QStringLiteral("tblinvoiceheader"))
               .arg(CurrentCompanyID)
               .arg(CurrentPeriodID);
}

// Copies the controls into FReportVars, for the SQL in Refresh and for the filter form in
// ShowFilterForm. Fields it does not name, such as conditions taken over from the filter form,
// stay as they are.
void TfrmCustomReportChart::FillReportVars()
{
    QDate d1, d2;
    try {
        d1 = QorChoiceDate1->BeginDate();
        d2 = QorChoiceDate1->EndDate();
    } catch (const std::exception &) {
    }
    // No dates chosen: the working period.
    if (!d1.isValid() || !d2.isValid()) {
        d1 = SessionInfo[lrPeriodStart].toDate();
        d2 = SessionInfo[lrPeriodEnd].toDate();
    }
    // Both dates carry the time 0:00, so Date2 is the start of the last day, not its end.
    FReportVars.Date1 = QDateTime(d1, QTime(0, 0));
    FReportVars.Date2 = QDateTime(d2, QTime(0, 0));
    FReportVars.CardDetails1 = CardDetails1();
    FReportVars.CardDetails2 = CardDetails2();
    SetReportVarsCardDetails(FReportVars, FReportVars.CardDetails1);
    SetReportVarsCardDetails(FReportVars, FReportVars.CardDetails2);
}

// Each failure has its own end: no SQL because of an exception clears the chart but keeps the
// titles, an empty SQL changes nothing on the chart, and a failed query or too large a result
// draws the chart without rows. The choices are saved here only after the rows have been drawn.
void TfrmCustomReportChart::Refresh()
{
    if (FLoading)
        return;
    FillReportVars();
    const int unit = cbbCurrUnit->currentIndex();
    FCurrencyRound = unit < 0 ? crtSmallest : TQorCurrencyRoundType(unit);
    QString sql;
    try {
        sql = GetSQL(FReportVars);
    } catch (const std::exception &e) {
        ClearChart();
        SetTitles(FReportVars);
        ShowReportError(e);
        return;
    }
    if (sql.isEmpty())
        return;
    // Set before the query runs, so that after a failed one SetChartSettings still redraws the
    // titled, empty chart through DoFillChart.
    FFilled = true;
    // The old rows go first; if the query then throws, FLastRows is null and a later redraw cannot
    // show figures that belong to earlier choices.
    FLastRows.reset();
    try {
        FLastRows = OpenReportQuery(*Connection(), sql);
    } catch (const std::exception &e) {
        DoFillChart(nullptr, FReportVars);
        ShowReportError(e);
        return;
    }
    try {
        CheckChartSize(*FLastRows);
    } catch (const std::exception &e) {
        FLastRows.reset();
        DoFillChart(nullptr, FReportVars);
        ShowReportError(e);
        return;
    }
    DoFillChart(FLastRows.get(), FReportVars);
    DoSaveInfo();
}

// A group a bar in the legend and a column a place on the axis: more than a chart draws refuse
// the chart with a message rather than hold the window for minutes.
void TfrmCustomReportChart::CheckChartSize(const dac::DataSet &ARows) const
{
    // The first three fields are no figures: 33 fields make 30 columns. The max covers a result
    // with fewer than three.
    const int columns = std::max(0, int(ARows.FieldCount()) - 3);
    if (columns > rpt::MaxChartPoints)
        throw qor::Error(QStringLiteral("Biểu đồ \"%1\" có %2 cột số liệu, quá %3 cột mà một biểu đồ vẽ được: hãy chọn khoảng thời gian ngắn hơn.")
                             .arg(windowTitle(), QString::number(columns), QString::number(rpt::MaxChartPoints)));
    int groups = 0;
    for (int r = 0; r < ARows.RecordCount(); ++r) {
        double total = 0;
        for (int c = 3; c < int(ARows.FieldCount()); ++c)
            total += ARows.Cell(r, c).toDouble();
        // Counts by the rule DoFillChart draws by: a group whose figures add up to 0, such as 5, 0
        // and -5, gets no bars and is not counted. Exactly MaxChartSeries groups still pass, and
        // the first one beyond ends the count.
        if (total != 0 && ++groups > rpt::MaxChartSeries)
            throw qor::Error(QStringLiteral("Biểu đồ \"%1\" có hơn %2 nhóm có số liệu, quá nhiều để vẽ: hãy lọc bớt.")
                                 .arg(windowTitle(), QString::number(rpt::MaxChartSeries)));
    }
}

// removeAllSeries deletes the series, but removeAxis hands the axis back to the caller, hence the
// delete. axes() returns its own list, so removing inside the loop does not disturb it. FLegendIDs
// runs parallel to the bar sets and must go with them. The title stays.
void TfrmCustomReportChart::ClearChart()
{
    QChart *chart = Chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    FLegendIDs.clear();
}

// Builds the plan query, always with the amount first and the label second, as AddPlanLines reads
// them. An empty text means there is no plan to draw, which is the case for cards other than
// departments and jobs.
QString TfrmCustomReportChart::PlanSQL(dac::DataSet *ADataSet) const
{
    const TQorCardType type = CardDetails1().CardType;
    if (type != ctDepartment && type != ctJob)
        return QString();
    const QString id = QString::number(ebtObject1->SQLLookup()->CardDetails.ID);
    // A plan is keyed by its card, month and day alone, as the department and job cards save it.
    const bool department = type == ctDepartment;
    switch (QorChoiceDate1->ChoiceDateType()) {
    case cdtYear:
        return department ? QStringLiteral("SELECT sum(AMOUNT), MONTH FROM tblplan WHERE DEPARTMENT_ID = \r\n") + id
                + QStringLiteral("\r\nGROUP BY MONTH")
                          : QStringLiteral("SELECT sum(AMOUNT), MONTH FROM tbljobplan WHERE JOB_ID = \r\n") + id
                + QStringLiteral("\r\nGROUP BY MONTH");
    case cdtMonth:
    case cdtQuarter:
        return department ? QStringLiteral("SELECT AMOUNT, DAY FROM tblplan WHERE DEPARTMENT_ID = \r\n") + id
                + QStringLiteral("\r\nAND MONTH= month(@DATE1)")
                          : QStringLiteral("SELECT AMOUNT, DAY FROM tbljobplan WHERE JOB_ID = \r\n") + id
                + QStringLiteral("\r\nAND MONTH= month(@DATE1)");
    // With free dates the plan is picked by the chart's own columns, so it needs rows and exists
    // for departments only. The column names must read as concat writes them: day 5 and month 3
    // give '5/3', which a column named '05/03' would not match.
    case cdtDate: {
        if (!department || !ADataSet || ADataSet->RecordCount() == 0)
            return QString();
        QStringList days;
        for (int c = 3; c < ADataSet->FieldCount(); ++c)
            days << QStringLiteral("\r\n'") + SqlEscape(ADataSet->FieldNames().at(c)) + u'\'';
        return QStringLiteral("SELECT AMOUNT, concat(tblplan.DAY,'/',tblplan.MONTH) FROM tblplan WHERE DEPARTMENT_ID = \r\n") + id
            + QStringLiteral("\r\n      AND concat(tblplan.DAY,'/',tblplan.MONTH) IN (") + days.join(u',') + u')';
    }
    }
    return QString();
}

// Builds the whole chart anew from ADataSet; a null one gives titles and empty axes. The steps
// depend on each other: axes before series, all series before the hover handlers and the ranges,
// and settings, titles and legend at the end.
void TfrmCustomReportChart::DoFillChart(dac::DataSet *ADataSet, const TQorReportVars &AVars)
{
    ClearChart();
    QChart *chart = Chart();
    const QString unitText = CurrencyRoundText(FCurrencyRound);
    auto *axisX = new QBarCategoryAxis();
    // Value axes labelled at their ticks as the program writes amounts.
    auto *axisY = new QCategoryAxis();
    auto *axisY2 = new QCategoryAxis();
    QFont axisFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    for (QAbstractAxis *axis : std::initializer_list<QAbstractAxis *>{axisX, axisY, axisY2}) {
        axis->setTitleFont(axisFont);
        axis->setTitleBrush(kTitleColour);
    }
    axisY->setTitleText(chkCalcQTY->isChecked() ? QStringLiteral("Số lượng")
                                                : unitText + u' ' + SessionInfo[lrCurrencyName].toString());
    const int year = AVars.Date1.date().year();
    // The bars fall into the months or days of the vouchers' posting dates, as the range does.
    const QString byPosting = QStringLiteral(" (theo ngày ghi sổ)");
    switch (QorChoiceDate1->ChoiceDateType()) {
    case cdtYear: axisX->setTitleText(QStringLiteral("Năm ") + QString::number(year) + byPosting); break;
    case cdtQuarter:
        // Whole-number division turns the month into its quarter: August gives (8 - 1) / 3 + 1 =
        // 3.
        axisX->setTitleText(QStringLiteral("Ngày trong quý ")
                            + Format(QStringLiteral("%.1d/%d"), {(AVars.Date1.date().month() - 1) / 3 + 1, year}) + byPosting);
        break;
    case cdtMonth:
        axisX->setTitleText(QStringLiteral("Ngày trong tháng ") + Format(QStringLiteral("%.2d/%d"), {AVars.Date1.date().month(), year})
                            + byPosting);
        break;
    case cdtDate: axisX->setTitleText(QStringLiteral("Ngày") + byPosting); break;
    }
    // Axes must be on the chart before a series can be attached to them, and the chart then owns
    // them. The left axis goes in before the right one because AddPlanLines finds them as vertical
    // axes 0 and 1.
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->addAxis(axisY2, Qt::AlignRight);

    QStringList labels;
    std::vector<double> columnTotals;
    auto *bars = new QStackedBarSeries();
    bars->setProperty(ChartSeriesTag, int(tagBars));
    if (ADataSet) {
        const QStringList fields = ADataSet->FieldNames();
        for (int c = 3; c < fields.size(); ++c)
            labels << fields.at(c);
        columnTotals.assign(size_t(labels.size()), 0.0);
        for (int r = 0; r < ADataSet->RecordCount(); ++r) {
            // Held by a unique_ptr because the group may still be dropped below; release passes it
            // to the bar series, which owns it from then on.
            auto set = std::make_unique<QBarSet>(QString());
            double rowTotal = 0;
            for (int c = 3; c < fields.size(); ++c) {
                const double value = ADataSet->Cell(r, c).toDouble();
                set->append(value);
                rowTotal += value;
                columnTotals[size_t(c - 3)] += value;
            }
            // A group without any value in the period gets no bars and no place in the legend.
            if (rowTotal == 0)
                continue;
            const QString name = ADataSet->Cell(r, 1).toString();
            set->setLabel(name.isEmpty() ? QStringLiteral("(BLANK)") : name);
            // Appended in step with the bar set, so that position n in FLegendIDs belongs to set
            // n; the click handler looks the ID up that way.
            FLegendIDs.append(int(ADataSet->Cell(r, 0).toLongLong()));
            bars->append(set.release());
        }
    }
    axisX->append(labels);
    if (bars->count() > 0) {
        chart->addSeries(bars);
        // The category axis is attached first on purpose: the handlers below take
        // attachedAxes().value(0) as the one with the labels. In the other order their cast would
        // give null and the label would be empty.
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
        // The captured pointer is the sender itself, so it is valid whenever the signal arrives;
        // the connection ends when ClearChart has the series deleted.
        connect(bars, &QStackedBarSeries::hovered, this, [this, bars](bool AStatus, int AIndex, QBarSet *ASet) {
            if (!AStatus) {
                QToolTip::hideText();
                return;
            }
            auto *axis = qobject_cast<QBarCategoryAxis *>(bars->attachedAxes().value(0));
            const QString label = axis ? axis->at(AIndex) : QString();
            QToolTip::showText(QCursor::pos(), HintText(tagBars, label, ASet->label(), ASet->at(AIndex), AIndex));
        });
        connect(bars, &QStackedBarSeries::clicked, this, [this, bars](int AIndex, QBarSet *ASet) {
            auto *axis = qobject_cast<QBarCategoryAxis *>(bars->attachedAxes().value(0));
            const int setIndex = int(bars->barSets().indexOf(ASet));
            MsgBox(Format(QorChoiceDate1->ChoiceDateType() == cdtYear ? QStringLiteral("Tháng: %s, LegendID=%d-%s: %e")
                                                                      : QStringLiteral("Ngày: %s, LegendID=%d-%s: %e"),
                          {axis ? axis->at(AIndex) : QString(), FLegendIDs.value(setIndex), ASet->label(), ASet->at(AIndex)}),
                   64);
        });
    } else {
        // A series that was not added has no owner, so it is deleted by hand.
        delete bars;
    }

    // The running total of the bars, on the right-hand axis.
    double running = 0;
    auto *actual = newLine(QStringLiteral("LŨY KẾ THỰC TẾ"), kActualTotalColour, tagActualTotal);
    // Column totals of 100, 50, 0 and 30 give points at 100, 150, 150 and 180. The x value is the
    // column's index, which is where a category axis centres that category.
    for (size_t i = 0; i < columnTotals.size(); ++i) {
        running += columnTotals[i];
        actual->append(double(i), running);
    }
    // The test looks at the end value alone; with no rows it is 0 too, and the line is left out.
    if (running != 0) {
        chart->addSeries(actual);
        actual->attachAxis(axisX);
        actual->attachAxis(axisY2);
    } else {
        delete actual;
    }
    // A plan that cannot be read leaves the actual figures standing.
    try {
        AddPlanLines(ADataSet);
    } catch (const std::exception &e) {
        ShowReportError(e);
    }
    // Runs after AddPlanLines so that the plan lines get their hints as well.
    for (QAbstractSeries *s : chart->series())
        if (auto *line = qobject_cast<QLineSeries *>(s)) {
            connect(line, &QLineSeries::hovered, this, [this, line](const QPointF &APoint, bool AState) {
                if (!AState) {
                    QToolTip::hideText();
                    return;
                }
                // The pointer may be anywhere along the line, so x is rounded to the nearest
                // category: 2.3 belongs to index 2. An index outside the axis gives an empty
                // label.
                const int index = int(std::lround(APoint.x()));
                auto *axis = qobject_cast<QBarCategoryAxis *>(line->attachedAxes().value(0));
                const QString label = axis && index >= 0 && index < axis->count() ? axis->at(index) : QString();
                QToolTip::showText(QCursor::pos(), HintText(line->property(ChartSeriesTag).toInt(), label, line->name(), APoint.y(), index));
            });
        }
    // Both value axes start at 0 (or below it for negative values) and reach the highest stack
    // or point drawn on them; the right-hand one shows only when a running total is drawn on it.
    double leftLow = 0, leftHigh = 0, rightLow = 0, rightHigh = 0;
    bool rightUsed = false;
    for (QAbstractSeries *s : chart->series()) {
        if (auto *stack = qobject_cast<QStackedBarSeries *>(s)) {
            for (int i = 0; i < int(columnTotals.size()); ++i) {
                double up = 0, down = 0;
                // Positive and negative parts stack away from 0 on opposite sides, so they are
                // summed apart: 40, 25 and -10 need an axis from -10 to 65, not one up to 55.
                for (QBarSet *set : stack->barSets())
                    (set->at(i) >= 0 ? up : down) += set->at(i);
                leftHigh = std::max(leftHigh, up);
                leftLow = std::min(leftLow, down);
            }
        } else if (auto *l = qobject_cast<QLineSeries *>(s)) {
            // The axis a line is attached to decides which range it widens: the plan counts on the
            // left with the bars, the two running totals on the right.
            const bool right = l->attachedAxes().contains(axisY2);
            rightUsed = rightUsed || right;
            for (const QPointF &p : l->points()) {
                (right ? rightHigh : leftHigh) = std::max(right ? rightHigh : leftHigh, p.y());
                (right ? rightLow : leftLow) = std::min(right ? rightLow : leftLow, p.y());
            }
        }
    }
    // Numbers as the program writes them elsewhere ("6,500,000" with its separators), with
    // decimals only for small figures.
    for (auto [axis, low, high] : {std::tuple{axisY, leftLow, leftHigh}, std::tuple{axisY2, rightLow, rightHigh}})
        rpt::LabelValueAxis(*axis, low, high);
    // From here on the user's choices go over the finished chart. They are applied on each fill
    // because ClearChart has removed the series and axes that carried them before, and the
    // legend's check boxes are attached anew for the same reason.
    axisY2->setVisible(rightUsed);
    ApplyChartSettings(*chart, FChartSettings);
    SetTitles(AVars);
    FLegendChecks->Attach();
}

// Adds the plan and its running total to a chart that already has its axes. An exception from the
// query goes up to DoFillChart, which reports it and carries on with the actual figures.
void TfrmCustomReportChart::AddPlanLines(dac::DataSet *ADataSet)
{
    const QString sql = PlanSQL(ADataSet);
    if (sql.isEmpty())
        return;
    QChart *chart = Chart();
    auto *axisX = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    QAbstractAxis *left = chart->axes(Qt::Vertical).value(0);
    QAbstractAxis *right = chart->axes(Qt::Vertical).value(1);
    // Opened before the two lines are created, so a failing query leaves no line behind without an
    // owner.
    std::unique_ptr<dac::DataSet> rows = OpenReportQuery(*Connection(), sql);
    auto *plan = newLine(QStringLiteral("KẾ HOẠCH"), kPlanColour, tagPlan);
    auto *planTotal = newLine(QStringLiteral("LŨY KẾ KẾ HOẠCH"), kPlanTotalColour, tagPlanTotal);
    double running = 0, total = 0;
    const QStringList categories = axisX ? axisX->categories() : QStringList();
    for (int r = 0; r < rows->RecordCount(); ++r) {
        const double amount = rows->Cell(r, 0).toDouble();
        running += amount;
        total += amount;
        // A plan point stands over the bucket of its label.
        const QString label = rows->Cell(r, 1).toString();
        // With categories "1" to "31", the label "5" stands at x = 4. A label that is not among
        // the categories falls back to its row number, so row 7 stands at x = 7.
        const double x = categories.contains(label) ? double(categories.indexOf(label)) : double(r);
        plan->append(x, amount);
        planTotal->append(x, running);
    }
    // The plan goes on the left axis with the bars and its running total on the right one with the
    // actual total. A plan that adds up to 0 gives neither line, and the unused ones are deleted
    // because the chart never took them.
    for (auto [line, keep, axis] : {std::tuple{plan, total != 0, left}, std::tuple{planTotal, running != 0, right}}) {
        if (!keep) {
            delete line;
            continue;
        }
        chart->addSeries(line);
        // Attached first, as for the bars, since the hover handler expects the labels' axis at
        // place 0.
        if (axisX)
            line->attachAxis(axisX);
        line->attachAxis(axis);
    }
}

// The chart's title is rich text, so each part is escaped; otherwise a name with "<" or "&" in it
// would be read as markup. A title from the chart settings goes before the window's own.
void TfrmCustomReportChart::SetTitles(const TQorReportVars &AVars)
{
    QChart *chart = Chart();
    // The title and its three lines under it: the period and the two choices.
    const QStringList lines{GetPeriodText(true, AVars.Date1, AVars.Date2),
                            ebtObject1->LabelCaption() + u' ' + CardDetails1().NAME,
                            ebtObject2->LabelCaption() + u' ' + CardDetails2().NAME};
    QStringList sub;
    for (const QString &l : lines)
        sub << l.toHtmlEscaped();
    const QString title = FChartSettings.Title.isEmpty() ? windowTitle() : FChartSettings.Title;
    chart->setTitle(QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b><br/><span style=\"font-size:9pt; font-weight:normal\">")
                    + sub.join(QStringLiteral("<br/>")) + QStringLiteral("</span>"));
}

// The tag chooses the wording. For bars it adds the total of the whole column: with sets of 40 and
// 25 at AIndex, pointing at the second shows the total 65 and its own 25. AIndex matters for the
// bars alone, and an index outside a set adds nothing.
QString TfrmCustomReportChart::HintText(int ASeriesTag, const QString &ALabel, const QString &ASeriesTitle, double AValue,
                                        int AIndex) const
{
    const bool year = QorChoiceDate1->ChoiceDateType() == cdtYear;
    switch (ASeriesTag) {
    case tagPlanTotal: return Format(QStringLiteral("%s: %m"), {ASeriesTitle, AValue});
    case tagPlan:
    case tagActualTotal:
        return Format(year ? QStringLiteral("Tháng: %s, %s: %m") : QStringLiteral("Ngày: %s, %s: %m"), {ALabel, ASeriesTitle, AValue});
    default: {
        double sum = 0;
        for (QAbstractSeries *s : Chart()->series())
            if (auto *bars = qobject_cast<QStackedBarSeries *>(s))
                for (QBarSet *set : bars->barSets())
                    if (AIndex >= 0 && AIndex < set->count())
                        sum += set->at(AIndex);
        return Format(year ? QStringLiteral("Tháng: %s, tổng: %m; %s: %m") : QStringLiteral("Ngày: %s, tổng: %m; %s: %m"),
                      {ALabel, sum, ASeriesTitle, AValue});
    }
    }
}

// Resizes the window's own chart, so the caller has to put the old size back, as PrintPreview
// does. A printable area of 10 by 7 inches gives a chart of 960 by 672.
QRectF TfrmCustomReportChart::LayOutForPage(const QPrinter &APrinter)
{
    // The page's printable area at 96 dots to the inch: the chart's axes, labels and legend are
    // laid out for the paper, not for the window.
    const QRectF page = APrinter.pageLayout().paintRect(QPageLayout::Inch);
    QChart *chart = Chart();
    chart->resize(page.size() * 96.0);
    // Makes the layout take effect at once; otherwise it would wait for the event loop and the
    // page could be painted with the plot still placed for the old size.
    if (chart->layout())
        chart->layout()->activate();
    return chart->sceneBoundingRect();
}

// Answers each paintRequested of the preview. The chart is laid out anew every time because the
// user may have changed the paper or its orientation there.
void TfrmCustomReportChart::PaintPage(QPrinter *APrinter)
{
    // The chart fills the printable area at the printer's own resolution.
    const QRectF source = LayOutForPage(*APrinter);
    QPainter painter(APrinter);
    painter.setRenderHint(QPainter::Antialiasing);
    // Starts at (0, 0) because the painter's origin is already the corner of the printable area;
    // adding the margins' offset would shift the chart. At 1200 dots to the inch, 10 inches make a
    // target 12000 wide, onto which the 960 wide source is scaled.
    const QRectF target(QPointF(0, 0), APrinter->pageLayout().paintRectPixels(APrinter->resolution()).size());
    Chart1->scene()->render(&painter, target, source, Qt::KeepAspectRatio);
}

// Once a fill has been tried, the chart is redrawn from the rows kept in FLastRows, without a
// query; null rows are allowed there. Before that there are only the bare chart and its prompt, so
// the settings are applied to it directly.
void TfrmCustomReportChart::SetChartSettings(const TChartSettings &ASettings)
{
    FChartSettings = ASettings;
    FLegendChecks->SetShown(ASettings.LegendCheckBoxes);
    if (FFilled)
        DoFillChart(FLastRows.get(), FReportVars);
    else
        ApplyChartSettings(*Chart(), FChartSettings);
}

// Changes show on the chart while the editor is open, through OnChange. Accepting applies the
// final settings and saves them; closing it otherwise brings back the copy taken at the start, and
// redraws only if something had changed.
void TfrmCustomReportChart::mnEditChartClick()
{
    const TChartSettings before = FChartSettings;
    TfrmChartEditor editor(FChartSettings, this);
    editor.OnChange = [this](const TChartSettings &ASettings) { SetChartSettings(ASettings); };
    if (ui::runModal(editor) == QDialog::Accepted) {
        SetChartSettings(editor.Settings());
        DoSaveInfo();
    } else if (!(FChartSettings == before)) {
        SetChartSettings(before);
    }
}

// Borrows the window's chart for the pages instead of building a second one. The printer is
// declared before the dialog that points to it, so it outlives the dialog.
void TfrmCustomReportChart::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(windowTitle());
    // The window's chart goes back to the window's size after the preview.
    struct Restore
    {
        QChart *chart;
        QSizeF size;
        // The size is taken here, before LayOutForPage changes it, and is given back on the way
        // out even if the preview throws.
        ~Restore() { chart->resize(size); }
    } restore{Chart(), Chart()->size()};
    // Has to live as long as the preview runs, since pages are painted again and again; it ends
    // before the size is restored, being declared later.
    TChartLegendChecks::TPrintScope noBoxes(*FLegendChecks);
    LayOutForPage(printer);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &TfrmCustomReportChart::PaintPage);
    ui::runModal(preview);
}

// Carries the chart's present choices into the filter form before it is shown. Without an
// initialised FReportVars the form's own are taken as the base; later ones are kept, so conditions
// set earlier come back. The card, report ID, dates and lookups are then written over them from
// this form.
void TfrmCustomReportChart::ShowFilterForm(TfrmQorForm *AFilterForm)
{
    auto *filter = qobject_cast<TfrmFilterBuilder *>(AFilterForm);
    if (!filter)
        return;
    if (!FReportVars.Init)
        FReportVars = filter->GetReportVars();
    FReportVars.CardDetails = CardDetails();
    FReportVars.ReportID = CardDetails().CommandInfo.COMMAND_ID;
    FillReportVars();
    filter->SetReportVars(FReportVars);
    filter->SetFilterCardDetails(CardDetails1());
    filter->SetFilterCardDetails(CardDetails2());
    filter->QorChoiceDate1->Assign(QorChoiceDate1);
}

// Takes the choices back from the filter form. ADefault is left as it came, so mnFilterClick goes
// on to refresh.
void TfrmCustomReportChart::AfterFilterForm(TfrmQorForm *AFilterForm, bool &ADefault)
{
    Q_UNUSED(ADefault);
    auto *filter = qobject_cast<TfrmFilterBuilder *>(AFilterForm);
    if (!filter)
        return;
    FReportVars = filter->GetReportVars();
    const bool was = FLoading;
    // Assigning the dates would call OnChange and query with half of the choices taken over; with
    // FLoading on, mnFilterClick refreshes once at the end instead.
    FLoading = true;
    try {
        // Starts from the present card, which GetFilterCardDetails gets by reference, and then
        // goes through SetCardDetails1 so that the lookup's type and job list follow the new card.
        TQorCardDetails one = CardDetails1();
        filter->GetFilterCardDetails(one);
        SetCardDetails1(one);
        TQorCardDetails two = CardDetails2();
        filter->GetFilterCardDetails(two);
        SetCardDetails2(two);
        QorChoiceDate1->Assign(filter->QorChoiceDate1);
    } catch (...) {
        FLoading = was;
        throw;
    }
    FLoading = was;
}

// Makes a new filter form each time and frees it at the end, so what the user chose lives on only
// through AfterFilterForm. The order is fixed: construct, fill, show, read back. Closing it with
// anything but mrOk leaves the chart and its variables without the form's changes.
void TfrmCustomReportChart::mnFilterClick()
{
    TQorFormClass cls = GetClassFilterForm();
    if (!cls) {
        MsgBox(QStringLiteral("Phiên bản này chưa hỗ trợ."), 16);
        return;
    }
    std::unique_ptr<TfrmQorForm> form(CreateForm(cls, nullptr));
    if (!form) {
        MsgBox(QStringLiteral("Phiên bản này chưa hỗ trợ."), 16);
        return;
    }
    form->construct(nullptr, CardDetails(), Connection());
    ShowFilterForm(form.get());
    // Shown as the form's own modal run, so that its "Chọn", "Đóng" and Escape close it.
    if (form->ShowModal() == mrOk) {
        bool refresh = true;
        AfterFilterForm(form.get(), refresh);
        if (refresh)
            Refresh();
    }
}
