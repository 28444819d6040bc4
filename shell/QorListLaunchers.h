#pragma once
// The standard events of a list launcher: the list's card details completed for the signed-in
// user (SetupCardListDetails), its class from the list tables, its columns laid out by the list
// tables. A picker of a customer, supplier or employee opens the one pick list of partners when it
// is built.
#include "db/QorTypes.h"
#include "framework/QorFormRegistry.h"

class TQorCustomCardDetailsForm;
class TQorCustomCardListForm;

// AForLookup: the list is a picker opened from a form (lookup mode of SetupCardListDetails),
// not a list the main window shows. The launcher's Connection at the time of the event is used.
void SetupListLauncher(TQorCustomCardListForm &ALauncher, bool AForLookup);

// The card launcher of a list the main window or a lookup opens: the card of a record by its
// kind, else by its command. A card that is not built yet says so.
TQorCustomCardDetailsForm *NewCardLauncher();

// The pick list of partners for a customer, supplier or employee picker; null for other kinds or
// while it is not registered.
TQorFormClass PartnerPickListClass(TQorCardType ACardType);

// Gives the launcher that every lookup without a launcher of its own uses the picker events.
// Run once at start, after the list forms registered their launcher.
void InstallLookupListLauncher();
