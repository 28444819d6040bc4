// Every template that a voucher report of the template company names (tblreport rows with a
// voucher type) is found from its stored path, loads, and lays out over its printer's own
// statements run for no voucher: empty data sets with the columns the printer gives them. The
// cash receipts and payments print through the voucher note, the other types through the goods
// note; a new company has a template for each.
#include "../ReportDatabase.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/win/NativePath.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"

#include <QFileInfo>

#include <map>

using namespace qortest;

namespace {

class VoucherTemplatesTest : public ReportDatabase
{
};

TEST_F(VoucherTemplatesTest, EveryVoucherReportsTemplateRunsOnEmptyData)
{
    auto rows = ExecuteOrRaise(Cnn(), QStringLiteral("SELECT ID, TRANSTYPE_ID, FILE FROM tblreport WHERE TRANSTYPE_ID IS NOT NULL "
                                                     "AND FILE IS NOT NULL ORDER BY ID"));
    ASSERT_GE(rows->RecordCount(), 10);
    std::map<int, QString> files;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString stored = rows->FieldByName(QStringLiteral("FILE")).AsString();
        SCOPED_TRACE(stored.toStdString());
        TQorReportVars v;
        v.ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
        v.TransTypeID = rows->FieldByName(QStringLiteral("TRANSTYPE_ID")).AsInteger();
        const bool cash = v.TransTypeID == 7 || v.TransTypeID == 8;
        v.CardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
        v.TableDetails = cash ? QStringLiteral("tbljournaldetails") : QStringLiteral("tblstockreceive");
        ASSERT_TRUE(LoadVoucherReport(Cnn(), v, v.TransTypeID));
        ASSERT_TRUE(QFileInfo(win::NativePath(v.ReportFile)).isFile()) << v.ReportFile.toStdString();
        files[v.TransTypeID] = QFileInfo(win::NativePath(v.ReportFile)).fileName();
        try {
            TReportRun run(*module);
            run.Bind(module->frxDBDataset,
                     OpenReportQuery(Cnn(), cash ? GetVoucherNoteHeaderSQL(v) : GetStockNoteHeaderSQL(v)),
                     QStringLiteral("frxDBNX"));
            run.Bind(module->frxDBDataset1, OpenReportQuery(Cnn(), GetNoteLinesSQL(v, !cash)), QStringLiteral("frxDBNXDetail"));
            run.LoadTemplate(v);
            module->rpt.PrepareReport();
            EXPECT_EQ(module->rpt.Prepared().pages.size(), 1);
        } catch (const qor::Error &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
    EXPECT_EQ(files[7], QStringLiteral("QorPHIEUTHU.fr3"));
    EXPECT_EQ(files[8], QStringLiteral("QorPHIEUCHI.fr3"));
}

} // namespace
