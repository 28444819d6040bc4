#pragma once
// The scene's items: a band (its caption strip, its area with the grid, its lower edge that
// drags its height) and an object of a band (drawn as it prints, moved and resized).
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/designer/DesignerDocument.h"

#include <QGraphicsRectItem>

namespace rpt::design {

class Scene;

class BandItem : public QGraphicsRectItem
{
public:
    BandItem(Scene &scene, const Ref &ref, const Band &band, double width);
    const Ref &GetRef() const { return m_ref; }
    bool CaptionSelected() const { return isSelected(); }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool OnLowerEdge(const QPointF &pos) const;
    bool OnCaption(const QPointF &pos) const;

    Scene &m_scene;
    Ref m_ref;
    QString m_caption;
    bool m_resizing = false;
};

class ObjectItem : public QGraphicsRectItem
{
public:
    ObjectItem(const Ref &ref, const ReportObject &object, QGraphicsItem *band);
    const Ref &GetRef() const { return m_ref; }
    // The place and size the item shows now, in its band's units.
    QRectF Bounds() const { return QRectF(pos(), rect().size()); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool OnHandle(const QPointF &pos) const;
    void PaintMemo(QPainter &painter, const MemoView &memo) const;
    void PaintLabel(QPainter &painter, const QString &label) const;
    void PaintLook(QPainter &painter) const;

    Ref m_ref;
    ReportObject::Kind m_kind;
    // What the item shows: a copy of the object's looks taken when the scene was drawn.
    QString m_label;
    MemoView m_memo;
    PreparedPage m_look;   // an add-in object's printed items, from its top left corner
    bool m_resizing = false;
};

} // namespace rpt::design
