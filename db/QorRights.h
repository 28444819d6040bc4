#pragma once
// The rights of a user on one command, from the rights of his groups (tblgroupfunction), and the
// group options that every rights record carries (changing other groups' vouchers, which vouchers
// he sees, how long a voucher stays changeable).
//
// The record passed in is both the cache and the result: a caller keeps one TQorRightDetails per
// form or command and passes it again; a record that already holds the command's rights and the
// group options is answered without reading anything.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

// The rights of AUserID on ACommandID into ARights. A right is the highest value over the user's
// active groups; a group that is inactive grants nothing. When the signed-in user (UserDetails)
// is an administrator every right is granted. The group options are taken over from the
// signed-in user's own record once it holds them, else read for AUserID.
// Answers whether rights were found (or cached, or granted to an administrator). Without a
// connection the record is cleared and the answer is false. A failing statement raises.
bool GetCommandRights(TQorConnection *AConnection, int AUserID, int ACommandID, TQorRightDetails &ARights);

// The same, with ASignedIn in place of the signed-in user: the sign-in passes an empty record so
// that nothing of a user signed in earlier reaches the new user's rights.
bool GetCommandRightsAs(TQorConnection *AConnection, int AUserID, int ACommandID, TQorRightDetails &ARights,
                        const TQorUserDetails &ASignedIn);

// The command whose rights guard the catalog of the card's kind; a kind with no command of its
// own keeps the card details' command. Written into both CommandInfo.ID and COMMAND_ID.
int GetCardTypeCommandID(TQorCardDetails &ACardDetails);

// Whether AGroupID is one of the user's groups.
bool UserInGroup(int AGroupID, const TQorUserDetails &AUserDetails);

// Whether AID is an element of the array.
bool IntInArray(int AID, const TNativeIntArray &AArray);
