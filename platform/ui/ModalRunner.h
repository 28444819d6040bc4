#pragma once
// Every modal dialog of the program is run through ui::runModal() rather than its own exec(),
// so that a test can put a ScriptedModalRunner in place: the dialogs then open as usual, and each
// is answered by the test's next step instead of by a person, nested dialogs included.
#include <QList>
#include <QStringList>

#include <functional>

class QDialog;

namespace ui {

class ModalRunner
{
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and answers its result code.
    virtual int run(QDialog &dialog) = 0;
};

// The runner in use: QDialog::exec() unless a ScopedModalRunner has put another in place.
ModalRunner &modalRunner();
int runModal(QDialog &dialog);

class ScopedModalRunner
{
public:
    explicit ScopedModalRunner(ModalRunner &replacement);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner &) = delete;
    ScopedModalRunner &operator=(const ScopedModalRunner &) = delete;

private:
    ModalRunner *m_previous;
};

// For tests. Each dialog, in the order the dialogs open, runs in its own event loop and gets the
// next step of the script once it is on screen; the step answers it (clicks a button, calls
// done()), and may open further dialogs, which take the following steps. A dialog that comes
// when no step is left is not shown and answers 0; a dialog still open after watchdogMs of real
// time is closed with 0. Both are listed in problems().
class ScriptedModalRunner final : public ModalRunner
{
public:
    using Step = std::function<void(QDialog &dialog)>;

    explicit ScriptedModalRunner(int watchdogMs = 10000);
    ScriptedModalRunner &then(Step step);
    int run(QDialog &dialog) override;

    int opened() const { return m_opened; }
    int stepsLeft() const { return int(m_steps.size()); }
    const QStringList &problems() const { return m_problems; }

private:
    QList<Step> m_steps;
    QStringList m_problems;
    int m_watchdogMs;
    int m_opened = 0;
};

} // namespace ui
