// The voucher print options card, opened as voucher printing opens it (through the form registry)
// over a company database made from the template: the action and copies it keeps in the settings
// file, the copies that count only for printing, the voucher type's print variants kept on the
// card's options page (added, renamed, deleted, edited, the one picked made active), and printing
// from the open card.
#include "controls/QorRadioGroup.h"
#include "controls/QorSpinEdit.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardRecord.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorPrintInvoiceOptions.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "shell/QorSessionInfo.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QScopeGuard>
#include <QToolButton>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the print options card modally against a real company database and checks what it leaves
// behind. A test queues handlers on a scripted modal runner, then calls ShowPrintOptions; the
// handlers work the controls while that call is still blocked, and the checks afterwards read the
// returned report variables, the settings file and the tables. The connection and its database are
// shared by the whole suite, so a test that changes tables must put them back, while the settings
// folder and message sink are new for each test.
class PrintInvoiceOptionsTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        Cnn() = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*Cnn());
        // ShowPrintOptions finds the card through the form registry, so this has to run before the
        // first test opens it.
        RegisterPrintInvoiceOptions();
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before the base fixture takes down what it set up, so none is
        // still open at that point.
        Cnn().reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // SessionInfo is global, so the whole record is kept here and put back by TearDown;
        // otherwise the temporary settings path would leak into later tests.
        saved = SessionInfo;
        // The folder belongs to the fixture object, which gtest builds anew for each test, so
        // every test starts without kept settings.
        SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
    }
    void TearDown() override { SessionInfo = saved; }

    // Returns a reference to the owning pointer itself, so the suite set-up can fill it and the
    // tear-down can reset it. It is null outside that span.
    static std::unique_ptr<TQorConnection> &Cnn()
    {
        static std::unique_ptr<TQorConnection> connection;
        return connection;
    }
    TIniFile ini() const { return TIniFile(SessionInfo[SettingsFilePath].toString()); }

    // A voucher of type 1 with no rights granted. Tests that change variants must set EDIT and
    // DELETE themselves; the others rely on their absence.
    static TQorReportVars receipt()
    {
        TQorReportVars vars;
        vars.TransTypeID = 1;
        vars.InvoiceID = 77;
        vars.CardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
        return vars;
    }
    // Casting to a reference throws std::bad_cast when another dialog was opened, where a pointer
    // cast would give a null to trip over later.
    static TfrmPrintInvoiceOptions &card(QDialog &ADialog) { return dynamic_cast<TfrmPrintInvoiceOptions &>(ADialog); }
    // The tables a variants test changes, copied aside and put back when the guard goes.
    static auto KeepTables(const QStringList &tables)
    {
        // CREATE TABLE ... AS SELECT copies the rows but not the keys, so the restore refills the
        // original table instead of swapping the copy in. While the guard lives, the keep_ copies
        // can also be queried.
        for (const QString &t : tables)
            Exec(QStringLiteral("CREATE TABLE keep_%1 AS SELECT * FROM %1").arg(t));
        // The list is captured by value because the guard outlives the argument. The caller must
        // hold the guard in a named variable, or the tables are restored at once.
        return qScopeGuard([tables] {
            // With foreign key checks off, the tables can be emptied and refilled in any order;
            // the last statement turns the checks on again.
            QString sql = QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;");
            for (const QString &t : tables)
                sql += QStringLiteral("DELETE FROM %1; INSERT INTO %1 SELECT * FROM keep_%1; DROP TABLE keep_%1;").arg(t);
            Exec(sql + QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
        });
    }
    // The first column of the rows the query answers, as texts.
    static QStringList Column(const QString &ASQL)
    {
        // No rows gives an empty list, so callers that take value(0) get an empty string. IDs come
        // back as texts too and are compared as such.
        QStringList out;
        auto rows = ExecuteOrRaise(*Cnn(), ASQL);
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).AsString();
        return out;
    }

    QTemporaryDir folder;
    TLoginRecord saved;
    ui::RecordingMessageSink sink;
    // Declared after the sink it refers to, so it is destroyed first and never points at a dead
    // sink.
    ui::ScopedMessageSink scoped{sink};
};

TEST_F(PrintInvoiceOptionsTest, ADesignChoiceOpensAsPreviewAndCopiesCountOnlyForPrinting)
{
    struct Case
    {
        int action;
        int copies;     // the copies the record carries
    };
    // Both cases type 5 copies. Action 0 must hand back 1 copy and action 1 all 5, though the
    // settings file keeps 5 either way.
    for (const Case c : {Case{0, 1}, Case{1, 5}}) {
        SCOPED_TRACE(c.action);
        // Action 2 is the kept design choice that must open as item 0. Writing it in each pass
        // also replaces the action the previous pass saved.
        ini().WriteInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("ACTIONPRINT"), 2);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        QString openedOn;
        QString caption;
        // The handler is queued before the card opens because ShowPrintOptions does not return
        // until the card closes. The locals it captures by reference are read after that.
        runner.then([&](QDialog &ADialog) {
            TfrmPrintInvoiceOptions &options = card(ADialog);
            caption = options.windowTitle();
            openedOn = options.CardRecord()->RecordButton()->text();
            EXPECT_EQ(options.PrintOptions->ItemIndex(), 0);
            EXPECT_EQ(options.spCopies->value(), 1) << "no copies kept yet";
            options.spCopies->setValue(5);
            options.PrintOptions->SetItemIndex(c.action);
            options.CardRecord()->RecordButton()->click();
        });
        TQorReportVars vars = receipt();
        // No print callback is passed, so the record button closes the card with OK even for the
        // print action, and the caller gets the choices in vars.
        ASSERT_TRUE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {}));
        EXPECT_EQ(runner.problems(), QStringList());
        EXPECT_EQ(caption, QStringLiteral("TÙY CHỌN IN CHỨNG TỪ"));
        EXPECT_EQ(openedOn, QStringLiteral("Print Preview"));
        EXPECT_EQ(vars.ActionPrint, TQorActionPrints{TQorActionPrint(c.action)});
        EXPECT_EQ(vars.Copies, c.copies);
        EXPECT_EQ(vars.InvoiceID, 77) << "the voucher stays the caller's";
        EXPECT_EQ(vars.TransTypeID, 1);
        EXPECT_EQ(ini().ReadInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("PRINTCOUNT"), 0), 5);
        // The default of -1 matches neither action, so a key that was never written fails the
        // check.
        EXPECT_EQ(ini().ReadInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("ACTIONPRINT"), -1), c.action);
        // Puts the kept count back to 1 for the next pass, which expects the spin box to open at 1
        // and would otherwise find the 5 just saved.
        ini().WriteInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("PRINTCOUNT"), 1);
    }
}

TEST_F(PrintInvoiceOptionsTest, TheCardOffersTheVoucherTypesReportsAndPrintsTheOneChosen)
{
    // Sorted as the box sorts, active first and then by name, so ids[1] is the variant shown at
    // index 1.
    const QList<QVariant> ids = [] {
        QList<QVariant> out;
        auto rows = ExecuteOrRaise(*Cnn(), QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 1 ORDER BY ACTIVE DESC, NAME"));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).Value();
        return out;
    }();
    ASSERT_GE(ids.size(), 2) << "the template has several receipt reports";
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    int offered = 0;
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        EXPECT_FALSE(options.pclDetails->isTabVisible(options.pclDetails->indexOf(options.tabFilter)));
        offered = options.OptionForm()->cbbReportType->count();
        // Index 1 is a variant other than the active one listed first. The receipt has no EDIT
        // right, so the pick does not move the active mark and the tables need no restoring.
        options.OptionForm()->cbbReportType->SetItemIndex(1);
        options.CardRecord()->RecordButton()->click();
    });
    TQorReportVars vars = receipt();
    ASSERT_TRUE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {}));
    EXPECT_EQ(offered, ids.size());
    EXPECT_EQ(vars.ID, ids[1].toInt());
    EXPECT_EQ(vars.ReportID, ids[1].toInt());
}

// The options page of the card, through its buttons, over the receipts' variants: the box lists
// the active variant first, then by name; a variant added is named as typed, stored as a user's
// (not a system) variant of the voucher type and made active; renamed; a second one added and
// deleted again; picking a variant in the box makes it the active one at once; its title, header
// line and signer typed on the page are saved by the record button and printed with it.
TEST_F(PrintInvoiceOptionsTest, TheVariantsPageAddsRenamesDeletesAndMakesThePickedVariantActive)
{
    const auto restore = KeepTables({QStringLiteral("tblreport"), QStringLiteral("tblreportoptions"), QStringLiteral("tblreportinfo")});
    const auto column = &Column;
    // Joins every active name, so comparing it with a single name also proves that only one
    // variant is active.
    const auto active = [&column] {
        return column(QStringLiteral("SELECT NAME FROM tblreport WHERE TRANSTYPE_ID = 1 AND ACTIVE = 1")).join(u',');
    };
    const QStringList byName = column(QStringLiteral("SELECT NAME FROM tblreport WHERE TRANSTYPE_ID = 1 ORDER BY ACTIVE DESC, NAME"));
    const QStringList ids = column(QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 1 ORDER BY ID"));
    QString other;
    const QString header = column(QStringLiteral("SELECT ID FROM tblreportinfo ORDER BY ID")).value(0);
    ASSERT_GE(byName.size(), 2);
    ASSERT_FALSE(header.isEmpty());

    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QStringList listed, afterAdd;
    QString offered, mine;
    // This handler takes the card. Its clicks open three name boxes in turn, answered by the three
    // handlers queued below in the same order: add, rename, add.
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        options.pclDetails->setCurrentWidget(options.tabOPTIONS);
        TfrmCustomReportOptions &page = *options.OptionForm();
        for (int i = 0; i < page.cbbReportType->count(); ++i)
            listed << page.cbbReportType->itemText(i);
        page.cmdAdd->click();                                  // named "Phiếu nhập riêng"
        for (int i = 0; i < page.cbbReportType->count(); ++i)
            afterAdd << page.cbbReportType->itemText(i);
        page.cmdEdit->click();                                 // renamed "Phiếu nhập có chữ ký"
        mine = QString::number(page.ReportID());
        page.cmdAdd->click();                                  // "Mẫu tạm", then deleted
        // The answer to the delete question must be waiting before the click, which blocks until
        // it is answered. Answer 1 confirms.
        sink.answer(1);
        page.cmdRemove->click();
        // ids was read before anything was added, so it holds only the template's variants.
        // Skipping the one shown makes the next SetID a real change of variant.
        for (const QString &id : ids)
            if (id.toInt() != page.ReportID() && other.isEmpty())
                other = id;
        page.cbbReportType->SQLLookup()->SetID(other.toInt());
        EXPECT_EQ(active(), column(QStringLiteral("SELECT NAME FROM tblreport WHERE ID = ") + other).join(u','))
            << "picked in the box: active at once";
        // Picking a variant loads its own fields into the page, so this comes before the texts are
        // typed.
        page.cbbReportType->SQLLookup()->SetID(mine.toInt());
        page.edtTitle->setText(QStringLiteral("PHIẾU NHẬP KHO (RIÊNG)"));
        // The header line typed next is stored in the tblreportinfo row chosen here, not in the
        // variant.
        page.ebtREPORTINFO_ID->SQLLookup()->SetID(header.toInt());
        page.edtRIGHT[0]->setText(QStringLiteral("Mẫu số 01 - VT"));
        // The names are C strings, so qstrcmp compares their text; == would compare addresses.
        for (const auto &[name, edit] : page.Signatures)
            if (qstrcmp(name, "DIRECTOR") == 0)
                edit->setText(QStringLiteral("Giám đốc Trần Văn Bình"));
        options.CardRecord()->RecordButton()->click();
    });
    runner.then([&](QDialog &d) {
        auto &in = static_cast<QInputDialog &>(d);
        offered = in.textValue();
        in.setTextValue(QStringLiteral("Phiếu nhập riêng"));
        d.accept();
    });
    runner.then([](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("Phiếu nhập có chữ ký"));
        d.accept();
    });
    runner.then([](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("Mẫu tạm"));
        d.accept();
    });
    // Another voucher type printed under the same command keeps its active variant.
    Exec(QStringLiteral("UPDATE tblreport SET COMMAND_ID = 48 WHERE TRANSTYPE_ID IN (1, 2); "
                        "UPDATE tblreport SET ACTIVE = (ID = (SELECT MIN(ID) FROM keep_tblreport WHERE TRANSTYPE_ID = 2)) "
                        "WHERE TRANSTYPE_ID = 2"));
    // The update above puts both voucher types under command 48, so clearing active marks by
    // command alone would lose this one. It reads the keep_ copy because MySQL refuses a subquery
    // on the table being updated.
    const QString activeOf2 = column(QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 2 AND ACTIVE = 1")).join(u',');
    // Without an active variant of type 2, the later comparison would match empty with empty and
    // prove nothing.
    ASSERT_FALSE(activeOf2.isEmpty());
    TQorReportVars vars = receipt();
    vars.CardDetails.RightDetails.EDIT = true;
    vars.CardDetails.RightDetails.DELETE = true; // the page removes a variant
    vars.CardDetails.CommandInfo.COMMAND_ID = 48;
    ASSERT_TRUE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {}));
    EXPECT_EQ(runner.problems(), QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 2 AND ACTIVE = 1")).join(u','), activeOf2);
    EXPECT_EQ(listed, byName);
    // The name offered is the shown variant's name and the count plus one: with three variants
    // listed and "X" shown, it is "X 4".
    EXPECT_EQ(offered, byName.first() + QStringLiteral(" ") + QString::number(byName.size() + 1));
    EXPECT_EQ(afterAdd.value(0), QStringLiteral("Phiếu nhập riêng")) << "the new variant is active and listed first";
    EXPECT_EQ(afterAdd.size(), byName.size() + 1);
    // CONCAT_WS checks name, system flag and voucher type in one text. It skips NULLs, so a
    // missing value shortens the text and fails the comparison.
    EXPECT_EQ(column(QStringLiteral("SELECT CONCAT_WS('|', NAME, ISSYS, TRANSTYPE_ID) FROM tblreport WHERE ID = ") + mine),
              QStringList{QStringLiteral("Phiếu nhập có chữ ký|0|1")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tblreport WHERE NAME = 'Mẫu tạm'")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(active(), QStringLiteral("Phiếu nhập có chữ ký"));
    EXPECT_EQ(column(QStringLiteral("SELECT CONCAT_WS('|', TITLE, REPORTINFO_ID) FROM tblreport WHERE ID = ") + mine),
              QStringList{QStringLiteral("PHIẾU NHẬP KHO (RIÊNG)|") + header});
    EXPECT_EQ(column(QStringLiteral("SELECT RIGHT1 FROM tblreportinfo WHERE ID = ") + header),
              QStringList{QStringLiteral("Mẫu số 01 - VT")});
    EXPECT_EQ(column(QStringLiteral("SELECT DIRECTOR FROM tblreportoptions WHERE ID = 1")),
              QStringList{QStringLiteral("Giám đốc Trần Văn Bình")});
    EXPECT_EQ(vars.ID, mine.toInt());
    EXPECT_EQ(vars.ReportID, mine.toInt());
    EXPECT_EQ(vars.Title, QStringLiteral("PHIẾU NHẬP KHO (RIÊNG)"));
    EXPECT_EQ(vars.DIRECTOR, QStringLiteral("Giám đốc Trần Văn Bình"));
    EXPECT_EQ(vars.TransTypeID, 1);
}

// Deleting the active variant hands the mark to the first variant listed (by name), so the type
// keeps one active variant. A save over a variant another window deleted is refused in words and
// writes nothing: the other window's active variant and the page's signatures stay as they were.
TEST_F(PrintInvoiceOptionsTest, TheTypeKeepsOneActiveVariantAndASaveOfADeletedOneIsRefused)
{
    const auto restore = KeepTables({QStringLiteral("tblreport"), QStringLiteral("tblreportoptions")});
    const auto column = &Column;
    const auto active = [&column] { return column(QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 1 AND ACTIVE = 1")); };
    const QStringList byName = column(QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 1 ORDER BY NAME"));
    // With two variants the first and last differ, so one can be deleted while the other takes the
    // active mark.
    ASSERT_GE(byName.size(), 2);
    const QString director = column(QStringLiteral("SELECT DIRECTOR FROM tblreportoptions WHERE ID = 1")).value(0);

    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QStringList afterDelete, afterRefusal;
    QString refusal;
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        options.pclDetails->setCurrentWidget(options.tabOPTIONS);
        TfrmCustomReportOptions &page = *options.OptionForm();
        page.cmdAdd->click();                    // "Mẫu tạm", made active
        sink.answer(1);
        page.cmdRemove->click();                 // and deleted
        afterDelete = active();
        // Another window deletes the variant this page shows, and its own becomes the active one.
        page.cbbReportType->SQLLookup()->SetID(byName.last().toInt());
        // Runs directly on the database, so the page still shows the variant that is now gone.
        Exec(QStringLiteral("DELETE FROM tblreport WHERE ID = %1; UPDATE tblreport SET ACTIVE = 1 WHERE ID = %2")
                 .arg(byName.last(), byName.first()));
        for (const auto &[name, edit] : page.Signatures)
            if (qstrcmp(name, "DIRECTOR") == 0)
                edit->setText(QStringLiteral("Không được lưu"));
        // Drops the earlier delete question, so that whatever the sink holds after the save comes
        // from the save.
        sink.clear();
        page.cmdSave->click();
        // An empty text stands for no message, so the check below fails plainly instead of reading
        // the last entry of an empty list.
        refusal = sink.shown().isEmpty() ? QString() : sink.last().text;
        afterRefusal = active();
        // The refused save leaves the card open, so it has to be closed here for ShowPrintOptions
        // to return.
        ADialog.reject();
    });
    runner.then([](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("Mẫu tạm"));
        d.accept();
    });
    TQorReportVars vars = receipt();
    vars.CardDetails.RightDetails.EDIT = true;
    vars.CardDetails.RightDetails.DELETE = true; // the page removes a variant
    ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {});
    EXPECT_EQ(runner.problems(), QStringList());
    EXPECT_EQ(afterDelete, QStringList{byName.first()});
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("không còn nữa: có thể nó vừa bị xóa ở một cửa sổ khác. Thiết lập chưa được lưu; hãy chọn lại loại báo cáo.")))
        << refusal.toStdString();
    EXPECT_EQ(afterRefusal, QStringList{byName.first()});
    EXPECT_EQ(column(QStringLiteral("SELECT DIRECTOR FROM tblreportoptions WHERE ID = 1")), QStringList{director});
}

// Without the right to change the shared definitions, the page's buttons are off and a variant
// picked prints this once, leaving the active one as it was.
TEST_F(PrintInvoiceOptionsTest, WithoutTheRightAPickedVariantPrintsOnceAndStaysInactive)
{
    // Returns 0 when no variant is active.
    const auto activeID = [] {
        auto rows = ExecuteOrRaise(*Cnn(), QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 1 AND ACTIVE = 1"));
        return rows->Eof() ? 0 : rows->Fields(0).AsInteger();
    };
    const int before = activeID();
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    // Starts as true, the opposite of what is expected, so the check fails if the handler never
    // runs.
    bool addOn = true;
    int picked = 0;
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        options.pclDetails->setCurrentWidget(options.tabOPTIONS);
        TfrmCustomReportOptions &page = *options.OptionForm();
        addOn = page.cmdAdd->isEnabled();
        page.cbbReportType->SetItemIndex(1);
        picked = page.ReportID();
        options.CardRecord()->RecordButton()->click();
    });
    TQorReportVars vars = receipt();
    ASSERT_TRUE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {}));
    EXPECT_FALSE(addOn);
    // Shows that the pick really was another variant; otherwise an unchanged active mark would
    // prove nothing.
    EXPECT_NE(picked, before);
    EXPECT_EQ(vars.ID, picked);
    EXPECT_EQ(activeID(), before);
    EXPECT_EQ(sink.shown().size(), 0) << "no refusal shown for printing";
}

TEST_F(PrintInvoiceOptionsTest, WithAPrintActionEachPressPrintsAndTheCardStaysOpen)
{
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    // Holds a copy of the variables from each press, so the second press cannot overwrite what the
    // first one printed.
    QList<TQorReportVars> printed;
    bool openAfterTwo = false;
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        options.PrintOptions->SetItemIndex(1);
        options.spCopies->setValue(2);
        options.CardRecord()->RecordButton()->click();
        options.spCopies->setValue(3);
        options.CardRecord()->RecordButton()->click();
        // Lets a close queued by either press take effect before the card's visibility is read.
        QApplication::processEvents();
        openAfterTwo = options.isVisible();
        options.CardRecord()->CloseButton()->click();
    });
    TQorReportVars vars = receipt();
    // Passing a callback is what keeps the card open: each press hands it the current choices, and
    // the close button then ends the call with false.
    EXPECT_FALSE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars,
                                  [&](const TQorReportVars &AVars) { printed << AVars; }))
        << "closed without OK: nothing more to print";
    EXPECT_TRUE(openAfterTwo);
    // Stops the test here on a wrong count, because the checks below index both entries.
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].Copies, 2);
    EXPECT_EQ(printed[1].Copies, 3) << "the choices as they stand at each press";
    EXPECT_TRUE(printed[1].ActionPrint.Contains(apPrint));
}

} // namespace
