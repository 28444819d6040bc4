#pragma once
// The base of the cards that run one long operation instead of saving a record (the carry-over,
// the cost recalculation): the record button carries the operation's caption and stays usable
// whatever the outcome, there is no saved card to hand back, and the operation runs as a long
// run (TQorLongRun) whose progress is reset however it ends.
#include "framework/QorCustomCardForm.h"

#include <functional>

class TQorProgress;

class TfrmRunCard : public TfrmCustomCard
{
    Q_OBJECT
public:
    explicit TfrmRunCard(QWidget *AParent = nullptr);

    void DoClear() override {}
    void DoReadCardDetails() override {}
    bool DoRecordProc(const TReferProc &ARecordProc, bool AClearForm) override;

protected:
    void showEvent(QShowEvent *AEvent) override;
    // The record button's caption.
    void SetRunCaption(const QString &ACaption) { FRunCaption = ACaption; }
    // Runs AWork (named for the closing question) as a long run; answers what it answers.
    bool RunLong(const QString &AWork, const std::function<bool(TQorProgress &AProgress)> &ARun);
    // Refuses, with the lock message naming the period, when the period is locked.
    bool RefusedAsLocked(int APeriodID, const QString &APeriodName);

private:
    QString FRunCaption;
};
