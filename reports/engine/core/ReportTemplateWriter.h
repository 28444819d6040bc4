#pragma once
// Writing templates: a report's pages, bands and objects back into the XML the template reader
// reads, so that a template saved from the designer reads back object for object.
#include <QString>

namespace rpt {

class Report;
class ReportObject;

// The report's template as XML text: its own variables (not those the program set for a run),
// pages, bands, objects, and the elements of kinds the engine does not read, as they were.
QString TemplateXml(const Report &report);

// One object as its template element: what the designer copies and pastes.
QString ObjectXml(const ReportObject &object);

// The name the previous version of a template file is kept under when it is saved over:
// "BCTH.fr3" keeps "BCTH.fr3.bak".
QString TemplateBackupPath(const QString &path);

// Saves the template named path as the user's own (StoreTemplate): the file read until now is kept
// beside it (TemplateBackupPath), and nothing is replaced unless both are written whole. Throws
// qor::Error saying why, with both files as they were.
void SaveTemplate(const Report &report, const QString &path);

} // namespace rpt
