#pragma once
// How the program starts the client: its own forms registered, the user's own folder of report
// templates named, and the report module made after the menus over the program's connection. The
// program's main and the tests that go the program's roads start from the same options.
#include "shell/QorStartup.h"

// The start options of the shipped program; the caller may still name other folders or another
// main window.
TQorStartupOptions ProgramStartupOptions();
