// Every template that a voucher report of the template company names (tblreport rows with a
// voucher type) is found from its stored path, loads, and lays out over its printer's own
// statements run for no voucher: empty data sets with the columns the printer gives them. The
// vouchers of journal lines print through the voucher note, the other types through the goods
// note; a new company has a template for each, and its purchases and sales print on the ordinary
// goods notes.
#include "../ReportDatabase.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/win/NativePath.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"

#include <QFileInfo>
#include <QSet>

#include <map>

using namespace qortest;

namespace {

class VoucherTemplatesTest : public ReportDatabase
{
};

// The types whose lines are journal lines: the cash receipt and payment, the general journal and
// the opening balances of objects and of accounts.
const QSet<int> kJournalTypes{7, 8, 17, 28, 29, 30, 31, 32, 33, 34};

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
        const bool journal = kJournalTypes.contains(v.TransTypeID);
        v.CardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
        v.TableDetails = journal ? QStringLiteral("tbljournaldetails") : QStringLiteral("tblstockreceive");
        ASSERT_TRUE(LoadVoucherReport(Cnn(), v, v.TransTypeID));
        ASSERT_TRUE(QFileInfo(win::NativePath(v.ReportFile)).isFile()) << v.ReportFile.toStdString();
        files[v.TransTypeID] = QFileInfo(win::NativePath(v.ReportFile)).fileName();
        try {
            TReportRun run(*module);
            run.Bind(module->frxDBDataset,
                     OpenReportQuery(Cnn(), journal ? GetVoucherNoteHeaderSQL(v) : GetStockNoteHeaderSQL(v)),
                     QStringLiteral("frxDBNX"));
            run.Bind(module->frxDBDataset1, OpenReportQuery(Cnn(), GetNoteLinesSQL(v, !journal)), QStringLiteral("frxDBNXDetail"));
            run.LoadTemplate(v);
            module->rpt.PrepareReport();
            EXPECT_EQ(module->rpt.Prepared().pages.size(), 1);
        } catch (const qor::Error &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
    EXPECT_EQ(files[7], QStringLiteral("QorPHIEUTHU.fr3"));
    EXPECT_EQ(files[8], QStringLiteral("QorPHIEUCHI.fr3"));
    // The template each type prints on when its user has chosen none.
    const std::pair<int, const char *> chosen[] = {{11, "QorPHIEUNK.fr3"}, {14, "QorPHIEUXK.fr3"}, {16, "QorPHIEUKK.fr3"},
                                                   {17, "QorPHIEUKT.fr3"}, {28, "QorPHIEUKT.fr3"}, {34, "QorPHIEUKT.fr3"}};
    for (const auto &[type, file] : chosen) {
        TQorReportVars v;
        ASSERT_TRUE(LoadVoucherReport(Cnn(), v, type));
        EXPECT_EQ(QFileInfo(win::NativePath(v.ReportFile)).fileName(), QLatin1String(file)) << type;
    }
}

} // namespace
