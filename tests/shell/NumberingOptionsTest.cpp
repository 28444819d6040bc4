// The two numbering cards over the template database, edited through the grid's own editors: a
// prefix holding a quote and ending in a backslash stored and used intact, the company's first
// save inserting one row per voucher category and later saves updating them (also a row the
// fill took for missing), another company's rows untouched, and the catalogs' check boxes and
// widths.
#include "ShellCardFixture.h"

#include "controls/QorStringGrid.h"
#include "db/QorCodes.h"
#include "shell/QorNumberingOptions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace shelltest;

namespace {

// Drives both numbering cards the way a user would and then compares the rows SQL reads back with
// what was entered. SetUp leaves company 1 without voucher rows, gives company 2 a single row as a
// witness, and copies the catalog settings so that TearDown can put them back. A test opens a
// card, finds its row by the ID kept in a grid column, edits cells through the helpers and saves.
// The helpers reach the grid through the fixture's current card, so a card has to be open before
// any of them runs.
class NumberingOptionsTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        Exec(QStringLiteral("INSERT IGNORE INTO tblcompany (ID, NAME, CODE, PERIOD_ID) VALUES (2, 'Chi nhánh', 'CN2', 1);"
                            "DELETE FROM tbltranstypecatcompany;"
                            "INSERT INTO tbltranstypecatcompany (TRANSTYPECAT_ID, COMPANY_ID, CODE_FIRSTSTR, CODE_COUNTCHARS,"
                            " CODE_FROM, RECORDANDPRINT, PRINTCOUNT) VALUES (1, 2, 'B2', 6, 40, 1, 3)"));
        // IFNULL matters here: one NULL would turn a row's whole concatenation into NULL, and
        // GROUP_CONCAT would drop that row from the copy.
        savedCards = Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', IFNULL(CODE_FIRSTSTR, ''), ':', IFNULL(CODE_COUNTCHARS,"
                                           " ''), ':', IFNULL(CHECK_COMPANY, '') SEPARATOR ';') FROM tblcards"))
                         .toString();
    }
    // Runs even when an ASSERT has ended the test early, so the catalogs get their settings back
    // either way.
    void TearDown() override
    {
        for (const QString &row : savedCards.split(u';')) {
            const QStringList f = row.split(u':');
            // NULLIF turns an empty field back into NULL. A row copied as "3:::" splits into "3"
            // and three empty strings, so card 3 gets NULL in all three columns. The four-argument
            // arg() fills the places in one pass, so a "%1" inside a prefix would stay text.
            Exec(QStringLiteral("UPDATE tblcards SET CODE_FIRSTSTR = NULLIF('%2', ''), CODE_COUNTCHARS = NULLIF('%3', ''),"
                                " CHECK_COMPANY = NULLIF('%4', '') WHERE ID = %1")
                     .arg(f[0], f[1], f[2], f[3]));
        }
        Exec(QStringLiteral("DELETE FROM tbltranstypecatcompany"));
        ShellCardFixture::TearDown();
    }

    TQorStringGrid &grid() { return *static_cast<TfrmNumberingOption &>(*card).QorStringGrid1; }
    // Data rows count from 1. The -1 for an ID not found fails the callers' ASSERT_GT(row, 0).
    int rowOf(int AIDColumn, int AID)
    {
        for (int row = 1; row <= grid().LastDataRow(); ++row)
            if (grid().Cells(AIDColumn, row).toInt() == AID)
                return row;
        return -1;
    }
    // Types into a text cell through its editor.
    void typeText(int ACol, int ARow, const QString &AText)
    {
        // EditCell must put the focus into the cell's editor, since the editor is found as the
        // focused widget. Hiding it afterwards is what hands the text to the grid.
        grid().EditCell(ACol, ARow);
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(edit, nullptr);
        edit->setText(AText);
        grid().HideInplaceEdit();
    }
    // Sets a number cell through its spin box.
    void spin(int ACol, int ARow, int AValue)
    {
        grid().EditCell(ACol, ARow);
        QSpinBox *box = nullptr;
        // Only a visible spin box counts as the open editor; hidden ones under the viewport are
        // passed over.
        for (QSpinBox *candidate : grid().viewport()->findChildren<QSpinBox *>())
            if (candidate->isVisible())
                box = candidate;
        ASSERT_NE(box, nullptr);
        box->setValue(AValue);
        grid().HideInplaceEdit();
    }
    void clickCell(int ACol, int ARow)
    {
        // The model has no header row, so grid row 1 is model row 0, while the column number is
        // the same in both.
        const QRect cell = grid().visualRect(grid().model()->index(ARow - 1, ACol));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    void shoot(const QString &AName)
    {
        // Showing the card also serves the edits that follow: spin() looks for a visible editor,
        // and a child of a hidden window is never visible.
        card->show();
        QCoreApplication::processEvents();
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(card->grab().save(folder.filePath(AName)));
    }
    static QString companyRows(int ACompany)
    {
        // A NULL print count is spelled out, as it would otherwise make the row vanish from the
        // text. ORDER BY ID keeps the text comparable between calls.
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(TRANSTYPECAT_ID, '|', CODE_FIRSTSTR, '|', CODE_COUNTCHARS, '|',"
                                     " CODE_FROM, '|', RECORDANDPRINT, '|', IFNULL(PRINTCOUNT, 'NULL') ORDER BY ID SEPARATOR ';')"
                                     " FROM tbltranstypecatcompany WHERE COMPANY_ID = %1")
                          .arg(ACompany))
            .toString();
    }

    // One "ID:prefix:width:company check" entry per catalog, joined by ';'. The split in TearDown
    // relies on prefixes that hold neither separator.
    QString savedCards;
};

TEST_F(NumberingOptionsTest, VoucherNumberingIsInsertedOnceThenUpdatedAndUsedIntact)
{
    const int categories = Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecat")).toInt();
    // Voucher type 9 is the one a number is requested for further down, so the row edited has to
    // be that of its category.
    const int category = Scalar(QStringLiteral("SELECT TRANSTYPECAT_ID FROM tbltranstype WHERE ID = 9")).toInt();
    ASSERT_GT(category, 0);
    open<TfrmTransTypeCatOption>(124, QStringLiteral("tbltranstypecat"), true, 0);
    shoot(QStringLiteral("voucher-numbering.png"));
    ASSERT_EQ(grid().LastDataRow(), categories);
    // A company without rows sees the categories' defaults, each to be inserted.
    const int row = rowOf(7, category);
    ASSERT_GT(row, 0);
    const QString defaults = Scalar(QStringLiteral("SELECT CONCAT(NAME, '|', CODE_FIRSTSTR, '|', CODE_COUNTCHARS, '|', CODE_FROM,"
                                                   " '|', RECORDANDPRINT, '|', PRINTCOUNT) FROM tbltranstypecat WHERE ID = %1")
                                        .arg(category))
                                 .toString();
    QStringList shown;
    // Columns 1 to 6 follow the order of the CONCAT above; column 7 holds the category's ID and
    // column 8 the mark of a row taken for missing.
    for (int c = 1; c <= 6; ++c)
        shown << grid().Cells(c, row);
    EXPECT_EQ(shown.join(u'|'), defaults);
    EXPECT_EQ(grid().Cells(8, row), QStringLiteral("1"));
    EXPECT_FALSE(grid().IsCheckBoxCell(4, row));
    EXPECT_TRUE(grid().IsCheckBoxCell(5, row));

    typeText(2, row, QStringLiteral("A'\\"));
    // The width counts the prefix too: 3 characters and the 5 digits 00005 make 8.
    spin(3, row, 8);
    spin(4, row, 5);
    spin(6, row, 2);
    clickCell(5, row);
    EXPECT_EQ(grid().Cells(5, row), QStringLiteral("1"));
    save();
    // The message after << is evaluated only on failure, so last() is not called on an empty sink.
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // One row per category, although only one was edited: the first save inserts the untouched
    // ones as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany WHERE COMPANY_ID = 1")).toInt(), categories);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CODE_FIRSTSTR, '|', CODE_COUNTCHARS, '|', CODE_FROM, '|', RECORDANDPRINT,"
                                    " '|', PRINTCOUNT) FROM tbltranstypecatcompany WHERE COMPANY_ID = 1 AND TRANSTYPECAT_ID = %1")
                         .arg(category))
                  .toString(),
              QStringLiteral("A'\\|8|5|1|2"));
    EXPECT_EQ(companyRows(2), QStringLiteral("1|B2|6|40|1|3"));
    // The next opening-stock number is made from the prefix as typed: A'\ and 5 padded to 8.
    EXPECT_EQ(GetNewVoucherCode(*cnn, 1, 9, QString(), QString(), QString(), QString(), 0), QStringLiteral("A'\\00005"));

    // Opened again: the stored values, to be updated. A row whose copies were emptied is taken by
    // the fill for missing, yet the save updates it rather than adding a second one.
    Exec(QStringLiteral("UPDATE tbltranstypecatcompany SET PRINTCOUNT = NULL WHERE COMPANY_ID = 1 AND TRANSTYPECAT_ID = %1")
             .arg(category));
    open<TfrmTransTypeCatOption>(124, QStringLiteral("tbltranstypecat"), true, 0);
    EXPECT_EQ(grid().Cells(2, rowOf(7, category)), QStringLiteral("A'\\"));
    EXPECT_EQ(grid().Cells(8, rowOf(7, category)), QStringLiteral("1"));
    // The box was stored as 1, so this click clears it, which gives the 0 in "0|1" below. The 1
    // after it replaces the emptied print count, though nothing was typed there.
    clickCell(5, rowOf(7, category));
    save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany WHERE COMPANY_ID = 1")).toInt(), categories);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RECORDANDPRINT, '|', PRINTCOUNT) FROM tbltranstypecatcompany WHERE"
                                    " COMPANY_ID = 1 AND TRANSTYPECAT_ID = %1")
                         .arg(category))
                  .toString(),
              QStringLiteral("0|1"));
    EXPECT_EQ(companyRows(2), QStringLiteral("1|B2|6|40|1|3"));
}

TEST_F(NumberingOptionsTest, CatalogCodesTakePrefixWidthAndTheCompanyBox)
{
    open<TfrmCardsOption>(122, QStringLiteral("tblcards"), true, 0);
    shoot(QStringLiteral("catalog-numbering.png"));
    // Any catalog would do; the lowest ID makes the choice the same on each run.
    const int id = Scalar(QStringLiteral("SELECT ID FROM tblcards ORDER BY ID LIMIT 1")).toInt();
    const int row = rowOf(5, id);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(grid().isColumnHidden(5));
    // The expectations are relative to the stored tick, so the test holds whichever way the
    // template has it.
    const bool wasTicked = grid().CheckBoxState(4, row);

    // Name and number columns cannot be edited; a tick marks the card dirty; Space ticks too.
    EXPECT_FALSE(grid().CanEditCell(row, 1));
    clickCell(4, row);
    EXPECT_EQ(grid().CheckBoxState(4, row), !wasTicked);
    EXPECT_TRUE(card->IsDirty());
    // Space acts on the focused cell, so the focus is put on the box first.
    grid().FocusCell(4, row);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(grid().CheckBoxState(4, row), wasTicked);
    // The third toggle after the click and the first Space: the box ends opposite to its stored
    // state, so the save has a change to write.
    QTest::keyClick(&grid(), Qt::Key_Space);

    typeText(2, row, QStringLiteral("K'\\"));
    spin(3, row, 10);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // A box ticked at the start is expected as 0, an unticked one as 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CODE_FIRSTSTR, '|', CODE_COUNTCHARS, '|', CHECK_COMPANY) FROM tblcards WHERE"
                                    " ID = %1")
                         .arg(id))
                  .toString(),
              QStringLiteral("K'\\|10|%1").arg(wasTicked ? 0 : 1));
}

} // namespace
