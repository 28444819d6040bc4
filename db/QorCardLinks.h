#pragma once
// The card-to-card links of tblcardcard (which companies a group belongs to, which stocks a
// group may use, ...) and the check a chosen catalog card must pass before a form accepts it.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QString>

// Reads the links of one link kind (the index into CardLinkFieldNames: 0 company, 1 group,
// 2 user, 3 stock, 4 job, 5 department) for the cards of ATableName (empty: the table of the
// kind's catalog). With ACardToLink the list holds card IDs and the answer is the IDs they are
// linked to; without it the list holds linked IDs and the answer is the cards linked to them.
// AIDList is replaced by the IDs found, comma-separated, and AIDs by the same IDs; the result is
// their number. An empty list reads nothing and answers 0. A list that is not a list of IDs, an
// unknown link kind or a failing statement raises.
int GetCardCardLinks(TQorConnection &AConnection, int ALinkKind, QString &AIDList, const QString &ATableName,
                     bool ACardToLink, TNativeIntArray &AIDs);

// What CheckCardSelectable answers.
enum TQorCardCheck : int { ccsSelectable = 0, ccsInactive = 1, ccsBarred = 2 };

// Whether the card ACardDetails.ID of the details' table (TABLENAME, else the table of its
// catalog kind) may be chosen by the details' user: 1 when the card is inactive, 2 when
// tblcarduser bars the user from it, otherwise 0 (also when there is no table or no such card).
// With AShowMessage the refusal is shown through DbMsgBox with the card name (may be empty).
int CheckCardSelectable(TQorConnection &AConnection, const TQorCardDetails &ACardDetails,
                        const QString &ACardName, bool AShowMessage);
