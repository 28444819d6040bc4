// A small window with the lookup controls as a user sees them, written as a picture under the
// build folder (screenshots/lookup-controls.png) to be looked at.
#include "LookupItems.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "util/QorFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// Each control is filled the way a user or a form would fill it, then the window and the open list
// are painted into one image. Apart from the file being saved, the checks at the end are on texts
// only, so how the controls look is left to whoever opens the picture.
TEST(LookupScreenshot, TheControlsInASmallWindow)
{
    // The format settings are shared by the whole program, so a copy is kept here and written back
    // on the last line; otherwise later tests in the same process would run with these marks.
    const TQorFormatSettings savedFormats = FormatSettings();
    FormatSettings().CurrencyString = QStringLiteral("đ");
    FormatSettings().CurrencyFormat = 3;
    FormatSettings().CurrencyDecimals = 0;
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().DecimalSeparator = u',';

    QWidget window;
    window.setWindowTitle(QStringLiteral("Phiếu bán hàng"));
    window.resize(460, 200);
    dac::DataSet goods = CardRows({{1, QStringLiteral("SP001"), QStringLiteral("SP001")},
                                   {2, QStringLiteral("SP002"), QStringLiteral("SP002")}});
    dac::DataSet stocks = CardRows({{3, QStringLiteral("Kho chính"), QStringLiteral("K01")},
                                    {5, QStringLiteral("Kho phụ"), QStringLiteral("K02")}});
    dac::DataSet shops = CardRows({{1, QStringLiteral("Cửa hàng Hà Nội"), QStringLiteral("A")},
                                   {3, QStringLiteral("Cửa hàng Huế"), QStringLiteral("B")},
                                   {5, QStringLiteral("Cửa hàng Đà Nẵng"), QStringLiteral("D")}});

    auto *item = new TQorEdit(&window);
    item->setGeometry(130, 16, 300, 24);
    item->SetLabelCaption(QStringLiteral("Mã hàng hóa:"));
    OpenOn(*item->SQLLookup(), goods);
    // Two lower-case letters are enough: the box is expected to complete them to the first
    // matching row, SP001.
    QTest::keyClicks(item, QStringLiteral("sp"));

    auto *amount = new TQorEdit(&window);
    amount->setGeometry(130, 56, 300, 24);
    amount->SetLabelCaption(QStringLiteral("Thành tiền:"));
    amount->SetEditType(etMoney);
    amount->SetFloatValue(1250000);

    auto *stock = new TQorComboBox(&window);
    stock->setGeometry(130, 96, 300, 24);
    stock->SetLabelCaption(QStringLiteral("Kho xuất:"));
    OpenOn(*stock->SQLLookup(), stocks);
    // Qt sends this signal only for a choice made by the user, so the test sends it by hand to
    // pick the first row.
    emit stock->activated(0);

    auto *shop = new TQorCheckListEdit(&window);
    shop->setGeometry(130, 136, 300, 24);
    shop->SetLabelCaption(QStringLiteral("Cửa hàng:"));
    shop->SQLLookup()->ShowSelectAll = true;
    OpenOn(*shop->SQLLookup(), shops);
    // The numbers are rows of the list, not IDs: "select all" takes row 0, so rows 1 and 3 are Hà
    // Nội (ID 1) and Đà Nẵng (ID 5).
    shop->SetChecked(1, true);
    shop->SetChecked(3, true);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    shop->ShowList();
    QCoreApplication::processEvents();

    // The drop-down list is a window of its own: it is drawn onto the picture where it stands.
    QImage shot(window.width(), window.height() + shop->ListWidget()->height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the strip beside the list needs a colour of its own.
    shot.fill(window.palette().color(QPalette::Window));
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, window.grab());
    // The list's position is in screen coordinates; taking away the window's own origin turns it
    // into a place on the picture.
    const QPoint listAt = shop->ListWidget()->pos() - window.mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(listAt, shop->ListWidget()->grab());
    painter.end();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // QImage::save creates no folders, so the path has to exist first.
    QDir().mkpath(folder.path());
    EXPECT_TRUE(shot.save(folder.filePath(QStringLiteral("lookup-controls.png"))));

    EXPECT_EQ(item->text(), QStringLiteral("SP001"));
    // No decimals and '.' for thousands turn 1250000 into 1.250.000; the currency sign is held in
    // the suffix, outside the text.
    EXPECT_EQ(amount->text(), QStringLiteral("1.250.000"));
    EXPECT_EQ(amount->Suffix(), QStringLiteral(" đ"));
    EXPECT_EQ(shop->text(), QStringLiteral("Cửa hàng Hà Nội,Cửa hàng Đà Nẵng"));
    shop->HideList();
    FormatSettings() = savedFormats;
}

} // namespace
} // namespace controlstest
