#pragma once
// The properties of what is chosen in the designer: the page when nothing is, a band, or the
// first chosen object. Rows come from the property tables; a value typed or picked is written to
// every chosen object of the same kind as one undoable step.
#include "reports/engine/designer/DesignerDocument.h"
#include "reports/engine/designer/DesignerProperties.h"

#include <QScrollArea>

class QFormLayout;
class QLabel;

namespace rpt::design {

class Inspector : public QScrollArea
{
    Q_OBJECT
public:
    Inspector(Document &document, QWidget *parent = nullptr);

    // Shows the properties of the chosen objects (the first one's values), of a band, or of the
    // page when both are empty.
    void Show(int page, const QList<Ref> &objects, const Ref &band);

    // The editor of a property, by its id ("prop_text"); null when not shown.
    QWidget *EditorOf(const QString &id) const;

private:
    QWidget *MakeEditor(const Property &property, const QVariant &value);
    QWidget *ExpressionEditor(const Property &property, const QString &value, bool memo);
    QWidget *PictureFileEditor(const Property &property, const QByteArray &value);
    void Write(const Property &property, const QVariant &value);
    Target TargetOf(const Ref &ref) const;
    void FitWidthToRows();

    static constexpr int NarrowestWidth = 280;

    Document &m_document;
    QWidget *m_body = nullptr;
    QFormLayout *m_form = nullptr;
    QLabel *m_title = nullptr;
    QList<Ref> m_refs;   // what the shown rows write to
};

} // namespace rpt::design
