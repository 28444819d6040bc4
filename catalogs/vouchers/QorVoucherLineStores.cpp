#include "catalogs/vouchers/QorVoucherLineStores.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorMsgBox.h"
#include "controls/QorStringGrid.h"
#include "shell/QorItemInfo.h"
#include "util/QorMessageTypes.h"

bool RefuseLineWithoutStore(TQorStringGrid &AGrid, int AItemCol, const std::vector<TLineStoreColumn> &AStores)
{
    for (int row = AGrid.FixedRows(); row <= AGrid.LastDataRow(); ++row) {
        const QString goods = AGrid.Cells(AItemCol, row).trimmed();
        // A line whose goods facts were never read is refused by the save's own check of it.
        if (goods.isEmpty() || LineCardID(&AGrid, AItemCol, row) <= 0 || !AGrid.CellData<TQorItemInfo>(AItemCol, row))
            continue;
        for (const TLineStoreColumn &store : AStores) {
            // A store whose cell was emptied is no store, whatever card the cell kept.
            if (LineCardID(&AGrid, store.Col, row) > 0 && !AGrid.Cells(store.Col, row).trimmed().isEmpty())
                continue;
            // The line as the grid numbers it.
            MsgBox(QStringLiteral("Dòng %1 (mã hàng \"%2\") chưa có %3. Bạn hãy chọn %3 cho dòng này.")
                       .arg(row - AGrid.FixedRows() + 1)
                       .arg(goods, store.Name),
                   MsgType::kError);
            AGrid.GotoCell(store.Col, row);
            return true;
        }
    }
    return false;
}
