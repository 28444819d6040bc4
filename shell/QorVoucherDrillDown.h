#pragma once
// Opening the voucher behind a row of a list or a report: the stored row is read by its ID, a
// voucher generated from another one asks whether to open that one instead, and the form comes
// from the voucher's type (else from the card kind of the list).
#include "framework/QorFormRegistry.h"

#include <memory>

class TfrmQorForm;
class TQorConnection;
class TQorQuery;
struct TQorCardDetails;

// The row AID of ATable, read between the form's execute brackets. In the invoice headers a
// voucher with a source invoice asks "Chứng từ có hóa đơn liên kết gốc mã số: ..."; Yes follows
// the link (and the next one), and AID becomes the ID of the row answered. A chain that comes
// back to a voucher already asked about is not followed again. Null, after the message "Chương
// trình không tìm được đối tượng.", when the row does not exist.
std::unique_ptr<TQorQuery> ReadVoucherRowToOpen(TfrmQorForm &AForm, TQorConnection &AConnection, const QString &ATable,
                                                int &AID);

// The form that opens the row: the voucher form of its TRANSTYPE_ID, else the card form of the
// card details; the generic catalog cards open no voucher. Null when there is none.
TQorFormClass VoucherRowFormClass(const TQorQuery &ARow, const TQorCardDetails &ACardDetails);

// The card details the form opens the row with: an opening balance, whose form reads its kind
// from the command, opens under the command of its kind, whatever list or report it was
// chosen in.
void SetVoucherRowCommand(const TQorQuery &ARow, TQorCardDetails &ACardDetails);
