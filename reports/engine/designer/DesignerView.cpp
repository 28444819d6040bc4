/*
 * Shows the scene with zoom, keyboard control and a context menu, and draws the rulers along its
 * edges. Zooming and scrolling both end in ViewMoved, which makes each Ruler repaint from the
 * view's current mapping and zoom. Keys change the selection through the scene but move or resize
 * objects by Document::Apply, without touching the items. Most key handling sits in keyPressEvent,
 * while Tab has to be caught earlier, in event.
 */
#include "reports/engine/designer/DesignerView.h"

#include "reports/engine/designer/DesignerItems.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTimer>
#include <QPainter>

namespace rpt::design {

View::View(Scene &scene, Document &document, QWidget *parent)
    : QGraphicsView(&scene, parent), m_scene(scene), m_document(document)
{
    setObjectName(QStringLiteral("designView"));
    setDragMode(QGraphicsView::RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    // The cursor is set on the viewport, the widget that lies under the mouse, and shows that the
    // next press places an object.
    connect(&m_scene, &Scene::ToolChanged, this, [this](const QString &tool) {
        if (tool.isEmpty())
            viewport()->unsetCursor();
        else
            viewport()->setCursor(Qt::CrossCursor);
    });
}

const QList<double> &View::ZoomSteps()
{
    // Must stay in ascending order: the first and last entries are the zoom limits, and ZoomIn and
    // ZoomOut stop at the first step that fits.
    static const QList<double> steps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    return steps;
}

void View::SetZoom(double zoom)
{
    // Values between the steps are kept and only the ends are clamped: 1.1 stays, 10 becomes 4 and
    // 0.1 becomes 0.25.
    m_zoom = qBound(ZoomSteps().front(), zoom, ZoomSteps().back());
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    emit ViewMoved();
    emit ZoomChanged(m_zoom);
}

void View::ZoomIn()
{
    // From 1.1 this goes to 1.25 and ZoomOut goes to 1.0. The small tolerance keeps a zoom that
    // differs from a step only by rounding from being sent to that same step. At 4.0 nothing
    // happens.
    for (double step : ZoomSteps())
        if (step > m_zoom + 1e-9) {
            SetZoom(step);
            return;
        }
}

void View::ZoomOut()
{
    const QList<double> &steps = ZoomSteps();
    for (auto it = steps.crbegin(); it != steps.crend(); ++it)
        if (*it < m_zoom - 1e-9) {
            SetZoom(*it);
            return;
        }
}

void View::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl, or with sideways movement only, the wheel scrolls as usual. Otherwise each
    // event moves one step, however large its delta.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // The point under the mouse stays where it is.
    const ViewportAnchor anchor = transformationAnchor();
    // Needed only while the scale changes; the previous anchor is put back below so other
    // transformations keep their behaviour.
    setTransformationAnchor(AnchorUnderMouse);
    if (event->angleDelta().y() > 0)
        ZoomIn();
    else
        ZoomOut();
    setTransformationAnchor(anchor);
    event->accept();
}

void View::contextMenuEvent(QContextMenuEvent *event)
{
    emit MenuRequested(mapToScene(event->pos()), event->globalPos());
    event->accept();
}

void View::scrollContentsBy(int dx, int dy)
{
    // Scrolls first, because the rulers ask the view for its origin when they repaint.
    QGraphicsView::scrollContentsBy(dx, dy);
    emit ViewMoved();
}

void View::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // The page opens at its top left corner, once the window has its size.
    QTimer::singleShot(0, this, [this] {
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    });
}

bool View::event(QEvent *event)
{
    // Tab goes through the objects, not through the window's controls.
    if (event->type() == QEvent::KeyPress) {
        // QWidget::event uses Tab to move the focus before keyPressEvent would see it, so it is
        // handled here and reported as consumed.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            ChooseNext(key->key() == Qt::Key_Backtab);
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void View::ChooseNext(bool back)
{
    const QList<Ref> all = m_document.ObjectsOf(m_scene.PageIndex());
    if (all.isEmpty())
        return;
    const QList<Ref> chosen = m_scene.SelectedObjects();
    // Going on from several chosen objects starts at the last one forwards and at the first one
    // backwards. An object not found in the list gives -1, the same as no selection.
    int at = chosen.isEmpty() ? -1 : int(all.indexOf(back ? chosen.front() : chosen.back()));
    if (at < 0)
        at = back ? 0 : -1;
    // Adding the size keeps the remainder from going negative. With four objects, going back from
    // 0 gives (0 - 1 + 4) % 4 = 3; with nothing chosen, forwards gives 0 and backwards 3.
    const int next = (at + (back ? -1 : 1) + int(all.size())) % int(all.size());
    m_scene.Select({all[next]});
    if (ObjectItem *item = m_scene.ItemOf(all[next]))
        ensureVisible(item);
}

void View::Nudge(double dx, double dy, bool resize)
{
    const QList<Ref> chosen = m_scene.SelectedObjects();
    if (chosen.isEmpty())
        return;
    // The key names the action and the objects, such as "move 0.1.2", so repeated presses on the
    // same selection give the same key, and another selection or a switch to resizing gives a
    // different one.
    QStringList key{resize ? QStringLiteral("size") : QStringLiteral("move")};
    for (const Ref &ref : chosen)
        key << QStringLiteral("%1.%2.%3").arg(ref.page).arg(ref.band).arg(ref.object);
    m_document.Apply(resize ? QStringLiteral("Đổi cỡ") : QStringLiteral("Di chuyển"),
                     [this, chosen, dx, dy, resize](Report &) {
                         for (const Ref &ref : chosen) {
                             // Each object is limited by itself, at 0 for its position and 1 for
                             // its size: x 2 moved by -4 ends at 0 and a width of 3 at 1. Objects
                             // moved together can therefore lose their spacing at the edge.
                             QRectF &r = m_document.ObjectAt(ref)->bounds;
                             if (resize)
                                 r.setSize(QSizeF(qMax(1.0, r.width() + dx), qMax(1.0, r.height() + dy)));
                             else
                                 r.moveTo(qMax(0.0, r.x() + dx), qMax(0.0, r.y() + dy));
                         }
                     },
                     key.join(u' '));
}

void View::keyPressEvent(QKeyEvent *event)
{
    // With a tool chosen, Escape puts it down and Enter places its object. The arrow keys still go
    // on to the nudging below.
    if (!m_scene.Tool().isEmpty()) {
        if (event->key() == Qt::Key_Escape) {
            m_scene.SetTool({});
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_scene.PlaceInCurrentBand();
            return;
        }
    }
    // Arrows move by 1 unit, with Ctrl by a grid step of 4, and Shift resizes instead. The step is
    // added to the present position, which is not snapped to the grid.
    const double step = event->modifiers() & Qt::ControlModifier ? GridStep : 1;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left: Nudge(-step, 0, resize); return;
    case Qt::Key_Right: Nudge(step, 0, resize); return;
    case Qt::Key_Up: Nudge(0, -step, resize); return;
    case Qt::Key_Down: Nudge(0, step, resize); return;
    default: QGraphicsView::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------

Ruler::Ruler(View &view, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_view(view), m_orientation(orientation)
{
    connect(&view, &View::ViewMoved, this, qOverload<>(&QWidget::update));
}

QSize Ruler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(100, 20) : QSize(24, 100);
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf4, 0xf4, 0xf4));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const bool across = m_orientation == Qt::Horizontal;
    // Scene position 0 (the paper's edge) in this ruler's pixels.
    const QPoint origin = m_view.mapFromScene(QPointF(0, 0));
    // The mapping answers in viewport pixels, which start inside the view's frame, so the frame's
    // width is added to get the ruler's own.
    const double zero = (across ? origin.x() : origin.y()) + m_view.frameWidth();
    const double perMm = UnitsPerMm * m_view.Zoom();
    const int length = across ? width() : height();
    // Starts near the first visible millimetre instead of at 0. With zero at -100 and 4 pixels per
    // millimetre this gives 25 - 1 = 24; the extra one covers the rounding. A positive zero gives
    // a negative number, which the loop raises to 0.
    const int first = int(-zero / perMm) - 1;
    for (int mm = qMax(0, first); zero + mm * perMm < length; ++mm) {
        const double at = zero + mm * perMm;
        // Whole centimetres get 10 pixels, halves 6 and other millimetres 3.
        const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
        if (across)
            painter.drawLine(QPointF(at, height()), QPointF(at, height() - tick));
        else
            painter.drawLine(QPointF(width(), at), QPointF(width() - tick, at));
        // Labels count centimetres, so 30 mm reads "3"; the paper's edge at 0 has a tick but no
        // number.
        if (mm % 10 == 0 && mm > 0) {
            const QString text = QString::number(mm / 10);
            if (across)
                painter.drawText(QPointF(at + 2, 10), text);
            else
                painter.drawText(QPointF(2, at + 10), text);
        }
    }
}

} // namespace rpt::design
