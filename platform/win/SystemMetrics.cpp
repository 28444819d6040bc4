/*
 * Keeps one set of interface fonts for the program and passes changes on to its widgets. Reading
 * fills the store on first use but applies nothing; writing replaces it whole and sets fonts by
 * widget class. Telling the windows is a separate step, BroadcastMessage.
 */
#include "platform/win/SystemMetrics.h"

#include "platform/win/WinHooks.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <optional>

namespace win {

namespace {

std::optional<NonClientMetrics> &store()
{
    static std::optional<NonClientMetrics> metrics;
    return metrics;
}

NonClientMetrics initialMetrics()
{
    // At most 31 characters, leaving room for the terminating zero.
    const QString face = QApplication::font().family().left(LF_FACESIZE - 1);
    NonClientMetrics metrics{face, face, face, face, face, 0};
    metrics.CaptionHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return metrics;
}

void applyFace(const QString &face, std::initializer_list<const char *> classNames)
{
    // Starting from the application's font keeps its size and weight; only the family changes.
    QFont font = QApplication::font();
    font.setFamilies({face});
    for (const char *name : classNames)
        QApplication::setFont(font, name);
}

} // namespace

int GetNonClientMetrics(NonClientMetrics &metrics)
{
    if (!store())
        store() = initialMetrics();
    metrics = *store();
    return 1;
}

int SetNonClientMetrics(const NonClientMetrics &metrics)
{
    store() = metrics;
    applyFace(metrics.MenuFont, {"QMenu", "QMenuBar"});
    applyFace(metrics.MessageFont, {"QMessageBox", "ui::WinMessageBox"});
    applyFace(metrics.StatusFont, {"QStatusBar", "QToolTip"});
    return 1;
}

void BroadcastMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // A window may be deleted while an earlier one handles the message; its QPointer then reads
    // null and it is skipped.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        if (window)
            SendMessageW(HandleOf(window), message, wParam, lParam);
    }
}

} // namespace win
