// What memos print once laid out: money (tag 1) and quantities (tag 2) through the program's
// patterns, dates through a date pattern, sums per group and for the report, page numbers with
// the page count; and memos that a before-print handler changes from one record to the next.
#include "ReportTestSupport.h"

using rpt::BandKind;

namespace {

// Seven lines in two stores. On paper 75 mm high the band heights give 225.7 units above the
// page footer: page 1 holds the page header, store A (header, 3 lines, footer), the header of
// store B and its first two lines (217.8); the next line (237.8) starts page 2.
const QString StoreLinesTemplate = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1">
  <Page name="Page1" width="210" height="75" margins="10,10,10,10">
    <Band kind="PageHeader" name="PageHeader1" height="20">
      <Memo name="hdTitle" x="0" y="0" w="400" h="20" style="bold">Bảng kê xuất kho</Memo>
    </Band>
    <Band kind="GroupHeader" name="GroupHeader1" height="20" condition="frxItems.&quot;GRP&quot;">
      <Memo name="ghStore" x="0" y="0" w="400" h="20">[frxItems."GRP"]</Memo>
    </Band>
    <Band kind="MasterData" name="MasterData1" height="20" dataset="frxItems">
      <Memo name="mLine" x="0" y="0" w="40" h="20">[Line]</Memo>
      <Memo name="mDay" x="40" y="0" w="120" h="20" dateFormat="dd/MM/yyyy">[frxItems."DAY"]</Memo>
      <Memo name="mQty" x="160" y="0" w="100" h="20" align="right" tag="2">[frxItems."QTY"]</Memo>
      <Memo name="mAmount" x="260" y="0" w="140" h="20" align="right" tag="1">[frxItems."AMOUNT"]</Memo>
    </Band>
    <Band kind="GroupFooter" name="GroupFooter1" height="20">
      <Memo name="gfText" x="0" y="0" w="160" h="20">Cộng [frxItems."GRP"]</Memo>
      <Memo name="gfQty" x="160" y="0" w="100" h="20" align="right" tag="2">[SUM(frxItems."QTY", MasterData1)]</Memo>
      <Memo name="gfAmount" x="260" y="0" w="140" h="20" align="right" tag="1">[SUM(frxItems."AMOUNT", MasterData1)]</Memo>
    </Band>
    <Band kind="ReportSummary" name="ReportSummary1" height="20">
      <Memo name="smText" x="0" y="0" w="160" h="20">Tổng cộng</Memo>
      <Memo name="smQty" x="160" y="0" w="100" h="20" align="right" tag="2">[SUM(frxItems."QTY", MasterData1)]</Memo>
      <Memo name="smAmount" x="260" y="0" w="140" h="20" align="right" tag="1">[SUM(frxItems."AMOUNT", MasterData1)]</Memo>
    </Band>
    <Band kind="PageFooter" name="PageFooter1" height="20">
      <Memo name="pfPage" x="0" y="0" w="400" h="20" align="right">Trang [Page#] / [TotalPages]</Memo>
    </Band>
  </Page>
</QorReport>
)");

// The columns of the lines: QTY and AMOUNT are DECIMAL columns as the server sends them (3 and
// 2 places).
std::unique_ptr<dac::DataSet> StoreLineColumns()
{
    auto ds = std::make_unique<dac::DataSet>();
    ds->AddField(QStringLiteral("GRP"), dac::FieldType::String);
    ds->AddField(QStringLiteral("DAY"), dac::FieldType::Date);
    ds->AddField(QStringLiteral("QTY"), dac::FieldType::Decimal);
    ds->AddField(QStringLiteral("AMOUNT"), dac::FieldType::Decimal);
    return ds;
}

std::unique_ptr<dac::DataSet> StoreLines()
{
    auto ds = StoreLineColumns();
    const struct
    {
        const char *store;
        QDate day;
        const char *qty;
        const char *amount;
    } lines[] = {
        {"Kho A", QDate(2026, 1, 5), "1.500", "1250000.00"},
        {"Kho A", QDate(2026, 1, 12), "2.250", "300000.50"},
        {"Kho A", QDate(2026, 2, 1), "0.125", "-250000.00"},
        {"Kho B", QDate(2026, 3, 9), "10.000", "99999.99"},
        {"Kho B", QDate(2026, 3, 10), "0.000", "0.00"},
        {"Kho B", QDate(2026, 12, 31), "3.333", "1000.00"},
        {"Kho B", QDate(2026, 12, 31), "1234.567", "12345678.90"},
    };
    for (const auto &l : lines)
        ds->AppendRow({QString::fromUtf8(l.store), l.day, QString::fromLatin1(l.qty), QString::fromLatin1(l.amount)});
    ds->SetActive(true);
    return ds;
}

class StoreLinesTest : public EveryBandTest
{
protected:
    void SetUp() override
    {
        EveryBandTest::SetUp();
        // Money without decimals, quantities with three; ',' for decimals and '.' for thousands;
        // no currency sign, a negative amount in brackets.
        FormatSettings().CurrencyDecimals = 0;
        FormatSettings().NegCurrFormat = 0;
        QuantityDecimals = 3;
        lines = StoreLines();
        mod->rpt.LoadFromText(StoreLinesTemplate);
        mod->frxDBDataset.DataSet = lines.get();
    }

    // Whether each line's amount was drawn bold, in the order printed.
    std::vector<bool> AmountsBold(int page) const
    {
        const double amountLeft = 10 * rpt::UnitsPerMm + 260;   // the margin and the memo's x
        std::vector<bool> bold;
        for (const rpt::PreparedItem &item : mod->rpt.Prepared().pages.at(page).items)
            if (item.bandKind == BandKind::MasterData && qAbs(item.rect.left() - amountLeft) < 0.01)
                bold.push_back(item.style->bold);
        return bold;
    }

    std::unique_ptr<dac::DataSet> lines;
};

} // namespace

TEST_F(StoreLinesTest, MoneyQuantitiesDatesSumsAndPageCountPrintAsFormatted)
{
    mod->rpt.PrepareReport();
    ASSERT_EQ(mod->rpt.Prepared().pages.size(), 2);

    // Money rounds half away from zero to whole dong: 300,000.50 is 300.001, 99,999.99 is 100.000.
    // Lines count from 1 in each store.
    EXPECT_EQ(Texts(0, BandKind::MasterData),
              (QStringList{"1", "05/01/2026", "1,500", "1.250.000",  //
                           "2", "12/01/2026", "2,250", "300.001",    //
                           "3", "01/02/2026", "0,125", "(250.000)",  //
                           "1", "09/03/2026", "10,000", "100.000",   //
                           "2", "10/03/2026", "0,000", "0"}));
    EXPECT_EQ(Texts(1, BandKind::MasterData),
              (QStringList{"3", "31/12/2026", "3,333", "1.000",  //
                           "4", "31/12/2026", "1.234,567", "12.345.679"}));

    EXPECT_EQ(Texts(0, BandKind::GroupHeader), (QStringList{"Kho A", "Kho B"}));
    // A: 1.5 + 2.25 + 0.125 = 3.875; 1,250,000 + 300,000.50 - 250,000 = 1,300,000.50.
    EXPECT_EQ(Texts(0, BandKind::GroupFooter), (QStringList{"Cộng Kho A", "3,875", "1.300.001"}));
    // B: 10 + 0 + 3.333 + 1,234.567 = 1,247.9; 99,999.99 + 0 + 1,000 + 12,345,678.90 = 12,446,678.89.
    EXPECT_EQ(Texts(1, BandKind::GroupFooter), (QStringList{"Cộng Kho B", "1.247,900", "12.446.679"}));
    // 3.875 + 1,247.9 = 1,251.775; 1,300,000.50 + 12,446,678.89 = 13,746,679.39.
    EXPECT_EQ(Texts(1, BandKind::ReportSummary), (QStringList{"Tổng cộng", "1.251,775", "13.746.679"}));

    EXPECT_EQ(Texts(0, BandKind::PageHeader), QStringList{"Bảng kê xuất kho"});
    EXPECT_EQ(Texts(1, BandKind::PageHeader), QStringList{"Bảng kê xuất kho"});
    EXPECT_EQ(Texts(0, BandKind::PageFooter), QStringList{"Trang 1 / 2"});
    EXPECT_EQ(Texts(1, BandKind::PageFooter), QStringList{"Trang 2 / 2"});
}

// A handler may set a memo's pattern, text, look and kind of format for each record: what was
// read of the memo on one line never prints on the next.
TEST_F(StoreLinesTest, AMemoChangedBeforeEachLinePrintsAsChanged)
{
    mod->rpt.SetBeforePrint([this](rpt::ReportObject &o) {
        mod->rptFormatMoneyBeforePrint(o);
        if (o.kind() != rpt::ReportObject::Kind::Memo || o.band->kind != BandKind::MasterData)
            return;
        auto &memo = static_cast<rpt::MemoView &>(o);
        const int line = lines->RecNo();
        const bool even = line % 2 == 0;
        if (memo.name == QLatin1String("mQty") && even)
            memo.formatString = QStringLiteral("%2.1n");
        if (memo.name == QLatin1String("mDay"))
            memo.text = even ? QStringLiteral("Ngày [frxItems.\"DAY\"]") : QStringLiteral("[frxItems.\"DAY\"]");
        if (memo.name == QLatin1String("mAmount")) {
            memo.bold = even;
            memo.hideZeros = line == 5;
            if (line == 7)
                memo.formatKind = rpt::MemoView::FormatKind::Text;   // the general form
        }
    });
    mod->rpt.PrepareReport();
    ASSERT_EQ(mod->rpt.Prepared().pages.size(), 2);

    // Even lines: one decimal (2.25 is 2,3 half away from zero), "Ngày " before the date, bold.
    EXPECT_EQ(Texts(0, BandKind::MasterData),
              (QStringList{"1", "05/01/2026", "1,500", "1.250.000",        //
                           "2", "Ngày 12/01/2026", "2,3", "300.001",       //
                           "3", "01/02/2026", "0,125", "(250.000)",        //
                           "1", "Ngày 09/03/2026", "10,0", "100.000",      //
                           "2", "10/03/2026", "0,000", ""}));
    EXPECT_EQ(Texts(1, BandKind::MasterData),
              (QStringList{"3", "Ngày 31/12/2026", "3,3", "1.000",  //
                           "4", "31/12/2026", "1.234,567", "12345678,9"}));
    EXPECT_EQ(AmountsBold(0), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(AmountsBold(1), (std::vector<bool>{true, false}));
}

// The same quantity and amount on every line, the handler changing how they show from one line
// to the next: a text made for a value on one line is not shown on the next when the memo's
// pattern or its hiding of zeros has changed in between.
TEST_F(StoreLinesTest, ARepeatedValueShowsInThePatternOfItsLine)
{
    auto same = StoreLineColumns();
    for (int i = 0; i < 4; ++i)
        same->AppendRow({QStringLiteral("Kho A"), QDate(2026, 1, 5), QStringLiteral("2.250"), QStringLiteral("0.00")});
    same->SetActive(true);
    mod->frxDBDataset.DataSet = same.get();
    mod->rpt.SetBeforePrint([this, &same](rpt::ReportObject &o) {
        mod->rptFormatMoneyBeforePrint(o);
        if (o.kind() != rpt::ReportObject::Kind::Memo || o.band->kind != BandKind::MasterData)
            return;
        auto &memo = static_cast<rpt::MemoView &>(o);
        const int line = same->RecNo();
        if (memo.name == QLatin1String("mQty") && line % 2 == 0)
            memo.formatString = QStringLiteral("%2.1n");
        if (memo.name == QLatin1String("mAmount"))
            memo.hideZeros = line == 3;
        if (memo.name == QLatin1String("mDay") && line == 4)
            memo.formatString = QStringLiteral("dd.MM.yy");
    });
    mod->rpt.PrepareReport();
    ASSERT_EQ(mod->rpt.Prepared().pages.size(), 1);

    // 2.25 with three places is 2,250 and with one 2,3 (half away from zero); the zero amount
    // is empty on line 3 alone.
    EXPECT_EQ(Texts(0, BandKind::MasterData),
              (QStringList{"1", "05/01/2026", "2,250", "0",  //
                           "2", "05/01/2026", "2,3", "0",    //
                           "3", "05/01/2026", "2,250", "",   //
                           "4", "05.01.26", "2,3", "0"}));
}

// A variable comes before the report's own value of the same name, also when a handler sets it
// while the report is laid out: the line numbers print until it comes, its value after.
TEST_F(StoreLinesTest, AVariableSetWhileLayingOutShowsFromItsLineOn)
{
    mod->rpt.SetBeforePrint([this](rpt::ReportObject &o) {
        mod->rptFormatMoneyBeforePrint(o);
        if (o.kind() == rpt::ReportObject::Kind::Memo && o.name == QLatin1String("mLine") && lines->RecNo() == 3)
            mod->rpt.SetVariableValue(QStringLiteral("LINE"), QStringLiteral("x"));
    });
    mod->rpt.PrepareReport();
    ASSERT_EQ(mod->rpt.Prepared().pages.size(), 2);

    QStringList numbers;
    for (int page = 0; page < 2; ++page) {
        const QStringList texts = Texts(page, BandKind::MasterData);
        for (qsizetype i = 0; i < texts.size(); i += 4)   // four memos a line, the number first
            numbers << texts[i];
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "x", "x", "x", "x", "x"}));
}
