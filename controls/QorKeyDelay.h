#pragma once
// Milliseconds of typing pause before a search edit searches (SYSTEM/TIMEDELAYFORKEY of the
// settings file, read by the program's settings); 800 at start.
extern int TimeDelayForKey;
