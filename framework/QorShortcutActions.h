#pragma once
// Keyboard shortcuts of forms, as actions on the form's window: F3 new, F7 quick new, F2
// view/edit, F8 delete, F5 refresh, F9 print, F1 help, Ctrl+Enter choose or record, Esc close.
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;
class TQorCardButtons;
class TQorCardRecord;

// An action on AForm with the key sequence AKeys ("F3", "Ctrl+Return"; Ctrl+Return also answers
// to the keypad's Enter); ARun runs guarded.
QAction *AddShortcutAction(QWidget *AForm, const QString &AKeys, const std::function<void()> &ARun);

// One action per button of the command bar that has a shortcut. Each clicks its button when the
// button is enabled, also when it is hidden; the close action (Esc) runs AClose instead when
// given.
QList<QAction *> CreateCardButtonActions(QWidget *AForm, TQorCardButtons *ABar,
                                         const std::function<void()> &AClose = {});

// Ctrl+Enter clicks the record bar's record button when it is enabled.
QAction *CreateRecordAction(QWidget *AForm, TQorCardRecord *ABar);
