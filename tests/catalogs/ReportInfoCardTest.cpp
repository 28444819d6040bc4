// The header-info card of the reports, registered with the catalog cards at start: the report
// options page finds it by its class name. Its texts are stored as typed; a flag stored as 2 is no tick.
#include "CatalogFixture.h"

#include "catalogs/QorReportInfoCard.h"
#include "controls/QorCheckBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"

namespace catalogtest {
namespace {

using ReportInfoCardTest = CatalogFixture;

TEST_F(ReportInfoCardTest, HeaderInfoCardStoresTextsAsTyped)
{
    const TQorCardDetails d = details(ctUnknown, QStringLiteral("tblreportinfo"));
    auto card = open<TfrmReportInfo>("TfrmReportInfo", d);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("THÔNG TIN BÁO CÁO"));
    card->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("O'B\\x Đầu trang"));
    card->ControlAs<TQorMemo>(QStringLiteral("memRIGHT1"))->setPlainText(QStringLiteral("Mẫu số S12-DN"));
    card->ControlAs<TQorMemo>(QStringLiteral("memRIGHT2"))->setPlainText(QStringLiteral("Ban hành theo TT 200\\2014"));
    save(*card);
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblreportinfo")).toLongLong();
    EXPECT_EQ(stored(QStringLiteral("tblreportinfo"), QStringLiteral("NAME"), id), QStringLiteral("O'B\\x Đầu trang"));
    EXPECT_EQ(stored(QStringLiteral("tblreportinfo"), QStringLiteral("RIGHT2"), id),
              QStringLiteral("Ban hành theo TT 200\\2014"));
    EXPECT_EQ(stored(QStringLiteral("tblreportinfo"), QStringLiteral("RIGHT3"), id), QString()) << "empty, not NULL";
    EXPECT_EQ(stored(QStringLiteral("tblreportinfo"), QStringLiteral("NOTE"), id), QString());

    // A flag stored as 2 is no tick.
    Exec(QStringLiteral("UPDATE tblreportinfo SET INACTIVE = 2 WHERE ID = %1").arg(id));
    auto again = open<TfrmReportInfo>("TfrmReportInfo", d, id);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->ControlAs<TQorCheckBox>(QStringLiteral("chbINACTIVE"))->isChecked());
    EXPECT_EQ(again->ControlAs<TQorMemo>(QStringLiteral("memRIGHT1"))->toPlainText(), QStringLiteral("Mẫu số S12-DN"));
}

} // namespace
} // namespace catalogtest
