#pragma once
// Pictures the tests draw are kept beside the test program, under "screenshots", to be looked at.
#include <QCoreApplication>
#include <QDir>

inline QString ScreenshotPath(const QString &name)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name);
}
