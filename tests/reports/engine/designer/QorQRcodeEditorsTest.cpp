// The QR objects' editors on the offscreen platform: the bank choice, the question on closing,
// "Link Data", and the road from "Sửa mẫu in" to the template file written back.
#include "reports/engine/designer/QorQRcodeEditors.h"
#include "reports/engine/designer/ReportDesigner.h"

#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "support/StubHttpServer.h"
#include "util/QorNetworkHost.h"

#include "../qrcode/ScreenshotFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Drives the editors with nobody at the screen: each test installs a message sink that records
// what is shown and gives the answers set beforehand, and where a modal dialog opens, a scripted
// runner plays the user's steps in it. The fixture writes this template to a temporary file and
// keeps one voucher and one company in memory. QRPay starts without bank data, so what the saved
// file holds for it came through the editor. It is the second QR object, which the lookup by index
// after saving relies on.
const QString Template = QStringLiteral(R"(<QorReport>
  <Page name="Page1" width="210" height="148">
    <Band kind="MasterData" name="Data" height="100" dataset="frxDBNX">
      <Memo name="Code" w="200" h="20">[frxDBNX."CODE"]</Memo>
      <QRCode name="QRPlain" x="200" w="80" h="80" Text.Text="[frxDBNX.&quot;CODE&quot;]"/>
      <QRcodeNapas247 name="QRPay" x="300" w="80" h="80"/>
    </Band>
  </Page>
</QorReport>)");

// Google Test builds a new fixture for each test, so the sink starts empty and the template file
// is as written here, whatever an earlier test saved.
class QRcodeEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vouchers.AddField(QStringLiteral("CODE"), dac::FieldType::String);
        vouchers.AddField(QStringLiteral("PAYMENT"), dac::FieldType::Decimal);
        vouchers.AppendRow({QStringLiteral("PT001"), QStringLiteral("1500000.00")});
        vouchers.SetActive(true);
        company.AddField(QStringLiteral("BANK_SHORTNAME"), dac::FieldType::String);
        company.AddField(QStringLiteral("BANK_ACCOUNTCODE"), dac::FieldType::String);
        company.AddField(QStringLiteral("BANK_ACCOUNTNAME"), dac::FieldType::String);
        company.AppendRow({QStringLiteral("Vietcombank"), QStringLiteral("0011001234567"), QStringLiteral("Công ty Quốc Việt")});
        company.SetActive(true);
        path = dir.filePath(QStringLiteral("QorPHIEUTHU_QR.fr3"));
        QFile file(path);
        // The file is flushed and closed when SetUp returns, before a test loads it by path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Template.toUtf8());
    }

    // Adds the data sets under the names the template's expressions use. The slots are members
    // because the report is given their addresses, which must stay valid after this returns.
    // Without the voucher, frxDBNX is unknown to the report.
    void Bind(rpt::Report &report, bool withVoucher)
    {
        companySlot = {QStringLiteral("frxCompany"), &company};
        voucherSlot = {QStringLiteral("frxDBNX"), &vouchers};
        report.AddDataSet(&companySlot);
        if (withVoucher)
            report.AddDataSet(&voucherSlot);
    }

    // A file that cannot be opened reads as empty text, so the checks for expected content fail
    // rather than pass by accident.
    QString FileText() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    QString path;
    dac::DataSet vouchers, company;
    rpt::ReportDataSet companySlot, voucherSlot;
    ui::RecordingMessageSink sink;
};

} // namespace

// A bank of the list fills its BIN and locks it; a name the list does not know opens the BIN.
TEST_F(QRcodeEditorsTest, ChosenBankFillsItsBinAndLocksIt)
{
    ui::ScopedMessageSink scope(sink);
    rpt::NapasQRCodeView view;
    TfrmQorQRcodeNapas247EditorForm dialog(nullptr, view, nullptr);
    dialog.construct();
    EXPECT_EQ(dialog.BankList().size(), 63);
    EXPECT_EQ(dialog.cbBank->count(), 63);

    struct Case
    {
        QString bank;
        QString bin;
        bool binEditable;
        QString name;
    };
    // The order matters, as one dialog goes through all three: the unknown name must clear the BIN
    // left by Vietcombank and unlock it, and BIDV must then lock it again. An empty name means the
    // label is not checked.
    for (const Case &c : {Case{"Vietcombank", "970436", false, QStringLiteral("Ngân hàng TMCP Ngoại Thương Việt Nam")},
                          Case{"Ngân hàng lạ", "", true, QString()}, Case{"BIDV", "970418", false, QString()}}) {
        SCOPED_TRACE(c.bank.toStdString());
        // findText gives -1 for a name not in the list, which is then typed into the combo as a
        // user would type it.
        const int index = dialog.cbBank->findText(c.bank);
        if (index >= 0)
            dialog.cbBank->setCurrentIndex(index);
        else
            dialog.cbBank->setEditText(c.bank);
        EXPECT_EQ(dialog.edtBIN->isEnabled(), c.binEditable);
        EXPECT_EQ(dialog.edtBIN->text(), c.bin);
        if (!c.name.isEmpty())
            EXPECT_EQ(dialog.lbBank->text(), c.name);
    }
    EXPECT_TRUE(sink.shown().isEmpty());
}

// Esc after a change asks whether to keep it: Cancel stays, No closes and leaves the object as
// it was; the Cancel button closes without asking.
TEST_F(QRcodeEditorsTest, EscAfterAChangeAsks)
{
    ui::ScopedMessageSink scope(sink);
    rpt::QRCodeView view;
    TfrmQorQRcodeEditorForm dialog(nullptr, view, nullptr);
    dialog.construct();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // OK is enabled only by a change, so it starts disabled.
    EXPECT_FALSE(dialog.cmdOk->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "nothing changed: Esc closes without asking";
    EXPECT_TRUE(sink.shown().isEmpty());

    dialog.show();
    dialog.cbColor->setCurrentIndex(dialog.cbColor->findText(QStringLiteral("Red")));
    EXPECT_TRUE(dialog.cmdOk->isEnabled());
    // The answer is set before the key press because the question is asked, and must be answered,
    // while keyClick is still running.
    sink.answer(win::IDCANCEL);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn có muốn lưu những thay đổi vào đối tượng không?"));
    EXPECT_EQ(sink.last().flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    EXPECT_TRUE(dialog.isVisible());

    sink.answer(win::IDNO);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Red was chosen but No was answered, so the object keeps the colour 0 it started with.
    EXPECT_EQ(view.format.Color(), 0u);

    // Yes keeps the change.
    dialog.show();
    // Blue, not Red again: whichever colour the combo still shows after the refusal, this is a
    // real change of choice.
    dialog.cbColor->setCurrentIndex(dialog.cbColor->findText(QStringLiteral("Blue")));
    sink.answer(win::IDYES);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The colour number keeps blue in its high byte and red in its low one: pure blue is 0xFF0000,
    // where an RGB number would be 0x0000FF.
    EXPECT_EQ(view.format.Color(), 0xFF0000u);

    // Forgets the questions already recorded, so that the check for an empty sink below speaks of
    // the Cancel button alone.
    sink.clear();
    dialog.show();
    dialog.cbColor->setCurrentIndex(dialog.cbColor->findText(QStringLiteral("Red")));
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(sink.shown().isEmpty());
    // Still the Blue accepted before: Cancel dropped the Red chosen since.
    EXPECT_EQ(view.format.Color(), 0xFF0000u);
}

// "Link Data" takes the fields the template can read: without the voucher's data set, the amount
// stays 0 and the note empty.
TEST_F(QRcodeEditorsTest, LinkDataTakesOnlyFieldsTheTemplateHas)
{
    ui::ScopedMessageSink scope(sink);
    for (const bool withVoucher : {true, false}) {
        SCOPED_TRACE(withVoucher);
        rpt::Report report;
        Bind(report, withVoucher);
        rpt::NapasQRCodeView view;
        TfrmQorQRcodeNapas247EditorForm dialog(nullptr, view, &report);
        dialog.construct();
        dialog.LinkData();
        // The editor receives expressions in brackets, not the company's values, so the template
        // stays usable for any company.
        EXPECT_EQ(dialog.cbBank->currentText(), QStringLiteral("[frxCompany.\"BANK_SHORTNAME\"]"));
        EXPECT_EQ(dialog.edtAccountCode->text(), QStringLiteral("[frxCompany.\"BANK_ACCOUNTCODE\"]"));
        EXPECT_EQ(dialog.edtAccountOwner->text(), QStringLiteral("[frxCompany.\"BANK_ACCOUNTNAME\"]"));
        EXPECT_EQ(dialog.edtAmount->text(), withVoucher ? QStringLiteral("[frxDBNX.\"PAYMENT\"]") : QStringLiteral("0"));
        EXPECT_EQ(dialog.mmContent->toPlainText(),
                  withVoucher ? QStringLiteral("Thanh toán hóa đơn [frxDBNX.\"CODE\"]") : QString());
        // The preview shows the company's bank now, so no warning.
        EXPECT_EQ(dialog.Preview().BarcodeData().AccountCode(), QStringLiteral("0011001234567"));
        EXPECT_TRUE(sink.shown().isEmpty());
    }

    // A company without a bank account is warned about.
    rpt::Report report;
    // This report has no data sets at all, so there is no company field to link and the account
    // stays empty.
    rpt::NapasQRCodeView view;
    TfrmQorQRcodeNapas247EditorForm dialog(nullptr, view, &report);
    dialog.construct();
    dialog.LinkData();
    EXPECT_TRUE(dialog.edtAccountCode->text().isEmpty());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Bạn chưa khai báo tài khoản ngân hàng.")));
}

// From "Sửa mẫu in" with the EDIT right: the designer, the payment code's editor, OK, save; the file then holds the raw expressions, not their values. Without the
// right nothing opens.
TEST_F(QRcodeEditorsTest, EditTemplateWritesRawExpressionsBack)
{
    ui::ScopedMessageSink scope(sink);
    TRptMod module(nullptr);
    module.rpt.LoadFromFile(path);
    // The module's own company slot, as a voucher's print fills it.
    module.frxDBCompany.DataSet = &company;
    // Only the voucher is added by hand. The module brings its own company slot, filled above, so
    // Bind is not used here.
    voucherSlot = {QStringLiteral("frxDBNX"), &vouchers};
    module.rpt.AddDataSet(&voucherSlot);

    TQorReportVars vars;
    vars.ActionPrint = {apDesign};
    {
        // A runner without steps: the refusal must come before any dialog opens, with one message
        // and a false result.
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner runnerScope(runner);
        EXPECT_FALSE(DoReportAction(module, vars, false));
        EXPECT_EQ(runner.opened(), 0);  // no designer
        ASSERT_EQ(sink.shown().size(), 1);
    }
    sink.clear();

    vars.CardDetails.RightDetails.EDIT = true;
    // Taken while the dialogs are open and saved at the end of the test, when they are gone.
    QImage listPicture, editorPicture;
    ui::ScriptedModalRunner runner;
    // Steps are matched to dialogs in the order these open, not the order they finish: the
    // editor's step runs inside the designer's, during EditObject.
    runner
        .then([&](QDialog &d) {
            // The designer opens on the template; a double click on the payment code opens its editor.
            auto &designer = dynamic_cast<rpt::design::ReportDesigner &>(d);
            // Stays a reference to no object if the loop finds no payment code, which the
            // assertion after it catches. Both kinds of QR object pass the cast, so IsNapas247
            // tells them apart.
            rpt::design::Ref napas;
            for (const rpt::design::Ref &ref : designer.GetDocument().ObjectsOf(0))
                if (auto *qr = dynamic_cast<rpt::QRCodeView *>(designer.GetDocument().ObjectAt(ref)); qr && qr->IsNapas247())
                    napas = ref;
            ASSERT_TRUE(napas.IsObject());
            listPicture = designer.grab().toImage();
            // Returns once the editor has closed, so the save on the next line already writes what
            // its OK put into the object.
            designer.EditObject(napas);
            designer.Action(QStringLiteral("actSave"))->trigger();
            designer.accept();
        })
        .then([&](QDialog &d) {
            auto &editor = dynamic_cast<TfrmQorQRcodeNapas247EditorForm &>(d);
            editor.LinkData();
            editor.IsCardCode->setChecked(false);
            editor.cbColor->setCurrentIndex(editor.cbColor->findText(QStringLiteral("Navy")));
            editorPicture = editor.grab().toImage();
            editor.cmdOk->click();
        });
    ui::ScopedModalRunner runnerScope(runner);
    DoReportAction(module, vars, false);
    // Both steps were used, so the designer and the editor really opened.
    EXPECT_EQ(runner.stepsLeft(), 0);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_TRUE(sink.shown().isEmpty());

    const QString text = FileText();
    EXPECT_TRUE(text.contains(QStringLiteral("BarcodeData.AccountCode=\"[frxCompany.&quot;BANK_ACCOUNTCODE&quot;]\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("BarcodeData.Amount=\"[frxDBNX.&quot;PAYMENT&quot;]\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("BarcodeData.Content=\"Thanh toán hóa đơn [frxDBNX.&quot;CODE&quot;]\"")));
    // 8388608 is 0x800000: Navy, half-strength blue in the high byte.
    EXPECT_TRUE(text.contains(QStringLiteral("BarcodeFormat.Color=\"8388608\"")));
    // A value written in place of its expression would print this one account for every company
    // from then on.
    EXPECT_FALSE(text.contains(QStringLiteral("0011001234567")));

    // The file prints the company's account for the record.
    rpt::Report again;
    again.LoadFromFile(path);
    Bind(again, true);
    rpt::ReportValueContext context(again);
    // Index 1 is QRPay, after QRPlain. The context evaluates the saved expressions against the
    // data sets bound just above.
    const QString payload = rpt::QRObjectData(*rpt::QRObjects(again).at(1), context).text;
    // Each payload field is a two-digit tag, a two-digit length and the value: 01, then 13, then
    // the 13 digits of the account.
    EXPECT_TRUE(payload.contains(QStringLiteral("01130011001234567")));
    // Tag 54 is the amount, 07 its length: 1500000.00 is written as 1500000, without the empty
    // decimals.
    EXPECT_TRUE(payload.contains(QStringLiteral("54071500000")));

    listPicture.save(ScreenshotPath(QStringLiteral("qr-designer.png")));
    editorPicture.save(ScreenshotPath(QStringLiteral("qr-napas-editor.png")));
}

// The text editor: "Expr" puts the chosen expression in brackets (angle brackets of a single
// field dropped); closing with a change asks, Cancel stays, Yes keeps the text.
TEST_F(QRcodeEditorsTest, TextEditorInsertsExpressionsAndAsksOnClose)
{
    ui::ScopedMessageSink scope(sink);
    rpt::Report report;
    Bind(report, true);
    TfrmQorMemoEditor editor(nullptr, &report);
    // Text set by the program is the starting point, not a change, so OK stays disabled.
    editor.SetText(QStringLiteral("Mã: "));
    EXPECT_FALSE(editor.OkB->isEnabled());
    // The expression goes in at the cursor, so the cursor must stand after "Mã: " for the result
    // expected below.
    editor.Memo->moveCursor(QTextCursor::End);
    ui::ScriptedModalRunner runner;
    runner.then([](QDialog &picker) {
        auto *list = picker.findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        // The picker lists a field as <frxDBNX."CODE">; the editor turns it into [frxDBNX."CODE"],
        // not [<frxDBNX."CODE">].
        const auto items = list->findItems(QStringLiteral("<frxDBNX.\"CODE\">"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.first());
        picker.accept();
    });
    {
        ui::ScopedModalRunner inUse(runner);
        editor.ExprB->click();
    }
    EXPECT_EQ(editor.Text(), QStringLiteral("Mã: [frxDBNX.\"CODE\"]"));
    EXPECT_TRUE(editor.OkB->isEnabled());

    editor.show();
    sink.answer(win::IDCANCEL);
    QTest::keyClick(&editor, Qt::Key_Escape);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Do you want to save changes?"));
    EXPECT_TRUE(editor.isVisible());
    sink.answer(win::IDYES);
    // Unlike the QR editor's Cancel button, this one also asks when the text has changed, and Yes
    // here ends in Accepted.
    editor.CancelB->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

// "Update bank list" refills the combo from the service, sorted, keeping the text typed, and says
// how many banks came.
TEST_F(QRcodeEditorsTest, UpdateBankListRefillsTheCombo)
{
    if (!IsInternetConnected())
        GTEST_SKIP() << "the machine reports no network, so the update refuses before asking";
    ui::ScopedMessageSink scope(sink);
    qortest::StubHttpServer stub(qortest::StubHttpServer::json(
        R"({"code":"00","data":[{"code":"VCB","bin":"970436","shortName":"Vietcombank","name":"Ngoại Thương"},)"
        R"({"code":"ICB","bin":"970415","shortName":"VietinBank","name":"Công Thương"}]})"));
    rpt::NapasQRCodeView view;
    TfrmQorQRcodeNapas247EditorForm dialog(nullptr, view, nullptr);
    dialog.construct();
    // Set before the update, so that the request goes to the local stub and the test does not
    // depend on the real service.
    dialog.BankListHost = stub.host();
    dialog.cbBank->setEditText(QStringLiteral("VietinBank"));
    dialog.UpdateBankList();
    // Two, not 65: the reply replaces the list the dialog started with.
    ASSERT_EQ(dialog.cbBank->count(), 2);
    EXPECT_EQ(dialog.cbBank->itemText(0), QStringLiteral("Vietcombank"));
    EXPECT_EQ(dialog.cbBank->currentText(), QStringLiteral("VietinBank"));
    // The typed name is kept and its BIN is taken from the new list.
    EXPECT_EQ(dialog.edtBIN->text(), QStringLiteral("970415"));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Updated 2 banks."));
    EXPECT_EQ(sink.last().title, QStringLiteral("Update bank list"));
    EXPECT_EQ(sink.last().flags, win::MB_OK | win::MB_ICONINFORMATION);
}
