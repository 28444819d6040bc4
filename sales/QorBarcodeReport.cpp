#include "sales/QorBarcodeReport.h"

#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"

namespace {

void runBarcodeList(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset,
             OpenReportQuery(*module.Connection(),
                             QStringLiteral("SELECT barc.*\r\n     , inv.*\r\n     , unitP.NAME AS UNIT_PURCHASE\r\n     , "
                                            "unitS.NAME AS UNIT_SALE\r\n     , ivc.NAME AS CAT_NAME\r\nFROM\r\n  tblinventory "
                                            "inv\r\nINNER JOIN tblinventorycat ivc\r\nON inv.INVENTORYCAT_ID = ivc.ID\r\nINNER "
                                            "JOIN tblbarcode barc\r\nON barc.ITEM_ID = inv.ID\r\nINNER JOIN tblunit "
                                            "unitS\r\nON inv.SALEUNIT_ID = unitS.ID\r\nINNER JOIN tblunit unitP\r\nON "
                                            "inv.PURCHASEUNIT_ID = unitP.ID")),
             QStringLiteral("qry"));
    run.LoadTemplate(AVars);
    module.rpt.SetVariableValue(QStringLiteral("COMPANY"), SessionInfo[lrCompanyName].toString());
    module.rpt.SetVariableValue(QStringLiteral("CURRENCY"), SessionInfo[lrCurrencyName].toString());
    run.Action(AVars);
}

} // namespace

void RegisterBarcodeReport()
{
    RegisterReportRunner("RunBarcodeListReport",
                         [](TfrmQorForm *, const TQorReportVars &AVars, int, int) { runBarcodeList(AVars); });
}
