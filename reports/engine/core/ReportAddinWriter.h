#pragma once
// Writing the add-in objects back into a template, as the template reader reads them: the
// attributes and content that are the kind's own (the writer of the template gives each its
// element, name, place and look).
#include "reports/engine/core/ReportAddinModel.h"

class QXmlStreamWriter;

namespace rpt {

void WriteAddinContent(QXmlStreamWriter &xml, const ReportObject &object);

} // namespace rpt
