// The plan product card with workbooks of either form under either name: the user workbook named
// .xls or .xlsb (as the workbook card offers) made from the seed .xlsm and read back, a template
// in .xls form whose step is found through its defined name, and a workbook the card cannot read
// (no workbook at all, or a binary workbook) named with the reader's reason.
#include "CatalogFixture.h"

#include "catalogs/QorPlanProduct.h"
#include "controls/QorEdit.h"
#include "platform/office/Workbook.h"
#include "shell/QorSpreadsheetApp.h"
#include "support/MacroWorkbook.h"
#include "support/XlsFixture.h"

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

namespace catalogtest {
namespace {

class PlanWorkbookKindsTest : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ReleaseExcelApp();
        // The template: a contents sheet, then the cutting step's sheet under the name STEP1.
        templ = dir.filePath(QStringLiteral("Mẫu kế hoạch.xls"));
        testsupport::WriteXlsFile(templ,
                                  {{QStringLiteral("Mục lục"), {{QStringLiteral("Các công đoạn")}}},
                                   {QStringLiteral("Cắt vải"), {{QStringLiteral("Công đoạn cắt")}, {QVariant(), 125.5}}}},
                                  {{QStringLiteral("STEP1"), -1, 1, QStringLiteral("A1:D20")}});
    }
    void TearDown() override
    {
        ReleaseExcelApp();
        QFile::remove(TfrmQorPlanProduct::SeedWorkbook());
        CatalogFixture::TearDown();
    }

    // A product on a user workbook of the template; answers the product's ID.
    qint64 planProduct(const QString &AUser)
    {
        const qint64 t = insert(QStringLiteral("INSERT INTO tbl_pl_exceltemplate SET NAME='%1'").arg(templ));
        const qint64 u = insert(QStringLiteral("INSERT INTO tbl_pl_exceluseredit SET NAME='%1', EXCELTEMPLATE_ID=%2").arg(AUser).arg(t));
        return insert(QStringLiteral("INSERT INTO tbl_pl_product SET CODE='SP-X', NAME='Áo khoác', EXCELUSER_ID=%1").arg(u));
    }
    // The card of the product with the cutting department chosen from the list.
    std::unique_ptr<TfrmQorPlanProduct> cardChoosingCutting(qint64 AProduct)
    {
        cutting = insert(QStringLiteral("INSERT INTO tbl_pl_department SET NAME='Tổ cắt'"));
        auto card = open<TfrmQorPlanProduct>("TfrmQorPlanProduct", details(ctPlanProduct, QStringLiteral("tbl_pl_product")), AProduct);
        TQorSQLLookup &lookup = *card->ebtDeparment_ID->SQLLookup();
        lookup.SetID(cutting);
        lookup.CardDetails.ArrayResult = {QString::number(cutting), QStringLiteral("Tổ cắt"), QStringLiteral("Cắt"), QStringLiteral("STEP1")};
        return card;
    }
    static QString departmentRows(qint64 AProduct)
    {
        return GetSqlValue(cnn(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', DEPARTMENT_ID, SHEETNAME)) FROM "
                                                 "tbl_pl_productdepartment WHERE PRODUCT_ID = %1")
                                      .arg(AProduct))
            .toString();
    }

    QTemporaryDir dir;
    QString templ;
    qint64 cutting = 0;
};

TEST_F(PlanWorkbookKindsTest, AnXlsOrXlsbNamedUserWorkbookFromTheSeedTakesASheetOfAnXlsTemplate)
{
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/TMP"));
    office::Workbook seed;
    seed.addSheet(QStringLiteral("Tổng hợp"))->setValue(1, 1, QStringLiteral("Kế hoạch sản xuất"));
    seed.Save(TfrmQorPlanProduct::SeedWorkbook());

  for (const char *name : {"so-mi.xls", "so-mi.xlsb"}) {
    SCOPED_TRACE(name);
    sink.clear();
    const QString user = dir.filePath(QString::fromLatin1(name));
    const qint64 product = planProduct(user);
    auto card = cardChoosingCutting(product);
    ASSERT_FALSE(card->cmdCreateFile->isHidden());
    card->cmdCreateFile->click();
    ASSERT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã tạo tập tin Excel cho người dùng nhập liệu thành công!")});

    sink.clear();
    card->cmdAdd->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(departmentRows(product), QStringLiteral("%1|Cắt vải").arg(cutting));
    // The card's picture, in QOR_SHOT_DIR when it names a folder.
    if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty()) {
        card->resize(900, 560);
        card->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(card->grab().save(QDir(folder).filePath(QStringLiteral("plan-product-%1.png").arg(QString::fromLatin1(name)))));
        if (auto *tabs = card->findChild<QTabWidget *>()) {
            tabs->setCurrentIndex(tabs->count() - 1);
            QCoreApplication::processEvents();
            EXPECT_TRUE(card->grab().save(
                QDir(folder).filePath(QStringLiteral("plan-product-%1-departments.png").arg(QString::fromLatin1(name)))));
        }
    }
    const auto reread = office::Workbook::Open(user);
    ASSERT_EQ(reread->sheetCount(), 2);
    EXPECT_EQ(reread->sheet(0)->value(1, 1).toString(), QStringLiteral("Kế hoạch sản xuất"));
    EXPECT_EQ(reread->sheet(1)->name(), QStringLiteral("Cắt vải"));
    EXPECT_EQ(reread->sheet(1)->value(1, 1).toString(), QStringLiteral("Công đoạn cắt"));
    EXPECT_DOUBLE_EQ(reread->sheet(1)->value(2, 2).toDouble(), 125.5);
    Exec(QStringLiteral("DELETE FROM tbl_pl_productdepartment; DELETE FROM tbl_pl_product; DELETE FROM tbl_pl_department"));
  }
}

TEST_F(PlanWorkbookKindsTest, AWorkbookTheCardCannotReadIsNamedWithTheReason)
{
    const QString user = dir.filePath(QStringLiteral("hong.xls"));
    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Kế hoạch tháng 3 (không phải sổ tính)");
    file.close();
    // A binary workbook, as a spreadsheet program saves one: its workbook part is binary.
    const QString binary = qortest::WritePackage(
        dir.filePath(QStringLiteral("nhi-phan.xlsb")),
        {{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                 "content-types\"><Override PartName=\"/xl/workbook.bin\" ContentType=\"application/"
                                 "vnd.ms-excel.sheet.binary.macroEnabled.main\"/></Types>"},
         {"xl/workbook.bin", QByteArray("\x83\x01\x00\x84\x01\x00", 6)},
         {"xl/_rels/workbook.bin.rels", "<?xml version=\"1.0\"?><Relationships/>"}});
    const struct
    {
        QString file;
        QString reason;
    } cases[] = {
        {user, QStringLiteral("Tệp \"%1\" bị hỏng hoặc không phải là bảng tính.").arg(user)},
        {binary, QStringLiteral("Tệp \"%1\" là sổ tính nhị phân (.xlsb), chương trình không đọc được; hãy mở nó bằng chương trình "
                                "bảng tính và lưu lại thành .xlsx hoặc .xls.")
                     .arg(binary)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        sink.clear();
        const qint64 product = planProduct(c.file);
        auto card = cardChoosingCutting(product);
        card->cmdAdd->click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Không đọc được tập tin Excel \"%1\": %2").arg(c.file, c.reason)});
        EXPECT_EQ(departmentRows(product), QString());
        Exec(QStringLiteral("DELETE FROM tbl_pl_product; DELETE FROM tbl_pl_department"));
    }
}

} // namespace
} // namespace catalogtest
