#include "db/QorJournalSides.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "platform/core/QorError.h"
#include "util/QorDecimal.h"
#include "util/QorMoneyFormat.h"

#include <memory>

namespace {

// The lines the voucher posts, from both line tables, with what names them to a user: the line
// number, its own description or its goods, the amount kind (tax, discount, payment…), and the
// codes of its accounts. An account ID that names no account counts as none.
QString postedLinesSql(qint64 AVoucherID)
{
    const QString headers =
        QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE ID = %1 OR INVOICELINK_ID = %1").arg(AVoucherID);
    const auto lines = [&headers](const char *ATable, int AOrder) {
        return QStringLiteral("SELECT %1 AS SRC, ID, LINE, NAME, SERVICE_ID, TAX_ID, ITEM_ID, AMOUNT, DEBITACCOUNT_ID,"
                              " CREDITACCOUNT_ID, INVOICEHEADER_ID, INVOICEHEADER2_ID FROM %2"
                              " WHERE FLAT IS NULL AND INVOICEHEADER_ID IN (%3)")
            .arg(AOrder)
            .arg(QString::fromLatin1(ATable), headers);
    };
    // A line without a number is one the save adds by itself (a tax, a discount): its tax names it.
    return QStringLiteral("SELECT J.LINE, COALESCE(NULLIF(TRIM(J.NAME), ''), IV.NAME, '') AS LINENAME,"
                          " COALESCE(S.NAME, IF(J.LINE IS NULL, TX.NAME, NULL), '') AS KIND, IFNULL(PAID.CODE, '') AS PAID,"
                          " J.AMOUNT, DA.CODE AS DEBITCODE, CA.CODE AS CREDITCODE FROM (")
        + lines("tblstockreceive", 1) + QStringLiteral(" UNION ALL ") + lines("tbljournaldetails", 2)
        + QStringLiteral(") J LEFT JOIN tblaccount DA ON DA.ID = J.DEBITACCOUNT_ID"
                         " LEFT JOIN tblaccount CA ON CA.ID = J.CREDITACCOUNT_ID"
                         " LEFT JOIN tblinventory IV ON IV.ID = J.ITEM_ID"
                         " LEFT JOIN tblservice S ON S.ID = J.SERVICE_ID"
                         " LEFT JOIN tbltax TX ON TX.ID = J.TAX_ID"
                         " LEFT JOIN tblinvoiceheader PAID ON PAID.ID = J.INVOICEHEADER2_ID"
                         " AND J.INVOICEHEADER2_ID <> J.INVOICEHEADER_ID");
}

QString moneyText(TQorDecimal AValue)
{
    return FormatMoney(false, AValue.ToDouble()).trimmed();
}

// "Dòng 2 "Máy khâu" (Thuế nhập khẩu) 762,000": the line as the user finds it on the voucher; a
// line the save added by itself is an entry ("Bút toán") of the invoice it pays, where it pays one.
QString lineText(TQorQuery &ARow)
{
    const auto text = [&ARow](const char *AField) { return ARow.FieldByName(QString::fromLatin1(AField)).AsString(); };
    const bool numbered = !ARow.FieldByName(QStringLiteral("LINE")).IsNull();
    QString line = numbered ? QStringLiteral("Dòng %1").arg(ARow.FieldByName(QStringLiteral("LINE")).AsInteger())
                            : QStringLiteral("Bút toán");
    const QString name = text("LINENAME");
    const QString kind = text("KIND");
    if (!name.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(name);
    if (!kind.isEmpty() && kind != name)
        line += QStringLiteral(" (%1)").arg(kind);
    if (!text("PAID").isEmpty())
        line += QStringLiteral(" của hóa đơn %1").arg(text("PAID"));
    return line + u' ' + moneyText(TQorDecimal::FromVariant(ARow.FieldByName(QStringLiteral("AMOUNT")).Value()));
}

const QString kNotSaved = QStringLiteral(" Chứng từ chưa được lưu.");

void refuseLineWithoutSide(TQorConnection &AConnection, qint64 AVoucherID)
{
    const std::unique_ptr<TQorQuery> row = ExecuteOrRaise(
        AConnection, postedLinesSql(AVoucherID)
                         + QStringLiteral(" WHERE J.AMOUNT <> 0 AND (DA.ID IS NULL OR CA.ID IS NULL)"
                                          " ORDER BY J.LINE, J.SRC, J.ID LIMIT 1"));
    if (row->Eof())
        return;
    const QString debit = row->FieldByName(QStringLiteral("DEBITCODE")).AsString();
    const QString credit = row->FieldByName(QStringLiteral("CREDITCODE")).AsString();
    QString missing;
    if (debit.isEmpty() && credit.isEmpty())
        missing = QStringLiteral(" không có tài khoản Nợ và tài khoản Có.");
    else if (credit.isEmpty())
        missing = QStringLiteral(" ghi Nợ %1 nhưng thiếu tài khoản Có.").arg(debit);
    else
        missing = QStringLiteral(" ghi Có %1 nhưng thiếu tài khoản Nợ.").arg(credit);
    throw qor::Error(lineText(*row) + missing + kNotSaved);
}

void refuseUnbalanced(TQorConnection &AConnection, qint64 AVoucherID)
{
    // A line with an amount and no account at all posts to nothing.
    const std::unique_ptr<TQorQuery> orphan = ExecuteOrRaise(
        AConnection, postedLinesSql(AVoucherID)
                         + QStringLiteral(" WHERE J.AMOUNT <> 0 AND DA.ID IS NULL AND CA.ID IS NULL"
                                          " ORDER BY J.LINE, J.SRC, J.ID LIMIT 1"));
    if (!orphan->Eof())
        throw qor::Error(lineText(*orphan) + QStringLiteral(" không có tài khoản Nợ và tài khoản Có.") + kNotSaved);
    const std::unique_ptr<TQorQuery> totals = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT IFNULL(SUM(IF(DEBITCODE IS NULL, 0, AMOUNT)), 0) AS DR,"
                                    " IFNULL(SUM(IF(CREDITCODE IS NULL, 0, AMOUNT)), 0) AS CR FROM (")
                         + postedLinesSql(AVoucherID) + QStringLiteral(") T"));
    const TQorDecimal debit = TQorDecimal::FromVariant(totals->FieldByName(QStringLiteral("DR")).Value());
    const TQorDecimal credit = TQorDecimal::FromVariant(totals->FieldByName(QStringLiteral("CR")).Value());
    if (debit == credit)
        return;
    // The first line of the heavier side is one whose other side is missing.
    const bool debitHeavier = debit > credit;
    const std::unique_ptr<TQorQuery> line = ExecuteOrRaise(
        AConnection, postedLinesSql(AVoucherID)
                         + (debitHeavier ? QStringLiteral(" WHERE J.AMOUNT <> 0 AND CA.ID IS NULL")
                                         : QStringLiteral(" WHERE J.AMOUNT <> 0 AND DA.ID IS NULL"))
                         + QStringLiteral(" ORDER BY J.LINE, J.SRC, J.ID LIMIT 1"));
    QString text = QStringLiteral("Tổng Nợ %1 khác tổng Có %2 (lệch %3).")
                       .arg(moneyText(debit), moneyText(credit), moneyText(debitHeavier ? debit - credit : credit - debit));
    if (!line->Eof())
        text += u' ' + lineText(*line)
            + (debitHeavier ? QStringLiteral(" ghi Nợ %1 nhưng thiếu tài khoản Có đối ứng.")
                                  .arg(line->FieldByName(QStringLiteral("DEBITCODE")).AsString())
                            : QStringLiteral(" ghi Có %1 nhưng thiếu tài khoản Nợ đối ứng.")
                                  .arg(line->FieldByName(QStringLiteral("CREDITCODE")).AsString()));
    throw qor::Error(text + kNotSaved);
}

} // namespace

void RefuseOneSidedJournal(TQorConnection &AConnection, qint64 AVoucherID, TJournalSides ASides)
{
    if (AVoucherID <= 0)
        return;
    switch (ASides) {
    case TJournalSides::None: return;
    case TJournalSides::EachLine: refuseLineWithoutSide(AConnection, AVoucherID); return;
    case TJournalSides::Balanced: refuseUnbalanced(AConnection, AVoucherID); return;
    }
}
