/*
 * Turns a page of the document into graphics items and carries the user's choices and mouse edits
 * back. The items are thrown away at each Rebuild, so whatever must outlast one is held as a Ref,
 * never as an item pointer. Edits run from the items through CommitGeometry or CommitBandHeight to
 * Document::Apply, and if that returns false the scene is rebuilt to show the template's state
 * again. The m_rebuilding flag silences selection signals while the scene itself changes the
 * selection.
 */
#include "reports/engine/designer/DesignerScene.h"

#include "reports/engine/designer/DesignerItems.h"

#include <QGraphicsSceneMouseEvent>

namespace rpt::design {

namespace {
const QColor Desk(0x80, 0x80, 0x80);
} // namespace

Scene::Scene(Document &document, QObject *parent) : QGraphicsScene(parent), m_document(document)
{
    setBackgroundBrush(Desk);
    // Qt emits this for each item chosen or removed in code as well, so the flag filters out the
    // steps in between.
    connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        if (!m_rebuilding)
            emit SelectionChangedByUser();
    });
    // Drawn again once the event that changed the template is over: the items it came from may
    // still be at work.
    connect(&m_document, &Document::Changed, this, &Scene::Rebuild, Qt::QueuedConnection);
    Rebuild();
}

Scene::~Scene()
{
    // Items going away take their selection with them: nobody is to hear of it.
    disconnect(this, &QGraphicsScene::selectionChanged, nullptr, nullptr);
    m_rebuilding = true;
    // The lists only point at the items; the base class deletes those after this body has run.
    m_objects.clear();
    m_bands.clear();
}

// The selection is dropped before Rebuild, which would otherwise gather refs of the old page and
// try to choose them on the new one.
void Scene::SetPage(int page)
{
    m_page = page;
    clearSelection();
    Rebuild();
}

QList<Ref> Scene::SelectedObjects() const
{
    QList<Ref> refs;
    for (ObjectItem *item : m_objects)
        if (item->isSelected())
            refs.append(item->GetRef());
    return refs;
}

// With several bands selected the topmost one is returned; with none, a default Ref for which
// IsBand is expected to be false.
Ref Scene::SelectedBand() const
{
    for (BandItem *item : m_bands)
        if (item->isSelected())
            return item->GetRef();
    return {};
}

// Listeners hear of the whole change once, at the end, even when the selection turns out the same.
// Refs without an item on this page are skipped.
void Scene::Select(const QList<Ref> &refs)
{
    m_rebuilding = true;
    clearSelection();
    for (const Ref &ref : refs) {
        if (ref.IsObject()) {
            if (ObjectItem *item = ItemOf(ref))
                item->setSelected(true);
        } else if (BandItem *band = BandItemOf(ref.band); band && ref.page == m_page) {
            band->setSelected(true);
        }
    }
    m_rebuilding = false;
    emit SelectionChangedByUser();
}

Ref Scene::CurrentBand() const
{
    const Ref band = SelectedBand();
    if (band.IsBand())
        return band;
    // The objects come in band order and then in their order within the band, so the first one is
    // not necessarily the one clicked first.
    const QList<Ref> objects = SelectedObjects();
    if (!objects.isEmpty())
        return {objects.front().page, objects.front().band};
    if (m_document.BandAt({m_page, 0}))
        return {m_page, 0};
    return {};
}

std::pair<Ref, QPointF> Scene::BandPointAt(const QPointF &scenePos) const
{
    for (BandItem *item : m_bands) {
        // The hit test uses the exact point and only the answer is snapped: 9 becomes 8 and 10.9
        // becomes 12.
        const QPointF at = item->mapFromScene(scenePos);
        if (item->rect().contains(at))
            return {item->GetRef(), QPointF(SnapToGrid(at.x()), SnapToGrid(at.y()))};
    }
    return {};
}

void Scene::SetTool(const QString &kindId)
{
    if (m_tool == kindId)
        return;
    m_tool = kindId;
    emit ToolChanged(m_tool);
}

void Scene::PlaceInCurrentBand()
{
    const Ref band = CurrentBand();
    if (m_tool.isEmpty() || !band.IsBand())
        return;
    // Copied because SetTool empties m_tool. The tool is put down before the request goes out, so
    // its receivers already see none chosen.
    const QString kind = m_tool;
    SetTool({});
    emit PlaceRequested(kind, band, QPointF(0, 0));
}

ObjectItem *Scene::ItemOf(const Ref &ref) const
{
    for (ObjectItem *item : m_objects)
        if (item->GetRef() == ref)
            return item;
    return nullptr;
}

BandItem *Scene::BandItemOf(int band) const
{
    // The index works directly because Rebuild appends one item per band in the page's order.
    return band >= 0 && band < m_bands.size() ? m_bands[band] : nullptr;
}

QPointF Scene::BandOrigin(int band) const
{
    const BandItem *item = BandItemOf(band);
    return item ? item->pos() : QPointF();
}

void Scene::Rebuild()
{
    // Must be read before clear() deletes the items that know what is selected.
    QList<Ref> chosen = SelectedObjects();
    const Ref band = SelectedBand();
    if (band.IsBand())
        chosen.append(band);
    m_rebuilding = true;
    clear();
    m_objects.clear();
    m_bands.clear();
    const Page *page = m_document.PageAt({m_page});
    if (!page) {
        m_rebuilding = false;
        return;
    }
    // The paper at its size, the bands stacked from the top margin, each under its caption.
    const QSizeF paper = page->PaperSize() * UnitsPerMm;
    const double left = page->marginLeft * UnitsPerMm;
    // y runs down the page. With a top margin at 40, the first band's area starts at 56; if it is
    // 100 high, the next starts at 56 + 100 + 6 + 16 = 178.
    double y = page->marginTop * UnitsPerMm;
    QList<QGraphicsRectItem *> bandItems;
    for (int b = 0; b < int(page->bands.size()); ++b) {
        const Band &model = *page->bands[size_t(b)];
        y += CaptionHeight;
        auto *item = new BandItem(*this, {m_page, b}, model, page->ContentWidth());
        item->setPos(left, y);
        for (int o = 0; o < int(model.objects.size()); ++o)
            m_objects.append(new ObjectItem({m_page, b, o}, *model.objects[size_t(o)], item));
        m_bands.append(item);
        y += model.height + BandGap;
    }
    // The sheet grows when the bands need more than the paper: bands ending at 1200 with a bottom
    // margin of 50 give 1250 on paper 1000 high.
    const double height = qMax(paper.height(), y + page->marginBottom * UnitsPerMm);
    auto *sheet = addRect(0, 0, paper.width(), height, QPen(QColor(0x50, 0x50, 0x50), 0), Qt::white);
    sheet->setZValue(-2);
    // The margins as thin lines across the sheet.
    const QPen marginPen(QColor(0xb0, 0xc4, 0xde), 0, Qt::DotLine);
    const double right = paper.width() - page->marginRight * UnitsPerMm;
    addLine(left, 0, left, height, marginPen)->setZValue(-1);
    addLine(right, 0, right, height, marginPen)->setZValue(-1);
    for (BandItem *item : m_bands)
        addItem(item);
    setSceneRect(QRectF(-20, -20, paper.width() + 40, height + 40));
    m_rebuilding = false;
    Select(chosen);
}

void Scene::CommitGeometry()
{
    QList<std::pair<Ref, QRectF>> moved;
    // Only real differences count, so a plain click makes no step in the document.
    for (ObjectItem *item : m_objects)
        if (const ReportObject *object = m_document.ObjectAt(item->GetRef()); object && object->bounds != item->Bounds())
            moved.append({item->GetRef(), item->Bounds()});
    if (moved.isEmpty())
        return;
    if (!m_document.Apply(QStringLiteral("Di chuyển, đổi cỡ"), [this, moved](Report &) {
        for (const auto &[ref, bounds] : moved)
            m_document.ObjectAt(ref)->bounds = bounds;
    }))
        Rebuild();
}

void Scene::CommitBandHeight(int band, double height)
{
    if (!m_document.Apply(QStringLiteral("Chiều cao dải"), [this, band, height](Report &) {
            if (Band *b = m_document.BandAt({m_page, band}))
                b->height = height;
        }))
        Rebuild();
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_tool.isEmpty() && event->button() == Qt::LeftButton) {
        // The press places the object: nothing under it is chosen or moved, and no rubber band.
        event->accept();
        const auto [band, at] = BandPointAt(event->scenePos());
        if (!band.IsBand())
            return;
        const QString kind = m_tool;
        SetTool({});
        emit PlaceRequested(kind, band, at);
        return;
    }
    QGraphicsScene::mousePressEvent(event);
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class goes first so that the items have finished the drag before their bounds are
    // compared.
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        CommitGeometry();
}

} // namespace rpt::design
