#pragma once
// The drop-down list is a window of its own: a picture of a form with its list open draws the
// list onto the form's picture where it stands, and is written under the build folder
// (screenshots/<name>) to be looked at.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace controlstest {

// Answers where the list stands on the form, in the form's own coordinates.
inline QPoint SaveFormWithList(QWidget &AForm, QWidget &AList, const QString &AName, bool &ASaved)
{
    const QPoint listAt = AList.pos() - AForm.mapToGlobal(QPoint(0, 0));
    QImage shot(std::max(AForm.width(), listAt.x() + AList.width()) + 10,
                std::max(AForm.height(), listAt.y() + AList.height()) + 10, QImage::Format_RGB32);
    shot.fill(AForm.palette().color(QPalette::Window));
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, AForm.grab());
    painter.drawPixmap(listAt, AList.grab());
    painter.end();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    ASaved = shot.save(folder.filePath(AName));
    return listAt;
}

} // namespace controlstest
