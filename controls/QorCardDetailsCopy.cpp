/*
 * Copies, overwrites and resets card-detail records by whole-record assignment, handling the
 * result fields apart so that the card can change without them.
 */
#include "controls/QorCardDetailsCopy.h"

namespace {

void clearResult(TQorCardDetails &ACardDetails)
{
    ACardDetails.HasArrayResult = false;
    ACardDetails.ArrayResult.clear();
    // Only the pointer is cleared; nothing it points to is freed here.
    ACardDetails.Data = nullptr;
}

} // namespace

TQorCardDetails CopyCardDetails(const TQorCardDetails &ASource, bool AKeepResult)
{
    TQorCardDetails copy = ASource;
    if (!AKeepResult)
        clearResult(copy);
    return copy;
}

void AssignCardDetails(TQorCardDetails &ATarget, const TQorCardDetails &ASource, bool AReplaceResult)
{
    if (AReplaceResult) {
        ATarget = ASource;
        return;
    }
    // The result is set aside first, because the whole-record assignment below overwrites it.
    const bool hasArrayResult = ATarget.HasArrayResult;
    QStringList arrayResult = std::move(ATarget.ArrayResult);
    void *data = ATarget.Data;
    ATarget = ASource;
    ATarget.HasArrayResult = hasArrayResult;
    ATarget.ArrayResult = std::move(arrayResult);
    ATarget.Data = data;
}

void ReleaseCardDetails(TQorCardDetails &ACardDetails)
{
    ACardDetails = TQorCardDetails();
}
