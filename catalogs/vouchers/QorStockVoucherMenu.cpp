/*
 * Fills a voucher's options menu with the column options and the search bar item.
 */
#include "catalogs/vouchers/QorStockVoucherMenu.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherSearchBar.h"

#include <QAction>
#include <QMenu>

QAction *AddStockVoucherOptions(TfrmCustomInvoice *AForm, QMenu *AMenu, TQorStringGrid *AGrid, int AFormType,
                                const std::function<void()> &AAfterColumns, QAction *&ASearch)
{
    QAction *columns = AMenu->addAction(QStringLiteral("Ẩn/ Hiện các cột"));
    // The callback is captured by value because it runs long after this call has returned. With
    // AForm as context, the connection ends when the form is destroyed.
    QObject::connect(columns, &QAction::triggered, AForm, [AForm, AGrid, AFormType, AAfterColumns] {
        VoucherColumnOptions(AForm, AGrid, AFormType);
        AAfterColumns();
    });
    AMenu->addSeparator();
    ASearch = AddVoucherSearchBar(AMenu, AGrid)->Item();
    return columns;
}
