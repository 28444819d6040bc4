#include "reports/engine/designer/DesignerDocument.h"

#include "controls/QorMsgBox.h"
#include "platform/win/WinMessages.h"
#include "platform/core/QorError.h"
#include "reports/engine/core/ReportTemplateWriter.h"
#include "reports/engine/core/TemplateStore.h"

#include <QFileInfo>
#include <QUndoCommand>

namespace rpt::design {

// One step: the template before and after it, as the writer writes it.
class Snapshot : public QUndoCommand
{
public:
    Snapshot(Document &document, const QString &caption, QString before, QString after, QString mergeKey)
        : QUndoCommand(caption), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(std::move(mergeKey))
    {
    }

    void undo() override { m_document.Restore(m_before); }
    void redo() override
    {
        // The first time the edit is already made.
        if (m_done)
            m_document.Restore(m_after);
        m_done = true;
    }
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const Snapshot *>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        m_after = next->m_after;
        return true;
    }

private:
    Document &m_document;
    QString m_before, m_after, m_mergeKey;
    bool m_done = false;
};

Document::Document(const QString &path, Report *run, QObject *parent) : QObject(parent), m_path(path), m_run(run)
{
    m_template.LoadFromFile(path);
    m_xml = TemplateXml(m_template);
    // What the designer saves is the template as the engine writes it, which may be larger than
    // the file read (its layout written out): a template it could never save is refused here,
    // before any edit is made in it.
    if (const qint64 bytes = m_xml.toUtf8().size(); bytes > MaxTemplateBytes)
        throw qor::Error(QStringLiteral("Không mở mẫu in \"%1\" để thiết kế: khi lưu, mẫu in sẽ lớn %2 KB, quá %3 KB mà một mẫu "
                                        "in được có, nên không lưu được.")
                             .arg(QFileInfo(path).fileName(), QString::number((bytes + 1023) / 1024),
                                  QString::number(MaxTemplateBytes / 1024)));
}

Document::~Document() = default;

Page *Document::PageAt(const Ref &ref) const
{
    const auto &pages = m_template.Pages();
    return ref.page >= 0 && ref.page < int(pages.size()) ? pages[size_t(ref.page)].get() : nullptr;
}

Band *Document::BandAt(const Ref &ref) const
{
    const Page *page = PageAt(ref);
    return page && ref.band >= 0 && ref.band < int(page->bands.size()) ? page->bands[size_t(ref.band)].get() : nullptr;
}

ReportObject *Document::ObjectAt(const Ref &ref) const
{
    const Band *band = BandAt(ref);
    return band && ref.object >= 0 && ref.object < int(band->objects.size()) ? band->objects[size_t(ref.object)].get()
                                                                            : nullptr;
}

QList<Ref> Document::ObjectsOf(int page) const
{
    QList<Ref> refs;
    const Page *p = PageAt({page});
    if (!p)
        return refs;
    for (int b = 0; b < int(p->bands.size()); ++b)
        for (int o = 0; o < int(p->bands[size_t(b)]->objects.size()); ++o)
            refs.append({page, b, o});
    return refs;
}

void Document::Change(const QString &caption, const std::function<void(Report &)> &edit, const QString &mergeKey)
{
    // The template as it stood is the text written after the step before: each edit writes it once.
    const QString before = m_xml;
    try {
        edit(m_template);
        QString after = TemplateXml(m_template);
        if (after == before)
            return;
        // The engine must read what is saved: an edit it would refuse is not taken.
        Report probe;
        probe.LoadFromText(after, m_template.Folder(), QFileInfo(m_path).fileName());
        m_xml = after;
        m_undo.push(new Snapshot(*this, caption, before, std::move(after), mergeKey));
    } catch (...) {
        Restore(before);
        throw;
    }
    emit Changed();
}

bool Document::Apply(const QString &caption, const std::function<void(Report &)> &edit, const QString &mergeKey)
{
    try {
        Change(caption, edit, mergeKey);
        return true;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        return false;
    }
}

void Document::Restore(const QString &xml)
{
    const QString folder = m_template.Folder();
    m_template.LoadFromText(xml, folder, QFileInfo(m_path).fileName());
    m_xml = xml;
    emit Changed();
}

QString Document::NewName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!m_template.FindObject(name) && !m_template.FindBand(name) && !m_template.FindPage(name))
            return name;
    }
}

void Document::Save()
{
    SaveTemplate(m_template, m_path);
    m_undo.setClean();
}

QString Document::SavePath() const
{
    return UserTemplatePath(m_path);
}

std::unique_ptr<Report> Document::PreviewCopy() const
{
    auto copy = std::make_unique<Report>();
    copy->LoadFromText(TemplateXml(m_template), m_template.Folder(), QFileInfo(m_path).fileName());
    if (m_run)
        copy->TakeRunSettings(*m_run);
    return copy;
}

} // namespace rpt::design
