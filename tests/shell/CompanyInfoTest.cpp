// The working company as the login record holds it: every slot from a company row, its currency
// and period, and the option flags of the system table; the company check, the period lock and
// the current shift with their fallbacks.
#include "LoginFixture.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorSystemSettings.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"

using namespace shelltest;

namespace {

// Each test works on a fixture database through a connection that SetUp opens after the base
// set-up. The first test writes rows with SQL, reads them into a local login record and copies
// that record into the global scalars. The other two set SessionInfo, and in one case UserDetails,
// then call the function that reads them. Results are checked both as return values and as what is
// left in the record or the globals, so a refused or empty lookup must also leave the earlier
// values alone.
class CompanyInfoTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        cnn = OpenConnection();
    }
    void TearDown() override
    {
        // The connection goes before the base tear-down runs, the reverse of the order in SetUp.
        cnn.reset();
        LoginFixture::TearDown();
    }
    std::unique_ptr<TQorConnection> cnn;
};

} // namespace

TEST_F(CompanyInfoTest, EverySlotComesFromTheCompanyItsCurrencyPeriodAndTheSystemFlags)
{
    // The company row ties the rest together: currency 2, period 3 and company 1 as its parent. No
    // company with ID 1 is inserted here, so the parent's name expected below comes from data
    // already in the database.
    Exec(QStringLiteral(
        "INSERT INTO tblcurrency (ID, NAME, NAME2, CODE, RATE, `DEC`) VALUES (2, 'Đô la Mỹ', 'xu', 'USD', 25000.5, 2);"
        "INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED, INACTIVE) VALUES"
        " (3, 'Năm tài chính 2025-2026', 'TC25', '2025-07-01', 12, 1, 1);"
        "INSERT INTO tblcompany (ID, NAME, CODE, NAME_TRADE, PROVINCE_ID, COUNTRY_ID, INCOMETAX, BOOKTYPE_ID, TAXCODE,"
        " TEL1, FAX, EMAIL, WEB, CURRENCY_ID, PERIOD_ID, COMPANY_ID) VALUES (2, 'Chi nhánh Hà Nội', 'HN', 'Qor Hà Nội',"
        " 11, 12, 20.5, 3, '0301', '024', '025', 'hn@qor.vn', 'qor.vn/hn', 2, 3, 1)"));
    // Every flag the opposite of its default.
    const std::pair<const char *, const char *> flags[] = {
        {"COSTMETHOD", "2"},     {"PACKAGEMETHOD", "1"}, {"PETROL", "1"},        {"MEDICINES", "1"},
        {"REQUESTJOB", "1"},     {"ALLOWNAGATIVE", "1"}, {"ALLOWUNITCALC", "0"}, {"ITEMNAMEANDSPEC", "0"},
        {"ALLOWSHIFT", "1"},     {"ALLOWLOCATION", "1"}, {"BARCODEISCODE", "0"}, {"APPROVETRANS", "1"},
        {"IMPORTISSUEAUTO", "0"}, {"QTYONLY", "1"}};
    for (const auto &[code, value] : flags)
        SetSystemValue(*cnn, QString::fromLatin1(code), QString::fromLatin1(value));

    TLoginRecord record;
    record[lrCompanyID] = 2;
    // A marker in a slot that no company row fills; it is expected back unchanged, which shows
    // that the read leaves foreign slots alone.
    record[lrUserName] = QStringLiteral("giữ nguyên");
    ASSERT_TRUE(ReadCompanyInfo(*cnn, record));
    // The period slots are derived: a start of 2025-07-01 and 12 months give start month 7 and the
    // end 2026-06-30, and the period's year is that of its end, 2026, not of its start.
    const std::pair<TLoginRecordSlot, QVariant> expected[] = {
        {lrCompanyName, QStringLiteral("Chi nhánh Hà Nội")}, {lrCompanyCode, QStringLiteral("HN")},
        {lrTradeName, QStringLiteral("Qor Hà Nội")}, {lrProvinceID, 11}, {lrCountryID, 12}, {lrBookTypeID, 3},
        {lrTaxCode, QStringLiteral("0301")}, {lrTel, QStringLiteral("024")}, {lrFax, QStringLiteral("025")},
        {lrEmail, QStringLiteral("hn@qor.vn")}, {lrWeb, QStringLiteral("qor.vn/hn")}, {lrParentCompanyID, 1},
        {lrParentCompanyName, QStringLiteral("Công ty của bạn")}, {lrCurrencyID, 2},
        {lrCurrencyName, QStringLiteral("Đô la Mỹ")}, {lrCurrencyName2, QStringLiteral("xu")},
        {lrCurrencyCode, QStringLiteral("USD")}, {lrPeriodID, 3}, {lrPeriodName, QStringLiteral("Năm tài chính 2025-2026")},
        {lrPeriodMonths, 12}, {lrPeriodStart, QDate(2025, 7, 1)}, {lrStartMonth, 7}, {lrPeriodEnd, QDate(2026, 6, 30)},
        {lrPeriodYear, 2026}, {lrPeriodLocked, true}, {lrPeriodInactive, true}, {lrCompanyLoaded, 1},
        {lrCostMethod, 2}, {lrPackageMethod, true}, {lrPetrol, true}, {lrMedicines, true}, {lrRequestJob, true},
        {lrAllowNegative, true}, {lrAllowUnitCalc, false}, {lrItemNameAndSpec, false}, {lrAllowShift, true},
        {lrAllowLocation, true}, {lrBarcodeIsCode, false}, {lrApproveTrans, true}, {lrImportIssueAuto, false},
        {lrQtyOnly, true}, {lrUserName, QStringLiteral("giữ nguyên")}};
    // Comparing as text lets an int match a number held in another type, so a wrong type would
    // pass here; the Bool check further down covers that for one flag.
    for (const auto &[slot, value] : expected)
        EXPECT_EQ(record[slot].toString(), value.toString()) << "slot " << int(slot);
    EXPECT_DOUBLE_EQ(record[lrIncomeTax].toDouble(), 20.5);
    EXPECT_DOUBLE_EQ(record[lrCurrencyRate].toDouble(), 25000.5);
    EXPECT_DOUBLE_EQ(record[lrCurrencyDecimals].toDouble(), 2.0);
    EXPECT_EQ(record[lrApproveTrans].typeId(), QMetaType::Bool);

    // The scalar copies follow the record; a company that does not exist changes nothing.
    ApplyCompanyInfo(record);
    EXPECT_EQ(CurrentCompanyID, 2);
    EXPECT_EQ(CurrentPeriodID, 3);
    EXPECT_EQ(CurrentCompanyName, QStringLiteral("Chi nhánh Hà Nội"));
    EXPECT_TRUE(UseTransApproval);
    // Only the company's ID differs from the good record. Once it is set back to 2, comparing the
    // whole records shows that the failed read touched no other slot.
    TLoginRecord missing = record;
    missing[lrCompanyID] = 999;
    EXPECT_FALSE(ReadCompanyInfo(*cnn, missing));
    missing[lrCompanyID] = 2;
    EXPECT_EQ(missing, record);

    EXPECT_TRUE(IsPeriodLocked(*cnn, 3));
    EXPECT_FALSE(IsPeriodLocked(*cnn, 1));
    // A period without a row counts as not locked.
    EXPECT_FALSE(IsPeriodLocked(*cnn, 999));
}

TEST_F(CompanyInfoTest, TheCompanyIsTheUsersOrForAnAdministratorAnyThatExists)
{
    struct Case
    {
        bool admin;
        TNativeIntArray companies;
        int company;
        bool valid;
    };
    const Case cases[] = {
        {false, {1}, 1, true},
        {false, {1}, 2, false},
        {false, {}, 1, false},
        {true, {}, 1, true},
        {true, {}, 999, false},
    };
    for (const Case &c : cases) {
        // Starts from blank details in each case, so no right or company list carries over from
        // the case before.
        UserDetails = TQorUserDetails();
        UserDetails.IsAdmin = c.admin;
        UserDetails.CompanyIDs = c.companies;
        SessionInfo[lrCompanyID] = c.company;
        EXPECT_EQ(CheckCompany(*cnn), c.valid) << c.admin << " " << c.company;
    }
}

TEST_F(CompanyInfoTest, TheShiftOfTheHourElseTheFirstShiftElseNone)
{
    // Known values in both slots, to show that finding no shift answers 0 without clearing the
    // shift held so far.
    SessionInfo[lrShiftID] = 77;
    SessionInfo[lrShiftName] = QStringLiteral("trước");
    Exec(QStringLiteral("DELETE FROM tblshift"));
    EXPECT_EQ(GetCurrentShift(*cnn), 0);
    EXPECT_EQ(SessionInfo[lrShiftID].toInt(), 77);
    EXPECT_EQ(SessionInfo[lrShiftName].toString(), QStringLiteral("trước"));

    // Shifts that hold no hour but midnight: the first one is taken.
    Exec(QStringLiteral("INSERT INTO tblshift (ID, NAME, STARTHOUR, ENDHOUR) VALUES"
                        " (4, 'Ca đầu', '00:00:00', '00:00:00'), (5, 'Ca sau', '00:00:00', '00:00:00')"));
    // A shift from midnight to midnight does hold 00:00:00 itself, so the fallback is not checked
    // during the first second of the day.
    if (QTime::currentTime() >= QTime(0, 0, 1)) {
        EXPECT_EQ(GetCurrentShift(*cnn), 4);
        EXPECT_EQ(SessionInfo[lrShiftName].toString(), QStringLiteral("Ca đầu"));
    }
    // A shift of the whole day is the shift of any hour.
    Exec(QStringLiteral("INSERT INTO tblshift (ID, NAME, STARTHOUR, ENDHOUR) VALUES (6, 'Cả ngày', '00:00:00', '23:59:59')"));
    // Shifts 4 and 5 are still in the table, so the answer 6 shows that a shift holding the
    // present time goes before the first one.
    EXPECT_EQ(GetCurrentShift(*cnn), 6);
    EXPECT_EQ(SessionInfo[lrShiftName].toString(), QStringLiteral("Cả ngày"));
}
