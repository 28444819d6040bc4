/*
 * Runs a dialog through one shared runner pointer, which normally leads to exec() and which a
 * scoped object can swap. The scripted runner takes one step per dialog and has it run inside that
 * dialog's own event loop.
 */
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

class ExecModalRunner final : public ModalRunner
{
public:
    int run(QDialog &dialog) override { return dialog.exec(); }
};

ModalRunner *&currentRunner()
{
    static ExecModalRunner execRunner;
    static ModalRunner *runner = &execRunner;
    return runner;
}

} // namespace

ModalRunner &modalRunner()
{
    return *currentRunner();
}

int runModal(QDialog &dialog)
{
    return modalRunner().run(dialog);
}

ScopedModalRunner::ScopedModalRunner(ModalRunner &replacement)
    : m_previous(currentRunner())
{
    currentRunner() = &replacement;
}

ScopedModalRunner::~ScopedModalRunner()
{
    currentRunner() = m_previous;
}

ScriptedModalRunner::ScriptedModalRunner(int watchdogMs)
    : m_watchdogMs(watchdogMs)
{
}

ScriptedModalRunner &ScriptedModalRunner::then(Step step)
{
    m_steps.append(std::move(step));
    return *this;
}

int ScriptedModalRunner::run(QDialog &dialog)
{
    ++m_opened;
    const QString name = QStringLiteral("dialog %1 \"%2\"").arg(m_opened).arg(dialog.windowTitle());
    if (m_steps.isEmpty()) {
        m_problems.append(name + QStringLiteral(" came when no step was left"));
        return 0;
    }
    // Taken off the list before the loop starts, so a dialog opened by this step gets the
    // following one.
    const Step step = m_steps.takeFirst();
    QPointer<QDialog> guard(&dialog);
    // A zero timer fires only once exec() below is processing events; called directly, the step
    // would act on a dialog not yet open.
    QTimer::singleShot(0, &dialog, [step, guard] {
        if (guard)
            step(*guard);
    });
    // Lives on the stack, so it stops as soon as exec() returns.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [this, name, guard] {
        if (guard && guard->isVisible()) {
            m_problems.append(name + QStringLiteral(" was left open by its step"));
            guard->done(0);
        }
    });
    watchdog.start(m_watchdogMs);
    return dialog.exec();
}

} // namespace ui
