// Laying a template out over rows: pages, groups, sums, line numbers, variables, objects by name.
#include "ReportTestSupport.h"

#include "platform/core/QorError.h"
#include "reports/engine/vouchers/QorAmountWords.h"

using rpt::BandKind;

namespace {

// Lays the fixture's template out over its rows and compares the printed texts by page and band
// kind. Each test first changes variables, rows or objects, then calls PrepareReport, and only
// then reads Prepared() or Texts(), since the pages show the report as it was when prepared. Texts
// gives one flat list for a band kind, so with four memos a row the texts of row n on a page start
// at index (n - 1) * 4. RowsOn turns the length of such a list back into rows.
int RowsOn(const EveryBandTest &, const QStringList &dataTexts)
{
    return int(dataTexts.size()) / 4;   // four memos a row
}

} // namespace

TEST_F(EveryBandTest, EveryBandKindPaginatesToThreePagesWithRightSumsLinesAndVariables)
{
    // The values are expression texts in quotes, and the names differ in case from one variable to
    // the next. Both must be set before PrepareReport to show.
    mod->rpt.SetVariable(QStringLiteral("title1"), QStringLiteral("'BÁO CÁO KIỂM THỬ'"));
    mod->rpt.SetVariable(QStringLiteral("Stock"), QStringLiteral("'Tại kho: Kho Nhà O'Brien'"));
    mod->rpt.PrepareReport();
    const auto &pages = mod->rpt.Prepared().pages;
    // An ASSERT, because the checks below index all three pages.
    ASSERT_EQ(pages.size(), 3);

    EXPECT_EQ(Texts(0, BandKind::ReportTitle), (QStringList{"Công ty TNHH Quốc Việt", "BÁO CÁO KIỂM THỬ"}));
    EXPECT_TRUE(Texts(1, BandKind::ReportTitle).isEmpty());
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Texts(p, BandKind::PageHeader).first(), "Tại kho: Kho Nhà O'Brien") << p;

    // Rows 1-42, 43-91 and 92-110; lines count within the group.
    const QStringList data1 = Texts(0, BandKind::MasterData), data2 = Texts(1, BandKind::MasterData),
                      data3 = Texts(2, BandKind::MasterData);
    // 42 + 49 + 19 = 110, so no row is lost or printed twice at a page break.
    EXPECT_EQ(RowsOn(*this, data1), 42);
    EXPECT_EQ(RowsOn(*this, data2), 49);
    EXPECT_EQ(RowsOn(*this, data3), 19);
    EXPECT_EQ(data1.mid(0, 4), (QStringList{"1", "Hàng số 1 – đường ống Ư", "1,500", "1"}));
    EXPECT_EQ(data1.mid(30 * 4, 4), (QStringList{"1", "Hàng số 31 – đường ống Ư", "1,500", "31"}));
    EXPECT_EQ(data2.mid(0, 4), (QStringList{"13", "Hàng số 43 – đường ống Ư", "1,500", "43"}));
    EXPECT_EQ(data3.mid(0, 4), (QStringList{"62", "Hàng số 92 – đường ống Ư", "1,500", "92"}));
    EXPECT_EQ(data3.mid(18 * 4, 4), (QStringList{"80", "Hàng số 110 – đường ống Ư", "1,500", "110"}));

    EXPECT_EQ(Texts(0, BandKind::GroupHeader), (QStringList{"Nhóm A", "Nhóm B"}));
    EXPECT_TRUE(Texts(2, BandKind::GroupHeader).isEmpty());
    // The amount of row n is n, so group A sums to 30 * 31 / 2 = 465.
    EXPECT_EQ(Texts(0, BandKind::GroupFooter), (QStringList{"Cộng Nhóm A (30 dòng)", "465"}));
    EXPECT_TRUE(Texts(1, BandKind::GroupFooter).isEmpty());
    // Group B began on the first page and its sum carries over both breaks: 6,105 - 465 = 5,640.
    EXPECT_EQ(Texts(2, BandKind::GroupFooter), (QStringList{"Cộng Nhóm B (80 dòng)", "5.640"}));

    // Page sums: 1+...+42, 43+...+91, 92+...+110.
    EXPECT_EQ(Texts(0, BandKind::PageFooter), (QStringList{"Cộng trang: 903", "Trang 1/3"}));
    EXPECT_EQ(Texts(1, BandKind::PageFooter), (QStringList{"Cộng trang: 3.283", "Trang 2/3"}));
    // The three page sums, 903 + 3,283 + 1,919, add up to the report's 6,105.
    EXPECT_EQ(Texts(2, BandKind::PageFooter), (QStringList{"Cộng trang: 1.919", "Trang 3/3"}));

    const QStringList summary = Texts(2, BandKind::ReportSummary);
    ASSERT_EQ(summary.size(), 3);
    // 110 rows of 1.5 each make 165.
    EXPECT_EQ(summary[0], "Tổng cộng: 110 dòng, số lượng 165");
    EXPECT_EQ(summary[1], "6.105");
    // The words come from the amount-in-words function with the company's currency names.
    EXPECT_EQ(summary[2], "Bằng chữ: " + VND(6105, 3, QStringLiteral("đồng"), QStringLiteral("xu"), 1, true));
    // Checks for the currency name itself, since the comparison above would also hold if VND left
    // it out on both sides.
    EXPECT_TRUE(summary[2].contains(QStringLiteral("đồng")));

    // The page footer sits at the bottom of every page: 297 - 10 mm less its 30 units.
    const double footerTop = (297 - 10) * rpt::UnitsPerMm - 30;
    // The footer texts of this page were compared above, so the loop has items to measure. They
    // stand 4 units below the top of their band.
    for (const auto &item : pages[1].items)
        if (item.bandKind == BandKind::PageFooter)
            EXPECT_NEAR(item.rect.top(), footerTop + 4, 0.01);
}

TEST_F(EveryBandTest, AReportWithoutRowsPrintsItsFrameOnOnePage)
{
    rows->ClearRows();
    mod->rpt.PrepareReport();
    ASSERT_EQ(mod->rpt.Prepared().pages.size(), 1);
    EXPECT_TRUE(Texts(0, BandKind::MasterData).isEmpty());
    EXPECT_TRUE(Texts(0, BandKind::GroupFooter).isEmpty());
    // The sum over no rows prints as "0", not as an empty text.
    EXPECT_EQ(Texts(0, BandKind::ReportSummary)[1], "0");
    EXPECT_EQ(Texts(0, BandKind::PageFooter), (QStringList{"Cộng trang: 0", "Trang 1/1"}));
}

TEST_F(EveryBandTest, ObjectsAreFoundAndCreatedByName)
{
    EXPECT_NE(mod->rpt.FindMemo(QStringLiteral("LBGROUPHEADER1")), nullptr);
    // The object exists, as the next check shows, but a lookup by kind gives null for an object of
    // another kind.
    EXPECT_EQ(mod->rpt.FindMemo(QStringLiteral("GroupHeader1")), nullptr);   // a band, not a memo
    ASSERT_NE(mod->rpt.FindBand(QStringLiteral("groupheader1")), nullptr);
    EXPECT_NE(mod->rpt.FindPage(QStringLiteral("Page1")), nullptr);
    EXPECT_EQ(mod->rpt.FindObject(QStringLiteral("Memo99")), nullptr);

    // A runner that hides a memo, changes a group condition and adds a memo of its own.
    mod->rpt.FindMemo(QStringLiteral("lbStock"))->visible = false;
    // A constant condition never changes between rows, so no second group starts and the one
    // footer sums all 110 rows to 6.105.
    mod->rpt.FindBand(QStringLiteral("GroupHeader1"))->condition = QStringLiteral("'all'");
    rpt::MemoView *extra = mod->rpt.CreateMemo(mod->rpt.FindBand(QStringLiteral("ReportSummary1")),
                                               QStringLiteral("lbExtra"), QRectF(0, 0, 300, 20));
    extra->text = QStringLiteral("Trang cuối: [Page#], dòng cuối [frxItems.\"AMOUNT\"]");
    // Names are unique regardless of case, so LBEXTRA collides with lbExtra.
    EXPECT_THROW(mod->rpt.CreateMemo(extra->band, QStringLiteral("LBEXTRA"), QRectF()), qor::Error);

    mod->rpt.PrepareReport();
    const auto &pages = mod->rpt.Prepared().pages;
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(Texts(0, BandKind::PageHeader).contains(QStringLiteral("Tại kho: Tất cả")));
    EXPECT_EQ(Texts(0, BandKind::GroupHeader), QStringList{"Nhóm A"});   // one group over every row
    // In the summary, a plain field reads the last record, whose amount is 110.
    EXPECT_TRUE(Texts(2, BandKind::ReportSummary).contains(QStringLiteral("Trang cuối: 3, dòng cuối 110")));
    EXPECT_TRUE(Texts(2, BandKind::GroupFooter).contains(QStringLiteral("6.105")));
}

TEST_F(EveryBandTest, TemplateErrorsNameWhatIsWrong)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    // Each row breaks one thing: a variable, a field, a dataset, a function, the syntax. The
    // comparison minds case, so the function's name is expected in capitals.
    const Case cases[] = {
        {"[NOSUCHVAR]", "NOSUCHVAR"},
        {"[frxItems.\"NOSUCH\"]", "NOSUCH"},
        {"[frxMissing.\"NAME\"]", "frxMissing"},
        {"[NoFunction(1)]", "NOFUNCTION"},
        {"[1 +]", "1 +"},
    };
    for (const Case &c : cases) {
        // The same memo is overwritten on each pass, so the previous error is gone and the report
        // is prepared again after a failed run.
        mod->rpt.FindMemo(QStringLiteral("lbCompany"))->text = QString::fromUtf8(c.text);
        try {
            mod->rpt.PrepareReport();
            ADD_FAILURE() << c.text;
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << e.text().toStdString();
        }
    }
}
