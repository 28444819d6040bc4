#pragma once
// The line grid of a voucher form.
class TQorStringGrid;

// Every line of AGrid emptied with the form's events (AEnableEvents) off, so that no line rule
// runs on the cells it empties.
void ClearVoucherLines(TQorStringGrid *AGrid, bool &AEnableEvents);
// The caret on AGrid's first line, in its key column (ADefaultCol when it has none).
void GotoFirstVoucherLine(TQorStringGrid *AGrid, int ADefaultCol);
