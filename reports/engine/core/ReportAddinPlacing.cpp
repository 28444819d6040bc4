// What the add-in objects print, placed on the page being prepared: each as the texts and
// pictures every page output draws.
#include "reports/engine/core/ReportPreparer.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportChartPicture.h"
#include "reports/engine/core/ReportCrossTable.h"
#include "reports/engine/core/ReportRichText.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rpt {

namespace {

constexpr double TextPadding = 2.0;       // the page drawer's room between a cell and its text
constexpr double PicturePixelsPerUnit = 3; // charts and gradients: about 288 dots to the inch
constexpr int MaxPictureSide = 8000;
const QString CheckMark = QStringLiteral("\u2714");
const QString TotalText = QStringLiteral("Tổng");

// Whether a check box's value ticks it: true, a number other than nought, or a text other than
// empty, "0" and "False".
bool Ticks(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (IsNumeric(v))
        return ToNumber(v) != 0;
    const QString text = v.toString().trimmed();
    return !text.isEmpty() && text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0;
}

std::shared_ptr<const MemoStyle> Style(MemoStyle style)
{
    return std::make_shared<const MemoStyle>(std::move(style));
}

QImage GradientPicture(const GradientView &g, const QSizeF &size)
{
    const QSize pixels(std::clamp(qRound(size.width() * PicturePixelsPerUnit), 1, MaxPictureSide),
                       std::clamp(qRound(size.height() * PicturePixelsPerUnit), 1, MaxPictureSide));
    QImage image(pixels, QImage::Format_RGB32);
    const bool across = g.direction == GradientView::Direction::Horizontal;
    QLinearGradient fill(0, 0, across ? pixels.width() : 0, across ? 0 : pixels.height());
    fill.setColorAt(0, g.beginColor);
    fill.setColorAt(1, g.endColor);
    QPainter(&image).fillRect(image.rect(), fill);
    return image;
}

int FieldIndex(const dac::DataSet &ds, const QString &field, const CrossTabView &cross)
{
    const int index = ds.FindFieldIndex(field);
    if (index < 0)
        throw qor::Error(QStringLiteral("Bảng chéo \"%1\": bộ dữ liệu \"%2\" không có trường \"%3\".")
                             .arg(cross.name, cross.dataSet, field));
    return index;
}

} // namespace

PreparedItem &ReportPreparer::AddItem(PreparedItem::Kind kind, const QRectF &rect, BandKind bandKind)
{
    PreparedItem &item = m_current.items.emplaceBack();
    item.kind = kind;
    item.rect = rect;
    item.bandRow = m_bandRow;
    item.bandKind = bandKind;
    return item;
}

void ReportPreparer::PlaceAddin(const ReportObject &object, const QRectF &rect, BandKind bandKind)
{
    switch (object.kind()) {
    case ReportObject::Kind::CheckBox: {
        const auto &box = static_cast<const CheckBoxView &>(object);
        const bool ticked = !box.expression.isEmpty() && Ticks(Evaluate(TickNodeOf(box, box.expression), *this));
        MemoStyle style;
        style.fontFamily = QStringLiteral("DejaVu Sans");
        // The tick fills about three quarters of the box: points are 72 to the inch of 96 units.
        style.fontSize = std::max(1.0, std::min(rect.width(), rect.height()) * 0.7 * 72 / 96);
        style.hAlign = Qt::AlignHCenter;
        style.vAlign = Qt::AlignVCenter;
        style.frame = FrameLines{true, true, true, true, 1.0, false};
        style.color = box.color;
        PreparedItem &item = AddItem(PreparedItem::Kind::Text, rect, bandKind);
        item.text = ticked ? CheckMark : QString();
        item.style = Style(style);
        return;
    }
    case ReportObject::Kind::Gradient: {
        PreparedItem &item = AddItem(PreparedItem::Kind::Picture, rect, bandKind);
        item.image = GradientPicture(static_cast<const GradientView &>(object), rect.size());
        item.keepAspectRatio = false;
        return;
    }
    case ReportObject::Kind::RichText: {
        const auto &rich = static_cast<const RichTextView &>(object);
        const QString html = RichTextHtml(rich.markup, [this](const QString &text) {
            QString shown;
            for (const TextPart &part : SplitMemoText(text))
                shown += part.expression ? ValueToText(Evaluate(*part.expression, *this)) : part.literal;
            return shown;
        });
        for (RichTextRun &run : LayOutRichText(html, rect.width())) {
            // The drawer keeps its room inside the cell; the run's own text starts at its left.
            const QRectF at = run.rect.translated(rect.topLeft()).adjusted(-TextPadding, 0, TextPadding + 2, 0);
            if (at.top() >= rect.bottom())
                break;
            PreparedItem &item = AddItem(PreparedItem::Kind::Text, at, bandKind);
            item.text = std::move(run.text);
            item.style = Style(std::move(run.style));
        }
        return;
    }
    case ReportObject::Kind::Chart: {
        const auto &chart = static_cast<const ChartView &>(object);
        PreparedItem &item = AddItem(PreparedItem::Kind::Picture, rect, bandKind);
        const double scale = std::min(PicturePixelsPerUnit, MaxPictureSide / std::max({1.0, rect.width(), rect.height()}));
        item.image = DrawChartPicture(chart, ChartSeriesOf(chart), rect.size(), scale);
        item.keepAspectRatio = false;
        return;
    }
    case ReportObject::Kind::CrossTab:
        PlaceCrossTab(static_cast<const CrossTabView &>(object), rect, bandKind);
        return;
    case ReportObject::Kind::Ole: {
        const QImage picture = QImage::fromData(static_cast<const OleView &>(object).picture);
        if (picture.isNull())
            return;
        PreparedItem &item = AddItem(PreparedItem::Kind::Picture, rect, bandKind);
        item.image = picture;
        return;
    }
    default:
        return;
    }
}

// The series with their points: those given before printing as they are, the others read from
// the chart's data set, a point a row, labelled by the label field (or the row's number).
std::vector<ChartSeries> ReportPreparer::ChartSeriesOf(const ChartView &chart)
{
    std::vector<ChartSeries> series = chart.series;
    const ReportDataSet *slot = chart.dataSet.isEmpty() ? nullptr : m_report.FindDataSet(chart.dataSet);
    const dac::DataSet *ds = slot ? slot->DataSet : nullptr;
    for (ChartSeries &s : series) {
        if (!s.values.isEmpty() || !ds || s.field.isEmpty())
            continue;
        const int field = ds->FindFieldIndex(s.field);
        if (field < 0)
            throw qor::Error(QStringLiteral("Biểu đồ \"%1\": bộ dữ liệu \"%2\" không có trường \"%3\".")
                                 .arg(chart.name, chart.dataSet, s.field));
        const int label = chart.labelField.isEmpty() ? -1 : ds->FindFieldIndex(chart.labelField);
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const QVariant v = ds->Cell(r, field);
            s.values << (v.isNull() ? 0.0 : TQorDecimal::FromVariant(v).ToDouble());
            s.labels << (label >= 0 ? ds->Cell(r, label).toString() : QString::number(r + 1));
        }
    }
    return series;
}

// The table from the object's top left corner: the heading row (the corner's text, the columns'
// names, the total), a row per row name with its total, and the totals' row; every cell framed.
CrossTable ReportPreparer::CrossTableOf(const CrossTabView &cross)
{
    const ReportDataSet *slot = m_report.FindDataSet(cross.dataSet);
    if (!slot || !slot->DataSet)
        throw qor::Error(QStringLiteral("Bảng chéo \"%1\" đọc bộ dữ liệu \"%2\" mà báo cáo không có.").arg(cross.name, cross.dataSet));
    const dac::DataSet &ds = *slot->DataSet;
    return BuildCrossTable(ds, FieldIndex(ds, cross.rowField, cross), FieldIndex(ds, cross.columnField, cross),
                           FieldIndex(ds, cross.cellField, cross));
}

ReportPreparer::BandSpans ReportPreparer::GrowingSpans(const Band &band)
{
    BandSpans spans;
    const auto isCross = [](const auto &o) { return o->visible && o->kind() == ReportObject::Kind::CrossTab; };
    if (std::none_of(band.objects.begin(), band.objects.end(), isCross))
        return spans;
    for (const auto &object : band.objects) {
        if (!object->visible)
            continue;
        if (object->kind() != ReportObject::Kind::CrossTab) {
            spans.emplace_back(object->bounds.top(), object->bounds.bottom());
            continue;
        }
        // The heading row, a row per row name and the totals' row, each a cell high.
        const auto &cross = static_cast<const CrossTabView &>(*object);
        const qsizetype rows = CrossTableOf(cross).rows.size() + (cross.totals ? 2 : 1);
        for (qsizetype r = 0; r < rows; ++r)
            spans.emplace_back(cross.bounds.top() + double(r) * cross.cellHeight, cross.bounds.top() + double(r + 1) * cross.cellHeight);
    }
    return spans;
}

double ReportPreparer::GrownHeight(const Band &band, const BandSpans &spans)
{
    double height = band.height;
    for (const auto &span : spans)
        height = std::max(height, span.second);
    return height;
}

void ReportPreparer::FlowBand(const Band &band, const BandSpans &spans, qsizetype firstItem)
{
    constexpr double Slack = 0.001;
    // The page's own header and footer print on every page: carried on, they would start the
    // next page over and over again.
    const bool carries = &band != m_pageHeader && &band != m_pageFooter;
    double bandTop = m_y;      // where the band's top would stand on this page
    double partStart = 0;      // the band's offset at the top of this page's part
    for (;;) {
        // The page's part ends above the first span of this part that passes the page's foot.
        double cut = std::numeric_limits<double>::infinity();
        for (const auto &[top, bottom] : spans)
            if (top >= partStart - Slack && bandTop + bottom > m_bottom + Slack)
                cut = std::min(cut, top);
        // All fits, or a span taller than the page itself: it stays where it is.
        if (!carries || std::isinf(cut) || cut <= partStart + Slack)
            break;
        QList<PreparedItem> carried;
        if (m_sink) {
            QList<PreparedItem> &items = m_current.items;
            QList<PreparedItem> staying;
            for (qsizetype i = firstItem; i < items.size(); ++i)
                (items[i].rect.top() >= bandTop + cut - Slack ? carried : staying).append(std::move(items[i]));
            items.resize(firstItem);
            items.append(std::move(staying));
        }
        EndPage();
        StartPage();
        const double shift = m_y - (bandTop + cut);
        bandTop += shift;
        partStart = cut;
        firstItem = m_current.items.size();
        for (PreparedItem &item : carried) {
            item.rect.translate(0, shift);
            m_current.items.append(std::move(item));
        }
    }
    m_y = bandTop + GrownHeight(band, spans);
}

void ReportPreparer::PlaceCrossTab(const CrossTabView &cross, const QRectF &rect, BandKind bandKind)
{
    const CrossTable table = CrossTableOf(cross);
    MemoView numbers;
    if (!cross.formatString.isEmpty()) {
        numbers.formatKind = MemoView::FormatKind::Numeric;
        numbers.formatString = cross.formatString;
    }
    const MemoValueFormat format(numbers);
    const auto number = [&format](const TQorDecimal &v) { return format.Text(v.ToDouble()); };
    MemoStyle cell;
    cell.fontFamily = cross.fontFamily;
    cell.fontSize = cross.fontSize;
    cell.vAlign = Qt::AlignVCenter;
    cell.frame = FrameLines{true, true, true, true, 1.0, false};
    MemoStyle heading = cell;
    heading.bold = true;
    heading.hAlign = Qt::AlignHCenter;
    heading.fill = QColor(0xee, 0xee, 0xee);
    MemoStyle name = cell;
    MemoStyle figure = cell;
    figure.hAlign = Qt::AlignRight;
    MemoStyle total = figure;
    total.bold = true;
    const auto headingStyle = Style(heading), nameStyle = Style(name), figureStyle = Style(figure), totalStyle = Style(total);
    const auto put = [&](int row, int column, const QString &text, const std::shared_ptr<const MemoStyle> &style) {
        const double x = column == 0 ? 0 : cross.rowHeaderWidth + (column - 1) * cross.cellWidth;
        const double w = column == 0 ? cross.rowHeaderWidth : cross.cellWidth;
        PreparedItem &item = AddItem(PreparedItem::Kind::Text,
                                     QRectF(rect.left() + x, rect.top() + row * cross.cellHeight, w, cross.cellHeight), bandKind);
        item.text = text;
        item.style = style;
    };
    const int columns = int(table.columns.size());
    put(0, 0, cross.corner, headingStyle);
    for (int c = 0; c < columns; ++c)
        put(0, c + 1, table.columns[c], headingStyle);
    if (cross.totals)
        put(0, columns + 1, TotalText, headingStyle);
    for (int r = 0; r < int(table.rows.size()); ++r) {
        put(r + 1, 0, table.rows[r], nameStyle);
        for (int c = 0; c < columns; ++c)
            put(r + 1, c + 1, table.met[size_t(r)][size_t(c)] ? number(table.cells[size_t(r)][size_t(c)]) : QString(), figureStyle);
        if (cross.totals)
            put(r + 1, columns + 1, number(table.rowTotals[size_t(r)]), totalStyle);
    }
    if (!cross.totals)
        return;
    const int last = int(table.rows.size()) + 1;
    put(last, 0, TotalText, headingStyle);
    for (int c = 0; c < columns; ++c)
        put(last, c + 1, number(table.columnTotals[size_t(c)]), totalStyle);
    put(last, columns + 1, number(table.total), totalStyle);
}

} // namespace rpt
