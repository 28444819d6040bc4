// The program as a new user meets it, started as the shipped program starts: the login dialog,
// then from the menus a stock receipt and a cash receipt typed, saved and printed to PDF through
// their print menus, and the stock card of the received goods previewed and printed to PDF from
// the report dialog. Pictures of what the user sees go to QOR_SHOT_DIR when it names a folder.
#include "shell/LoginFixture.h"

#include "app/qorvelmar/QorProgramStart.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorCheckBox.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCardButtons.h"
#include "db/QorDBUtils.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorTransaction.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/core/TemplateStore.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "sales/QorTransList.h"
#include "shell/QorCommandTreeView.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorSessionInfo.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorStockReceive.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace shelltest;

namespace {

const QString kTemplates = QStringLiteral(QOR_REPORT_TEMPLATES);

// The program's main window with its real menus; once the start has made the report module, the
// test's script runs in the message loop and the window closes.
class ScriptedProgramMain : public TfrmMain
{
public:
    std::function<void(TfrmMain &)> Script;

    void DoCreateMenus() override
    {
        TfrmMain::DoCreateMenus();
        QTimer::singleShot(0, this, [this] {
            if (Script)
                Script(*this);
            close();
        });
    }
};

class NewUserRoadTest : public LoginFixture
{
public:
    static void SetUpTestSuite()
    {
        LoginFixture::SetUpTestSuite();
        // A store, a supplier, a customer and one item counted by the piece.
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (701, 'KHO1', 'Kho Tân Bình');"
            "INSERT INTO tblunit (ID, NAME) VALUES (701, 'Thùng');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (701, 'NM01', 'Nước mắm Phú Quốc', 1, 2, 701, 701, 701, 6, 10, 85000, 120000);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (701, 701, 701, 1, 1);"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES"
            " (701, 'NCC01', 'Công ty Tâm Đạt', 0, '12 Lê Lợi, Quận 1');"
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES"
            " (701, 'KH01', 'Cửa hàng Đức Thành', 0, '5 Trần Phú')"));
    }

protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // The templates beside the program, where the company's report rows name them.
        ASSERT_TRUE(QFile::link(QDir(kTemplates).absolutePath(), tmp.filePath(QStringLiteral("reports"))));
        workInCompanyOne();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        shots = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!shots.isEmpty())
            QDir().mkpath(shots);
    }
    void TearDown() override
    {
        SetReportPrintTarget(nullptr);
        LoginFixture::TearDown();
    }

    // Opens the command as a user does: Enter on its node in the menu trees. Answers its tab.
    static QWidget *openFromMenu(TfrmMain &AMain, int ACommand)
    {
        for (QTreeWidget *tree : AMain.findChildren<QTreeWidget *>()) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                auto *node = dynamic_cast<TQorCommandNode *>(*it);
                if (node && node->Info.COMMAND_ID == ACommand) {
                    Q_EMIT tree->itemActivated(node, 0);
                    return AMain.FindTabForm(ACommand);
                }
            }
        }
        ADD_FAILURE() << "no menu node opens command " << ACommand;
        return nullptr;
    }

    // The voucher form a list's New opened, as a tab of the main window or a window of its own.
    template <typename T>
    static T *openedForm(TfrmMain &AMain)
    {
        QCoreApplication::processEvents();
        for (T *tab : AMain.findChildren<T *>())
            if (tab->isVisible())
                return tab;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<T *>(w); form && form->isVisible())
                return form;
        return nullptr;
    }

    // A voucher as a user makes it: its list opened from the menu, New, the form filled and saved
    // by AFill; the voucher shown in its list on its day, opened again from there (Xem/Sửa) and
    // printed with its print menu's "In/Print". Answers the PDF file printed.
    template <typename Form>
    QString voucherRoad(TfrmMain &AMain, int ACommand, const QDate &ADay, const std::function<void(Form *)> &AFill,
                        const QString &AName)
    {
        auto *list = qobject_cast<TfrmTransList *>(openFromMenu(AMain, ACommand));
        EXPECT_NE(list, nullptr) << ACommand;
        if (!list)
            return QString();
        list->QorCardButtons1->ClickButton(cbtNew);
        AFill(openedForm<Form>(AMain));
        list->FilterBar->ChoiceDate()->SetBeginDate(ADay);
        list->FilterBar->ChoiceDate()->SetEndDate(ADay);
        list->DoFilter();
        EXPECT_EQ(list->grd->DataRowCount(), 1) << "the saved voucher in its list";
        picture(AMain, QStringLiteral("road-%1-list").arg(AName));
        list->QorCardButtons1->ClickButton(cbtEdit);
        Form *form = openedForm<Form>(AMain);
        EXPECT_NE(form, nullptr) << "the saved voucher did not open";
        if (!form)
            return QString();
        const QString path = printTo(AName);
        form->mnPrints->actions().at(1)->trigger();
        form->close();
        return path;
    }

    // The next print goes to this PDF file of the test's folder.
    QString printTo(const QString &AName)
    {
        const QString path = tmp.filePath(AName + QStringLiteral(".pdf"));
        pdf.setOutputFileName(path);
        SetReportPrintTarget(&pdf);
        return path;
    }

    static QString pdfText(const QString &APath)
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), APath, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    void picture(QWidget &AWidget, const QString &AName) const
    {
        if (!shots.isEmpty())
            EXPECT_TRUE(AWidget.grab().save(QDir(shots).filePath(AName + QStringLiteral(".png"))));
    }
    // The PDF's page APage (the first when none is named) as a picture, to be looked at.
    void pictureOf(const QString &APdf, const QString &AName, int APage = 1) const
    {
        if (!shots.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                               QString::number(APage), QStringLiteral("-l"), QString::number(APage),
                               QStringLiteral("-singlefile"), APdf, QDir(shots).filePath(AName)});
    }

    // The messages shown on the road, but for the question every sign-in of a new company's
    // administrator meets (he has no password yet; the road answers no and goes on).
    QStringList texts() const
    {
        QStringList out;
        for (const ui::MessageRequest &m : sink.shown())
            if (!m.text.startsWith(QStringLiteral("Tài khoản quản trị \"admin\" chưa có mật khẩu")))
                out << m.text;
        return out;
    }

    // The login dialog answered as the administrator types it, without a password.
    static void signInAsAdministrator(ui::ScriptedModalRunner &ARunner)
    {
        ARunner.then([](QDialog &ADialog) {
            auto &login = static_cast<TfrmConnectToServer &>(ADialog);
            login.edtUser->setText(QStringLiteral("admin"));
            login.edtPass->clear();
            login.cmdConnect->click();
        });
    }

    // The run of the program with the script once signed in; the login dialog answered as the
    // administrator types it, then each further window in turn.
    void runProgram(ui::ScriptedModalRunner &ARunner, std::function<void(TfrmMain &)> AScript)
    {
        TQorStartupOptions o = ProgramStartupOptions();
        // The program reads the user's own templates first; the road's user has his folder here.
        EXPECT_EQ(rpt::UserTemplateFolder(), rpt::DefaultUserTemplateFolder());
        rpt::SetUserTemplateFolder(tmp.filePath(QStringLiteral("data")));
        o.ProgramFolder = tmp.path();
        o.RoamingFolder = tmp.filePath(QStringLiteral("roaming"));
        o.CreateMainWindow = [AScript] {
            auto w = std::make_unique<ScriptedProgramMain>();
            w->Script = AScript;
            w->resize(1280, 800);
            return w;
        };
        ui::ScopedModalRunner inUse(ARunner);
        EXPECT_EQ(RunQorvelmar(o), 0);
        EXPECT_TRUE(ARunner.problems().isEmpty()) << ARunner.problems().join(QLatin1Char('\n')).toStdString();
    }

    QPrinter pdf{QPrinter::HighResolution};
    QString shots;
};

TEST_F(NewUserRoadTest, SignInReceiveGoodsTakeCashAndRunTheStockCard)
{
    ui::ScriptedModalRunner runner;
    QDate day;
    QString receiptPdf, cashPdf, cardPdf;
    // The stock receipt opened by the list's New: five boxes at 85 000 from the supplier, saved;
    // the form then stands ready for the next voucher.
    const std::function<void(TfrmStockReceive *)> receive = [&](TfrmStockReceive *form) {
        ASSERT_NE(form, nullptr) << "no stock receipt form opened";
        form->dedBILLDATE->SetValue(day);
        form->dedPOSTEDDATE->SetValue(day);
        form->chbSearchInCard->setChecked(true);
        form->ebtOBJECT_ID->SQLLookup()->SetID(701);
        form->ebtStock->SQLLookup()->SetID(701);
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(scItem, 1, form->edlInventory, 701);
        form->grdTK->EditCellDone(scItem, 1);
        for (const auto &[col, text] : {std::pair{int(scQty), QStringLiteral("5")}, {int(scPrice), QStringLiteral("85000")}}) {
            form->grdTK->HideInplaceEdit();
            form->grdTK->SetCells(col, 1, text);
            form->grdTK->EditCellDone(col, 1);
        }
        picture(*form, QStringLiteral("road-stock-receipt-form"));
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        form->close();
    };
    // The cash receipt from the customer into the till, crediting the receivables.
    const std::function<void(TfrmReceiveDetails *)> takeCash = [&](TfrmReceiveDetails *form) {
        ASSERT_NE(form, nullptr) << "no cash receipt form opened";
        form->dedBILLDATE->SetValue(day);
        form->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(1);
        form->ebtStockIssue->SQLLookup()->SetID(701);
        form->ebtOBJECT_ID->SQLLookup()->SetID(701);
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(cvAccount, 1, form->edlACCOUNT, 3);
        form->grdTK->EditCellDone(cvAccount, 1);
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCells(cvAmount, 1, QStringLiteral("425000"));
        form->grdTK->EditCellDone(cvAmount, 1);
        form->grdTK->HideInplaceEdit();
        picture(*form, QStringLiteral("road-cash-receipt-form"));
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        form->close();
    };
    signInAsAdministrator(runner);
    // The stock card's preview, looked at and closed.
    runner.then([&](QDialog &ADialog) {
        ADialog.resize(1000, 760);
        QCoreApplication::processEvents();
        picture(ADialog, QStringLiteral("road-stock-card-preview"));
        ADialog.done(0);
    });

    runProgram(runner, [&](TfrmMain &AMain) {
        day = SessionInfo[lrPeriodStart].toDate().addDays(4);
        EXPECT_EQ(CurrentCompanyID, 1);
        receiptPdf = voucherRoad<TfrmStockReceive>(AMain, 48, day, receive, QStringLiteral("stock-receipt"));
        cashPdf = voucherRoad<TfrmReceiveDetails>(AMain, 58, day, takeCash, QStringLiteral("cash-receipt"));

        // The stock card by value: its command opens the report dialog.
        auto *card = qobject_cast<TfrmReportOptions *>(openFromMenu(AMain, 150));
        ASSERT_NE(card, nullptr);
        card->FilterForm()->ebtInventory->SQLLookup()->SetID(701);
        card->cmdPrint->click();
        cardPdf = printTo(QStringLiteral("stock-card"));
        card->mnPrint->trigger();
        picture(AMain, QStringLiteral("road-stock-card-dialog"));
    });

    EXPECT_EQ(runner.opened(), 2) << "the login and the preview";
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QString receipt = pdfText(receiptPdf);
    EXPECT_TRUE(receipt.contains(QStringLiteral("PHIẾU NHẬP KHO"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("Nước mắm Phú Quốc")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("425,000"))) << "five at 85 000";
    // A đồng voucher keeps the book currency's whole numbers and words: 5 x 85,000 = 425,000.
    EXPECT_TRUE(receipt.contains(QRegularExpression(QStringLiteral("Nước mắm Phú Quốc[^\\n]*\\s85,000\\s+425,000\\s*\\n"))))
        << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("(viết bằng chữ): Bốn trăm hai mươi lăm ngàn đồng chẵn."))) << receipt.toStdString();
    const QString till = pdfText(cashPdf);
    EXPECT_TRUE(till.contains(QStringLiteral("PHIẾU THU"))) << till.toStdString();
    EXPECT_TRUE(till.contains(QStringLiteral("Cửa hàng Đức Thành")));
    const QString stockCard = pdfText(cardPdf);
    EXPECT_TRUE(stockCard.contains(QStringLiteral("THẺ KHO"))) << stockCard.toStdString();
    EXPECT_TRUE(stockCard.contains(QStringLiteral("Nước mắm Phú Quốc")));
    pictureOf(receiptPdf, QStringLiteral("road-stock-receipt"));
    pictureOf(cashPdf, QStringLiteral("road-cash-receipt"));
    pictureOf(cardPdf, QStringLiteral("road-stock-card"));
}

// A purchase in dollars from the menus: 10 at 12.50 dollars and 25,000 đồng to the dollar, paid
// in cash, printed from its print menu in dollars (10 × 12.50 = 125.00, in words in dollars); the
// stock card of the goods shows the receipt in đồng, 10 × 312,500 = 3,125,000.
TEST_F(NewUserRoadTest, ADollarPurchasePrintsInDollarsAndTheStockCardInDong)
{
    Exec(QStringLiteral("INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 'xu', 25000, 2)"));
    ui::ScriptedModalRunner runner;
    QDate day;
    QString purchasePdf, cardPdf;
    const std::function<void(TfrmPurchaseInvoice *)> buy = [&](TfrmPurchaseInvoice *form) {
        ASSERT_NE(form, nullptr) << "no purchase form opened";
        form->resize(1280, 760);
        form->dedBILLDATE->SetValue(day);
        form->dedPOSTEDDATE->SetValue(day);
        form->ebtOBJECT_ID->SQLLookup()->SetID(701);
        form->ebtStockIssue->SQLLookup()->SetID(701);
        form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(2);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(702);
        TQorItemsGrid &grid = *form->grdTK;
        grid.HideInplaceEdit();
        grid.SetCellCardDetailsID(icItem, 1, form->edlInventory, 701);
        grid.EditCellDone(icItem, 1);
        for (const auto &[col, text] : {std::pair{int(icQty), QStringLiteral("10")}, {int(icPrice), QStringLiteral("12.50")}}) {
            grid.HideInplaceEdit();
            grid.SetCells(col, 1, text);
            grid.EditCellDone(col, 1);
        }
        grid.HideInplaceEdit();
        picture(*form, QStringLiteral("road-usd-purchase-form"));
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        form->close();
    };
    signInAsAdministrator(runner);
    runProgram(runner, [&](TfrmMain &AMain) {
        day = SessionInfo[lrPeriodStart].toDate().addDays(6);
        purchasePdf = voucherRoad<TfrmPurchaseInvoice>(AMain, 40, day, buy, QStringLiteral("usd-purchase"));
        auto *card = qobject_cast<TfrmReportOptions *>(openFromMenu(AMain, 150));
        ASSERT_NE(card, nullptr);
        card->FilterForm()->ebtInventory->SQLLookup()->SetID(701);
        cardPdf = printTo(QStringLiteral("usd-stock-card"));
        card->mnPrint->trigger();
    });

    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QString purchase = pdfText(purchasePdf);
    // The goods line in the dollars typed, with the dollar's two decimals: unit price 12.50, amount
    // 10 x 12.50 = 125.00; the words name the dollar (the card's "đô la"), never the đồng.
    EXPECT_TRUE(purchase.contains(QRegularExpression(QStringLiteral("Nước mắm Phú Quốc[^\\n]*\\s12\\.50\\s+125\\.00\\s*\\n"))))
        << purchase.toStdString();
    EXPECT_TRUE(purchase.contains(QRegularExpression(QStringLiteral("Cộng tiền hàng\\s+125\\.00\\s*\\n")))) << purchase.toStdString();
    EXPECT_TRUE(purchase.contains(QRegularExpression(QStringLiteral("Tổng tiền thanh toán\\s+125\\.00\\s*\\n"))))
        << purchase.toStdString();
    EXPECT_TRUE(purchase.contains(QStringLiteral("(viết bằng chữ): Một trăm hai mươi lăm đô la chẵn."))) << purchase.toStdString();
    EXPECT_FALSE(purchase.contains(QStringLiteral("đồng"))) << purchase.toStdString();
    // A purchase receives its goods: the note names who delivered them and the store they went into.
    EXPECT_TRUE(purchase.contains(QStringLiteral("Họ và tên người giao:"))) << purchase.toStdString();
    EXPECT_TRUE(purchase.contains(QStringLiteral("Nhập vào kho (ngăn lô): Kho Tân Bình"))) << purchase.toStdString();
    EXPECT_FALSE(purchase.contains(QStringLiteral("Xuất từ kho"))) << purchase.toStdString();
    EXPECT_FALSE(purchase.contains(QStringLiteral("3,125,000"))) << purchase.toStdString();
    const QString stockCard = pdfText(cardPdf);
    EXPECT_TRUE(stockCard.contains(QStringLiteral("3,125,000"))) << stockCard.toStdString();
    pictureOf(purchasePdf, QStringLiteral("road-usd-purchase"));
    pictureOf(cardPdf, QStringLiteral("road-usd-stock-card"));
}

} // namespace

namespace {

// The row numbers of a stock card's lines, in the order its PDF's text gives them.
QList<int> CardRowNumbers(const QString &AText)
{
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s+\\d{2}/\\d{2}/\\d{4}\\s"));
    QList<int> numbers;
    for (const QString &l : AText.split(u'\n'))
        if (const QRegularExpressionMatch m = line.match(l); m.hasMatch())
            numbers << m.captured(1).toInt();
    return numbers;
}

} // namespace

// A card of many pages printed to PDF from the report dialog: the pages are drawn side by side
// and put together, and every line must stand once, in the card's order, page after page.
TEST_F(NewUserRoadTest, ALongStockCardPrintsEveryLineOnceInOrder)
{
    constexpr int lines = 1500;
    ui::ScriptedModalRunner runner;
    QString cardPdf;
    signInAsAdministrator(runner);
    runProgram(runner, [&](TfrmMain &AMain) {
        // An item of its own with one receipt of one box a voucher, twenty vouchers a day from the
        // start of the company's period.
        const QDate start = SessionInfo[lrPeriodStart].toDate();
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID,"
                            " SALEUNIT_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID) VALUES"
                            " (702, 'NM02', 'Nước mắm Cát Hải', 1, 2, 701, 701, 701, 6, 10);"
                            "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID,"
                            " SCREENTYPE_ID, CODE) SELECT 9000 + seq, 1, %1, '%2' + INTERVAL (seq DIV 20) DAY,"
                            " '%2' + INTERVAL (seq DIV 20) DAY, 3, 1, CONCAT('PN', LPAD(seq, 5, '0')) FROM seq_1_to_%3;"
                            "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT,"
                            " STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 9000 + seq, 702, 701, 1, 85000,"
                            " 85000, 701, 6, 4 FROM seq_1_to_%3")
                 .arg(SessionInfo[lrPeriodID].toInt())
                 .arg(start.toString(Qt::ISODate))
                 .arg(lines));
        auto *card = qobject_cast<TfrmReportOptions *>(openFromMenu(AMain, 150));
        ASSERT_NE(card, nullptr);
        card->FilterForm()->ebtInventory->SQLLookup()->SetID(702);
        cardPdf = printTo(QStringLiteral("long-stock-card"));
        card->mnPrint->trigger();
    });

    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    QList<int> expected;
    for (int i = 1; i <= lines; ++i)
        expected << i;
    const QString text = pdfText(cardPdf);
    EXPECT_EQ(CardRowNumbers(text), expected);
    EXPECT_GT(text.count(u'\f'), 20) << "a card of many pages";
    EXPECT_TRUE(text.contains(QStringLiteral("PN01500")));
    pictureOf(cardPdf, QStringLiteral("road-long-stock-card-page17"), 17);
}
