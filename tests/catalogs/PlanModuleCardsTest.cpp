// The production-plan cards: the user workbook made from the seed, the save refused until it
// exists, a department added by copying its template worksheet (found through a defined name)
// into the user workbook before its row is written, and removal by the row's own ID.
#include "CatalogFixture.h"

#include "catalogs/QorPlanProduct.h"
#include "catalogs/QorPlanWorkbooks.h"
#include "controls/QorEdit.h"
#include "controls/QorStringGrid.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorSpreadsheetApp.h"
#include "support/MacroWorkbook.h"
#include "util/SqlGuards.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace catalogtest {
namespace {

const QString kMissing = QStringLiteral("File \"%1\" không tồn tại. Xin hãy kiểm tra lại đường dẫn.");

class PlanModuleCardsTest : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ReleaseExcelApp();
    }
    void TearDown() override
    {
        ReleaseExcelApp();
        QFile::remove(TfrmQorPlanProduct::SeedWorkbook());
        CatalogFixture::TearDown();
    }

    QString path(const QString &AName) const { return dir.filePath(AName); }
    // The path as the Windows program stored it: '\' between the folders, the name in capitals.
    static QString windowsPath(const QString &APath)
    {
        const int slash = int(APath.lastIndexOf(u'/'));
        QString windows = APath.left(slash + 1) + APath.mid(slash + 1).toUpper();
        return windows.replace(u'/', u'\\');
    }
    // A template workbook with one worksheet per production step, each named by a defined name.
    void makeTemplate(const QString &APath)
    {
        office::Workbook book;
        office::Worksheet *cut = book.addSheet(QStringLiteral("Cắt vải"));
        cut->setValue(1, 1, QStringLiteral("Công đoạn cắt"));
        cut->setValue(3, 2, 125.5);
        book.addSheet(QStringLiteral("May"))->setValue(1, 1, QStringLiteral("Công đoạn may"));
        book.setName({QStringLiteral("STEP1"), QStringLiteral("='Cắt vải'!$A$1:$D$20"), QString()});
        book.setName({QStringLiteral("STEP2"), QStringLiteral("=May!$A$1:$D$20"), QString()});
        book.Save(APath);
    }
    static void makeSeed()
    {
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/TMP"));
        office::Workbook seed;
        seed.addSheet(QStringLiteral("Tổng hợp"))->setValue(1, 1, QStringLiteral("Kế hoạch sản xuất"));
        seed.Save(QCoreApplication::applicationDirPath() + QStringLiteral("/TMP/excelfile.xlsm"));
    }
    // Template and user workbook rows; answers the user workbook's ID.
    qint64 workbookRows(const QString &ATemplate, const QString &AUser)
    {
        const qint64 templ = insert(QStringLiteral("INSERT INTO tbl_pl_exceltemplate SET NAME='%1'").arg(SqlEscape(ATemplate)));
        return insert(QStringLiteral("INSERT INTO tbl_pl_exceluseredit SET NAME='%1', EXCELTEMPLATE_ID=%2")
                          .arg(SqlEscape(AUser))
                          .arg(templ));
    }
    qint64 productRow(qint64 AWorkbook, const QString &ACode)
    {
        return insert(QStringLiteral("INSERT INTO tbl_pl_product SET CODE='%1', NAME='Áo sơ mi nam', EXCELUSER_ID=%2")
                          .arg(ACode)
                          .arg(AWorkbook));
    }
    qint64 department(const QString &AName)
    {
        return insert(QStringLiteral("INSERT INTO tbl_pl_department SET NAME='%1'").arg(AName));
    }
    std::unique_ptr<TfrmQorPlanProduct> product(qint64 AID)
    {
        return open<TfrmQorPlanProduct>("TfrmQorPlanProduct", details(ctPlanProduct, QStringLiteral("tbl_pl_product")), AID);
    }
    // The department as chosen from the plan-department list: its row's values kept.
    static void chooseDepartment(TfrmQorPlanProduct &ACard, qint64 AID, const QString &AName, const QString &ASheetKey)
    {
        TQorSQLLookup &lookup = *ACard.ebtDeparment_ID->SQLLookup();
        lookup.SetID(AID);
        lookup.CardDetails.ArrayResult = {QString::number(AID), AName, QStringLiteral("Cắt, Là"), ASheetKey};
    }
    static QStringList sheetsOf(const QString &APath)
    {
        QStringList names;
        auto book = office::Workbook::Open(APath);
        for (int i = 0; i < book->sheetCount(); ++i)
            names << book->sheet(i)->name();
        return names;
    }
    static QStringList rowsOf(qint64 AProduct)
    {
        QStringList out;
        auto rows = ExecuteOrRaise(cnn(), QStringLiteral("SELECT CONCAT_WS('|', DEPARTMENT_ID, `INDEX`, SHEETNAME) AS R FROM "
                                                         "tbl_pl_productdepartment WHERE PRODUCT_ID = %1 ORDER BY ID")
                                              .arg(AProduct));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("R")).AsString();
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(PlanModuleCardsTest, TheUserWorkbookIsMadeFromTheSeedBeforeTheProductCanBeSaved)
{
    const QString user = path(QStringLiteral("so-mi.xlsm"));
    const qint64 id = productRow(workbookRows(path(QStringLiteral("mau.xlsx")), windowsPath(user)), QStringLiteral("SP-01"));
    QFile::remove(TfrmQorPlanProduct::SeedWorkbook());
    auto card = product(id);
    const int page = card->Pages()->indexOf(card->Page(QStringLiteral("tabDepartment")));
    EXPECT_FALSE(card->cmdCreateFile->isHidden());
    EXPECT_FALSE(card->Pages()->isTabVisible(page));

    card->ControlAs<TQorEdit>(QStringLiteral("memMODEL"))->setText(QStringLiteral("SM-2025"));
    save(*card);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tập tin Excel cần được tạo trước khi lưu.")});
    EXPECT_EQ(stored(QStringLiteral("tbl_pl_product"), QStringLiteral("MODEL"), id), QStringLiteral("\\N"));

    sink.clear();
    card->cmdCreateFileClick();
    EXPECT_EQ(texts(), QStringList{kMissing.arg(TfrmQorPlanProduct::SeedWorkbook())});
    EXPECT_FALSE(QFile::exists(user));

    makeSeed();
    sink.clear();
    card->cmdCreateFile->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã tạo tập tin Excel cho người dùng nhập liệu thành công!")});
    EXPECT_EQ(sheetsOf(user), QStringList{QStringLiteral("Tổng hợp")});
    EXPECT_TRUE(card->cmdCreateFile->isHidden());
    EXPECT_TRUE(card->Pages()->isTabVisible(page));
    // Made once: an existing workbook is never overwritten.
    office::Workbook changed;
    changed.addSheet(QStringLiteral("Đã nhập"));
    changed.Save(user);
    sink.clear();
    card->cmdCreateFileClick();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(sheetsOf(user), QStringList{QStringLiteral("Đã nhập")});

    save(*card);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("tbl_pl_product"), QStringLiteral("MODEL"), id), QStringLiteral("SM-2025"));
}

TEST_F(PlanModuleCardsTest, AddingCopiesTheTemplateSheetThenWritesTheRowAndRemovingLeavesTheSheet)
{
    const QString templ = path(QStringLiteral("Mau-ke-hoach.xlsx"));
    const QString user = path(QStringLiteral("ke-hoach.xlsx"));
    makeTemplate(templ);
    makeSeed();
    QFile::copy(TfrmQorPlanProduct::SeedWorkbook(), user);
    const qint64 id = productRow(workbookRows(windowsPath(templ), windowsPath(user)), QStringLiteral("SP-02"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    auto card = product(id);
    ASSERT_TRUE(card->cmdCreateFile->isHidden());

    // Typed, not chosen from the list: the field is emptied and nothing is added.
    card->ebtDeparment_ID->SQLLookup()->SetID(cutting);
    card->cmdAddClick();
    EXPECT_LE(card->ebtDeparment_ID->SQLLookup()->ID(), 0);
    EXPECT_TRUE(rowsOf(id).isEmpty());
    EXPECT_EQ(sheetsOf(user).size(), 1);

    // Chosen twice: two worksheets and two rows.
    for (int i = 0; i < 2; ++i) {
        chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("step1"));
        card->cmdAddClick();
        EXPECT_TRUE(card->lbWaiting->isHidden());
    }
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const QString firstRow = QStringLiteral("%1|1|Cắt vải").arg(cutting);
    EXPECT_EQ(rowsOf(id), (QStringList{firstRow, QStringLiteral("%1|2|Cắt vải (2)").arg(cutting)}));
    EXPECT_EQ(sheetsOf(user), (QStringList{QStringLiteral("Tổng hợp"), QStringLiteral("Cắt vải"), QStringLiteral("Cắt vải (2)")}));
    auto reread = office::Workbook::Open(user);
    EXPECT_EQ(reread->sheet(QStringLiteral("Cắt vải"))->value(1, 1).toString(), QStringLiteral("Công đoạn cắt"));
    EXPECT_DOUBLE_EQ(reread->sheet(QStringLiteral("Cắt vải (2)"))->value(3, 2).toDouble(), 125.5);
    EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcSheet, 2), QStringLiteral("Cắt vải (2)"));
    // The list's values are used once: the next addition needs a new choice.
    EXPECT_TRUE(card->ebtDeparment_ID->SQLLookup()->CardDetails.ArrayResult.isEmpty());

    // A step the template does not name: the error is shown, nothing is written.
    chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("STEP9"));
    card->cmdAdd->click();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("STEP9")));
    EXPECT_EQ(rowsOf(id).size(), 2);
    EXPECT_EQ(sheetsOf(user).size(), 3);

    // Removing the second addition deletes its row only; its worksheet stays.
    sink.clear();
    sink.answer(6);
    card->grDeparments->FocusCell(TfrmQorPlanProduct::dcName, 2);
    card->cmdRemoveClick();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có chắc chắn muốn gỡ bỏ bộ phận không?")});
    EXPECT_EQ(rowsOf(id), QStringList{firstRow});
    EXPECT_EQ(sheetsOf(user).size(), 3);
    EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcName, 2), QString());

    // Reopened, the card lists what is stored.
    auto again = product(id);
    EXPECT_EQ(again->grDeparments->Cells(TfrmQorPlanProduct::dcName, 1), QStringLiteral("Tổ cắt"));
    EXPECT_EQ(again->grDeparments->Cells(TfrmQorPlanProduct::dcSheet, 1), QStringLiteral("Cắt vải"));
    again->Pages()->setCurrentIndex(1);
    screenshot(*again, QStringLiteral("plan-product-departments.png"));
    again->Pages()->setCurrentIndex(0);
    screenshot(*again, QStringLiteral("plan-product.png"));
}

TEST_F(PlanModuleCardsTest, AddingADepartmentKeepsEveryPartOfTheUsersMacroWorkbook)
{
    const QString templ = path(QStringLiteral("Mau.xlsx"));
    const QString user = qortest::WriteMacroWorkbook(path(QStringLiteral("ke-hoach.xlsm")));
    makeTemplate(templ);
    const QMap<QString, QByteArray> before = qortest::PackageParts(user);
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-05"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    auto card = product(id);
    chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("STEP1"));
    card->cmdAdd->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(rowsOf(id), QStringList{QStringLiteral("%1|1|Cắt vải").arg(cutting)});

    // The formula in its bold red font, the name, the macro project and the macro-enabled type
    // stay as they were; the sheet list, relationships and content types only gain the new sheet.
    const QMap<QString, QByteArray> after = qortest::PackageParts(user);
    const QStringList listing = {QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                                 QStringLiteral("[Content_Types].xml")};
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (listing.contains(it.key()))
            EXPECT_NE(qortest::InsertedRun(*it, after.value(it.key())), QByteArray("<changed>")) << it.key().toStdString();
        else
            EXPECT_EQ(after.value(it.key()), *it) << it.key().toStdString();
    }
    EXPECT_TRUE(after.value(QStringLiteral("[Content_Types].xml")).contains("sheet.macroEnabled.main+xml"));
    auto reread = office::Workbook::Open(user);
    EXPECT_EQ(sheetsOf(user), (QStringList{QStringLiteral("Kế hoạch"), QStringLiteral("Cắt vải")}));
    EXPECT_DOUBLE_EQ(reread->sheet(QStringLiteral("Cắt vải"))->value(3, 2).toDouble(), 125.5);
}

TEST_F(PlanModuleCardsTest, AMissingTemplateIsNamedAndNothingIsWritten)
{
    const QString user = path(QStringLiteral("ke-hoach-2.xlsx"));
    makeSeed();
    QFile::copy(TfrmQorPlanProduct::SeedWorkbook(), user);
    const QString templ = path(QStringLiteral("khong-co.xlsx"));
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-03"));
    const qint64 sewing = department(QStringLiteral("Tổ may"));
    auto card = product(id);
    chooseDepartment(*card, sewing, QStringLiteral("Tổ may"), QStringLiteral("STEP2"));
    card->cmdAddClick();
    EXPECT_EQ(texts(), QStringList{kMissing.arg(templ)});
    EXPECT_TRUE(rowsOf(id).isEmpty());
}

TEST_F(PlanModuleCardsTest, TheWorkbookCardsTakeTheirPathsFromTheDialogs)
{
    // The user workbook: only a file still to be made is taken.
    auto userCard = open<TfrmQorExcelUserEdit>("TfrmQorExcelUserEdit", details(ctPlanExcelUserEdit, QStringLiteral("tbl_pl_exceluseredit")));
    auto *name = userCard->ControlAs<TQorEdit>(QStringLiteral("memNAME"));
    const QString existing = path(QStringLiteral("da-co.xlsx"));
    office::Workbook().Save(existing);
    for (const QString &chosen : {existing, path(QStringLiteral("moi.xlsx"))}) {
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            auto &files = static_cast<QFileDialog &>(ADialog);
            EXPECT_EQ(files.windowTitle(), QStringLiteral("LƯU TẬP TIN EXCEL CHIA SẺ NGƯỜI DÙNG"));
            files.selectFile(chosen);
            static_cast<QDialog &>(files).done(QDialog::Accepted);
        });
        ui::ScopedModalRunner scoped(runner);
        userCard->cmdBrowse->click();
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    }
    EXPECT_EQ(name->text(), path(QStringLiteral("moi.xlsx")));

    // The template: an existing workbook, saved as the row's name.
    auto templCard = open<TfrmQorPlanExcelTemplate>("TfrmQorPlanExcelTemplate",
                                                    details(ctPlanExcelTemplate, QStringLiteral("tbl_pl_exceltemplate")));
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &ADialog) {
        auto &files = static_cast<QFileDialog &>(ADialog);
        EXPECT_EQ(files.windowTitle(), QStringLiteral("MỞ TẬP TIN eXCEL MẪU"));
        files.selectFile(existing);
        static_cast<QDialog &>(files).done(QDialog::Accepted);
    });
    {
        ui::ScopedModalRunner scoped(runner);
        templCard->cmdBrowse->click();
    }
    save(*templCard);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tbl_pl_exceltemplate"), QStringLiteral("NAME='%1'").arg(SqlEscape(existing))), 1);
}

} // namespace
} // namespace catalogtest
