#pragma once
// The page under design with its rulers: the view draws a rubber band over a band's area to choose
// several objects, and the keys work on what is chosen: Tab and Shift+Tab go through the page's
// objects, the arrows move them a report unit (with Ctrl a grid step), Shift with the arrows
// changes their size. Ctrl with the wheel zooms in and out around the mouse; the right button
// asks for the designer's menu at the point. With an object tool chosen the pointer is a cross,
// Enter puts the object on the current band and Esc puts the tool down.
#include "reports/engine/designer/DesignerScene.h"

#include <QGraphicsView>
#include <QWidget>

namespace rpt::design {

class View : public QGraphicsView
{
    Q_OBJECT
public:
    View(Scene &scene, Document &document, QWidget *parent = nullptr);
    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    // The zoom steps, from a quarter to four times the paper's size, as the zoom box lists them.
    static const QList<double> &ZoomSteps();
    // The next step up or down from the zoom now.
    void ZoomIn();
    void ZoomOut();

    // Chooses the next (or previous) object of the page after the chosen one.
    void ChooseNext(bool back);
    // Moves or sizes the chosen objects by dx, dy report units as one step.
    void Nudge(double dx, double dy, bool resize);

signals:
    void ViewMoved();
    void ZoomChanged(double zoom);
    // The menu asked for at a point of the scene, to be shown at the screen's point.
    void MenuRequested(const QPointF &scenePos, const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    Scene &m_scene;
    Document &m_document;
    double m_zoom = 1.0;
};

// A ruler along the view's top or left edge in centimetres of the paper.
class Ruler : public QWidget
{
public:
    Ruler(View &view, Qt::Orientation orientation, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    View &m_view;
    Qt::Orientation m_orientation;
};

} // namespace rpt::design
