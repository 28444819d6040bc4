// The voucher half of the workbook import: the rows sharing a voucher number make one stock
// receipt or issue of the period chosen on the form, with the suppliers or customers,
// goods, units and locations they name found by name or created. The lines post to the accounts
// a stock voucher typed by hand proposes, as the chart holds them, and each voucher passes the
// same last check before the next: no line without both its accounts.
#include "stock/QorImportCards.h"

#include "catalogs/vouchers/QorSheetCells.h"
#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "db/QorJournalSides.h"
#include "platform/ado/Connection.h"
#include "platform/core/QorError.h"
#include "shell/QorRowProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "util/SqlGuards.h"

#include <QCheckBox>
#include <QHash>

namespace {

QString voucherRowQuoted(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

QString voucherRowId(qint64 AValue)
{
    return AValue > 0 ? QString::number(AValue) : QStringLiteral("NULL");
}

// What tells a receipt from an issue.
struct TVoucherSide
{
    TQorCardType objectKind;
    int objectType;
    const char *priceHeading;
    int transType, internalTransType, screenType;
    bool receipt;
};

constexpr TVoucherSide kReceiptSide{ctSupplier, 2, "DONGIA", 1, 2, 2, true};
constexpr TVoucherSide kIssueSide{ctCustomer, 1, "DONGIABAN", 4, 5, 6, false};

// A line's debit and credit: goods received are stock owed to the supplier, goods issued leave
// the stock for their cost of goods sold. A row whose goods lack an account of the chart stops
// the import, naming the goods.
std::pair<int, int> lineAccounts(TQorConnection &AConnection, const TVoucherSide &ASide, qint64 AItem, const QString &AGoods,
                                 int APayable)
{
    const TGoodsAccounts goods = GoodsAccounts(AConnection, AItem);
    const auto missing = [&AGoods](const char *AWhat) { return GoodsAccountMissing(AGoods, QString::fromUtf8(AWhat)); };
    if (goods.Stock <= 0)
        throw missing("hàng tồn kho");
    if (ASide.receipt)
        return {goods.Stock, APayable};
    if (goods.Cost <= 0)
        throw missing("giá vốn hàng bán");
    return {goods.Cost, goods.Stock};
}

} // namespace

int TfrmImport::DoImportVouchers()
{
    TQorConnection &cnn = *Connection();
    const TVoucherSide &side = FCardImportType == ciImportNote ? kReceiptSide : kIssueSide;
    const int transType = chkCreateOpenInvoice->isChecked() ? side.transType : side.internalTransType;
    const QString stock = voucherRowId(ebtStock->SQLLookup()->ID());
    const QString currency = voucherRowId(SessionInfo[lrCurrencyID].toLongLong());
    const QString price = QString::fromLatin1(side.priceHeading);
    const bool hasBatch = FTable->fieldIndex(QStringLiteral("LO_PACKAGE")) >= 0;
    const bool hasMoveDate = FTable->fieldIndex(QStringLiteral("NGAY_NHAP_XUAT")) >= 0;
    TQorCardDetails headerDetails = CardDetails();
    headerDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
    const int status = !SessionFlag(lrApproveTrans) || CanApprove(CardDetails()) ? tsApproved : tsWaiting;
    const int payable = side.receipt ? SupplierPayableAccount(cnn) : 0;

    QString number;
    qint64 header = 0, object = 0;
    int lines = 0, created = 0;
    TQorDecimal sum;
    const auto closeVoucher = [&] {
        if (header <= 0 || lines <= 0)
            return;
        cnn.ExecuteDirect(QStringLiteral("UPDATE `tblinvoiceheader` SET ITEMSAMOUNT = %1 WHERE ID=%2").arg(sum.ToString()).arg(header));
        // A total that already holds the sum (0 for a voucher of zero amounts) is written too.
        if (cnn.RowsMatched() <= 0)
            throw qor::Error(QStringLiteral("Lỗi cập nhật số tiền hàng, chứng từ: \"%1\".").arg(number));
        try {
            RefuseOneSidedJournal(cnn, header, TJournalSides::EachLine);
        } catch (const std::exception &error) {
            throw qor::Error(QStringLiteral("Chứng từ \"%1\": %2").arg(number, QString::fromUtf8(error.what())));
        }
    };
    // The costs are worked out again from the earliest date the import wrote.
    const auto reach = [this](const QDateTime &ADate) {
        if (ADate.isValid() && (!FEarliest.isValid() || ADate < FEarliest))
            FEarliest = ADate;
    };

    // The vouchers in the order their numbers first come, each with its rows: rows of one number
    // make one voucher wherever they stand; a row without a number is a voucher of its own.
    const QList<QVariantList> &rows = FTable->rows();
    QList<QList<int>> vouchers;
    {
        QHash<QString, qsizetype> byNumber;
        for (int r = 0; r < rows.size(); ++r) {
            const QString rowNumber = CellText(rows.at(r), QStringLiteral("SOPHIEU"));
            if (rowNumber.isEmpty()) {
                if (!CellText(rows.at(r), QStringLiteral("MAHANGHOA")).isEmpty() ||
                    !CellText(rows.at(r), QStringLiteral("SOLUONG")).isEmpty())
                    vouchers.append(QList<int>{r});
                continue;
            }
            const QString key = rowNumber.toCaseFolded();
            if (const auto found = byNumber.constFind(key); found != byNumber.constEnd()) {
                vouchers[*found].append(r);
            } else {
                byNumber.insert(key, vouchers.size());
                vouchers.append(QList<int>{r});
            }
        }
    }
    int done = 0;
    for (const QList<int> &voucherRows : vouchers) {
        for (const int r : voucherRows) {
            if (FProgress)
                FProgress->Step(++done);
            const QVariantList &row = rows.at(r);
            const auto text = [&](const char *AHeading) { return CellText(row, QString::fromLatin1(AHeading)); };
            try {
                if (side.receipt && payable <= 0)
                    throw qor::Error(QStringLiteral("Hệ thống tài khoản không có tài khoản 331 (phải trả cho người bán) "
                                                    "để ghi Có hàng nhập."));
                if (r == voucherRows.constFirst()) {
                    number = text("SOPHIEU");
                    if (number.isEmpty())
                        number = GetNewVoucherCode(cnn, CurrentPeriodID, transType, QStringLiteral("tblinvoiceheader"), QString(),
                                                   QStringLiteral("CODE"), QString(), 8);
                    if (number.isEmpty())
                        throw qor::Error(QStringLiteral("Số chứng từ không được để trống."));
                    const QString objectCode = text("MADOITUONG");
                    const QString objectName = text("TENDOITUONG");
                    object = CellAssignment(objectName, -1, QStringLiteral("OBJECT_ID"), side.objectKind,
                                            objectCode.isEmpty() ? QString() : QStringLiteral("CODE = ") + voucherRowQuoted(objectCode))
                                 .ID;
                    const QDateTime date = SheetDate(row, QStringLiteral("NGAY"));
                    if (!date.isValid())
                        throw qor::Error(QStringLiteral("Ngày chứng từ không được để trống."));
                    const QString set =
                        QStringLiteral("CODEDOC = %1,SYMBOL = %2,CODE = %3,BILLDATE = %4,POSTEDDATE = %4,NAME = %5,"
                                       "DEBITACCOUNT_ID = NULL,CREDITACCOUNT_ID = NULL,OBJECTNAME = %5,OBJECTTYPE_ID = %6,"
                                       "OBJECT_ID = %7,S_P_PERSON_ID = NULL,STOCK_ID = %8,TRANSTYPE_ID = %9,")
                            .arg(voucherRowQuoted(text("MAUSO")), voucherRowQuoted(text("KYHIEU")), voucherRowQuoted(number),
                                 DateToSqlStr(date, true), voucherRowQuoted(objectName), QString::number(side.objectType),
                                 voucherRowId(object), stock, QString::number(transType)) +
                        QStringLiteral("SCREENTYPE_ID = %1,CURRENCY_ID = %2,PAYMENTKIND_ID = 1,INVOICETYPE_ID = 1,INVOICELINK_ID = NULL")
                            .arg(side.screenType)
                            .arg(currency);
                    if (cnn.ExecuteDirect(QStringLiteral("INSERT INTO `tblinvoiceheader` SET ") + set + GetTransStampSQL(false)) <= 0)
                        throw qor::Error(QStringLiteral("Lỗi nhập chứng từ: \"%1\".").arg(number));
                    header = GetLastInsertID(cnn);
                    ++created;
                    SetTransStatus(cnn, headerDetails, int(header), status, true);
                    lines = 0;
                    sum = TQorDecimal();
                    reach(date);
                }
                // The row is the open voucher's next line.
                ++lines;
                const qint64 unit = CellAssignment(text("DVT"), -1, QStringLiteral("UNIT_ID"), ctUnit).ID;
                QString extra = QStringLiteral("PURCHASEUNIT_ID = %1,SALEUNIT_ID = %1,UNIT2_ID = %1,UNIT_ID = %1").arg(voucherRowId(unit));
                if (!text("MAHANGHOA").isEmpty())
                    extra += QStringLiteral(",CODE = ") + voucherRowQuoted(text("MAHANGHOA"));
                if (text("TENHANGHOA").isEmpty())
                    throw qor::Error(QStringLiteral("Tên hàng hóa không được để trống."));
                const qint64 item = CellAssignment(text("TENHANGHOA"), -1, QStringLiteral("ITEM_ID"), ctInventory, extra).ID;
                const auto [debit, credit] = lineAccounts(cnn, side, item, text("TENHANGHOA"), payable);
                const QString qty = SheetNumber(row, QStringLiteral("SOLUONG"), QStringLiteral("0"));
                const QString unitPrice = SheetNumber(row, price, QStringLiteral("0"));
                const QString amount = SheetNumber(row, QStringLiteral("THANHTIEN"), QStringLiteral("0"));
                QString line = QStringLiteral("INVOICEHEADER_ID = %1,ITEM_ID=%2,NAME= %3,UNIT_ID=%4,QTY=%5,ITEMSAMOUNT=%6,"
                                              "UNITCOST=%6,AMOUNT=%7,AMOUNT2=%7,")
                                   .arg(QString::number(header), QString::number(item),
                                        voucherRowQuoted(row.value(FTable->fieldIndex(QStringLiteral("TENHANGHOA"))).toString()),
                                        voucherRowId(unit), qty, unitPrice, amount) +
                               QStringLiteral("DEBITACCOUNT_ID=%1,CREDITACCOUNT_ID=%2,STOCK_ID=%3,OBJECTTYPE_ID=%4,OBJECT_ID=%5,"
                                              "LINE=%6,CURRENCY_ID=%7")
                                   .arg(debit)
                                   .arg(credit)
                                   .arg(stock)
                                   .arg(side.objectType)
                                   .arg(voucherRowId(object))
                                   .arg(lines)
                                   .arg(currency);
                if (hasBatch)
                    line += QStringLiteral(",PACKAGE=") +
                            (text("LO_PACKAGE").isEmpty() ? QStringLiteral("NULL") : voucherRowQuoted(text("LO_PACKAGE")));
                if (const QDateTime expiry = SheetDate(row, QStringLiteral("HSD")); expiry.isValid())
                    line += QStringLiteral(",EXPIREDDATE=") + DateToSqlStr(expiry, true);
                if (!text("VITRI").isEmpty())
                    line += QStringLiteral(",LOCATION_ID=") +
                            voucherRowId(CellAssignment(text("VITRI"), -1, QStringLiteral("LOCATION_ID"), ctLocation).ID);
                QDateTime moved;
                if (hasMoveDate) {
                    moved = SheetDate(row, QStringLiteral("NGAY_NHAP_XUAT"));
                    line += QStringLiteral(",BILLDATE=") + DateToSqlStr(moved, true);
                }
                cnn.ExecuteDirect(QStringLiteral("INSERT INTO `tblstockreceive` SET ") + line);
                sum += TQorDecimal::Parse(amount);
                FTouchedItems.insert(item);
                reach(moved);
            } catch (const std::exception &error) {
                throw qor::Error(SheetRowError(r + 2, QString::fromUtf8(error.what())));
            }
        }
        // The total belongs to the voucher, not to a row: its error keeps its own text.
        closeVoucher();
    }
    // An imported issue would otherwise carry its sale price as its cost.
    if (!FTouchedItems.isEmpty())
        RecalcItemCosts(cnn, header, FTouchedItems, FEarliest);
    return created;
}
