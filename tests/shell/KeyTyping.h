#pragma once
// Typing text into a widget as a keyboard (or an input method) delivers it: one key event per
// character, carrying the character, Vietnamese letters included.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace shelltest {

inline void typeText(QWidget *AWidget, const QString &AText)
{
    for (const QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(AWidget, &release);
    }
}

} // namespace shelltest
