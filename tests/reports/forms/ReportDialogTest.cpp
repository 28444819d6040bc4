// The report dialog over a company database made from the template: the filter page, the
// options page with its variants, and runs of the stock reports through
// the dialog, as the administrator and as a clerk who may only view.
#include "reports/engine/ReportDatabase.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditLabel.h"
#include "controls/QorMemo.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorCheckBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardRecord.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <iostream>

namespace qortest {
namespace {

const QString kNoRights = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                         "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");
constexpr int kClerk = 9811;

class ReportDialog : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        RegisterReportForms();
        // A clerk who may view (not edit) the stock reports and the supplier balances.
        Exec(QStringLiteral(
            "INSERT INTO tbluser (ID, NAME, CODE, INACTIVE) VALUES (9811, 'xem-bc', 'xem-bc', 0);"
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (991, 'Xem báo cáo', 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9811, 991);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`, `EDIT`) VALUES"
            " (991, 106, 1, 1, 0), (991, 175, 1, 1, 0);"
            "INSERT INTO tbldepartment (ID, CODE, NAME) VALUES (9401, 'BP01', 'Phòng kế toán')"));
    }

protected:
    void SetUp() override
    {
        ReportDatabase::SetUp();
        SessionInfo[SettingsFilePath] = settings.filePath(QStringLiteral("sysinfo.ini"));
        signIn(1, true);
    }

    void signIn(int AUserID, bool AIsAdmin)
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = AUserID;
        UserDetails.UserName = AIsAdmin ? QStringLiteral("admin") : QStringLiteral("xem-bc");
        UserDetails.IsAdmin = AIsAdmin;
        if (!AIsAdmin)
            UserDetails.GroupIDs = {991};
    }

    static TQorCardDetails command(int ACommand) { return CommandDetails(ACommand); }

    std::unique_ptr<TfrmReportOptions> open(int ACommand)
    {
        auto dialog = std::make_unique<TfrmReportOptions>();
        dialog->construct(nullptr, command(ACommand), &Cnn());
        return dialog;
    }

    static int scalar(const QString &ASQL)
    {
        std::unique_ptr<TQorQuery> rows;
        Cnn().Execute(ASQL, nullptr, &rows);
        return rows && !rows->Eof() ? rows->Fields(0).AsInteger() : -1;
    }

    static QString text(const QString &ASQL)
    {
        std::unique_ptr<TQorQuery> rows;
        Cnn().Execute(ASQL, nullptr, &rows);
        return rows && !rows->Eof() ? (rows->Fields(0).IsNull() ? QStringLiteral("<NULL>") : rows->Fields(0).AsString())
                                    : QStringLiteral("<none>");
    }

    QTemporaryDir settings;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope{sink};
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerScope{runner};
};

// --- the filter page ------------------------------------------------------------------------

TEST_F(ReportDialog, EveryChooserComesBackAsItWasSet)
{
    auto dialog = open(106);
    TfrmFilterBuilder &filter = *dialog->FilterForm();
    // Each chooser takes a row of its own list.
    TQorReportVars in;
    QStringList empty;
    for (const TfrmFilterBuilder::TChooser &c : filter.Choosers()) {
        auto *owner = dynamic_cast<TQorLookupOwner *>(c.Control);
        ASSERT_NE(owner, nullptr);
        TQorSQLLookup &L = *owner->SQLLookup();
        if (!L.EnableSQLLookup())
            L.SetEnableSQLLookup(true);
        const int first = qobject_cast<TQorCheckListEdit *>(c.Control) ? 1 : 0; // past the select-all item
        if (L.Items()->Count() <= first || !L.Items()->Record(first)) {
            empty << c.Control->objectName();
            continue;
        }
        TQorCardDetails d = *L.Items()->Record(first);
        d.ListIDs = QString::number(d.ID);
        in.*c.Field = d;
    }
    in.CardDetails = dialog->CardDetails();
    in.Date1 = Day(QStringLiteral("2025-03-01"));
    in.Date2 = Day(QStringLiteral("2025-03-31"));
    in.ShowValue = true;
    in.PACKAGES = QStringLiteral("L01,L'02");
    in.UnitType = utConvertedUnit;
    filter.SetReportVars(in);
    const TQorReportVars out = filter.GetReportVars();
    // The order, contract and goods-kind lists hold only what vouchers use: none on the template.
    // Choosers whose list is empty on the template keep their empty filter.
    std::cout << "Choosers without rows on the template: " << empty.join(u',').toStdString() << std::endl;
    for (const TfrmFilterBuilder::TChooser &c : filter.Choosers()) {
        const std::string name = c.Control->objectName().toStdString();
        EXPECT_EQ((out.*c.Field).ID, (in.*c.Field).ID) << name;
        EXPECT_EQ(CardDetailsIDs(out.*c.Field), CardDetailsIDs(in.*c.Field)) << name;
    }
    EXPECT_EQ(out.Date1, in.Date1);
    EXPECT_EQ(out.Date2, in.Date2);
    EXPECT_TRUE(out.ShowValue);
    EXPECT_EQ(out.PACKAGES, in.PACKAGES);
    EXPECT_EQ(out.UnitType, utConvertedUnit);
    EXPECT_EQ(out.UnitID, in.Unit2_ID.ID);
    EXPECT_EQ(out.ReportID, 106);
    EXPECT_TRUE(out.Init);
}

TEST_F(ReportDialog, DatesStayInsideTheWorkingPeriod)
{
    struct Case
    {
        const char *date1, *date2, *start, *end;
    };
    // The working period is 2025.
    const Case cases[] = {
        {"", "", "2025-01-01", "2025-12-31"},                      // nothing chosen: the period
        {"2025-05-01", "2025-04-01", "2025-05-01", "2025-04-01"},  // reversed inside: as chosen
        {"2024-12-01", "2025-02-10", "2025-01-01", "2025-02-10"},  // start before the period
        {"2025-03-01", "2026-01-31", "2025-03-01", "2025-12-31"},  // end after the period
        {"2025-03-01", "2025-03-31", "2025-03-01", "2025-03-31"},  // inside: as chosen
    };
    for (const Case &c : cases) {
        QDate d1 = QDate::fromString(QLatin1String(c.date1), Qt::ISODate);
        QDate d2 = QDate::fromString(QLatin1String(c.date2), Qt::ISODate);
        ClampToWorkingPeriod(d1, d2);
        EXPECT_EQ(d1.toString(Qt::ISODate), QLatin1String(c.start)) << c.date1 << " " << c.date2;
        EXPECT_EQ(d2.toString(Qt::ISODate), QLatin1String(c.end)) << c.date1 << " " << c.date2;
    }
    // A range saved in another year comes back as the working period.
    {
        auto dialog = open(106);
        dialog->FilterForm()->QorChoiceDate1->SetYear(2023);
        dialog->FilterForm()->QorChoiceDate1->SetBeginDate(QDate(2023, 6, 1));
        dialog->FilterForm()->QorChoiceDate1->SetEndDate(QDate(2023, 6, 30));
    }
    auto again = open(106);
    const TQorReportVars v = again->FilterForm()->GetReportVars();
    EXPECT_EQ(v.Date1.date(), QDate(2025, 1, 1));
    EXPECT_EQ(v.Date2.date(), QDate(2025, 12, 31));
    // Once the page is open, a run takes the dates as they are chosen: a reversed range stays
    // reversed (it reports nothing) and an end past the period stays (the run keeps only the start
    // inside the period).
    for (const auto &[begin, end] : {std::pair{QDate(2025, 5, 1), QDate(2025, 4, 1)}, {QDate(2025, 3, 1), QDate(2026, 1, 31)}}) {
        again->FilterForm()->QorChoiceDate1->SetBeginDate(begin);
        again->FilterForm()->QorChoiceDate1->SetEndDate(end);
        const TQorReportVars chosen = again->FilterForm()->GetReportVars();
        EXPECT_EQ(chosen.Date1.date(), begin);
        EXPECT_EQ(chosen.Date2.date(), end);
    }
}

TEST_F(ReportDialog, CommandsAdaptThePage)
{
    struct Case
    {
        int command;
        int account;             // preset account ID, 0 for none
        TQorCardType kind;       // object kind
        const char16_t *label;   // object label
        bool showValue;
    };
    const Case cases[] = {
        {175, 4, ctSupplier, u"Nhà cung cấp: ", false},
        {174, 3, ctCustomer, u"Khách hàng: ", false},
        {176, 12, ctEmployee, u"Nhân viên: ", false},
        {118, 0, ctCustomer, u"Khách hàng: ", false},
        {106, 0, ctUnknown, u"Đối tượng: ", false},
        {144, 0, ctUnknown, u"Đối tượng: ", true},
    };
    for (const Case &c : cases) {
        auto dialog = open(c.command);
        TfrmFilterBuilder &f = *dialog->FilterForm();
        EXPECT_EQ(f.ebtAccount->SQLLookup()->CardDetails.ID, c.account) << c.command;
        EXPECT_EQ(f.ebtObject->SQLLookup()->CardType(), c.kind) << c.command;
        EXPECT_EQ(f.ebtObject->LabelCaption(), QString::fromUtf16(c.label)) << c.command;
        EXPECT_EQ(!f.chkShowValue->isHidden(), c.showValue) << c.command;
        // The unit choice goes with the store list, which every one of these reports shows.
        EXPECT_FALSE(f.cklStock->isHidden()) << c.command;
        EXPECT_FALSE(f.grpUnit->isHidden()) << c.command;
    }
    EXPECT_FALSE(open(106)->FilterForm()->cklShift->isVisibleTo(nullptr) && !SessionFlag(lrAllowShift));
}

// A partner chosen by its code names itself for the report's header, as the checked items of a
// list do.
TEST_F(ReportDialog, TheChosenPartnerIsNamedForTheHeader)
{
    Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME, COMPANY_ID) VALUES (9341, 'NCC-TV', 'Công ty Thép Việt', 1)"));
    auto dialog = open(175);
    TfrmFilterBuilder &filter = *dialog->FilterForm();
    if (!filter.ebtObject->SQLLookup()->EnableSQLLookup())
        filter.ebtObject->SQLLookup()->SetEnableSQLLookup(true);
    filter.ebtObject->SQLLookup()->SetID(9341);
    const TQorReportVars chosen = filter.GetReportVars();
    EXPECT_EQ(chosen.Objects.ID, 9341);
    EXPECT_EQ(chosen.Objects.ListNames, QStringLiteral("Công ty Thép Việt"));
    // Nothing chosen names nothing.
    filter.ebtObject->SQLLookup()->SetID(0);
    EXPECT_EQ(filter.GetReportVars().Objects.ListNames, QString());
    Exec(QStringLiteral("DELETE FROM tblsupplier WHERE ID = 9341"));
}

// --- runs through the dialog ------------------------------------------------------------------

TEST_F(ReportDialog, StockReportsPreviewAndPrintAndTheDialogStaysOpen)
{
    auto dialog = open(106);
    dialog->show();
    runner.then([](QDialog &d) { d.done(0); });
    dialog->cmdPrint->click();
    EXPECT_EQ(runner.opened(), 1) << "the preview";
    // The stock totals ask for their sort order first; nothing else is said.
    auto onlyTheSortQuestion = [this] {
        for (const ui::MessageRequest &m : sink.shown())
            if (m.text != QStringLiteral("Lựa chọn cách sắp xếp:"))
                return false;
        return true;
    };
    EXPECT_TRUE(onlyTheSortQuestion()) << sink.last().text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ModalResult(), mrNone);

    // Printed to a PDF file, again from the same dialog.
    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("106.pdf")));
    SetReportPrintTarget(&printer);
    dialog->mnPrint->trigger();
    SetReportPrintTarget(nullptr);
    EXPECT_GT(QFileInfo(out.filePath(QStringLiteral("106.pdf"))).size(), 0);
    EXPECT_TRUE(onlyTheSortQuestion());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ReportDialog, RunsThatStopWithAMessage)
{
    // A goods item is required for the stock card: nothing runs without one.
    auto card = open(102);
    EXPECT_FALSE(card->FilterForm()->ebtInventory->AllowEmpty());
    card->cmdPrint->click();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Hàng Hóa:\"."));
    // Reports without a runner in this version say so, never nothing.
    for (int notBuilt : {141, 177}) {
        sink.clear();
        open(notBuilt)->cmdPrint->click();
        ASSERT_EQ(sink.shown().size(), 1) << notBuilt;
        EXPECT_EQ(sink.last().text, ReportNotBuiltText) << notBuilt;
    }
    // A variant whose template is missing: the dispatcher's message, the dialog stays usable.
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\\\\\none.fr3' WHERE COMMAND_ID = 151"));
    sink.clear();
    auto totals = open(151);
    totals->cmdPrint->click();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Chương trình không tìm được tệp mẫu in"))) << sink.last().text.toStdString();
    EXPECT_EQ(runner.opened(), 0);
}

TEST_F(ReportDialog, AClerkMayRunButNotChangeTheDefinitions)
{
    signIn(kClerk, false);
    Exec(QStringLiteral("INSERT INTO tblreport (ID, ACTIVE, NAME, COMMAND_ID, TITLE, FILE, ISSYS, INACTIVE, OPTION_ID) VALUES "
                        "(9101, 0, 'ZZ khác', 106, 'BẢN KHÁC', 'reports\\\\\\\\none.fr3', 0, 0, 1)"));
    const QString before = text(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', ACTIVE ORDER BY ID) FROM tblreport"));
    auto dialog = open(106);
    dialog->show();
    TfrmCustomReportOptions &options = *dialog->OptionForm();
    dialog->page->setCurrentIndex(1);
    EXPECT_FALSE(options.cmdSave->isEnabled());
    EXPECT_FALSE(options.cmdAdd->isEnabled());
    dialog->mnEdit->trigger();
    ASSERT_GE(sink.shown().size(), 1) << "design without the EDIT right";
    EXPECT_EQ(sink.last().text, kNoRights) << sink.last().text.toStdString();
    options.cbbReportType->SQLLookup()->SetID(9101);
    EXPECT_EQ(options.ReportID(), 9101);
    EXPECT_EQ(options.edtTitle->text(), QStringLiteral("BẢN KHÁC"));
    // Every road to a change is refused with the no-rights message and writes nothing.
    for (auto step : {&TfrmCustomReportOptions::cmdSaveClick, &TfrmCustomReportOptions::cmdAddClick,
                      &TfrmCustomReportOptions::cmdEditClick, &TfrmCustomReportOptions::cmdRemoveClick}) {
        sink.clear();
        (options.*step)();
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(sink.last().text, kNoRights);
    }
    EXPECT_EQ(runner.opened(), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', ACTIVE ORDER BY ID) FROM tblreport")), before);
}

// --- the variants ---------------------------------------------------------------------------------

class ReportVariants : public ReportDialog
{
protected:
    void SetUp() override
    {
        ReportDialog::SetUp();
        Exec(QStringLiteral("DELETE FROM tblreport WHERE COMMAND_ID = 151;"
                            "INSERT INTO tblreport (ID, ACTIVE, NAME, COMMAND_ID, TITLE, FILE, ISSYS, INACTIVE, OPTION_ID,"
                            " REPORTINFO_ID) VALUES"
                            " (9201, 1, 'A', 151, 'TỔNG HỢP A', 'reports\\\\\\\\a.fr3', 1, 0, 1, NULL),"
                            " (9202, 0, 'B', 151, 'TỔNG HỢP B', 'reports\\\\\\\\b.fr3', 0, 0, 1, NULL)"));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tblreport WHERE COMMAND_ID = 151; DELETE FROM tblreportinfo WHERE ID = 9301"));
        ReportDialog::TearDown();
    }
    static QString active()
    {
        return text(QStringLiteral("SELECT GROUP_CONCAT(NAME ORDER BY NAME) FROM tblreport WHERE COMMAND_ID = 151 AND ACTIVE = 1"));
    }
};

TEST_F(ReportVariants, AddRenameAndDelete)
{
    auto dialog = open(151);
    dialog->show();
    dialog->page->setCurrentIndex(1);
    TfrmCustomReportOptions &o = *dialog->OptionForm();
    ASSERT_EQ(o.cbbReportType->count(), 2);
    EXPECT_EQ(o.cbbReportType->Text(), QStringLiteral("A"));

    // Add: the name offered is the shown variant's and the next number; the new one is active.
    QString offered, okText;
    runner.then([&](QDialog &d) {
        auto &in = static_cast<QInputDialog &>(d);
        offered = in.textValue();
        okText = in.okButtonText();
        d.accept();
    });
    o.cmdAddClick();
    EXPECT_EQ(offered, QStringLiteral("A 3"));
    EXPECT_EQ(okText, QStringLiteral("Đồng ý"));
    EXPECT_EQ(active(), QStringLiteral("A 3"));
    QStringList listed;
    for (int i = 0; i < o.cbbReportType->count(); ++i)
        listed << o.cbbReportType->itemText(i);
    EXPECT_EQ(listed.join(u','), QStringLiteral("A 3,A,B")) << listed.join(u',').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ISSYS FROM tblreport WHERE NAME = 'A 3'")), 0);

    // Choosing another variant makes it the active one at once.
    o.cbbReportType->SQLLookup()->SetID(9202);
    EXPECT_EQ(active(), QStringLiteral("B"));

    // Rename it to a name with a quote and a backslash.
    runner.then([](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("O'B\\x Bản"));
        d.accept();
    });
    o.cmdEditClick();
    EXPECT_EQ(text(QStringLiteral("SELECT NAME FROM tblreport WHERE ID = 9202")), QStringLiteral("O'B\\x Bản"));
    EXPECT_EQ(o.ReportID(), 9202);

    // Cancelling the delete question keeps the variant; the system variant is never deleted.
    sink.answer(2);
    o.cmdRemoveClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblreport WHERE ID = 9202")), 1);
    o.cbbReportType->SQLLookup()->SetID(9201);
    sink.clear();
    sink.answer(1);
    o.cmdRemoveClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblreport WHERE ID = 9201")), 1);
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Chương trình không xóa được loại báo cáo. Có thể bạn đang xóa báo cáo của hệ thống."));
    o.cbbReportType->SQLLookup()->SetID(9202);
    // Removing a variant deletes it: the right to change the reports is not enough.
    o.CardDetails().RightDetails.DELETE = false;
    o.CardDetails().RightDetails.NotCheckRights = false;
    sink.clear();
    o.cmdRemoveClick();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, kNoRights);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblreport WHERE ID = 9202")), 1);
    o.CardDetails().RightDetails.DELETE = true;
    sink.answer(1);
    o.cmdRemoveClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblreport WHERE ID = 9202")), 0);
}

TEST_F(ReportVariants, TitlesAndTemplatePathsAreStoredAsTyped)
{
    auto dialog = open(151);
    dialog->show();
    TfrmCustomReportOptions &o = *dialog->OptionForm();
    o.edtTitle->setText(QStringLiteral("O'B\\x Tổng hợp"));
    o.ebtReportFile->setText(QStringLiteral("reports\\O'Brien\\tổng hợp.fr3"));
    o.Signatures[0].second->setText(QStringLiteral("Giám đốc O'B"));
    o.cmdSaveClick();
    EXPECT_EQ(text(QStringLiteral("SELECT TITLE FROM tblreport WHERE ID = 9201")), QStringLiteral("O'B\\x Tổng hợp"));
    const QString stored = text(QStringLiteral("SELECT FILE FROM tblreport WHERE ID = 9201"));
    EXPECT_EQ(stored, QStringLiteral("reports\\\\O'Brien\\\\tổng hợp.fr3"));
    EXPECT_EQ(text(QStringLiteral("SELECT DIRECTOR FROM tblreportoptions WHERE ID = 1")), QStringLiteral("Giám đốc O'B"));
    // Saving the stored form again keeps it: the path does not grow.
    o.ebtReportFile->setText(stored);
    o.cmdSaveClick();
    EXPECT_EQ(text(QStringLiteral("SELECT FILE FROM tblreport WHERE ID = 9201")), stored);
    EXPECT_EQ(GetReportFilePath(stored), SessionInfo[ProgramFolder].toString() + QStringLiteral("reports\\O'Brien\\tổng hợp.fr3"));

    // A picked template is stored below the program's folder, with backslashes.
    o.PickReportFile = [](QWidget *) { return SessionInfo[ProgramFolder].toString() + QStringLiteral("reports/Thẻ kho.fr3"); };
    o.ebtReportFileClickBtn();
    EXPECT_EQ(o.ebtReportFile->text(), QStringLiteral("reports\\\\Thẻ kho.fr3"));
}

// Texts typed with percent signs, which a chain of argument fills would read as places to fill:
// the signatures and a variant's name are stored as typed, and the statement reaches its row.
TEST_F(ReportVariants, TextsWithPercentSignsAreStoredAsTyped)
{
    Exec(QStringLiteral("INSERT INTO tblreportinfo (ID, NAME) VALUES (9301, 'Ký');"
                        "UPDATE tblreport SET REPORTINFO_ID = 9301 WHERE ID = 9201"));
    auto dialog = open(151);
    dialog->show();
    TfrmCustomReportOptions &o = *dialog->OptionForm();
    ASSERT_EQ(o.ReportID(), 9201);
    const QString typed[] = {QStringLiteral("Giám đốc 100%1"), QStringLiteral("%2 %5"), QStringLiteral("Kế toán %"),
                             QStringLiteral("%9%99")};
    for (int i = 0; i < 4; ++i)
        o.edtRIGHT[size_t(i)]->setText(typed[i]);
    o.cmdSaveClick();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(QStringLiteral("SELECT RIGHT%1 FROM tblreportinfo WHERE ID = 9301").arg(i + 1)), typed[i]) << i;
    runner.then([](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("Bản 100%1"));
        d.accept();
    });
    o.cmdEditClick();
    EXPECT_EQ(text(QStringLiteral("SELECT NAME FROM tblreport WHERE ID = 9201")), QStringLiteral("Bản 100%1"));
}

// --- the pickers offer only the working company's ----------------------------------------------

TEST_F(ReportDialog, OrderContractAndNamePickersKeepToTheCompany)
{
    Exec(QStringLiteral(
        "SET @st = (SELECT MIN(ID) FROM tblscreentype);"
        "INSERT INTO tblorderheader (ID, CODE, NAME, SCREENTYPE_ID) VALUES (9301, 'LX01', 'Lệnh của ta', @st),"
        " (9302, 'LX02', 'Lệnh công ty khác', @st), (9303, 'LX03', 'Lệnh chưa dùng', @st);"
        "INSERT INTO tblcontract (ID, CODE, NAME) VALUES (9311, 'HD01', 'Hợp đồng của ta'), (9312, 'HD02', 'Hợp đồng khác');"
        "INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, ORDERHEADER_ID, CONTRACT_ID, S_P_PERSON) VALUES"
        " (9321, 'PX01', 1, 1, 9301, 9311, 'Chị Hoa'), (9322, 'PX02', 2, 1, 9302, 9312, 'Anh Tư')"));
    auto dialog = open(106);
    TfrmFilterBuilder &f = *dialog->FilterForm();
    auto ids = [](const QString &ASQL, int AColumn) {
        std::unique_ptr<TQorQuery> rows;
        Cnn().Execute(ASQL, nullptr, &rows);
        QStringList seen;
        for (; rows && !rows->Eof(); rows->Next())
            seen << rows->Fields(AColumn).AsString();
        return seen.join(u',');
    };
    EXPECT_EQ(ids(f.ebtORDERHEADER_ID->SQLLookup()->SQL(), 0), QStringLiteral("9301"));
    EXPECT_EQ(ids(f.ebtCONTRACT_ID->SQLLookup()->SQL(), 0), QStringLiteral("9311"));
    EXPECT_EQ(ids(f.ebtS_P_PERSON->SQLLookup()->SQL(), 1), QStringLiteral("Chị Hoa"));
}

} // namespace
} // namespace qortest
