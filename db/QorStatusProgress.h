#pragma once
// The progress display of the main window's status bar (its fifth panel), where long database
// operations such as the structure upgrade show how far they are. The program installs its
// panel at start; until then, and in tests that install nothing, progress goes nowhere.
#include "db/QorProgress.h"

// The installed display (a silent one when none is installed).
TQorProgress &StatusProgress();

// Installs the display; nullptr puts back the silent one. Answers the one it replaces (nullptr
// for the silent one). The caller keeps ownership.
TQorProgress *SetStatusProgress(TQorProgress *AProgress);
