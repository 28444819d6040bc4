// The partner card over customers, suppliers and employees: the group's shape, the presets of a
// new card, the refusal of a new partner whose name or code the group has, the stamp that keeps a
// row's company and period, the employee's own columns and the picture written only when changed.
#include "CatalogFixture.h"

#include "catalogs/QorCusDetails.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorImage.h"
#include "controls/QorMemo.h"
#include "controls/QorSpinEdit.h"
#include "shell/KeyTyping.h"
#include "support/LineDateFormats.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTabWidget>

namespace catalogtest {
namespace {

// Runs one card class over three tables, with the card kind passed to partner() choosing customer,
// supplier or employee. The suite setup prepares the first company's country, province and
// currency and the categories, and keeps their IDs in refs(), which the tests share. A test opens
// a new or stored card, fills its controls by name, saves, and reads the columns back as text. An
// empty texts() after a save means the card raised no message; the refusal tests compare the
// messages instead. Tests that insert rows use codes of their own, because the code is how a saved
// row is found again.
class PartnerCardTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        // The first company row's place and currency are what new partners start with.
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcountry SET ID=1, CODE='VN', NAME='Việt Nam'"));
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcurrency SET ID=1, CODE='VND', NAME='Đồng'"));
        // The province refers to country 1, which is why the country goes in first.
        refs().province = insert(QStringLiteral("INSERT INTO tblprovince SET NAME='Đà Nẵng', COUNTRY_ID=1"));
        // New cards copy these three values from company 1, so the checks for country 1, currency
        // 1 and this province depend on the update.
        cnn().ExecuteDirect(
            QStringLiteral("UPDATE tblcompany SET COUNTRY_ID=1, CURRENCY_ID=1, PROVINCE_ID=%1 WHERE ID=1").arg(refs().province));
        refs().department = insert(QStringLiteral("INSERT INTO tbldepartment SET NAME='Phòng kế toán', CODE='KT'"));
        refs().customerCat = insert(QStringLiteral("INSERT INTO tblcustomercat SET NAME='Khách sỉ'"));
        refs().supplierCat = insert(QStringLiteral("INSERT INTO tblsuppliercat SET NAME='Nhà cung cấp vật tư'"));
    }

protected:
    struct Refs
    {
        // The IDs are 0 until the suite setup has filled them.
        qint64 province = 0, department = 0, customerCat = 0, supplierCat = 0;
    };
    static Refs &refs()
    {
        // A static local gives the tests of the suite one shared set, although googletest builds a
        // new fixture object for each test.
        static Refs r;
        return r;
    }
    std::unique_ptr<TfrmCusDetails> partner(TQorCardType AKind, qint64 AID = 0)
    {
        // With AID left at 0 the card opens for a new partner; with a row's ID it opens that row
        // for editing. The caller owns the card.
        return open<TfrmCusDetails>("TfrmCusDetails", details(AKind), AID);
    }
    static TQorEdit *edit(TfrmCusDetails &ACard, const char *AName) { return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName)); }
    static TQorCheckBox *check(TfrmCusDetails &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorCheckBox>(QString::fromLatin1(AName));
    }
    static bool shown(TfrmCusDetails &ACard, const char *AName)
    {
        // Asks for the control's own hidden flag. isVisible would be false as long as the card is
        // not shown or the control sits on another tab page.
        return !ACard.Control(QString::fromLatin1(AName))->isHidden();
    }
    static qint64 idOf(const QString &ATable, const QString &ACode)
    {
        // The code goes into the statement as given, so it must hold no quote. After a save the
        // tests assert that the ID is above 0 before they read columns by it.
        return Scalar(QStringLiteral("SELECT ID FROM %1 WHERE CODE='%2'").arg(ATable, ACode)).toLongLong();
    }
};

TEST_F(PartnerCardTest, EachGroupShowsItsTableCaptionsAndControls)
{
    struct Case
    {
        TQorCardType kind;
        QString group, code, category;
        // Separates employees from the two trading groups; the visibility checks below use it
        // directly or negated, so a control is checked both where it belongs and where it does
        // not.
        bool staff;
    };
    const Case cases[] = {
        {ctCustomer, QStringLiteral("Khách hàng"), QStringLiteral("Mã Khách hàng(*):"), QStringLiteral("Loại Khách hàng(*):"), false},
        {ctSupplier, QStringLiteral("Người bán"), QStringLiteral("Mã Người bán(*):"), QStringLiteral("Loại Người bán(*):"), false},
        {ctEmployee, QStringLiteral("Nhân viên"), QStringLiteral("Mã Nhân viên(*):"), QStringLiteral("Bộ phận(*):"), true},
    };
    for (const Case &c : cases) {
        // Names the group in a failure message, since the same checks run three times.
        SCOPED_TRACE(c.group.toStdString());
        auto card = partner(c.kind);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), CardListCaptions[c.kind].toString());
        EXPECT_EQ(card->cbbGroup->currentText(), c.group);
        // The group follows from the kind the card was opened with and cannot be changed on the
        // card.
        EXPECT_FALSE(card->cbbGroup->isEnabled());
        EXPECT_EQ(edit(*card, "edtCardID")->LabelCaption(), c.code);
        EXPECT_EQ(edit(*card, "ebtCat")->LabelCaption(), c.category);
        // A new card has a code no partner of the group has, and the first company's place and currency.
        const QString code = edit(*card, "edtCardID")->text();
        EXPECT_FALSE(code.isEmpty());
        // The proposed code has to be free in the table of its own group; the other two tables are
        // not asked.
        EXPECT_EQ(count(TfrmCusDetails::GroupTable(TfrmCusDetails::GroupOf(c.kind)), QStringLiteral("CODE='%1'").arg(code)), 0);
        EXPECT_EQ(edit(*card, "ebtCountry")->SQLLookup()->ID(), 1);
        EXPECT_EQ(edit(*card, "ebtCity")->SQLLookup()->ID(), refs().province);
        EXPECT_EQ(edit(*card, "ebtCurrency")->SQLLookup()->ID(), 1);
        EXPECT_EQ(shown(*card, "cbINDIVIDUAL"), !c.staff);
        EXPECT_EQ(shown(*card, "edtCompany"), !c.staff);
        EXPECT_EQ(shown(*card, "edtREP_PERSON"), !c.staff);
        EXPECT_EQ(shown(*card, "edtLASTNAME"), c.staff);
        EXPECT_EQ(shown(*card, "chkISLEADER"), c.staff);
        EXPECT_EQ(!card->lbLeader->isHidden(), c.staff);
        EXPECT_EQ(shown(*card, "ebtJob"), c.staff);
        // Hidden for employees too, unlike the leader box. The employee test below finds 0 stored
        // in its column.
        EXPECT_FALSE(shown(*card, "chkALLOWAPPROVE"));
        QTabWidget *pages = card->Pages();
        // The sales page belongs to customers and suppliers, the personnel page to employees, so
        // exactly one of the two tabs is visible on a card.
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(card->Page(QStringLiteral("tbtChitietBanHang")))), !c.staff);
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(card->Page(QStringLiteral("tbtChiTietNhanVien")))), c.staff);
    }
    // Ticking the individual box trades the company's name for the two names, which become required.
    auto customer = partner(ctCustomer);
    // click() sends the same signals as a user's click, and these swap the boxes.
    check(*customer, "cbINDIVIDUAL")->click();
    EXPECT_TRUE(shown(*customer, "edtLASTNAME"));
    EXPECT_TRUE(shown(*customer, "edtName"));
    EXPECT_FALSE(shown(*customer, "edtCompany"));
    // The requirement moves together with the visible boxes. Were the hidden company name still
    // required, an individual could not be saved.
    EXPECT_FALSE(edit(*customer, "edtName")->AllowEmpty());
    EXPECT_TRUE(edit(*customer, "edtCompany")->AllowEmpty());
}

TEST_F(PartnerCardTest, ANewPartnerWithAnotherPartnersNameOrCodeIsRefused)
{
    // An individual keeps the name in two columns, LASTNAME "Nguyễn Thị" and NAME "Hoa".
    insert(QStringLiteral("INSERT INTO tblcustomer SET CODE='KH-A', NAME='Hoa', LASTNAME='Nguyễn Thị', INDIVIDUAL=1, "
                          "CUSTOMERCAT_ID=%1").arg(refs().customerCat));
    insert(QStringLiteral("INSERT INTO tblsupplier SET CODE='000-NB', NAME='Công ty Sông Hồng', LASTNAME=''"));

    // A company named as an individual's last and first names joined by a blank.
    auto customer = partner(ctCustomer);
    // The single company box holds "Nguyễn Thị Hoa". No stored NAME equals that, so the clash is
    // found only when LASTNAME and NAME are joined before comparing.
    edit(*customer, "edtCompany")->setText(QStringLiteral("Nguyễn Thị Hoa"));
    edit(*customer, "ebtCat")->SQLLookup()->SetID(refs().customerCat);
    save(*customer);
    ASSERT_EQ(texts(), QStringList{QStringLiteral("Đã có Khách hàng: Nguyễn Thị Hoa")});
    EXPECT_EQ(count(QStringLiteral("tblcustomer"), QStringLiteral("NAME='Nguyễn Thị Hoa'")), 0);
    // The refused card stays dirty, so the input is still there to be corrected, and the
    // transaction is closed again.
    EXPECT_TRUE(customer->IsDirty());
    EXPECT_FALSE(cnn().InTransaction());

    // A free name but the code of the first supplier (the smallest code): the statement refuses it.
    sink.clear();
    auto supplier = partner(ctSupplier);
    edit(*supplier, "edtCompany")->setText(QStringLiteral("Công ty Mê Kông"));
    edit(*supplier, "ebtCat")->SQLLookup()->SetID(refs().supplierCat);
    edit(*supplier, "edtCardID")->setText(QStringLiteral("000-NB"));
    // DoRecordData is called directly, without the step of an ordinary save that replaces a taken
    // code. The test therefore opens and rolls back the transaction itself.
    cnn().StartTransaction();
    EXPECT_FALSE(supplier->DoRecordData());
    cnn().Rollback();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Đã tồn tại Mã Người bán: 000-NB")});

    // Saved the ordinary way, the taken code is first replaced by a free one, which is stored.
    sink.clear();
    // The same card still holds "000-NB". This time the save reports the taken code, picks a free
    // one and stores the partner.
    save(*supplier);
    ASSERT_EQ(sink.shown().size(), 1) << texts().join(u'\n').toStdString();
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("Mã \"000-NB\" đã có trong CSDL"))) << texts().first().toStdString();
    EXPECT_EQ(count(QStringLiteral("tblsupplier"), QStringLiteral("NAME='Công ty Mê Kông'")), 1);
    // The old code still belongs to one row, the supplier inserted above.
    EXPECT_EQ(count(QStringLiteral("tblsupplier"), QStringLiteral("CODE='000-NB'")), 1);

    // Editing a stored partner checks no name: it keeps its own.
    sink.clear();
    // Opened by its ID, the partner would clash with its own row if the name were checked as it is
    // for a new one.
    auto stored = partner(ctCustomer, idOf(QStringLiteral("tblcustomer"), QStringLiteral("KH-A")));
    EXPECT_TRUE(check(*stored, "cbINDIVIDUAL")->isChecked());
    EXPECT_EQ(edit(*stored, "edtLASTNAME")->text(), QStringLiteral("Nguyễn Thị"));
    edit(*stored, "edtPhone1")->setText(QStringLiteral("0905 123 456"));
    save(*stored);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TEL1 FROM tblcustomer WHERE CODE='KH-A'")).toString(), QStringLiteral("0905 123 456"));
}

TEST_F(PartnerCardTest, ACompanyCustomerIsStoredWithItsSalesDetailsAndNoLastName)
{
    auto card = partner(ctCustomer);
    // A last name typed before the card was switched to a company is no part of the company's name.
    check(*card, "cbINDIVIDUAL")->click();
    edit(*card, "edtLASTNAME")->setText(QStringLiteral("Trần"));
    check(*card, "cbINDIVIDUAL")->click();
    // The name holds an apostrophe and one backslash, both special inside an SQL text, and has to
    // come back unchanged.
    edit(*card, "edtCompany")->setText(QStringLiteral("Công ty O'Brien \\ Đông Á"));
    edit(*card, "edtREP_PERSON")->setText(QStringLiteral("Lê Văn Tám"));
    edit(*card, "edtCardID")->setText(QStringLiteral("KH-DA"));
    edit(*card, "ebtCat")->SQLLookup()->SetID(refs().customerCat);
    edit(*card, "edtBANKACCOUNT")->setText(QStringLiteral("0071000123456"));
    edit(*card, "edtABN")->setText(QStringLiteral("0401234567"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = idOf(QStringLiteral("tblcustomer"), QStringLiteral("KH-DA"));
    ASSERT_GT(id, 0);
    // In the order of the columns read below. LASTNAME is an empty text, while "\N" for PIC is how
    // stored() gives a column without a value. The country, currency, user and company are 1 each.
    const QStringList expected{QStringLiteral("Công ty O'Brien \\ Đông Á"), QString(), QStringLiteral("Lê Văn Tám"),
                               QString::number(refs().customerCat), QStringLiteral("0"), QStringLiteral("0071000123456"),
                               QStringLiteral("0401234567"), QStringLiteral("1"), QString::number(refs().province),
                               QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("\\N")};
    QStringList got;
    for (const char *column : {"NAME", "LASTNAME", "REP_PERSON", "CUSTOMERCAT_ID", "INDIVIDUAL", "BANKACCOUNT", "TAXCODE",
                               "COUNTRY_ID", "PROVINCE_ID", "CURRENCY_ID", "USER_ID", "COMPANY_ID", "PIC"})
        got << stored(QStringLiteral("tblcustomer"), QString::fromLatin1(column), id);
    // Comparing whole lists shows every wrong column in one failure.
    EXPECT_EQ(got, expected);
    // After the save the card is clear for the next partner, the kept controls still filled.
    EXPECT_TRUE(edit(*card, "edtCompany")->text().isEmpty());
    // The category is one of the kept controls: the next partner starts with the same one, while
    // the company's name is empty.
    EXPECT_EQ(edit(*card, "ebtCat")->SQLLookup()->ID(), refs().customerCat);
}

TEST_F(PartnerCardTest, AStoredPartnerKeepsItsCompanyAndPeriodAndGetsOnlyMissingOnes)
{
    // This supplier already has a user, company and period: 7, 5 and 6. The next one has none of
    // them.
    const qint64 kept = insert(QStringLiteral("INSERT INTO tblsupplier SET CODE='NB-K', NAME='Giữ', LASTNAME='', USER_ID=7, "
                                              "COMPANY_ID=5, PERIOD_ID=6, SUPPLIERCAT_ID=%1")
                                   .arg(refs().supplierCat));
    const qint64 bare = insert(
        QStringLiteral("INSERT INTO tblsupplier SET CODE='NB-T', NAME='Thiếu', LASTNAME='', SUPPLIERCAT_ID=%1").arg(refs().supplierCat));
    // The session's 3, 4 and 9 differ from the stored 5, 6 and 7, so the results show which source
    // a value came from.
    CurrentCompanyID = 3;
    CurrentPeriodID = 4;
    UserDetails.UserID = 9;
    for (qint64 id : {kept, bare}) {
        auto card = partner(ctSupplier, id);
        edit(*card, "edtEmail")->setText(QStringLiteral("ban@example.vn"));
        save(*card);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    }
    // Reads the three columns in the order user, company, period.
    auto stamp = [](qint64 AID) {
        return QStringList{stored(QStringLiteral("tblsupplier"), QStringLiteral("USER_ID"), AID),
                           stored(QStringLiteral("tblsupplier"), QStringLiteral("COMPANY_ID"), AID),
                           stored(QStringLiteral("tblsupplier"), QStringLiteral("PERIOD_ID"), AID)};
    };
    EXPECT_EQ(stamp(kept), (QStringList{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("6")}));
    // The row without a stamp takes it from the session at its first save: user 9, company 3,
    // period 4.
    EXPECT_EQ(stamp(bare), (QStringList{QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("4")}));
}

TEST_F(PartnerCardTest, AnEmployeeStoresThePersonnelColumnsAndNoSalesOnes)
{
    auto card = partner(ctEmployee);
    edit(*card, "edtLASTNAME")->setText(QStringLiteral("Phạm"));
    edit(*card, "edtName")->setText(QStringLiteral("Minh"));
    edit(*card, "edtCardID")->setText(QStringLiteral("NV-PM"));
    // For an employee the category box holds the department, and its ID is stored in
    // DEPARTMENT_ID.
    edit(*card, "ebtCat")->SQLLookup()->SetID(refs().department);
    edit(*card, "edtABN")->setText(QStringLiteral("8012345678"));
    card->ControlAs<TQorDateEdit>(QStringLiteral("edtBOD"))->SetValue(QDate(1990, 7, 15));
    check(*card, "cbMARRIED")->setChecked(true);
    // The number of children is shown once "married" is ticked.
    EXPECT_TRUE(shown(*card, "edtCHILDREN"));
    card->ControlAs<TQorSpinEdit>(QStringLiteral("edtCHILDREN"))->setValue(2);
    check(*card, "chkISLEADER")->setChecked(true);
    // Both bank-account boxes are filled, with different texts. The stored "19033" shows that an
    // employee's account comes from this one.
    edit(*card, "edtBANKACCOUNT2")->setText(QStringLiteral("19033"));
    // The sales page's edits are no employee's.
    edit(*card, "edtBANKACCOUNT")->setText(QStringLiteral("khác"));
    // Taken before the save, while the card still holds the input. The columns checked for below
    // belong to customers or suppliers.
    const QString statement = card->BuildPartnerStatement();
    for (const char *column : {"INDIVIDUAL", "REP_PERSON", "CURRENCY_ID", "INCOMEACCOUNT_ID", "CUSTOMERCAT_ID"})
        EXPECT_FALSE(statement.contains(QString::fromLatin1(column))) << column;
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = idOf(QStringLiteral("tblemployee"), QStringLiteral("NV-PM"));
    ASSERT_GT(id, 0);
    QStringList got;
    for (const char *column : {"LASTNAME", "NAME", "DEPARTMENT_ID", "TAXCODE", "DOB", "DOC", "MARRIED", "CHILDREN", "ISLEADER",
                               "ALLOWAPPROVE", "BANKACCOUNT"})
        got << stored(QStringLiteral("tblemployee"), QString::fromLatin1(column), id);
    // DOB is stored with a zero time. DOC was left empty on the card and has no value, and
    // ALLOWAPPROVE is 0 although its box is hidden.
    EXPECT_EQ(got, (QStringList{QStringLiteral("Phạm"), QStringLiteral("Minh"), QString::number(refs().department),
                                QStringLiteral("8012345678"), QStringLiteral("1990-07-15 00:00:00"), QStringLiteral("\\N"),
                                QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"),
                                QStringLiteral("19033")}));

    // Read back: the tax code shows on both pages; unticking "married" sets the children to 0.
    auto stored_card = partner(ctEmployee, id);
    // The code was typed into edtABN; after reopening, the other page's box shows the same column.
    EXPECT_EQ(edit(*stored_card, "edtTAXCODE")->text(), QStringLiteral("8012345678"));
    EXPECT_EQ(stored_card->ControlAs<TQorDateEdit>(QStringLiteral("edtBOD"))->Value(), QDate(1990, 7, 15));
    EXPECT_EQ(stored_card->ControlAs<TQorSpinEdit>(QStringLiteral("edtCHILDREN"))->value(), 2);
    // The 2 children must not stay behind in the hidden box, or a later save could store them.
    check(*stored_card, "cbMARRIED")->setChecked(false);
    EXPECT_FALSE(shown(*stored_card, "edtCHILDREN"));
    EXPECT_EQ(stored_card->ControlAs<TQorSpinEdit>(QStringLiteral("edtCHILDREN"))->value(), 0);
}

// An employee's dates are typed, shown and stored alike under every date format the settings card
// accepts: the box follows the format's order ("01/03/24" under yy/MM/dd is 24 March 2001), and
// the card stores the date the box reads.
TEST_F(PartnerCardTest, AnEmployeesDatesAreTypedShownAndStoredAlikeUnderEveryDateFormat)
{
    qortest::DateFormatScope dateFormat;
    // A case gives the two dates as typed, the birth date as the reopened card shows it, and both
    // as stored. Under yy/MM/dd the typed "01/03/24" is shown as "2001/03/24", with the year in
    // full.
    const struct
    {
        const char *format, *birth, *contract;   // as typed
        const char *shownBirth;
        const char *storedBirth, *storedContract;
    } cases[] = {
        {"yy/MM/dd", "01/03/24", "2026/02/27", "2001/03/24", "2001-03-24", "2026-02-27"},
        {"yyyy/MM/dd", "1990/07/15", "2026/02/27", "1990/07/15", "1990-07-15", "2026-02-27"},
        {"MM/dd/yyyy", "07/15/1990", "02/27/2026", "07/15/1990", "1990-07-15", "2026-02-27"},
        {"dd/MM/yyyy", "15/07/1990", "27/02/2026", "15/07/1990", "1990-07-15", "2026-02-27"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        // Set before the card is opened, so the date boxes are built under the format being
        // tested.
        dateFormat.Use(c.format);
        auto card = partner(ctEmployee);
        edit(*card, "edtLASTNAME")->setText(QStringLiteral("Phạm"));
        // The counter gives codes NV-D1 to NV-D4. The code is part of the name as well, because a
        // new partner whose name is taken would be refused.
        const QString code = QStringLiteral("NV-D%1").arg(++n);
        edit(*card, "edtName")->setText(QStringLiteral("Minh ") + code);
        edit(*card, "edtCardID")->setText(code);
        edit(*card, "ebtCat")->SQLLookup()->SetID(refs().department);
        for (const auto &[box, typed] : {std::pair{"edtBOD", c.birth}, std::pair{"edtDOC", c.contract}}) {
            auto *date = card->ControlAs<TQorDateEdit>(QString::fromLatin1(box));
            date->setFocus();
            // Typing starts at the first position, so the characters meet the format's parts from
            // its beginning.
            date->setCursorPosition(0);
            shelltest::typeText(date, QString::fromLatin1(typed));
        }
        save(*card);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        const qint64 id = idOf(QStringLiteral("tblemployee"), code);
        ASSERT_GT(id, 0);
        // The stored form is the same under the four formats: year, month, day and a zero time.
        EXPECT_EQ(stored(QStringLiteral("tblemployee"), QStringLiteral("DOB"), id),
                  QString::fromLatin1(c.storedBirth) + QStringLiteral(" 00:00:00"));
        EXPECT_EQ(stored(QStringLiteral("tblemployee"), QStringLiteral("DOC"), id),
                  QString::fromLatin1(c.storedContract) + QStringLiteral(" 00:00:00"));
        // Opened under the same format, so the text shown can be compared with what was typed.
        auto again = partner(ctEmployee, id);
        EXPECT_EQ(again->ControlAs<TQorDateEdit>(QStringLiteral("edtBOD"))->text(), QString::fromLatin1(c.shownBirth));
    }
}

TEST_F(PartnerCardTest, ThePictureIsWrittenOnlyWhenChanged)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    // The picture is encoded into memory; png then holds the bytes expected in the column.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const qint64 id = insert(
        QStringLiteral("INSERT INTO tblcustomer SET CODE='KH-P', NAME='Ảnh', LASTNAME='', CUSTOMERCAT_ID=%1").arg(refs().customerCat));
    auto picture = [id] {
        // The query turns a missing picture into the text "NULL", which keeps it apart from an
        // empty one.
        return Scalar(QStringLiteral("SELECT IFNULL(HEX(PIC), 'NULL') FROM tblcustomer WHERE ID=%1").arg(id)).toString();
    };

    auto card = partner(ctCustomer, id);
    ASSERT_TRUE(card->img->Assign(png));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // MySQL's HEX gives capital letters and toHex small ones, hence toUpper. The picture is stored
    // byte for byte as assigned.
    EXPECT_EQ(picture(), QString::fromLatin1(png.toHex().toUpper()));

    auto untouched = partner(ctCustomer, id);
    EXPECT_TRUE(untouched->img->HasPicture());
    // Another column is changed so that the save has something to write while the picture stays
    // untouched.
    edit(*untouched, "edtWebsite")->setText(QStringLiteral("anh.vn"));
    save(*untouched);
    EXPECT_EQ(picture(), QString::fromLatin1(png.toHex().toUpper()));

    auto cleared = partner(ctCustomer, id);
    cleared->img->Clear();
    save(*cleared);
    // Clearing stores an empty value rather than NULL, for which picture() would answer "NULL".
    EXPECT_EQ(picture(), QString());
}

TEST_F(PartnerCardTest, Screenshot)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblcustomer SET CODE='KH00012', NAME='Công ty TNHH Thương mại Hải Âu', "
                                            "LASTNAME='', REP_PERSON='Trần Thị Mai', ADDRESS='12 Nguyễn Huệ, phường Bến Nghé', "
                                            "STATE='Quận 1', COUNTRY_ID=1, TEL1='028 3822 1234', EMAIL='lienhe@haiau.vn', "
                                            "TAXCODE='0312345678', CUSTOMERCAT_ID=%1, INDIVIDUAL=0")
                                 .arg(refs().customerCat));
    auto card = partner(ctCustomer, id);
    card->show();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(folder.path());
    // Nothing is compared with an earlier image; the check fails when the file cannot be written.
    EXPECT_TRUE(card->grab().save(folder.filePath(QStringLiteral("partner-card.png"))));
    card->Pages()->setCurrentWidget(card->Page(QStringLiteral("tbtChitietBanHang")));
    EXPECT_TRUE(card->grab().save(folder.filePath(QStringLiteral("partner-card-sales.png"))));
    auto employee = partner(ctEmployee);
    employee->show();
    EXPECT_TRUE(employee->grab().save(folder.filePath(QStringLiteral("employee-card.png"))));
}

// What is typed into a partner's boxes stops at the width of the column each is saved to, whatever
// the box is called: the tax code at 25 characters, the company's name and address at 255.
TEST_F(PartnerCardTest, TypedTextStopsAtTheWidthOfItsColumn)
{
    auto card = partner(ctCustomer);
    card->show();
    const std::pair<const char *, int> boxes[] = {{"edtABN", 25}, {"edtCompany", 255}};
    for (const auto &[name, width] : boxes) {
        TQorEdit *box = edit(*card, name);
        ASSERT_NE(box, nullptr) << name;
        box->clear();
        // Five characters too many are typed: 30 for the tax code, 260 for the company. "Ơ" takes
        // two bytes in UTF-8, so a limit counted in bytes would stop too early.
        shelltest::typeText(box, QString(width + 5, u'Ơ'));
        EXPECT_EQ(box->text(), QString(width, u'Ơ')) << name;
    }
}

} // namespace
} // namespace catalogtest
