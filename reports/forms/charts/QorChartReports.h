#pragma once
// The chart reports: goods values or quantities received or issued, purchases or revenue, per
// job, department, goods group, customer, employee or goods item, a bar a month (a year chosen)
// or a day. The command that opens a member decides receipts against issues, or purchases
// against revenue.
#include "controls/QorChoiceDateBase.h"
#include "reports/forms/charts/QorCustomReportChart.h"

// What one member's query groups by and reads.
struct TQorChartQuery
{
    QString Alias;          // the group's alias in the shared FROM text (JOB, DEP, IVC, CUS, EMP, IV)
    QString SelectHead;     // "SELECT JOB.ID,JOB.NAME," ...
    QString LineTable;      // tblstockreceive or tbljournaldetails
    bool Receipt = false;   // the debit side (receipts, purchases) rather than the credit side
    bool ByTime = false;    // revenue and purchases: the credit side reads accounts 4 and 20
    int Indent = 17;        // blanks before the amount and side lines
};

// The pivot query: ID, NAME, YSUM and a column a month (1 to 12) or a day ("d/m") of the
// period, summed by posting date. A range of more days than MaxChartDays raises with
// ChartTooManyDaysText.
QString GetChartPivotSQL(const TQorReportVars &AVars, const TQorChartQuery &AQuery, TQorChoiceDateType APeriodType,
                         bool AQuantities, TQorCurrencyRoundType ARound);

// What a member shows, for the members that differ in nothing else: the command that reads the
// receipt side (purchases, for the members over purchases and revenue), the group's alias and
// SELECT head, the indent of its lines, the first picker's kind and label, and the caption with
// %1 for the side.
struct TQorChartMemberKind
{
    int ReceiptCommand;
    const char16_t *Alias, *SelectHead;
    bool ByTime;   // purchases and revenue, rather than goods received or issued
    int Indent;
    TQorCardType First;
    const char16_t *Label, *Caption;
};

class TQorChartReportMember : public TfrmCustomReportChart
{
    Q_OBJECT
public:
    explicit TQorChartReportMember(QWidget *AParent = nullptr, const TQorChartMemberKind *AKind = nullptr);
    // A member with a kind takes its side from the command, then its query and pickers from the
    // kind, and draws its first chart.
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    QString GetSQL(const TQorReportVars &AVars) override;

    bool FIsReceived = false;

protected:
    int Command() const;
    // The first picker of the card type with its label, the stock as the second, the caption,
    // then the first chart.
    void SetUp(TQorCardType AFirst, const QString &ALabel, const QString &ACaption);
    TQorChartQuery FQuery;

private:
    const TQorChartMemberKind *FKind;
};

class TQorJobMonthPurchaseChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorJobMonthPurchaseChartReportForm(QWidget *AParent = nullptr);
};

class TQorJobDepPurchaseChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorJobDepPurchaseChartReportForm(QWidget *AParent = nullptr);
};

class TQorInvCatWithJobPurchaseChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorInvCatWithJobPurchaseChartReportForm(QWidget *AParent = nullptr);
};

class TQorInvCatWithDepPurchaseChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorInvCatWithDepPurchaseChartReportForm(QWidget *AParent = nullptr);
};

class TQorPurchaseByTimeChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorPurchaseByTimeChartReportForm(QWidget *AParent = nullptr);
};

class TQorPurchaseObjectByTimeChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorPurchaseObjectByTimeChartReportForm(QWidget *AParent = nullptr);
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    // The object kind of the first picker: its label, query and caption.
    virtual void DoGetCardType(TQorCardType &ACardType);
    TQorCardType FCardType = ctCustomer;
};

class TQorPurchaseEmployeeByTimeChartReportForm : public TQorPurchaseObjectByTimeChartReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorPurchaseEmployeeByTimeChartReportForm(QWidget *AParent = nullptr);
    void DoGetCardType(TQorCardType &ACardType) override;
};

class TQorPurchaseItemsByTimeChartReportForm : public TQorChartReportMember
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorPurchaseItemsByTimeChartReportForm(QWidget *AParent = nullptr);
    TQorCardType FCardType = ctInventory;
};

// Registers the chart report base and its members with the form registry.
void RegisterChartReportForms();
