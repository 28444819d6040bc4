// The report dialogs of the ordered goods and of the stock totals by job over a company made from
// the template: the goods in the user's order as the report's columns, the jobs of each kind, the
// choices kept per command in the settings file and read back only when they are lists of IDs.
#include "reports/engine/ReportDatabase.h"

#include "../engine/qrcode/ScreenshotFolder.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "controls/QorEditBtn.h"
#include "reports/forms/QorCustomReportObjectOptions.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorReportOptions2.h"
#include "reports/forms/QorReportOrder.h"

#include <QDialog>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

namespace qortest {
namespace {

// Drives the report dialogs end to end against one seeded database. A test opens a dialog for a
// command through open(), makes its choices on the dialog's filter form or by writing the settings
// file beforehand, and runs preview(), which presses the print button and collects what reached
// the report module. The settings file links the helpers: ini() and the dialogs use the same path,
// so a value must be written before the dialog that should read it is opened. The seeded rows are
// shared by the suite, while the settings folder belongs to a single test.
class JobAndOrderDialogs : public ReportDatabase
{
public:
    // The expected figures come from these rows. Order 701 holds 10 of item 503 and 5 of item 501;
    // order 702 holds 99 of item 503 under another screen and transaction type, so a report that
    // let it in would show a second row or a larger quantity. Receipt 801 spreads item 504 over
    // jobs 31, 32 and 33 as 5, 3 and 2.
    static void SetUpTestSuite()
    {
        // This static hides the base one and the test framework calls only the most derived, so
        // the base setup has to be called by hand, before the inserts.
        ReportDatabase::SetUpTestSuite();
        RegisterReportForms();
        // Goods stored so that neither their IDs nor their codes follow the order chosen (C, A, B).
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) VALUES (503, 'HH-A', 'Gạo, loại 1', 1), "
            "(501, 'HH-B', 'Nước mắm', 1), (502, 'HH-C', 'Đường cát', 1), (504, 'HH-D', 'Muối', 1), "
            "(505, 'HH-E', 'Dầu ăn', 1);"
            "INSERT INTO tblorderheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID, SCREENTYPE_ID, "
            "TRANSTYPE_ID, NAME, OBJECTNAME, SHIPADDRESS) VALUES "
            "(701, 'DH701', '2025-02-03', '2025-02-03', 1, 1, 3, 5, 12, 'Đặt hàng', 'Khách K1', '12 Lê Lợi'), "
            "(702, 'DH702', '2025-02-04', '2025-02-04', 1, 1, 3, 1, 13, 'Đặt hàng NCC', 'Nhà cung cấp', 'Kho');"
            "INSERT INTO tblorderdetails (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, STOCK_ID, CODEVEHICLE) VALUES "
            "(701, 503, 1, 10, 6, '29C-123'), (701, 501, 1, 5, 6, '29C-123'), (702, 503, 1, 99, 6, '29C-123');"
            "INSERT INTO tbljob (ID, CODE, NAME) VALUES (31, 'VV1', 'Vụ việc 1'), (32, 'VV2', 'Vụ việc hai'), "
            "(33, 'VV3', 'Vụ việc 3');"
            "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE, "
            "NAME) VALUES (801, 1, 1, '2025-02-05', '2025-02-05', 3, 2, 'NK801', 'Nhập');"
            "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID) VALUES (801, 504, 1, 5, 10, 50, 6, 6, 4, 31), "
            "(801, 504, 1, 3, 10, 30, 6, 6, 4, 32), (801, 504, 1, 2, 10, 20, 6, 6, 4, 33)"));
    }

protected:
    void SetUp() override
    {
        ReportDatabase::SetUp();
        // Set after the base setup and before a dialog is opened. The folder is new for each test,
        // so choices saved by one test cannot reach another.
        SessionInfo[SettingsFilePath] = settings.filePath(QStringLiteral("sysinfo.ini"));
    }

    // Takes the command's own details and turns the EDIT right on over them, so the tests do not
    // depend on what the command's details say about it.
    static TQorCardDetails command(int ACommand)
    {
        TQorCardDetails d = CommandDetails(ACommand);
        d.RightDetails.EDIT = true;
        return d;
    }

    // Two steps: the form is made bare, then construct() gives it the command and the suite's
    // connection. The caller owns the dialog, and resetting the pointer is how a test closes it.
    template <class Form>
    std::unique_ptr<Form> open(int ACommand)
    {
        auto dialog = std::make_unique<Form>();
        dialog->construct(nullptr, command(ACommand), &Cnn());
        return dialog;
    }

    TIniFile ini() const { return TIniFile(settings.filePath(QStringLiteral("sysinfo.ini"))); }

    // What the preview of a run from the dialog received.
    struct Shown
    {
        // Filled while the preview is open; it stays empty when the run is refused or the module
        // has no data set.
        dac::DataSet rows;
        // Keyed by the upper-cased variable name, so look-ups must be in upper case too.
        QHash<QString, QString> vars;
        // 0 means the dialog refused to print; the texts in messages then tell why.
        int previews = 0;
        QStringList messages;
    };
    // Presses the print button with a scripted runner and a message sink in place. The click
    // returns only after the run is over, so the result is complete when it is read below.
    Shown preview(TfrmReportOptions &dialog)
    {
        Shown shown;
        ui::ScriptedModalRunner runner;
        // Runs inside click(), when the preview opens, and reads the report module at that moment.
        // It captures by reference, which holds because shown and the runner both live until this
        // function returns.
        runner.then([&](QDialog &d) {
            if (module->frxDBDataset.DataSet)
                shown.rows = *module->frxDBDataset.DataSet;
            for (const QString &name : module->rpt.VariableNames())
                shown.vars.insert(name.toUpper(), module->rpt.VariableValue(name).toString());
            // Ends the preview, so that the click can return.
            d.done(0);
        });
        ui::ScopedModalRunner scope(runner);
        ui::RecordingMessageSink sink;
        ui::ScopedMessageSink sinkScope(sink);
        dialog.cmdPrint->click();
        shown.previews = runner.opened();
        for (const ui::MessageRequest &m : sink.shown())
            shown.messages << m.text;
        return shown;
    }

    // Leaves out the fixed rows and blank cells, so a grid with only an empty data row gives an
    // empty list. In the goods grid column 0 holds the codes and column 1 the names.
    static QStringList column(const TQorItemsGrid &grid, int col)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r <= grid.LastDataRow(); ++r)
            if (!grid.Cells(col, r).isEmpty())
                cells << grid.Cells(col, r);
        return cells;
    }

    // The form of a choice of several goods: three parallel lists joined by commas, with the
    // single ID left unset. A name may hold a comma itself: "Đường cát,Gạo, loại 1,Nước mắm" has
    // four comma-separated parts for three IDs.
    static TQorCardDetails goods(const QString &ids, const QString &codes, const QString &names)
    {
        TQorCardDetails d;
        d.CardType = ctInventory;
        d.ListIDs = ids;
        d.ListCODEs = codes;
        d.ListNames = names;
        return d;
    }

    QTemporaryDir settings;
};

TEST_F(JobAndOrderDialogs, OrderedGoodsAreTheReportsColumnsInTheUsersOrder)
{
    auto dialog = open<TfrmReportOrder>(128);
    // Refers into the dialog, so it must not be used once the dialog is reset.
    TfrmReportOrderFilter &filter = *dialog->OrderFilter();
    // C, A, B chosen in that order; a name with a comma stays whole.
    filter.AddGoods(goods(QStringLiteral("502,503,501"), QStringLiteral("HH-C,HH-A,HH-B"), QStringLiteral("Đường cát,Gạo, loại 1,Nước mắm")));
    EXPECT_EQ(column(*filter.grdGroups, 1), (QStringList{"Đường cát", "Gạo, loại 1", "Nước mắm"}));
    Shown shown = preview(*dialog);
    ASSERT_EQ(shown.previews, 1) << shown.messages.join(u'\n').toStdString();
    ASSERT_EQ(shown.rows.RecordCount(), 1) << "the customers' order only";
    // Columns follow the choice 502, 503, 501: nothing ordered of 502, then 10 and 5 from order
    // 701, and 0 for the fourth column, which has no good.
    const QStringList expected{"0", "10", "5", "0"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(TQorDecimal::FromVariant(shown.rows.FieldByName(QStringLiteral("QRY%1").arg(k + 1)).Value()).ToString(),
                  expected[k])
            << k + 1;
    EXPECT_EQ(shown.rows.FieldByName(QStringLiteral("CODEVEHICLE")).AsString(), "29C-123");
    EXPECT_EQ(shown.vars.value(QStringLiteral("ITEM1")), "Đường cát");
    EXPECT_EQ(shown.vars.value(QStringLiteral("ITEM2")), "Gạo, loại 1");
    EXPECT_EQ(shown.vars.value(QStringLiteral("ITEM3")), "Nước mắm");
    EXPECT_EQ(shown.vars.value(QStringLiteral("ITEM4")), "Chưa có hàng");

    // Closed and opened again: the grid reads C, A, B.
    dialog.reset();
    // IDs are kept in the order chosen, neither sorted nor in the order of the codes.
    EXPECT_EQ(ini().ReadString(QStringLiteral("STOCKREPORT"), QStringLiteral("item_ids"), QString()), "502,503,501");
    auto again = open<TfrmReportOrder>(128);
    EXPECT_EQ(column(*again->OrderFilter()->grdGroups, 0), (QStringList{"HH-C", "HH-A", "HH-B"}));
}

TEST_F(JobAndOrderDialogs, GoodsListEdgesAndDamagedSettings)
{
    const struct
    {
        const char *saved;
        QStringList grid;
        // Needs four entries in each case, as the loop below reads indexes 0 to 3.
        QStringList captions;
    } cases[] = {
        // Five goods: the first four are columns.
        {"504,505,502,503,501", {"HH-D", "HH-E", "HH-C", "HH-A", "HH-B"}, {"Muối", "Dầu ăn", "Đường cát", "Gạo, loại 1"}},
        // None: every column "Chưa có hàng".
        {"", {}, {"Chưa có hàng", "Chưa có hàng", "Chưa có hàng", "Chưa có hàng"}},
        // A damaged list is dropped.
        {"3,x,4", {}, {"Chưa có hàng", "Chưa có hàng", "Chưa có hàng", "Chưa có hàng"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        TIniFile file = ini();
        // Each case overwrites the list left by the one before, and does so before its dialog is
        // opened.
        file.WriteString(QStringLiteral("STOCKREPORT"), QStringLiteral("item_ids"), QString::fromLatin1(c.saved));
        auto dialog = open<TfrmReportOrder>(128);
        EXPECT_EQ(column(*dialog->OrderFilter()->grdGroups, 0), c.grid);
        Shown shown = preview(*dialog);
        ASSERT_EQ(shown.previews, 1) << shown.messages.join(u'\n').toStdString();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shown.vars.value(QStringLiteral("ITEM%1").arg(k + 1)), c.captions[k]) << k + 1;
    }
}

TEST_F(JobAndOrderDialogs, OneGoodTwiceIsNamedAndSelected)
{
    auto dialog = open<TfrmReportOrder>(130);
    TfrmReportOrderFilter &filter = *dialog->OrderFilter();
    // A single good comes in ID, CODE and NAME, not in the lists; AddGoods takes both forms.
    TQorCardDetails one;
    one.CardType = ctInventory;
    one.ID = 503;
    one.CODE = QStringLiteral("HH-A");
    one.NAME = QStringLiteral("Gạo, loại 1");
    filter.AddGoods(one);
    filter.AddGoods(goods(QStringLiteral("501"), QStringLiteral("HH-B"), QStringLiteral("Nước mắm")));
    ui::RecordingMessageSink sink;
    {
        // Only the repeated addition runs under this sink, so the one message counted below
        // belongs to it.
        ui::ScopedMessageSink scope(sink);
        filter.AddGoods(one);
    }
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, "Mã \"HH-A\" đã có.");
    // The repeat adds no row but selects the one the good already has, the first under the header.
    EXPECT_EQ(filter.grdGroups->Row(), 1);
    EXPECT_EQ(filter.GoodsIDs(), (QStringList{"503", "501"}));
    // Removal works on the focused row: row 1 is item 503, which leaves 501.
    filter.grdGroups->FocusCell(0, 1);
    filter.cmdRemoveClick();
    EXPECT_EQ(filter.GoodsIDs(), QStringList{"501"});
}

TEST_F(JobAndOrderDialogs, OrderedGoodsPrintToPdf)
{
    auto dialog = open<TfrmReportOrder>(128);
    dialog->OrderFilter()->AddGoods(goods(QStringLiteral("502,503,501"), QStringLiteral("HH-C,HH-A,HH-B"),
                                          QStringLiteral("Đường cát,Gạo, loại 1,Nước mắm")));
    const QString pdf = ScreenshotPath(QStringLiteral("ordered-goods.pdf"));
    // A file left by an earlier run would otherwise pass for this run's output.
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetReportPrintTarget(&printer);
    ui::RecordingMessageSink sink;
    {
        ui::ScopedMessageSink scope(sink);
        dialog->mnPrint->trigger();
    }
    // The target points at the local printer, so it is cleared before the printer goes. An ASSERT
    // between setting and clearing it would return early and leave the pointer behind.
    SetReportPrintTarget(nullptr);
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also fails when pdftotext cannot be started.
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *expected : {"LỆNH XUẤT HÀNG", "29C-123", "Khách K1", "12 Lê Lợi", "Đường cát", "Gạo, loại 1", "Chưa có hàng"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
    // Makes a picture for people to look at; its result is not checked, so a missing pdftoppm does
    // not fail the test.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-singlefile"), pdf, ScreenshotPath(QStringLiteral("ordered-goods"))});
}

TEST_F(JobAndOrderDialogs, JobListsAreKeptPerCommandAndRequired)
{
    TIniFile file = ini();
    file.WriteString(QStringLiteral("219"), QStringLiteral("JOBRECEIVE"), QStringLiteral("31,32,33"));
    file.WriteString(QStringLiteral("219"), QStringLiteral("JOBISSUE"), QStringLiteral("31"));
    {
        auto dialog = open<TfrmReportOptions2>(219);
        Shown shown = preview(*dialog);
        ASSERT_EQ(shown.previews, 1) << shown.messages.join(u'\n').toStdString();
        QStringList receiving;
        for (const QString &f : shown.rows.FieldNames())
            if (f.startsWith(QStringLiteral("QTY_V_N")))
                receiving << f;
        // One column for each of the three checked jobs, numbered from 0, then one for the others.
        EXPECT_EQ(receiving, (QStringList{"QTY_V_N0", "QTY_V_N1", "QTY_V_N2", "QTY_V_N_OTHER"}));
        // The columns follow the job list, which lists the jobs by name.
        EXPECT_EQ(shown.vars.value(QStringLiteral("QTY_V_N1")), "Vụ việc 3");
        // By name the jobs run 31, 33, 32, so index 2 is job 32, though the saved list has it
        // second.
        EXPECT_EQ(shown.vars.value(QStringLiteral("QTY_V_N2")), "Vụ việc hai");
        EXPECT_EQ(shown.vars.value(QStringLiteral("QTY_V_X0")), "Vụ việc 1");
    }
    // 220 keeps its own choice: none yet, and the base dialog names the empty list first.
    auto other = open<TfrmReportOptions2>(220);
    EXPECT_TRUE(other->JobFilter()->cklJobReceive->SQLLookup()->ListIDs().isEmpty());
    Shown refused = preview(*other);
    // The refusal comes before a preview opens.
    EXPECT_EQ(refused.previews, 0);
    ASSERT_EQ(refused.messages.size(), 1);
    EXPECT_TRUE(refused.messages[0].contains(QStringLiteral("Vụ việc Nhập:"))) << refused.messages[0].toStdString();
    // A list with text but no job checked: the dialog's own message.
    other->JobFilter()->cklJobReceive->QLineEdit::setText(QStringLiteral("?"));
    // The qualified call sets only the line edit's text and checks no job. Both lists need some
    // text, or the empty-list refusal above would come first.
    other->JobFilter()->cklJobIssue->QLineEdit::setText(QStringLiteral("?"));
    refused = preview(*other);
    EXPECT_EQ(refused.previews, 0);
    ASSERT_EQ(refused.messages.size(), 1);
    // Both lists lack a checked job, yet one message appears: the receiving list is tested first
    // and ends the run.
    EXPECT_EQ(refused.messages[0], "Phải chọn ít nhất 1 đối tượng \"Vụ việc Nhập\".");
    other.reset();
    // Command 219's choice is untouched by the dialog of 220, and was saved again in the list's
    // order: 31,32,33 became 31,33,32.
    EXPECT_EQ(ini().ReadString(QStringLiteral("219"), QStringLiteral("JOBRECEIVE"), QString()), "31,33,32");

    // A damaged list in the settings checks nothing.
    file.WriteString(QStringLiteral("219"), QStringLiteral("JOBRECEIVE"), QStringLiteral("31) OR (1=1"));
    auto damaged = open<TfrmReportOptions2>(219);
    // Job 31 exists, so an empty result shows that the whole text is dropped and its readable
    // start is not kept.
    EXPECT_TRUE(damaged->JobFilter()->cklJobReceive->SQLLookup()->ListIDs().isEmpty());
}

// No command opens the object report dialog: it is made here as a command would make it.
TEST_F(JobAndOrderDialogs, ObjectDialogPassesTheAccountAndObjectItRemembers)
{
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, COMPANY_ID) VALUES (901, 'KH901', 'Cửa hàng Minh Anh', 0, 1)"));
    const struct
    {
        int command;
        bool accountShown;
    } cases[] = {{148, true}, {9999, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        TIniFile file = ini();
        // The remembered IDs are stored under the names of the edit controls, in the section the
        // goods list uses too.
        file.WriteInteger(QStringLiteral("STOCKREPORT"), QStringLiteral("edtAccount"), 3);
        file.WriteInteger(QStringLiteral("STOCKREPORT"), QStringLiteral("ebtOBJECT_ID"), 901);
        auto dialog = open<TfrmCustomReportObjectOptions>(c.command);
        // The dialog is not shown here, so isVisible() would be false for either command;
        // isHidden() tells whether the control itself was hidden.
        EXPECT_EQ(!dialog->FilterForm()->ebtAccount->isHidden(), c.accountShown);
        const TQorReportVars v = dialog->ReportVarsForPrint(false, true);
        EXPECT_EQ(v.ReportID, c.command);
        EXPECT_EQ(v.ID, 0);
        // The account arrives twice, in Account and CardDetails1, and the object likewise in
        // Objects and CardDetails2. Command 9999 passes the account on even though its control is
        // hidden.
        EXPECT_EQ(v.Account.ID, 3);
        EXPECT_EQ(v.CardDetails1.ID, 3);
        EXPECT_EQ(v.Objects.ID, 901);
        EXPECT_EQ(v.CardDetails2.ID, 901);
        EXPECT_EQ(v.ActionPrint.Contains(apPrintPreview), true);
        if (c.command == 9999) {
            // No menu row: captions, title and template stay empty.
            EXPECT_TRUE(dialog->lblReport->text().isEmpty());
            EXPECT_TRUE(v.Title.isEmpty());
        }
    }
}

TEST_F(JobAndOrderDialogs, DialogPictures)
{
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    // Runs only on request, since it makes pictures and compares them with nothing.
    if (folder.isEmpty())
        GTEST_SKIP() << "QOR_SHOT_DIR not set";
    TIniFile file = ini();
    file.WriteString(QStringLiteral("219"), QStringLiteral("JOBRECEIVE"), QStringLiteral("31,32"));
    file.WriteString(QStringLiteral("219"), QStringLiteral("JOBISSUE"), QStringLiteral("33"));
    file.WriteString(QStringLiteral("STOCKREPORT"), QStringLiteral("item_ids"), QStringLiteral("502,503,501"));
    auto order = open<TfrmReportOrder>(128);
    auto jobs = open<TfrmReportOptions2>(219);
    // The pair type is spelled out because the two dialogs are of different classes and the list
    // needs one element type.
    for (auto [form, name] : {std::pair<QWidget *, const char *>{order.get(), "order-dialog.png"},
                              std::pair<QWidget *, const char *>{jobs.get(), "job-dialog.png"}}) {
        form->resize(960, 720);
        form->show();
        // Lets the pending layout and paint events through before the window is grabbed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
    }
}

} // namespace
} // namespace qortest
