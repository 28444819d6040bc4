/*
 * Draws a template's bands and objects on the scene and turns mouse drags into new places and
 * sizes. Objects are child items of their band, so their positions count from the band's top left
 * corner, and every rect starts at 0,0 in its item's own coordinates. Captions, labels and looks
 * are copied in the constructors, so painting never goes back to the report. A drag changes the
 * item alone: a band hands its height to the scene on release, while an object just keeps its new
 * geometry, readable through Bounds.
 */
#include "reports/engine/designer/DesignerItems.h"

#include "reports/engine/designer/DesignerAddinLooks.h"
#include "reports/engine/designer/DesignerKinds.h"
#include "reports/engine/designer/DesignerScene.h"

#include "reports/engine/core/ReportAddinModel.h"
#include "reports/engine/core/ReportPainter.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace rpt::design {

namespace {

// Side of the resize square in the object's lower right corner, in item units, so it grows and
// shrinks with the zoom.
constexpr double HandleSize = 6;
constexpr double MinimumSide = 2;
const QColor SelectionColour(0x1e, 0x6f, 0xd9);

// The text for an object that has no printed look to draw. The casts rely on kind() telling the
// true type. A picture shows its file before its expression, while a QR code shows its expression
// before its fixed text.
QString KindLabel(const ReportObject &object)
{
    switch (object.kind()) {
    case ReportObject::Kind::Picture: {
        const auto &picture = static_cast<const PictureView &>(object);
        return QStringLiteral("Hình\n%1").arg(picture.file.isEmpty() ? picture.expression : picture.file);
    }
    case ReportObject::Kind::QRCode: {
        const auto &code = static_cast<const QRCodeView &>(object);
        if (!code.symbology.isEmpty())
            return QStringLiteral("Mã vạch %1\n%2").arg(code.symbology, code.expression);
        return QStringLiteral("%1\n%2").arg(code.IsNapas247() ? QStringLiteral("QR thanh toán") : QStringLiteral("QR code"),
                                            code.expression.isEmpty() ? code.text : code.expression);
    }
    default:
        return object.name;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

BandItem::BandItem(Scene &scene, const Ref &ref, const Band &band, double width)
    : m_scene(scene), m_ref(ref), m_caption(QStringLiteral("%1: %2").arg(BandCaption(band.kind), band.name))
{
    // The rect is the band's area without the caption, which lies above it at negative y; that
    // keeps y = 0 the top for the objects inside.
    setRect(0, 0, width, band.height);
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    if (!band.dataSet.isEmpty())
        m_caption += QStringLiteral(" (%1)").arg(band.dataSet);
}

// Must cover all that paint draws, the caption strip included, or moving and redrawing would leave
// traces. For a height of 40 it reaches from -CaptionHeight to 42.
QRectF BandItem::boundingRect() const
{
    return rect().adjusted(0, -CaptionHeight, 0, 2);
}

// The inherited shape follows the rect alone, and clicks on the caption would miss the band.
QPainterPath BandItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool BandItem::OnLowerEdge(const QPointF &pos) const
{
    // At a height of 40, y from 37 to 43 counts as the edge, though the item's shape already ends
    // at 42.
    return std::abs(pos.y() - rect().height()) <= 3;
}

bool BandItem::OnCaption(const QPointF &pos) const
{
    return pos.y() < 0;
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF caption(0, -CaptionHeight, rect().width(), CaptionHeight);
    painter->fillRect(caption, isSelected() ? SelectionColour : QColor(0xdd, 0xe4, 0xee));
    painter->setPen(isSelected() ? Qt::white : QColor(0x30, 0x3a, 0x48));
    QFont font = painter->font();
    font.setPixelSize(11);
    painter->setFont(font);
    painter->drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    // The grid: a dot every two grid steps, so that it stays readable at any zoom.
    painter->setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0));
    // Both loops include the far edge, so a band of no height still gets its first row of dots.
    for (double y = 0; y <= rect().height(); y += 2 * GridStep)
        for (double x = 0; x <= rect().width(); x += 2 * GridStep)
            painter->drawPoint(QPointF(x, y));
    // A pen of width 0 is cosmetic: one pixel wide at any zoom.
    painter->setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 0, Qt::DashLine));
    painter->drawRect(rect());
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The edge is tested before the caption because they overlap on a very low band. At height 0 a
    // press at y = -2 is on both, and taking it as the edge lets a collapsed band be pulled open
    // again.
    if (OnLowerEdge(event->pos())) {
        m_resizing = true;
        event->accept();
    } else if (OnCaption(event->pos())) {
        // The base handler is not called, so the selection is changed by hand; this leaves the
        // band as the sole selected item.
        m_scene.clearSelection();
        setSelected(true);
        event->accept();
    } else {
        // The band's area: the view draws a rubber band.
        event->ignore();
    }
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing)
        return;
    // The bounding rect depends on the height, so the scene must be told before it changes.
    prepareGeometryChange();
    setRect(0, 0, rect().width(), qMax(0.0, SnapToGrid(event->pos().y())));
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        m_resizing = false;
        // The height is committed once, at the release, rather than at each mouse move.
        m_scene.CommitBandHeight(m_ref.band, rect().height());
    }
    event->accept();
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // With an object tool chosen the cursor tells where a press can place something: not on the
    // caption, but anywhere in the area.
    if (!m_scene.Tool().isEmpty())
        setCursor(OnCaption(event->pos()) ? Qt::ForbiddenCursor : Qt::CrossCursor);
    else
        setCursor(OnLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------------------------

ObjectItem::ObjectItem(const Ref &ref, const ReportObject &object, QGraphicsItem *band)
    : QGraphicsRectItem(band), m_ref(ref), m_kind(object.kind()), m_label(KindLabel(object))
{
    // The position is set before ItemSendsGeometryChanges is on, so itemChange does not see it. An
    // object stored off the grid therefore stays where it is until it is moved.
    setPos(object.bounds.topLeft());
    setRect(0, 0, object.bounds.width(), object.bounds.height());
    if (m_kind == ReportObject::Kind::Memo)
        m_memo = static_cast<const MemoView &>(object);
    m_look = PrintedLook(object);
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // Objects drawn as they print no longer show their names: the mouse over one tells it.
    setToolTip(object.name);
    // Invisible objects are drawn faint instead of hidden, so they can still be picked and edited.
    setOpacity(object.visible ? 1.0 : 0.5);
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange) {
        // The mouse moves objects on the grid and never before the band's edge.
        const QPointF p = value.toPointF();
        // The returned point replaces the proposed one: a drag to x = -7 lands on 0. Nothing here
        // limits the right or lower side.
        return QPointF(qMax(0.0, SnapToGrid(p.x())), qMax(0.0, SnapToGrid(p.y())));
    }
    return QGraphicsRectItem::itemChange(change, value);
}

// Only a selected object has a handle. On one of the smallest size, 2, the limit is 2 - 6 = -4, so
// its whole area is the handle and it can always be enlarged.
bool ObjectItem::OnHandle(const QPointF &pos) const
{
    return isSelected() && pos.x() >= rect().width() - HandleSize && pos.y() >= rect().height() - HandleSize;
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Keeping this press from the base class prevents the resize from also starting a move.
    if (event->button() == Qt::LeftButton && OnHandle(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsRectItem::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    prepareGeometryChange();
    // The top left corner stays put and the mouse sets the opposite one; dragging past the corner
    // stops at MinimumSide, so the rect never turns inside out.
    setRect(0, 0, qMax(MinimumSide, SnapToGrid(event->pos().x())), qMax(MinimumSide, SnapToGrid(event->pos().y())));
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_resizing = false;
    QGraphicsRectItem::mouseReleaseEvent(event);
}

void ObjectItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (auto *s = qobject_cast<Scene *>(scene()))
        emit s->ObjectDoubleClicked(m_ref);
    event->accept();
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // With an object tool chosen a press places the new object, over this one as well.
    if (auto *s = qobject_cast<Scene *>(scene()); s && !s->Tool().isEmpty())
        setCursor(Qt::CrossCursor);
    else
        setCursor(OnHandle(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

// Paints in layers: fill, then the frame's sides one by one, then the text over both.
void ObjectItem::PaintMemo(QPainter &painter, const MemoView &memo) const
{
    const QRectF r = rect();
    if (memo.fill.isValid())
        painter.fillRect(r, memo.fill);
    painter.setPen(QPen(Qt::black, memo.frame.width, memo.frame.dotted ? Qt::DotLine : Qt::SolidLine));
    if (memo.frame.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (memo.frame.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (memo.frame.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (memo.frame.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    QFont font(memo.fontFamily);
    // Points become pixels at 96 per inch: 12 pt gives 16, and 10 pt gives 13.33, rounded to 13.
    // The lower limit of 1 is there because Qt refuses a pixel size of 0.
    font.setPixelSize(qMax(1, int(std::lround(memo.fontSize * 96.0 / 72.0))));
    font.setBold(memo.bold);
    font.setItalic(memo.italic);
    painter.setFont(font);
    painter.setPen(memo.color.isValid() ? memo.color : QColor(Qt::black));
    // An alignment of 0 means none was set and falls back to left and top.
    const int flags = (memo.hAlign ? memo.hAlign : int(Qt::AlignLeft)) | (memo.vAlign ? memo.vAlign : int(Qt::AlignTop))
        | (memo.wordWrap ? int(Qt::TextWordWrap) : 0);
    painter.save();
    // Text too long for the memo is cut at its border; the restore below lifts the clip again.
    painter.setClipRect(r);
    painter.drawText(r.adjusted(1, 0, -1, 0), flags, memo.text);
    painter.restore();
}

// As the page draws it, kept to the object: a cross table's rows past its foot grow the band
// when printed, which the designer does not.
void ObjectItem::PaintLook(QPainter &painter) const
{
    painter.save();
    // The bounding rect is a little larger than the rect, so lines on the border are not cut in
    // half, and intersecting keeps a clip already set on the painter.
    painter.setClipRect(boundingRect(), Qt::IntersectClip);
    DrawPage(painter, m_look, 1.0);
    painter.restore();
}

void ObjectItem::PaintLabel(QPainter &painter, const QString &label) const
{
    painter.fillRect(rect(), QColor(0xf3, 0xf0, 0xe6));
    painter.setPen(QPen(QColor(0x8a, 0x80, 0x60), 0));
    painter.drawRect(rect());
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, label);
}

// A memo is drawn from its copy, other kinds from their printed items, and those without any get
// the label. The selection marks come last so that they lie on top, and the filled square is the
// area OnHandle tests.
void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_kind == ReportObject::Kind::Memo)
        PaintMemo(*painter, m_memo);
    else if (!m_look.items.isEmpty())
        PaintLook(*painter);
    else
        PaintLabel(*painter, m_label);
    if (!isSelected())
        return;
    painter->setPen(QPen(SelectionColour, 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect());
    painter->fillRect(QRectF(rect().width() - HandleSize, rect().height() - HandleSize, HandleSize, HandleSize),
                      SelectionColour);
}

} // namespace rpt::design
