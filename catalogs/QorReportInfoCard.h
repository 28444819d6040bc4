#pragma once
// The card of one set of report header lines (tblreportinfo): a name, a note, the inactive flag
// and the four lines report templates print at the top right. The report options page opens it
// for new and edited header rows, finding it by its class name among the cards registered at start.
#include "catalogs/QorDescribedCard.h"

class TfrmReportInfo : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReportInfo(QWidget *AParent = nullptr);
};

void RegisterReportInfoCard();
