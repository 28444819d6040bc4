// A stock voucher read from a workbook template through its "Nhập phiếu từ Excel": the header
// from its fixed cells, one line per goods row, entered through the voucher's own line rules.
#include "stock/StockFixture.h"

#include "controls/QorMemo.h"
#include "controls/QorEdit.h"
#include "support/TemplateWorkbook.h"

#include <QDir>
#include <QTemporaryDir>

using namespace stocktest;

namespace {

class StockImportTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoiceheader"));
    }
};

// A receipt template with its header cells and four rows, one without a code: three lines
// numbered 1 to 3, units and the supplier found by their names in another letter case, goods by
// their codes; an empty I6 empties the person; the lines the voucher held are replaced. A code
// that names no goods stays as typed, and the voucher's save refuses it without writing.
TEST_F(StockImportTest, AReceiptIsReadFromItsTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phieu-nhap.xlsx"));
    const QDate day = periodStart.addDays(5);
    testsupport::WriteTemplateWorkbook(
        path, {{QStringLiteral("PhieuNhap"),
                {{QStringLiteral("B4"), day},
                 {QStringLiteral("B5"), day},
                 {QStringLiteral("B6"), QStringLiteral("công ty tâm đạt")},
                 {QStringLiteral("B7"), QStringLiteral("12 Lê Lợi, Quận 1")},
                 {QStringLiteral("B9"), QStringLiteral("Nhập hàng đợt 'Tết'")},
                 {QStringLiteral("I5"), QStringLiteral("NK-IMP01")},
                 {QStringLiteral("I8"), QStringLiteral("KHO1")},
                 {QStringLiteral("A11"), 12.0},
                 {QStringLiteral("B12"), QStringLiteral("BB01")}, {QStringLiteral("D12"), QStringLiteral("hộp")},
                 {QStringLiteral("E12"), 2.0}, {QStringLiteral("F12"), 48000.0},
                 {QStringLiteral("C13"), QStringLiteral("ghi chú giữa hai dòng")},
                 {QStringLiteral("B14"), QStringLiteral("SM01")}, {QStringLiteral("D14"), QStringLiteral("CÁI")},
                 {QStringLiteral("E14"), 3.0}, {QStringLiteral("F14"), 100000.0},
                 {QStringLiteral("N14"), QStringLiteral("L'01")},
                 {QStringLiteral("B15"), QStringLiteral("KHONG'CO")}, {QStringLiteral("E15"), 1.0}},
                {{QStringLiteral("SCREENTYPE"), QStringLiteral("=\"2,6\"")},
                 {QStringLiteral("DETAILS_STARTROW"), QStringLiteral("=PhieuNhap!$A$11")}}}});
    auto form = open(48);
    header(*form, 1, kSupplier);
    item(*form, 1, kNoStock);
    item(*form, 2, kNoStock);
    form->edtS_P_PERSON->setText(QStringLiteral("Người giao cũ"));
    form->ImportFromWorkbook(path);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    EXPECT_EQ(form->edtCODE->text(), QStringLiteral("NK-IMP01"));
    EXPECT_EQ(form->dedBILLDATE->Value(), day);
    EXPECT_EQ(form->ebtOBJECT_ID->SQLLookup()->ID(), kSupplier);
    EXPECT_EQ(form->memADDRESS->toPlainText(), QStringLiteral("12 Lê Lợi, Quận 1"));
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Nhập hàng đợt 'Tết'"));
    EXPECT_EQ(form->ebtStock->SQLLookup()->ID(), kStore);
    EXPECT_TRUE(form->edtS_P_PERSON->text().isEmpty());
    const struct
    {
        const char *code;
        int item, unit;
        double qty;
        double amount;
    } expected[] = {{"BB01", kAverage, kBox, 2, 96000}, {"SM01", kFifo, kPiece, 3, 300000}, {"KHONG'CO", 0, 0, 1, 0}};
    for (int row = 1; row <= 3; ++row) {
        const auto &e = expected[row - 1];
        EXPECT_EQ(form->grdTK->Cells(scLine, row), QString::number(row));
        EXPECT_EQ(form->grdTK->Cells(scItem, row), QString::fromUtf8(e.code));
        const TQorCardDetails *goods = form->grdTK->GetCellCardDetails(scItem, row);
        EXPECT_EQ(goods ? goods->ID : 0, e.item) << row;
        const TQorCardDetails *unit = form->grdTK->GetCellCardDetails(scUnit, row);
        if (e.unit > 0)
            EXPECT_EQ(unit ? unit->ID : 0, e.unit) << row;
        EXPECT_EQ(form->grdTK->Floats(scQty, row), e.qty) << row;
        if (e.item > 0)
            EXPECT_EQ(form->grdTK->Floats(scAmount, row), e.amount) << row;
    }
    EXPECT_EQ(form->grdTK->Cells(scPackage, 2), QStringLiteral("L'01"));
    EXPECT_TRUE(form->grdTK->Cells(scItem, 4).isEmpty());
    EXPECT_EQ(form->grdTK->Cells(scItem, 0), QStringLiteral("MÃ HÀNG[3]"));

    const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
    if (!shots.isEmpty()) {
        form->resize(1280, 620);
        form->show();
        QCoreApplication::processEvents();
        QDir().mkpath(shots);
        EXPECT_TRUE(form->grab().save(QDir(shots).filePath(QStringLiteral("stock-voucher-after-import.png"))));
    }

    const QString before = savedRows();
    save(*form);
    EXPECT_FALSE(texts().isEmpty()) << "the save names the line it cannot keep";
    EXPECT_EQ(savedRows(), before);
}

} // namespace
