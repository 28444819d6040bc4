#pragma once
// Reading the add-in objects of a template: check boxes, gradients, rich text, charts, cross
// tables and OLE pictures. The template reader gives each its name, place and look; these read
// what is the kind's own.
#include "reports/engine/core/ReportAddinModel.h"
#include "reports/engine/core/TemplateNumbers.h"

#include <QStringView>

#include <memory>

class QXmlStreamReader;

namespace rpt {

// A new object of the add-in kind the element names (without regard to case); null for any
// other element.
std::unique_ptr<ReportObject> MakeAddinObject(QStringView element);

// Reads the element's own attributes and content into the object; the reader is left on the
// element's end. A number out of range, a colour that is none or a chart series of an unknown
// kind refuses the template, naming the object.
void ReadAddinObject(ReportObject &object, QXmlStreamReader &xml, const TemplateObject &where, const NumberRange &fontPoints);

// The element name of an add-in object, as the reader takes it.
QString AddinElementName(ReportObject::Kind kind);

} // namespace rpt
