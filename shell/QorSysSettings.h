#pragma once
// The program-wide values of the settings file: ReadSysSettings reads them into the login
// record, the globals below and the program's display formats (FormatSettings()). It runs when
// the data module is made, after each sign-in, company or period change, and wherever a form
// has just changed the file; every run re-reads every key and overwrites the values, except the
// number marks and the short date format: those ReadStartFormats takes once, when the program
// starts, and the run keeps them to its end (a change on the settings card waits for the next
// start, as the card tells).
//
// The passwords the file holds (LOGIN/PWD, LOGIN/PASSWORDROOT and the accounts of the SECURITY
// section) are registered as secrets on every run, so no shown or logged text carries them.
#include "controls/QorKeyDelay.h"

#include <QtGlobal>

// The MySQL port in use (LOGIN/PORT); 3306 at start.
extern int LoginPort;
// TimeDelayForKey (SYSTEM/TIMEDELAYFORKEY) is the search edits' global, declared in
// controls/QorKeyDelay.h.
// The language choice (FORMAT/LANGUAGE): 1 Vietnamese; 1 at start.
extern int SettingsLanguage;
// Whether amounts show the currency string (FORMAT/SHOWCURRENCYSTRING).
extern quint8 ShowCurrencyString;
// The currency format as last read (FORMAT/CURRENCYFORMAT).
extern quint8 CurrencyFormatCopy;
// QuantityDecimals (FORMAT/QUANTITYDECIMALS, 2 at start) is the cost engine's global, declared in
// db/QorCostItems.h; CurrentCompanyID (LOGIN/COMPANY_ID) in db/QorDBUtils.h.

// Reads the decimal and thousands marks and the short date format from the settings file with the
// settings card's own checks (StartFormatsOf): what the card would refuse is replaced by the
// defaults and the user is told once, so no run ever has two equal marks. Called once, when the
// data module is made at the program's start.
void ReadStartFormats();

// Reads the settings file at SettingsFilePath and applies it. A missing file or key gives the
// defaults.
void ReadSysSettings();
