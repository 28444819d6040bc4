// The construction-contract module's one list over a company database made from the template:
// each command shows its own table whatever card type the dispatcher gave, only the rows of the
// user's companies, the contract figures with the appendices, the totals, the date range and its
// settings, the status colours and the approval menu.
#include "catalogs/CatalogFixture.h"

#include "catalogs/contract-module/QorListKovap.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "platform/ini/IniFile.h"
#include "shell/QorCardFormClasses.h"
#include "util/QorMoneyFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

using catalogtest::CatalogFixture;

namespace {

class ContractModuleListsTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        RegisterContractModuleLists();
        // One row of the working company and one of another company in each catalog.
        for (const char *table : {"dmcbnv", "dmda", "dmnv", "dmhh", "dmct", "dmkh", "dmnb", "dmkm"}) {
            const QString code = QStringLiteral("MA_%1").arg(QString::fromLatin1(table).toUpper());
            const QString column = codeColumn(table);
            Exec(QStringLiteral("INSERT INTO %1 (%2, COMPANY_ID) VALUES ('%3', 1), ('%3-K2', 2)")
                     .arg(QString::fromLatin1(table), column, code));
        }
        // Contract HĐ-01 of value 100 with appendices of 20 and 30; HĐ-02 without a status; HĐ-03
        // of another period; HĐ-04 outside the range; HĐ-05 of another company.
        Exec(QStringLiteral(
            "INSERT INTO dmhd (ID, HOP_DONG, TEN_HD, NGAY_KY, GT_HD, STATUS_ID, COMPANY_ID, PERIOD_ID) VALUES"
            " (1, 'HĐ-01', 'Cầu Rạch Miễu', '2026-03-10 09:00:00', 100, 1, 1, 1),"
            " (2, 'HĐ-02', 'Không trạng thái', '2026-03-11', 500, NULL, 1, 1),"
            " (3, 'HĐ-03', 'Kỳ khác', '2026-04-02', 40, 4, 1, 7),"
            " (4, 'HĐ-04', 'Ngoài khoảng', '2025-12-31', 60, 2, 1, 1),"
            " (5, 'HĐ-05', 'Công ty khác', '2026-03-12', 70, 2, 2, 1),"
            " (6, 'HĐ-06', 'Đã ký', '2026-05-31 17:45:00', 10, 2, 1, 1),"
            " (7, 'HĐ-07', 'Trạng thái lạ', '2026-03-15', 1000, 99, 1, 1);"
            "INSERT INTO dmpl (HOP_DONG, TEN_PL, GT_PL, COMPANY_ID) VALUES"
            " ('HĐ-01', 'PL 1', 20, 1), ('HĐ-01', 'PL 2', 30, 1), ('HĐ-05', 'PL K2', 5, 2);"
            "INSERT INTO `data` (ID, SO_CT, NGAY, DIEN_GIAI, SO_TIEN, STATUS_ID, COMPANY_ID, PERIOD_ID) VALUES"
            " (1, 'NV01', '2026-03-01', 'Dòng 1', 1000, 1, 1, 1),"
            " (2, 'NV02', '2026-03-02', 'Dòng 2', 2000, NULL, 1, 3),"
            " (3, 'NV03', '2026-03-03', 'Dòng 3', 4000, 2, 1, 1),"
            " (4, 'NV04', '2026-05-31 15:30:00', 'Cuối ngày', 8000, 1, 1, 1),"
            " (5, 'NV05', '2026-06-01', 'Sau khoảng', 16000, 1, 1, 1),"
            " (6, 'NV06', '2026-03-05', 'Công ty khác', 32000, 1, 2, 1)"));
    }

protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        savedCompanies = UserCompanyIDList;
        UserCompanyIDList = QStringLiteral("1");
        TfrmListKovap::SetFirstOpen(false);
    }
    void TearDown() override
    {
        UserCompanyIDList = savedCompanies;
        CatalogFixture::TearDown();
    }

    static QString codeColumn(const char *ATable)
    {
        static const QHash<QString, QString> codes{
            {"dmcbnv", "MA_CBNV"}, {"dmda", "MA_DA"},   {"dmnv", "MA_NV"},   {"dmhh", "MA_VLSPHH"},
            {"dmct", "MA_CT"},     {"dmkh", "MA_KH"},   {"dmnb", "MA_NCC"},  {"dmkm", "MA_KM"}};
        return codes.value(QString::fromLatin1(ATable));
    }

    // The list as the dispatcher opens it: the command, and a card type of another module.
    std::unique_ptr<TfrmListKovap> open(int ACommand, bool AApproval = true)
    {
        TQorCardDetails cd = details(ctPlanProccess);
        cd.CommandInfo.ID = cd.CommandInfo.COMMAND_ID = ACommand;
        cd.RightDetails.APPROVAL = AApproval;
        auto list = std::make_unique<TfrmListKovap>();
        list->construct(nullptr, cd, &cnn());
        QApplication::processEvents();
        return list;
    }
    static void range(TfrmListKovap &AList, const QDate &ABegin, const QDate &AEnd)
    {
        TQorSmallChoiceDate *chooser = AList.FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(ABegin);
        chooser->SetEndDate(AEnd);
        AList.DoCustomRefresh(nullptr, false);
    }
    static QStringList column(TfrmListKovap &AList, int ACol)
    {
        QStringList out;
        for (int r = AList.grd->FixedRows(); r < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++r)
            out << AList.grd->CellValue(ACol, r).toString();
        return out;
    }
    static int rowOf(TfrmListKovap &AList, int ACol, const QString &AValue)
    {
        for (int r = AList.grd->FixedRows(); r < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++r)
            if (AList.grd->CellValue(ACol, r).toString() == AValue)
                return r;
        return -1;
    }

    QString savedCompanies;
};

// Every command shows its own table, with its caption, the card of the command and only the rows
// of the user's companies, although the dispatcher gave the list another module's card type.
TEST_F(ContractModuleListsTest, EachCommandListsItsOwnTableOfTheUsersCompanies)
{
    struct Case
    {
        int command;
        const char *caption;
        const char *table;
        const char *card;
        int codeCol;
        QString code;
        QStringList captions;   // from column 2
    };
    const QList<Case> cases{
        {231, "DANH MUC CÁN BỘ NHÂN VIÊN", "dmcbnv", "TfrmDMCBNVDetails", 2, "MA_DMCBNV",
         {"MÃ", "TÊN", "CHỨC VỤ", "BỘ PHẬN", "ĐỊA CHỈ", "MST"}},
        {232, "DANH MUC DỰ ÁN", "dmda", "TfrmDMDADetails", 2, "MA_DMDA", {"MÃ", "TÊN DỰ ÁN", "GHI CHÚ"}},
        {233, "DANH MUC NGHIỆP VỤ", "dmnv", "TfrmDMNVDetails", 2, "MA_DMNV", {"MÃ", "TÊN NGHIỆP VỤ", "PHÒNG NGHIỆP VỤ"}},
        {234, "DANH MUC HÀNG HÓA", "dmhh", "TfrmDMHHDetails", 2, "MA_DMHH", {"MÃ", "TÊN", "ĐVT", "NHÓM"}},
        {235, "DANH MUC GÓI THẦU XÂY LẮP (MA_CT)", "dmct", "TfrmDMGTXLDetails", 2, "MA_DMCT",
         {"MÃ", "TÊN GIÓI THẦU", "DỰ ÁN"}},
        {236, "DANH MUC KHÁCH HÀNG", "dmkh", "TfrmDMKHDetails", 2, "MA_DMKH",
         {"MÃ", "TÊN", "CHỨC VỤ", "ĐỊA CHỈ", "MST", "NGƯỜI ĐẠI DIỆN"}},
        {237, "DANH MUC NHÀ CUNG CẤP", "dmnb", "TfrmDMNBDetails", 2, "MA_DMNB",
         {"MÃ", "TÊN", "CHỨC VỤ", "ĐỊA CHỈ", "MST", "NGƯỜI ĐẠI DIỆN"}},
        {238, "DANH MUC PHỤ LỤC", "dmpl", "TfrmDMPLDetails", 3, "HĐ-01",
         {"TÊN PHỤ LỤC", "HỢP ĐỒNG", "GT PHỤ LỤC", "GHI CHÚ"}},
        {241, "DANH MUC KHOẢN MỤC", "dmkm", "TfrmDMKMDetails", 2, "MA_DMKM", {"MÃ", "TÊN"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        auto list = open(c.command);
        const TQorCardDetails &d = list->CardDetails();
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.CardType, ctUnknown);
        EXPECT_EQ(d.TABLENAME, QString::fromLatin1(c.table));
        EXPECT_EQ(FormCardClassName(d), QString::fromLatin1(c.card));
        const QStringList codes = column(*list, c.codeCol);
        EXPECT_TRUE(codes.contains(c.code)) << codes.join(u',').toStdString();
        for (const QString &code : codes)
            EXPECT_FALSE(code.endsWith(QStringLiteral("-K2"))) << "another company's row";
        for (int i = 0; i < c.captions.size(); ++i)
            EXPECT_EQ(list->ColCaptions[std::size_t(2 + i)], c.captions[i]) << "column " << 2 + i;
        // New and Edit go through the list's own card launcher, which asks by the command.
        EXPECT_EQ(list->CardDetailsForm, list->QorCustomCardDetailsForm1);
    }
}

// The contract list: the appendices add to the contract's value; a contract without a known status
// is not listed; contracts of every period within the range are, to the end of its last day.
TEST_F(ContractModuleListsTest, ContractsFollowTheirAppendicesAndTheDateRange)
{
    auto list = open(239);
    range(*list, QDate(2026, 3, 1), QDate(2026, 5, 31));
    EXPECT_EQ(column(*list, 2), (QStringList{"HĐ-01", "HĐ-03", "HĐ-06"}));
    const int row = rowOf(*list, 2, QStringLiteral("HĐ-01"));
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(list->grd->CellValue(8, row).toDouble(), 50);
    EXPECT_DOUBLE_EQ(list->grd->CellValue(9, row).toDouble(), 150);
    EXPECT_EQ(list->grd->CellValue(16, row).toString(), QStringLiteral("Chờ xét duyệt"));
    // 150 + 40 + 10 over the whole range.
    EXPECT_DOUBLE_EQ(list->GetTotal(), 200);
    list->DoUpdateStatus(true);
    EXPECT_EQ(list->lblTotal->text(), QStringLiteral("Tổng cộng: ") + FormatMoney(true, 200));
    EXPECT_TRUE(list->lblTotal->isVisibleTo(list.get()));
    EXPECT_EQ(list->ColCaptions[9], QStringLiteral("TỔNG GTHĐ"));
    EXPECT_EQ(list->ColWidths[18], 0) << "the status ID is hidden";

    // Status colours: 1 red, 2 and 3 fuchsia, any other green.
    QColor brush, font;
    const auto colourOf = [&](const char *code) {
        font = QColor();
        list->grdGetCellColor(rowOf(*list, 2, QString::fromUtf8(code)), 16, false, brush, font);
        return font;
    };
    EXPECT_EQ(colourOf("HĐ-01"), QColor(0xFF, 0, 0));
    EXPECT_EQ(colourOf("HĐ-06"), QColor(0xFF, 0, 0xFF));
    EXPECT_EQ(colourOf("HĐ-03"), QColor(0, 0x80, 0));

    // Another range: the list and its total follow.
    range(*list, QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(column(*list, 2), QStringList{"HĐ-01"});
    EXPECT_DOUBLE_EQ(list->GetTotal(), 150);
}

// The entered rows: the total over the range, then over the rows a filter leaves; approving
// three ticked rows sets their status, says so and colours them.
TEST_F(ContractModuleListsTest, EnteredRowsAreTotalledFilteredAndApproved)
{
    auto list = open(240);
    list->show();
    range(*list, QDate(2026, 3, 1), QDate(2026, 5, 31));
    EXPECT_EQ(column(*list, 2), (QStringList{"NV01", "NV02", "NV03", "NV04"}));
    EXPECT_DOUBLE_EQ(list->GetTotal(), 15000);

    list->FilterBar->Filter()->click();
    list->FilterBar->SetSearchText(QStringLiteral("NV03"));
    ASSERT_EQ(list->grd->DataRowCount(), 1);
    EXPECT_DOUBLE_EQ(list->GetTotal(), 4000);
    list->FilterBar->ClearButton()->click();
    list->FilterBar->Filter()->click();
    ASSERT_EQ(list->grd->DataRowCount(), 4);
    EXPECT_DOUBLE_EQ(list->GetTotal(), 15000);

    list->SetShowCheckCol(true);
    for (const char *code : {"NV01", "NV02", "NV04"})
        list->grd->SetCheckBoxState(0, list->grd->RealRowIndex(rowOf(*list, 2, QString::fromLatin1(code))), true);
    QAction *approved = nullptr;
    for (QAction *a : list->mpExport->actions())
        if (a->text() == QStringLiteral("Đã duyệt"))
            approved = a;
    ASSERT_NE(approved, nullptr);
    EXPECT_TRUE(approved->isEnabled());
    approved->trigger();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Có 3 phiếu đã được thực hiện.")});
    EXPECT_EQ(count(QStringLiteral("`data`"), QStringLiteral("STATUS_ID = 3 AND ID IN (1, 2, 4)")), 3);
    EXPECT_EQ(count(QStringLiteral("`data`"), QStringLiteral("ID = 3 AND STATUS_ID = 2")), 1);
    QColor brush, font;
    list->grdGetCellColor(rowOf(*list, 2, QStringLiteral("NV04")), 16, false, brush, font);
    EXPECT_EQ(font, QColor(0, 0x80, 0));
    EXPECT_EQ(list->grd->CellValue(16, rowOf(*list, 2, QStringLiteral("NV04"))).toString(), QStringLiteral("Đã duyệt"));
    Exec(QStringLiteral("UPDATE `data` SET STATUS_ID = 1 WHERE ID IN (1, 4); UPDATE `data` SET STATUS_ID = NULL WHERE ID = 2"));
}

// The catalogs have no approval menu and no total.
TEST_F(ContractModuleListsTest, CatalogListsHaveNeitherTotalNorApproval)
{
    auto list = open(231);
    EXPECT_EQ(list->cTOTAL, 0);
    EXPECT_FALSE(list->lblTotal->isVisibleTo(list.get()));
    for (QAction *a : list->mpExport->actions())
        EXPECT_NE(a->text(), QStringLiteral("Đã duyệt"));
}

// The date range is kept in the settings file: the first list of a program run ends today, later
// ones keep what was saved, and a begin date before the working period moves to its start.
TEST_F(ContractModuleListsTest, TheDateRangeIsKeptAndKeptWithinThePeriod)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("sysinfo.ini"));
    { TIniFile(file).WriteString(QStringLiteral("TRANSLIST"), QStringLiteral("x"), QStringLiteral("y")); }
    SessionInfo[SettingsFilePath] = file;
    SessionInfo[lrPeriodStart] = QDate(2026, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2026, 12, 31);

    TfrmListKovap::SetFirstOpen(true);
    {
        auto first = open(240);
        EXPECT_FALSE(TfrmListKovap::FirstOpen());
        EXPECT_EQ(first->FilterBar->ChoiceDate()->EndDate(), QDate::currentDate());
        EXPECT_TRUE(first->FilterBar->ShowChoiceDate());
        range(*first, QDate(2026, 2, 1), QDate(2026, 3, 15));
    }
    {
        auto second = open(239);
        EXPECT_EQ(second->FilterBar->ChoiceDate()->BeginDate(), QDate(2026, 2, 1));
        EXPECT_EQ(second->FilterBar->ChoiceDate()->EndDate(), QDate(2026, 3, 15));
        EXPECT_EQ(column(*second, 2), QStringList{"HĐ-01"});
        range(*second, QDate(2025, 6, 1), QDate(2026, 3, 31));
    }
    auto third = open(240);
    EXPECT_EQ(third->FilterBar->ChoiceDate()->BeginDate(), QDate(2026, 1, 1)) << "moved to the period's start";
    EXPECT_EQ(third->FilterBar->ChoiceDate()->EndDate(), QDate(2026, 3, 31));
}

TEST_F(ContractModuleListsTest, ScreenshotOfTheContractList)
{
    auto list = open(239);
    list->resize(1250, 420);
    range(*list, QDate(2026, 1, 1), QDate(2026, 12, 31));
    list->DoUpdateStatus(true);
    screenshot(*list, QStringLiteral("contract-module-contract-list.png"));
}

} // namespace
