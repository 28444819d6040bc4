#pragma once
// What the grid report tests do alike over their company database: messages recorded instead of
// shown, a report form opened for a command with every right, its period chosen and its rows read
// again, and a column read as exact numbers.
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include "reports/forms/grids/QorReportCustomForm.h"
#include "util/QorDecimal.h"

#include <QDate>
#include <QStringList>

#include <memory>

namespace qortest {

template <class Base>
class GridReportFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        sinkInUse = std::make_unique<ui::ScopedMessageSink>(sink);
    }
    void TearDown() override
    {
        sinkInUse.reset();
        Base::TearDown();
    }

    template <class F>
    std::unique_ptr<F> open(int ACommand)
    {
        auto form = std::make_unique<F>();
        TQorCardDetails d;
        d.CommandInfo.COMMAND_ID = ACommand;
        d.CommandInfo.COMMANDTYPE_ID = 1;
        d.UserDetails = UserDetails;
        d.RightDetails.VIEW = d.RightDetails.EDIT = d.RightDetails.PRINT = true;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        form->construct(nullptr, d, &this->Cnn());
        return form;
    }

    // The period as a date range, and the grid read again.
    static void choosePeriod(TfrmQorReportCustomForm &AForm, const QDate &AFrom, const QDate &ATo)
    {
        TQorSmallChoiceDate *chooser = AForm.FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(AFrom);
        chooser->SetEndDate(ATo);
        AForm.TransCard->DoRefresh();
    }

    static QStringList column(TfrmQorReportCustomForm &AForm, int ACol)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r)
            out << TQorDecimal::FromVariant(AForm.grd->CellValue(ACol, r)).ToString();
        return out;
    }

    ui::RecordingMessageSink sink;
    std::unique_ptr<ui::ScopedMessageSink> sinkInUse;
};

} // namespace qortest
