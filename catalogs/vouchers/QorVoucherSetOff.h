#pragma once
// An invoice's save hands its voucher, once its journal is written and inside the save's
// transaction, to the rule that sets what its partner paid ahead in its currency against it. The
// rule stands with the partners' open items on the money side, built beside the invoices, which
// hands it in when the program starts; without it nothing is set off.
#include <QtGlobal>

#include <functional>

class TQorConnection;

using TVoucherSetOff = std::function<void(TQorConnection &AConnection, qint64 AVoucher)>;

// The rule, set once at start; an empty one takes it away.
void SetVoucherSetOff(TVoucherSetOff ARule);

// Runs the rule on the voucher AVoucher just written, if one was set.
void RunVoucherSetOff(TQorConnection &AConnection, qint64 AVoucher);
