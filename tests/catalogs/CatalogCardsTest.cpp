// Every catalog card built on a description, on a database made from the template: each column
// saved in its stored form (NULL, 0 or ''), read back into its control, the card copied with
// " - Copy" and the copy deleted; the rules of the single cards (codes, presets, accounts taken
// from a chosen group, labels by kind, time pickers).
#include "CatalogFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "controls/QorMemo.h"
#include "controls/QorSpinEdit.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorTransCard.h"
#include "platform/ui/ModalRunner.h"

#include <QTimeEdit>

namespace catalogtest {
namespace {

// Runs a table of card cases through one long test. For each case put() fills the controls of a
// new card, the record button saves it, and stored() compares the row's columns with the expected
// text. A second card opened on that row is read back with shown(), then turned into a copy,
// renamed where needed, saved, and the copy deleted through a third card. The steps depend on each
// other: the ID from the first save drives the reload, and the copy's ID drives the deletion.
// Looked-up IDs come from refs(), which the suite setup fills before the test reads it.
const QString kTricky = QStringLiteral("Đắk Lắk \"O'B\\x\" – it's");

// A value put into a control: a text, a looked-up ID, a tick, a spin value or a time.
struct Input
{
    QString control;
    // The variant's type matters as well as its value: a qint64 on a TQorEdit is taken as a
    // looked-up ID, while other types there are taken as text. An ID must therefore be passed as
    // qint64, as in qint64(1), since a plain 1 would be typed in as text.
    QVariant value;
};

// A column and what it must hold afterwards: the text as the server gives it, "\N" for NULL,
// "=n" for a number compared as a number.
struct Stored
{
    QString column;
    // Without the "=" prefix the comparison is exact, so "0", an empty text and "\N" are three
    // different results.
    QString value;
};

struct CardCase
{
    const char *cls;
    TQorCardType kind;
    QString table; // the card details' table when the kind names none
    std::vector<Input> inputs;
    std::vector<Stored> stored;
    // True expects 1 in USER_ID, COMPANY_ID and PERIOD_ID; false expects NULL there. On a table
    // without USER_ID it has to be false, or the case fails.
    bool stamped;
    // It has a default and stands last, so a case may end at the stamped flag. It names the
    // control that holds the text saved in NAME, which may be an edit or a memo.
    QString nameControl = QStringLiteral("edtNAME");
};

// Picks the setter by the widget's real class, not by the prefix of its name. The assertion for a
// missing control leaves this function only; the test itself goes on to its next statement.
void put(TfrmDescribedCard &ACard, const Input &AInput)
{
    QWidget *w = ACard.Control(AInput.control);
    ASSERT_NE(w, nullptr) << AInput.control.toStdString();
    if (auto *edit = qobject_cast<TQorEdit *>(w)) {
        // A lookup edit is given the ID rather than a text, so the test needs no knowledge of the
        // name shown for it. For example r.unit goes to SetID, while "1234.5" goes to setText.
        if (AInput.value.typeId() == QMetaType::LongLong)
            edit->SQLLookup()->SetID(AInput.value.toLongLong());
        else
            edit->setText(AInput.value.toString());
    } else if (auto *memo = qobject_cast<TQorMemo *>(w)) {
        memo->setPlainText(AInput.value.toString());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // In Qt setEditText changes an editable combo box without needing the text among its
        // items, which lets a code such as "usd" be typed in.
        combo->setEditText(AInput.value.toString());
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        check->setChecked(AInput.value.toBool());
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        spin->setValue(AInput.value.toInt());
    } else if (auto *time = qobject_cast<QTimeEdit *>(w)) {
        time->setTime(AInput.value.toTime());
    }
}

// The counterpart of put(): the classes are tried in the same order and the value comes back in
// the type that was put in, so the two variants can be compared directly. A new kind of control
// has to be added to both functions.
QVariant shown(const TfrmDescribedCard &ACard, const Input &AInput)
{
    QWidget *w = ACard.Control(AInput.control);
    // The input's type decides what is read from an edit: the ID of its lookup for a qint64,
    // otherwise its text.
    if (auto *edit = qobject_cast<TQorEdit *>(w))
        return AInput.value.typeId() == QMetaType::LongLong ? QVariant(edit->SQLLookup()->ID()) : QVariant(edit->text());
    if (auto *memo = qobject_cast<TQorMemo *>(w))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *check = qobject_cast<QCheckBox *>(w))
        return check->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    if (auto *time = qobject_cast<QTimeEdit *>(w))
        return time->time();
    // An invalid variant stands for a control of a class not handled above.
    return {};
}

// Reads the name as text whether the card keeps it in a memo or in an edit.
QString nameOf(const TfrmDescribedCard &ACard, const QString &AControl)
{
    QWidget *w = ACard.Control(AControl);
    if (auto *memo = qobject_cast<TQorMemo *>(w))
        return memo->toPlainText();
    // The cast is unchecked, so the control must exist and be a TQorEdit if it is not a memo.
    return static_cast<TQorEdit *>(w)->text();
}

class CatalogCardsTest : public CatalogFixture
{
public:
    // This static method hides the one of the fixture, so the fixture's must be called by name. It
    // goes first because it registers the card classes and prepares what the inserts below run on.
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        refs().country = insert(QStringLiteral("INSERT INTO tblcountry SET CODE='LA', NAME='Lào'"));
        refs().unit = insert(QStringLiteral("INSERT INTO tblunit SET NAME='Lít'"));
        refs().tax = insert(QStringLiteral("INSERT INTO tbltax SET CODE='T10', NAME='Thuế 10%', RATE=10"));
        // Accounts and their category are taken from the template instead of being inserted. The
        // lowest and highest account IDs differ as soon as the table holds two accounts, which
        // lets the purchase and sale sides be told apart.
        refs().accountCat = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccountcat")).toLongLong();
        refs().account = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccount")).toLongLong();
        refs().account2 = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblaccount")).toLongLong();
        refs().bank = insert(QStringLiteral("INSERT INTO tblbank SET CODE='ACB', SHORTNAME='ACB', NAME='Á Châu'"));
        // The country, currency and company that new cards start on.
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcountry SET ID=1, CODE='VN', NAME='Việt Nam'"));
        // The ID is fixed at 1 because the cases expect the literal "1" in CURRENCY_ID and
        // COUNTRY_ID. IGNORE keeps the template's own row if that ID is already taken.
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcurrency SET ID=1, CODE='VND', NAME='Đồng'"));
    }

protected:
    struct Refs
    {
        qint64 country = 0, unit = 0, tax = 0, accountCat = 0, account = 0, account2 = 0, bank = 0;
    };
    // A local static keeps one set of IDs for the whole suite. It holds zeros until SetUpTestSuite
    // has filled it, so it is not to be read while static objects are being built.
    static Refs &refs()
    {
        static Refs r;
        return r;
    }
};

// A name that fills its column of 255 characters.
QString longName()
{
    QString text = QStringLiteral("Nhà sản xuất Việt ");
    // The starting text has 18 characters, so 237 more are appended one by one to reach 255. Most
    // of them take several bytes in UTF-8, so a limit counted in bytes would show up here.
    while (text.size() < 255)
        text += QStringLiteral("ắ");
    return text.left(255);
}

TEST_F(CatalogCardsTest, EveryCardSavesReloadsCopiesAndDeletesItsColumns)
{
    const Refs &r = refs();
    const qint64 a1 = r.account, a2 = r.account2;
    const QString n1 = QString::number(a1), n2 = QString::number(a2);
    // A column listed as stored but given no input checks what the card saves by itself. The tax
    // case enters a name, a code and a rate, yet expects accounts 16 and 24; the service case sets
    // just the sale account, so PURCHASEACCOUNT_ID must be NULL.
    const std::vector<CardCase> cases{
        {"TfrmCusCatNoCode", ctUnit, {},
         {{"edtNAME", kTricky}, {"memNOTE", QStringLiteral("dòng 1\ndòng 2")}, {"chbINACTIVE", true}},
         {{"NAME", kTricky}, {"NOTE", QStringLiteral("dòng 1\ndòng 2")}, {"INACTIVE", "1"}}, false},
        {"TfrmCusCatNoCode", ctUnknown, QStringLiteral("tblmaker"),
         {{"edtNAME", longName()}},
         {{"NAME", longName()}, {"NOTE", ""}, {"INACTIVE", "0"}}, true},
        {"TfrmCusCatWithCode", ctBookType, {},
         {{"edtNAME", QStringLiteral("Nhật ký chung")}, {"edtCODE", QStringLiteral("B'\\1")}},
         {{"NAME", QStringLiteral("Nhật ký chung")}, {"CODE", QStringLiteral("B'\\1")}, {"NOTE", ""}, {"INACTIVE", "0"}},
         false},
        {"TfrmCustomCat", ctTerms, {},
         {{"edtNAME", QStringLiteral("Điều khoản 30 ngày")}, {"memGHICHU", kTricky}},
         {{"NAME", QStringLiteral("Điều khoản 30 ngày")}, {"NOTE", kTricky}, {"INACTIVE", "0"}}, true},
        {"TfrmKindOfInv", ctUnknown, QStringLiteral("tblkindofinventory"),
         {{"edtNAME", QStringLiteral("Hàng ký gửi")}},
         {{"NAME", QStringLiteral("Hàng ký gửi")}, {"PURCHASEACCOUNT_ID", "6"}, {"COSACCOUNNT_ID", "10"},
          {"INCOMEACCOUNT_ID", "9"}, {"SALERETURNACCOUNT_ID", "11"}, {"NOTE", ""}, {"INACTIVE", "0"}},
         false},
        {"TfrmServiceCatDetails", ctUnknown, QStringLiteral("tblservicecat"),
         {{"edtNAME", kTricky}, {"ebtPURCHASEACCOUNT_ID", a1}, {"edtNOTE", QStringLiteral("Ghi chú")}},
         {{"NAME", kTricky}, {"PURCHASEACCOUNT_ID", n1}, {"SALEACCOUNT_ID", "\\N"}, {"NOTE", QStringLiteral("Ghi chú")}},
         true},
        {"TfrmServiceDetails", ctService, {},
         {{"edtNAME", QStringLiteral("Vận chuyển")}, {"edtCODE", QStringLiteral("DV'01")}, {"ebtUnit", r.unit},
          {"ebtTAX_ID", r.tax}, {"edtSALEPRICE", QStringLiteral("1234.5")}, {"edtSALEACCOUNT_ID", a2}},
         {{"NAME", QStringLiteral("Vận chuyển")}, {"CODE", QStringLiteral("DV'01")}, {"UNIT_ID", QString::number(r.unit)},
          {"TAX_ID", QString::number(r.tax)}, {"PRICE", "=1234.5"}, {"PURCHASEACCOUNT_ID", "\\N"}, {"SALEACCOUNT_ID", n2},
          {"SERVICECAT_ID", "\\N"}, {"NOTE", ""}},
         true},
        {"TfrmAccounts", ctAccount, {},
         {{"edtCODE", QStringLiteral("99'\\9")}, {"edtNAME", kTricky}, {"ebtACCOUNTCAT_ID", r.accountCat},
          {"chbISHEADER", true}, {"edtGHICHU", QStringLiteral("nhóm")}},
         {{"CODE", QStringLiteral("99'\\9")}, {"NAME", kTricky}, {"ACCOUNTCAT_ID", QString::number(r.accountCat)},
          {"ISHEADER", "1"}, {"NOTE", QStringLiteral("nhóm")}, {"INACTIVE", "0"}},
         true},
        {"TfrmAccCat", ctAccountCat, {},
         {{"edtNAME", QStringLiteral("Loại mới")}},
         {{"NAME", QStringLiteral("Loại mới")}, {"ACCOUNTRULE_ID", "0"}, {"ACCOUNTCAT_QD_ID", "0"}, {"NOTE", ""}}, true},
        {"TfrmTaxDetails", ctTax, {},
         {{"edtNAME", QStringLiteral("Thuế 8%")}, {"edtCODE", QStringLiteral("T8")}, {"ebtTYLE", QStringLiteral("8.5")}},
         {{"NAME", QStringLiteral("Thuế 8%")}, {"CODE", QStringLiteral("T8")}, {"RATE", "=8.5"},
          {"PURCHASEACCOUNT_ID", "16"}, {"SALEACCOUNT_ID", "24"}, {"TAXCAT_ID", "\\N"}, {"NOTE", ""}},
         true},
        {"TfrmTaxCatDetails", ctTaxCat, {},
         {{"edtNAME", kTricky}, {"ebtSALEACCOUNT_ID", a2}},
         {{"NAME", kTricky}, {"PURCHASEACCOUNT_ID", "\\N"}, {"SALEACCOUNT_ID", n2}, {"NOTE", ""}}, true},
        {"TfrmTaxCatDetails", ctPaymentKind, {},
         {{"edtNAME", QStringLiteral("Chuyển khoản")}, {"ebtPURCHASEACCOUNT_ID", a1}},
         {{"NAME", QStringLiteral("Chuyển khoản")}, {"PURCHASEACCOUNT_ID", n1}, {"SALEACCOUNT_ID", "\\N"}}, false},
        {"TfrmCountry", ctCountry, {},
         {{"edtCODE", QStringLiteral("K'R")}, {"edtNAME", QStringLiteral("Hàn Quốc")}},
         {{"CODE", QStringLiteral("K'R")}, {"NAME", QStringLiteral("Hàn Quốc")}, {"NOTE", ""}, {"INACTIVE", "0"}}, true},
        {"TfrmProvinceDetails", ctProvince, {},
         {{"edtNAME", kTricky}, {"ebtCOUNTRY_ID", r.country}},
         {{"NAME", kTricky}, {"COUNTRY_ID", QString::number(r.country)}, {"NOTE", ""}}, true},
        {"TfrmExpenseDetails", ctExpense, {},
         {{"edtCODE", QStringLiteral("CP'1")}, {"edtNAME", QStringLiteral("Điện nước")}},
         {{"CODE", QStringLiteral("CP'1")}, {"NAME", QStringLiteral("Điện nước")}, {"EXPENSECAT_ID", "0"},
          {"ACCOUNT_ID", "0"}, {"NOTE", ""}},
         true},
        {"TfrmStockDetails", ctStock, {},
         {{"edtCODE", QStringLiteral("KHO'1")}, {"edtNAME", kTricky}, {"memADDRESS", QStringLiteral("Số 1, Hà Nội")}},
         {{"CODE", QStringLiteral("KHO'1")}, {"NAME", kTricky}, {"EMPLOYEE_ID", "\\N"}, {"ACCOUNT_ID", "6"},
          {"ADDRESS", QStringLiteral("Số 1, Hà Nội")}, {"NOTE", ""}},
         true},
        {"TfrmCurrency", ctCurrency, {},
         {{"cbCode", QStringLiteral("usd")}, {"edtNAME", QStringLiteral("Đô la")}, {"edtNAME2", QStringLiteral("Cent")},
          {"edtCODENUMBER", QString()}, {"chbDEC", 2}, {"ebtTYLE", QStringLiteral("23500.5")}},
         {{"CODE", QStringLiteral("USD")}, {"NAME", QStringLiteral("Đô la")}, {"NAME2", QStringLiteral("Cent")},
          {"CODENUMBER", "\\N"}, {"COUNTRY_ID", "1"}, {"DEC", "2"}, {"RATE", "=23500.5"}, {"INACTIVE", "0"}},
         true},
        {"TfrmBankAccountDetails", ctBankAccount, {},
         {{"edtCODE", QStringLiteral("0011'00")}, {"edtNAME", kTricky}, {"ebtBANK_ID", r.bank}},
         {{"CODE", QStringLiteral("0011'00")}, {"NAME", kTricky}, {"BANK_ID", QString::number(r.bank)}, {"BRANCH", ""},
          {"OBJECTTYPE_ID", "5"}, {"OBJECT_ID", "1"}, {"CURRENCY_ID", "1"}, {"ACCOUNT_ID", "\\N"}},
         true},
        {"TfrmQorShift", ctUnknown, QStringLiteral("tblshift"),
         {{"edtNAME", QStringLiteral("Ca sớm")}, {"edtSTARTHOUR", QTime(7, 30)}, {"edtENDHOUR", QTime(11, 0, 5)}},
         {{"NAME", QStringLiteral("Ca sớm")}, {"STARTHOUR", "07:30:00"}, {"ENDHOUR", "11:00:05"}, {"NOTE", ""}}, false},
        {"TfrmBankDetails", ctBank, {},
         {{"cbCode", QStringLiteral("vietcombank")}, {"edtNAME", kTricky}, {"edtSHORTNAME", QStringLiteral("VCB test")},
          {"edtSWIFTCODE", QStringLiteral("BFTVVNVX")}, {"ebtCOUNTRY_ID", qint64(1)}},
         {{"CODE", QStringLiteral("VIETCOMBANK")}, {"NAME", kTricky}, {"SHORTNAME", QStringLiteral("VCB test")},
          {"BIN", "\\N"}, {"SWIFTCODE", QStringLiteral("BFTVVNVX")}, {"COUNTRY_ID", "1"}, {"URLLOGO", "\\N"}, {"NOTE", "\\N"}},
         false},
        {"TfrmVehicle", ctVehicle, {},
         {{"edtCODE", QStringLiteral("29C'123")}, {"edtNAME", QStringLiteral("Xe bồn")}, {"edtCapacity", QStringLiteral("10")},
          {"ebtUnit_ID", r.unit}},
         {{"CODE", QStringLiteral("29C'123")}, {"NAME", QStringLiteral("Xe bồn")}, {"CAPACITY", "=10"},
          {"UNIT_ID", QString::number(r.unit)}, {"EMPLOYEE_ID", "\\N"}, {"NOTE", ""}},
         true},
    };

    // The first row of a case stays in the database and only its copy is deleted, so later cases
    // on the same table must not reuse its unique values.
    for (const CardCase &c : cases) {
        // The cases share the same assertion lines, so the trace is what tells which card failed.
        SCOPED_TRACE(std::string(c.cls) + " " + c.table.toStdString() + " kind " + std::to_string(int(c.kind)));
        // Messages left by the previous case would otherwise fail the check for an empty list
        // after saving.
        sink.clear();
        TQorCardDetails d = details(c.kind, c.table);
        auto card = open(c.cls, d);
        ASSERT_NE(card, nullptr);
        // The table is asked from the opened card because cases with a known kind leave c.table
        // empty, as ctUnit does.
        const QString table = card->CardDetails().TABLENAME;
        for (const Input &in : c.inputs)
            put(*card, in);
        save(*card);
        // A message here means the card had something to say about the save. The assertion ends
        // the whole test, including the cases still to come, and prints the text.
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        const qint64 id = card->CardDetails().ID;
        // The new row's ID is read from the card after the save; the queries below depend on it,
        // so going on without one would be pointless.
        ASSERT_GT(id, 0);
        for (const Stored &s : c.stored) {
            const QString value = stored(table, s.column, id);
            // The number form ignores how the server writes decimals: "=1234.5" is cut to 1234.5
            // and also matches a column returned as 1234.5000.
            if (s.value.startsWith(u'='))
                EXPECT_DOUBLE_EQ(value.toDouble(), s.value.mid(1).toDouble()) << s.column.toStdString();
            else
                EXPECT_EQ(value, s.value) << s.column.toStdString();
        }
        // USER_ID stands for the three stamp columns together: if it is present, the other two are
        // queried as well.
        const bool hasStamp = TableColumnNames(cnn(), table).contains(QStringLiteral("USER_ID"));
        if (hasStamp) {
            EXPECT_EQ(stored(table, "USER_ID", id), c.stamped ? "1" : "\\N");
            EXPECT_EQ(stored(table, "COMPANY_ID", id), c.stamped ? "1" : "\\N");
            EXPECT_EQ(stored(table, "PERIOD_ID", id), c.stamped ? "1" : "\\N");
        } else {
            EXPECT_FALSE(c.stamped) << "a stamped card on a table without the stamp columns";
        }

        // Read back into the same controls.
        auto loaded = open(c.cls, d, id);
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        // This is a different card object, so the values come from the saved row and not from the
        // controls filled earlier.
        for (const Input &in : c.inputs) {
            const QVariant back = shown(*loaded, in);
            // Codes typed in this box are kept in capitals, so "usd" is expected back as "USD".
            if (in.control == QLatin1String("cbCode"))
                EXPECT_EQ(back.toString(), in.value.toString().toUpper());
            else if (in.value.typeId() == QMetaType::QString && back.toString() != in.value.toString())
                EXPECT_DOUBLE_EQ(back.toString().toDouble(), in.value.toString().toDouble()) << in.control.toStdString();
            else
                EXPECT_EQ(back, in.value) << in.control.toStdString();
        }

        // A copy is a new row named "… - Copy"; the copied row stays as it was; the copy can go.
        // The name box holds no more than its column: a full-width name leaves no room for the
        // suffix.
        const QString before = stored(table, "NAME", id);
        bool useDefault = true;
        // From here on the loaded card stands for a new, unsaved row. The original name was
        // fetched beforehand to build the expected copy name and to check later that the source
        // row is unchanged.
        loaded->DoTranCardDetailsCopy(nullptr, useDefault);
        const bool suffixed = loaded->Description().Copy != TQorCopyRule::None;
        // The suffix is 7 characters long. With a 255-character name left(255) cuts it off
        // completely, and the expected name equals the original.
        if (suffixed)
            EXPECT_EQ(nameOf(*loaded, c.nameControl), (before + QStringLiteral(" - Copy")).left(255));
        // Applies to cards that have a code box. The copy's code is compared with the source row's
        // before the test overwrites it for some kinds.
        if (loaded->CodeControl())
            EXPECT_NE(loaded->CodeText(), stored(table, "CODE", id)) << "a copy takes a free code";
        // Cards whose copy rule is None add no suffix, so the test changes the name itself, in an
        // edit or a memo, to tell the two rows apart.
        if (!suffixed) {
            if (auto *name = loaded->ControlAs<TQorEdit>(c.nameControl))
                name->setText(before + QStringLiteral(" (2)"));
            else if (auto *memo = loaded->ControlAs<TQorMemo>(c.nameControl))
                memo->setPlainText(before + QStringLiteral(" (2)"));
        }
        // Columns the server keeps unique get values of their own; a full-width name has no room
        // for the suffix.
        if (before.size() > 240)
            put(*loaded, {c.nameControl, QStringLiteral("Bản sao")});
        if (c.kind == ctBank) {
            put(*loaded, {"edtSHORTNAME", QStringLiteral("VCB copy")});
            put(*loaded, {"edtSWIFTCODE", QString()});
        }
        if (c.kind == ctCountry || c.kind == ctAccount)
            put(*loaded, {"edtCODE", QStringLiteral("CPY")});
        // An inactive card cannot be deleted: the copy is made active.
        if (loaded->Control(QStringLiteral("chbINACTIVE")))
            put(*loaded, {"chbINACTIVE", false});
        // Read after the last change and before saving, so it is the text that NAME must hold,
        // whichever branch above set it.
        const QString copyName = nameOf(*loaded, c.nameControl);
        save(*loaded);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        const qint64 copyId = loaded->CardDetails().ID;
        // The ID must have moved on to a new row. If it were still the source's, the deletion
        // below would remove the wrong row.
        ASSERT_GT(copyId, id);
        EXPECT_EQ(stored(table, "NAME", id), before);
        EXPECT_EQ(stored(table, "NAME", copyId), copyName);
        auto copy = open(c.cls, d, copyId);
        // The answer is handed over before DoDelete runs, so that a question raised during the
        // call finds it waiting.
        sink.answer(6);
        EXPECT_TRUE(copy->TranCard()->DoDelete()) << texts().join(u'\n').toStdString();
        EXPECT_EQ(count(table, QStringLiteral("ID = %1").arg(copyId)), 0);
        // Together with the line above this shows that the deletion took the copy and left its
        // source.
        EXPECT_EQ(count(table, QStringLiteral("ID = %1").arg(id)), 1);
    }
}

} // namespace
} // namespace catalogtest
