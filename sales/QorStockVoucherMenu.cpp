/*
 * Adds two options to a stock voucher form's menu: one for the grid's columns, with a callback run
 * after it, and one for a search bar that answers with a notice.
 */
#include "sales/QorStockVoucherMenu.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorMsgBox.h"
#include "shell/QorCommandDispatch.h"
#include "util/QorMessageTypes.h"

#include <QAction>
#include <QMenu>

QAction *AddStockVoucherOptions(TfrmCustomInvoice *AForm, QMenu *AMenu, TQorStringGrid *AGrid, int AFormType,
                                const std::function<void()> &AAfterColumns, QAction *&ASearch)
{
    QAction *columns = AMenu->addAction(QStringLiteral("Ẩn/ Hiện các cột"));
    QObject::connect(columns, &QAction::triggered, AForm, [AForm, AGrid, AFormType, AAfterColumns] {
        VoucherColumnOptions(AForm, AGrid, AFormType);
        AAfterColumns();
    });
    AMenu->addSeparator();
    QAction *search = AMenu->addAction(QStringLiteral("Thanh tìm kiếm"));
    ASearch = search;
    search->setCheckable(true);
    // Qt has already toggled the checkable item when triggered fires, so the mark is taken off
    // again.
    QObject::connect(search, &QAction::triggered, AForm, [search] {
        search->setChecked(false);
        MsgBox(NotAvailableMessage(), MsgType::kInformation);
    });
    return columns;
}
