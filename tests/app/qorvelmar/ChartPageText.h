#pragma once
// What of a chart laid out for its page does not print whole: a text the chart cut short (it ends
// a label it could not fit with "..."), a text reaching outside the chart's rectangle, and two
// texts that lie on each other. The chart lays out its titles, axis labels and legend as text
// items of its scene, each item's rectangle holding its text in its font.
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QStringList>

namespace printwalk {

struct ChartText
{
    QString text;
    QRectF rect;
};

inline QList<ChartText> ChartTexts(const QChart &AChart)
{
    QList<ChartText> texts;
    if (!AChart.scene())
        return texts;
    for (QGraphicsItem *item : AChart.scene()->items()) {
        if (!item->isVisible())
            continue;
        QString text;
        if (auto *rich = dynamic_cast<QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (auto *simple = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            text = simple->text();
        else
            continue;
        if (!text.trimmed().isEmpty())
            texts << ChartText{text, item->sceneBoundingRect()};
    }
    return texts;
}

inline QStringList NotDrawnWhole(const QChart &AChart)
{
    // Rounding of the layout's positions.
    constexpr double slack = 0.5;
    QStringList found;
    const QRectF page = AChart.sceneBoundingRect().adjusted(-slack, -slack, slack, slack);
    const QList<ChartText> texts = ChartTexts(AChart);
    for (const ChartText &t : texts) {
        if (t.text.contains(QStringLiteral("...")) || t.text.contains(QChar(0x2026)))
            found << QStringLiteral("page 1: '%1' is cut short").arg(t.text);
        if (!page.contains(t.rect))
            found << QStringLiteral("page 1: '%1' reaches outside the page").arg(t.text);
    }
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF common = texts[i].rect.intersected(texts[j].rect);
            if (common.width() > slack && common.height() > slack)
                found << QStringLiteral("page 1: '%1' overlaps '%2'").arg(texts[i].text, texts[j].text);
        }
    return found;
}

} // namespace printwalk
