#pragma once
// Copies of card-detail records. The "result" of a record is what a list hands back beside the
// card itself: HasArrayResult, ArrayResult and the caller's Data pointer.
#include "db/QorTypes.h"

// A copy of ASource; without AKeepResult the copy carries no result.
TQorCardDetails CopyCardDetails(const TQorCardDetails &ASource, bool AKeepResult);

// Overwrites ATarget with ASource; without AReplaceResult ATarget keeps its own result.
void AssignCardDetails(TQorCardDetails &ATarget, const TQorCardDetails &ASource, bool AReplaceResult);

// Resets the record to its empty state.
void ReleaseCardDetails(TQorCardDetails &ACardDetails);
