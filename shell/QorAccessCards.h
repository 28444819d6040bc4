#pragma once
// What the user and group cards share: writing the card's own row with its stamps, and a guard
// that runs before the card's delete.
#include <QString>

#include <functional>

class TQorConnection;
class TfrmCustomCard;
namespace dac {
class DataSet;
}

// Updates (AEditing, row AID) or inserts the row (AID unused; the caller reads the new ID afterwards) of ATable with the SET list ASet followed by the
// stamps; ARow is the stored row of an edit (its company, period and maker decide which stamps
// are written). Answers whether the row was written: an edit that changed nothing but matched
// its row (saved again within the same second) counts.
bool WriteCardRow(TQorConnection &AConnection, const QString &ATable, bool AEditing, qint64 AID, const QString &ASet,
                  dac::DataSet *ARow);

// Shows ARefusal as an error and answers true; answers false for an empty text.
bool ShownRefusal(const QString &ARefusal);

// Makes the card's delete command ask ARefuse first; when it answers true (having said why),
// nothing is deleted.
void GuardCardDelete(TfrmCustomCard &ACard, const std::function<bool()> &ARefuse);
