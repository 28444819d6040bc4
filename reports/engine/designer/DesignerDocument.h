#pragma once
// The template the designer edits: read from its file apart from the report a runner prepared,
// so that nothing a run sets (its variables, the money formats put on memos) reaches the file.
// Every edit is one undoable step that keeps a template the engine reads; saving writes the file
// with its previous version kept beside it.
#include "reports/engine/core/Report.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace rpt::design {

// Where a page, a band or an object stands in the template: indices stay meaningful when the
// template is read again after an undo, pointers do not.
struct Ref
{
    int page = -1;
    int band = -1;
    int object = -1;
    bool IsObject() const { return object >= 0; }
    bool IsBand() const { return band >= 0 && object < 0; }
    bool operator==(const Ref &other) const = default;
    bool operator<(const Ref &other) const
    {
        return std::tie(page, band, object) < std::tie(other.page, other.band, other.object);
    }
};

class Document : public QObject
{
    Q_OBJECT
public:
    // Reads the template file; run is the report the runner prepared (its data sets and
    // variables), read for the lists of fields and variables and for the preview.
    Document(const QString &path, Report *run, QObject *parent = nullptr);
    ~Document() override;

    Report &Template() { return m_template; }
    const Report &Template() const { return m_template; }
    Report *Run() const { return m_run; }
    const QString &Path() const { return m_path; }
    QUndoStack &Undo() { return m_undo; }
    bool IsModified() const { return !m_undo.isClean(); }

    Page *PageAt(const Ref &ref) const;
    Band *BandAt(const Ref &ref) const;
    ReportObject *ObjectAt(const Ref &ref) const;
    // Every object of the page, band by band, in the template's order.
    QList<Ref> ObjectsOf(int page) const;

    // Applies edit to the template as one undoable step named caption. An edit that changes
    // nothing is no step; one that leaves a template the engine would refuse is taken back and
    // its message thrown (qor::Error). Steps of the same mergeKey that follow each other (arrow
    // presses) undo as one.
    void Change(const QString &caption, const std::function<void(Report &)> &edit, const QString &mergeKey = QString());

    // The same, a refused edit shown in a message instead of thrown; false when refused.
    bool Apply(const QString &caption, const std::function<void(Report &)> &edit, const QString &mergeKey = QString());

    // A name no page, band or object of the template has: prefix followed by a number.
    QString NewName(const QString &prefix) const;

    // Writes the template as the user's own (SaveTemplate), keeping the file read until now beside
    // it; throws qor::Error with both files as they were when it cannot.
    void Save();
    // The file the template is saved into: the user's own copy of it.
    QString SavePath() const;

    // The template as it stands, read apart with what the run gave the report: laid out and
    // printed as the report would print it, without touching the template.
    std::unique_ptr<Report> PreviewCopy() const;

signals:
    // The template changed; after an undo or redo its objects are new ones.
    void Changed();

private:
    friend class Snapshot;
    void Restore(const QString &xml);

    QString m_path;
    Report *m_run;
    Report m_template;
    // The template as the writer wrote it after the last step (or at its reading): what an edit
    // undoes to, so that an edit writes the template once and not before and after.
    QString m_xml;
    QUndoStack m_undo;
};

} // namespace rpt::design
