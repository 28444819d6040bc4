#pragma once
// The total a voucher list shows for one voucher, read as the user sees the list opened over a
// month.
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "sales/QorTransList.h"
#include "util/QorDecimal.h"

#include <QDate>

// The TOTAL of voucher AID in the list of ADetails over the 31 days from AFrom, or "not listed".
inline QString ListedTotal(TQorCardDetails ADetails, TQorConnection &AConnection, const QDate &AFrom, qint64 AID)
{
    TfrmTransList list;
    ADetails.TABLENAME.clear();
    list.construct(nullptr, ADetails, &AConnection);
    list.FilterBar->ChoiceDate()->SetBeginDate(AFrom);
    list.FilterBar->ChoiceDate()->SetEndDate(AFrom.addDays(30));
    list.DoFilter();
    dac::DataSet *listed = list.ClientDataSet1();
    if (!listed->Locate(QStringLiteral("ID"), AID))
        return QStringLiteral("not listed");
    return TQorDecimal::FromVariant(listed->FieldByName(QStringLiteral("TOTAL")).Value()).ToString();
}
