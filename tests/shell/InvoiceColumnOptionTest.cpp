// The voucher column settings over the template database: two groups written alike, replacing
// what both had for the transaction type and nothing else; a column marked inactive not listed;
// nothing checked refused with the old settings kept; and the settings of two groups read back by
// a voucher form of a user in them.
#include "ShellCardFixture.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCustomInvoiceForm.h"
#include "framework/QorCardRecord.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorInvoiceColumnOption.h"

#include <QPushButton>
#include <QTest>

#include <QTableWidget>

using namespace shelltest;

namespace {

constexpr int kLayout = 77;    // a voucher layout of the test's own
constexpr int kTransType = 1;

// A voucher form with a line grid of eight columns and nothing to load or write.
class LayoutVoucher : public TfrmCustomInvoice
{
public:
    LayoutVoucher()
    {
        grid = new TQorStringGrid(ClientArea());
        grid->SetColCount(8);
        grid->SetRowCount(3);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
    }
    void DoGetFormInfo() override
    {
        FormTypeID = kLayout;
        DefaultColumnIDs = defaults;
    }
    bool DoLoadData() override { return false; }
    bool DoRecordData() override { return false; }
    TQorStringGrid *grid = nullptr;
    QString defaults;   // the columns shown while no group keeps a setting
};

class InvoiceColumnOptionTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblinvoicecolumns WHERE FORMTYPE_ID = %1").arg(kLayout));
        Exec(QStringLiteral("INSERT INTO tblinvoicecolumns (COLUMN_ID, NAME, WIDTH, FORMTYPE_ID, INACTIVE) VALUES"
                            " (1, 'Mã hàng', 100, %1, 0), (2, 'Tên hàng', 200, %1, 0), (3, 'Số lượng', 80, %1, 0),"
                            " (4, 'Cột cũ', 90, %1, 1), (5, 'Đơn giá', 110, %1, 0)")
                 .arg(kLayout));
        Exec(QStringLiteral("DELETE FROM tbltranstypecolumns WHERE TRANSTYPE_ID = %1").arg(kTransType));
        first = group(QStringLiteral("Cột A"));
        second = group(QStringLiteral("Cột B"));
        untouched = group(QStringLiteral("Cột C"));
        Exec(QStringLiteral("INSERT INTO tbltranstypecolumns (TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY, GROUP_ID) VALUES"
                            " (%1, 1, 1, 0, %2), (%1, 2, 1, 0, %2), (%1, 5, 1, 1, %3), (%1, 3, 1, 1, %4), (2, 1, 1, 0, %2)")
                 .arg(kTransType)
                 .arg(first)
                 .arg(second)
                 .arg(untouched));
        UserDetails.GroupID = first;
        UserDetails.GroupIDs = {first, second};
    }
    static int group(const QString &AName)
    {
        Exec(QStringLiteral("INSERT INTO tblgroup (NAME, ISADMIN, INACTIVE) VALUES ('%1', 0, 0)").arg(AName));
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblgroup WHERE NAME = '%1'").arg(AName)).toInt();
    }
    TfrmInvoiceColumnOption &openOptions()
    {
        auto &card = open<TfrmInvoiceColumnOption>(135, QStringLiteral("tbltranstype"), true, kTransType);
        card.SetFormTypeID(kLayout);
        card.SetupGridColumns();
        return card;
    }
    // The settings of one group for the transaction type, "column:VIEW READONLY" in column order.
    static QString settings(int AGroup, int ATransType = kTransType)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(COLUMN_ID, ':', VIEW, READONLY) ORDER BY COLUMN_ID), '') "
                                     "FROM tbltranstypecolumns WHERE TRANSTYPE_ID = %1 AND GROUP_ID = %2")
                          .arg(ATransType)
                          .arg(AGroup))
            .toString();
    }
    // A new voucher of the transaction type.
    void openVoucher(LayoutVoucher &AVoucher)
    {
        TQorCardDetails details;
        details.TABLENAME = QStringLiteral("tblinvoiceheader");
        details.RightDetails.VIEW = details.RightDetails.INSERT = details.RightDetails.EDIT = true;
        details.RightDetails.HasQuery = details.RightDetails.HasQueryCmdRights = true;
        AVoucher.TransTypeID = kTransType;
        AVoucher.construct(nullptr, cnn.get(), nullptr, details, false, 0);
    }
    static void set(QTableWidget *AGrid, int ARow, int ACol, bool AChecked)
    {
        AGrid->item(ARow, ACol)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
    }

    int first = 0, second = 0, untouched = 0;
};

TEST_F(InvoiceColumnOptionTest, TwoGroupsAreWrittenAlikeAndAnInactiveColumnIsNotListed)
{
    TfrmInvoiceColumnOption &card = openOptions();
    QTableWidget *g = card.QorStringGrid1;
    ASSERT_EQ(g->rowCount(), 4);
    QStringList names;
    for (int r = 0; r < g->rowCount(); ++r)
        names << g->item(r, TfrmInvoiceColumnOption::colName)->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Mã hàng"), QStringLiteral("Tên hàng"), QStringLiteral("Số lượng"),
                                  QStringLiteral("Đơn giá")}));
    // The grid shows the primary group's settings.
    EXPECT_EQ(g->item(0, TfrmInvoiceColumnOption::colView)->checkState(), Qt::Checked);
    EXPECT_EQ(g->item(3, TfrmInvoiceColumnOption::colView)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(card.CardButtons()->VisibleButtons().contains(cbtDelete) == false);

    set(g, 1, TfrmInvoiceColumnOption::colView, false);
    set(g, 2, TfrmInvoiceColumnOption::colReadOnly, true);
    set(g, 3, TfrmInvoiceColumnOption::colView, true);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_EQ(settings(first), QStringLiteral("1:10,3:01,5:10"));
    EXPECT_EQ(settings(second), QStringLiteral("1:10,3:01,5:10"));
    EXPECT_EQ(settings(untouched), QStringLiteral("3:11"));
    EXPECT_EQ(settings(first, 2), QStringLiteral("1:10"));
}

TEST_F(InvoiceColumnOptionTest, NothingCheckedIsRefusedAndTheOldSettingsStay)
{
    TfrmInvoiceColumnOption &card = openOptions();
    card.ClickHeader(TfrmInvoiceColumnOption::colView);
    card.ClickHeader(TfrmInvoiceColumnOption::colView);
    for (int r = 0; r < card.QorStringGrid1->rowCount(); ++r)
        EXPECT_EQ(card.QorStringGrid1->item(r, TfrmInvoiceColumnOption::colView)->checkState(), Qt::Unchecked) << r;
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Không có thiết lập quyền nên không lưu được nhóm."));
    EXPECT_EQ(settings(first), QStringLiteral("1:10,2:10"));
    EXPECT_EQ(settings(second), QStringLiteral("5:11"));
}

TEST_F(InvoiceColumnOptionTest, TheSettingsOfTwoGroupsAreReadBackByTheVoucherForm)
{
    LayoutVoucher voucher;
    openVoucher(voucher);
    voucher.grid->FDisableCols.reset();
    voucher.DoGetWidthColumns(voucher.grid, kLayout);
    // Group A shows 1 and 2, group B shows 5 read-only: shown by either, read-only where both say.
    // Column 3 is shown only by a group the user is not in; the inactive column 4 is not touched.
    const QList<QPair<int, int>> widths{{1, 100}, {2, 200}, {3, 0}, {5, 110}};
    for (const auto &[col, width] : widths)
        EXPECT_EQ(voucher.grid->columnWidth(col), width) << col;
    EXPECT_FALSE(voucher.DisableColumns[1]);
    EXPECT_TRUE(voucher.DisableColumns[5]);
}

TEST_F(InvoiceColumnOptionTest, TheVoucherMenuOpensTheSettingsOnlyWithTheirRightsAndLaysTheGridOutAgain)
{
    LayoutVoucher voucher;
    openVoucher(voucher);

    // A user without the rights of the settings command is told so and nothing opens.
    UserDetails.IsAdmin = false;
    UserDetails.UserID = 4242;
    ui::ScriptedModalRunner none;
    {
        ui::ScopedModalRunner inUse(none);
        ShowInvoiceColumnOptions(voucher, voucher.grid, kLayout);
    }
    EXPECT_EQ(none.opened(), 0);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.")))
        << sink.last().text.toStdString();

    UserDetails.IsAdmin = true;
    UserDetails.UserID = 1;
    sink.clear();
    ui::ScriptedModalRunner runner;
    runner.then([](QDialog &ADialog) {
        auto &card = dynamic_cast<TfrmInvoiceColumnOption &>(ADialog);
        EXPECT_EQ(card.FormTypeID(), kLayout);
        EXPECT_EQ(card.GetCardID(), kTransType);
        card.QorStringGrid1->item(2, TfrmInvoiceColumnOption::colView)->setCheckState(Qt::Checked);
        EXPECT_TRUE(card.CardRecord()->RecordButton()->isEnabled());
        card.CardRecord()->RecordButton()->click();
        // A new voucher's settings card stays open after saving, as a new card does.
        card.close();
    });
    {
        ui::ScopedModalRunner inUse(runner);
        ShowInvoiceColumnOptions(voucher, voucher.grid, kLayout);
    }
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u';').toStdString();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_EQ(settings(first), QStringLiteral("1:10,2:10,3:10"));
    // Laid out again with the new setting: column 3 is shown now.
    EXPECT_EQ(voucher.grid->columnWidth(3), 80);
}

// A group that keeps no setting for the type: the voucher shows its default columns 1 and 2, and
// the card opens with those two ticked; ticking 3 and 5 with the space bar and saving shows all
// four, the two defaults kept.
TEST_F(InvoiceColumnOptionTest, AGroupWithoutSettingsStartsFromTheColumnsTheVoucherShows)
{
    Exec(QStringLiteral("DELETE FROM tbltranstypecolumns WHERE TRANSTYPE_ID = %1").arg(kTransType));
    UserDetails.GroupIDs = {first};
    LayoutVoucher voucher;
    voucher.defaults = QStringLiteral("1,2");
    openVoucher(voucher);
    // The voucher's own layout hides the columns its defaults leave out.
    for (int col : {3, 4, 5, 6, 7})
        voucher.grid->SetColWidths(col, 0);
    ASSERT_EQ(voucher.grid->columnWidth(1), 100);

    ui::ScriptedModalRunner runner;
    QStringList ticked;
    runner.then([&](QDialog &ADialog) {
        auto &card = dynamic_cast<TfrmInvoiceColumnOption &>(ADialog);
        QTableWidget *g = card.QorStringGrid1;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, TfrmInvoiceColumnOption::colView)->checkState() == Qt::Checked)
                ticked << g->item(r, TfrmInvoiceColumnOption::colColumnID)->text();
        for (int r : {2, 3}) {   // Số lượng (3) and Đơn giá (5)
            g->setCurrentCell(r, TfrmInvoiceColumnOption::colView);
            QTest::keyClick(g, Qt::Key_Space);
        }
        card.CardRecord()->RecordButton()->click();
        card.close();
    });
    {
        ui::ScopedModalRunner inUse(runner);
        ShowInvoiceColumnOptions(voucher, voucher.grid, kLayout);
    }
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_EQ(settings(first), QStringLiteral("1:10,2:10,3:10,5:10"));
    const QList<QPair<int, int>> widths{{1, 100}, {2, 200}, {3, 80}, {5, 110}};
    for (const auto &[col, width] : widths)
        EXPECT_EQ(voucher.grid->columnWidth(col), width) << col;
}

} // namespace
