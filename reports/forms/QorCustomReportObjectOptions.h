#pragma once
// A report dialog for the reports about one trading object (and, for the liabilities detail of
// command 148, one account): the period, the object picker that starts on the customers and
// switches to suppliers or employees in its pick list, the account picker, and the variant panel
// whose title and template file the command's menu row fills. The choices are kept in the
// settings file, section STOCKREPORT ("ebtOBJECT_ID", "edtAccount"). No menu command opens it; it
// is registered by its class name for a command that wants it.
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"

class TfrmObjectReportFilter : public TfrmFilterBuilder
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmObjectReportFilter(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoLoadInfo() override;
    void DoSaveInfo() override;
};

class TfrmCustomReportObjectOptions : public TfrmReportOptions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomReportObjectOptions(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    TQorFormClass GetClassFilterForm() override { return &TfrmObjectReportFilter::staticMetaObject; }
    // The record of a run: the period, the command, the panel's title and template, the account
    // (also as CardDetails1) and the object (also as CardDetails2); no report variant.
    TQorReportVars ReportVarsForPrint(bool ADesign, bool APreview);
    void DoPrint(TQorActionPrint AActionPrint) override;
};

void RegisterCustomReportObjectOptions();
