#pragma once
// Laid-out reports made by hand, for the exports' tests: pages of a few texts and pictures at
// places chosen by the test, without a template or rows.
#include "reports/engine/core/PreparedReport.h"

#include <memory>

namespace hand {

inline rpt::PreparedItem Text(double left, double top, const QString &text, const QVariant &value = {},
                              double width = 200)
{
    static const auto style = [] {
        auto s = std::make_shared<rpt::MemoStyle>();
        s->fontFamily = QStringLiteral("DejaVu Sans");
        s->fontSize = 9;
        s->color = Qt::black;
        return std::shared_ptr<const rpt::MemoStyle>(s);
    }();
    rpt::PreparedItem item;
    item.rect = QRectF(left, top, width, 18);
    item.text = text;
    item.value = value;
    item.style = style;
    return item;
}

inline rpt::PreparedItem Picture(double left, double top)
{
    rpt::PreparedItem item;
    item.kind = rpt::PreparedItem::Kind::Picture;
    item.bandKind = rpt::BandKind::PageHeader;
    item.rect = QRectF(left, top, 120, 60);
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    item.image = logo;
    return item;
}

inline rpt::PreparedPage Page(const QList<rpt::PreparedItem> &items = {})
{
    rpt::PreparedPage page;
    page.paperMm = QSizeF(210, 297);
    page.items = items;
    return page;
}

} // namespace hand
