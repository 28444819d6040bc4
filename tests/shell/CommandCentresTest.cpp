// The command centres on the main window over a company database: the header of the working
// company, the buttons and menu items that open their commands (by record or by number), the
// centres outliving "close all", and the contract centre's reports from a management workbook.
#include "MainWindowFixture.h"

#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Workbook.h"
#include "shell/QorCommandCentres.h"
#include "shell/QorReportWorkbook.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSpreadsheetOpener.h"
#include "support/MacroWorkbook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

using namespace shelltest;

namespace {

// A management workbook as a spreadsheet program saves one: sheets "Data", "BC_TIEN" and
// "BC_HDGK" (titles in B6), a macro project, and, withViews, the workbook's view on its first
// sheet and each sheet's own view, the first one selected.
QMap<QByteArray, QByteArray> ReportWorkbookParts(bool AWithViews)
{
    // Shared by the workbook part and the sheet parts. The expectations compare whole parts byte
    // for byte, so the text built here must stay identical from one call to the next.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    QMap<QByteArray, QByteArray> parts = qortest::MacroWorkbookParts();
    // The closing tag is swapped for the two new entries plus the same closing tag, which appends
    // them inside the root element. If the base part did not contain this exact tag, replace would
    // change nothing and report nothing.
    parts["[Content_Types].xml"].replace("</Types>", "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
                                         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                                         "<Override PartName=\"/xl/worksheets/sheet3.xml\" "
                                         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>");
    // The ids rId4 and rId5 are the join to the r:id attributes in xl/workbook.xml below; a change
    // on one side has to be made on the other.
    parts["xl/_rels/workbook.xml.rels"].replace("</Relationships>",
                                                "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                                "relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                                                "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                                "relationships/worksheet\" Target=\"worksheets/sheet3.xml\"/></Relationships>");
    // This part is replaced whole, not patched. The order of the sheet elements gives the tab
    // numbers the tests count from zero: Data is 0, BC_TIEN is 1 and BC_HDGK is 2.
    parts["xl/workbook.xml"] =
        head + "<workbook " + main + "><workbookPr codeName=\"ThisWorkbook\"/>"
        + (AWithViews ? "<bookViews><workbookView xWindow=\"0\" yWindow=\"0\" windowWidth=\"16000\" windowHeight=\"9000\" "
                        "activeTab=\"0\"/></bookViews>" : "")
        + "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"BC_TIEN\" sheetId=\"2\" r:id=\"rId4\"/>"
          "<sheet name=\"BC_HDGK\" sheetId=\"3\" r:id=\"rId5\"/></sheets><calcPr calcId=\"191029\"/></workbook>";
    // The title is an inline string in B6, so no shared string table has to be kept in step. AView
    // is dropped when AWithViews is false, so callers can pass it regardless.
    const auto sheet = [&](const QByteArray &AView, const QByteArray &ATitle) {
        return head + "<worksheet " + main + "><dimension ref=\"B6\"/>" + (AWithViews ? AView : QByteArray())
               + "<sheetData><row r=\"6\"><c r=\"B6\" t=\"inlineStr\"><is><t>" + ATitle + "</t></is></c></row></sheetData></worksheet>";
    };
    // This view has a child element, so its sheetView tag is an open one, while the other two
    // sheets have self-closing tags. That gives the report test both forms to see edited. The
    // titles are UTF-8 bytes in hex escapes: an escape runs on through every hex digit after it,
    // so a letter from a to f must not follow one directly.
    parts["xl/worksheets/sheet1.xml"] =
        sheet("<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"B2\" sqref=\"B2\"/>"
              "</sheetView></sheetViews>", "S\xe1\xbb\x91 li\xe1\xbb\x87u");
    parts["xl/worksheets/sheet2.xml"] = sheet("<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>", "Thu chi");
    parts["xl/worksheets/sheet3.xml"] = sheet("<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>", "H\xc4\x90 giao kho\xc3\xa1n");
    return parts;
}

// Turns the byte array keys into QString so that a map built here can be compared directly with
// what PackageParts reads back from disk. The contents are carried over unchanged.
QMap<QString, QByteArray> ByPartName(const QMap<QByteArray, QByteArray> &AParts)
{
    QMap<QString, QByteArray> named;
    for (auto it = AParts.cbegin(); it != AParts.cend(); ++it)
        named.insert(QString::fromUtf8(it.key()), *it);
    return named;
}

// Runs the main window with two recorders in place: commands land in opened and document paths in
// documents. Commands 5001 to 5003 still build real centres, so a test can press a centre's
// buttons and then check what it asked for.
class CommandCentresTest : public MainWindowFixture
{
public:
    // This static hides the one of the base class, which therefore has to be called by name. It
    // goes first, as the update below needs the company database.
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        RegisterCommandCentres();
        // The header test compares its labels with these exact values. Row 1 is the company SetUp
        // makes current.
        Exec(QStringLiteral(
            "UPDATE tblcompany SET NAME = 'Công ty TNHH Hòa Bình', ADDRESS = '12 Lê Lợi, Quận 1, TP. Hồ Chí Minh',"
            " WEB = 'hoabinh.vn', EMAIL = 'lienhe@hoabinh.vn', TEL1 = '028 3822 1234', FAX = '028 3822 5678'"
            " WHERE ID = 1"));
    }

protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Settings file and program folder both lie in the temporary folder. Tests store a bare
        // workbook name in the settings and expect the full path inside this folder to be opened.
        SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
        SessionInfo[ProgramFolder] = folder.path() + QStringLiteral("/");
        CurrentCompanyID = 1;
        // The centres are made as the program makes them; every other command is recorded.
        SetCommandDispatcher([this](QWidget *, const TQorCommandInfo &AInfo, const TProcBeforeShowForm &,
                                    QWidget *&AForm) {
            // Recorded before the lookup, so opening a centre leaves an entry as well; openCentre
            // clears the list for that reason.
            opened << AInfo;
            static const QHash<int, QString> centres{{5001, QStringLiteral("TfrmCenter")},
                                                     {5002, QStringLiteral("TfrmCenterSales")},
                                                     {5003, QStringLiteral("TfrmCenterDAXD")}};
            // Any other command stops here with AForm untouched: it has been recorded, but no form
            // is made for it.
            if (!centres.contains(AInfo.COMMAND_ID))
                return false;
            TfrmQorForm *form = CreateForm(FindFormClass(centres[AInfo.COMMAND_ID]), main.get());
            TQorCardDetails details;
            details.CommandInfo = AInfo;
            form->construct(main.get(), details, cnn.get());
            AForm = form;
            return true;
        });
        // The opener notes the path instead of starting a spreadsheet program. SetDocumentOpener
        // hands back the one it replaces, which TearDown needs.
        previousOpener = SetDocumentOpener([this](const QString &APath) {
            documents << APath;
            return true;
        });
    }
    void TearDown() override
    {
        // The recording opener holds a pointer to this fixture object, so it has to be taken out
        // before the object goes.
        SetDocumentOpener(previousOpener);
        CurrentCompanyID = 0;
        MainWindowFixture::TearDown();
    }

    // Opens a centre through the main window's DoCommand, and so through the dispatcher set in
    // SetUp. The result is null when no form was made or when it is not a T, hence the assertion
    // after each call.
    template <class T>
    T *openCentre(int ACommandID)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommandID;
        info.COMMANDTYPE_ID = TfrmCommandCentre::kCentreCommandType;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        opened.clear();
        return qobject_cast<T *>(form);
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder and empty lists.
    QTemporaryDir folder;
    QList<TQorCommandInfo> opened;
    QStringList documents;
    TDocumentOpener previousOpener;
};

TEST_F(CommandCentresTest, TheSalesCentreShowsTheCompanyAndOutlivesCloseAll)
{
    signInAdministrator();
    main->resize(1200, 760);
    main->show();
    auto *sales = openCentre<TfrmCenterSales>(5002);
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->windowTitle(), QStringLiteral("NGHIỆP VỤ BÁN HÀNG"));
    EXPECT_TRUE(sales->IsCenterForm);
    EXPECT_EQ(sales->lblCty->text(), QStringLiteral("Công ty TNHH Hòa Bình"));
    EXPECT_EQ(sales->lblDiaChi->text(), QStringLiteral("12 Lê Lợi, Quận 1, TP. Hồ Chí Minh"));
    EXPECT_EQ(sales->lblLienLac->text(), QStringLiteral("Website: hoabinh.vn        Email: lienhe@hoabinh.vn"));
    EXPECT_EQ(sales->lblLienlac2->text(),
              QStringLiteral("Phone: 028 3822 1234                  Fax: 028 3822 5678"));
    // A second centre is opened so that CloseQuery is checked on both kinds that refuse to close;
    // the contract centre, which agrees, has its check in a later test.
    auto *project = openCentre<TfrmCenter>(5001);
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->CloseQuery()) << "the project centre stays for the session";
    EXPECT_FALSE(sales->CloseQuery());

    main->CloseChildForms();
    QApplication::processEvents();
    EXPECT_TRUE(main->FindTabForm(5002)) << "close all spares the centres";

    // The picture panel is centred, 50 and 100 pixels further up and left for the sales centre.
    main->TabSet()->setCurrentIndex(main->FindTabIndex(5002));
    QApplication::processEvents();
    // The 50 is taken off before halving, so the panel sits 25 pixels left of the true centre: a
    // form 1000 wide with a panel 400 wide gives 275, not 300. In the same way the 100 below moves
    // it up by 50.
    EXPECT_EQ(sales->pnPic->x(), (sales->width() - sales->pnPic->width() - 50) / 2);
    EXPECT_EQ(sales->pnPic->y(), (sales->height() - sales->pnPic->height() - 100) / 2);
    const QDir shots(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Creates the screenshots folder itself, and succeeds as well when it is already there.
    ASSERT_TRUE(shots.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(main->grab().save(shots.filePath(QStringLiteral("command-centre-sales.png"))));
    main->CloseTabForms(false);
}

TEST_F(CommandCentresTest, SigningInOpensTheCentresCheckedInTheViewMenu)
{
    signInAdministrator();
    // No centre is opened by the test itself, so the two forms found below come from this call, by
    // way of the dispatcher.
    main->DoCreateMenus();
    // The sales and contract centres are checked by default, the project centre is not.
    EXPECT_TRUE(qobject_cast<TfrmCenterSales *>(main->FindTabForm(5002)));
    EXPECT_TRUE(qobject_cast<TfrmCenterDAXD *>(main->FindTabForm(5003)));
    EXPECT_FALSE(main->FindTabForm(5001));
    main->CloseTabForms(false);
}

// Relies on the database having no company 999. Both forms are stand-alone ones filled by
// ChangeCompany; only the administrator flag differs between the two halves.
TEST_F(CommandCentresTest, AnUnknownCompanyShowsTheFirstCompanyToAnAdministratorOnly)
{
    signInAdministrator();
    TfrmCenterSales admin;
    ASSERT_TRUE(admin.ChangeCompany(cnn.get(), 999));
    EXPECT_FALSE(admin.lblCty->text().isEmpty());

    UserDetails.IsAdmin = false;
    TfrmCenterSales clerk;
    // The result is not checked here, just the header staying empty.
    clerk.ChangeCompany(cnn.get(), 999);
    EXPECT_TRUE(clerk.lblCty->text().isEmpty());
}

TEST_F(CommandCentresTest, ButtonsAndMenuItemsOpenTheirCommands)
{
    signInAdministrator();
    auto *sales = openCentre<TfrmCenterSales>(5002);
    ASSERT_TRUE(sales);
    // By record: the number, image 4, and the centres' type only where the command opens without a
    // rights check (the charts and sales analyses).
    const struct
    {
        const char *item;
        int command;
        int type;
    } records[] = {{"cmdItems", 12, 0},           {"cmdWholeSale", 45, 0},          {"cmdPayment", 46, 0},
                   {"cmdReportSumPayable", 175, 0}, {"mnSalesItemsChart", 249, 5000}, {"mnSalesTotalByJobs", 253, 5000},
                   {"mnLedger", 81, 0},           {"mnProfit", 89, 0}};
    // Running the items by name covers the mapping from item to command without needing a visible
    // button or menu. The list is cleared on each pass, and the size is asserted before opened[0]
    // is read.
    for (const auto &r : records) {
        opened.clear();
        sales->RunItem(QString::fromLatin1(r.item));
        ASSERT_EQ(opened.size(), 1) << r.item;
        EXPECT_EQ(opened[0].COMMAND_ID, r.command) << r.item;
        EXPECT_EQ(opened[0].COMMANDTYPE_ID, r.type) << r.item;
        EXPECT_EQ(opened[0].IMAGELIST_INDEX, 4) << r.item;
    }
    // "Thu nợ" clicked: the customer pays against its invoices, not a plain receipt.
    auto *debts = sales->findChild<QAbstractButton *>(QStringLiteral("cmdPayment"));
    ASSERT_NE(debts, nullptr);
    EXPECT_EQ(debts->text(), QStringLiteral("Thu nợ"));
    opened.clear();
    // A real click, so the connection from the button to its command is covered too, which RunItem
    // alone would not show.
    QTest::mouseClick(debts, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].COMMAND_ID, 46);
    // By number: through the panel rows of the user's groups.
    opened.clear();
    sales->RunItem(QStringLiteral("mnNXTDetails"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].COMMAND_ID, 102);

    // A user whose groups have no panel row of the command: nothing opens, and he is told why,
    // from a menu item as from a button he clicks.
    UserDetails.GroupIDs = {987654};
    const QString refused = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                           "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");
    opened.clear();
    sink.clear();
    sales->RunItem(QStringLiteral("mnNXTTotal"));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, refused);
    // The contract centre still opens for this user without rights: openCentre passes the centres'
    // own command type, and the refusal concerns the commands inside.
    auto *contract = openCentre<TfrmCenterDAXD>(5003);
    ASSERT_TRUE(contract);
    auto *customers = contract->findChild<QAbstractButton *>(QStringLiteral("btnDMKH"));
    ASSERT_NE(customers, nullptr);
    // Drops the earlier refusal, so that the count of one below belongs to the click.
    sink.clear();
    QTest::mouseClick(customers, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, refused);
    main->CloseTabForms(false);
}

TEST_F(CommandCentresTest, TheContractCentreListsTheWorkbooksReportSheetsOnce)
{
    signInAdministrator();
    // Four sheets for four cases: BC_A has a title in B6 (row 6, column 2), Data lacks the prefix,
    // bc_b has the prefix in lower case and no title, and XBC_C has BC_ only in the middle. The
    // first and third are to be listed, the third under its sheet name.
    office::Workbook book;
    book.addSheet(QStringLiteral("BC_A"))->setValue(6, 2, QStringLiteral("Báo cáo thu chi theo dự án"));
    book.addSheet(QStringLiteral("Data"))->setValue(1, 1, QStringLiteral("số liệu"));
    book.addSheet(QStringLiteral("bc_b"))->setValue(1, 1, QStringLiteral("không có tiêu đề"));
    book.addSheet(QStringLiteral("XBC_C"))->setValue(6, 2, QStringLiteral("không phải báo cáo"));
    const QString path = folder.filePath(QStringLiteral("Quản trị.xlsm"));
    book.Save(path);
    TIniFile(SessionInfo[SettingsFilePath].toString())
        .WriteString(QStringLiteral("EXCEPREPORT"), QStringLiteral("Kovap"), QStringLiteral("Quản trị.xlsm"));

    auto *contract = openCentre<TfrmCenterDAXD>(5003);
    ASSERT_TRUE(contract);
    // The signal is emitted by hand because the menu fills itself on it; this way no popup has to
    // be shown.
    emit contract->PopupMenu1->aboutToShow();
    QStringList captions;
    for (QAction *a : contract->PopupMenu1->actions())
        captions << a->text();
    // The empty string is the separator between the help item and the reports. The reports follow
    // in the workbook's sheet order.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Hướng dẫn hiển thị menu"), QString(),
                                     QStringLiteral("Báo cáo thu chi theo dự án"), QStringLiteral("bc_b")}));
    emit contract->PopupMenu1->aboutToShow();
    EXPECT_EQ(contract->PopupMenu1->actions().size(), 4) << "built once";

    // Action 3 is bc_b, after the help item, the separator and BC_A. The button then asks for
    // BC_TIEN, a sheet this workbook lacks, and the workbook is opened all the same, which gives
    // the second path.
    contract->PopupMenu1->actions().at(3)->trigger();
    contract->RunItem(QStringLiteral("cmdBC_TIEN"));
    EXPECT_EQ(documents, (QStringList{path, path}));

    // The catalogs of the module go by number.
    opened.clear();
    contract->RunItem(QStringLiteral("btnDMHD"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].COMMAND_ID, 239);
    EXPECT_TRUE(contract->CloseQuery()) << "the contract centre may be closed";
    main->CloseTabForms(false);
}

// Each step runs a report and compares all parts of the saved file with a map edited by hand. The
// comparison is by bytes, so even the order of attributes matters.
TEST_F(CommandCentresTest, AReportOpensOnItsSheetWithNothingElseOfTheWorkbookChanged)
{
    signInAdministrator();
    const QString path = folder.filePath(QStringLiteral("Quản trị.xlsm"));
    TIniFile(SessionInfo[SettingsFilePath].toString())
        .WriteString(QStringLiteral("EXCEPREPORT"), QStringLiteral("Kovap"), QStringLiteral("Quản trị.xlsm"));
    auto *contract = openCentre<TfrmCenterDAXD>(5003);
    ASSERT_TRUE(contract);
    // The centre was opened before the workbook existed. Clearing the messages here makes the
    // final check cover just the report runs.
    sink.clear();
    const QByteArray selectedFirst = "<sheetView tabSelected=\"1\" workbookViewId=\"0\">";
    const QByteArray unselectedFirst = "<sheetView workbookViewId=\"0\">";
    const QByteArray plain = "<sheetView workbookViewId=\"0\"/>";
    // In a view that already exists the new attribute comes last; in the view added to a sheet
    // without one, further down, it comes first.
    const QByteArray selected = "<sheetView workbookViewId=\"0\" tabSelected=\"1\"/>";

    // With views: the active tab moves to the report (BC_HDGK is the third sheet, tab 2) and the
    // first sheet's view is no longer selected; every other part keeps its bytes.
    const QMap<QByteArray, QByteArray> withViews = ReportWorkbookParts(true);
    qortest::WritePackage(path, withViews);
    contract->RunItem(QStringLiteral("cmdBC_HDGK"));
    // A copy, so withViews keeps the original bytes and can serve as the starting point again for
    // the next step.
    QMap<QByteArray, QByteArray> expected = withViews;
    expected["xl/workbook.xml"].replace("activeTab=\"0\"", "activeTab=\"2\"");
    expected["xl/worksheets/sheet1.xml"].replace(selectedFirst, unselectedFirst);
    expected["xl/worksheets/sheet3.xml"].replace(plain, selected);
    EXPECT_EQ(qortest::PackageParts(path), ByPartName(expected));

    // From the menu, by the sheet's number: BC_TIEN, the second sheet (tab 1), the only one selected.
    emit contract->PopupMenu1->aboutToShow();
    ASSERT_EQ(contract->PopupMenu1->actions().size(), 4);
    EXPECT_EQ(contract->PopupMenu1->actions().at(2)->text(), QStringLiteral("Thu chi"));
    // The file still has BC_HDGK selected from the step before, while the expectation starts again
    // from the original parts. It therefore also proves that deselecting the third sheet gives
    // back its original bytes.
    contract->PopupMenu1->actions().at(2)->trigger();
    expected = withViews;
    expected["xl/workbook.xml"].replace("activeTab=\"0\"", "activeTab=\"1\"");
    expected["xl/worksheets/sheet1.xml"].replace(selectedFirst, unselectedFirst);
    expected["xl/worksheets/sheet2.xml"].replace(plain, selected);
    EXPECT_EQ(qortest::PackageParts(path), ByPartName(expected));

    // A report the workbook does not hold opens the workbook as it is.
    contract->RunItem(QStringLiteral("cmdBC_Kovap"));
    EXPECT_EQ(qortest::PackageParts(path), ByPartName(expected));

    // Without views: the workbook gains its view before its sheets, the report's sheet a view
    // before its cells.
    const QMap<QByteArray, QByteArray> withoutViews = ReportWorkbookParts(false);
    // Writes the package afresh, which discards the edits of the earlier steps.
    qortest::WritePackage(path, withoutViews);
    contract->RunItem(QStringLiteral("cmdBC_TIEN"));
    expected = withoutViews;
    // No edit is expected in the first sheet this time: it has no view, so there is no selection
    // to take away.
    expected["xl/workbook.xml"].replace("<sheets>", "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>");
    expected["xl/worksheets/sheet2.xml"].replace("<sheetData>", "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews><sheetData>");
    EXPECT_EQ(qortest::PackageParts(path), ByPartName(expected));

    // One path for each of the four runs, the one with the unknown report included; that run shows
    // no message either.
    EXPECT_EQ(documents, QStringList(4, path));
    EXPECT_TRUE(sink.shown().isEmpty());
    main->CloseTabForms(false);
}

// Neither a settings entry nor a workbook is written here, so the message has to name the default
// file in the temporary folder, with the separators of the platform, and nothing may be opened.
TEST_F(CommandCentresTest, AMissingWorkbookIsNamedWithItsPath)
{
    signInAdministrator();
    auto *contract = openCentre<TfrmCenterDAXD>(5003);
    ASSERT_TRUE(contract);
    sink.clear();
    contract->RunItem(QStringLiteral("cmdBC_HDGK"));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Không tìm thấy file Excel báo cáo \"%1\".")
                                    .arg(QDir::toNativeSeparators(folder.filePath(TQorReportWorkbook::DefaultFileName()))));
    EXPECT_TRUE(documents.isEmpty());
    main->CloseTabForms(false);
}

} // namespace
