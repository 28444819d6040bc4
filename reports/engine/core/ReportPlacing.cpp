// What a band's objects print, placed on the page being prepared: memos with their text and
// style, pictures from the template's folder or a field, bar codes and QR objects.
#include "reports/engine/core/ReportPreparer.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "reports/engine/qrcode/QorCode128.h"
#include "reports/engine/qrcode/QorEan13.h"
#include "reports/engine/qrcode/QorQRMatrix.h"

#include <bit>

namespace rpt {

void ReportPreparer::Place(const Band &band)
{
    if (!band.visible)
        return;
    ++m_bandRow;
    CountCrossCells(band);
    const BandSpans spans = GrowingSpans(band);
    if (!m_sink) {
        if (spans.empty())
            m_y += band.height;
        else
            FlowBand(band, spans, 0);
        return;
    }
    const qsizetype firstItem = m_current.items.size();
    const QPointF origin(Units(m_page->marginLeft), m_y);
    // Only a band with cross tables has spans of its own, and only there do objects move down.
    const std::vector<double> shifts = spans.empty() ? std::vector<double>() : ShiftsUnderCrossTables(band);
    std::vector<MemoCache> &caches = CachesOf(band);
    const ReportObject *placing = nullptr;   // the object an expression nested too deep belongs to
    try {
        for (size_t i = 0; i < band.objects.size(); ++i) {
            const auto &object = band.objects[i];
            placing = object.get();
            if (const auto &hook = m_report.GetBeforePrint())
                hook(*object);
            if (!object->visible)
                continue;
            const QPointF at = shifts.empty() ? origin : origin + QPointF(0, shifts[i]);
            const qsizetype before = m_current.items.size();
            if (IsAddinKind(object->kind())) {
                PlaceAddin(*object, object->bounds.translated(at), band.kind);
                CountItems(before, object->name);
                continue;
            }
            // The item is made in its place on the page: a long report makes hundreds of thousands,
            // and each made aside and moved in cost as much again.
            PreparedItem &item = m_current.items.emplaceBack();
            item.rect = object->bounds.translated(at);
            item.bandRow = m_bandRow;
            item.bandKind = band.kind;
            switch (object->kind()) {
            case ReportObject::Kind::Memo:
                FillMemo(static_cast<const MemoView &>(*object), caches[i], item);
                break;
            case ReportObject::Kind::Picture:
                item.kind = PreparedItem::Kind::Picture;
                item.image = PictureOf(static_cast<const PictureView &>(*object), item.rect.size());
                item.keepAspectRatio = static_cast<const PictureView &>(*object).keepAspectRatio;
                break;
            case ReportObject::Kind::QRCode: {
                auto &qr = static_cast<QRCodeView &>(*object);
                item.kind = PreparedItem::Kind::Picture;
                if (qr.symbology == QStringLiteral("code128") || qr.symbology == QStringLiteral("ean13")) {
                    const QString text = qr.expression.isEmpty()
                                             ? QString()
                                             : ValueToText(Evaluate(*NodeOf(qr.expression), *this));
                    item.image = qr.symbology == QStringLiteral("ean13") ? RenderEan13(text, qr.color)
                                                                        : RenderCode128(text, qr.color);
                    item.keepAspectRatio = false;
                } else {
                    PlaceQRCode(qr, item);
                }
                break;
            }
            default: break;   // placed above
            }
            if (item.kind == PreparedItem::Kind::Picture && item.image.isNull())
                m_current.items.removeLast();
            CountItems(before, object->name);
        }
    } catch (const ExpressionTooDeep &e) {
        throw qor::Error(e.TextFor(placing ? placing->name : band.name));
    }
    if (spans.empty())
        m_y += band.height;
    else
        FlowBand(band, spans, firstItem);
    m_budget.PageItems(m_current.items.size(), band.name);
}

void ReportPreparer::CountItems(qsizetype from, const QString &objectName)
{
    const qsizetype count = m_current.items.size();
    for (qsizetype k = from; k < count; ++k)
        m_budget.Item(qint64(m_current.items.at(k).text.size()) * qint64(sizeof(QChar)), objectName);
}

// The object prints the text of this record and then holds its designed text again, also
// when the record's text cannot be made. Pictures are drawn at four pixels to the unit, and
// take the square of the object's shorter side at its top left corner.
void ReportPreparer::PlaceQRCode(QRCodeView &qr, PreparedItem &item)
{
    const QString designed = qr.text;
    struct Restore
    {
        QRCodeView &qr;
        const QString &text;
        ~Restore() { qr.text = text; }
    } restore{qr, designed};
    const QRPrintData data = QRObjectData(qr, *this);
    qr.text = data.text;
    const QImage centre = QRCentrePicture(qr.format, &m_report);
    if (!centre.isNull())
        qr.format.SetPicture(centre);
    constexpr double PixelsPerUnit = 4;
    const QSize pixels(qRound(item.rect.width() * PixelsPerUnit), qRound(item.rect.height() * PixelsPerUnit));
    item.image = DrawQRObject(qr, data, qr.format.Picture(), pixels);
    const double side = qMin(item.rect.width(), item.rect.height());
    item.rect.setSize(QSizeF(side, side));
}

namespace {

// A memo's style for the items it prints, its reference count kept off the cache lines of the
// fields: every item made takes a reference and every item let go drops one, while the drawing
// threads read the fields; sharing a line, each count would pull it away from the core drawing.
std::shared_ptr<const MemoStyle> SharedStyle(const MemoView &memo)
{
    struct alignas(64) Apart
    {
        MemoStyle style;
    };
    auto apart = std::make_shared<Apart>(Apart{MemoStyle::Of(memo)});
    return std::shared_ptr<const MemoStyle>(apart, &apart->style);
}

// Numbers and dates keep the text they were shown with for the lines after. Other values are
// shown afresh: a text shows itself and costs no more to show again than to compare.
bool IsKeptShown(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// Whether a value shows as the text shown for the other: the same number or date, bit for bit
// (minus nought and nought may show apart).
bool SameShownValue(const QVariant &shown, const QVariant &value)
{
    const int type = value.typeId();
    if (shown.typeId() != type)
        return false;
    switch (type) {
    case QMetaType::Double:
        return std::bit_cast<quint64>(*static_cast<const double *>(shown.constData()))
               == std::bit_cast<quint64>(*static_cast<const double *>(value.constData()));
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(shown.constData()) == *static_cast<const qlonglong *>(value.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(shown.constData()) == *static_cast<const int *>(value.constData());
    case QMetaType::QDate:
        return *static_cast<const QDate *>(shown.constData()) == *static_cast<const QDate *>(value.constData());
    case QMetaType::QDateTime: {
        // The same moment shows the same only where it is told in the same time.
        const auto &a = *static_cast<const QDateTime *>(shown.constData());
        const auto &b = *static_cast<const QDateTime *>(value.constData());
        const Qt::TimeSpec spec = a.timeSpec();
        if (spec != b.timeSpec() || spec == Qt::TimeZone
            || (spec == Qt::OffsetFromUTC && a.offsetFromUtc() != b.offsetFromUtc()))
            return false;
        return a == b;
    }
    default:
        return false;
    }
}

} // namespace

void ReportPreparer::FillMemo(const MemoView &memo, MemoCache &cache, PreparedItem &item)
{
    Refresh(cache, memo);
    if (!cache.style || !cache.style->LooksLike(memo))
        cache.style = SharedStyle(memo);
    const std::vector<TextPart> &parts = cache.parts;
    QString text;
    QVariant single;
    for (size_t i = 0; i < parts.size(); ++i) {
        const TextPart &part = parts[i];
        if (!part.expression) {
            text += part.literal;
            continue;
        }
        QVariant v = Evaluate(*part.expression, *this);
        if (IsKeptShown(v)) {
            MemoCache::Shown &shown = cache.shown[i];
            if (!SameShownValue(shown.value, v)) {
                shown.text = cache.format.Text(v);
                shown.value = v;
            }
            text += shown.text;
        } else if (v.typeId() == QMetaType::QString) {
            text += *static_cast<const QString *>(v.constData());   // a text shows as itself
        } else {
            text += cache.format.Text(v);
        }
        if (parts.size() == 1)
            single = v.isNull() ? QVariant(QString()) : std::move(v);
    }
    item.text = std::move(text);
    item.value = std::move(single);
    if (memo.formatKind == MemoView::FormatKind::Numeric)
        item.formatString = memo.formatString;
    item.style = cache.style;
}

QImage ReportPreparer::PictureOf(const PictureView &picture, const QSizeF &size)
{
    if (!picture.expression.isEmpty()) {
        const QVariant v = Evaluate(*NodeOf(picture.expression), *this);
        if (v.typeId() == QMetaType::QByteArray)
            return m_pictures.FromBytes(v.toByteArray(), size, picture.keepAspectRatio, picture.name);
        return m_pictures.FromFile(v.toString(), size, picture.keepAspectRatio, picture.name);
    }
    return m_pictures.FromFile(picture.file, size, picture.keepAspectRatio, picture.name);
}

} // namespace rpt
