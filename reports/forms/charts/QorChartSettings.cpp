/*
 * Loads a section of a settings file into a TChartSettings, writes one back, and reshapes a filled
 * chart to match. ReadChartSettings and WriteChartSettings both walk the table from
 * ChartSettingFields, where the type of a row's member pointer decides how its text is parsed or
 * printed. ApplyChartSettings finds series by their tag and swaps those whose type must change for
 * new ones that take over the old axes and tag. It expects a freshly filled chart: groups already
 * swapped are no longer a stacked bar series, so a second call passes them by.
 */
#include "reports/forms/charts/QorChartSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/IniText.h"
#include "reports/engine/core/ReportChartPicture.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <cmath>

namespace {

const QString kSeriesPage = QStringLiteral("Chuỗi số liệu");
const QString kTitlesPage = QStringLiteral("Tiêu đề");
const QString kAxesPage = QStringLiteral("Trục");
const QString kLegendPage = QStringLiteral("Chú thích");
// Values and captions pair by position: a kind added here needs its caption at the same place in
// the next list.
const QStringList kLineKinds{QStringLiteral("line"), QStringLiteral("area")};
const QStringList kLineKindCaptions{QStringLiteral("Đường"), QStringLiteral("Vùng")};

// The groups' colours by palette; the default keeps the chart's own.
QList<QColor> PaletteColours(const QString &APalette)
{
    if (APalette == u"warm")
        return {QColor(0xc0, 0x39, 0x2b), QColor(0xe6, 0x7e, 0x22), QColor(0xf1, 0xc4, 0x0f), QColor(0xa0, 0x40, 0x00),
                QColor(0xd3, 0x54, 0x7a)};
    if (APalette == u"cool")
        return {QColor(0x1f, 0x4e, 0x9a), QColor(0x16, 0xa0, 0x85), QColor(0x29, 0x80, 0xb9), QColor(0x5d, 0x3f, 0xa0),
                QColor(0x00, 0x70, 0x70)};
    if (APalette == u"grey")
        return {QColor(0x30, 0x30, 0x30), QColor(0x70, 0x70, 0x70), QColor(0xa0, 0xa0, 0xa0), QColor(0x50, 0x50, 0x50),
                QColor(0xc8, 0xc8, 0xc8)};
    // Reached for "default" and for unknown names; the empty list makes RedrawGroups leave the
    // sets' colours alone.
    return {};
}

Qt::Alignment LegendAlignment(const QString &APlace)
{
    if (APlace == u"left")
        return Qt::AlignLeft;
    if (APlace == u"top")
        return Qt::AlignTop;
    if (APlace == u"bottom")
        return Qt::AlignBottom;
    // "none" would land here too, but ApplyChartSettings hides the legend before it asks for a
    // side.
    return Qt::AlignRight;
}

// The first axis found on that edge, or null when the chart has none there; SetTitle and SetRange
// both accept the null.
QAbstractAxis *AxisOn(QChart &AChart, Qt::Alignment AEdge)
{
    for (QAbstractAxis *axis : AChart.axes())
        if (axis->alignment() == AEdge)
            return axis;
    return nullptr;
}

// The series joins the chart first, because an axis can be attached only to a series of the same
// chart. The axes must belong to the chart already: callers pass those of the series being
// replaced.
void AttachLike(QChart &AChart, QAbstractSeries *ASeries, const QList<QAbstractAxis *> &AAxes)
{
    AChart.addSeries(ASeries);
    for (QAbstractAxis *axis : AAxes)
        ASeries->attachAxis(axis);
}

// Builds a filled series from one or two edges and takes them over, so neither edge may be in the
// chart or owned by another area. A null ALower leaves the area with its upper edge alone. The
// name is copied because the legend shows the area, not its edge.
QAreaSeries *AreaOf(QLineSeries *AUpper, QLineSeries *ALower, const QColor &AColour, bool AThreeD)
{
    auto *area = new QAreaSeries(AUpper, ALower);
    // The area does not own its edges: they go with it, or every redraw would leave them behind.
    AUpper->setParent(area);
    if (ALower)
        ALower->setParent(area);
    area->setName(AUpper->name());
    area->setColor(AColour);
    area->setBorderColor(AColour.darker(130));
    // Comes after setColor, since the shaded brush replaces the whole plain fill.
    if (AThreeD)
        area->setBrush(rpt::ThreeDBrush(AColour));
    return area;
}

// The groups as the settings draw them: bars stacked or side by side, or one line or area per
// group, each stacked on the ones before it when stacking is on.
void RedrawGroups(QChart &AChart, QStackedBarSeries *AStack, const TChartSettings &S)
{
    // Read before any removal: removeSeries detaches the series from its axes, and the
    // replacements need the same ones.
    const QList<QAbstractAxis *> axes = AStack->attachedAxes();
    const QList<QColor> palette = PaletteColours(S.Palette);
    QList<QBarSet *> sets = AStack->barSets();
    // The palette repeats when there are more groups than colours: with five colours the sixth
    // group gets the first again. The empty check also keeps the modulo from dividing by zero.
    for (int i = 0; i < sets.size() && !palette.isEmpty(); ++i)
        sets[i]->setColor(palette[i % palette.size()]);
    if (S.GroupKind == u"bar") {
        QAbstractBarSeries *bars = AStack;
        if (!S.Stacked) {
            auto *side = new QBarSeries();
            side->setProperty(ChartSeriesTag, int(tagBars));
            for (QBarSet *set : sets) {
                // take hands the set back without deleting it and append gives it to the new
                // series. A set left in the stack would be deleted with it. The loop runs over its
                // own list, so emptying the stack does not disturb it.
                AStack->take(set);
                side->append(set);
            }
            AChart.removeSeries(AStack);
            AStack->deleteLater();
            AttachLike(AChart, side, axes);
            bars = side;
        }
        // Shading starts from each set's current colour, so it has to follow the palette step
        // above.
        if (S.ThreeD)
            for (QBarSet *set : bars->barSets())
                set->setBrush(rpt::ThreeDBrush(set->color()));
        return;
    }
    // Removal gives the stack back to this function without deleting it; its sets stay readable
    // for the loop below.
    AChart.removeSeries(AStack);
    // The height reached so far at each position, sized by the first set. It stays at zero when
    // stacking is off.
    QList<double> base(sets.isEmpty() ? 0 : sets.first()->count(), 0.0);
    QLineSeries *below = nullptr;
    for (QBarSet *set : sets) {
        auto *line = new QLineSeries();
        line->setName(set->label());
        line->setProperty(ChartSeriesTag, int(tagBars));
        for (int i = 0; i < set->count(); ++i) {
            // With stacking, groups of 3 and 2 at one position give points at 3 and 5; without it,
            // at 3 and 2. A position past the first set's length starts from 0, as value() returns
            // 0 outside the list.
            const double y = (S.Stacked ? base.value(i) : 0.0) + set->at(i);
            // The index serves as x because that is where the bar of the same index is centred, so
            // points stay over their categories.
            line->append(double(i), y);
            if (S.Stacked && i < base.size())
                base[i] = y;
        }
        QPen pen(set->color());
        pen.setWidthF(2);
        line->setPen(pen);
        if (S.GroupKind == u"area") {
            QLineSeries *lower = nullptr;
            // The lower edge is a copy of the previous group's line, which already belongs to that
            // group's area; sharing it would move it to a second owner. The first group has
            // nothing below it and gets no lower edge.
            if (S.Stacked && below) {
                lower = new QLineSeries();
                lower->append(below->points());
            }
            QAreaSeries *area = AreaOf(line, lower, set->color(), S.ThreeD);
            // The tag on the line is not enough here: the area is the series in the chart, so it
            // must carry the tag itself.
            area->setProperty(ChartSeriesTag, int(tagBars));
            AttachLike(AChart, area, axes);
        } else {
            AttachLike(AChart, line, axes);
        }
        below = line;
    }
    // The legend lets go of the groups' entries later: the groups' sets must outlive them.
    AStack->deleteLater();
}

// Colours a line and, for "area", puts a filled series in its place. The line is then the area's
// upper edge and lives as long as the area; with any other kind it stays in the chart as it is.
void RedrawLine(QChart &AChart, QLineSeries *ALine, const QString &AKind, const QColor &AColour, bool AThreeD)
{
    QPen pen(AColour);
    pen.setWidth(2);
    ALine->setPen(pen);
    if (AKind != u"area")
        return;
    // Axes are read before removeSeries detaches them.
    const QList<QAbstractAxis *> axes = ALine->attachedAxes();
    const QVariant tag = ALine->property(ChartSeriesTag);
    AChart.removeSeries(ALine);
    QAreaSeries *area = AreaOf(ALine, nullptr, AColour, AThreeD);
    area->setProperty(ChartSeriesTag, tag);
    AttachLike(AChart, area, axes);
}

// A range the user chose, labelled as the chart labels its own (an axis of categories at its
// values), or set as it is on a plain value axis.
void SetRange(QAbstractAxis *AAxis, bool AAuto, double AMin, double AMax)
{
    // Written as negated comparisons so that a NaN limit is refused as well. Equal or reversed
    // limits, such as 100 to 100, leave the axis with the range it had; -1e15 to 1e15 is the
    // widest that passes.
    if (AAuto || !(AMax > AMin) || !(AMax - AMin <= 2 * kChartAxisLimit))
        return;
    // QCategoryAxis derives from QValueAxis, so it has to be tested first or it would get a bare
    // range without new labels.
    if (auto *labelled = qobject_cast<QCategoryAxis *>(AAxis))
        rpt::LabelValueAxis(*labelled, AMin, AMax, false);
    else if (auto *value = qobject_cast<QValueAxis *>(AAxis))
        value->setRange(AMin, AMax);
}

// The section's lines as key and value, read in one pass: the keys the table names are looked
// up there, whatever else the section holds.
QHash<QString, QString> SectionValues(const TIniFile &AFile, const QString &ASection)
{
    QHash<QString, QString> values;
    const ini::IniText text = ini::IniText::load(AFile.FileName());
    const int header = text.findSection(ASection);
    // With no such section the result is empty, and ReadChartSettings then returns all defaults.
    if (header < 0)
        return values;
    QString key, value;
    for (int i = header + 1, end = text.sectionEnd(header); i < end; ++i) {
        if (!ini::IniText::splitKeyLine(text.lines[i], key, value))
            continue;
        // Keys are folded to lower case here and again at each lookup, so the case used in the
        // file does not matter.
        const QString folded = key.toLower();
        if (!values.contains(folded))   // the first of duplicates wins
            values.insert(folded, ini::IniText::unquote(value));
    }
    return values;
}

// Any whole number other than 0 is true, so "1" and "-1" both switch the flag on. Text that is no
// number, such as "true" or an empty value, gives ADefault.
bool FlagText(const QString &AText, bool ADefault)
{
    bool ok = false;
    const int number = AText.toInt(&ok);
    return ok ? number != 0 : ADefault;
}

// An empty title means no choice was made and leaves the axis's present title in place.
void SetTitle(QAbstractAxis *AAxis, const QString &ATitle)
{
    if (AAxis && !ATitle.isEmpty())
        AAxis->setTitleText(ATitle);
}

} // namespace

// The key is what users' files hold: renaming one makes the kept value unreadable and brings the
// default back. In each choice row, values and captions must match in number and order, and the
// member's default must be among the values. The table is built on the first call from this file's
// string constants, so it must not be asked for while other files' statics are still being
// initialised.
const QList<TChartSettingField> &ChartSettingFields()
{
    using F = TChartSettingField;
    static const QList<F> fields{
        {QStringLiteral("Chart.GroupKind"), kSeriesPage, QStringLiteral("Các nhóm vẽ bằng:"), F::fkChoice,
         {QStringLiteral("bar"), QStringLiteral("line"), QStringLiteral("area")},
         {QStringLiteral("Cột"), QStringLiteral("Đường"), QStringLiteral("Vùng")}, &TChartSettings::GroupKind},
        {QStringLiteral("Chart.Stacked"), kSeriesPage, QStringLiteral("Chồng các nhóm lên nhau"), F::fkFlag, {}, {}, &TChartSettings::Stacked},
        {QStringLiteral("Chart.ThreeD"), kSeriesPage, QStringLiteral("Hiệu ứng 3-D"), F::fkFlag, {}, {}, &TChartSettings::ThreeD},
        {QStringLiteral("Chart.Palette"), kSeriesPage, QStringLiteral("Màu các nhóm:"), F::fkChoice,
         {QStringLiteral("default"), QStringLiteral("warm"), QStringLiteral("cool"), QStringLiteral("grey")},
         {QStringLiteral("Mặc định"), QStringLiteral("Ấm"), QStringLiteral("Lạnh"), QStringLiteral("Xám")}, &TChartSettings::Palette},
        {QStringLiteral("Chart.Plan.Kind"), kSeriesPage, QStringLiteral("KẾ HOẠCH vẽ bằng:"), F::fkChoice, kLineKinds, kLineKindCaptions,
         &TChartSettings::PlanKind},
        {QStringLiteral("Chart.Plan.Colour"), kSeriesPage, QStringLiteral("Màu KẾ HOẠCH:"), F::fkColour, {}, {}, &TChartSettings::PlanColour},
        {QStringLiteral("Chart.PlanTotal.Kind"), kSeriesPage, QStringLiteral("LŨY KẾ KẾ HOẠCH vẽ bằng:"), F::fkChoice, kLineKinds,
         kLineKindCaptions, &TChartSettings::PlanTotalKind},
        {QStringLiteral("Chart.PlanTotal.Colour"), kSeriesPage, QStringLiteral("Màu LŨY KẾ KẾ HOẠCH:"), F::fkColour, {}, {},
         &TChartSettings::PlanTotalColour},
        {QStringLiteral("Chart.ActualTotal.Kind"), kSeriesPage, QStringLiteral("LŨY KẾ THỰC TẾ vẽ bằng:"), F::fkChoice, kLineKinds,
         kLineKindCaptions, &TChartSettings::ActualTotalKind},
        {QStringLiteral("Chart.ActualTotal.Colour"), kSeriesPage, QStringLiteral("Màu LŨY KẾ THỰC TẾ:"), F::fkColour, {}, {},
         &TChartSettings::ActualTotalColour},
        {QStringLiteral("Chart.Title"), kTitlesPage, QStringLiteral("Tiêu đề biểu đồ:"), F::fkText, {}, {}, &TChartSettings::Title},
        {QStringLiteral("Chart.LeftAxis.Title"), kTitlesPage, QStringLiteral("Tiêu đề trục trái:"), F::fkText, {}, {}, &TChartSettings::LeftTitle},
        {QStringLiteral("Chart.BottomAxis.Title"), kTitlesPage, QStringLiteral("Tiêu đề trục dưới:"), F::fkText, {}, {},
         &TChartSettings::BottomTitle},
        {QStringLiteral("Chart.RightAxis.Title"), kTitlesPage, QStringLiteral("Tiêu đề trục phải:"), F::fkText, {}, {}, &TChartSettings::RightTitle},
        {QStringLiteral("Chart.LeftAxis.Auto"), kAxesPage, QStringLiteral("Trục trái tự chọn khoảng"), F::fkFlag, {}, {}, &TChartSettings::LeftAuto},
        {QStringLiteral("Chart.LeftAxis.Min"), kAxesPage, QStringLiteral("Trục trái từ:"), F::fkNumber, {}, {}, &TChartSettings::LeftMin},
        {QStringLiteral("Chart.LeftAxis.Max"), kAxesPage, QStringLiteral("Trục trái đến:"), F::fkNumber, {}, {}, &TChartSettings::LeftMax},
        {QStringLiteral("Chart.RightAxis.Auto"), kAxesPage, QStringLiteral("Trục phải tự chọn khoảng"), F::fkFlag, {}, {},
         &TChartSettings::RightAuto},
        {QStringLiteral("Chart.RightAxis.Min"), kAxesPage, QStringLiteral("Trục phải từ:"), F::fkNumber, {}, {}, &TChartSettings::RightMin},
        {QStringLiteral("Chart.RightAxis.Max"), kAxesPage, QStringLiteral("Trục phải đến:"), F::fkNumber, {}, {}, &TChartSettings::RightMax},
        {QStringLiteral("Chart.Legend.Place"), kLegendPage, QStringLiteral("Vị trí chú thích:"), F::fkChoice,
         {QStringLiteral("right"), QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("none")},
         {QStringLiteral("Bên phải"), QStringLiteral("Bên trái"), QStringLiteral("Trên"), QStringLiteral("Dưới"), QStringLiteral("Ẩn")},
         &TChartSettings::LegendPlace},
        {QStringLiteral("Legend.CheckBoxes"), kLegendPage, QStringLiteral("Ô đánh dấu trong chú thích"), F::fkFlag, {}, {},
         &TChartSettings::LegendCheckBoxes},
    };
    return fields;
}

TChartSettings ReadChartSettings(const TIniFile &AFile, const QString &ASection)
{
    TChartSettings s;
    const QHash<QString, QString> kept = SectionValues(AFile, ASection);
    for (const TChartSettingField &f : ChartSettingFields()) {
        const auto it = kept.constFind(f.Key.toLower());
        if (it == kept.constEnd())
            continue;
        const QString &text = *it;
        // The member's type, not the field's Kind, selects the branch. Each branch leaves the
        // default in s when the text does not fit.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<T, bool>) {
                    s.*member = FlagText(text, s.*member);
                } else if constexpr (std::is_same_v<T, double>) {
                    // A number an axis cannot show (not finite, past the limit) keeps the default.
                    bool ok = false;
                    // A decimal comma is accepted, so "12,5" reads as 12.5. Grouped digits are
                    // not: "1.234,5" becomes "1.234.5", fails to parse and keeps the default.
                    const double v = QString(text).replace(u',', u'.').toDouble(&ok);
                    if (ok && std::abs(v) <= kChartAxisLimit)
                        s.*member = v;
                } else if constexpr (std::is_same_v<T, QColor>) {
                    // Takes "#800080" as written by WriteChartSettings, and colour names Qt knows,
                    // such as "red".
                    const QColor c(text);
                    if (c.isValid())
                        s.*member = c;
                } else {
                    // The match is case sensitive: "Line" is not "line" and keeps the default.
                    // Free text is taken as it is, even when empty.
                    if (f.Kind != TChartSettingField::fkChoice || f.Values.contains(text))
                        s.*member = text;
                }
            },
            f.Member);
    }
    return s;
}

// Only the settings that differ from what the file holds are written: each write reads and
// writes the whole file again.
void WriteChartSettings(TIniFile &AFile, const QString &ASection, const TChartSettings &ASettings)
{
    const QHash<QString, QString> kept = SectionValues(AFile, ASection);
    for (const TChartSettingField &f : ChartSettingFields()) {
        // ASettings is const, so the deduced types are const too and the tests below have to name
        // const bool, const double and const QColor. Without the const they would not match and
        // the last branch would fail to compile.
        const QString text = std::visit(
            [&](auto member) -> QString {
                using T = std::remove_reference_t<decltype(ASettings.*member)>;
                if constexpr (std::is_same_v<T, const bool>)
                    return ASettings.*member ? QStringLiteral("1") : QStringLiteral("0");
                else if constexpr (std::is_same_v<T, const double>)
                    return QString::number(ASettings.*member, 'g', 15);
                else if constexpr (std::is_same_v<T, const QColor>)
                    return (ASettings.*member).name();
                else
                    return ASettings.*member;
            },
            f.Member);
        // The comparison is between texts: a file holding "12,5" for 12.5 counts as different and
        // is rewritten as "12.5". A key the file lacks is written even when its value is the
        // default.
        const auto it = kept.constFind(f.Key.toLower());
        if (it == kept.constEnd() || *it != text)
            AFile.WriteString(ASection, f.Key, text);
    }
}

void ApplyChartSettings(QChart &AChart, const TChartSettings &S)
{
    // series() returns a list of its own, so the redraws can add and remove series during the
    // loop, and the replacements are not visited.
    for (QAbstractSeries *series : AChart.series()) {
        // A series without the property reads as 0, which is tagPlan, so each series needs its tag
        // before this runs.
        switch (series->property(ChartSeriesTag).toInt()) {
        case tagBars:
            if (auto *stack = qobject_cast<QStackedBarSeries *>(series))
                RedrawGroups(AChart, stack, S);
            break;
        case tagPlan:
            if (auto *line = qobject_cast<QLineSeries *>(series))
                RedrawLine(AChart, line, S.PlanKind, S.PlanColour, S.ThreeD);
            break;
        case tagPlanTotal:
            if (auto *line = qobject_cast<QLineSeries *>(series))
                RedrawLine(AChart, line, S.PlanTotalKind, S.PlanTotalColour, S.ThreeD);
            break;
        case tagActualTotal:
            if (auto *line = qobject_cast<QLineSeries *>(series))
                RedrawLine(AChart, line, S.ActualTotalKind, S.ActualTotalColour, S.ThreeD);
            break;
        default: break;
        }
    }
    // Axes stay in the chart when their series are replaced, so they are found by edge here. The
    // Title and LegendCheckBoxes settings have no effect in this function.
    SetTitle(AxisOn(AChart, Qt::AlignLeft), S.LeftTitle);
    SetTitle(AxisOn(AChart, Qt::AlignBottom), S.BottomTitle);
    SetTitle(AxisOn(AChart, Qt::AlignRight), S.RightTitle);
    SetRange(AxisOn(AChart, Qt::AlignLeft), S.LeftAuto, S.LeftMin, S.LeftMax);
    SetRange(AxisOn(AChart, Qt::AlignRight), S.RightAuto, S.RightMin, S.RightMax);
    if (S.LegendPlace == u"none") {
        AChart.legend()->hide();
    } else {
        // Shown explicitly, since a legend hidden by an earlier "none" stays hidden otherwise.
        AChart.legend()->show();
        AChart.legend()->setAlignment(LegendAlignment(S.LegendPlace));
    }
}
