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
        return Base::template MakeReportForm<F>(ACommand);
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
