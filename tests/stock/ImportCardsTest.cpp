// Catalog rows imported from a workbook sheet written in the test, through the import card's
// record button, and checked in the database.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "framework/QorCardRecord.h"
#include "platform/office/Workbook.h"
#include "stock/QorImportCards.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

using namespace stocktest;

namespace {

class ImportCardsTest : public StockFixture
{
protected:
    QString workbook(const QString &ASheet, const QList<QVariantList> &ARows)
    {
        const QString path = settings.filePath(QStringLiteral("danhmuc.xlsx"));
        office::Workbook book;
        office::Worksheet *sheet = book.addSheet(ASheet);
        for (int r = 0; r < ARows.size(); ++r)
            for (int c = 0; c < ARows.at(r).size(); ++c)
                if (!ARows.at(r).at(c).isNull())
                    sheet->setValue(r + 1, c + 1, ARows.at(r).at(c));
        book.Save(path);
        return path;
    }
    std::unique_ptr<TfrmImport> form(const QString &AFile, TQorCardImport AKind)
    {
        auto f = open<TfrmImport>(115);
        f->edtFileRestore->setText(AFile);
        EXPECT_TRUE(f->OpenDBsource(AFile));
        f->SetCardImportType(AKind);
        f->cbCardTypeChange();
        return f;
    }
    static QString supplierRows()
    {
        return Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', IFNULL(SUM(CRC32(CONCAT_WS('|', CODE, NAME))), 0)) FROM "
                                     "tblsupplier"))
            .toString();
    }
};

const QVariantList kObjectHeads{QStringLiteral("MA"),     QStringLiteral("HO"),        QStringLiteral("TEN"),
                                QStringLiteral("MST"),    QStringLiteral("DIACHI"),    QStringLiteral("QUANHUYEN"),
                                QStringLiteral("TINHTHANHPHO"), QStringLiteral("NUOC"), QStringLiteral("TEL"),
                                QStringLiteral("FAX"),    QStringLiteral("WEBSITE"),   QStringLiteral("EMAIL")};

TEST_F(ImportCardsTest, SuppliersImportedOnceThenFoundAgain)
{
    const QString file = workbook(QStringLiteral("NHACUNGCAP"),
                                  {kObjectHeads,
                                   {QVariant(), QVariant(), QStringLiteral("Công ty O'Hara\\Co"), QStringLiteral("0312345678"),
                                    QStringLiteral("1 Bạch Đằng"), QStringLiteral("Hải Châu"), QStringLiteral("Đà Nẵng Mới"),
                                    QVariant(), QStringLiteral("0236 3888 999"), QVariant(), QVariant(), QVariant()},
                                   {QStringLiteral("NCC77"), QStringLiteral("Trần"), QStringLiteral("Văn Bình"), QVariant(),
                                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                    QVariant()},
                                   // A row with a telephone alone names no supplier.
                                   {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                    QVariant(), QStringLiteral("0909 000 111"), QVariant(), QVariant(), QVariant()}});
    auto f = form(file, ciSupplier);
    ASSERT_TRUE(f->CardRecord()->RecordButton()->isEnabled()) << texts().join(u'|').toStdString();
    if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty()) {
        f->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->grab().save(QDir(folder).filePath(QStringLiteral("catalog-import-card.png"))));
    }
    f->CardRecord()->RecordButton()->click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Lỗi tại dòng 4\r\nĐối tượng thiếu thông tin tại cột \"MA\"."),
                                    QStringLiteral("Hệ thống đã nhập 2 đối tượng vào CSDL.")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(s.CODE <> '', '/', p.NAME) FROM tblsupplier s JOIN tblprovince p ON p.ID = "
                                    "s.PROVINCE_ID WHERE s.NAME = 'Công ty O''Hara\\\\Co'"))
                  .toString(),
              QStringLiteral("1/Đà Nẵng Mới"))
        << "the name as typed, a fresh code and the province created by name";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(LASTNAME, ' ', NAME, '/', INDIVIDUAL) FROM tblsupplier WHERE CODE = 'NCC77'"))
                  .toString(),
              QStringLiteral("Trần Văn Bình/1"));

    sink.clear();
    const QString before = supplierRows();
    auto again = form(file, ciSupplier);
    again->CardRecord()->RecordButton()->click();
    EXPECT_EQ(texts().last(), QStringLiteral("Không có đối tượng nào được nhập vào CSDL."));
    EXPECT_EQ(supplierRows(), before);
}

TEST_F(ImportCardsTest, VoucherSheetsOfBothKindsAreRefused)
{
    auto f = form(workbook(QStringLiteral("PHIEUNHAPXUAT"), {{QStringLiteral("MA")}}), ciImportAndIssueNote);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Phiên bản hiện tại chưa hỗ trợ loại sổ này.")});
    EXPECT_FALSE(f->CardRecord()->RecordButton()->isEnabled());
    const int period = CurrentPeriodID;
    f.reset();
    EXPECT_EQ(CurrentPeriodID, period) << "the working period is the program's again";
}

} // namespace
