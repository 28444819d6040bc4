// The drop-down search list open under its edit on a sales form, written as a picture under the
// build folder (screenshots/search-list.png) to be looked at.
#include "ListScreenshot.h"
#include "SearchReference.h"
#include "VietnameseFormats.h"

#include "controls/QorSearchWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// Fills a data set with ten goods, opens the search list on it under an edit, searches for "bánh"
// and saves the form and the list as one picture. The result arrives while the event loop runs, so
// the test polls the list's count label before it checks the count and takes the picture.
TEST(SearchListScreenshot, AnOpenListUnderItsEdit)
{
    // Declared first, so the previous settings come back only after the list, the form and the
    // goods are destroyed.
    VietnameseFormats formats;
    dac::DataSet goods;
    goods.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    goods.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    goods.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    goods.AddField(QStringLiteral("UNIT"), dac::FieldType::String);
    goods.AddField(QStringLiteral("PRICE"), dac::FieldType::Decimal);
    const struct
    {
        const char16_t *name, *unit;
        const char *price;
    } rows[] = {
        {u"Bánh mì sandwich Hoa Cau", u"gói", "18000"},   {u"Bánh quy bơ Mộc Lan 454g", u"hộp", "135000"},
        {u"Bánh đậu xanh Ngọc Lan", u"hộp", "42000"},     {u"Bánh tráng trộn Tây Ninh", u"túi", "15000"},
        {u"Bánh pía Sóc Trăng sầu riêng", u"cái", "0"},    {u"Bánh cốm Hàng Than", u"hộp", "65000"},
        {u"Kẹo dừa Bến Tre", u"gói", "25000"},             {u"Bánh phồng tôm Sông Tiền", u"gói", "32500"},
        {u"Nước mắm Phú Quốc 40 độ đạm", u"chai", "89000"}, {u"Bánh xèo đông lạnh", u"khay", "54000"},
    };
    int id = 1;
    for (const auto &row : rows) {
        // The number is padded to five digits: id 1 gives HH00001, id 10 gives HH00010.
        goods.AppendRow({id, QStringLiteral("HH%1").arg(id, 5, 10, QLatin1Char('0')), QString::fromUtf16(row.name),
                         QString::fromUtf16(row.unit), QString::fromLatin1(row.price)});
        ++id;
    }
    goods.SetActive(true);

    QWidget form;
    form.setWindowTitle(QStringLiteral("Hóa đơn bán hàng"));
    form.resize(640, 90);
    auto *label = new QLabel(QStringLiteral("Hàng hóa:"), &form);
    label->setGeometry(16, 20, 90, 24);
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(110, 20, 300, 24);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    TfrmQorSearchWindow list;
    list.SetEditControl(edit);
    // The callback holds goods by reference; goods is declared before list and so outlives it.
    list.SetDataSource([&] { return &goods; });
    list.show();
    list.SetBound(QRect(edit->mapToGlobal(QPoint(1, 1)), edit->size()));
    edit->setText(QStringLiteral("bánh"));
    list.SetNewText(QStringLiteral("bánh"));
    list.BeginTimer(u'h');
    QElapsedTimer waited;
    waited.start();
    // Eight of the ten names begin with "Bánh". qWait runs the event loop between looks; after ten
    // seconds the loop gives up and the assertion below fails.
    while (list.CountLabel()->text() != QStringLiteral("8") && waited.elapsed() < 10000)
        QTest::qWait(5);
    ASSERT_EQ(list.CountLabel()->text(), QStringLiteral("8"));
    QTest::qWait(20);

    bool saved = false;
    const QPoint listAt = SaveFormWithList(form, list, QStringLiteral("search-list.png"), saved);
    EXPECT_TRUE(saved);
    // The edit's top at 20, 1 from the mapped point (1, 1), a gap of 2 and the edit's height of 24
    // make 47.
    EXPECT_EQ(listAt.y(), 20 + 1 + 2 + 24);   // just under the edit
}

} // namespace
} // namespace controlstest
