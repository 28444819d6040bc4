#pragma once
// The help page that ships with the program, opened by the desktop's handler for web pages.

#include <QString>

class QWidget;

// Writes the help page into AFolder (the program's data folder when empty) and answers the file's
// path; empty when it cannot be written.
QString WriteHelpPage(const QString &AFolder = QString());

// Opens the help page with the desktop's handler. When the page cannot be written, or no program
// is set to open web pages, the user is told so in plain words (with the page's place, when it
// exists, so that it can be opened by hand).
void OpenHelpPage(QWidget *AOwner, const QString &AFolder = QString());
