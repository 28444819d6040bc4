#pragma once
// The designer's edits of a template, each on the report alone (the document makes them undoable):
// objects added, pasted, removed, aligned and sized; bands added and removed.
#include "reports/engine/designer/DesignerDocument.h"
#include "reports/engine/designer/DesignerKinds.h"

#include <QList>
#include <QPointF>

namespace rpt::design {

// Objects as text for the clipboard: their template elements in a template of their own.
QString ClipOf(const Report &report, const QList<Ref> &objects);
// True when the text is such a clip.
bool IsClip(const QString &text);

// Puts the clip's objects on the band, shifted by offset and renamed where their names are taken;
// returns where they stand. A clip that is no template of objects throws qor::Error.
QList<Ref> PasteClip(Report &report, const Ref &band, const QString &clip, const QPointF &offset,
                     const std::function<QString(const QString &prefix)> &newName);

// A new object of the kind at the place on the band, named name; moved left and up as far as it
// takes to lie within the band when it would stand out of it. One taller than the band stays at
// the place and the band grows to hold it.
Ref AddObject(Report &report, const Ref &band, const ObjectKind &kind, const QPointF &at, const QString &name);

// Removes the objects (each band's objects keep their order).
void RemoveObjects(Report &report, QList<Ref> objects);

// A new band of the kind after the band after (or at the page's end when after is no band);
// returns where it stands.
Ref AddBand(Report &report, int page, int after, BandKind kind, const QString &name);
void RemoveBand(Report &report, const Ref &band);

// Aligning and sizing several objects to the first of them.
enum class Arrange { Left, HCenter, Right, Top, VCenter, Bottom, SameWidth, SameHeight, SameSize };
void ArrangeObjects(Report &report, const QList<Ref> &objects, Arrange how);

} // namespace rpt::design
