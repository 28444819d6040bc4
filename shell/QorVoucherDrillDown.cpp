/*
 * Reads the stored row behind a list or report line and settles how it opens. ReadVoucherRowToOpen
 * has to come first, as it may move AID along a chain of linked invoices; the row it gives then
 * feeds the other two functions, which take the form class and the opening command from its
 * TRANSTYPE_ID.
 */
#include "shell/QorVoucherDrillDown.h"

#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorForm.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandTables.h"
#include "util/SqlGuards.h"

#include <QSet>

std::unique_ptr<TQorQuery> ReadVoucherRowToOpen(TfrmQorForm &AForm, TQorConnection &AConnection, const QString &ATable,
                                                int &AID)
{
    const QString table = QStringLiteral("`") + SqlIdent(ATable) + QStringLiteral("`");
    std::unique_ptr<TQorQuery> row;
    // The IDs read so far end a circle of links: if 10 links to 12 and 12 back to 10, the question
    // comes once, and row 12 is returned without another.
    QSet<int> seen;
    for (;;) {
        seen.insert(AID);
        // Cleared each round, so that a read that gives nothing ends in the message below and not
        // with the previous voucher's row.
        row.reset();
        AForm.RunBracketed([&] {
            row = ExecuteOrRaise(AConnection, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ")
                                                  + QString::number(AID));
        });
        if (!row || row->RecordCount() == 0) {
            MsgBox(QStringLiteral("Chương trình không tìm được đối tượng."), win::MB_ICONERROR);
            return nullptr;
        }
        row->First();
        // A table without this column counts as link 0, and its row is returned at once.
        const int linkField = row->FindFieldIndex(QStringLiteral("INVOICELINK_ID"));
        const int link = linkField >= 0 ? row->Cell(0, linkField).toInt() : 0;
        if (ATable.compare(QStringLiteral("tblinvoiceheader"), Qt::CaseInsensitive) != 0 || link <= 0
            || seen.contains(link))
            return row;
        std::unique_ptr<TQorQuery> code;
        AForm.RunBracketed([&] {
            code = ExecuteOrRaise(AConnection, QStringLiteral("SELECT CODE from ") + table + QStringLiteral(" WHERE ID = ")
                                                   + QString::number(link));
        });
        code->First();
        const QString linkCode = code->Eof() ? QString() : code->Fields(0).AsString();
        if (MsgBox(QStringLiteral("Chứng từ có hóa đơn liên kết gốc mã số: %1").arg(linkCode) + QStringLiteral("\r\n")
                       + QStringLiteral("Bạn có muốn mở chứng từ liên kết không?"),
                   win::MB_YESNO | win::MB_ICONQUESTION)
            != win::IDYES)
            return row;
        AID = link;
    }
}

namespace {

int rowTransType(const TQorQuery &ARow)
{
    const int typeField = ARow.FindFieldIndex(QStringLiteral("TRANSTYPE_ID"));
    return typeField >= 0 && ARow.RecordCount() > 0 ? ARow.Cell(0, typeField).toInt() : 0;
}

} // namespace

void SetVoucherRowCommand(const TQorQuery &ARow, TQorCardDetails &ACardDetails)
{
    // A type without an opening command gives 0 and leaves the card details alone. Tag is set too
    // because a form may read its kind there, as TfrmReceiveDetails does.
    if (const int command = OpeningCommandOfTransType(rowTransType(ARow))) {
        ACardDetails.CommandInfo.COMMAND_ID = command;
        ACardDetails.CommandInfo.ID = command;
        ACardDetails.Tag = command;
    }
}

TQorFormClass VoucherRowFormClass(const TQorQuery &ARow, const TQorCardDetails &ACardDetails)
{
    const int type = rowTransType(ARow);
    if (TQorFormClass cls = GetTransFormClass(type))
        return cls;
    TQorFormClass cls = GetFormCardClass(ACardDetails);
    if (cls && (FindFormClass(QStringLiteral("TfrmCusCatWithCode")) == cls
                || FindFormClass(QStringLiteral("TfrmCusCatNoCode")) == cls))
        return nullptr;
    return cls;
}
