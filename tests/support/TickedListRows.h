#pragma once
// A list form's choice as a user makes it: the rows whose ID column holds one of the IDs ticked
// in the list's check column, then the list's choose command.
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

inline void TickListRows(TfrmCoreCardList &AList, const std::vector<int> &AIDs)
{
    AList.SetShowCheckCol(true);
    for (int r = AList.grd->FixedRows(); r < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++r)
        for (int id : AIDs)
            if (AList.grd->CellValue(1, r).toInt() == id)
                AList.grd->SetCheckBoxState(0, AList.grd->RealRowIndex(r), true);
}

inline void ChooseTickedRows(TfrmCoreCardList &AList, const std::vector<int> &AIDs)
{
    TickListRows(AList, AIDs);
    bool useDefault = true;
    AList.DoSelectCommand(nullptr, useDefault);
}

// The same choice made in the list the editor of a voucher grid's cell (ACol, ARow) opens, the
// editor closed afterwards. AWatch sees the cell's editor before its list opens.
template <class TGrid>
void ChooseTickedThroughCellEditor(TGrid &AGrid, TQorEditBtnEditLink &ALink, int ACol, int ARow,
                                   const std::vector<int> &AIDs,
                                   const std::function<void(TQorEditBtn &)> &AWatch = {})
{
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    runner.then([&AIDs](QDialog &ADialog) { ChooseTickedRows(dynamic_cast<TfrmCoreCardList &>(ADialog), AIDs); });
    AGrid.GotoCell(ACol, ARow);
    AGrid.EditCell(ACol, ARow);
    auto *cellEditor = qobject_cast<TQorEditBtn *>(ALink.GetEditControl());
    ASSERT_NE(cellEditor, nullptr);
    if (AWatch)
        AWatch(*cellEditor);
    cellEditor->ChooseFromListForm();
    AGrid.HideInplaceEdit();
    EXPECT_EQ(runner.stepsLeft(), 0) << runner.problems().join(u'|').toStdString();
}

} // namespace testsupport
