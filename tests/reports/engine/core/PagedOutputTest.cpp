// A page's texts keep their own colours whatever was drawn between them: frames and fills take
// pens of their own, and the painter's pen is set again only when the drawer knows it changed.
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/core/ReportPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const rpt::MemoStyle> Style(QColor color, bool framed, QColor fill = QColor())
{
    auto s = std::make_shared<rpt::MemoStyle>();
    s->fontSize = 14;
    s->bold = true;
    s->color = color;
    s->fill = fill;
    if (framed)
        s->frame = rpt::FrameLines{true, true, true, true, 2.0, false};
    return s;
}

// How many pixels of an area are mostly red, and how many dark.
struct Inks
{
    int red = 0, dark = 0;
};

Inks InksIn(const QImage &image, const QRect &area)
{
    Inks inks;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            inks.red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            inks.dark += c.red() < 110 && c.green() < 110 && c.blue() < 110;
        }
    return inks;
}

TEST(PageDrawing, TextsKeepTheirColoursAcrossFramesAndFills)
{
    rpt::PreparedPage page;
    page.paperMm = QSizeF(100, 100);
    auto cell = [&page](double y, std::shared_ptr<const rpt::MemoStyle> style, const QString &text) {
        rpt::PreparedItem item;
        item.rect = QRectF(10, y, 200, 30);
        item.style = std::move(style);
        item.text = text;
        page.items.append(item);
    };
    // A fill first strokes the frames before it, with a black pen: the red text in the filled
    // cell after a framed red one must still be red.
    cell(10, Style(Qt::red, true), QStringLiteral("Đỏ khung"));
    cell(50, Style(Qt::red, false, Qt::yellow), QStringLiteral("Đỏ nền vàng"));
    cell(90, Style(QColor(), true), QStringLiteral("Đen khung"));
    cell(130, Style(QColor(), false, Qt::yellow), QStringLiteral("Đen nền vàng"));
    cell(170, Style(Qt::red, false), QStringLiteral("Đỏ"));
    cell(210, Style(QColor(), false), QStringLiteral("Đen"));

    QImage image(240, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    rpt::DrawPage(painter, page, 1.0);
    painter.end();

    // Inside each cell, clear of its frame: rows 14..36 of a cell at 10, and so on.
    const auto inside = [](int y) { return QRect(14, y + 4, 190, 22); };
    for (int y : {10, 50, 170}) {
        const Inks inks = InksIn(image, inside(y));
        EXPECT_GT(inks.red, 40) << "red text at " << y;
        EXPECT_EQ(inks.dark, 0) << "red text at " << y;
    }
    for (int y : {90, 130, 210}) {
        const Inks inks = InksIn(image, inside(y));
        EXPECT_GT(inks.dark, 40) << "black text at " << y;
        EXPECT_EQ(inks.red, 0) << "black text at " << y;
    }
}

} // namespace
