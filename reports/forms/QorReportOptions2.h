#pragma once
// The report dialog of the stock totals by job: the ordinary dialog whose filter page adds two job
// lists, the jobs that receive goods and the jobs that issue them, handed to the report as its
// first and second card lists. Each command keeps its own choice of jobs in the settings file, in
// a section named by the command. The report runs only with at least one job of each kind.
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"

class TfrmFilterBuilder2 : public TfrmFilterBuilder
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmFilterBuilder2(QWidget *AParent = nullptr);

    void DoLoadInfo() override;
    void DoSaveInfo() override;
    TQorReportVars GetReportVars() override;

    TQorCheckListEdit *cklJobReceive = nullptr;
    TQorCheckListEdit *cklJobIssue = nullptr;

private:
    QString Section() const;
};

class TfrmReportOptions2 : public TfrmReportOptions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReportOptions2(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    TQorFormClass GetClassFilterForm() override { return &TfrmFilterBuilder2::staticMetaObject; }
    // The base's check first; then at least one job of each list, else an error naming the list.
    bool DoCheckEmpty() override;
    TfrmFilterBuilder2 *JobFilter() const;
};

void RegisterReportOptions2();
