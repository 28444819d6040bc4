// The shipped program's road to a template's QR objects: the stock receipt of the menus, a new
// voucher, "Sửa mẫu in"; the list of the template's QR objects, the payment code's editor, OK;
// the template file then holds what was chosen.
#include "ProgramFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/designer/QorQRcodeEditors.h"
#include "reports/engine/designer/ReportDesigner.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardDetailsForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

// Opens one stock receipt from its menu command and follows three nested dialogs to a changed
// template file on disk. The test first prepares a template copy with two added codes, a company
// bank account and a receipt row, then queues one scripted step for each dialog. Each dialog opens
// inside the step before it: the receipt's step triggers the designer, and the designer's step
// opens the code's editor. The steps therefore close from the innermost outwards before the file
// is read back. The global report module pointer, the session's company and period, and the
// database rows are shared state.
class QRTemplateRoadTest : public ProgramFixture
{
};

TEST_F(QRTemplateRoadTest, StockReceiptTemplateQRObjectsFromItsPrintMenu)
{
    signInToCompany();

    int type = 0;
    QString caption;
    // The type is looked up from the command, because it selects the template row and also goes
    // into the receipt header; both must agree for the receipt to meet this template.
    ASSERT_TRUE(GetTransTypeOfCommand(48, type, caption));
    const QString file = Scalar(QStringLiteral("SELECT `FILE` FROM tblreport WHERE TRANSTYPE_ID = %1 ORDER BY ACTIVE DESC LIMIT 1")
                                    .arg(type))
                             .toString();
    ASSERT_FALSE(file.isEmpty());

    // The receipt's own template with a payment code and a plain code added, in a folder of the
    // test's own.
    QTemporaryDir dir;
    // The shipped templates of the source tree.
    const QDir templates(QStringLiteral(QOR_REPORT_TEMPLATES));
    // Only the file name of the stored path is used, so `a\b\C.fr3` becomes `a/b/C.fr3` and then
    // `C.fr3`, which is looked up in the source tree.
    QFile shipped(templates.filePath(QString(file).replace(u'\\', u'/').section(u'/', -1)));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    QString text = QString::fromUtf8(shipped.readAll());
    // The new objects go just before the first closing band tag, which makes them children of that
    // band. A template without one gives -1 and stops here.
    const qsizetype end = text.indexOf(QStringLiteral("</Band>"));
    ASSERT_GT(end, 0);
    // The plain code spans x 600 to 660 and the payment code starts at 670, so they don't overlap.
    // The payment code carries no data fields, so those found in the saved file must come from the
    // editor.
    text.insert(end, QStringLiteral("<QRCode name=\"QRSo\" x=\"600\" w=\"60\" h=\"60\" Text.Text=\"[frxDBNX.&quot;CODE&quot;]\"/>"
                                    "<QRcodeNapas247 name=\"QRThanhToan\" x=\"670\" w=\"60\" h=\"60\"/>"));
    const QString path = dir.filePath(QStringLiteral("PHIEUNK-QR.fr3"));
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text.toUtf8());
    copy.close();
    // The update covers every report row of this type, so whichever row the program picks leads to
    // the copy.
    Exec(QStringLiteral("UPDATE tblreport SET `FILE` = '%1' WHERE TRANSTYPE_ID = %2").arg(path).arg(type));
    // The company's bank account, which "Link Data" ties the payment code to.
    int bank = Scalar(QStringLiteral("SELECT ID FROM tblbank WHERE SHORTNAME = 'Vietcombank'")).toInt();
    // An existing bank row is reused under its own ID; the new row takes 9701, so the cleanup by
    // that ID leaves a reused bank alone.
    if (bank == 0) {
        bank = 9701;
        Exec(QStringLiteral("INSERT INTO tblbank (ID, CODE, NAME, SHORTNAME, BIN) VALUES (9701, 'VCB',"
                            " 'Ngân hàng TMCP Ngoại Thương Việt Nam', 'Vietcombank', '970436')"));
    }
    Exec(QStringLiteral("INSERT INTO tblbankaccount (ID, CODE, NAME, BANK_ID) VALUES (9701, '0011001234567',"
                        " 'Công ty Quốc Việt', %1);"
                        "UPDATE tblcompany SET BANKACCOUNT_ID = 9701 WHERE ID = 1")
             .arg(bank));

    // A receipt of the working period to open and print.
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    // The receipt is dated the day after the period starts, and its payment equals the items'
    // 1,500,000 because tax and other expenses are 0.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
                        " ITEMSAMOUNT, TAXAMOUNT, ORTHEREXPENSES, PAYMENT, STATUS_ID, ISLOCKED, NAME, OBJECTNAME) VALUES"
                        " (97101, 'NK97101', '%1', '%1', %2, 1, %3, 1500000, 0, 0, 1500000, 1, 0, 'Nhập hàng',"
                        " 'Công ty Tâm Đạt')")
             .arg(start.addDays(1).toString(Qt::ISODate))
             .arg(type)
             .arg(CurrentPeriodID));

    // The report module the program makes once its menus are built.
    TRptMod module(cnn.get());
    RptMod = &module;

    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 48;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *list = qobject_cast<TfrmCoreCardList *>(form);
    // A command that hands back no form leaves the pointer null, and the cast keeps it null, so
    // this catches both a missing and a wrong form.
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->CardDetailsForm, nullptr);

    const QString folder = QStringLiteral("/tmp/shots-qr");
    QDir().mkpath(folder);
    QStringList seen;
    ui::ScriptedModalRunner runner(30000);
    runner
        .then([&](QDialog &card) {
            seen << QString::fromLatin1(card.metaObject()->className());
            QAction *design = nullptr;
            for (QAction *action : card.findChildren<QAction *>())
                if (action->text() == QStringLiteral("Sửa mẫu in"))
                    design = action;
            ASSERT_NE(design, nullptr);
            // The call returns only after the designer has closed; the receipt is rejected
            // afterwards, which lets Execute below return.
            design->trigger();
            card.reject();
        })
        .then([&](QDialog &d) {
            // The designer on the voucher's template; a double click on the payment code opens
            // its editor, and the template is saved.
            auto &designer = dynamic_cast<rpt::design::ReportDesigner &>(d);
            seen << QString::fromLatin1(designer.metaObject()->className());
            rpt::design::Ref napas;
            // The plain code added beside it is passed over by the IsNapas247 test, so the
            // reference stays unset unless the payment code was really loaded.
            for (const rpt::design::Ref &ref : designer.GetDocument().ObjectsOf(0))
                if (auto *qr = dynamic_cast<rpt::QRCodeView *>(designer.GetDocument().ObjectAt(ref)); qr && qr->IsNapas247())
                    napas = ref;
            ASSERT_TRUE(napas.IsObject());
            // The editor's step runs within this call, so its accepted values are in the document
            // before the save action writes the file.
            designer.EditObject(napas);
            designer.grab().save(folder + QStringLiteral("/qr-designer.png"));
            designer.Action(QStringLiteral("actSave"))->trigger();
            designer.accept();
        })
        .then([&](QDialog &d) {
            auto &editor = dynamic_cast<TfrmQorQRcodeNapas247EditorForm &>(d);
            seen << editor.windowTitle();
            editor.LinkData();
            editor.grab().save(folder + QStringLiteral("/qr-napas-editor.png"));
            editor.cmdOk->click();
        });
    {
        ui::ScopedModalRunner inUse(runner);
        TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
        // The existing receipt is opened, not a blank one: its ID goes both into the details and
        // into the parameters, which must be set before Execute.
        TQorCardDetails details = list->CardDetails();
        details.ID = 97101;
        cards.GetParams(list, list, cnn.get(), nullptr, details, true, 97101, false);
        cards.Execute(list, false, false, false);
    }
    // The list proves both that all three dialogs opened and in which order; the last entry is a
    // window title, the others are class names.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("TfrmStockReceive"), QStringLiteral("rpt::design::ReportDesigner"),
                                 QStringLiteral("Tavrin QRcode for Napas247 Editor")}));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString after = QString::fromUtf8(written.readAll());
    // The file must hold field references, not this receipt's values such as 1500000. Their quotes
    // appear as entities because they sit inside an XML attribute.
    EXPECT_TRUE(after.contains(QStringLiteral("BarcodeData.BankShortName=\"[frxCompany.&quot;BANK_SHORTNAME&quot;]\"")));
    EXPECT_TRUE(after.contains(QStringLiteral("BarcodeData.Amount=\"[frxDBNX.&quot;PAYMENT&quot;]\"")));
    // The account number belongs to the company's data and must not be written into the template.
    EXPECT_FALSE(after.contains(QStringLiteral("0011001234567")));

    // The forms are closed while the report module is still in place; the pointer is cleared next,
    // before the local module is destroyed.
    main->CloseChildForms();
    RptMod = nullptr;
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID = 97101"));
    // Backslashes in the stored path are doubled because the SQL string literal would otherwise
    // take them as escapes.
    Exec(QStringLiteral("UPDATE tblreport SET `FILE` = '%1' WHERE TRANSTYPE_ID = %2").arg(QString(file).replace(u'\\', QStringLiteral("\\\\"))).arg(type));
    // The company lets go of the account first, then the account and the bank it refers to are
    // deleted.
    Exec(QStringLiteral("UPDATE tblcompany SET BANKACCOUNT_ID = NULL WHERE ID = 1;"
                        "DELETE FROM tblbankaccount WHERE ID = 9701; DELETE FROM tblbank WHERE ID = 9701"));
    CurrentCompanyID = CurrentPeriodID = 0;
}

} // namespace
