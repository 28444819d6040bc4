// The goods half of the workbook import: numbers and dates of the sheet's cells, the opening data
// a goods row carries, a new good's conversions between units and the opening voucher.
#include "stock/QorImportCards.h"

#include "catalogs/QorUnitCalc.h"
#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "platform/ado/Connection.h"
#include "platform/core/QorError.h"
#include "util/QorMessageTypes.h"
#include "util/SqlGuards.h"

#include <QCheckBox>
#include <QHash>

namespace {

// Returns a complete SQL literal, quotes included, so callers must not add their own. An empty
// value gives '' and not NULL; a column that should be NULL needs its own test, as the barcode in
// GoodsInsertExtras has.
QString goodsQuoted(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

} // namespace

QString TfrmImport::SheetName() const
{
    return cbTable->currentText();
}

// The result is the text of a parsed decimal, never the raw cell text, which is why callers may
// put it into SQL unquoted. AEmpty comes back when the cell yields no number, so the caller
// decides whether that means "0" or "leave out".
QString TfrmImport::SheetNumber(const QVariantList &ARow, const QString &AHeading, const QString &AEmpty) const
{
    const int field = FTable ? FTable->fieldIndex(AHeading) : -1;
    // A missing heading and a row shorter than the heading's position both become a null cell, so
    // neither reads outside the row.
    const QVariant cell = field >= 0 && field < ARow.size() ? ARow.at(field) : QVariant();
    const std::optional<TQorDecimal> value = SheetCellNumber(cell, SheetName(), AHeading);
    return value ? value->ToString() : AEmpty;
}

QDateTime TfrmImport::SheetDate(const QVariantList &ARow, const QString &AHeading) const
{
    const int field = FTable ? FTable->fieldIndex(AHeading) : -1;
    return SheetCellDate(field >= 0 && field < ARow.size() ? ARow.at(field) : QVariant(), SheetName(), AHeading);
}

qint64 TfrmImport::UnitByName(const QString &AName)
{
    return CellAssignment(AName, -1, QStringLiteral("UNIT_ID"), ctUnit).ID;
}

// An empty quantity or price becomes 0 here; WriteOpeningVoucher later drops the lines whose
// quantity is 0. FTable must already be open.
TQorOpeningLine TfrmImport::GoodsOpening(const QVariantList &ARow, qint64 AID, qint64 ALocation, qint64 AJob)
{
    TQorOpeningLine line;
    line.Item = AID;
    line.Qty = TQorDecimal::Parse(SheetNumber(ARow, QStringLiteral("SODUDAU"), QStringLiteral("0")));
    line.Price = TQorDecimal::Parse(SheetNumber(ARow, QStringLiteral("DONGIA"), QStringLiteral("0")));
    line.Location = ALocation;
    line.Job = AJob;
    line.HasBatch = FTable->fieldIndex(QStringLiteral("LO_SX")) >= 0;
    // The expiry date is read only together with a batch column; without LO_SX a HAN_SU_DUNG
    // column is ignored.
    if (line.HasBatch) {
        line.Batch = CellText(ARow, QStringLiteral("LO_SX"));
        line.Expiry = SheetDate(ARow, QStringLiteral("HAN_SU_DUNG"));
    }
    return line;
}

// Builds the assignments of a SET clause, joined by commas with none at either end; the caller
// supplies the rest of the statement.
QString TfrmImport::GoodsInsertExtras(const QVariantList &ARow)
{
    QStringList set{QStringLiteral("COS_ID = %1").arg(ebtCOS_ID->SQLLookup()->ID()), QStringLiteral("KIND_ID = 1"),
                    NewGoodsAccountsSet(*Connection()), QStringLiteral("TAX_ID =NULL")};
    // Prices, stock limits and days reach the statement as numbers, whatever the cell holds.
    const std::pair<const char *, const char *> numbers[] = {
        {"GIABAN", "SALEPRICE"}, {"TON_TOI_DA", "MAXRECEIVE"}, {"NGAY_CANH_BAO", "DAYBEFOREXPIRED"}};
    // The empty fallback keeps "no number" apart from zero: a GIABAN of 0 writes SALEPRICE = 0,
    // while an empty cell leaves the column out of the statement.
    for (const auto &[heading, column] : numbers)
        if (const QString value = SheetNumber(ARow, QString::fromLatin1(heading), QString()); !value.isEmpty())
            set << QString::fromLatin1(column) + QStringLiteral(" = ") + value;
    // With the heading present, an empty cell writes NULL; without it, CODEMAKER is not mentioned
    // at all.
    if (FTable->fieldIndex(QStringLiteral("MA_VACH_NSX")) >= 0) {
        const QString barcode = CellText(ARow, QStringLiteral("MA_VACH_NSX"));
        set << QStringLiteral("CODEMAKER = ") + (barcode.isEmpty() ? QStringLiteral("NULL") : goodsQuoted(barcode));
    }
    return set.join(u',');
}

// Rates count base units in one larger unit. With FPackUnits the base is the tablet: VIEN = 10 and
// VI_LO = 3 give rows with rates 1, 10 and 30. Without it, the purchase unit gets a single row to
// itself. The good must already have its ID.
void TfrmImport::WriteUnitConversions(const QVariantList &ARow, qint64 AItem, qint64 APurchaseUnit, const QString &AUnitText)
{
    TQorConnection &cnn = *Connection();
    const auto write = [&](const TQorDecimal &ARate, const QString &AUnit, const QString &AUnit2, qint64 AUnitID,
                           qint64 AUnit2ID, int AIndex) {
        // Only the descriptive name goes through a double; the RATE column gets the decimal's own
        // text.
        const QString name = TfrmUnitCalc::Description(ARate.ToDouble(), AUnit, AUnit2);
        // All values go into one arg call, so a "%2" inside a unit's name is not taken for a
        // placeholder.
        cnn.ExecuteDirect(QStringLiteral("INSERT INTO `tblunitcalc` SET NAME = %1,UNIT_ID = %2,RATE = %3,UNIT2_ID = %4,"
                                         "ITEM_ID = %5,`INDEX` = %6")
                              .arg(goodsQuoted(name), QString::number(AUnitID), ARate.ToString(), QString::number(AUnit2ID),
                                   QString::number(AItem), QString::number(AIndex)));
    };
    const QString tablet = QStringLiteral("viên");
    const qint64 base = FPackUnits ? FTabletUnit : APurchaseUnit;
    const QString baseName = FPackUnits ? tablet : AUnitText;
    write(TQorDecimal(1), baseName, baseName, base, base, 1);
    if (!FPackUnits)
        return;
    const QString perBlister = SheetNumber(ARow, QStringLiteral("VIEN"), QString());
    // The box row is nested here because its rate is a product with the tablets per blister;
    // without a positive VIEN it cannot be worked out.
    if (!perBlister.isEmpty() && TQorDecimal::Parse(perBlister) > TQorDecimal(0)) {
        const TQorDecimal tablets = TQorDecimal::Parse(perBlister);
        write(tablets, tablet, QStringLiteral("vỉ"), FTabletUnit, FBlisterUnit, 2);
        const QString perBox = SheetNumber(ARow, QStringLiteral("VI_LO"), QString());
        if (!perBox.isEmpty() && TQorDecimal::Parse(perBox) > TQorDecimal(0))
            write(TQorDecimal::Mul(tablets, TQorDecimal::Parse(perBox)), tablet, QStringLiteral("hộp"), FTabletUnit, FBoxUnit,
                  3);
    }
    const QString perUnit = SheetNumber(ARow, QStringLiteral("HSQD_VIEN"), QString());
    const QString unitName = CellText(ARow, QStringLiteral("DONVI"));
    // A purchase unit that is itself the tablet, blister or box gets no extra row. An empty
    // HSQD_VIEN also writes none, whereas zero or a negative number writes a row with rate 1.
    if (!perUnit.isEmpty() && APurchaseUnit != FTabletUnit && APurchaseUnit != FBlisterUnit && APurchaseUnit != FBoxUnit &&
        !unitName.isEmpty()) {
        const TQorDecimal rate = TQorDecimal::Parse(perUnit);
        write(rate > TQorDecimal(0) ? rate : TQorDecimal(1), tablet, unitName, FTabletUnit, APurchaseUnit, 3);
    }
}

// Returns false, with nothing written, when no good has a quantity to book. Negative quantities
// are kept, since only zero is filtered out.
bool TfrmImport::WriteOpeningVoucher(const QList<TQorOpeningLine> &AGoods)
{
    TQorConnection &cnn = *Connection();
    // The goods' names and units, read for all of them at once.
    QStringList ids;
    for (const TQorOpeningLine &line : AGoods)
        if (line.Item > 0 && !line.Qty.IsZero())
            ids << QString::number(line.Item);
    // Keyed by ID because the query returns goods in no set order and the lines must keep the
    // order of AGoods.
    QHash<qint64, std::pair<QString, qint64>> goods;
    // An empty list would produce "IN ()", which is a syntax error in MySQL.
    if (!ids.isEmpty()) {
        const auto found = ExecuteOrRaise(
            cnn, QStringLiteral("SELECT ID, NAME, PURCHASEUNIT_ID FROM `tblinventory` WHERE ID IN (%1)").arg(ids.join(u',')));
        for (found->First(); !found->Eof(); found->Next())
            goods.insert(found->Fields(0).AsLargeInt(), {found->Fields(1).AsString(), found->Fields(2).AsInteger()});
    }
    QList<TQorOpeningLine> lines;
    for (int i = 0; i < AGoods.size(); ++i) {
        TQorOpeningLine line = AGoods.at(i);
        const auto good = goods.constFind(line.Item);
        // Repeats the filter used for the query and also skips a good the query did not return. If
        // the first and third goods have quantities and the second has none, the lines are
        // numbered 1 and 3.
        if (line.Item <= 0 || line.Qty.IsZero() || good == goods.constEnd())
            continue;
        // Line numbers follow the goods' places on the sheet.
        line.Line = i + 1;
        line.Name = good->first;
        line.Unit = good->second;
        lines << line;
    }
    if (lines.isEmpty())
        return false;
    const qint64 stock = ebtStock->SQLLookup()->ID();
    const QString stockName =
        GetSqlValue(cnn, QStringLiteral("SELECT NAME FROM `tblstock` WHERE ID = %1").arg(stock)).toString().trimmed();
    WriteOpeningStockVoucher(cnn, CardDetails(), stock, stockName, lines, FProgress);
    // The message is queued, not shown, so success is not announced while the work can still be
    // rolled back.
    FToldAfterCommit << QStringLiteral("Đã tạo số dư đầu của kho thành công!");
    return true;
}
