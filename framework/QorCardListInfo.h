#pragma once
// What the program knows of its catalog lists as a whole: which list form opens for a command,
// and how some lists lay out their columns. Hosts hand these to the events of their list
// launcher (QorCustomCardListForm.h). Every decision is taken from the card details of the
// request: the catalog kind, its Tag and its command's COMMAND_ID. Column 0 is the fixed column;
// each function writes only the entries it names and leaves the others as they were.
#include "db/QorTypes.h"
#include "framework/QorFormRegistry.h"

class QObject;

void GetCardListColCaptions(const TQorCardDetails &ACardDetails, TQorColCaptions &AColCaptions);
void GetCardListColWidths(const TQorCardDetails &ACardDetails, TQorColWidths &AColWidths);
void GetCardListColAlignments(const TQorCardDetails &ACardDetails, TQorColAlignments &AColAlignments);

// The layouts by kind, Tag and command, applied in their order.
void SetupCardListGrid(TQorDBGrid *AGrid, const TQorCardDetails &ACardDetails, TQorColCaptions &AColCaptions,
                       TQorColAlignments &AColAlignments, TQorColWidths &AColWidths);
// Whether the list of the command shows memo fields as text in its grid.
bool CardListShowsMemoAsText(const TQorCardDetails &ACardDetails);

// The name of the list form class for the request; AProposed (the class the launcher proposes)
// where the command keeps it.
QString CardListFormClassName(const TQorCardDetails &ACardDetails, const QString &AProposed);
// The same as a class: the registered class of that name, none while that form is not built.
void GetCardListFormClass(QObject *ASender, const TQorCardDetails &ACardDetails, TQorFormClass &AClass);

// Column alignments of the tables.
inline constexpr Qt::Alignment CardListAlignLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment CardListAlignRight = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment CardListAlignCentre = Qt::AlignHCenter | Qt::AlignVCenter;
