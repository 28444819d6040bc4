// A firm's database brought from the first structure version to the last: its data kept row for
// row (the changes the steps are meant to make listed), a run stopped inside any step ending, when
// run again, where a clean run ends, and rows of the firm's own that hold the program's IDs
// stopping the upgrade before it changes anything.
#include "FirmData.h"
#include "UpgradeRecorder.h"
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"
#include "db/QorUpgradeScript.h"

#include <QElapsedTimer>

#include <cmath>
#include <optional>
#include <gtest/gtest.h>

using namespace qortest;

namespace {

const QString kLast = QStringLiteral("1.1.5.8");

// What the test hook throws after it has cut the client off: nothing in the program catches it,
// as nothing runs on in a client that has crashed.
struct ClientStopped
{
};

// Upgrades to the target; a failure is the test's unless the caller watches the messages.
bool upgradeTo(TQorConnection &ACnn, const QString &ATarget, UpgradeRecorder *ARecorder = nullptr)
{
    std::optional<UpgradeRecorder> own;
    if (!ARecorder)
        own.emplace();
    TQorDBInfo info;
    EXPECT_TRUE(ReadDBInfo(ACnn, QorAppCode(), 0, info));
    const bool done = UpgradeDatabase(ACnn, info, QorUpgradeSteps(), ATarget);
    if (!done && own)
        ADD_FAILURE() << "upgrade to " << ATarget.toStdString() << " failed"
                      << (own->Messages.isEmpty() ? std::string() : ": " + own->Messages.last().Text.toStdString());
    return done;
}

bool isVersionWrite(const QString &AStatement)
{
    return AStatement.startsWith(QLatin1String("UPDATE tbldbinfo SET VERSION"));
}

// The indexes of the steps a run starting at the stored version goes through.
std::vector<size_t> pendingSteps(const QString &AStored)
{
    std::vector<size_t> pending;
    const TQorUpgradeSteps &steps = QorUpgradeSteps();
    for (size_t i = 0; i < steps.size(); ++i)
        if (UpgradeStepApplies(steps[i], AStored, kLast))
            pending.push_back(i);
    return pending;
}

// Follows an upgrade statement by statement, telling each call's step and place within it; a
// step ends with the statement that writes its version.
class StepWatch
{
public:
    // ADecide gets the step's index, the 1-based number of the call within the step and the
    // statement; it answers true to stop the client there.
    using TDecide = std::function<bool(size_t, int, const QString &)>;
    StepWatch(const QString &AStored, TDecide ADecide)
        : FPending(pendingSteps(AStored)), FDecide(std::move(ADecide))
    {
        FPrevious = SetUpgradeStatementHook([this](const QString &statement) { onStatement(statement); });
    }
    ~StepWatch() { SetUpgradeStatementHook(FPrevious); }

    std::function<void()> StopClient;

private:
    void onStatement(const QString &AStatement)
    {
        if (FAt >= FPending.size())
            return;
        ++FCall;
        if (FDecide(FPending[FAt], FCall, AStatement)) {
            StopClient();
            throw ClientStopped();
        }
        if (isVersionWrite(AStatement)) {
            ++FAt;
            FCall = 0;
        }
    }

    std::vector<size_t> FPending;
    TDecide FDecide;
    size_t FAt = 0;
    int FCall = 0;
    TQorUpgradeStatementHook FPrevious;
};

QString storedVersion()
{
    return DatabaseFixture::Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString();
}

// Rows the server numbers as they come, found by what they hold rather than by their number, so
// that a run whose inserts were rolled back numbers them differently: the rights the
// administrators get on new commands, the companies' voucher numbering, report layouts added
// without a number and the numbering rules of card kinds.
const QStringList kServerNumbered{QStringLiteral("tblgroupfunction"), QStringLiteral("tbltranstypecatcompany"),
                                  QStringLiteral("tblreport"), QStringLiteral("tblcards")};

} // namespace

class UpgradeFirmData : public TemplateDatabase
{
protected:
    void SetUp() override
    {
        ReloadBase();
        FillFirmData(Admin());
        cnn = OpenConnection();
    }

    // Runs the upgrade to the end with the client stopped where ADecide says, and again after
    // each stop (and AAfterStop), as the next sign-in would. Answers the number of stops.
    int upgradeWithStops(const StepWatch::TDecide &ADecide, const std::function<void()> &AAfterStop = {},
                         const QString &ATarget = kLast)
    {
        int stops = 0;
        for (int run = 0; run < 200; ++run) {
            StepWatch watch(storedVersion(), ADecide);
            const int connectionID = GetSqlValue(*cnn, QStringLiteral("SELECT CONNECTION_ID()")).toInt();
            watch.StopClient = [connectionID] { KillSession(connectionID); };
            try {
                UpgradeRecorder rec;
                TQorDBInfo info;
                EXPECT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
                const bool done = UpgradeDatabase(*cnn, info, QorUpgradeSteps(), ATarget);
                EXPECT_TRUE(done) << "run " << run << " from " << info.VERSION.toStdString()
                                  << (rec.Messages.isEmpty() ? std::string() : ": " + rec.Messages.last().Text.toStdString());
                return stops;
            } catch (const ClientStopped &) {
                ++stops;
                if (AAfterStop)
                    AAfterStop();
                cnn = OpenConnection();   // the next sign-in
            }
        }
        ADD_FAILURE() << "the upgrade never ended";
        return stops;
    }

    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(UpgradeFirmData, AFirmAtTheFirstVersionKeepsItsDataThroughTheWholeUpgrade)
{
    const QMap<QString, QString> before = FirmRows(Admin());
    UpgradeRecorder rec;
    ASSERT_TRUE(upgradeTo(*cnn, kLast, &rec));
    EXPECT_EQ(storedVersion(), kLast);
    // The user is told first which rows the upgrade cannot keep as they are.
    ASSERT_EQ(rec.Messages.size(), 2);
    EXPECT_EQ(rec.Messages[0].Text,
              QStringLiteral("Cấu trúc CSDL mới không giữ được nguyên một số dữ liệu hiện có. Việc nâng cấp sẽ thay đổi các dòng sau:\r\n"
                             "- quyền In được đặt bằng quyền Xem: tblgroupfunction, ID 901, 902 (2 dòng)\r\n"
                             "- dấu \\ trong tên hàng hóa bị bỏ: tblinventory, ID 904 (1 dòng)\r\n"
                             "- dấu \\ trong tên hàng của chứng từ bị bỏ: tblstockreceive, ID 904 (1 dòng)"));
    EXPECT_EQ(rec.Messages[0].Flags, 64);
    // What the steps are meant to change, and nothing else.
    const QStringList expected{
        // Step 1.1.1.5 fills in the accounts that are missing: goods without a purchase account get
        // the default ones where they have none (6, 10, 9, 11), receipt lines without a debit
        // account and issue lines without a credit account take them from their goods, and empty
        // amounts become 0. Accounts the firm entered stay.
        QStringLiteral("tblinventory|902|COSACCOUNNT_ID: \\N -> 10"),
        QStringLiteral("tblinventory|902|INCOMEACCOUNT_ID: \\N -> 9"),
        QStringLiteral("tblinventory|902|PURCHASEACCOUNT_ID: \\N -> 6"),
        QStringLiteral("tblinventory|902|SALERETURNACCOUNT_ID: \\N -> 11"),
        QStringLiteral("tblinventory|903|INCOMEACCOUNT_ID: \\N -> 9"),
        QStringLiteral("tblinventory|903|PURCHASEACCOUNT_ID: \\N -> 6"),
        // Step 1.1.3.8 takes the backslashes out of goods names and line names.
        QStringLiteral("tblinventory|904|NAME: Đường \\ túi 1kg -> Đường  túi 1kg"),
        QStringLiteral("tblstockreceive|901|DEBITACCOUNT_ID: \\N -> 6"),
        QStringLiteral("tblstockreceive|902|AMOUNT2: \\N -> 0"),
        QStringLiteral("tblstockreceive|903|CREDITACCOUNT_ID: \\N -> 6"),
        QStringLiteral("tblstockreceive|904|AMOUNT: \\N -> 0"),
        QStringLiteral("tblstockreceive|904|NAME: Đường \\ túi -> Đường  túi"),
        // Step 1.1.2.2: printing is allowed wherever viewing is.
        QStringLiteral("tblgroupfunction|901|PRINT: 0 -> 1"),
        QStringLiteral("tblgroupfunction|902|PRINT: 1 -> 0"),
    };
    QStringList changes = FirmRowChanges(before, FirmRows(Admin()));
    changes.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(changes, sortedExpected);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive sr LEFT JOIN tblinvoiceheader h ON h.ID = sr.INVOICEHEADER_ID "
                                    "WHERE h.ID IS NULL")).toInt(), 0) << "no line without its voucher";
}

// A client stopped inside each step in turn (near its start, in its middle and just before its
// version is written), each stop followed by the next sign-in's run, which is stopped in the next
// step: the database ends as a clean run leaves it, row for row.
TEST_F(UpgradeFirmData, ARunStoppedInsideAnyStepEndsWhereACleanRunEnds)
{
    QElapsedTimer timer;
    timer.start();
    std::map<size_t, int> callsOfStep;
    {
        StepWatch count(storedVersion(), [&](size_t step, int call, const QString &) {
            callsOfStep[step] = call;
            return false;
        });
        ASSERT_TRUE(upgradeTo(*cnn, kLast));
    }
    ASSERT_EQ(callsOfStep.size(), QorUpgradeSteps().size());
    const QStringList clean = WholeDatabase(Admin(), kServerNumbered);

    for (const double part : {0.25, 0.6, 1.0}) {
        SCOPED_TRACE(part);
        SetUp();
        std::map<size_t, bool> stopped;
        const int stops = upgradeWithStops([&](size_t step, int call, const QString &) {
            const int at = std::max(1, int(std::ceil(part * callsOfStep[step])));
            if (stopped[step] || call != at)
                return false;
            stopped[step] = true;
            return true;
        });
        EXPECT_EQ(stops, int(callsOfStep.size()));
        EXPECT_EQ(storedVersion(), kLast);
        EXPECT_EQ(LineDifferences(clean, WholeDatabase(Admin(), kServerNumbered)), QStringList());
    }
    std::cout << "[ figures ] three runs, each stopped once in every step: " << timer.elapsed() << " ms" << std::endl;
}

// Rows entered after a run stopped in the step that made their table (a user who went on at the
// login's question) stay when the next sign-in runs the step again.
TEST_F(UpgradeFirmData, OrdersContractsAndApprovalsEnteredAfterAStoppedRunStay)
{
    struct Case
    {
        const char *Step;
        const char *Insert;
        const char *Count;
        int Rows;
    };
    const Case cases[] = {
        {"1.1.2.0", "INSERT INTO tblorderheader (ID, NAME) VALUES (901, 'Đơn 1'); "
                    "INSERT INTO tblorderdetails (ID, INVOICEHEADER_ID, ITEM_ID, QTY) VALUES (901, 901, 901, 3)",
         "SELECT (SELECT COUNT(*) FROM tblorderheader) + (SELECT COUNT(*) FROM tblorderdetails)", 2},
        {"1.1.2.2", "INSERT INTO tblcontract (ID, NAME, CODE) VALUES (901, 'Hợp đồng 1', 'HD901'); "
                    "INSERT INTO tblcontractsupplier (CONTRACT_ID, OBJECTTYPE_ID, OBJECT_ID) VALUES (901, 2, 901)",
         "SELECT (SELECT COUNT(*) FROM tblcontract) + (SELECT COUNT(*) FROM tblcontractsupplier)", 2},
        {"1.1.4.1", "INSERT INTO tblinvoicestatus (ID, INVOICEHEADER_ID, STATUS_ID, USER_ID) VALUES (901, 901, 3, 1); "
                    "INSERT INTO tblstatus (ID, NAME) VALUES (5, 'Chờ ký')",
         "SELECT (SELECT COUNT(*) FROM tblinvoicestatus) + (SELECT COUNT(*) FROM tblstatus WHERE ID = 5)", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Step);
        SetUp();
        const QString step = QLatin1String(c.Step);
        // Stopped just before the step's version is written: its tables are there, its version
        // not; the user enters rows, then signs in again.
        bool stopped = false;
        upgradeWithStops([&](size_t index, int, const QString &statement) {
            if (stopped || QorUpgradeSteps()[index].Version != step || !isVersionWrite(statement))
                return false;
            stopped = true;
            return true;
        }, [&] { Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; %1; SET FOREIGN_KEY_CHECKS = 1").arg(QLatin1String(c.Insert))); }, step);
        ASSERT_TRUE(stopped);
        EXPECT_EQ(Scalar(QLatin1String(c.Count)).toInt(), c.Rows);
    }
}

TEST_F(UpgradeFirmData, JournalLinesOfTheFirstFormAreCarriedIntoTheLaterOne)
{
    ASSERT_TRUE(upgradeTo(*cnn, QStringLiteral("1.0.0.5")));
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (ID, INVOICEHEADER_ID, ITEM_ID, NAME, QTY, AMOUNT, DEBITACCOUNT_ID, "
                        "CREDITACCOUNT_ID, IMPORTAXAMOUNT, NOTE, BILLDATE) VALUES "
                        "(901, 901, 901, 'Phí \\\\ vận chuyển', 2.5, 1500000.123456789, 6, 901, 12.5, NULL, '0000-00-00'), "
                        "(902, 902, 902, 'Chiết khấu ''5%''', 1, -20000, 901, 6, 0, 'ghi chú', '2025-01-07')"));
    // Through the step that makes the later form, stopped at each of its statements in turn, and
    // the step that makes the table again when it is empty.
    int stopAt = 1;
    const int stops = upgradeWithStops(
        [&](size_t index, int call, const QString &) {
            if (QorUpgradeSteps()[index].Version != QLatin1String("1.0.0.9") || call != stopAt)
                return false;
            ++stopAt;
            return true;
        },
        {}, QStringLiteral("1.0.1.0"));
    EXPECT_GT(stops, 10);
    EXPECT_EQ(storedVersion(), QStringLiteral("1.0.1.0"));
    EXPECT_EQ(StoredRows(Admin(), QStringLiteral("SELECT ID, INVOICEHEADER_ID, ITEM_ID, NAME, QTY, AMOUNT, DEBITACCOUNT_ID, "
                                                 "CREDITACCOUNT_ID, IMPORTTAXAMOUNT, NOTE, CAST(BILLDATE AS CHAR) FROM tbljournaldetails "
                                                 "ORDER BY ID")),
              (QList<QStringList>{
                  {"901", "901", "901", "Phí \\ vận chuyển", "2.5000", "1500000.123456789", "6", "901", "12.5000", "\\N", "0000-00-00"},
                  {"902", "902", "902", "Chiết khấu '5%'", "1.0000", "-20000.000000000", "901", "6", "0.0000", "ghi chú", "2025-01-07"}}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_NAME LIKE 'tbljournaldetails%'")).toInt(), 1);
}

// "24 Chai = 1 Thùng": quantities entered in crates depend on the rate.
TEST_F(UpgradeFirmData, ConversionRatesOfTheFirmSurviveTheRebuildOfConversions)
{
    ASSERT_TRUE(upgradeTo(*cnn, QStringLiteral("1.1.2.1")));
    Exec(QStringLiteral("INSERT INTO tblunitcalc (ID, CODE, NAME, UNIT_ID, RATE, UNIT2_ID, ITEM_ID, INACTIVE) VALUES "
                        "(901, 'QD901', '24 Chai = 1 Thùng', 901, 24, 902, 901, 0), "
                        "(902, 'QD902', '1 Thùng = 1 Thùng', 902, 1, 902, 901, 0)"));
    ASSERT_TRUE(upgradeTo(*cnn, QStringLiteral("1.1.2.2")));
    QStringList conversions;
    for (const QStringList &row : StoredRows(Admin(), QStringLiteral("SELECT ITEM_ID, IFNULL(CODE, '-'), UNIT_ID, RATE, UNIT2_ID, `INDEX` "
                                                                     "FROM tblunitcalc WHERE ITEM_ID IN (901, 902) ORDER BY ITEM_ID, `INDEX`")))
        conversions.append(row.join(QLatin1Char('|')));
    // Goods 901 buys and sells in crates (both its units are 902 since 1.1.1.4): its own 1 : 1
    // conversion of crates is its base one, the 24 bottles come second; goods 902 gets the base
    // conversion of its bottles.
    EXPECT_EQ(conversions, (QStringList{"901|QD902|902|1.0000|902|1", "901|QD901|901|24.0000|902|2", "902|-|901|1.0000|901|1"}));
    // The conversions are numbered again at 1.1.2.7; the rate stays.
    ASSERT_TRUE(upgradeTo(*cnn, QStringLiteral("1.1.2.7")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblunitcalc WHERE ITEM_ID = 901 AND UNIT_ID = 901 AND UNIT2_ID = 902 "
                                    "AND RATE = 24")).toInt(), 1);
}

TEST_F(UpgradeFirmData, ANameLongerThanTheUpgradeGivesKeepsItsLength)
{
    const QString name = QStringLiteral("Nhóm chỉ tiêu báo cáo kết quả hoạt động kinh doanh ").repeated(4).left(164);
    Exec(QStringLiteral("INSERT INTO tblaccountcat_qd (ID, NAME) VALUES (901, '%1')").arg(name));
    ASSERT_TRUE(upgradeTo(*cnn, QStringLiteral("1.0.0.3")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblaccountcat_qd WHERE ID = 901")).toString(), name);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_NAME = 'tblaccountcat_qd' AND COLUMN_NAME = 'NAME'")).toInt(), 255);
}

TEST_F(UpgradeFirmData, RowsOfTheFirmUnderTheProgramsIDsStopTheUpgradeBeforeAnyChange)
{
    Exec(QStringLiteral("INSERT INTO tbltranstype (ID, NAME, TRANSTYPECAT_ID, SCREENTYPE_ID) VALUES (25, 'Phiếu xuất nội bộ', 5, 6); "
                        "INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) VALUES (40, 'Tiền gửi ''USD''', '1122', 1), "
                        "(41, 'Chi tơ vấn', '64271', 6)"));
    const QStringList before = WholeDatabase(Admin());
    UpgradeRecorder rec;
    EXPECT_FALSE(upgradeTo(*cnn, kLast, &rec));
    ASSERT_EQ(rec.Messages.size(), 1);
    EXPECT_EQ(rec.Messages[0].Flags, 16);
    const QString text = rec.Messages[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Chưa nâng cấp được CSDL:"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "\r\ntblaccount, ID 40: \"Tiền gửi 'USD'\" (chương trình cần ID này cho \"Chi phí tài chính\")"
        "\r\ntbltranstype, ID 25: \"Phiếu xuất nội bộ\" (chương trình cần ID này cho \"Lệnh nhập hàng\")")))
        << text.toStdString() << "\naccount 41 holds the program's own name and is not listed";
    EXPECT_EQ(LineDifferences(before, WholeDatabase(Admin())), QStringList());
    EXPECT_FALSE(cnn->InTransaction());

    // Once the firm's rows have moved, the upgrade goes through.
    Exec(QStringLiteral("UPDATE tbltranstype SET ID = 925 WHERE ID = 25; UPDATE tblaccount SET ID = 940 WHERE ID = 40"));
    ASSERT_TRUE(upgradeTo(*cnn, QStringLiteral("1.1.2.0")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tbltranstype WHERE ID = 25")).toString(), QStringLiteral("Lệnh nhập hàng"));
}
