#pragma once
// The preview window of a prepared report: one page at a time, page navigation, zoom, printing
// export to PDF and spreadsheet files, and the export menu of every export filter and the mail
// export. It opens over most of the screen with the page fitted to its width, so that a landscape
// page's right-hand columns are in sight without scrolling. Every export runs as a long run
// (PageExportRun) with its progress at the window's foot and the window's tools off: closing the
// window meanwhile asks whether to stop it, and a stopped export leaves no file.
#include "reports/engine/filters/PageProgress.h"

#include <QDialog>
#include <QPointF>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolBar;

namespace rpt {

class Report;
class PageView;
struct ExportFormat;

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(Report &report, const QString &title, QWidget *parent = nullptr);

    int PageCount() const;
    int CurrentPage() const { return m_page; }   // from 0
    void SetCurrentPage(int page);
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);                  // 1.0 = the paper's real size on a 96 dpi screen
    void FitWidth();

    // What the Print button does, set by the report module.
    std::function<void()> OnPrint;
    // What the PDF button does once a file is chosen: these pages exported as a long run.
    void ExportPdf(const QString &path);
    // The PDF button's work: asks where to save, then ExportPdf.
    void AskExportPdf();
    // A double click on a memo of the page asks for its text there: the change reaches the print
    // and the exports of these pages, never the template. at is in report units on the paper.
    void EditTextAt(const QPointF &at);

    // A window closed while an export writes asks whether to stop it (the program's close guard)
    // and stays until the export has ended.
    void reject() override;

protected:
    // A page fitted to the width follows the page area's width as the window is laid out and
    // resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildUi();
    void Refresh();
    void ZoomChosen(int index);
    // The export menu: every export filter, and the mail export in each format.
    void AddExportMenu(QToolBar *bar);
    void Mail(const ExportFormat &format);
    void AskAndExport(const QString &caption, const QString &filter, const QString &suffix,
                      const std::function<void(const QString &)> &action);
    // Writes these pages in the format to path as a long run.
    void Export(const ExportFormat &format, const QString &path);
    // Runs write as a long run writing file, its progress at the window's foot and the window's
    // tools off until it ends.
    void RunExport(const QString &file, const std::function<void(const PageProgress &progress)> &write);

    Report &m_report;
    QString m_title;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = true;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolBar *m_bar = nullptr;
    QWidget *m_exporting = nullptr;   // the foot shown while an export writes
    QLabel *m_exportLabel = nullptr;
    QProgressBar *m_exportBar = nullptr;
};

} // namespace rpt
