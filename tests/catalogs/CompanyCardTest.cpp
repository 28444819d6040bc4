// The company card: a new company gets its numbering and its link to the user's group in the
// save's transaction, the group keeps its other companies, a change of the working period closes
// the open tabs, the logo is always written, and the base-currency command needs the maintenance
// password.
#include "CatalogFixture.h"
#include "support/ManualClockSteps.h"

#include "catalogs/QorCompany.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSearchHook.h"
#include "controls/QorImage.h"
#include "controls/QorMemo.h"
#include "framework/QorForm.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorMainForm.h"
#include "platform/ui/Clock.h"
#include "shell/KeyTyping.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace catalogtest {
namespace {

class CompanyCardTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcountry SET ID=1, CODE='VN', NAME='Việt Nam'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcurrency SET ID=1, CODE='VND', NAME='Đồng'"));
        refs().period2 = insert(QStringLiteral("INSERT INTO tblperiod SET NAME='Năm 2026', DATE='2026-01-01', MONTHS=12"));
        cnn().ExecuteDirect(QStringLiteral("UPDATE tblcompany SET ADDRESS='1 Trần Phú, Đà Nẵng' WHERE ID=1"));
        refs().usd = insert(QStringLiteral("INSERT INTO tblcurrency SET CODE='USD', NAME='Đô la Mỹ'"));
    }

protected:
    struct Refs
    {
        qint64 period2 = 0, usd = 0;
    };
    static Refs &refs()
    {
        static Refs r;
        return r;
    }
    void SetUp() override
    {
        CatalogFixture::SetUp();
        SessionInfo[lrCompanyID] = 1;
    }
    std::unique_ptr<TfrmCompany> company(qint64 AID = 0) { return open<TfrmCompany>("TfrmCompany", details(ctCompany), AID); }
    static TQorEdit *edit(TfrmCompany &ACard, const char *AName) { return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName)); }
    static int links(const QString &AWhere)
    {
        return count(QStringLiteral("tblcardcard"), QStringLiteral("TABLENAME='tblgroup' AND ") + AWhere);
    }
};

TEST_F(CompanyCardTest, ANewCompanyGetsItsNumberingAndGroupLinkAndTheGroupKeepsItsOtherCompanies)
{
    const int group = UserDetails.GroupID;
    const qint64 other = insert(QStringLiteral("INSERT INTO tblcompany SET NAME='Chi nhánh Huế', PERIOD_ID=1"));
    insert(QStringLiteral("INSERT INTO tblcardcard SET TABLENAME='tblgroup', CARD_ID=%1, COMPANY_ID=%2").arg(group).arg(other));

    const int before = links(QStringLiteral("CARD_ID=%1").arg(group));
    auto card = company();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("THÔNG TIN CÔNG TY"));
    edit(*card, "memNAME")->setText(QStringLiteral("Công ty Cổ phần Sao Mai"));
    card->ControlAs<TQorMemo>(QStringLiteral("memADDRESS"))->setPlainText(QStringLiteral("5 Lê Lợi, Huế"));
    edit(*card, "ebtPROVINCE_ID")->SQLLookup()->SetID(1);
    edit(*card, "ebtCOUNTRY_ID")->SQLLookup()->SetID(1);
    edit(*card, "ebtCURRENCY_ID")->SQLLookup()->SetID(1);
    edit(*card, "ebtBOOKTYPE_ID")->SQLLookup()->SetID(1);
    edit(*card, "ebtPeriod_ID")->SQLLookup()->SetID(refs().period2);
    // Choosing the period shows its first day.
    EXPECT_EQ(card->dedBeginDate->Value(), QDate(2026, 1, 1));
    edit(*card, "ebtINCOMETAX")->setText(QStringLiteral("20"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblcompany WHERE NAME='Công ty Cổ phần Sao Mai'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(card->ModalResult(), int(mrOk));

    const int kinds = count(QStringLiteral("tbltranstypecat"), QStringLiteral("1=1"));
    ASSERT_GT(kinds, 0);
    EXPECT_EQ(count(QStringLiteral("tbltranstypecatcompany"), QStringLiteral("COMPANY_ID=%1").arg(id)), kinds);
    EXPECT_EQ(links(QStringLiteral("CARD_ID=%1 AND COMPANY_ID=%2").arg(group).arg(id)), 1);
    EXPECT_EQ(links(QStringLiteral("CARD_ID=%1 AND COMPANY_ID=%2").arg(group).arg(other)), 1);
    EXPECT_EQ(links(QStringLiteral("CARD_ID=%1").arg(group)), before + 1);
    // The company's own row: no stamp, the logo written empty, the tax as a number.
    EXPECT_EQ(stored(QStringLiteral("tblcompany"), QStringLiteral("PIC"), id), QString());
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("tblcompany"), QStringLiteral("INCOMETAX"), id).toDouble(), 20);
    EXPECT_EQ(stored(QStringLiteral("tblcompany"), QStringLiteral("PERIOD_ID"), id), QString::number(refs().period2));

    // Saved again, it gets neither more numbering rows nor another link.
    auto again = company(id);
    edit(*again, "edtTEL1")->setText(QStringLiteral("0234 3822 000"));
    save(*again);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tbltranstypecatcompany"), QStringLiteral("COMPANY_ID=%1").arg(id)), kinds);
    EXPECT_EQ(links(QStringLiteral("CARD_ID=%1").arg(group)), before + 1);
}

TEST_F(CompanyCardTest, ChangingTheWorkingPeriodClosesTheOpenTabs)
{
    TfrmMain main;
    auto openTabs = [&main] {
        for (int i = 0; i < 2; ++i) {
            auto *form = new TfrmQorForm;
            form->setWindowTitle(QStringLiteral("Phiếu %1").arg(i));
            main.AddChildForm(form);
        }
    };
    openTabs();
    ASSERT_EQ(main.TabCount(), 2);

    // A save that leaves the period alone leaves the tabs open.
    auto card = company(1);
    edit(*card, "edtTITLE")->setText(QStringLiteral("Giám đốc"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(main.TabCount(), 2);

    // Reading the company again took its number from the settings file, which the test has not.
    SessionInfo[lrCompanyID] = 1;
    auto changed = company(1);
    edit(*changed, "ebtPeriod_ID")->SQLLookup()->SetID(refs().period2);
    save(*changed);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(main.TabCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("tblcompany"), QStringLiteral("PERIOD_ID"), 1), QString::number(refs().period2));
    // The working company was read again: its period is the new one.
    EXPECT_EQ(SessionInfo[lrPeriodName].toString(), QStringLiteral("Năm 2026"));
    cnn().ExecuteDirect(QStringLiteral("UPDATE tblcompany SET PERIOD_ID=1 WHERE ID=1"));
}

// The window's header shows the working company by the name its card was just saved with.
TEST_F(CompanyCardTest, TheWindowsHeaderShowsTheNameJustSaved)
{
    TfrmMain main;
    ASSERT_TRUE(main.ChangeCompany(cnn(), 1));
    auto *header = main.findChild<QLabel *>(QStringLiteral("lblCty"));
    ASSERT_NE(header, nullptr);
    const QString before = header->text();

    auto card = company(1);
    edit(*card, "memNAME")->setText(QStringLiteral("Công ty TNHH Hòa Bình"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(header->text(), QStringLiteral("Công ty TNHH Hòa Bình"));
    cnn().ExecuteDirect(QStringLiteral("UPDATE tblcompany SET NAME='%1' WHERE ID=1").arg(SqlEscape(before)));
}

TEST_F(CompanyCardTest, AUserWithoutThePeriodListCannotChangeThePeriod)
{
    UserDetails.IsAdmin = false;
    UserDetails.UserID = 987654;
    auto card = company(1);
    EXPECT_FALSE(card->Control(QStringLiteral("ebtPeriod_ID"))->isEnabled());
}

TEST_F(CompanyCardTest, TheBaseCurrencyCommandNeedsTheMaintenancePassword)
{
    const qint64 invoice = insert(QStringLiteral("INSERT INTO tblinvoiceheader SET CURRENCY_ID=%1").arg(refs().usd));
    auto card = company(1);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner(runner);
    auto type = [&runner](const QString &AText) {
        runner.then([AText](QDialog &dialog) {
            auto &input = dynamic_cast<QInputDialog &>(dialog);
            EXPECT_EQ(input.windowTitle(), QStringLiteral("Thay thế đơn vị tiền tệ cơ sở của dữ liệu"));
            // What is typed shows as dots.
            EXPECT_EQ(input.textEchoMode(), QLineEdit::Password);
            input.setTextValue(AText);
            input.accept();
        });
    };
    for (const QString &wrong : {QString(), QStringLiteral("hethongqorvel"), QStringLiteral("HETHONGQORVE")}) {
        sink.clear();
        type(wrong);
        card->cmdUpdateCurr->click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Mật khẩu không đúng.")});
        EXPECT_EQ(stored(QStringLiteral("tblinvoiceheader"), QStringLiteral("CURRENCY_ID"), invoice), QString::number(refs().usd));
    }
    sink.clear();
    type(QStringLiteral("HETHONGQORVEL"));
    card->cmdUpdateCurr->click();
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    // The message names the base currency, "đồng", where its edit shows the code.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Đã cập nhật toàn bộ đồng tiền của các phiếu về \"đồng\".")});
    EXPECT_EQ(stored(QStringLiteral("tblinvoiceheader"), QStringLiteral("CURRENCY_ID"), invoice), QStringLiteral("1"));
    // The card itself was not saved by the command.
    EXPECT_FALSE(cnn().InTransaction());
}

// Enter in the province box picks the province the typed text finds and only that: the card stays
// open and unsaved, whether the list has opened on the text or the typing pause has not yet run
// out. The next Enter, with the list closed, saves the card as before.
TEST_F(CompanyCardTest, EnterInTheProvinceBoxPicksTheProvinceOnly)
{
    ui::ManualClock clock;
    ui::ScopedClock clockInUse{clock};
    const auto advance = [&](int AMs) { qortest::AdvanceWithEvents(clock, AMs); };
    const qint64 hcm = Scalar(QStringLiteral("SELECT ID FROM tblprovince WHERE NAME = 'Hồ Chí Minh'")).toLongLong();
    const qint64 hn = Scalar(QStringLiteral("SELECT ID FROM tblprovince WHERE NAME = 'Hà Nội'")).toLongLong();
    ASSERT_GT(hcm, 0);
    ASSERT_GT(hn, 0);
    const QString stamp = stored(QStringLiteral("tblcompany"), QStringLiteral("PROVINCE_ID"), 1);

    auto card = company(1);
    auto *province = card->ControlAs<TQorEditBtn>(QStringLiteral("ebtPROVINCE_ID"));
    ASSERT_NE(province, nullptr);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get()));
    QApplication::setActiveWindow(card.get());
    QCoreApplication::processEvents();
    const struct
    {
        const char *typed;
        int pauseMs; // how long the user waits after typing, 0: Enter at once
        qint64 picked;
    } cases[] = {{"Hà", 700, hn}, {"Hồ Chí", 700, hcm}, {"Hà", 0, hn}, {"Hồ Chí", 0, hcm}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " after " + std::to_string(c.pauseMs) + " ms");
        province->setFocus();
        province->clear();
        advance(50);
        shelltest::typeText(province, QString::fromUtf8(c.typed));
        advance(c.pauseMs);
        QTest::keyClick(province, Qt::Key_Return);
        advance(100);
        EXPECT_EQ(province->SQLLookup()->ID(), c.picked);
        EXPECT_TRUE(card->isVisible());
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        EXPECT_EQ(stored(QStringLiteral("tblcompany"), QStringLiteral("PROVINCE_ID"), 1), stamp);
    }
    // With the province picked and the list closed, Enter is the card's again: it saves the last
    // pick, which the company did not hold.
    ASSERT_NE(stamp, QString::number(hcm));
    QTest::keyClick(province, Qt::Key_Return);
    advance(100);
    EXPECT_EQ(stored(QStringLiteral("tblcompany"), QStringLiteral("PROVINCE_ID"), 1), QString::number(hcm));
    cnn().ExecuteDirect(QStringLiteral("UPDATE tblcompany SET PROVINCE_ID = %1 WHERE ID = 1").arg(stamp));
}

TEST_F(CompanyCardTest, Screenshot)
{
    cnn().ExecuteDirect(QStringLiteral("UPDATE tblcompany SET NAME='Công ty TNHH Thương mại và Dịch vụ Hải Âu', "
                                       "NAME_TRADE='Hải Âu Co., Ltd', TAXCODE='0312345678', ADDRESS='12 Nguyễn Huệ, Quận 1', "
                                       "TEL1='028 3822 1234', EMAIL='lienhe@haiau.vn', REP_PERSON='Trần Thị Mai', "
                                       "TITLE='Giám đốc', INCOMETAX=20, AMOUNT=100000 WHERE ID=1"));
    auto card = company(1);
    card->show();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(card->grab().save(folder.filePath(QStringLiteral("company-card.png"))));
}

} // namespace
} // namespace catalogtest
