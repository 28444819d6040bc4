#pragma once
// Workbooks made in a test through the program's own workbook writer, the way a shop makes them,
// and the catalog and voucher import card run over one of them as a user runs it.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorCardRecord.h"
#include "platform/office/CellRef.h"
#include "platform/office/Workbook.h"
#include "stock/QorImportCards.h"

#include <QPushButton>

#include <functional>

namespace stocktest {

// One sheet: its rows from row 1, or its cells by address; with the names a template declares.
struct Sheet
{
    QString name;
    QList<QVariantList> rows;
    QMap<QString, QVariant> cells;
    QMap<QString, QString> names;
};

// The headings of a receipt sheet, and one of its rows: the supplier Công ty Tâm Đạt named, no
// codes, a form number and a series.
inline const QVariantList kVoucherHeads{
    QStringLiteral("SOPHIEU"),    QStringLiteral("NGAY"),   QStringLiteral("MADOITUONG"), QStringLiteral("TENDOITUONG"),
    QStringLiteral("MAHANGHOA"),  QStringLiteral("TENHANGHOA"), QStringLiteral("DVT"),    QStringLiteral("SOLUONG"),
    QStringLiteral("DONGIA"),     QStringLiteral("THANHTIEN"), QStringLiteral("GHICHU"),  QStringLiteral("MAUSO"),
    QStringLiteral("KYHIEU")};

inline QVariantList receiptRow(const QString &ANumber, const QVariant &ADate, const QString &AGoods, const QString &AUnit,
                               const QVariant &AQty, double APrice, double AAmount)
{
    return {ANumber, ADate, QVariant(), QStringLiteral("Công ty Tâm Đạt"), QVariant(), AGoods, AUnit, AQty, APrice,
            AAmount, QVariant(), QStringLiteral("01GTKT0/001"), QStringLiteral("AA/26E")};
}

// The headings of a goods catalog sheet, and one of its rows counted by the piece.
inline const QVariantList kGoodsHeads{
    QStringLiteral("MA"),     QStringLiteral("TEN"),     QStringLiteral("TENTIENGANH"), QStringLiteral("QUYCACH"),
    QStringLiteral("DONVI"),  QStringLiteral("DONGIA"),  QStringLiteral("SODUDAU"),     QStringLiteral("VITRI"),
    QStringLiteral("TENNHASANXUAT"), QStringLiteral("TENNHACUNGCAP"), QStringLiteral("TENNHOM"),
    QStringLiteral("TON_AN_TOAN"), QStringLiteral("VU_VIEC"), QStringLiteral("GIABAN"), QStringLiteral("TON_TOI_DA"),
    QStringLiteral("NGAY_CANH_BAO")};

inline QVariantList goodsRow(const QString &ACode, const QString &AName, const QVariant &APrice, const QVariant &AQty)
{
    return {ACode, AName, QVariant(), QVariant(), QStringLiteral("Cái"), APrice, AQty, QVariant(), QVariant(), QVariant(),
            QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
}

class ImportWorkbookFixture : public StockFixture
{
protected:
    QString workbook(const QString &AFile, const Sheet &ASheet)
    {
        const QString path = settings.filePath(AFile);
        office::Workbook book;
        office::Worksheet *sheet = book.addSheet(ASheet.name);
        for (int r = 0; r < ASheet.rows.size(); ++r)
            for (int c = 0; c < ASheet.rows.at(r).size(); ++c)
                if (const QVariant &v = ASheet.rows.at(r).at(c); v.isValid())
                    sheet->setValue(r + 1, c + 1, v);
        for (auto it = ASheet.cells.cbegin(); it != ASheet.cells.cend(); ++it) {
            const auto area = office::ParseCellRef(it.key());
            sheet->setValue(area->row, area->column, it.value());
        }
        for (auto it = ASheet.names.cbegin(); it != ASheet.names.cend(); ++it)
            book.setName({it.key(), it.value(), ASheet.name});
        book.Save(path);
        return path;
    }

    // The catalog and voucher import card with the workbook open, the kind and the store chosen;
    // null when the workbook does not open.
    std::unique_ptr<TfrmImport> readyImportCard(const QString &AFile, TQorCardImport AKind, bool ABought = false)
    {
        auto f = open<TfrmImport>(115);
        f->edtFileRestore->setText(AFile);
        if (!f->OpenDBsource(AFile))
            return nullptr;
        f->SetCardImportType(AKind);
        f->cbCardTypeChange();
        f->ebtStock->SQLLookup()->SetID(kStore);
        f->chkCreateOpenInvoice->setChecked(ABought);
        return f;
    }

    // The catalog and voucher import card, its sheet chosen and checked, run by its record
    // button; ABought ticks the box that makes receipts purchases and issues sales. ABeforeRun runs
    // once the card is ready, just before the button is pressed.
    void runImportCard(const QString &AFile, TQorCardImport AKind, bool ABought = false,
                       const std::function<void()> &ABeforeRun = {})
    {
        auto f = readyImportCard(AFile, AKind, ABought);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->CardRecord()->RecordButton()->isEnabled()) << texts().join(u'|').toStdString();
        if (ABeforeRun)
            ABeforeRun();
        f->CardRecord()->RecordButton()->click();
    }
};

} // namespace stocktest
