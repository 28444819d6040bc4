#pragma once
// The add-in objects (check boxes, gradients, rich text, charts, cross tables, OLE pictures) as
// they print, for the designer to draw: each is laid out by the report's own preparer, so that
// what the page being designed shows is what the preview, the printer and the PDF draw. Where the
// print reads data, design-time data stands in for it.
#include "reports/engine/core/PreparedReport.h"

namespace rpt::design {

// What the object prints at its size, its items placed from its own top left corner and drawn
// with the page drawer. No items for an object of another kind, or for one that prints nothing
// (an OLE object without its picture, rich text without text, a layout the engine refuses).
// Looks are kept until the object changes in anything but its place, so that a scene drawn again
// after every edit lays out only what changed.
PreparedPage PrintedLook(const ReportObject &object);

} // namespace rpt::design
