// The contract views over the template's own contract tables.
#include "db/QorContractViews.h"
#include "support/TemplateDatabase.h"


using namespace qortest;

namespace {

// Every test begins without the two views and with empty contract tables, so its rows are its own.
// CreateContractViews runs on cnn, while the results are mostly read back through Admin().
class QorContractViews : public TemplateDatabase
{
protected:
    void SetUp() override
    {
        // The views go first because an earlier test may have left them, and Views() would then
        // list them. The status IDs are fixed since the contract rows inserted later point to them
        // by number.
        Exec(QStringLiteral("DROP VIEW IF EXISTS qrydmhd, qryth_hd_pl;"
                            "DELETE FROM dmpl; DELETE FROM dmhd; DELETE FROM tblcontractstatus;"
                            "INSERT INTO tblcontractstatus (ID, NAME) VALUES (1, 'Chờ xét duyệt'), (2, 'Đã ký')"));
        cnn = OpenConnection();
    }

    static QStringList Views()
    {
        auto ds = Admin().Query(QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '%1'"
                                               " ORDER BY TABLE_NAME")
                                    .arg(DatabaseName()));
        QStringList names;
        // Lower case keeps the comparison independent of the letter case in which the server
        // reports view names.
        for (ds->First(); !ds->Eof(); ds->Next())
            names.append(ds->Fields(0).AsString().toLower());
        return names;
    }

    // The administrator's own program-style connection, to own the views before a test runs.
    static std::unique_ptr<TQorConnection> OpenAdminConnection()
    {
        return OpenQorConnection(AdminParams(DatabaseName()));
    }

    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(QorContractViews, ContractsCarryTheirStatusAndAppendixTotals)
{
    // A stale view of the same name is replaced.
    Exec(QStringLiteral("CREATE VIEW qrydmhd AS SELECT 1 AS X"));
    // Contract 1 fills every column and has two appendices, contract 2 has a status but no
    // appendix, and contract 3 has no status. The appendix of HD999999 matches no contract, so its
    // 9 must not appear in any total.
    Exec(QStringLiteral(
        "INSERT INTO dmhd (ID, HOP_DONG, TEN_HD, NGAY_KY, TG_TC, TG_BH, GT_HD, MA_DA, MA_CT, MA_KH, LOAI_HD, STATUS_ID,"
        " NOTE, TL_BH, TL_TU, TL_KTTU, TL_TG, TL_TT, MA_NCC, MA_NHANVIEN, DBKEY) VALUES"
        " (1, 'HD000001', 'Nhà điều hành', '2026-01-05', 12, 24, 1000.5, 'DA01', 'CT01', 'KH01', 'GK', 2,"
        "  'Ghi chú', 0.05, 0.1, 0.02, 0.03, 0.7, 'NB01', 'CBNV01', 'CTY'),"
        " (2, 'HD000002', 'Kho bãi', NULL, NULL, NULL, 500, NULL, NULL, NULL, NULL, 1,"
        "  NULL, 0, 0, 0, 0, 0, NULL, NULL, NULL),"
        " (3, 'HD000003', 'Chưa có trạng thái', NULL, NULL, NULL, 7, NULL, NULL, NULL, NULL, NULL,"
        "  NULL, 0, 0, 0, 0, 0, NULL, NULL, NULL);"
        "INSERT INTO dmpl (HOP_DONG, TEN_PL, GT_PL) VALUES"
        " ('HD000001', 'Phụ lục 1', 200.25), ('HD000001', 'Phụ lục 2', 300), ('HD999999', 'Lạc', 9)"));

    ASSERT_TRUE(CreateContractViews(*cnn));
    EXPECT_EQ(Views(), (QStringList{QStringLiteral("qrydmhd"), QStringLiteral("qryth_hd_pl")}));

    auto ds = Admin().Query(QStringLiteral("SELECT * FROM qrydmhd ORDER BY ID"));
    QStringList columns;
    for (int i = 0; i < ds->FieldCount(); ++i)
        columns.append(ds->Fields(i).FieldName());
    EXPECT_EQ(columns.join(u','),
              QStringLiteral("ID,HOP_DONG,TEN_HD,NGAY_KY,TG_TC,TG_BH,GT_HD,GT_PL,TONG_GTHD,MA_DA,MA_CT,MA_KH,LOAI_HD,"
                             "HIEN_TRANG,NOTE,TL_BH,TL_TU,TL_KTTU,TL_TG,TL_TT,MA_NCC,MA_NHANVIEN,DBKEY"));
    // The contract without a status is not listed (the status is an inner join).
    ASSERT_EQ(ds->RecordCount(), 2);
    // The two appendices add up to 200.25 + 300 = 500.25, and with the contract's own 1000.5 the
    // total is 1500.75. The text comparison also fixes the four decimal places.
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("GT_PL")).AsString(), QStringLiteral("500.2500"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TONG_GTHD")).AsString(), QStringLiteral("1500.7500"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("HIEN_TRANG")).AsString(), QStringLiteral("Đã ký"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("MA_NHANVIEN")).AsString(), QStringLiteral("CBNV01"));
    ds->Next();
    // Without appendices the sum stays null, yet the total is still the contract's own 500, so a
    // null sum must not turn the total null.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("GT_PL")).IsNull());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TONG_GTHD")).AsString(), QStringLiteral("500.0000"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("HIEN_TRANG")).AsString(), QStringLiteral("Chờ xét duyệt"));
}

TEST_F(QorContractViews, ViewsBelongToTheAccountThatMadeThemLast)
{
    // The administrator creates the views first, so the second call meets views owned by another
    // account. Both must end up with the account of cnn as definer, which shows they were made
    // anew and not left as they were.
    auto admin = OpenAdminConnection();
    ASSERT_TRUE(CreateContractViews(*admin));
    ASSERT_TRUE(CreateContractViews(*cnn));
    const QString me = cnn->Native().Query(QStringLiteral("SELECT CURRENT_USER()"))->Fields(0).AsString();
    auto ds = Admin().Query(QStringLiteral("SELECT DEFINER FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '%1'")
                                .arg(DatabaseName()));
    ASSERT_EQ(ds->RecordCount(), 2);
    for (ds->First(); !ds->Eof(); ds->Next())
        EXPECT_EQ(ds->Fields(0).AsString(), me);
}

// Each contract table is taken away in turn. The first creation has to succeed, so that views
// exist which the failed second one must remove.
TEST_F(QorContractViews, MissingContractTableLeavesNoViewAndChecksOn)
{
    for (const char *table : {"dmpl", "dmhd"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(CreateContractViews(*cnn));
        Exec(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(QLatin1String(table)));
        // This check does not end the test on failure, unlike an ASSERT, so the table always gets
        // its name back on the next line. The second round needs dmpl in place again.
        EXPECT_FALSE(CreateContractViews(*cnn));
        Exec(QStringLiteral("RENAME TABLE %1_away TO %1").arg(QLatin1String(table)));
        EXPECT_TRUE(Views().isEmpty()) << Views().join(u',').toStdString();
        // FOREIGN_KEY_CHECKS is read as a session value, so it has to be asked on cnn itself;
        // another connection would show only its own setting.
        EXPECT_EQ(cnn->Native().Query(QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS"))->Fields(0).AsInteger(), 1);
    }
}

} // namespace
