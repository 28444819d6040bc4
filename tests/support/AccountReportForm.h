#pragma once
// An account report grid (cash book, ledger, liabilities) opened for its command with every
// right, the account chosen (none: 0) and the period as a date range, its rows read.
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorTransCard.h"
#include "db/QorTypes.h"

#include <QDate>

#include <memory>

namespace qortest {

template <class F>
std::unique_ptr<F> OpenAccountReport(TQorConnection &AConnection, int ACommand, qint64 AAccount, const QDate &AFrom,
                                     const QDate &ATo)
{
    auto form = std::make_unique<F>();
    TQorCardDetails d;
    d.CommandInfo.COMMAND_ID = ACommand;
    d.UserDetails = UserDetails;
    d.RightDetails.VIEW = d.RightDetails.EDIT = d.RightDetails.PRINT = true;
    form->construct(nullptr, d, &AConnection);
    if (AAccount) {
        TQorCardDetails account = form->ebtAccount->CardDetails();
        account.CardType = ctAccount;
        account.ID = AAccount;
        account.ListIDs = QString::number(AAccount);
        form->ebtAccount->SetCardDetails(account);
    }
    TQorSmallChoiceDate *chooser = form->FilterBar->ChoiceDate();
    chooser->SetChoiceDateType(cdtDate);
    chooser->SetBeginDate(AFrom);
    chooser->SetEndDate(ATo);
    form->TransCard->DoRefresh();
    return form;
}

} // namespace qortest
