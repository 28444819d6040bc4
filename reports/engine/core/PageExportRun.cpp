#include "reports/engine/core/PageExportRun.h"

#include "platform/core/QorError.h"
#include "shell/QorLongRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace rpt {

namespace {

constexpr int PageRunWindowWidth = 480;

} // namespace

PageExportRun::PageExportRun(const QString &file) : m_file(QFileInfo(file).fileName()), m_insideAnother(TQorLongRun::Running())
{
}

PageExportRun::~PageExportRun()
{
    if (m_run) {
        TQorProgress &progress = m_run->Progress();
        progress.SetShowPercent(false);
        progress.SetPrefix(QString());
        progress.SetPosition(0);
    }
}

PageProgress PageExportRun::Progress()
{
    return [this](int written, int total) { return Step(written, total); };
}

bool PageExportRun::Step(int written, int total)
{
    if (m_insideAnother || written >= total)
        return true;
    if (!m_run) {
        m_run = std::make_unique<TQorLongRun>(QStringLiteral("xuất ảnh \"%1\"").arg(m_file));
        m_window = std::make_unique<QProgressDialog>(QStringLiteral("Đang xuất ảnh \"%1\"…").arg(m_file), QStringLiteral("Hủy"), 0,
                                                     total, QApplication::activeWindow());
        m_window->setObjectName(QStringLiteral("dlgPageExport"));
        m_window->setWindowTitle(QStringLiteral("Xuất ảnh"));
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setMinimumWidth(PageRunWindowWidth);
        m_window->setMinimumDuration(0);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        QObject::connect(m_window.get(), &QProgressDialog::canceled, [] { TQorLongRun::RequestStop(); });
        QObject::connect(m_window.get(), &QDialog::rejected, [] { TQorLongRun::RequestStop(); });
        TQorProgress &progress = m_run->Progress();
        progress.SetPrefix(QStringLiteral("Đang xuất ảnh: "));
        progress.SetShowPercent(true);
        progress.SetMax(total);
        m_window->show();
    }
    m_run->Progress().SetPosition(written);
    m_window->setValue(written);
    m_window->setLabelText(QStringLiteral("Đang xuất ảnh \"%1\": đã ghi %2 trên %3 trang…").arg(m_file).arg(written).arg(total));
    try {
        // Raises once the user chose "Hủy" or to close the program.
        m_run->Progress().ProcessEvents();
    } catch (const qor::Error &) {
        return false;
    }
    return true;
}

} // namespace rpt
