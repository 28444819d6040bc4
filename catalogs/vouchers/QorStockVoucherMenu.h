#pragma once
// The options menu the stock vouchers and the warehouse orders open with.
#include "framework/QorCustomInvoiceForm.h"

#include <functional>

class QAction;
class QMenu;
class TQorStringGrid;

// Into AMenu: "Ẩn/ Hiện các cột" (the column options of AFormType for AGrid, then AAfterColumns)
// and, after a separator, the checkable "Thanh tìm kiếm" (into ASearch), which shows and hides the
// line grid's search bar. Answers the columns item.
QAction *AddStockVoucherOptions(TfrmCustomInvoice *AForm, QMenu *AMenu, TQorStringGrid *AGrid, int AFormType,
                                const std::function<void()> &AAfterColumns, QAction *&ASearch);
