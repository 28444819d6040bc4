/*
 * Puts the template designer's dialog together: a scene of the template's page in a view with
 * rulers, an inspector beside it, and tool bars and menus over them. One Document holds the
 * template and its undo stack, and scene, view and inspector all work on that Document. Commands
 * read the choice from the scene and change the template through Document::Apply under a caption;
 * those that add or remove things then rebuild the scene, and adding also selects what was added.
 * The scene's signals come back here to fill the inspector, open an object's editor or place a new
 * object. The undo stack's signals keep the undo buttons and the title's star up to date, and
 * closing a changed document asks about saving first.
 */
#include "reports/engine/designer/ReportDesigner.h"

#include "reports/engine/designer/DesignerEdits.h"
#include "reports/engine/designer/DesignerInspector.h"
#include "reports/engine/designer/DesignerScene.h"
#include "reports/engine/designer/DesignerView.h"
#include "reports/engine/designer/QorQRcodeEditors.h"

#include "controls/QorMsgBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt::design {

namespace {

// Pasted objects stand a little below and right of those copied, so both are seen.
constexpr double PasteOffset = 2 * GridStep;

// Reads the exception's text as UTF-8, so messages with Vietnamese letters show correctly.
void ShowError(const std::exception &e)
{
    MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
}

} // namespace

// The document is made in the initializer list because scene, view and inspector take references
// to it. The scene comes before the view, which shows it.
ReportDesigner::ReportDesigner(const QString &path, Report *run, QWidget *parent)
    : QDialog(parent), m_document(std::make_unique<Document>(path, run))
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_scene = new Scene(*m_document, this);
    m_view = new View(*m_scene, *m_document);
    m_inspector = new Inspector(*m_document);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Runs once the layout, scene and view exist, as the bars are added to the first and connect
    // to the other two. Running before the page is added puts the bars above it.
    BuildToolBars();

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The rulers lie along the top and the left of the view; the cell at 0, 0 stays empty, so both
    // start where the view does.
    grid->addWidget(new Ruler(*m_view, Qt::Horizontal), 0, 1);
    grid->addWidget(new Ruler(*m_view, Qt::Vertical), 1, 0);
    grid->addWidget(m_view, 1, 1);
    auto *split = new QSplitter;
    split->addWidget(page);
    split->addWidget(m_inspector);
    // Only the page side has a stretch factor, so widening the window gives the room to the page
    // and not to the inspector.
    split->setStretchFactor(0, 1);
    layout->addWidget(split, 1);

    connect(m_scene, &Scene::SelectionChangedByUser, this, &ReportDesigner::ShowChoice);
    connect(m_scene, &Scene::ObjectDoubleClicked, this, &ReportDesigner::EditObject);
    // Added once the press that asked for it is over: the scene is drawn again with the object.
    connect(m_scene, &Scene::PlaceRequested, this, &ReportDesigner::AddObjectAt, Qt::QueuedConnection);
    // The menu is made anew for each request, since its entries depend on the point clicked. exec
    // blocks until the menu closes, and the unique_ptr then deletes it.
    connect(m_view, &View::MenuRequested, this, [this](const QPointF &at, const QPoint &global) {
        const std::unique_ptr<QMenu> menu = MakeMenu(at);
        menu->exec(global);
    });
    // Undoing back to the saved state makes the stack clean again, so the star leaves the title
    // without a save.
    connect(&m_document->Undo(), &QUndoStack::cleanChanged, this, &ReportDesigner::UpdateTitle);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1200, 800);
    // Whole-number arithmetic: the fallback of 1200 by 800 gives 1140 by 736.
    resize(room.width() * 95 / 100, room.height() * 92 / 100);
    UpdateTitle();
    // No selection signal has come yet, so the inspector is filled by hand for the first time.
    ShowChoice();
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner()
{
    // The items go before the document they show.
    m_scene->disconnect(this);
    // As a child of the dialog the scene would otherwise be deleted by the QObject destructor,
    // which runs after the members, m_document among them, are gone. Deleting it here also takes
    // it off the parent's child list, so it isn't deleted twice.
    delete m_scene;
}

// Makes a command that is a child of the dialog under the given object name, by which Action()
// finds it again for the menus. The bar may be null and the key empty; the slot is copied into the
// connection, so a temporary lambda will do.
QAction *ReportDesigner::AddAction(QToolBar *bar, const QString &name, const QString &text, const QKeySequence &key,
                                   const std::function<void()> &slot)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [slot] { slot(); });
    // A shortcut works only while its action belongs to a widget. Adding it to the dialog itself
    // keeps the key alive for commands without a bar, such as the zoom actions.
    addAction(action);
    if (bar)
        bar->addAction(action);
    return action;
}

// Looks the action up among the dialog's children by object name and gives null when there is
// none. The callers here use the result unchecked, so the names in their lists must match those
// given to AddAction.
QAction *ReportDesigner::Action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void ReportDesigner::BuildToolBars()
{
    // Two rows, so that every command stays on the screen of a small laptop (1366 pixels across):
    // the commands and the objects.
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("barCommands"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(bar);
    AddAction(bar, QStringLiteral("actSave"), QStringLiteral("Lưu"), QKeySequence::Save, [this] { Save(); })
        ->setToolTip(QStringLiteral("Lưu mẫu in vào \"%1\"").arg(QDir::toNativeSeparators(m_document->SavePath())));
    AddAction(bar, QStringLiteral("actPreview"), QStringLiteral("Xem trước"), QKeySequence(Qt::Key_F5), [this] { Preview(); });
    bar->addSeparator();
    AddUndoActions(bar);
    bar->addSeparator();
    AddAction(bar, QStringLiteral("actCut"), QStringLiteral("Cắt"), QKeySequence::Cut, [this] { CutSelection(); });
    AddAction(bar, QStringLiteral("actCopy"), QStringLiteral("Chép"), QKeySequence::Copy, [this] { CopySelection(); });
    AddAction(bar, QStringLiteral("actPaste"), QStringLiteral("Dán"), QKeySequence::Paste, [this] { Paste(); });
    AddAction(bar, QStringLiteral("actDelete"), QStringLiteral("Xóa"), QKeySequence::Delete, [this] { DeleteSelection(); });
    bar->addSeparator();
    m_bandMenu = new QMenu(QStringLiteral("Thêm dải"), this);
    // The kind is copied into the lambda, because info refers to a loop variable that is gone by
    // the time an entry is chosen.
    for (const BandKindInfo &info : BandKinds())
        connect(m_bandMenu->addAction(info.caption), &QAction::triggered, this, [this, kind = info.kind] { AddBand(kind); });
    auto *bandButton = new QToolButton(bar);
    bandButton->setObjectName(QStringLiteral("btnAddBand"));
    bandButton->setText(QStringLiteral("Thêm dải"));
    bandButton->setMenu(m_bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    AddArrangeMenu(bar);
    bar->addSeparator();
    AddZoomBox(bar);
    // A template of one page gets no page box, and m_pages is then not set here. The entries
    // follow the order of Pages(), so an entry's index is the page index given to SetPage.
    if (m_document->Template().Pages().size() > 1) {
        m_pages = new QComboBox(bar);
        m_pages->setObjectName(QStringLiteral("cbPage"));
        for (const auto &page : m_document->Template().Pages())
            m_pages->addItem(QStringLiteral("Trang %1").arg(page->name));
        connect(m_pages, &QComboBox::activated, this, [this](int index) { m_scene->SetPage(index); });
        bar->addWidget(m_pages);
    }

    auto *objects = new QToolBar(this);
    objects->setObjectName(QStringLiteral("barObjects"));
    objects->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(objects);
    objects->addWidget(new QLabel(QStringLiteral("Thêm:"), objects));
    // A tool stays down until its object is placed, or it is pressed again, or Esc.
    for (const ObjectKind &kind : ObjectKinds()) {
        // The kind's id serves as the action's object name, which lets the ToolChanged handler
        // below find the button from the kind.
        QAction *tool = AddAction(objects, kind.id, kind.caption, QKeySequence(), [this, id = kind.id] { ChooseTool(id); });
        tool->setCheckable(true);
        tool->setToolTip(QStringLiteral("Chọn rồi bấm vào dải, chỗ đặt %1 (Enter: vào dải đang chọn; Esc: thôi)")
                             .arg(kind.caption.toLower()));
    }
    // The scene decides which tool is active and the buttons follow it: an empty tool matches no
    // kind's id and releases them all. setChecked doesn't emit triggered, so this never leads back
    // into ChooseTool.
    connect(m_scene, &Scene::ToolChanged, this, [this](const QString &tool) {
        for (const ObjectKind &kind : ObjectKinds())
            Action(kind.id)->setChecked(kind.id == tool);
    });
}

// Undo and redo keep their short captions, so that the tool bar does not grow with the name of the
// step; the step shows in the tip.
void ReportDesigner::AddUndoActions(QToolBar *bar)
{
    QUndoStack &stack = m_document->Undo();
    QAction *undo = AddAction(bar, QStringLiteral("actUndo"), QStringLiteral("Hoàn tác"), QKeySequence::Undo, [&stack] { stack.undo(); });
    QAction *redo = AddAction(bar, QStringLiteral("actRedo"), QStringLiteral("Làm lại"), QKeySequence::Redo, [&stack] { stack.redo(); });
    // Replaces the single key set by AddAction. The standard redo key differs between platforms,
    // so Ctrl+Y is added to work on each of them.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undo->setToolTip(QStringLiteral("Hoàn tác"));
    redo->setToolTip(QStringLiteral("Làm lại"));
    // The stack's signals tell only of changes, so the starting state has to be set here.
    undo->setEnabled(stack.canUndo());
    redo->setEnabled(stack.canRedo());
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // The text is empty when nothing is left to undo; the tip then falls back to the bare caption.
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString &text) {
        undo->setToolTip(text.isEmpty() ? QStringLiteral("Hoàn tác") : QStringLiteral("Hoàn tác: %1").arg(text));
    });
    connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString &text) {
        redo->setToolTip(text.isEmpty() ? QStringLiteral("Làm lại") : QStringLiteral("Làm lại: %1").arg(text));
    });
}

// Builds one entry for each way of aligning or sizing. The menu is kept in a member because the
// context menu shows it too.
void ReportDesigner::AddArrangeMenu(QToolBar *bar)
{
    m_arrangeMenu = new QMenu(QStringLiteral("Căn, cỡ"), this);
    const std::pair<Arrange, QString> ways[] = {
        {Arrange::Left, QStringLiteral("Căn trái")},           {Arrange::HCenter, QStringLiteral("Căn giữa ngang")},
        {Arrange::Right, QStringLiteral("Căn phải")},          {Arrange::Top, QStringLiteral("Căn trên")},
        {Arrange::VCenter, QStringLiteral("Căn giữa dọc")},    {Arrange::Bottom, QStringLiteral("Căn dưới")},
        {Arrange::SameWidth, QStringLiteral("Cùng chiều rộng")}, {Arrange::SameHeight, QStringLiteral("Cùng chiều cao")},
        {Arrange::SameSize, QStringLiteral("Cùng cỡ")}};
    // Numbers the action names in table order: Left is actArrange0, Top is actArrange3 and
    // SameSize is actArrange8. Moving a row in the table therefore renames actions.
    int n = 0;
    for (const auto &[how, caption] : ways) {
        QAction *action = m_arrangeMenu->addAction(caption);
        action->setObjectName(QStringLiteral("actArrange%1").arg(n++));
        connect(action, &QAction::triggered, this, [this, how = how, caption = caption] {
            // The selection is read when the entry is chosen, not when the menu is built, so it is
            // the current one.
            const QList<Ref> chosen = m_scene->SelectedObjects();
            m_document->Apply(caption, [&chosen, how](Report &r) { ArrangeObjects(r, chosen, how); });
        });
    }
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("btnArrange"));
    button->setText(QStringLiteral("Căn, cỡ"));
    button->setToolTip(QStringLiteral("Căn và đặt cỡ các đối tượng đã chọn theo đối tượng chọn đầu tiên"));
    button->setMenu(m_arrangeMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
}

void ReportDesigner::AddZoomBox(QToolBar *bar)
{
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    m_zoom->setToolTip(QStringLiteral("Thu phóng (Ctrl và bánh xe chuột, Ctrl+=, Ctrl+-, Ctrl+0)"));
    // Each entry shows a rounded percentage but carries the exact step as its data, so 1.0 reads
    // "100%" and the view gets the unrounded value.
    for (double step : View::ZoomSteps())
        m_zoom->addItem(QStringLiteral("%1%").arg(qRound(step * 100)), step);
    m_zoom->setCurrentIndex(int(View::ZoomSteps().indexOf(1.0)));
    // activated comes only from the user's choice. The setCurrentIndex in the handler below
    // doesn't raise it, so box and view can't keep setting each other.
    connect(m_zoom, &QComboBox::activated, this, [this](int i) { m_view->SetZoom(m_zoom->itemData(i).toDouble()); });
    connect(m_view, &View::ZoomChanged, m_zoom, [this](double zoom) {
        // Searches by the step stored with the entries; a zoom that is not among them leaves the
        // box as it was.
        const int at = m_zoom->findData(zoom);
        if (at >= 0)
            m_zoom->setCurrentIndex(at);
    });
    bar->addWidget(m_zoom);
    // The three zoom commands have no bar and are reached by key or through the context menu.
    // Ctrl+= is added so that zooming in needs no Shift on keyboards where plus shares that key.
    AddAction(nullptr, QStringLiteral("actZoomIn"), QStringLiteral("Phóng to"), QKeySequence::ZoomIn, [this] { m_view->ZoomIn(); })
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    AddAction(nullptr, QStringLiteral("actZoomOut"), QStringLiteral("Thu nhỏ"), QKeySequence::ZoomOut, [this] { m_view->ZoomOut(); });
    AddAction(nullptr, QStringLiteral("actZoom100"), QStringLiteral("Cỡ thật (100%)"), QKeySequence(Qt::CTRL | Qt::Key_0),
              [this] { m_view->SetZoom(1.0); });
}

// Puts together the context menu from the existing actions, so captions, keys and enabled states
// agree with the tool bars. The caller owns the menu.
std::unique_ptr<QMenu> ReportDesigner::MakeMenu(const QPointF &scenePos)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("mnDesigner"));
    for (const char *name : {"actCut", "actCopy", "actPaste", "actDelete"})
        menu->addAction(Action(QString::fromLatin1(name)));
    menu->addSeparator();
    QMenu *add = menu->addMenu(QStringLiteral("Thêm đối tượng"));
    add->setObjectName(QStringLiteral("mnAddObject"));
    // Turns the scene point into a band and a point for the new object. When the click hit no
    // band, the scene's current band is the target. Both are copied into the entries, so the
    // object goes where the menu was opened.
    const auto [band, at] = m_scene->BandPointAt(scenePos);
    const Ref target = band.IsBand() ? band : m_scene->CurrentBand();
    for (const ObjectKind &kind : ObjectKinds())
        connect(add->addAction(kind.caption), &QAction::triggered, this,
                [this, id = kind.id, target, at = at] { AddObjectAt(id, target, at); });
    // addMenu with an existing menu doesn't take ownership, so the band and arrange menus outlive
    // this temporary one and can be shown again.
    menu->addMenu(m_bandMenu);
    menu->addMenu(m_arrangeMenu);
    QMenu *zoom = menu->addMenu(QStringLiteral("Thu phóng"));
    zoom->setObjectName(QStringLiteral("mnZoom"));
    for (const char *name : {"actZoomIn", "actZoomOut", "actZoom100"})
        zoom->addAction(Action(QString::fromLatin1(name)));
    menu->addSeparator();
    for (const char *name : {"actUndo", "actRedo", "actPreview", "actSave"})
        menu->addAction(Action(QString::fromLatin1(name)));
    return menu;
}

void ReportDesigner::UpdateTitle()
{
    setWindowTitle(QStringLiteral("Thiết kế mẫu in - %1%2")
                       .arg(QFileInfo(m_document->Path()).fileName(), m_document->IsModified() ? QStringLiteral(" *") : QString()));
}

// Hands the inspector the page, the chosen objects and the chosen band together, read afresh from
// the scene.
void ReportDesigner::ShowChoice()
{
    m_inspector->Show(m_scene->PageIndex(), m_scene->SelectedObjects(), m_scene->SelectedBand());
}

// Gives false after showing the error, which done() relies on to keep the dialog open when a save
// fails.
bool ReportDesigner::Save()
{
    try {
        m_document->Save();
        UpdateTitle();
        return true;
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
}

void ReportDesigner::Preview()
{
    try {
        // Preparing works on a copy, so the template being edited is left alone. The copy is
        // declared before the preview that refers to it and is therefore destroyed after it.
        std::unique_ptr<Report> copy = m_document->PreviewCopy();
        copy->PrepareReport();
        const QString title = QFileInfo(m_document->Path()).fileName();
        ReportPreview preview(*copy, title, this);
        ui::runModal(preview);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// Choosing the tool that is already active clears it, which is how a second press releases the
// button. The focus then moves from the bar to the view, where the keys named in the tool's tip
// are wanted.
void ReportDesigner::ChooseTool(const QString &kindId)
{
    m_scene->SetTool(m_scene->Tool() == kindId ? QString() : kindId);
    m_view->setFocus();
}

// Serves both the scene's placing tool and the context menu. An unknown kind id does nothing.
void ReportDesigner::AddObjectAt(const QString &kindId, const Ref &band, const QPointF &at)
{
    const ObjectKind *kind = FindObjectKind(kindId);
    if (!kind)
        return;
    Ref added;
    const QString name = m_document->NewName(kind->prefix);
    // The step fills in added, which is used only when Apply reports success. The scene is rebuilt
    // before selecting, since the new object has no item to select until then.
    if (m_document->Apply(kind->caption, [&](Report &r) { added = design::AddObject(r, band, *kind, at, name); })) {
        m_scene->Rebuild();
        m_scene->Select({added});
    }
}

void ReportDesigner::AddBand(BandKind kind)
{
    const Ref current = m_scene->CurrentBand();
    Ref added;
    const QString name = m_document->NewName(BandKindName(kind));
    if (m_document->Apply(QStringLiteral("Thêm dải"), [&](Report &r) {
            // The design:: qualifier is needed: inside this method the plain name finds the
            // class's own AddBand, which hides the free function.
            added = design::AddBand(r, m_scene->PageIndex(), current.band, kind, name);
        })) {
        m_scene->Rebuild();
        m_scene->Select({added});
    }
}

void ReportDesigner::CopySelection()
{
    const QList<Ref> chosen = m_scene->SelectedObjects();
    // Reached only with objects chosen, so an empty selection leaves the clipboard's content in
    // place.
    if (!chosen.isEmpty())
        QGuiApplication::clipboard()->setText(ClipOf(m_document->Template(), chosen));
}

void ReportDesigner::CutSelection()
{
    // Copying has to come first, as the objects can't be read from the template once they are
    // removed.
    CopySelection();
    DeleteSelection();
}

void ReportDesigner::Paste()
{
    const QString clip = QGuiApplication::clipboard()->text();
    // The clipboard may hold text from any program; whatever is not a clip of objects is ignored
    // without a message.
    if (!IsClip(clip))
        return;
    const Ref band = m_scene->CurrentBand();
    QList<Ref> placed;
    if (m_document->Apply(QStringLiteral("Dán"), [&](Report &r) {
            // The objects go into the current band, shifted by PasteOffset both ways. New names
            // are asked for through the callback while pasting, one prefix at a time, and the refs
            // returned become the new selection.
            placed = PasteClip(r, band, clip, QPointF(PasteOffset, PasteOffset),
                               [this](const QString &prefix) { return m_document->NewName(prefix); });
        })) {
        m_scene->Rebuild();
        m_scene->Select(placed);
    }
}

// Chosen objects take precedence: the band is removed only when no object is chosen.
void ReportDesigner::DeleteSelection()
{
    const QList<Ref> chosen = m_scene->SelectedObjects();
    const Ref band = m_scene->SelectedBand();
    if (!chosen.isEmpty())
        m_document->Apply(QStringLiteral("Xóa"), [&chosen](Report &r) { RemoveObjects(r, chosen); });
    else if (band.IsBand())
        m_document->Apply(QStringLiteral("Xóa dải"), [&band](Report &r) { RemoveBand(r, band); });
    m_scene->Rebuild();
}

// Opens the editor that suits the object: the text editor for a memo, the QR dialog for a code
// whose symbology is empty. Other objects are left without one here.
void ReportDesigner::EditObject(const Ref &ref)
{
    ReportObject *object = m_document->ObjectAt(ref);
    if (!object)
        return;
    if (object->kind() == ReportObject::Kind::Memo) {
        TfrmQorMemoEditor editor(this, m_document->Run());
        editor.SetText(static_cast<MemoView *>(object)->text);
        // Giving up returns before Apply, so a cancelled memo edit adds no step.
        if (ui::runModal(editor) != QDialog::Accepted)
            return;
        const QString text = editor.Text();
        // The step finds the object again through its ref instead of using the pointer taken
        // before the editor ran.
        m_document->Apply(QStringLiteral("Nội dung"), [this, ref, text](Report &) {
            static_cast<MemoView *>(m_document->ObjectAt(ref))->text = text;
        });
    } else if (object->kind() == ReportObject::Kind::QRCode && static_cast<QRCodeView *>(object)->symbology.isEmpty()) {
        // The code's own editor changes the object on OK; that is the step.
        m_document->Apply(QStringLiteral("QR code"), [this, ref](Report &) {
            // The dialog runs inside the step, so the changes it makes on OK fall within that
            // step.
            TfrmQorQRcodeEditorForm::Edit(this, *static_cast<QRCodeView *>(m_document->ObjectAt(ref)), m_document->Run());
        });
    }
}

// Accepting, rejecting and closing the window all pass through here, so the question about unsaved
// changes can't be missed. Returning without calling QDialog::done keeps the dialog open.
void ReportDesigner::done(int result)
{
    if (m_document->IsModified()) {
        switch (MsgBox(QStringLiteral("Mẫu in đã thay đổi. Bạn có muốn lưu lại không?"),
                       win::MB_YESNOCANCEL | win::MB_ICONQUESTION)) {
        case win::IDYES:
            // A failed save has already shown its error; staying open keeps the changes from being
            // lost.
            if (!Save())
                return;
            break;
        case win::IDNO:
            break;
        // Cancel, or any answer other than yes or no, goes back to editing.
        default:
            return;
        }
    }
    QDialog::done(result);
}

} // namespace rpt::design
