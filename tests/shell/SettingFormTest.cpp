// The system settings card over the template database and a settings file of the test: what it
// reads, what one save writes to the file and to the system table (once, also when saved twice),
// the fallbacks, and the data check with its lock refusal and its changes counted by hand.
#include "ShellCardFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSpinEdit.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/ini/IniFile.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSettingForm.h"
#include "shell/QorSysSettings.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

using namespace shelltest;

namespace {

const char *const kCodes[] = {"PACKAGEMETHOD", "COSTMETHOD", "PETROL", "MEDICINES", "REQUESTJOB",
                              "ALLOWNAGATIVE", "ALLOWUNITCALC", "ITEMNAMEANDSPEC", "ALLOWSHIFT", "ALLOWLOCATION",
                              "BARCODEISCODE", "APPROVETRANS", "IMPORTISSUEAUTO", "QTYONLY"};

class SettingFormTest : public ShellCardFixture
{
protected:
    TfrmSetting &open() { return ShellCardFixture::open<TfrmSetting>(155); }
    QString setting(const char *section, const char *key) const
    {
        return TIniFile(settingsPath).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    static QString systemRows(const char *code)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(VALUE), '')) FROM tblsystem WHERE CODE = '%1'")
                          .arg(QLatin1String(code)))
            .toString();
    }
};

TEST_F(SettingFormTest, ASaveWritesTheFileAndOneRowPerSystemValueAlsoWhenRepeated)
{
    Exec(QStringLiteral("DELETE FROM tblsystem WHERE CODE = 'ITEMNAMEANDSPEC'"));
    TIniFile(settingsPath).WriteString(QStringLiteral("FORMAT"), QStringLiteral("THOUSANDSEPARATOR"), QStringLiteral(",x"));
    TfrmSetting &form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("THIẾT LẬP HỆ THỐNG"));
    EXPECT_EQ(form.pclSetting->tabText(form.pclSetting->currentIndex()), QStringLiteral("NGHIỆP VỤ"));
    EXPECT_EQ(form.edtDateFmt->text(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(form.edtSymThousan->text(), QStringLiteral(","));   // the first character shown
    EXPECT_EQ(form.edtTimeDelayKey->text(), QStringLiteral("800"));
    EXPECT_TRUE(form.chkAutoRecalc->isChecked());
    EXPECT_FALSE(form.SystemOptionBox(QStringLiteral("ITEMNAMEANDSPEC"))->isChecked()); // the card's own default
    EXPECT_TRUE(form.SystemOptionBox(QStringLiteral("ALLOWUNITCALC"))->isChecked());

    form.chkAutoRecalc->setChecked(false);
    form.cboItemSearchType->SetItemIndex(2);
    form.SystemOptionBox(QStringLiteral("APPROVETRANS"))->setChecked(true);
    const QVariant currencyBefore = Scalar(QStringLiteral("SELECT CURRENCY_ID FROM tblcompany WHERE ID = 1"));
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();

    EXPECT_EQ(setting("SYSTEM", "TIMEDELAYFORKEY"), QStringLiteral("800"));
    EXPECT_EQ(setting("TRANSACTION", "AUTORECALC"), QStringLiteral("0"));
    EXPECT_EQ(setting("SYSTEM", "ITEMSEARCHTYPE"), QStringLiteral("2"));
    EXPECT_EQ(setting("FORMAT", "THOUSANDSEPARATOR"), QStringLiteral(","));
    EXPECT_EQ(setting("FORMAT", "SHORTDATEFORMAT"), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(systemRows("ITEMNAMEANDSPEC"), QStringLiteral("1:0"));
    EXPECT_EQ(systemRows("APPROVETRANS"), QStringLiteral("1:1"));
    EXPECT_TRUE(UseTransApproval); // the company was loaded again
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CURRENCY_ID FROM tblcompany WHERE ID = 1")), currencyBefore);

    // Saved again unchanged: still one row a code.
    form.DoDirty(&form, true);
    save();
    for (const char *code : kCodes)
        EXPECT_TRUE(systemRows(code).startsWith(QStringLiteral("1:"))) << code << " " << systemRows(code).toStdString();
    EXPECT_EQ(TimeDelayForKey, 800);
}

// "," for both marks cannot tell 1,500 from one and a half: refused with the reason, and neither the
// settings file nor the system table is written. A valid change is saved and told as taking effect
// at the next start, the program keeping the marks it started with.
TEST_F(SettingFormTest, EqualMarksAreRefusedAndAChangeOfMarksIsToldForTheNextStart)
{
    const TQorFormatSettings running = TypingFormatSettings();
    const QString runningDecimal(running.DecimalSeparator), runningThousands(running.ThousandSeparator);
    ASSERT_EQ(runningDecimal, QStringLiteral("."));
    TfrmSetting &form = open();
    const QString approvalBefore = systemRows("APPROVETRANS");
    const QString decimalBefore = setting("FORMAT", "DECIMALSEPARATOR"), thousandsBefore = setting("FORMAT", "THOUSANDSEPARATOR");
    form.SystemOptionBox(QStringLiteral("APPROVETRANS"))->setChecked(!form.SystemOptionBox(QStringLiteral("APPROVETRANS"))->isChecked());
    form.edtSymDec->setText(QStringLiteral(","));
    form.edtSymThousan->setText(QStringLiteral(","));
    form.DoDirty(&form, true);
    save();
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Dấu thập phân và dấu phân cách hàng nghìn đều là \",\": hai dấu phải khác "
                                               "nhau, nếu không số 1,500 không biết là một nghìn năm trăm hay một phẩy năm."));
    EXPECT_EQ(setting("FORMAT", "DECIMALSEPARATOR"), decimalBefore);
    EXPECT_EQ(setting("FORMAT", "THOUSANDSEPARATOR"), thousandsBefore);
    EXPECT_EQ(systemRows("APPROVETRANS"), approvalBefore);

    form.edtSymThousan->setText(QStringLiteral("."));
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Dấu số và định dạng ngày mới được dùng khi chạy lại chương trình. Cho tới lúc "
                                               "đó, số vẫn được viết và đọc với dấu thập phân \".\" và dấu phân cách hàng "
                                               "nghìn \"%1\", ngày với định dạng \"%2\".")
                                    .arg(runningThousands, running.ShortDateFormat));
    EXPECT_EQ(setting("FORMAT", "DECIMALSEPARATOR"), QStringLiteral(","));
    EXPECT_EQ(setting("FORMAT", "THOUSANDSEPARATOR"), QStringLiteral("."));
    EXPECT_EQ(TypingFormatSettings().DecimalSeparator, u'.');   // until the next start
}

// The typing delay is read with the user's marks: "1.000" is a thousand milliseconds under the
// Vietnamese marks; a text that is no whole number is refused with the reason and nothing saved.
TEST_F(SettingFormTest, TheTypingDelayIsReadWithTheMarksOrRefused)
{
    const qortest::VietnameseMarks marks(true);
    TIniFile(settingsPath).WriteString(QStringLiteral("FORMAT"), QStringLiteral("DECIMALSEPARATOR"), QStringLiteral(","));
    TIniFile(settingsPath).WriteString(QStringLiteral("FORMAT"), QStringLiteral("THOUSANDSEPARATOR"), QStringLiteral("."));
    TfrmSetting &form = open();
    const struct
    {
        const char *typed, *stored;   // stored: nullptr when refused (the file keeps 800)
    } cases[] = {{"1.000", "1000"}, {"250", "250"}, {"1,5", nullptr}, {"abc", nullptr}, {"-5", nullptr}, {"", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TIniFile(settingsPath).WriteInteger(QStringLiteral("SYSTEM"), QStringLiteral("TIMEDELAYFORKEY"), 800);
        sink.clear();
        form.edtTimeDelayKey->setText(QString::fromLatin1(c.typed));
        form.DoDirty(&form, true);
        save();
        if (c.stored) {
            EXPECT_TRUE(sink.shown().isEmpty());
            EXPECT_EQ(setting("SYSTEM", "TIMEDELAYFORKEY"), QString::fromLatin1(c.stored));
            continue;
        }
        ASSERT_FALSE(sink.shown().isEmpty());
        EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Thời gian tìm kiếm sau khi gõ ký tự \"%1\" không dùng được")
                                                  .arg(QString::fromLatin1(c.typed))))
            << sink.last().text.toStdString();
        EXPECT_EQ(setting("SYSTEM", "TIMEDELAYFORKEY"), QStringLiteral("800"));
    }
}

TEST_F(SettingFormTest, TheDataCheckAsksRefusesALockedPeriodAndCountsWhatItChanged)
{
    const int account = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccount")).toInt();
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID) VALUES"
                        " (9001, 2, 'NK-FIX', 1, %1), (9002, 9, 'TD-FIX', 1, %1)")
             .arg(CurrentPeriodID));
    // a: no accounts; b: taken out earlier, now complete; c: the empty date; d: a blank batch;
    // e: an opening line without accounts, left alone.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, FLAT,"
                        " EXPIREDDATE, PACKAGE) VALUES"
                        " (9101, 9001, NULL, NULL, NULL, NULL, 'L1'),"
                        " (9102, 9001, %1, %1, 2, NULL, 'L2'),"
                        " (9103, 9001, %1, %1, NULL, '1899-12-30', 'L3'),"
                        " (9104, 9001, %1, %1, NULL, NULL, '   '),"
                        " (9105, 9002, NULL, NULL, NULL, NULL, 'L5')")
             .arg(account));
    TfrmSetting &form = open();

    sink.answer(7); // No
    form.cmdFixData->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE ID BETWEEN 9101 AND 9105 AND FLAT = 2")).toInt(), 1);

    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));
    sink.answer(6);
    form.cmdFixData->click();
    // The working period locked: its vouchers are left, and the message names the period.
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã xử lý lại dữ liệu: 30/12/1899=>NULL và các vấn đề khác. Số bản ghi được "
                                               "sửa là: 0\r\nKhông sửa các chứng từ của kỳ đã khóa sổ: \"%1\".")
                                    .arg(Scalar(QStringLiteral("SELECT NAME FROM tblperiod WHERE ID = %1").arg(CurrentPeriodID)).toString()));
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = %1").arg(CurrentPeriodID));

    sink.answer(6);
    form.cmdFixData->click();
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Đã xử lý lại dữ liệu: 30/12/1899=>NULL và các vấn đề khác. Số bản ghi được sửa là: 4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, '=', IFNULL(FLAT, '-'), '/', IFNULL(EXPIREDDATE, '-'),"
                                    " '/', IFNULL(PACKAGE, '-')) ORDER BY ID) FROM tblstockreceive WHERE ID BETWEEN 9101 AND 9105"))
                  .toString(),
              QStringLiteral("9101=2/-/L1,9102=-/-/L2,9103=-/-/L3,9104=-/-/-,9105=-/-/L5"));
    EXPECT_EQ(sink.shown().size(), 5);
    EXPECT_EQ(sink.shown().first().text.left(40), QStringLiteral("Chức năng này sẽ làm thay đổi trạng thái"));
}

// The administrator's data fix with an older period locked: the open period's lines are mended, the
// locked period's are left, and the message names it; before, the whole fix was refused with the
// message that the working period was locked.
TEST_F(SettingFormTest, TheDataFixMendsTheOpenPeriodAndNamesTheLockedOnesItLeft)
{
    Exec(QStringLiteral("INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED, INACTIVE) VALUES"
                        " (9201, 'Năm 2019', 'FX-19', '2019-01-01', 12, 1, 0), (9202, 'Năm 2020', 'FX-20', '2020-01-01', 12, 1, 0);"
                        "INSERT INTO tblinvoiceheader (ID, TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID) VALUES"
                        " (9211, 2, 'FX-OPEN', 1, %1), (9212, 2, 'FX-19', 1, 9201), (9213, 2, 'FX-20', 1, 9202);"
                        "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, EXPIREDDATE, PACKAGE) VALUES"
                        " (9221, 9211, '1899-12-30', 'A'), (9222, 9212, '1899-12-30', 'B'), (9223, 9213, NULL, '  ')")
             .arg(CurrentPeriodID));
    TfrmSetting &form = open();
    sink.answer(6);
    form.cmdFixData->click();
    // The open voucher's line: its 30/12/1899 emptied and, lacking accounts, taken out (FLAT 2) —
    // 2 changes by the first and third statements; the locked periods' lines as they were.
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã xử lý lại dữ liệu: 30/12/1899=>NULL và các vấn đề khác. Số bản ghi được "
                                               "sửa là: 2\r\nKhông sửa các chứng từ của kỳ đã khóa sổ: \"Năm 2019\", \"Năm 2020\"."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, '=', IFNULL(FLAT, '-'), '/', IFNULL(EXPIREDDATE, '-'), '/',"
                                    " IFNULL(PACKAGE, '-')) ORDER BY ID) FROM tblstockreceive WHERE ID BETWEEN 9221 AND 9223"))
                  .toString(),
              QStringLiteral("9221=2/-/A,9222=-/1899-12-30/B,9223=-/-/  "));
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID BETWEEN 9211 AND 9213; DELETE FROM tblperiod WHERE ID IN (9201, 9202)"));
}

TEST_F(SettingFormTest, Screenshot)
{
    TfrmSetting &form = open();
    form.show();
    QCoreApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(form.grab().save(folder.filePath(QStringLiteral("settings-business.png"))));
    form.pclSetting->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.grab().save(folder.filePath(QStringLiteral("settings-general.png"))));
}

} // namespace
