/*
 * Builds the tables of editable properties for report objects, bands and pages. Small builders
 * such as Member and WithRange turn a member pointer into a Property whose get and set closures
 * find the right struct through the Target they are handed. ObjectProperties joins the common rows
 * with those of the object's kind; BandProperties and PageProperties stand alone. The closures
 * keep no object, so one list serves different targets, as long as each Target holds the part, and
 * for an object the kind, that the list was built for. Bar code and chart rows also depend on the
 * object's state when the list is built.
 */
#include "reports/engine/designer/DesignerProperties.h"

#include "reports/engine/core/ReportAddinModel.h"

#include <algorithm>
#include <type_traits>

namespace rpt::design {

namespace {

// The part of the target a property of class T belongs to.
template <class T>
T &Part(const Target &t)
{
    // The choice has to be made at compile time: with a plain if, the last branch would also be
    // compiled for Band and Page, where a cast from ReportObject makes no sense. The cast in that
    // branch checks nothing at run time, so the object must really be a T, and the pointer for the
    // chosen part must not be null.
    if constexpr (std::is_same_v<T, Band>)
        return *t.band;
    else if constexpr (std::is_same_v<T, Page>)
        return *t.page;
    else
        return static_cast<T &>(*t.object);
}

// The compiler deduces both the owner T and the value type V from the member pointer, so a row for
// &Band::height goes to t.band and one for &Page::name to t.page without the caller saying so. V
// must be a type QVariant can carry.
template <class T, class V>
Property Member(const char *id, const QString &caption, Editor editor, V T::*member)
{
    Property p{QString::fromLatin1(id), caption, editor};
    // The member pointer is captured by value and applied to whatever Target comes in. Target is
    // const here, but what its pointers lead to is not, which is why Part can return a plain
    // reference for both reading and writing.
    p.get = [member](const Target &t) { return QVariant::fromValue(Part<T>(t).*member); };
    // A variant that can't be converted to V gives a default-constructed V, and that is what gets
    // written: a text that is no number, for instance, puts 0 in a double.
    p.set = [member](Target &t, const QVariant &v) { Part<T>(t).*member = v.value<V>(); };
    return p;
}

// Takes the property by value and hands it back, so it can be wrapped around Member or
// SeriesProperty inside an initializer list. The value of each choice must be something the
// property's own set understands, since get, set and choices are not checked against each other.
Property WithChoices(Property p, QList<std::pair<QString, QVariant>> choices)
{
    p.choices = std::move(choices);
    return p;
}

// Replaces the default range of 0 to 19200 from the struct. The bounds are only data for whoever
// edits the row: set still writes the value it is given, without clamping it.
Property WithRange(Property p, double minimum, double maximum)
{
    p.minimum = minimum;
    p.maximum = maximum;
    return p;
}

// One coordinate of an object's place or size, in report units.
Property Bound(const char *id, const QString &caption, qreal (QRectF::*get)() const, void (QRectF::*set)(qreal))
{
    // The getter and setter are members of QRectF itself, because bounds is one rectangle and its
    // width and height are no fields a member pointer could reach. Setting either one leaves the
    // top left corner in place and moves the opposite edge.
    Property p{QString::fromLatin1(id), caption, Editor::Number};
    p.get = [get](const Target &t) { return QVariant((t.object->bounds.*get)()); };
    p.set = [set](Target &t, const QVariant &v) { (t.object->bounds.*set)(v.toDouble()); };
    return p;
}

// Moving keeps the size, where QRectF::setX would drag only the left edge. For a rectangle at x 10
// and 100 wide, moveLeft(30) leaves it 100 wide, while setX(30) would shrink it to 80.
void MoveLeft(QRectF &r, qreal x) { r.moveLeft(x); }
void MoveTop(QRectF &r, qreal y) { r.moveTop(y); }

// Position rows can't use Bound with setX and setY, as those change the size too. The flag across
// picks x when true and y when false, and the closures carry it along.
Property Place(const char *id, const QString &caption, bool across)
{
    Property p{QString::fromLatin1(id), caption, Editor::Number};
    p.get = [across](const Target &t) { return QVariant(across ? t.object->bounds.x() : t.object->bounds.y()); };
    p.set = [across](Target &t, const QVariant &v) {
        across ? MoveLeft(t.object->bounds, v.toDouble()) : MoveTop(t.object->bounds, v.toDouble());
    };
    return p;
}

// The sides lie one level deeper, in the frame inside a memo, so Member can't reach them with a
// single pointer. The cast to MemoView is unchecked: these rows belong only on memo objects.
Property FrameSide(const char *id, const QString &caption, bool FrameLines::*side)
{
    Property p{QString::fromLatin1(id), caption, Editor::Flag};
    p.get = [side](const Target &t) { return QVariant(static_cast<MemoView &>(*t.object).frame.*side); };
    p.set = [side](Target &t, const QVariant &v) { static_cast<MemoView &>(*t.object).frame.*side = v.toBool(); };
    return p;
}

// The values are Qt's alignment flags, not positions in the list: AlignLeft is 1, AlignRight 2,
// AlignHCenter 4 and AlignJustify 8. Reordering the entries is harmless, but replacing a value
// with its index would store another alignment. The list is built on the first call and shared
// after that.
const QList<std::pair<QString, QVariant>> &HAlignChoices()
{
    static const QList<std::pair<QString, QVariant>> choices{{QStringLiteral("Trái"), int(Qt::AlignLeft)},
                                                              {QStringLiteral("Giữa"), int(Qt::AlignHCenter)},
                                                              {QStringLiteral("Phải"), int(Qt::AlignRight)},
                                                              {QStringLiteral("Đều hai bên"), int(Qt::AlignJustify)}};
    return choices;
}

// These rows read and write through ReportObject alone, so they suit an object of any kind, and
// ObjectProperties puts them first. Their ids must not be used again by a kind's own rows, because
// the id names the row's editor.
QList<Property> CommonProperties()
{
    return {Member("name", QStringLiteral("Tên"), Editor::Text, &ReportObject::name),
            Place("x", QStringLiteral("Trái"), true),
            Place("y", QStringLiteral("Trên"), false),
            Bound("w", QStringLiteral("Rộng"), &QRectF::width, &QRectF::setWidth),
            Bound("h", QStringLiteral("Cao"), &QRectF::height, &QRectF::setHeight),
            Member("visible", QStringLiteral("Hiện"), Editor::Flag, &ReportObject::visible),
            WithChoices(Member("tag", QStringLiteral("Định dạng theo chương trình"), Editor::Choice, &ReportObject::tag),
                        {{QStringLiteral("Không"), 0}, {QStringLiteral("Tiền"), 1}, {QStringLiteral("Số lượng"), 2}})};
}

QList<Property> MemoProperties()
{
    // Written out by hand because formatKind is an enum that travels as an int: get casts it to
    // int, set casts it back, and the choices below hold the same ints. If one of the three
    // changes its type, the others must follow.
    Property format{QStringLiteral("formatKind"), QStringLiteral("Kiểu hiển thị"), Editor::Choice};
    format.get = [](const Target &t) { return QVariant(int(static_cast<MemoView &>(*t.object).formatKind)); };
    format.set = [](Target &t, const QVariant &v) {
        static_cast<MemoView &>(*t.object).formatKind = MemoView::FormatKind(v.toInt());
    };
    format.choices = {{QStringLiteral("Chữ"), int(MemoView::FormatKind::Text)},
                      {QStringLiteral("Số"), int(MemoView::FormatKind::Numeric)},
                      {QStringLiteral("Ngày giờ"), int(MemoView::FormatKind::DateTime)}};
    // The order here is the order of the rows in the returned list. Alignments are kept to one
    // axis each: the horizontal row offers only horizontal flags and the vertical row only
    // vertical ones, so the two members never hold a combined flag from here.
    return {Member("text", QStringLiteral("Nội dung"), Editor::Memo, &MemoView::text),
            format,
            Member("formatString", QStringLiteral("Mẫu hiển thị"), Editor::Text, &MemoView::formatString),
            Member("hideZeros", QStringLiteral("Ẩn số 0"), Editor::Flag, &MemoView::hideZeros),
            Member("fontFamily", QStringLiteral("Phông chữ"), Editor::FontFamily, &MemoView::fontFamily),
            WithRange(Member("fontSize", QStringLiteral("Cỡ chữ"), Editor::Number, &MemoView::fontSize), 1, 200),
            Member("bold", QStringLiteral("Đậm"), Editor::Flag, &MemoView::bold),
            Member("italic", QStringLiteral("Nghiêng"), Editor::Flag, &MemoView::italic),
            WithChoices(Member("hAlign", QStringLiteral("Căn ngang"), Editor::Choice, &MemoView::hAlign), HAlignChoices()),
            WithChoices(Member("vAlign", QStringLiteral("Căn dọc"), Editor::Choice, &MemoView::vAlign),
                        {{QStringLiteral("Trên"), int(Qt::AlignTop)},
                         {QStringLiteral("Giữa"), int(Qt::AlignVCenter)},
                         {QStringLiteral("Dưới"), int(Qt::AlignBottom)}}),
            Member("wordWrap", QStringLiteral("Xuống dòng"), Editor::Flag, &MemoView::wordWrap),
            FrameSide("frameLeft", QStringLiteral("Khung trái"), &FrameLines::left),
            FrameSide("frameTop", QStringLiteral("Khung trên"), &FrameLines::top),
            FrameSide("frameRight", QStringLiteral("Khung phải"), &FrameLines::right),
            FrameSide("frameBottom", QStringLiteral("Khung dưới"), &FrameLines::bottom),
            [] {
                // Built in a lambda that is called on the spot, since the width sits inside frame,
                // out of Member's reach, and there is no helper for it as there is for the sides.
                // The minimum stays at the default 0; only the upper bound is lowered to 20.
                Property p{QStringLiteral("frameWidth"), QStringLiteral("Độ dày khung"), Editor::Number};
                p.get = [](const Target &t) { return QVariant(static_cast<MemoView &>(*t.object).frame.width); };
                p.set = [](Target &t, const QVariant &v) { static_cast<MemoView &>(*t.object).frame.width = v.toDouble(); };
                p.maximum = 20;
                return p;
            }(),
            Member("color", QStringLiteral("Màu chữ"), Editor::Colour, &MemoView::color),
            Member("fill", QStringLiteral("Màu nền"), Editor::Colour, &MemoView::fill)};
}

QList<Property> PictureProperties()
{
    return {Member("file", QStringLiteral("Tệp hình"), Editor::Text, &PictureView::file),
            Member("expression", QStringLiteral("Công thức"), Editor::Expression, &PictureView::expression),
            Member("keepAspectRatio", QStringLiteral("Giữ tỷ lệ"), Editor::Flag, &PictureView::keepAspectRatio)};
}

// One class serves both bar codes and QR codes, so the object itself is needed to choose the rows,
// not just its kind.
QList<Property> CodeProperties(const QRCodeView &code)
{
    // A symbology that is set means a bar code. An object with "code128" gets the symbology,
    // expression and colour rows; one with no symbology gets the text, expression and data rows.
    // The symbology choices include no empty value and the QR rows don't show symbology at all, so
    // picking from these rows doesn't turn one sort into the other.
    if (!code.symbology.isEmpty())
        return {WithChoices(Member("symbology", QStringLiteral("Loại mã vạch"), Editor::Choice, &QRCodeView::symbology),
                            {{QStringLiteral("Code 128"), QStringLiteral("code128")},
                             {QStringLiteral("EAN-13"), QStringLiteral("ean13")}}),
                Member("expression", QStringLiteral("Công thức"), Editor::Expression, &QRCodeView::expression),
                Member("color", QStringLiteral("Màu vạch"), Editor::Colour, &QRCodeView::color)};
    // The id is qrText although the member is called text, which keeps this row apart from the
    // memo's row with the id text.
    return {Member("qrText", QStringLiteral("Nội dung"), Editor::Memo, &QRCodeView::text),
            Member("expression", QStringLiteral("Công thức"), Editor::Expression, &QRCodeView::expression),
            Member("dataSet", QStringLiteral("Tập dữ liệu"), Editor::Text, &QRCodeView::dataSet),
            Member("dataField", QStringLiteral("Trường"), Editor::Text, &QRCodeView::dataField)};
}

QList<Property> CheckBoxProperties()
{
    return {Member("expression", QStringLiteral("Đánh dấu khi"), Editor::Expression, &CheckBoxView::expression),
            Member("color", QStringLiteral("Màu dấu"), Editor::Colour, &CheckBoxView::color)};
}

QList<Property> GradientProperties()
{
    // Goes through int in both directions like the memo's display format; set casts whatever
    // number it gets to Direction, so the choices are what keeps the value among the enumerators.
    Property direction{QStringLiteral("direction"), QStringLiteral("Hướng"), Editor::Choice};
    direction.get = [](const Target &t) { return QVariant(int(static_cast<GradientView &>(*t.object).direction)); };
    direction.set = [](Target &t, const QVariant &v) {
        static_cast<GradientView &>(*t.object).direction = GradientView::Direction(v.toInt());
    };
    direction.choices = {{QStringLiteral("Ngang"), int(GradientView::Direction::Horizontal)},
                         {QStringLiteral("Dọc"), int(GradientView::Direction::Vertical)}};
    return {Member("beginColor", QStringLiteral("Màu đầu"), Editor::Colour, &GradientView::beginColor),
            Member("endColor", QStringLiteral("Màu cuối"), Editor::Colour, &GradientView::endColor), direction};
}

// Shared by the kind row of each series, so a chart with many series doesn't build the same list
// again for each one.
const QList<std::pair<QString, QVariant>> &SeriesKindChoices()
{
    static const QList<std::pair<QString, QVariant>> choices{{QStringLiteral("Cột"), int(ChartSeries::Kind::Bar)},
                                                              {QStringLiteral("Cột chồng"), int(ChartSeries::Kind::StackedBar)},
                                                              {QStringLiteral("Đường"), int(ChartSeries::Kind::Line)},
                                                              {QStringLiteral("Vùng"), int(ChartSeries::Kind::Area)},
                                                              {QStringLiteral("Bánh"), int(ChartSeries::Kind::Pie)}};
    return choices;
}

// Used twice in ChartSeriesProperties, as the upper bound shown for the count and as the clamp
// when it is written, so both change together.
constexpr int MaxChartSeries = 12;

// One property of the series at index of a chart; a chart chosen with others that has fewer
// series keeps what it has.
Property SeriesProperty(int index, const QString &id, const QString &caption, Editor editor,
                        std::function<QVariant(const ChartSeries &)> get, std::function<void(ChartSeries &, const QVariant &)> set)
{
    // Index counts from 0 but ids and captions count from 1: index 0 with the id part "Kind" gives
    // "series1Kind". Code that finds rows by id depends on this pattern.
    Property p{QStringLiteral("series%1%2").arg(index + 1).arg(id), QStringLiteral("Chuỗi %1: %2").arg(index + 1).arg(caption), editor};
    // The index is checked at each call, not once when the row is made, because the number of
    // series can change while the list is still in use. A missing series answers with an invalid
    // variant, which differs from an empty text or a zero.
    p.get = [index, get](const Target &t) {
        const auto &series = static_cast<ChartView &>(*t.object).series;
        return size_t(index) < series.size() ? get(series[size_t(index)]) : QVariant();
    };
    // Writing to a series that isn't there does nothing and doesn't add it; only the count row
    // makes the vector longer.
    p.set = [index, set](Target &t, const QVariant &v) {
        auto &series = static_cast<ChartView &>(*t.object).series;
        if (size_t(index) < series.size())
            set(series[size_t(index)], v);
    };
    return p;
}

// A chart's series one by one: how many there are, then each one's field, title and kind. A
// series' title follows its field until it is given one of its own.
QList<Property> ChartSeriesProperties(const ChartView &chart)
{
    Property count{QStringLiteral("seriesCount"), QStringLiteral("Số chuỗi số liệu"), Editor::Number};
    count.get = [](const Target &t) { return QVariant(double(static_cast<ChartView &>(*t.object).series.size())); };
    // Clamped before resizing, so 15 becomes 12 and -1 becomes 0, and a negative number never
    // turns into a huge size_t. Shrinking drops series from the end together with their settings;
    // growing again appends fresh ones and doesn't bring the old ones back.
    count.set = [](Target &t, const QVariant &v) {
        static_cast<ChartView &>(*t.object).series.resize(size_t(std::clamp(v.toInt(), 0, MaxChartSeries)));
    };
    count.maximum = MaxChartSeries;
    // A whole number of series, so the default two decimals are turned off; the minimum is left at
    // the default 0.
    count.decimals = 0;
    QList<Property> list{count};
    // The chart passed in only decides how many groups of rows are made. The closures keep the
    // index and not the chart, and after the count changes the list has to be built again to get
    // rows for added series.
    for (int i = 0; i < int(chart.series.size()); ++i) {
        list += SeriesProperty(
            i, QStringLiteral("Field"), QStringLiteral("trường"), Editor::Text, [](const ChartSeries &s) { return QVariant(s.field); },
            [](ChartSeries &s, const QVariant &v) {
                // The title must be compared with the old field, before that is overwritten. With
                // field and title both "Qty", entering "Price" changes both; with the title
                // "Sales" only the field changes. Were the field assigned first, a following title
                // would look like one of its own and stay "Qty".
                if (s.title.isEmpty() || s.title == s.field)
                    s.title = v.toString().trimmed();
                s.field = v.toString().trimmed();
            });
        // A title cleared goes back to following the field, as a file without one reads.
        list += SeriesProperty(
            i, QStringLiteral("Title"), QStringLiteral("tên"), Editor::Text, [](const ChartSeries &s) { return QVariant(s.title); },
            [](ChartSeries &s, const QVariant &v) {
                // Trimmed first, so a title of blanks counts as cleared. Because it then equals
                // the field, the field row's setter recognises it as following and moves it along
                // at the next change.
                const QString title = v.toString().trimmed();
                s.title = title.isEmpty() ? s.field : title;
            });
        list += WithChoices(SeriesProperty(
                                i, QStringLiteral("Kind"), QStringLiteral("kiểu"), Editor::Choice,
                                [](const ChartSeries &s) { return QVariant(int(s.kind)); },
                                [](ChartSeries &s, const QVariant &v) { s.kind = ChartSeries::Kind(v.toInt()); }),
                            SeriesKindChoices());
    }
    return list;
}

QList<Property> ChartProperties(const ChartView &chart)
{
    // The legend is stored as a word, unlike the numeric choices elsewhere in these tables, so the
    // choice values are strings and must be spelled the way the legend member expects them.
    const QList<Property> general{
        Member("chartDataSet", QStringLiteral("Tập dữ liệu"), Editor::Text, &ChartView::dataSet),
        Member("labelField", QStringLiteral("Trường nhãn"), Editor::Text, &ChartView::labelField),
        Member("title", QStringLiteral("Tiêu đề"), Editor::Text, &ChartView::title),
        WithChoices(Member("legend", QStringLiteral("Chú thích"), Editor::Choice, &ChartView::legend),
                    {{QStringLiteral("Phải"), QStringLiteral("right")},
                     {QStringLiteral("Trái"), QStringLiteral("left")},
                     {QStringLiteral("Trên"), QStringLiteral("top")},
                     {QStringLiteral("Dưới"), QStringLiteral("bottom")},
                     {QStringLiteral("Không"), QStringLiteral("none")}}),
        Member("threeD", QStringLiteral("3-D"), Editor::Flag, &ChartView::threeD)};
    return general + ChartSeriesProperties(chart);
}

// Several ids carry a prefix, as crossFormat and crossFont, where the memo rows use formatString
// and fontFamily for members of the same name. The sizes start at 1 instead of the default 0, so
// the range leaves out cells without any width or height.
QList<Property> CrossTabProperties()
{
    return {Member("crossDataSet", QStringLiteral("Tập dữ liệu"), Editor::Text, &CrossTabView::dataSet),
            Member("rowField", QStringLiteral("Trường dòng"), Editor::Text, &CrossTabView::rowField),
            Member("columnField", QStringLiteral("Trường cột"), Editor::Text, &CrossTabView::columnField),
            Member("cellField", QStringLiteral("Trường cộng"), Editor::Text, &CrossTabView::cellField),
            Member("corner", QStringLiteral("Chữ góc"), Editor::Text, &CrossTabView::corner),
            Member("crossFormat", QStringLiteral("Mẫu hiển thị"), Editor::Text, &CrossTabView::formatString),
            WithRange(Member("cellWidth", QStringLiteral("Rộng ô"), Editor::Number, &CrossTabView::cellWidth), 1, 19200),
            WithRange(Member("cellHeight", QStringLiteral("Cao ô"), Editor::Number, &CrossTabView::cellHeight), 1, 19200),
            WithRange(Member("rowHeaderWidth", QStringLiteral("Rộng cột tên"), Editor::Number, &CrossTabView::rowHeaderWidth),
                      1, 19200),
            Member("crossFont", QStringLiteral("Phông chữ"), Editor::FontFamily, &CrossTabView::fontFamily),
            WithRange(Member("crossSize", QStringLiteral("Cỡ chữ"), Editor::Number, &CrossTabView::fontSize), 1, 200),
            Member("totals", QStringLiteral("Dòng, cột tổng"), Editor::Flag, &CrossTabView::totals)};
}

} // namespace

// The casts trust kind() to match the real class, so a new kind needs both its own class and its
// own case here. The closures in the list make the same assumption: applied to an object of
// another kind, the kind's own rows would read the wrong type, while the common rows still work.
// Ask for the list again after a change to a chart's number of series.
QList<Property> ObjectProperties(const ReportObject &object)
{
    QList<Property> list = CommonProperties();
    switch (object.kind()) {
    case ReportObject::Kind::Memo: list += MemoProperties(); break;
    case ReportObject::Kind::Picture: list += PictureProperties(); break;
    case ReportObject::Kind::QRCode: list += CodeProperties(static_cast<const QRCodeView &>(object)); break;
    case ReportObject::Kind::CheckBox: list += CheckBoxProperties(); break;
    case ReportObject::Kind::Gradient: list += GradientProperties(); break;
    case ReportObject::Kind::RichText:
        list += Member("markup", QStringLiteral("Nội dung định dạng"), Editor::Memo, &RichTextView::markup);
        break;
    case ReportObject::Kind::Chart: list += ChartProperties(static_cast<const ChartView &>(object)); break;
    case ReportObject::Kind::CrossTab: list += CrossTabProperties(); break;
    case ReportObject::Kind::Ole:
        // The picture the object prints; the object itself is never run.
        list += Member("olePicture", QStringLiteral("Hình lưu trong đối tượng"), Editor::PictureFile, &OleView::picture);
        break;
    // A kind without rows of its own still gets the common ones, so it can be named, moved,
    // resized and hidden.
    default: break;
    }
    return list;
}

// The ids bandName and bandVisible differ from the name and visible of an object, so rows of bands
// and objects can be told apart by id. A height of 0 is within the range, unlike the size of a
// cross table's cells.
QList<Property> BandProperties()
{
    return {Member("bandName", QStringLiteral("Tên dải"), Editor::Text, &Band::name),
            WithRange(Member("height", QStringLiteral("Chiều cao"), Editor::Number, &Band::height), 0, 19200),
            Member("dataSet", QStringLiteral("Tập dữ liệu"), Editor::Text, &Band::dataSet),
            Member("condition", QStringLiteral("Điều kiện nhóm"), Editor::Expression, &Band::condition),
            Member("bandVisible", QStringLiteral("Hiện"), Editor::Flag, &Band::visible),
            Member("startNewPage", QStringLiteral("Sang trang mới"), Editor::Flag, &Band::startNewPage)};
}

QList<Property> PageProperties()
{
    // Three rows edit the same paperMm. Choosing A5 makes the width 148 and the height 210;
    // entering 150 as the width afterwards leaves 150 × 210, which equals none of the choices.
    // Whoever shows these rows has to read all three again after writing one.
    Property paper{QStringLiteral("paper"), QStringLiteral("Khổ giấy"), Editor::Choice};
    paper.get = [](const Target &t) { return QVariant(t.page->paperMm); };
    paper.set = [](Target &t, const QVariant &v) { t.page->paperMm = v.toSizeF(); };
    // The value of each choice is the size itself in millimetres, upright, and no name of the
    // format is kept in the page.
    paper.choices = {{QStringLiteral("A4 (210 × 297)"), QSizeF(210, 297)},
                     {QStringLiteral("A5 (148 × 210)"), QSizeF(148, 210)},
                     {QStringLiteral("A3 (297 × 420)"), QSizeF(297, 420)},
                     {QStringLiteral("Letter (215,9 × 279,4)"), QSizeF(215.9, 279.4)}};
    Property width{QStringLiteral("paperWidth"), QStringLiteral("Rộng giấy (mm)"), Editor::Number};
    width.get = [](const Target &t) { return QVariant(t.page->paperMm.width()); };
    width.set = [](Target &t, const QVariant &v) { t.page->paperMm.setWidth(v.toDouble()); };
    // 5080 caps the paper's sides as well as the margins below, in millimetres, in place of the
    // default 19200 meant for other units.
    width.maximum = 5080;
    Property height{QStringLiteral("paperHeight"), QStringLiteral("Cao giấy (mm)"), Editor::Number};
    height.get = [](const Target &t) { return QVariant(t.page->paperMm.height()); };
    height.set = [](Target &t, const QVariant &v) { t.page->paperMm.setHeight(v.toDouble()); };
    height.maximum = 5080;
    // All four margins share one range, so it is stated once here. The ranges are separate:
    // nothing in these rows compares a margin with the paper's width or with the opposite margin.
    auto margin = [](const char *id, const QString &caption, double Page::*side) {
        return WithRange(Member(id, caption, Editor::Number, side), 0, 5080);
    };
    // The landscape row changes only its flag; paperMm keeps its width and height as entered, so
    // the paper rows show the same numbers in either direction.
    return {Member("pageName", QStringLiteral("Tên trang"), Editor::Text, &Page::name),
            paper,
            width,
            height,
            WithChoices(Member("landscape", QStringLiteral("Hướng giấy"), Editor::Choice, &Page::landscape),
                        {{QStringLiteral("Dọc"), false}, {QStringLiteral("Ngang"), true}}),
            margin("marginLeft", QStringLiteral("Lề trái (mm)"), &Page::marginLeft),
            margin("marginTop", QStringLiteral("Lề trên (mm)"), &Page::marginTop),
            margin("marginRight", QStringLiteral("Lề phải (mm)"), &Page::marginRight),
            margin("marginBottom", QStringLiteral("Lề dưới (mm)"), &Page::marginBottom),
            Member("pageVisible", QStringLiteral("In trang này"), Editor::Flag, &Page::visible)};
}

} // namespace rpt::design
