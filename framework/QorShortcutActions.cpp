/*
 * Turns key presses into clicks on a bar's buttons by way of window-wide actions. Both bar helpers
 * register through AddShortcutAction and test the button when the key is pressed, so enabling or
 * disabling it later needs no change to the action.
 */
#include "framework/QorShortcutActions.h"

#include "controls/QorGuard.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

QAction *AddShortcutAction(QWidget *AForm, const QString &AKeys, const std::function<void()> &ARun)
{
    auto *action = new QAction(AForm);
    QList<QKeySequence> keys{QKeySequence(AKeys, QKeySequence::PortableText)};
    // Qt tells Return from the keypad's Enter. Cutting the 6 letters of "Return" leaves "Ctrl+" of
    // "Ctrl+Return", which then becomes "Ctrl+Enter".
    if (AKeys.endsWith(QLatin1String("+Return"), Qt::CaseInsensitive))
        keys.append(QKeySequence(AKeys.left(AKeys.size() - 6) + QStringLiteral("Enter"), QKeySequence::PortableText));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // With AForm as context the connection ends with the form; ARun is copied, so the caller's
    // function may go.
    QObject::connect(action, &QAction::triggered, AForm, [ARun] { Guarded(ARun); });
    AForm->addAction(action);
    return action;
}

QList<QAction *> CreateCardButtonActions(QWidget *AForm, TQorCardButtons *ABar, const std::function<void()> &AClose)
{
    QList<QAction *> actions;
    for (int i = 0; i < CardButtonCount; ++i) {
        const QString keys = CardButtonShortCuts[i].toString();
        if (keys.isEmpty())
            continue;
        // The loop index doubles as the button type, so CardButtonShortCuts must keep the enum's
        // order.
        const auto type = static_cast<TQorCardButtonType>(i);
        actions.append(AddShortcutAction(AForm, keys, [ABar, type, AClose] {
            if (!ABar->Button(type)->isEnabled())
                return;
            if (type == cbtCancel && AClose)
                AClose();
            else
                ABar->ClickButton(type);
        }));
    }
    return actions;
}

QAction *CreateRecordAction(QWidget *AForm, TQorCardRecord *ABar)
{
    return AddShortcutAction(AForm, CardButtonShortCuts[cbtSelect].toString(), [ABar] {
        if (ABar->RecordButton()->isEnabled())
            ABar->ClickButton(TQorCardRecord::cbtSelect);
    });
}
