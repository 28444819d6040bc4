#pragma once
// The folder a save dialog opens in: the folder the user last saved a file into during this run,
// else the user's documents folder (the home folder where there is none). Never the folder the
// program happened to be started from, which is where a dialog with no folder of its own opens.
#include <QString>

namespace ui {

QString SaveDialogFolder();
// Remembers the folder of a file just chosen to save into.
void RememberSaveFolder(const QString &AFile);

} // namespace ui
