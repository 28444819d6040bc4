#include "reports/engine/designer/DesignerProperties.h"

#include <type_traits>

namespace rpt::design {

namespace {

// The part of the target a property of class T belongs to.
template <class T>
T &Part(const Target &t)
{
    if constexpr (std::is_same_v<T, Band>)
        return *t.band;
    else if constexpr (std::is_same_v<T, Page>)
        return *t.page;
    else
        return static_cast<T &>(*t.object);
}

template <class T, class V>
Property Member(const char *id, const QString &caption, Editor editor, V T::*member)
{
    Property p{QString::fromLatin1(id), caption, editor};
    p.get = [member](const Target &t) { return QVariant::fromValue(Part<T>(t).*member); };
    p.set = [member](Target &t, const QVariant &v) { Part<T>(t).*member = v.value<V>(); };
    return p;
}

Property WithChoices(Property p, QList<std::pair<QString, QVariant>> choices)
{
    p.choices = std::move(choices);
    return p;
}

Property WithRange(Property p, double minimum, double maximum)
{
    p.minimum = minimum;
    p.maximum = maximum;
    return p;
}

// One coordinate of an object's place or size, in report units.
Property Bound(const char *id, const QString &caption, qreal (QRectF::*get)() const, void (QRectF::*set)(qreal))
{
    Property p{QString::fromLatin1(id), caption, Editor::Number};
    p.get = [get](const Target &t) { return QVariant((t.object->bounds.*get)()); };
    p.set = [set](Target &t, const QVariant &v) { (t.object->bounds.*set)(v.toDouble()); };
    return p;
}

void MoveLeft(QRectF &r, qreal x) { r.moveLeft(x); }
void MoveTop(QRectF &r, qreal y) { r.moveTop(y); }

Property Place(const char *id, const QString &caption, bool across)
{
    Property p{QString::fromLatin1(id), caption, Editor::Number};
    p.get = [across](const Target &t) { return QVariant(across ? t.object->bounds.x() : t.object->bounds.y()); };
    p.set = [across](Target &t, const QVariant &v) {
        across ? MoveLeft(t.object->bounds, v.toDouble()) : MoveTop(t.object->bounds, v.toDouble());
    };
    return p;
}

Property FrameSide(const char *id, const QString &caption, bool FrameLines::*side)
{
    Property p{QString::fromLatin1(id), caption, Editor::Flag};
    p.get = [side](const Target &t) { return QVariant(static_cast<MemoView &>(*t.object).frame.*side); };
    p.set = [side](Target &t, const QVariant &v) { static_cast<MemoView &>(*t.object).frame.*side = v.toBool(); };
    return p;
}

const QList<std::pair<QString, QVariant>> &HAlignChoices()
{
    static const QList<std::pair<QString, QVariant>> choices{{QStringLiteral("Trái"), int(Qt::AlignLeft)},
                                                              {QStringLiteral("Giữa"), int(Qt::AlignHCenter)},
                                                              {QStringLiteral("Phải"), int(Qt::AlignRight)},
                                                              {QStringLiteral("Đều hai bên"), int(Qt::AlignJustify)}};
    return choices;
}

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
    Property format{QStringLiteral("formatKind"), QStringLiteral("Kiểu hiển thị"), Editor::Choice};
    format.get = [](const Target &t) { return QVariant(int(static_cast<MemoView &>(*t.object).formatKind)); };
    format.set = [](Target &t, const QVariant &v) {
        static_cast<MemoView &>(*t.object).formatKind = MemoView::FormatKind(v.toInt());
    };
    format.choices = {{QStringLiteral("Chữ"), int(MemoView::FormatKind::Text)},
                      {QStringLiteral("Số"), int(MemoView::FormatKind::Numeric)},
                      {QStringLiteral("Ngày giờ"), int(MemoView::FormatKind::DateTime)}};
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

QList<Property> CodeProperties(const QRCodeView &code)
{
    if (!code.symbology.isEmpty())
        return {WithChoices(Member("symbology", QStringLiteral("Loại mã vạch"), Editor::Choice, &QRCodeView::symbology),
                            {{QStringLiteral("Code 128"), QStringLiteral("code128")},
                             {QStringLiteral("EAN-13"), QStringLiteral("ean13")}}),
                Member("expression", QStringLiteral("Công thức"), Editor::Expression, &QRCodeView::expression),
                Member("color", QStringLiteral("Màu vạch"), Editor::Colour, &QRCodeView::color)};
    return {Member("qrText", QStringLiteral("Nội dung"), Editor::Memo, &QRCodeView::text),
            Member("expression", QStringLiteral("Công thức"), Editor::Expression, &QRCodeView::expression),
            Member("dataSet", QStringLiteral("Tập dữ liệu"), Editor::Text, &QRCodeView::dataSet),
            Member("dataField", QStringLiteral("Trường"), Editor::Text, &QRCodeView::dataField)};
}

} // namespace

QList<Property> ObjectProperties(const ReportObject &object)
{
    QList<Property> list = CommonProperties();
    switch (object.kind()) {
    case ReportObject::Kind::Memo: list += MemoProperties(); break;
    case ReportObject::Kind::Picture: list += PictureProperties(); break;
    case ReportObject::Kind::QRCode: list += CodeProperties(static_cast<const QRCodeView &>(object)); break;
    default: break;
    }
    return list;
}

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
    Property paper{QStringLiteral("paper"), QStringLiteral("Khổ giấy"), Editor::Choice};
    paper.get = [](const Target &t) { return QVariant(t.page->paperMm); };
    paper.set = [](Target &t, const QVariant &v) { t.page->paperMm = v.toSizeF(); };
    paper.choices = {{QStringLiteral("A4 (210 × 297)"), QSizeF(210, 297)},
                     {QStringLiteral("A5 (148 × 210)"), QSizeF(148, 210)},
                     {QStringLiteral("A3 (297 × 420)"), QSizeF(297, 420)},
                     {QStringLiteral("Letter (215,9 × 279,4)"), QSizeF(215.9, 279.4)}};
    Property width{QStringLiteral("paperWidth"), QStringLiteral("Rộng giấy (mm)"), Editor::Number};
    width.get = [](const Target &t) { return QVariant(t.page->paperMm.width()); };
    width.set = [](Target &t, const QVariant &v) { t.page->paperMm.setWidth(v.toDouble()); };
    width.maximum = 5080;
    Property height{QStringLiteral("paperHeight"), QStringLiteral("Cao giấy (mm)"), Editor::Number};
    height.get = [](const Target &t) { return QVariant(t.page->paperMm.height()); };
    height.set = [](Target &t, const QVariant &v) { t.page->paperMm.setHeight(v.toDouble()); };
    height.maximum = 5080;
    auto margin = [](const char *id, const QString &caption, double Page::*side) {
        return WithRange(Member(id, caption, Editor::Number, side), 0, 5080);
    };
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
