#pragma once
// The save of a voucher form, as the stock, money and order vouchers run it alike: an approver
// without the right to change a stored voucher writes its status alone; otherwise the form writes
// the voucher, then its status. The copies to print and the status-only note of the last save
// are cleared first, and a failure leaves as the program's error with its text.
#include "framework/QorCustomInvoiceForm.h"
#include "platform/core/QorError.h"

#include <QStringList>

#include <exception>
#include <functional>

// Where a voucher's save stands.
struct TVoucherRecord
{
    bool Stored = false;      // the form shows a voucher saved before
    bool StatusOnly = false;  // only the approval status may be written
    qint64 ID = 0;            // the voucher's header row; 0 until a new one is written
    bool StatusKept = false;  // the form's write ended the save: the status is not written
};

// AWrite(TVoucherRecord &) writes the voucher unless only its status may be saved (false refuses
// the save); AStatus(const TVoucherRecord &) then writes the status, answering whether it changed.
template <class TWrite, class TStatus>
bool RecordVoucher(TfrmCustomInvoice &AForm, int &APrintCopies, bool &AStatusOnlyShown, TWrite AWrite, TStatus AStatus)
{
    APrintCopies = 0;
    AStatusOnlyShown = false;
    try {
        TVoucherRecord record;
        record.Stored = AForm.IsEdit() && AForm.GetCardID() > 0;
        record.StatusOnly = record.Stored && !AForm.CardDetails().RightDetails.EDIT;
        record.ID = record.Stored ? AForm.GetCardID() : 0;
        if (!record.StatusOnly && !AWrite(record))
            return false;
        if (!record.StatusKept)
            AStatusOnlyShown = AStatus(record) && record.StatusOnly;
        return true;
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// The voucher's header row written into ATable (AForm's DoChangeHeaderSQL runs on its text
// through AChange) and its ID taken into ARecord; a new voucher then remembers the choices the
// next one starts from (ARemember). False when no row was written.
bool WriteRecordedHeader(TfrmCustomInvoice &AForm, const QString &ATable, const QStringList &ASet, TVoucherRecord &ARecord,
                         const std::function<void(QString &)> &AChange, const std::function<void()> &ARemember);

// The copies a new voucher of type ATransType prints once it is committed: none for a stored one
// or a type that prints nothing on saving, else at least one.
int CopiesOnSaving(TQorConnection &AConnection, int ATransType, bool AStored);
