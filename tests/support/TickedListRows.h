#pragma once
// A list form's choice as a user makes it: the rows whose ID column holds one of the IDs ticked
// in the list's check column, then the list's choose command.
#include "framework/QorCoreCardList.h"

#include <initializer_list>

namespace testsupport {

inline void TickListRows(TfrmCoreCardList &AList, std::initializer_list<int> AIDs)
{
    AList.SetShowCheckCol(true);
    for (int r = AList.grd->FixedRows(); r < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++r)
        for (int id : AIDs)
            if (AList.grd->CellValue(1, r).toInt() == id)
                AList.grd->SetCheckBoxState(0, AList.grd->RealRowIndex(r), true);
}

inline void ChooseTickedRows(TfrmCoreCardList &AList, std::initializer_list<int> AIDs)
{
    TickListRows(AList, AIDs);
    bool useDefault = true;
    AList.DoSelectCommand(nullptr, useDefault);
}

} // namespace testsupport
