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

void ShowError(const std::exception &e)
{
    MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
}

} // namespace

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
    BuildToolBar();

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(new Ruler(*m_view, Qt::Horizontal), 0, 1);
    grid->addWidget(new Ruler(*m_view, Qt::Vertical), 1, 0);
    grid->addWidget(m_view, 1, 1);
    auto *split = new QSplitter;
    split->addWidget(page);
    split->addWidget(m_inspector);
    split->setStretchFactor(0, 1);
    layout->addWidget(split, 1);

    connect(m_scene, &Scene::SelectionChangedByUser, this, &ReportDesigner::ShowChoice);
    connect(m_scene, &Scene::ObjectDoubleClicked, this, &ReportDesigner::EditObject);
    connect(&m_document->Undo(), &QUndoStack::cleanChanged, this, &ReportDesigner::UpdateTitle);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1200, 800);
    resize(room.width() * 95 / 100, room.height() * 92 / 100);
    UpdateTitle();
    ShowChoice();
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner()
{
    // The items go before the document they show.
    m_scene->disconnect(this);
    delete m_scene;
}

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
    addAction(action);
    if (bar)
        bar->addAction(action);
    return action;
}

QAction *ReportDesigner::Action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void ReportDesigner::BuildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(bar);
    AddAction(bar, QStringLiteral("actSave"), QStringLiteral("Lưu"), QKeySequence::Save, [this] { Save(); })
        ->setToolTip(QStringLiteral("Lưu mẫu in vào \"%1\"").arg(QDir::toNativeSeparators(m_document->SavePath())));
    AddAction(bar, QStringLiteral("actPreview"), QStringLiteral("Xem trước"), QKeySequence(Qt::Key_F5), [this] { Preview(); });
    bar->addSeparator();
    QAction *undo = m_document->Undo().createUndoAction(this, QStringLiteral("Hoàn tác"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document->Undo().createRedoAction(this, QStringLiteral("Làm lại"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(undo);
    addAction(redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    AddAction(bar, QStringLiteral("actCut"), QStringLiteral("Cắt"), QKeySequence::Cut, [this] { CutSelection(); });
    AddAction(bar, QStringLiteral("actCopy"), QStringLiteral("Chép"), QKeySequence::Copy, [this] { CopySelection(); });
    AddAction(bar, QStringLiteral("actPaste"), QStringLiteral("Dán"), QKeySequence::Paste, [this] { Paste(); });
    AddAction(bar, QStringLiteral("actDelete"), QStringLiteral("Xóa"), QKeySequence::Delete, [this] { DeleteSelection(); });
    bar->addSeparator();
    for (const ObjectKind &kind : ObjectKinds())
        AddAction(bar, kind.id, kind.caption, QKeySequence(), [this, id = kind.id] { AddObject(id); });
    auto *bands = new QMenu(this);
    for (const BandKindInfo &info : BandKinds())
        connect(bands->addAction(info.caption), &QAction::triggered, this, [this, kind = info.kind] { AddBand(kind); });
    auto *bandButton = new QToolButton(bar);
    bandButton->setObjectName(QStringLiteral("btnAddBand"));
    bandButton->setText(QStringLiteral("Thêm dải"));
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    AddArrangeMenu(bar);
    bar->addSeparator();
    AddZoomBox(bar);
    if (m_document->Template().Pages().size() > 1) {
        m_pages = new QComboBox(bar);
        m_pages->setObjectName(QStringLiteral("cbPage"));
        for (const auto &page : m_document->Template().Pages())
            m_pages->addItem(QStringLiteral("Trang %1").arg(page->name));
        connect(m_pages, &QComboBox::activated, this, [this](int index) { m_scene->SetPage(index); });
        bar->addWidget(m_pages);
    }
}

void ReportDesigner::AddArrangeMenu(QToolBar *bar)
{
    auto *menu = new QMenu(this);
    const std::pair<Arrange, QString> ways[] = {
        {Arrange::Left, QStringLiteral("Căn trái")},           {Arrange::HCenter, QStringLiteral("Căn giữa ngang")},
        {Arrange::Right, QStringLiteral("Căn phải")},          {Arrange::Top, QStringLiteral("Căn trên")},
        {Arrange::VCenter, QStringLiteral("Căn giữa dọc")},    {Arrange::Bottom, QStringLiteral("Căn dưới")},
        {Arrange::SameWidth, QStringLiteral("Cùng chiều rộng")}, {Arrange::SameHeight, QStringLiteral("Cùng chiều cao")},
        {Arrange::SameSize, QStringLiteral("Cùng cỡ")}};
    int n = 0;
    for (const auto &[how, caption] : ways) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("actArrange%1").arg(n++));
        connect(action, &QAction::triggered, this, [this, how = how, caption = caption] {
            const QList<Ref> chosen = m_scene->SelectedObjects();
            m_document->Apply(caption, [&chosen, how](Report &r) { ArrangeObjects(r, chosen, how); });
        });
    }
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("btnArrange"));
    button->setText(QStringLiteral("Căn, cỡ"));
    button->setToolTip(QStringLiteral("Căn và đặt cỡ các đối tượng đã chọn theo đối tượng chọn đầu tiên"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
}

void ReportDesigner::AddZoomBox(QToolBar *bar)
{
    auto *zoom = new QComboBox(bar);
    zoom->setObjectName(QStringLiteral("cbZoom"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    zoom->setCurrentIndex(2);
    connect(zoom, &QComboBox::activated, this, [this, zoom](int i) { m_view->SetZoom(zoom->itemData(i).toDouble()); });
    bar->addWidget(zoom);
}

void ReportDesigner::UpdateTitle()
{
    setWindowTitle(QStringLiteral("Thiết kế mẫu in - %1%2")
                       .arg(QFileInfo(m_document->Path()).fileName(), m_document->IsModified() ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::ShowChoice()
{
    m_inspector->Show(m_scene->PageIndex(), m_scene->SelectedObjects(), m_scene->SelectedBand());
}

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
        std::unique_ptr<Report> copy = m_document->PreviewCopy();
        copy->PrepareReport();
        const QString title = QFileInfo(m_document->Path()).fileName();
        ReportPreview preview(*copy, title, this);
        preview.OnExportPdf = [&copy, title](const QString &path) { ExportPdf(copy->Prepared(), path, title); };
        ui::runModal(preview);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void ReportDesigner::AddObject(const QString &kindId)
{
    const ObjectKind *kind = FindObjectKind(kindId);
    const Ref band = m_scene->CurrentBand();
    if (!kind)
        return;
    Ref added;
    const QString name = m_document->NewName(kind->prefix);
    if (m_document->Apply(kind->caption, [&](Report &r) { added = design::AddObject(r, band, *kind, QPointF(0, 0), name); })) {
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
            added = design::AddBand(r, m_scene->PageIndex(), current.band, kind, name);
        })) {
        m_scene->Rebuild();
        m_scene->Select({added});
    }
}

void ReportDesigner::CopySelection()
{
    const QList<Ref> chosen = m_scene->SelectedObjects();
    if (!chosen.isEmpty())
        QGuiApplication::clipboard()->setText(ClipOf(m_document->Template(), chosen));
}

void ReportDesigner::CutSelection()
{
    CopySelection();
    DeleteSelection();
}

void ReportDesigner::Paste()
{
    const QString clip = QGuiApplication::clipboard()->text();
    if (!IsClip(clip))
        return;
    const Ref band = m_scene->CurrentBand();
    QList<Ref> placed;
    if (m_document->Apply(QStringLiteral("Dán"), [&](Report &r) {
            placed = PasteClip(r, band, clip, QPointF(PasteOffset, PasteOffset),
                               [this](const QString &prefix) { return m_document->NewName(prefix); });
        })) {
        m_scene->Rebuild();
        m_scene->Select(placed);
    }
}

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

void ReportDesigner::EditObject(const Ref &ref)
{
    ReportObject *object = m_document->ObjectAt(ref);
    if (!object)
        return;
    if (object->kind() == ReportObject::Kind::Memo) {
        TfrmQorMemoEditor editor(this, m_document->Run());
        editor.SetText(static_cast<MemoView *>(object)->text);
        if (ui::runModal(editor) != QDialog::Accepted)
            return;
        const QString text = editor.Text();
        m_document->Apply(QStringLiteral("Nội dung"), [this, ref, text](Report &) {
            static_cast<MemoView *>(m_document->ObjectAt(ref))->text = text;
        });
    } else if (object->kind() == ReportObject::Kind::QRCode && static_cast<QRCodeView *>(object)->symbology.isEmpty()) {
        // The code's own editor changes the object on OK; that is the step.
        m_document->Apply(QStringLiteral("QR code"), [this, ref](Report &) {
            TfrmQorQRcodeEditorForm::Edit(this, *static_cast<QRCodeView *>(m_document->ObjectAt(ref)), m_document->Run());
        });
    }
}

void ReportDesigner::done(int result)
{
    if (m_document->IsModified()) {
        switch (MsgBox(QStringLiteral("Mẫu in đã thay đổi. Bạn có muốn lưu lại không?"),
                       win::MB_YESNOCANCEL | win::MB_ICONQUESTION)) {
        case win::IDYES:
            if (!Save())
                return;
            break;
        case win::IDNO:
            break;
        default:
            return;
        }
    }
    QDialog::done(result);
}

} // namespace rpt::design
