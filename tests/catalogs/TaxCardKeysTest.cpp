// The tax card typed with the keyboard: accounts typed into its two account boxes stay there when
// Tab goes on into the tax category, and "Lưu" stores them.
#include "CatalogFixture.h"

#include "controls/QorEdit.h"

#include <QApplication>
#include <QTest>

namespace catalogtest {
namespace {

class TaxCardKeysTest : public CatalogFixture
{
protected:
    static TQorEdit *edit(TfrmDescribedCard &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
    }
    static qint64 account(const char *ACode)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '%1'").arg(QString::fromLatin1(ACode))).toLongLong();
    }
    // AText typed into the box with the focus, then Tab.
    static void typeAndTab(const QString &AText)
    {
        QWidget *box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, AText);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
};

} // namespace

// Typed accounts stay whatever the category box does: left empty, left again after its category
// (which has accounts) gave them before the typing, or given a category without accounts of its
// own once they are typed.
TEST_F(TaxCardKeysTest, TypedAccountsStayWhenTabGoesIntoTheCategoryAndAreSaved)
{
    const qint64 bare = insert(QStringLiteral("INSERT INTO tbltaxcat SET NAME='Thuế nhập khẩu (chưa có TK)'"));
    const qint64 vat = insert(QStringLiteral("INSERT INTO tbltaxcat SET NAME='Thuế GTGT', PURCHASEACCOUNT_ID=%1, "
                                             "SALEACCOUNT_ID=%2")
                                  .arg(account("1331"))
                                  .arg(account("33311")));
    const struct
    {
        const char *what;
        qint64 before; // chosen before the accounts are typed
        qint64 after;  // chosen in the category box after them
    } cases[] = {{"no category", 0, 0}, {"a category with accounts chosen first", vat, 0},
                 {"a category without accounts chosen last", 0, bare}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto card = open("TfrmTaxDetails", details(ctTax));
        ASSERT_NE(card, nullptr);
        TQorEdit *category = edit(*card, "ebtTAXCAT_ID");
        const auto choose = [category](qint64 AID) {
            category->SQLLookup()->SetID(AID);
            category->Found(true);
        };
        const QString code = QStringLiteral("NK10-%1").arg(++n);
        if (c.before > 0)
            choose(c.before);
        card->show();
        QApplication::setActiveWindow(card.get());
        edit(*card, "edtCODE")->setText(code);
        edit(*card, "edtNAME")->setText(QStringLiteral("Thuế nhập khẩu 10%"));
        edit(*card, "edtPURCHASEACCOUNT_ID")->setFocus();
        QApplication::processEvents();
        typeAndTab(QStringLiteral("3333"));
        ASSERT_EQ(QApplication::focusWidget(), edit(*card, "edtSALEACCOUNT_ID"));
        typeAndTab(QStringLiteral("33311"));
        ASSERT_EQ(QApplication::focusWidget(), category) << "Tab goes on into \"Loại thuế\"";
        if (c.after > 0)
            choose(c.after);
        QTest::keyClick(category, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(edit(*card, "edtPURCHASEACCOUNT_ID")->text(), QStringLiteral("3333"));
        EXPECT_EQ(edit(*card, "edtSALEACCOUNT_ID")->text(), QStringLiteral("33311"));
        save(*card);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tbltax WHERE CODE = '%1'").arg(code)).toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(stored(QStringLiteral("tbltax"), QStringLiteral("PURCHASEACCOUNT_ID"), id), QString::number(account("3333")));
        EXPECT_EQ(stored(QStringLiteral("tbltax"), QStringLiteral("SALEACCOUNT_ID"), id), QString::number(account("33311")));
    }
}

} // namespace catalogtest
