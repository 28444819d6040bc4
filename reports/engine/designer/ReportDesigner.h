#pragma once
// The report designer: the template of a prepared report opened from its file, one page at a time
// with rulers and a grid, two tool bars (one that saves, previews, undoes, cuts, copies, pastes,
// adds bands, aligns and zooms; one that adds objects), the same commands in the menu of the
// right button, the inspector of what is chosen, and a preview over the report's own data. A new
// object's tool is chosen first; the object goes where the mouse is then pressed on a band (or,
// with Enter, on the chosen band), and from the right button's menu where that was pressed.
// Closing with changes not saved asks first.
#include "reports/engine/designer/DesignerDocument.h"

#include <QDialog>

class QComboBox;
class QMenu;
class QToolBar;

namespace rpt::design {

class Inspector;
class Scene;
class View;

class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // Opens the template file the run report was loaded from (throws qor::Error when it cannot be
    // read); run gives the data sets and variables the fields and the preview use.
    ReportDesigner(const QString &path, Report *run, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    Document &GetDocument() { return *m_document; }
    Scene &GetScene() { return *m_scene; }
    View &GetView() { return *m_view; }
    Inspector &GetInspector() { return *m_inspector; }
    // The tool bar's action of that name ("actSave", "addMemo", "actUndo" ...).
    QAction *Action(const QString &name) const;

    // What the tool bar's actions do.
    bool Save();
    void Preview();
    // Chooses the tool of a new object of the kind (the scene places it at the next press on a
    // band), or puts it down when it is the tool chosen; a new object of the kind at a point.
    void ChooseTool(const QString &kindId);
    void AddObjectAt(const QString &kindId, const Ref &band, const QPointF &at);
    void AddBand(BandKind kind);
    void CopySelection();
    void CutSelection();
    void Paste();
    void DeleteSelection();
    void EditObject(const Ref &ref);

    // The menu of the right button at a point of the page: every command of the tool bars, new
    // objects placed at that point.
    std::unique_ptr<QMenu> MakeMenu(const QPointF &scenePos);

    void done(int result) override;

private:
    void BuildToolBars();
    void AddUndoActions(QToolBar *bar);
    void AddArrangeMenu(QToolBar *bar);
    void AddZoomBox(QToolBar *bar);
    void ShowChoice();
    void UpdateTitle();
    QAction *AddAction(QToolBar *bar, const QString &name, const QString &text, const QKeySequence &key,
                       const std::function<void()> &slot);

    std::unique_ptr<Document> m_document;
    Scene *m_scene = nullptr;
    View *m_view = nullptr;
    Inspector *m_inspector = nullptr;
    QComboBox *m_pages = nullptr;
    QComboBox *m_zoom = nullptr;
    QMenu *m_bandMenu = nullptr;
    QMenu *m_arrangeMenu = nullptr;
};

} // namespace rpt::design
