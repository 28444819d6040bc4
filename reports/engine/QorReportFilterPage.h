#pragma once
// What a list below the report forms needs of the multi-condition filter form, which is built
// above it and found by its class name: the filter record it fills and takes, and its period
// chooser.
#include "reports/engine/QorTypesApp.h"

class TQorCustomChoiceDate;

class TQorReportFilterPage
{
public:
    virtual ~TQorReportFilterPage() = default;
    // A fresh record from the choosers.
    virtual TQorReportVars GetReportVars() = 0;
    // Every chooser from the record.
    virtual void SetReportVars(const TQorReportVars &AVars) = 0;
    virtual TQorCustomChoiceDate *PeriodChooser() const = 0;
};
