/*
 * Edits a report template in place: copies and pastes objects as template text, adds and removes
 * objects and bands, and lines objects up. Places are given as Ref indices, which are checked
 * against the report when used and shift once something before them is inserted or removed. A new
 * object takes the same path as a pasted one: its element is wrapped as a clip and read by the
 * report's own loader. Nothing here records undo or rolls back, so an edit that throws halfway
 * counts on a caller such as Document::Change to restore the template.
 */
#include "reports/engine/designer/DesignerEdits.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportTemplateWriter.h"

#include <QRegularExpression>

#include <algorithm>

namespace rpt::design {

namespace {

// IsClip knows a clip by this text, so ClipStart must begin with the same root element, attribute
// included.
const QString ClipRoot = QStringLiteral("QorReport clip=\"1\"");
// The clip's page is as large as a page may be, so that any object of a template fits on it.
const QString ClipStart = QStringLiteral(
    "<QorReport clip=\"1\"><Page name=\"Clip\" width=\"5080\" height=\"5080\" margins=\"0,0,0,0\">"
    "<Band kind=\"MasterData\" name=\"ClipBand\" height=\"19200\">");
const QString ClipEnd = QStringLiteral("</Band></Page></QorReport>");

Band &BandOf(Report &report, const Ref &ref)
{
    const auto &pages = report.Pages();
    if (ref.page < 0 || ref.page >= int(pages.size()) || ref.band < 0 || ref.band >= int(pages[size_t(ref.page)]->bands.size()))
        throw qor::Error(QStringLiteral("Hãy chọn một dải của mẫu in trước."));
    return *pages[size_t(ref.page)]->bands[size_t(ref.band)];
}

// An object index out of range, -1 included, throws std::out_of_range from at(), not qor::Error.
ReportObject &ObjectOf(Report &report, const Ref &ref)
{
    Band &band = BandOf(report, ref);
    return *band.objects.at(size_t(ref.object));
}

// The prefix of a name: "Memo12" gives "Memo".
QString PrefixOf(const QString &name)
{
    static const QRegularExpression digits(QStringLiteral("\\d+$"));
    const QString prefix = QString(name).remove(digits);
    return prefix.isEmpty() ? QStringLiteral("Object") : prefix;
}

} // namespace

QString ClipOf(const Report &report, const QList<Ref> &objects)
{
    QString text = ClipStart;
    for (const Ref &ref : objects)
        text += ObjectXml(ObjectOf(const_cast<Report &>(report), ref));
    return text + ClipEnd;
}

bool IsClip(const QString &text)
{
    return text.startsWith(u'<' + ClipRoot);
}

// Moves the clip's objects to the end of the band's list, so they are drawn from a temporary
// report that is left without them. The refs returned follow the clip's order.
QList<Ref> PasteClip(Report &report, const Ref &bandRef, const QString &clip, const QPointF &offset,
                     const std::function<QString(const QString &prefix)> &newName)
{
    Band &band = BandOf(report, bandRef);
    if (!IsClip(clip))
        throw qor::Error(QStringLiteral("Bộ nhớ tạm không chứa đối tượng của mẫu in."));
    Report source;
    source.LoadFromText(clip, report.Folder());
    QList<Ref> placed;
    if (source.Pages().empty() || source.Pages().front()->bands.empty())
        return placed;
    for (auto &object : source.Pages().front()->bands.front()->objects) {
        // A name is kept when it is still free. Each object joins the band before the next is
        // looked at, so a name used twice within the clip is caught too.
        if (object->name.isEmpty() || report.FindObject(object->name) || report.FindBand(object->name))
            object->name = newName(PrefixOf(object->name));
        object->bounds.translate(offset);
        // The object still points at the band of the temporary report, which is gone after the
        // return.
        object->band = &band;
        band.objects.push_back(std::move(object));
        placed.append({bandRef.page, bandRef.band, int(band.objects.size()) - 1});
    }
    return placed;
}

Ref AddObject(Report &report, const Ref &band, const ObjectKind &kind, const QPointF &at, const QString &name)
{
    // The element with its name and place, read as a template would be.
    QString element = kind.element;
    // The search starts past the opening bracket and stops where the tag name ends, so the
    // attributes go right after it whether or not others follow.
    const int end = element.indexOf(QRegularExpression(QStringLiteral("[ />]")), 1);
    element.insert(end, QStringLiteral(" name=\"%1\" x=\"%2\" y=\"%3\"").arg(name).arg(at.x()).arg(at.y()));
    const QList<Ref> placed = PasteClip(report, band, ClipStart + element + ClipEnd, QPointF(),
                                        [&name](const QString &) { return name; });
    if (placed.isEmpty())
        throw qor::Error(QStringLiteral("Không thêm được đối tượng \"%1\".").arg(kind.caption));
    Band &owner = BandOf(report, placed.front());
    QRectF &bounds = ObjectOf(report, placed.front()).bounds;
    const double width = owner.page ? owner.page->ContentWidth() : bounds.right();
    // With a content width of 700, an object 100 wide placed at 650 moves left to 600; one wider
    // than the page starts at 0.
    bounds.moveLeft(qMax(0.0, qMin(bounds.x(), width - bounds.width())));
    if (bounds.height() <= owner.height) {
        bounds.moveTop(qMax(0.0, qMin(bounds.y(), owner.height - bounds.height())));
    } else {
        // Raising it would not make it fit: it stays where the user clicked and the band grows
        // to hold it, as the printed page would show it.
        bounds.moveTop(qMax(0.0, bounds.y()));
        // An object 60 high placed at 10 in a band 40 high makes the band 70 high.
        owner.height = bounds.bottom();
    }
    return placed.front();
}

void RemoveObjects(Report &report, QList<Ref> objects)
{
    // Erased from the highest index down, so that the refs still to come stay right: of objects 1
    // and 3, 3 goes first and 1 keeps its index.
    std::sort(objects.begin(), objects.end());
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        Band &band = BandOf(report, *it);
        if (it->object >= 0 && it->object < int(band.objects.size()))
            band.objects.erase(band.objects.begin() + it->object);
    }
}

Ref AddBand(Report &report, int page, int after, BandKind kind, const QString &name)
{
    auto &pages = report.Pages();
    if (page < 0 || page >= int(pages.size()))
        throw qor::Error(QStringLiteral("Mẫu in không có trang nào để thêm dải."));
    Page &p = *pages[size_t(page)];
    auto band = std::make_unique<Band>();
    band->kind = kind;
    band->name = name;
    band->height = 40;
    band->page = &p;
    // In a page of three bands, after = 1 inserts at 2, while -1 or 3 appends at 3.
    const int at = after >= 0 && after < int(p.bands.size()) ? after + 1 : int(p.bands.size());
    p.bands.insert(p.bands.begin() + at, std::move(band));
    return {page, at};
}

void RemoveBand(Report &report, const Ref &ref)
{
    // Called only for its range check, which throws before the indices are used below.
    BandOf(report, ref);
    auto &bands = report.Pages()[size_t(ref.page)]->bands;
    bands.erase(bands.begin() + ref.band);
}

// The first object in the list is the anchor and stays as it is, so the order of the list decides
// the result. Positions count from each object's own band.
void ArrangeObjects(Report &report, const QList<Ref> &objects, Arrange how)
{
    if (objects.size() < 2)
        return;
    const QRectF anchor = ObjectOf(report, objects.front()).bounds;
    for (const Ref &ref : objects.mid(1)) {
        // Centring on an anchor from 100 to 200 puts an object 40 wide at 130.
        QRectF &r = ObjectOf(report, ref).bounds;
        switch (how) {
        case Arrange::Left: r.moveLeft(anchor.left()); break;
        case Arrange::HCenter: r.moveLeft(anchor.center().x() - r.width() / 2); break;
        case Arrange::Right: r.moveLeft(anchor.right() - r.width()); break;
        case Arrange::Top: r.moveTop(anchor.top()); break;
        case Arrange::VCenter: r.moveTop(anchor.center().y() - r.height() / 2); break;
        case Arrange::Bottom: r.moveTop(anchor.bottom() - r.height()); break;
        case Arrange::SameWidth: r.setWidth(anchor.width()); break;
        case Arrange::SameHeight: r.setHeight(anchor.height()); break;
        case Arrange::SameSize: r.setSize(anchor.size()); break;
        }
        // An object is never put before its band's edge.
        r.moveTo(qMax(0.0, r.x()), qMax(0.0, r.y()));
    }
}

} // namespace rpt::design
