// The report module: the functions templates call, the memo formats of tags, the company data
// and the errors of report queries.
#include "ReportTestSupport.h"

#include "support/TemplateDatabase.h"
#include "platform/core/QorError.h"
#include "platform/core/Secrets.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/NativePath.h"
#include "reports/engine/vouchers/QorAmountWords.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the report module from the template's side: the functions it offers, the formats it gives
// tagged memos, the loading of template files, and company data and query errors against a real
// database. Call goes straight to the module's function hook and expects it to set handled, while
// PrintOne sends one memo through loading, evaluation and layout and returns the printed text.
// FormatSettings(), QuantityDecimals and SessionInfo are shared by the tests, and what a report
// should show must be set in them before it is prepared.
QString Call(TRptMod &mod, const char *name, const QVariantList &args)
{
    bool handled = false;
    const QVariant v = mod.rptUserFunction(QString::fromLatin1(name), args, handled);
    EXPECT_TRUE(handled) << name;
    return v.toString();
}

// Each call loads a new one-memo template, so calls on the same module do not build on each other.
// The text is assigned after loading, so its quotes and angle brackets need no XML escaping, and
// the memo is the only item on the page.
QString PrintOne(TRptMod &mod, const QString &memoText)
{
    mod.rpt.LoadFromText(QStringLiteral("<QorReport><Page><Band kind=\"ReportTitle\" height=\"20\">"
                                        "<Memo name=\"m\" w=\"700\" h=\"20\"/></Band></Page></QorReport>"));
    mod.rpt.FindMemo(QStringLiteral("m"))->text = memoText;
    mod.rpt.PrepareReport();
    return mod.rpt.Prepared().pages.at(0).items.at(0).text;
}

} // namespace

// A template passes the amount, two unit names, a unit count and a flag; the 3 in the direct calls
// is not among its arguments. The USD amount arrives with four decimals, 12.34567 as 12.3457.
TEST_F(EveryBandTest, TemplateFunctionsTakeTheirDefaultsAndArguments)
{
    // The amount alone: the company's currency names.
    EXPECT_EQ(Call(*mod, "vnd", {1005}), VND(1005, 3, QStringLiteral("đồng"), QStringLiteral("xu"), 1, true));
    EXPECT_EQ(Call(*mod, "VND", {1005.5, QStringLiteral("USD"), QStringLiteral("cent"), 100, false}),
              VND(1005.5, 3, QStringLiteral("USD"), QStringLiteral("cent"), 100, false));
    // Empty unit texts and a unit count given as text keep the defaults.
    EXPECT_EQ(Call(*mod, "USD", {12.34567, QString(), QString(), QStringLiteral("7")}),
              USD(12.3457, QStringLiteral("đồng"), QStringLiteral("xu"), 1, true));
    // The search minds case: the "a" is replaced and the "A" stays.
    EXPECT_EQ(Call(*mod, "ReplaceStr", {QStringLiteral("a-b-A"), QStringLiteral("a"), QStringLiteral("x")}),
              "x-b-A");
    // Đ has no Unicode decomposition into D and a mark, so dropping combining marks alone would
    // leave it unchanged.
    EXPECT_EQ(Call(*mod, "RemoveMark", {QStringLiteral("Ông Đỗ Ưng")}), "Ong Do Ung");
    EXPECT_EQ(Call(*mod, "GenNapas247Text", {QStringLiteral("Vietcombank"), QStringLiteral("0123456789")}),
              "00020101021238540010A00000072701240006970436011001234567890208QRIBFTTA53037045802VN630459B0");
    // Here the bank is given by its number and above by its name, and both texts contain 970436.
    // The amount adds "5407" before its 7 digits and the message "0816" before its 16 characters;
    // without these arguments both parts are absent.
    EXPECT_EQ(Call(*mod, "GENNAPAS247TEXT", {QStringLiteral("970436"), QStringLiteral("0123456789"), 2500000,
                                             QStringLiteral("Thanh toan HD 12")}),
              "00020101021238540010A00000072701240006970436011001234567890208QRIBFTTA5303704540725000005802VN"
              "62200816Thanh toan HD 126304734A");

    // Starts as true, so the hook itself has to clear it for a name that is not its own.
    bool handled = true;
    mod->rptUserFunction(QStringLiteral("SUM"), {}, handled);
    EXPECT_FALSE(handled);
    // Templates reach them by name, without regard to case.
    EXPECT_EQ(PrintOne(*mod, QStringLiteral("[removemark('Đồng')] [ReplaceStr('1-2', '-', '+')]")), "Dong 1+2");
    EXPECT_EQ(mod->rpt.Functions().size(), 5);
    EXPECT_EQ(mod->rpt.Functions().first().category, "Tavrin Functions");
}

TEST_F(EveryBandTest, TaggedMemosTakeMoneyAndQuantityFormats)
{
    struct Case
    {
        int tag;
        // Null leaves the memo's format as loaded, so the tag alone decides.
        const char *format;
        int currencyDecimals;
        int quantityDecimals;
        const char *expected;
        const char *symbol = "";   // the currency symbol shown after money ("1 $"), when shown
    };
    // One module prints them in turn: a change of the settings' decimals shows in the next report.
    const Case cases[] = {
        {2, nullptr, 2, 3, "1.234,500"},        // quantity decimals of the settings: 3
        {1, nullptr, 2, 3, "1.234,50"},         // currency decimals: 2
        {0, "%2.1n", 2, 3, "1.234,5"},          // the template's own format stays
        {0, nullptr, 2, 3, "1234,5"},           // no format: the general form
        {1, nullptr, 0, 3, "1.235"},            // currency decimals now 0
        {2, nullptr, 0, 1, "1.234,5"},          // quantity decimals now 1
        {1, nullptr, 2, 1, "1.234,50"},
        // With the currency symbol shown, money carries it and a quantity, not money, does not.
        {1, nullptr, 2, 3, "1.234,50 đ", "đ"},
        {2, nullptr, 2, 3, "1.234,500", "đ"},
    };
    // Taken before the loop, because cases without a symbol read their currency format from this
    // copy.
    const TQorFormatSettings saved = FormatSettings();
    for (const Case &c : cases) {
        FormatSettings().CurrencyString = QString::fromUtf8(c.symbol);
        // Format 3 puts the symbol after the amount with a space between, as in "1.234,50 đ".
        FormatSettings().CurrencyFormat = *c.symbol ? 3 : saved.CurrencyFormat;
        FormatSettings().CurrencyDecimals = c.currencyDecimals;
        QuantityDecimals = c.quantityDecimals;
        // Loading afresh drops the tag and the format that the previous case set on its memo,
        // which is also why the memo is looked up again below.
        mod->rpt.LoadFromText(QStringLiteral("<QorReport><Page><Band kind=\"ReportTitle\" height=\"20\">"
                                             "<Memo name=\"m\" w=\"700\" h=\"20\">[1234.5]</Memo></Band></Page>"
                                             "</QorReport>"));
        rpt::MemoView *memo = mod->rpt.FindMemo(QStringLiteral("m"));
        memo->tag = c.tag;
        if (c.format) {
            memo->formatKind = rpt::MemoView::FormatKind::Numeric;
            memo->formatString = QString::fromLatin1(c.format);
        }
        mod->rpt.PrepareReport();
        EXPECT_EQ(mod->rpt.Prepared().pages.at(0).items.at(0).text, QString::fromUtf8(c.expected)) << c.expected;
    }
    FormatSettings() = saved;
}

TEST(ReportTemplates, AFileOfAnotherFormatIsRefusedAndNamesAreFoundWithoutCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Reports"));
    // The file is closed when f goes out of scope, so the bytes are on disk before a report reads
    // them.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    write(QStringLiteral("Reports/QorThe.fr3"),
          "<?xml version=\"1.0\"?><QorReport><Page name=\"Page1\"/></QorReport>");
    // Well-formed XML, but with another root element, so the refusal must come from looking at the
    // root and not from a parse error.
    write(QStringLiteral("Reports/vendor.fr3"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"6\"/>");
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    write(QStringLiteral("Reports/binary.fr3"), QByteArray("\x00\x01\x02PK\x03\x04", 7));
    write(QStringLiteral("Reports/broken.fr3"), "<QorReport><Page></QorReport>");

    rpt::Report report;
    // The folder's case, the file's case and the slash all differ from what was written, and the
    // file must still be found.
    report.LoadFromFile(dir.path() + QStringLiteral("/reports\\QORTHE.FR3"));
    EXPECT_NE(report.FindPage(QStringLiteral("Page1")), nullptr);
    for (const char *name : {"vendor.fr3", "binary.fr3"}) {
        try {
            report.LoadFromFile(dir.path() + QStringLiteral("/Reports/") + QString::fromLatin1(name));
            ADD_FAILURE() << name;
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("không đúng định dạng mẫu in"))) << e.text().toStdString();
        }
        // The page loaded before the refusal must be gone too, so a caller cannot print the
        // earlier template by mistake.
        EXPECT_TRUE(report.Pages().empty());
    }
    EXPECT_THROW(report.LoadFromFile(dir.filePath(QStringLiteral("Reports/broken.fr3"))), qor::Error);
    EXPECT_THROW(report.LoadFromFile(dir.filePath(QStringLiteral("Reports/none.fr3"))), qor::Error);
}

class ReportModuleDb : public qortest::DatabaseFixture
{
public:
    // This hides the base class's static function of the same name, so the base has to be called
    // explicitly, and before a connection is opened with Params().
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        auto cnn = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*cnn);
    }
};

TEST_F(ReportModuleDb, CompanyDataReachTemplatesAndQueryErrorsAreShownMasked)
{
    auto cnn = qortest::OpenQorConnection(Params());
    const int companyId = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblcompany")).toInt();
    Exec(QStringLiteral("UPDATE tblcompany SET NAME='Công ty Cổ phần Hòa Bình', TAXCODE='0101234567' WHERE ID=%1")
             .arg(companyId));
    // The row and the session's company must be in place before the module is built, since the
    // first print below follows without a call to DoUpdateCompanyInfo.
    SessionInfo[lrCompanyID] = companyId;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    TRptMod mod(cnn.get());
    EXPECT_TRUE(sink.shown().isEmpty());
    // BANK_BIN was not set and prints as nothing, so the text ends with the tax code.
    EXPECT_EQ(PrintOne(mod, QStringLiteral("[frxCompany.\"NAME\"] - MST [<frxCompany.\"TAXCODE\">][frxCompany.\"BANK_BIN\"]")),
              "Công ty Cổ phần Hòa Bình - MST 0101234567");

    // A failing query is an error with the server's text, passwords masked, never an empty set.
    qor::Secrets::add(QStringLiteral("pw-xyzzy"));
    try {
        // The registered password doubles as the table name, so the server's message about the
        // missing table repeats it and there is something to mask.
        OpenReportQuery(*cnn, QStringLiteral("SELECT * FROM `pw-xyzzy`"));
        ADD_FAILURE();
    } catch (const qor::Error &e) {
        // 42S02 is the SQLSTATE of a missing table: masking must leave the rest of the server's
        // text readable.
        EXPECT_TRUE(e.text().contains(QStringLiteral("42S02"))) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("pw-xyzzy")));
        ShowReportError(e);
    }
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Không đọc được dữ liệu của báo cáo")));
    EXPECT_FALSE(sink.last().text.contains(QStringLiteral("pw-xyzzy")));

    // The company row read afresh before a report shows the changed name.
    Exec(QStringLiteral("UPDATE tblcompany SET NAME='Công ty Mới' WHERE ID=%1").arg(companyId));
    // Both sources are changed because the memo below reads both: frxCompany gives the row,
    // COMPANY the session's name.
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty Mới");
    mod.DoUpdateCompanyInfo();
    EXPECT_EQ(PrintOne(mod, QStringLiteral("[frxCompany.\"NAME\"] / [COMPANY]")), "Công ty Mới / Công ty Mới");

    // The name is printed as it reads: a quote or a "+" in it is no expression.
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty O' + 'Brien");
    mod.DoUpdateCompanyInfo();
    EXPECT_EQ(PrintOne(mod, QStringLiteral("[COMPANY]")), "Công ty O' + 'Brien");
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty Mới");
}

TEST_F(ReportModuleDb, EveryTemplateTheStockReportsNameShips)
{
    auto cnn = qortest::OpenQorConnection(Params());
    auto rows = OpenReportQuery(*cnn, QStringLiteral("SELECT DISTINCT FILE FROM tblreport "
                                                     "WHERE COMMAND_ID IN (102, 106, 150, 151)"));
    // Without rows the loop would check nothing and the test would pass.
    ASSERT_GT(rows->RecordCount(), 0);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // "reports\QorTHEKHO.fr3": the folder below the program that the build fills from the
        // source tree's template folder.
        QString stored = rows->FieldByName(QStringLiteral("FILE")).AsString();
        stored.replace(u'\\', u'/');
        // Drops the part before the first slash, so "reports/QorTHEKHO.fr3" becomes
        // "QorTHEKHO.fr3"; deeper folders are kept.
        const QString inFolder = stored.section(u'/', 1);
        const QString path = win::NativePath(QStringLiteral(QOR_REPORT_TEMPLATES "/") + inFolder);
        EXPECT_TRUE(QFile::exists(path)) << stored.toStdString();
        rpt::Report report;
        // Loading asks more than existence: a file that is broken or of another format raises
        // here.
        EXPECT_NO_THROW(report.LoadFromFile(QStringLiteral(QOR_REPORT_TEMPLATES "/") + inFolder))
            << stored.toStdString();
    }
}
