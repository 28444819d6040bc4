/*
 * Shows a report's prepared pages one at a time in a dialog and sends them to print, to a file or
 * to mail. The shown page, the zoom and the fit-to-width flag are the shared state: the setters
 * change them and then call Refresh, which passes the page to the view and updates the toolbar. A
 * file export goes from a button or menu entry through the save dialog to RunExport, while mail
 * goes there directly. RunExport keeps the window's controls off while the writer reads the pages.
 * Export errors travel as exceptions, caught where the user's command started.
 */
#include "reports/engine/core/ReportPreview.h"

#include "framework/QorCloseGuard.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SaveFolder.h"
#include "platform/win/WinHandles.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/PageExportRun.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/filters/ReportExports.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

namespace {
// Grey margin in pixels on each side of the paper. Sizing, painting, mouse mapping and the width
// fit all subtract or add this same value, so they must keep sharing it.
constexpr int PageGap = 16;
// The box stores these same doubles as item data, which is how Refresh finds the current zoom
// again. A zoom outside the list, such as 1.1, leaves the box with nothing selected.
const QList<double> ZoomSteps{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
} // namespace

// The page drawn at the preview's zoom on a grey desk.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent) : QWidget(parent) {}

    // A double click on the page, in report units from the paper's top left corner.
    std::function<void(const QPointF &at)> OnDoubleClick;

    // Keeps the pointer and copies nothing, so the page has to stay alive and in place until the
    // next call. With no page the paper is 0 by 0 and only the margins remain, a widget of 32 by
    // 32 pixels.
    void Show(const PreparedPage *page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF size = PaperPixels();
        // The scroll area takes its scroll range from this fixed size, so it has to be set again
        // on each change of page or zoom.
        setFixedSize(int(size.width()) + 2 * PageGap, int(size.height()) + 2 * PageGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!m_page)
            return;
        const QRectF paper(QPointF(PageGap, PageGap), PaperPixels());
        // The shadow goes down before the white paper, which covers all of it but a 3 pixel strip
        // at the right and bottom.
        painter.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(paper, Qt::white);
        // Moves the origin so that page coordinates start at the paper's corner and not at the
        // widget's.
        painter.translate(paper.topLeft());
        DrawPage(painter, *m_page, m_zoom);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Reverses the painting: takes off the margin, then divides by the zoom. At zoom 2 a click
        // at (116, 216) becomes (50, 100). A click left of or above the paper gives negative
        // coordinates. The zoom test keeps the division from a zero.
        if (OnDoubleClick && m_page && m_zoom > 0)
            OnDoubleClick((event->position() - QPointF(PageGap, PageGap)) / m_zoom);
    }

private:
    QSizeF PaperPixels() const
    {
        return m_page ? m_page->paperMm * UnitsPerMm * m_zoom : QSizeF(0, 0);
    }

    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
};

ReportPreview::ReportPreview(Report &report, const QString &title, QWidget *parent)
    : QDialog(parent), m_report(report), m_title(title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Xem trước bản in")
                                   : QStringLiteral("Xem trước bản in - %1").arg(title));
    // The widgets must exist before Refresh, which writes to the view, the zoom box and the page
    // label.
    BuildUi();
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without any screen to ask, a room of 1000 by 780 is assumed, which makes the window 900 by
    // 702.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1000, 780);
    resize(room.width() * 9 / 10, room.height() * 9 / 10);
    // The page area may not have its final width yet, so this first fit can be provisional;
    // eventFilter fits the page again when the area is resized.
    Refresh();
}

void ReportPreview::BuildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    m_bar = bar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    // Returns the action so that the caller can chain an object name or tooltip. The lambda holds
    // references to local variables and may be used only inside BuildUi; each slot is handed to
    // the connection.
    auto addAction = [&](const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = bar->addAction(text);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addAction(QStringLiteral("In"), QKeySequence::Print, [this] {
        // Looked up at the click, so the handler may be set after the window is built; until then
        // the button does nothing.
        if (OnPrint)
            OnPrint();
    })->setObjectName(QStringLiteral("actPrint"));
    addAction(QStringLiteral("Xuất PDF"), QKeySequence(), [this] { AskExportPdf(); })
        ->setObjectName(QStringLiteral("actExportPdf"));
    addAction(QStringLiteral("Xuất Excel"), QKeySequence(), [this] {
        AskAndExport(QStringLiteral("Xuất ra bảng tính"), QStringLiteral("Bảng tính Excel (*.xlsx)"),
                     QStringLiteral("xlsx"),
                     [this](const QString &path) { Export(*FindExportFormat(QStringLiteral("xlsx")), path); });
    })->setObjectName(QStringLiteral("actExportXlsx"));
    AddExportMenu(bar);
    bar->addSeparator();
    // The navigation actions pass page numbers unchecked because SetCurrentPage clamps them:
    // "previous" on the first page asks for -1 and stays on 0.
    addAction(QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { SetCurrentPage(0); })
        ->setToolTip(QStringLiteral("Trang đầu"));
    addAction(QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), [this] { SetCurrentPage(m_page - 1); })
        ->setToolTip(QStringLiteral("Trang trước"));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    addAction(QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), [this] { SetCurrentPage(m_page + 1); })
        ->setToolTip(QStringLiteral("Trang sau"));
    addAction(QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { SetCurrentPage(PageCount() - 1); })
        ->setToolTip(QStringLiteral("Trang cuối"));
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    for (double z : ZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    // The value 0 stands for fitting the width, which ZoomChosen tests for. This entry must stay
    // last, since Refresh selects it by position.
    m_zoomBox->addItem(QStringLiteral("Vừa chiều rộng"), 0.0);
    m_zoomBox->setCurrentIndex(int(ZoomSteps.indexOf(1.0)));
    // The activated signal comes from the user's choice only, so the index that Refresh sets does
    // not come back here as a new zoom.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::ZoomChosen);
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    addAction(QStringLiteral("Đóng"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    m_view->OnDoubleClick = [this](const QPointF &at) { EditTextAt(at); };
    // The page area can change width without the dialog doing so, for example when a scroll bar
    // appears, so the viewport itself is watched.
    m_scroll->viewport()->installEventFilter(this);
    // Each notice joins the layout at the moment of the call. The calls therefore stand before the
    // scroll area is added, which puts the notices between the toolbar and the page.
    const auto notice = [&](const QString &name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setContentsMargins(8, 4, 8, 4);
        label->setStyleSheet(QStringLiteral("background: #fff4ce; color: #5c4400;"));
        layout->addWidget(label);
    };
    // Objects of a kind the engine does not draw would otherwise vanish from the print without a
    // word.
    if (!m_report.UndrawnObjectKinds().isEmpty())
        notice(QStringLiteral("lblUndrawnObjects"), QStringLiteral("Mẫu in có đối tượng chương trình không vẽ được, bản in bỏ qua chúng: %1.")
                                                         .arg(m_report.UndrawnObjectKinds().join(QStringLiteral(", "))));
    // The user's own design passed over: he sees the program's and is told why.
    if (!m_report.UserCopyNotUsed().isEmpty())
        notice(QStringLiteral("lblUserCopyNotUsed"), m_report.UserCopyNotUsed());
    layout->addWidget(m_scroll, 1);
    m_exporting = new QWidget(this);
    m_exporting->setObjectName(QStringLiteral("pnlExporting"));
    auto *foot = new QHBoxLayout(m_exporting);
    foot->setContentsMargins(8, 4, 8, 4);
    m_exportLabel = new QLabel(m_exporting);
    m_exportLabel->setObjectName(QStringLiteral("lblExporting"));
    m_exportBar = new QProgressBar(m_exporting);
    m_exportBar->setObjectName(QStringLiteral("barExporting"));
    foot->addWidget(m_exportLabel, 1);
    foot->addWidget(m_exportBar, 1);
    m_exporting->hide();
    layout->addWidget(m_exporting);
}

namespace {

// Asks for the new text of a memo on the page; false when the user gives up.
bool AskPageText(QWidget *owner, QString &text)
{
    // Lives on the stack and owns its child widgets, so leaving the function by either return
    // frees them.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlgPreviewText"));
    dialog.setWindowTitle(QStringLiteral("Sửa chữ trên trang in"));
    auto *edit = new QPlainTextEdit(text, &dialog);
    edit->setObjectName(QStringLiteral("edtPreviewText"));
    auto *note = new QLabel(QStringLiteral("Chữ sửa ở đây chỉ có trong bản in và tệp xuất lần này, mẫu in không đổi."), &dialog);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(note);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    // Reached only after OK; on cancel the caller's text keeps its old value.
    text = edit->toPlainText();
    return true;
}

} // namespace

void ReportPreview::EditTextAt(const QPointF &at)
{
    const auto &pages = m_report.Prepared().pages;
    // With no prepared pages m_page is still 0, so the index is checked before use.
    if (m_page < 0 || m_page >= pages.size())
        return;
    const QList<PreparedItem> &items = pages[m_page].items;
    // The topmost text under the point: items are drawn in order.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        // Other kinds of item are passed over, so a picture or frame lying above a text does not
        // block the click.
        if (items[i].kind != PreparedItem::Kind::Text || !items[i].rect.contains(at))
            continue;
        QString text = items[i].text;
        // Pressing OK on an unchanged text leaves the report untouched.
        if (AskPageText(this, text) && text != items[i].text) {
            m_report.EditPreparedText(m_page, i, text);
            // A repaint is enough: the view still points at this page and the paper's size has not
            // changed.
            m_view->update();
        }
        // The search ends at the first text hit even if the user cancels, so a memo hidden beneath
        // it is not offered next.
        return;
    }
}

int ReportPreview::PageCount() const
{
    return int(m_report.Prepared().pages.size());
}

void ReportPreview::SetCurrentPage(int page)
{
    // With 5 pages a request for 7 gives 4. With none the upper limit is raised from -1 to 0, so
    // m_page stays at 0.
    m_page = qBound(0, page, qMax(0, PageCount() - 1));
    Refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::SetZoom(double zoom)
{
    // Must be cleared before Refresh, which would otherwise replace the chosen zoom with the
    // fitted one.
    m_fitWidth = false;
    m_zoom = qBound(0.1, zoom, 5.0);
    Refresh();
}

void ReportPreview::FitWidth()
{
    m_fitWidth = true;
    Refresh();
}

void ReportPreview::ZoomChosen(int index)
{
    const double z = m_zoomBox->itemData(index).toDouble();
    if (z <= 0)
        FitWidth();
    else
        SetZoom(z);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Only looks at the event and lets it pass on, so the scroll area still handles its own
    // resize.
    if (m_fitWidth && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        Refresh();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::Refresh()
{
    const auto &pages = m_report.Prepared().pages;
    // Indexes without a check, relying on SetCurrentPage to have kept m_page within the list.
    const PreparedPage *page = pages.isEmpty() ? nullptr : &pages[m_page];
    if (m_fitWidth && page) {
        // Room for a vertical scroll bar that a tall page brings: it would push the page's right
        // edge out of sight.
        const QScrollBar *vertical = m_scroll->verticalScrollBar();
        // Taking off the bar's width only while it is hidden gives the same result before and
        // after it appears, so the fit settles. With a 17 pixel bar, a viewport of 1000 leaves
        // 1000 - 17 - 33 = 950; once the bar shows, the viewport is 983 and 983 - 33 is again 950.
        const double available = m_scroll->viewport()->width() - (vertical->isVisible() ? 0 : vertical->sizeHint().width())
            - 2 * PageGap - 1;
        // In a very narrow window the available width can be negative; the floor keeps the zoom
        // positive.
        m_zoom = qMax(0.1, available / (page->paperMm.width() * UnitsPerMm));
    }
    m_view->Show(page, m_zoom);
    m_zoomBox->setCurrentIndex(m_fitWidth ? m_zoomBox->count() - 1 : m_zoomBox->findData(m_zoom));
    // Pages are counted from 0 inside and from 1 on the label; an empty report reads 0 / 0.
    m_pageLabel->setText(QStringLiteral("Trang %1 / %2").arg(pages.isEmpty() ? 0 : m_page + 1).arg(pages.size()));
}

void ReportPreview::AddExportMenu(QToolBar *bar)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnExport"));
    for (const ExportFormat &format : ExportFormats()) {
        QAction *action = menu->addAction(format.caption);
        action->setObjectName(QStringLiteral("actExport_") + format.id);
        // The handlers here and in the mail menu keep a reference to the format, so the list from
        // ExportFormats must outlive this window.
        connect(action, &QAction::triggered, this, [this, &format] {
            AskAndExport(QStringLiteral("Xuất báo cáo"), format.fileFilter, format.suffix,
                         [this, &format](const QString &path) { Export(format, path); });
        });
    }
    menu->addSeparator();
    QMenu *mail = menu->addMenu(QStringLiteral("Gửi thư kèm báo cáo"));
    mail->setObjectName(QStringLiteral("mnMail"));
    for (const ExportFormat &format : ExportFormats()) {
        // The mail entry opens no save dialog, so a trailing "..." is cut from the caption.
        QAction *action = mail->addAction(format.caption.chopped(format.caption.endsWith(QStringLiteral("...")) ? 3 : 0));
        action->setObjectName(QStringLiteral("actMail_") + format.id);
        connect(action, &QAction::triggered, this, [this, &format] { Mail(format); });
    }
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("btnExport"));
    button->setText(QStringLiteral("Xuất ra"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
}

void ReportPreview::Mail(const ExportFormat &format)
{
    try {
        // There is no path to show, so the title takes its place in the progress text. It is
        // treated as a file name there: a title "A/B" would appear as "B".
        RunExport(m_title, [&](const PageProgress &progress) { MailReport(m_report.Prepared(), format, m_title, progress); });
    } catch (const std::exception &e) {
        ui::MessageBoxW(win::HandleOf(this), QString::fromUtf8(e.what()), windowTitle(), 0x10);
    }
}

void ReportPreview::Export(const ExportFormat &format, const QString &path)
{
    // Does not catch anything: code that calls ExportPdf directly, without the save dialog,
    // receives the writer's exceptions itself.
    RunExport(path, [&](const PageProgress &progress) { WriteExport(format, m_report.Prepared(), path, m_title, progress); });
}

void ReportPreview::RunExport(const QString &file, const std::function<void(const PageProgress &progress)> &write)
{
    const QString name = QFileInfo(file).fileName();
    // The pages are read by the drawing threads meanwhile: nothing may change them (a memo's
    // text edited on the page) nor start another export.
    struct Busy
    {
        ReportPreview &preview;
        Busy(ReportPreview &p) : preview(p)
        {
            preview.m_bar->setEnabled(false);
            preview.m_scroll->setEnabled(false);
            // An empty range makes the bar show plain activity until the first count of pages
            // arrives.
            preview.m_exportBar->setRange(0, 0);
            preview.m_exporting->show();
        }
        // Runs on an exception too, so a failed or stopped export gives the controls back before
        // the error message opens.
        ~Busy()
        {
            preview.m_exporting->hide();
            preview.m_scroll->setEnabled(true);
            preview.m_bar->setEnabled(true);
        }
    } busy(*this);
    m_exportLabel->setText(QStringLiteral("Đang xuất tệp \"%1\"…").arg(name));
    PageExportRun run(file, [this](int written, int total) {
        // A total of 0 would give the empty range again and turn the bar back to the activity
        // display, so the upper end is at least 1.
        m_exportBar->setRange(0, qMax(1, total));
        m_exportBar->setValue(qBound(0, written, qMax(1, total)));
    });
    write(run.Progress());
}

void ReportPreview::reject()
{
    // The close button, the Escape key and the window's own close box all end up in this method,
    // so the guard needs asking only here.
    if (!CloseGuardAllows(this))
        return;
    QDialog::reject();
}

void ReportPreview::ExportPdf(const QString &path)
{
    Export(*FindExportFormat(QStringLiteral("pdf")), path);
}

void ReportPreview::AskExportPdf()
{
    AskAndExport(QStringLiteral("Xuất ra tệp PDF"), QStringLiteral("Tệp PDF (*.pdf)"), QStringLiteral("pdf"),
                 [this](const QString &path) { ExportPdf(path); });
}

void ReportPreview::AskAndExport(const QString &caption, const QString &filter, const QString &suffix,
                                 const std::function<void(const QString &)> &action)
{
    QFileDialog dialog(this, caption, ui::SaveDialogFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Typing "report" with the suffix "pdf" gives "report.pdf".
    dialog.setDefaultSuffix(suffix);
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Stored before the export starts, so the folder is remembered even if writing fails.
    ui::RememberSaveFolder(dialog.selectedFiles().first());
    // This runs inside a Qt slot, and an exception must not pass from there into the event loop.
    try {
        action(dialog.selectedFiles().first());
    } catch (const std::exception &e) {
        ui::MessageBoxW(win::HandleOf(this), QString::fromUtf8(e.what()), windowTitle(), 0x10);
    }
}

} // namespace rpt
