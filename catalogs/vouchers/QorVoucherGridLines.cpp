/*
 * Empties a voucher grid below its fixed rows while events are held off, and moves to its first
 * line.
 */
#include "catalogs/vouchers/QorVoucherGridLines.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorStringGrid.h"

void ClearVoucherLines(TQorStringGrid *AGrid, bool &AEnableEvents)
{
    TQorEventsOff off(AEnableEvents);
    AGrid->ClearRect(0, AGrid->FixedRows(), AGrid->ColCount() - 1, AGrid->RowCount() - 1);
}

void GotoFirstVoucherLine(TQorStringGrid *AGrid, int ADefaultCol)
{
    // A negative KeyColumn falls back to ADefaultCol.
    AGrid->GotoCell(AGrid->KeyColumn() >= 0 ? AGrid->KeyColumn() : ADefaultCol, AGrid->FixedRows());
}
