/*
 * Joins the modules above the shell to the program at start-up. Each module's own function is
 * called in turn, and what it registers lives outside this code, since no call takes an argument
 * or hands back a result here. Two hooks follow, through which other code reaches the card list
 * chooser and the amount reader without naming them. ProgramStartupOptions runs all this before it
 * builds the options for RunQorvelmar.
 */
#include "app/qorvelmar/QorModuleForms.h"

#include "catalogs/QorCatalogCards.h"
#include "catalogs/contract-module/QorCapitalPayment.h"
#include "catalogs/contract-module/QorContractModuleCards.h"
#include "catalogs/contract-module/QorListKovap.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/engine/sales/QorProfitAndLoss.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/forms/QorCardListObjects.h"
#include "reports/forms/QorConvertXlRpt.h"
#include "reports/forms/QorPrintInvoiceOptions.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/charts/QorChartReports.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorFinancialTotalReports.h"
#include "reports/forms/grids/QorSalesGroupDetailsReports.h"
#include "reports/forms/grids/QorSalesJobReportForms.h"
#include "reports/forms/grids/QorStockReports.h"
#include "sales/QorSalesLists.h"
#include "sales/QorStockOrder.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "shell/QorCardChooser.h"
#include "shell/QorCommandDispatcher.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorSalePayment.h"
#include "stock/QorStockReceive.h"

// ProgramStartupOptions already calls this, so a caller that starts from those options need not.
// Nothing here remembers an earlier run: a second call goes through each registration again. The
// amount reader captures nothing, so it stays valid after this function returns.
void RegisterModuleForms()
{
    RegisterCatalogCards();
    RegisterContractModuleCards();
    RegisterContractModuleLists();
    RegisterCapitalPayment();
    RegisterCardListObjects();
    RegisterReportForms();
    RegisterChartReportForms();
    RegisterConvertXlRpt();
    InstallPrinterSetupMenu();
    RegisterStockReportForms();
    RegisterFinancialReportForms();
    RegisterFinancialTotalReportForms();
    RegisterSalesGroupDetailsReportForms();
    RegisterSalesJobReportForms();
    RegisterFinanceReportRunners();
    InstallAccountBalanceList();
    RegisterPrintInvoiceOptions();
    RegisterSalesLists();
    RegisterStockOrderForms();
    RegisterSalesInvoiceForms();
    RegisterStockForms();
    RegisterCashForms();
    RegisterPaymentForms();
    // The working company, period and shift are chosen in their catalog's own list.
    SetCardChooser(ChooseCardInCardList);
    // The cash voucher reads its total out in Vietnamese words, in the voucher's currency.
    SetAmountWordsReader([](double AAmount, const QString &AUnit) { return VND(AAmount, 3, AUnit, QString(), 1, true); });
}
