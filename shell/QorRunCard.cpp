/*
 * Turns the record button into a run button and wraps the operation in a long run. A derived card
 * sets its caption before it is shown, may ask RefusedAsLocked first, and passes its work to
 * RunLong as a function.
 */
#include "shell/QorRunCard.h"

#include "controls/QorMsgBox.h"
#include "framework/QorCardRecord.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorLongRun.h"

#include <QPushButton>

TfrmRunCard::TfrmRunCard(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
}

void TfrmRunCard::showEvent(QShowEvent *AEvent)
{
    TfrmCustomCard::showEvent(AEvent);
    // Applied after the base handler, so the caption and the enabled state set here are the last
    // word at each showing.
    CardRecord()->RecordButton()->setText(FRunCaption);
    CardRecord()->RecordButton()->setEnabled(true);
}

bool TfrmRunCard::DoRecordProc(const TReferProc &ARecordProc, bool AClearForm)
{
    const bool result = TfrmCustomCard::DoRecordProc(ARecordProc, AClearForm);
    // The card tracks no changes: it may be run again whatever the outcome.
    CardRecord()->RecordButton()->setEnabled(true);
    return result;
}

bool TfrmRunCard::RunLong(const QString &AWork, const std::function<bool(TQorProgress &AProgress)> &ARun)
{
    TQorLongRun run(AWork);
    TQorProgress &progress = run.Progress();
    const auto reset = [&progress] {
        progress.SetPosition(0);
        progress.SetShowPercent(false);
        progress.SetPrefix(QString());
    };
    bool result = false;
    try {
        result = ARun(progress);
    } catch (...) {
        // Reset while the run still exists, then the error goes on unchanged to the caller.
        reset();
        throw;
    }
    reset();
    return result;
}

bool TfrmRunCard::RefusedAsLocked(int APeriodID, const QString &APeriodName)
{
    if (!IsPeriodLocked(*Connection(), APeriodID))
        return false;
    MsgBox(LockedPeriodText(APeriodName), 16);
    return true;
}
