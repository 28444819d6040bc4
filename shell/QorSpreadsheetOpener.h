#pragma once
// A workbook handed to the desktop's spreadsheet program (the program the desktop opens that kind
// of file with), the path given to it as one argument and never through a command shell.
#include <QString>

#include <functional>

// Opens the workbook; when no program takes it, says so naming the file. Answers whether one did.
bool OpenInSpreadsheetProgram(const QString &APath);

// How a document reaches the desktop; tests put another in place. Answers whether a program took
// it. Returns the opener that was in place.
using TDocumentOpener = std::function<bool(const QString &APath)>;
TDocumentOpener SetDocumentOpener(TDocumentOpener AOpener);
