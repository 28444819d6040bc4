#pragma once
// What of a laid-out report does not print whole: each text object's text measured in its own
// font against its frame (less the padding the painter keeps on either side), and text objects of
// a page whose frames overlap. Sizes are in report units, 96 to the inch, as the pages hold them.
#include "reports/engine/core/PreparedReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

namespace printwalk {

// The painter's room between a memo's frame and its text, on the left and on the right.
constexpr double kTextPadding = 2.0;
// Rounding of the font engine and of the stored positions.
constexpr double kSlack = 0.5;

inline QFontMetricsF MetricsOf(const rpt::MemoStyle &AStyle)
{
    // A device of 96 dots to the inch: a point size measures as the painter draws it on the page.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    QFont font(AStyle.fontFamily);
    font.setPointSizeF(AStyle.fontSize);
    font.setBold(AStyle.bold);
    font.setItalic(AStyle.italic);
    return QFontMetricsF(font, &device);
}

// "'text' needs 131.2 × 12.4 in 116.0 × 20.0" when the text does not fit its frame; empty when it does.
inline QString ClippedText(const rpt::PreparedItem &AItem)
{
    if (AItem.kind != rpt::PreparedItem::Kind::Text || AItem.text.trimmed().isEmpty() || !AItem.style)
        return QString();
    const rpt::MemoStyle &style = *AItem.style;
    const QFontMetricsF metrics = MetricsOf(style);
    const double room = AItem.rect.width() - 2 * kTextPadding;
    QSizeF needed;
    if (style.wordWrap) {
        needed = metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, AItem.text).size();
    } else {
        double width = 0;
        const QStringList lines = AItem.text.split(u'\n');
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        needed = QSizeF(width, metrics.height() * lines.size());
    }
    if (needed.width() <= room + kSlack && needed.height() <= AItem.rect.height() + kSlack)
        return QString();
    return QStringLiteral("'%1' needs %2 × %3 in %4 × %5")
        .arg(AItem.text)
        .arg(needed.width(), 0, 'f', 1)
        .arg(needed.height(), 0, 'f', 1)
        .arg(room, 0, 'f', 1)
        .arg(AItem.rect.height(), 0, 'f', 1);
}

// Every text that does not fit its frame and every two texts whose frames overlap, page by page.
inline QStringList NotPrintedWhole(const rpt::PreparedReport &AReport)
{
    QStringList found;
    for (int p = 0; p < AReport.pages.size(); ++p) {
        const QList<rpt::PreparedItem> &items = AReport.pages[p].items;
        QList<const rpt::PreparedItem *> texts;
        for (const rpt::PreparedItem &item : items) {
            if (item.kind != rpt::PreparedItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            texts << &item;
            const QString clipped = ClippedText(item);
            if (!clipped.isEmpty())
                found << QStringLiteral("page %1: %2").arg(p + 1).arg(clipped);
        }
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF common = texts[i]->rect.intersected(texts[j]->rect);
                if (common.width() > kSlack && common.height() > kSlack)
                    found << QStringLiteral("page %1: '%2' overlaps '%3'").arg(p + 1).arg(texts[i]->text, texts[j]->text);
            }
    }
    return found;
}

} // namespace printwalk
