#pragma once
// One page of the template drawn at scale in report units: the paper, its margins, each band
// under its caption strip with a grid, and the band's objects, which can be selected, moved with
// the mouse and resized from their lower right corner. The scene is drawn again from the template
// after every change; what the mouse did is handed to the document as one step when it is let go.
// With an object tool chosen, the next press of the left button on a band's area asks for the new
// object there instead of choosing or moving anything.
#include "reports/engine/designer/DesignerDocument.h"

#include <QGraphicsScene>

#include <cmath>

#include <utility>

namespace rpt::design {

class ObjectItem;
class BandItem;

// Height of the strip that names a band above it, and the gap below it, in report units.
inline constexpr double CaptionHeight = 16;
inline constexpr double BandGap = 6;
// The grid objects snap to while the mouse moves them.
inline constexpr double GridStep = 4;
inline double SnapToGrid(double v)
{
    return std::round(v / GridStep) * GridStep;
}

class Scene : public QGraphicsScene
{
    Q_OBJECT
public:
    Scene(Document &document, QObject *parent = nullptr);
    ~Scene() override;

    int PageIndex() const { return m_page; }
    void SetPage(int page);

    // What is chosen: objects, or one band (its caption clicked), or nothing (the page).
    QList<Ref> SelectedObjects() const;
    Ref SelectedBand() const;
    void Select(const QList<Ref> &refs);
    // The band new objects go on: the chosen band, the band of the first chosen object, else the
    // first band of the page.
    Ref CurrentBand() const;
    // The band whose area holds the scene point, with the point in the band's units on the grid;
    // no band (page -1) when the point is on no band's area.
    std::pair<Ref, QPointF> BandPointAt(const QPointF &scenePos) const;

    // The object tool chosen (an object kind's id), empty when none: the next left press on a
    // band's area places that object and puts the tool down. A press off every band's area keeps it.
    const QString &Tool() const { return m_tool; }
    void SetTool(const QString &kindId);
    // Asks for the tool's object at the current band's top left corner (the keyboard's way).
    void PlaceInCurrentBand();

    // Where an item of the scene is; an empty list when none.
    ObjectItem *ItemOf(const Ref &ref) const;
    BandItem *BandItemOf(int band) const;
    // The band's top left corner in the scene.
    QPointF BandOrigin(int band) const;

    // Draws the page again from the template, keeping the choice where it still exists.
    void Rebuild();
    // Hands every object whose item was moved or resized to the document as one step.
    void CommitGeometry();
    void CommitBandHeight(int band, double height);

signals:
    void SelectionChangedByUser();
    void ObjectDoubleClicked(const rpt::design::Ref &ref);
    void ToolChanged(const QString &kindId);
    // The tool's object is to go on the band at the point (band units, on the grid).
    void PlaceRequested(const QString &kindId, const rpt::design::Ref &band, const QPointF &at);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    Document &m_document;
    int m_page = 0;
    QList<ObjectItem *> m_objects;
    QList<BandItem *> m_bands;
    bool m_rebuilding = false;
    QString m_tool;
};

} // namespace rpt::design
