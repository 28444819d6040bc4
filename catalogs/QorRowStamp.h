#pragma once
// Which catalog tables carry the row stamp (who saved a row, for which company and period, and
// when), and the stamp a card appends to its statement. Whether a table carries the stamp
// columns (HasRowStamp) is the vouchers' own function.
#include "shell/QorTransStamps.h"

#include <QString>

namespace dac {
class DataSet;
}

// The SET tail that stamps a saved row: on a new row the signed-in user, the working company, the
// times and the working period; on a stored row the times, the working company and period, and
// the user only when the stored row (AStoredRow, on its row) has none.
QString CardRowStamp(bool AIsEdit, dac::DataSet *AStoredRow);
