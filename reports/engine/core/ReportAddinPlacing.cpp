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
constexpr int MaxPictureSide = 8000;
// The most cells (rows times columns) a cross table prints: about two thousand pages of cells.
constexpr qint64 MaxCrossTableCells = 100000;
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

// A gradient changes along one side only: it is drawn one pixel thick across the other and
// stretched over the object, so a page of gradients holds a line of pixels each.
QImage GradientPicture(const GradientView &g, const QSizeF &size)
{
    const bool along = g.direction == GradientView::Direction::Horizontal;
    const QSize pixels(along ? std::clamp(qRound(size.width() * PicturePixelsPerUnit), 1, MaxPictureSide) : 1,
                       along ? 1 : std::clamp(qRound(size.height() * PicturePixelsPerUnit), 1, MaxPictureSide));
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
        }, rich.name);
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
        m_pictures.Count(item.image, chart.name);
        return;
    }
    case ReportObject::Kind::CrossTab:
        PlaceCrossTab(static_cast<const CrossTabView &>(object), rect, bandKind);
        return;
    case ReportObject::Kind::Ole: {
        const QImage picture = m_pictures.FromBytes(static_cast<const OleView &>(object).picture, rect.size(), true, object.name);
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

const dac::DataSet *ReportPreparer::ChartDataSet(const ChartView &chart) const
{
    const ReportDataSet *slot = chart.dataSet.isEmpty() ? nullptr : m_report.FindDataSet(chart.dataSet);
    return slot ? slot->DataSet : nullptr;
}

qint64 ReportPreparer::ChartPrintPoints(const ChartView &chart) const
{
    const dac::DataSet *ds = ChartDataSet(chart);
    qint64 points = 0;
    for (const ChartSeries &s : chart.series)
        points += !s.values.isEmpty() || !ds || s.field.isEmpty() ? s.values.size() : std::min<qint64>(ds->RecordCount(), MaxChartPoints + 1);
    return points;
}

void ReportPreparer::WeighBandCharts(const Band &band, qint64 records)
{
    if (!band.visible)
        return;
    std::vector<std::pair<qint64, QString>> charts;
    for (const auto &object : band.objects)
        if (object->kind() == ReportObject::Kind::Chart && object->visible)
            charts.emplace_back(ChartPrintPoints(static_cast<const ChartView &>(*object)), object->name);
    m_budget.ChartPointsAhead(charts, records);
}

// The series with their points: those given before printing as they are, the others read from
// the chart's data set, a point a row, labelled by the label field (or the row's number).
std::vector<ChartSeries> ReportPreparer::ChartSeriesOf(const ChartView &chart)
{
    CheckChartBounds(chart, chart.series);
    std::vector<ChartSeries> series = chart.series;
    const dac::DataSet *ds = ChartDataSet(chart);
    // Every print of every chart counts, before any point is read or drawn.
    m_budget.ChartPoints(ChartPrintPoints(chart), chart.name);
    for (ChartSeries &s : series) {
        if (!s.values.isEmpty() || !ds || s.field.isEmpty())
            continue;
        const int field = ds->FindFieldIndex(s.field);
        if (field < 0)
            throw qor::Error(QStringLiteral("Biểu đồ \"%1\": bộ dữ liệu \"%2\" không có trường \"%3\".")
                                 .arg(chart.name, chart.dataSet, s.field));
        const int label = chart.labelField.isEmpty() ? -1 : ds->FindFieldIndex(chart.labelField);
        if (ds->RecordCount() > MaxChartPoints)
            throw qor::Error(QStringLiteral("Biểu đồ \"%1\" có %2 điểm ở dãy \"%3\" (bộ dữ liệu \"%4\"), quá %5 điểm mà một biểu đồ vẽ được.")
                                 .arg(chart.name, QString::number(ds->RecordCount()), s.title, chart.dataSet,
                                      QString::number(MaxChartPoints)));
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
const CrossTable &ReportPreparer::CrossTableOf(const CrossTabView &cross)
{
    const ReportDataSet *slot = m_report.FindDataSet(cross.dataSet);
    if (!slot || !slot->DataSet)
        throw qor::Error(QStringLiteral("Bảng chéo \"%1\" đọc bộ dữ liệu \"%2\" mà báo cáo không có.").arg(cross.name, cross.dataSet));
    const dac::DataSet &ds = *slot->DataSet;
    BuiltCross &built = m_crossTables[&cross];
    if (built.dataSet == &ds && built.records == ds.RecordCount())
        return built.table;
    built = BuiltCross();
    CrossTable table = BuildCrossTable(ds, FieldIndex(ds, cross.rowField, cross), FieldIndex(ds, cross.columnField, cross),
                                       FieldIndex(ds, cross.cellField, cross), MaxCrossTableCells);
    if (table.tooLarge)
        throw qor::Error(QStringLiteral("Bảng chéo \"%1\" có hơn %2 ô (dòng × cột) trên bộ dữ liệu \"%3\": quá nhiều để in.")
                             .arg(cross.name, QString::number(MaxCrossTableCells), cross.dataSet));
    built = BuiltCross{&ds, ds.RecordCount(), std::move(table)};
    return built.table;
}

std::vector<CrossColumnGroup> ReportPreparer::CrossGroupsOf(const CrossTabView &cross, const CrossTable &table) const
{
    const double left = Units(m_page->marginLeft) + cross.bounds.left() + cross.rowHeaderWidth;
    const double right = Units(m_page->PaperSize().width() - m_page->marginRight);
    return CrossColumnGroups(int(table.columns.size()) + (cross.totals ? 1 : 0), right - left, cross.cellWidth);
}

QSizeF ReportPreparer::CrossTablePrintedSize(const CrossTabView &cross)
{
    const CrossTable &table = CrossTableOf(cross);
    const qsizetype rows = table.rows.size() + (cross.totals ? 2 : 1);
    const std::vector<CrossColumnGroup> groups = CrossGroupsOf(cross, table);
    int widest = 0;
    for (const CrossColumnGroup &group : groups)
        widest = std::max(widest, group.count);
    return QSizeF(cross.rowHeaderWidth + widest * cross.cellWidth, double(qsizetype(groups.size()) * rows) * cross.cellHeight);
}

void ReportPreparer::CountCrossCells(const Band &band)
{
    for (const auto &object : band.objects)
        if (object->visible && object->kind() == ReportObject::Kind::CrossTab) {
            const auto &cross = static_cast<const CrossTabView &>(*object);
            const CrossTable &table = CrossTableOf(cross);
            const qint64 rows = table.rows.size() + (cross.totals ? 2 : 1);
            const qint64 columns = table.columns.size() + (cross.totals ? 1 : 0);
            m_budget.CrossCells(rows * (columns + qint64(CrossGroupsOf(cross, table).size())), cross.name);
        }
}

std::vector<double> ReportPreparer::ShiftsUnderCrossTables(const Band &band)
{
    struct Grown
    {
        double left, right, foot, growth;   // across as printed, the foot as drawn, how much lower it prints
    };
    std::vector<Grown> grown;
    for (const auto &object : band.objects)
        if (object->visible && object->kind() == ReportObject::Kind::CrossTab) {
            const auto &cross = static_cast<const CrossTabView &>(*object);
            const QSizeF printed = CrossTablePrintedSize(cross);
            grown.push_back(Grown{cross.bounds.left(), cross.bounds.left() + std::max(printed.width(), cross.bounds.width()),
                                  cross.bounds.bottom(), std::max(0.0, printed.height() - cross.bounds.height())});
        }
    std::vector<double> shifts;
    if (grown.empty())
        return shifts;
    shifts.reserve(band.objects.size());
    for (const auto &object : band.objects) {
        double shift = 0;
        for (const Grown &g : grown)
            if (object->bounds.top() >= g.foot - 0.001 && object->bounds.left() < g.right && object->bounds.right() > g.left)
                shift += g.growth;
        shifts.push_back(shift);
    }
    return shifts;
}

ReportPreparer::BandSpans ReportPreparer::GrowingSpans(const Band &band)
{
    BandSpans spans;
    const std::vector<double> shifts = ShiftsUnderCrossTables(band);
    if (shifts.empty())
        return spans;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const auto &object = band.objects[i];
        if (!object->visible)
            continue;
        const double shift = shifts[i];
        if (object->kind() != ReportObject::Kind::CrossTab) {
            spans.push_back(BandSpan{object->bounds.top() + shift, object->bounds.bottom() + shift});
            continue;
        }
        // For each group of columns, the heading row, a row per row name and the totals' row,
        // each a cell high; a group after the first starts a page.
        const auto &cross = static_cast<const CrossTabView &>(*object);
        const CrossTable &table = CrossTableOf(cross);
        const qsizetype rows = table.rows.size() + (cross.totals ? 2 : 1);
        const size_t groups = CrossGroupsOf(cross, table).size();
        for (size_t g = 0; g < groups; ++g)
            for (qsizetype r = 0; r < rows; ++r) {
                const double top = cross.bounds.top() + shift + double(qsizetype(g) * rows + r) * cross.cellHeight;
                spans.push_back(BandSpan{top, top + cross.cellHeight, g > 0 && r == 0});
            }
    }
    return spans;
}

double ReportPreparer::GrownHeight(const Band &band, const BandSpans &spans)
{
    double height = band.height;
    for (const auto &span : spans)
        height = std::max(height, span.bottom);
    return height;
}

void ReportPreparer::FlowBand(const Band &band, const BandSpans &spans, qsizetype firstItem)
{
    constexpr double Slack = 0.001;
    // The page's own header and footer print on every page: carried on, they would start the
    // next page over and over again.
    const bool carries = &band != m_pageHeader && &band != m_pageFooter;
    const double placedTop = m_y;   // where the band's items were placed
    double bandTop = m_y;           // where the band's top would stand on this page
    double partStart = 0;           // the band's offset at the top of this page's part
    // At its first break the band's items are taken off the page and ordered by their offset
    // from the band's top: each page then takes the next of them, in the order they were placed,
    // so a band of many pages costs its items once and not once a page.
    std::vector<PreparedItem> placed;
    std::vector<std::pair<double, size_t>> byOffset;
    size_t next = 0;
    bool taken = false;
    const auto putBack = [&](double below) {
        size_t end = next;
        while (end < byOffset.size() && byOffset[end].first < below)
            ++end;
        std::vector<size_t> chosen;
        chosen.reserve(end - next);
        for (size_t k = next; k < end; ++k)
            chosen.push_back(byOffset[k].second);
        std::sort(chosen.begin(), chosen.end());
        for (size_t i : chosen) {
            placed[i].rect.translate(0, bandTop - placedTop);
            m_current.items.append(std::move(placed[i]));
        }
        next = end;
    };
    for (;;) {
        // The page's part ends above the first span of this part that passes the page's foot,
        // or that starts a page of its own.
        double cut = std::numeric_limits<double>::infinity();
        for (const auto &[top, bottom, newPage] : spans)
            if (top >= partStart - Slack && (bandTop + bottom > m_bottom + Slack || (newPage && top > partStart + Slack)))
                cut = std::min(cut, top);
        // All fits, or a span taller than the page itself: it stays where it is.
        if (!carries || std::isinf(cut) || cut <= partStart + Slack)
            break;
        if (!taken && m_sink) {
            taken = true;
            QList<PreparedItem> &items = m_current.items;
            placed.reserve(size_t(items.size() - firstItem));
            for (qsizetype i = firstItem; i < items.size(); ++i) {
                byOffset.emplace_back(items[i].rect.top() - placedTop, placed.size());
                placed.push_back(std::move(items[i]));
            }
            items.resize(firstItem);
            std::sort(byOffset.begin(), byOffset.end());
        }
        putBack(cut - Slack);
        EndPage();
        StartPage();
        bandTop += m_y - (bandTop + cut);
        partStart = cut;
    }
    if (taken)
        putBack(std::numeric_limits<double>::infinity());
    m_y = bandTop + GrownHeight(band, spans);
}

void ReportPreparer::PlaceCrossTab(const CrossTabView &cross, const QRectF &rect, BandKind bandKind)
{
    const CrossTable &table = CrossTableOf(cross);
    MemoView numbers;
    if (!cross.formatString.isEmpty()) {
        numbers.formatKind = MemoView::FormatKind::Numeric;
        numbers.formatString = cross.formatString;
    }
    const MemoValueFormat format(numbers);
    const auto number = [&format](const TQorDecimal &v) { return format.Text(v); };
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
    // column 0 holds the rows' names, 1 on the group's columns.
    const auto put = [&](qsizetype row, int column, const QString &text, const std::shared_ptr<const MemoStyle> &style) {
        const double x = column == 0 ? 0 : cross.rowHeaderWidth + (column - 1) * cross.cellWidth;
        const double w = column == 0 ? cross.rowHeaderWidth : cross.cellWidth;
        PreparedItem &item = AddItem(PreparedItem::Kind::Text,
                                     QRectF(rect.left() + x, rect.top() + double(row) * cross.cellHeight, w, cross.cellHeight), bandKind);
        item.text = text;
        item.style = style;
    };
    const int columns = int(table.columns.size());
    const int rows = int(table.rows.size());
    const qsizetype groupRows = rows + (cross.totals ? 2 : 1);
    const std::vector<CrossColumnGroup> groups = CrossGroupsOf(cross, table);
    for (size_t g = 0; g < groups.size(); ++g) {
        const qsizetype top = qsizetype(g) * groupRows;
        const CrossColumnGroup &group = groups[g];
        put(top, 0, cross.corner, headingStyle);
        for (int k = 0; k < group.count; ++k) {
            const int c = group.first + k;
            put(top, k + 1, c < columns ? table.columns[c] : TotalText, headingStyle);
        }
        for (int r = 0; r < rows; ++r) {
            put(top + r + 1, 0, table.rows[r], nameStyle);
            for (int k = 0; k < group.count; ++k) {
                const int c = group.first + k;
                if (c < columns) {
                    const TQorDecimal *sum = table.Cell(r, c);
                    put(top + r + 1, k + 1, sum ? number(*sum) : QString(), figureStyle);
                } else {
                    put(top + r + 1, k + 1, number(table.rowTotals[size_t(r)]), totalStyle);
                }
            }
        }
        if (!cross.totals)
            continue;
        const qsizetype last = top + rows + 1;
        put(last, 0, TotalText, headingStyle);
        for (int k = 0; k < group.count; ++k) {
            const int c = group.first + k;
            put(last, k + 1, number(c < columns ? table.columnTotals[size_t(c)] : table.total), totalStyle);
        }
    }
}

} // namespace rpt
