// The pick list of partners over a company database made from the template: the tab follows the
// kind it is opened with, the columns are the list's own, a tab switch moves the list (and the
// lookup that opened it) to the other kind, and a partner picker opens it through the launcher.
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorFormRegistry.h"
#include "platform/ui/MessageSink.h"
#include "reports/forms/QorCardListObjects.h"
#include "shell/QorListLaunchers.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// Opens the partner pick list on a real company database and checks its tabs, rows, columns and
// launcher. The database, its connection and the partner rows are made once for the suite, while
// the signed-in user and current company, both globals, are set before each test and restored
// after it. Most tests build a list with open and read its rows back with names. A recording
// message sink is active throughout, so messages are captured for a test to inspect.
class CardListObjectsTest : public qortest::DatabaseFixture
{
public:
    // The order matters: the base fixture supplies the parameters the connection is opened with,
    // the template creates the tables, and only then can partners be inserted. The form class is
    // registered here once for the launcher test.
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        Cnn() = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*Cnn());
        RegisterCardListObjects();
        // Partners of company 1, and one of another company that the lists leave out.
        Exec(QStringLiteral(
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, COMPANY_ID) VALUES"
            " (8101, 'KH01', 'Công ty Hòa Bình', 0, 1), (8102, 'KH02', 'Cửa hàng O''Brien', 0, 1),"
            " (8103, 'KH03', 'Khách của công ty khác', 0, 2);"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, COMPANY_ID) VALUES"
            " (8201, 'NCC01', 'Nhà máy Thép Việt', 0, 1);"
            "INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME, COMPANY_ID) VALUES"
            " (8301, 'NV01', 'Trần Thị', 'Lan', 1), (8302, 'NV02', 'Lê Văn', 'Minh', 1), (8303, 'NV03', 'Phạm', 'Đức', 1)"));
    }
    // The connection is closed before the base fixture takes down what it was opened on.
    static void TearDownTestSuite()
    {
        Cnn().reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    // Starts from a default user record, so nothing set by an earlier test carries over, then
    // signs in an administrator of company 1, whose partners the tests expect.
    void SetUp() override
    {
        saved = UserDetails;
        savedCompany = CurrentCompanyID;
        CurrentCompanyID = 1;
        UserDetails = TQorUserDetails();
        UserDetails.UserID = 1;
        UserDetails.UserName = QStringLiteral("admin");
        UserDetails.IsAdmin = true;
    }
    void TearDown() override
    {
        UserDetails = saved;
        CurrentCompanyID = savedCompany;
    }

    // Returns a reference to the owning pointer, so the suite setup can fill it and the teardown
    // can empty it. The static inside is shared by all tests of the suite.
    static std::unique_ptr<TQorConnection> &Cnn()
    {
        static std::unique_ptr<TQorConnection> connection;
        return connection;
    }

    // The owner is what links a list to a lookup: a test passes the lookup here to have tab
    // switches move it, and leaves it null for a list that stands alone. Pending events are
    // processed before the list is handed back.
    static std::unique_ptr<TfrmCardListObjects> open(TQorCardType AKind, QObject *AOwner = nullptr)
    {
        TQorCardDetails d;
        d.CardType = AKind;
        auto list = std::make_unique<TfrmCardListObjects>();
        list->construct(AOwner, d, Cnn().get());
        QApplication::processEvents();
        return list;
    }

    // Finds the column by its field name, so the column order does not matter, and skips the fixed
    // heading rows. The result is sorted, which means expected lists must be written in sorted
    // order as well.
    static QStringList names(const TfrmCoreCardList &AList)
    {
        QStringList shown;
        const int col = AList.grd->ColOfField(QStringLiteral("NAME"));
        for (int row = AList.grd->FixedRows(); row < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++row)
            shown << AList.grd->Cells(col, row);
        shown.sort();
        return shown;
    }

    TQorUserDetails saved;
    int savedCompany = 0;
    ui::RecordingMessageSink sink;
    // Declared after the sink it refers to, so it is destroyed first and never points at a dead
    // sink.
    ui::ScopedMessageSink sinkInUse{sink};
};

TEST_F(CardListObjectsTest, OpensOnTheTabOfItsKindWithThatKindsRows)
{
    struct Case
    {
        TQorCardType kind;
        int tab;
        // Employee names are shown as LASTNAME followed by NAME: "Trần Thị" and "Lan" become "Trần
        // Thị Lan".
        QStringList rows;
    } cases[] = {
        {ctEmployee, 2, {QStringLiteral("Lê Văn Minh"), QStringLiteral("Phạm Đức"), QStringLiteral("Trần Thị Lan")}},
        {ctSupplier, 1, {QStringLiteral("Nhà máy Thép Việt")}},
        // No kind at all is a customer.
        {ctUnknown, 0, {QStringLiteral("Công ty Hòa Bình"), QStringLiteral("Cửa hàng O'Brien")}},
    };
    for (const Case &c : cases) {
        auto list = open(c.kind);
        EXPECT_EQ(list->tab->currentIndex(), c.tab) << c.kind;
        EXPECT_EQ(names(*list), c.rows) << c.kind;
        EXPECT_EQ(list->windowTitle(), CardListCaptions[c.kind == ctUnknown ? ctCustomer : c.kind].toString());
    }
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

TEST_F(CardListObjectsTest, ShowsNameCodeAndGroupAndHidesTheBalance)
{
    auto list = open(ctCustomer);
    EXPECT_EQ(list->ColCaptions[2], QStringLiteral("TÊN"));
    EXPECT_EQ(list->ColCaptions[3], QStringLiteral("MÃ"));
    EXPECT_EQ(list->ColCaptions[4], QStringLiteral("SỐ DƯ"));
    EXPECT_EQ(list->ColAlignments[3], Qt::AlignHCenter);
    EXPECT_EQ(list->ColAlignments[4], Qt::AlignRight);
    // A width of 0 hides the column while its caption and alignment stay set, so the columns after
    // it keep their indexes.
    EXPECT_EQ(list->grd->ColWidth(4), 0) << "the balance is read but not shown";
    EXPECT_GT(list->grd->ColWidth(2), 0);

    list->resize(720, 420);
    list->show();
    QApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(list->grab().save(folder.filePath(QStringLiteral("partner-pick-list.png"))));
}

TEST_F(CardListObjectsTest, ATabSwitchWithoutALookupOnlyChangesTheListsDetails)
{
    auto list = open(ctCustomer);
    list->tab->setCurrentIndex(2);
    EXPECT_EQ(list->CardDetails().CardType, ctEmployee);
    // The new kind's query is already in the details, though the grid has not run it yet.
    EXPECT_TRUE(list->CardDetails().SQL.contains(QStringLiteral("tblemployee"), Qt::CaseInsensitive))
        << list->CardDetails().SQL.toStdString();
    // The rows follow at the next refresh.
    EXPECT_EQ(names(*list).size(), 2);
    // Before this the grid still holds the two customers of company 1; afterwards it holds the
    // three employees.
    list->RefreshQuery();
    EXPECT_EQ(names(*list).size(), 3);
}

TEST_F(CardListObjectsTest, ATabSwitchMovesTheLookupThatOpenedTheListToTheOtherKind)
{
    // The host is declared before the lookup and the lookup before the list, so each outlives what
    // is built on it.
    QWidget host;
    TQorSQLLookup lookup(nullptr, &host);
    lookup.SetCardType(ctCustomer);
    auto list = open(ctCustomer, &lookup);
    list->tab->setCurrentIndex(1);
    EXPECT_EQ(lookup.CardType(), ctSupplier);
    // With a lookup as owner the rows change along with the tab, and no RefreshQuery is needed.
    EXPECT_EQ(names(*list), QStringList{QStringLiteral("Nhà máy Thép Việt")});
}

TEST_F(CardListObjectsTest, APartnerPickerOpensThePickListOtherPickersTheirKindsList)
{
    EXPECT_EQ(PartnerPickListClass(ctCustomer), &TfrmCardListObjects::staticMetaObject);
    EXPECT_EQ(PartnerPickListClass(ctSupplier), &TfrmCardListObjects::staticMetaObject);
    EXPECT_EQ(PartnerPickListClass(ctEmployee), &TfrmCardListObjects::staticMetaObject);
    EXPECT_EQ(PartnerPickListClass(ctInventory), nullptr);

    TQorCustomCardListForm launcher;
    launcher.Connection = Cnn().get();
    SetupListLauncher(launcher, true);
    TQorCardDetails d;
    d.CardType = ctSupplier;
    // The kind reaches the launcher through these parameters, so they are given before the form
    // class is asked for.
    launcher.GetParams(static_cast<QObject *>(nullptr), d, Cnn().get());
    TQorFormClass chosen = nullptr;
    launcher.OnGetFormClass(nullptr, chosen);
    EXPECT_EQ(chosen, &TfrmCardListObjects::staticMetaObject);

    // The main window's lists of partners stay the lists of their kind.
    TQorCustomCardListForm main;
    main.Connection = Cnn().get();
    SetupListLauncher(main, false);
    main.GetParams(static_cast<QObject *>(nullptr), d, Cnn().get());
    // Cleared so that the answer of the first launcher cannot be mistaken for that of the second.
    chosen = nullptr;
    main.OnGetFormClass(nullptr, chosen);
    EXPECT_NE(chosen, &TfrmCardListObjects::staticMetaObject);
}

} // namespace
