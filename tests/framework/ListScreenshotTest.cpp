// A goods list with its filter row in use and the footer totals, drawn offscreen into the build
// folder (screenshots/list-filter-totals.png) to be looked at.
#include "ListDatabase.h"

#include "framework/QorCoreCardList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>

using frameworktest::ListDatabase;

namespace {

class ListScreenshotTest : public ListDatabase
{
};

TEST_F(ListScreenshotTest, ListWithAFilterRowAndTotals)
{
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tbllisttest");
    cd.CardListCaption = QStringLiteral("DANH MỤC HÀNG HÓA");
    cd.SQL = QStringLiteral("SELECT ID, CODE, NAME, BALANCE, AMOUNT, QTY, D, INACTIVE FROM tbllisttest ORDER BY ID");
    TfrmCoreCardList list;
    list.grd->SetFloatingFooterVisible(true);
    // Grid columns follow the SELECT from 1 (ID), so 4 and 5 are BALANCE and AMOUNT; the captions
    // and widths below use the same numbers.
    TCols money;
    money.set(4).set(5);
    list.SetCurrCols(money);
    list.OnSetupGrid = [](QObject *, TQorDBGrid *, const TQorCardDetails &, TQorColCaptions &captions,
                          TQorColAlignments &, TQorColWidths &widths) {
        captions[4] = QStringLiteral("TỒN ĐẦU");
        captions[5] = QStringLiteral("THÀNH TIỀN");
        captions[6] = QStringLiteral("SỐ LƯỢNG");
        captions[7] = QStringLiteral("NGÀY");
        widths[2] = 80;
        widths[3] = 200;
        widths[7] = 90;
        widths[8] = 105;
    };
    list.construct(nullptr, cd, &Cnn());
    list.resize(900, 420);
    list.show();
    QApplication::processEvents();
    list.SetShowCheckCol(true);
    // Only the names of rows 4 to 12 contain this text, so the first three rows drop out.
    list.grd->SetFilterEditText(3, QStringLiteral("số"));
    // With rows filtered out, a displayed row number no longer matches the row's own, hence the
    // conversion by RealRowIndex().
    list.grd->SetCheckBoxState(0, list.grd->RealRowIndex(list.grd->FixedRows() + 1), true);
    list.grd->SetRow(list.grd->FixedRows() + 2);
    QApplication::processEvents();
    EXPECT_EQ(list.grd->DataRowCount(), 9);
    // The footer totals the filtered rows only: BALANCE is 100 * ID there, and 100 * (4 + ... +
    // 12) = 100 * 72 = 7,200. All twelve rows would give 9,700.50.
    EXPECT_EQ(list.grd->FooterText(4), QStringLiteral("7,200.00"));

    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(list.grab().save(folder.filePath(QStringLiteral("list-filter-totals.png"))));
}

} // namespace
