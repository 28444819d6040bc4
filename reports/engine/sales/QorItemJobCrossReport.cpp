#include "reports/engine/sales/QorItemJobCrossReport.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "util/QorDecimal.h"
#include "util/SqlGuards.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

TItemJobCrossJobChooser ItemJobCrossJobChooser;

namespace {

const QString CrossPageName = QStringLiteral("PageCross");
const QString CrossDataBand = QStringLiteral("CrossData");

// The memos of the cross page that the report repeats per job or places after the jobs.
const char *const CrossJobMemos[] = {"CrossJobHeader", "CrossJobCell", "CrossJobSum"};
const char *const CrossTotalMemos[] = {"CrossTotalHeader", "CrossTotalCell", "CrossTotalSum"};

rpt::MemoView *CrossMemoOnPage(rpt::Page &APage, const QString &AName)
{
    for (const auto &band : APage.bands)
        for (const auto &object : band->objects)
            if (object->kind() == rpt::ReportObject::Kind::Memo && object->name.compare(AName, Qt::CaseInsensitive) == 0)
                return static_cast<rpt::MemoView *>(object.get());
    return nullptr;
}

void RemoveCrossObject(rpt::ReportObject *AObject)
{
    auto &objects = AObject->band->objects;
    objects.erase(std::remove_if(objects.begin(), objects.end(), [AObject](const auto &o) { return o.get() == AObject; }),
                  objects.end());
}

// The texts of the three memos of a column: its caption, its cell, its sum over the data band.
QStringList CrossColumnTexts(const QString &ACaption, const QString &AField, const QString &ABand)
{
    const QString field = QStringLiteral("<frxCross.\"%1\">").arg(AField);
    return {ACaption, u'[' + field + u']', QStringLiteral("[SUM(%1, %2)]").arg(field, ABand)};
}

// Lays the jobs [AFirst, AFirst + ACount) out on the page: a copy of the three job memos per job,
// side by side from where the template put them, and the total after them when ATotals.
void LayOutCrossPage(rpt::Page &APage, int AFirst, int ACount, bool ATotals, const QString &ABand)
{
    rpt::MemoView *job[3], *total[3];
    for (int m = 0; m < 3; ++m) {
        job[m] = CrossMemoOnPage(APage, QString::fromLatin1(CrossJobMemos[m]));
        total[m] = CrossMemoOnPage(APage, QString::fromLatin1(CrossTotalMemos[m]));
    }
    const double left = job[0]->bounds.left(), width = job[0]->bounds.width();
    for (int m = 0; m < 3; ++m) {
        for (int k = 0; k < ACount; ++k) {
            const int n = AFirst + k;
            auto copy = std::make_unique<rpt::MemoView>(*job[m]);
            copy->name = job[m]->name + QString::number(n);
            copy->bounds.moveLeft(left + k * width);
            copy->text = CrossColumnTexts(QStringLiteral("[JOB%1]").arg(n), QStringLiteral("J%1").arg(n), ABand)[m];
            job[m]->band->objects.push_back(std::move(copy));
        }
        RemoveCrossObject(job[m]);
        if (ATotals) {
            total[m]->bounds.moveLeft(left + ACount * width);
            total[m]->text = CrossColumnTexts(total[m]->text, QStringLiteral("TOTAL"), ABand)[m];
        } else {
            RemoveCrossObject(total[m]);
        }
    }
}

} // namespace

QString GetItemJobCrossSQL(const TQorReportVars &AVars, bool AReceipt)
{
    // Goods leave (or enter) the goods accounts; a move from one goods account to another is
    // neither, as in the goods-by-job totals (a line without the other account still counts).
    const QString goodsDebit = GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
    const QString goodsCredit = GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"));
    const QString side = AReceipt ? goodsDebit + QStringLiteral(" AND NOT COALESCE(") + goodsCredit + QStringLiteral(", FALSE)")
                                  : goodsCredit + QStringLiteral(" AND NOT COALESCE(") + goodsDebit + QStringLiteral(", FALSE)");
    // Rows are a goods item and a job by their IDs: two jobs of one name are two columns, and two
    // goods items whose lines share a description are two rows, so that no value is put under
    // another goods item's or job's name. Lines without a job make a column of their own (JOB
    // NULL, the first). The jobs' order across the table comes with the rows (JOB_ORDER), by the
    // server's collation.
    const QString inner = rptsql::Lines({
        QStringLiteral("SELECT IV.ID AS ID"), QStringLiteral("     , IV.NAME AS INVENTORY"), QStringLiteral("     , JOB.NAME AS JOB"),
        QStringLiteral("     , SUM(PD.QTY * PD.UNITCOST) AS TOTAL"), QStringLiteral("     , PD.JOB_ID"), QStringLiteral("FROM"),
        GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), QStringLiteral("HD"),
                         QStringLiteral("PD"), false, false),
        QStringLiteral("WHERE ") + GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true),
        QStringLiteral("AND ") + side, QStringLiteral("AND PD.AMOUNT <> 0"),
        QStringLiteral("GROUP BY"), QStringLiteral("  IV.ID"), QStringLiteral(", PD.JOB_ID"),
    });
    return rptsql::Lines({
        QStringLiteral("SELECT"), QStringLiteral("     d.ID"),
        QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.INVENTORY, d.ID, d.JOB, d.JOB_ID) AS ROW"),
        QStringLiteral("     , d.ID, d.INVENTORY, d.JOB, d.TOTAL, d.JOB_ID"),
        QStringLiteral("     , DENSE_RANK() OVER (ORDER BY d.JOB, d.JOB_ID) AS JOB_ORDER"), QStringLiteral("FROM"),
        QStringLiteral("(") + inner + QStringLiteral(") d"), QStringLiteral("ORDER BY ROW"),
    });
}

std::unique_ptr<dac::DataSet> PivotItemJobCross(dac::DataSet &ARows, QStringList &AJobNames)
{
    // The jobs across in their order; the goods down in the rows' order.
    std::map<int, QString> jobs;
    QHash<qint64, int> columnOfJob;
    struct Goods
    {
        qint64 id;
        QString name;
        std::vector<TQorDecimal> values;
    };
    std::vector<Goods> goods;
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        const int order = ARows.FieldByName(QStringLiteral("JOB_ORDER")).AsInteger() - 1;
        jobs[order] = ARows.FieldByName(QStringLiteral("JOB")).AsString();
        columnOfJob.insert(ARows.FieldByName(QStringLiteral("JOB_ID")).AsLargeInt(), order);
    }
    AJobNames.clear();
    for (const auto &[order, name] : jobs)
        AJobNames << name;
    const int n = int(AJobNames.size());
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        const qint64 id = ARows.FieldByName(QStringLiteral("ID_1")).AsLargeInt();
        if (goods.empty() || goods.back().id != id)
            goods.push_back({id, ARows.FieldByName(QStringLiteral("INVENTORY")).AsString(), std::vector<TQorDecimal>(size_t(n))});
        const int column = columnOfJob.value(ARows.FieldByName(QStringLiteral("JOB_ID")).AsLargeInt());
        goods.back().values[size_t(column)] += TQorDecimal::FromVariant(ARows.FieldByName(QStringLiteral("TOTAL")).Value());
    }
    auto cross = std::make_unique<dac::DataSet>();
    cross->AddField(QStringLiteral("ROW"), dac::FieldType::Integer);
    cross->AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    cross->AddField(QStringLiteral("INVENTORY"), dac::FieldType::String);
    for (int k = 0; k < n; ++k)
        cross->AddField(QStringLiteral("J%1").arg(k), dac::FieldType::Decimal);
    cross->AddField(QStringLiteral("TOTAL"), dac::FieldType::Decimal);
    int row = 0;
    for (const Goods &g : goods) {
        std::vector<QVariant> values{++row, g.id, g.name};
        TQorDecimal total;
        for (const TQorDecimal &v : g.values) {
            values.emplace_back(v.ToString());
            total += v;
        }
        values.emplace_back(total.ToString());
        cross->AppendRow(std::move(values));
    }
    cross->SetActive(true);
    return cross;
}

void LayOutItemJobCross(rpt::Report &AReport, const QStringList &AJobNames)
{
    rpt::Page *page = AReport.FindPage(CrossPageName);
    if (!page)
        throw qor::Error(QStringLiteral("Mẫu in \"%1\" thiếu trang \"%2\".").arg(AReport.FileName(), CrossPageName));
    for (const char *const *names : {CrossJobMemos, CrossTotalMemos})
        for (int m = 0; m < 3; ++m)
            if (!CrossMemoOnPage(*page, QString::fromLatin1(names[m])))
                throw qor::Error(QStringLiteral("Mẫu in \"%1\" thiếu ô \"%2\".").arg(AReport.FileName(), QString::fromLatin1(names[m])));
    if (!AReport.FindBand(CrossDataBand) || AReport.FindBand(CrossDataBand)->page != page)
        throw qor::Error(QStringLiteral("Mẫu in \"%1\" thiếu dải \"%2\".").arg(AReport.FileName(), CrossDataBand));
    // As many jobs across as fit beside the first columns and the total.
    const rpt::MemoView *job = CrossMemoOnPage(*page, QString::fromLatin1(CrossJobMemos[0]));
    const rpt::MemoView *total = CrossMemoOnPage(*page, QString::fromLatin1(CrossTotalMemos[0]));
    const double room = page->ContentWidth() - job->bounds.left() - total->bounds.width();
    const int across = std::max(1, int(room / job->bounds.width()));
    const int n = int(AJobNames.size());
    const int pages = std::max(1, (n + across - 1) / across);
    for (const auto &other : AReport.Pages())
        other->visible = false;
    // Each further page is another copy of the cross page, its bands named apart so that its
    // sums run over its own rows.
    std::vector<rpt::Page *> crossPages{page};
    for (int p = 1; p < pages; ++p) {
        rpt::Report copy;
        copy.LoadFromFile(AReport.FileName());
        auto &copied = copy.Pages();
        auto it = std::find_if(copied.begin(), copied.end(), [](const auto &pg) { return pg->name == CrossPageName; });
        std::unique_ptr<rpt::Page> extra = std::move(*it);
        copied.erase(it);
        extra->name += QString::number(p + 1);
        for (const auto &band : extra->bands)
            band->name += QString::number(p + 1);
        crossPages.push_back(extra.get());
        AReport.Pages().push_back(std::move(extra));
    }
    for (int p = 0; p < pages; ++p) {
        rpt::Page &target = *crossPages[size_t(p)];
        target.visible = true;
        const int first = p * across;
        const QString band = p == 0 ? CrossDataBand : CrossDataBand + QString::number(p + 1);
        LayOutCrossPage(target, first, std::min(across, n - first), p == pages - 1, band);
    }
    for (int k = 0; k < n; ++k)
        AReport.SetVariableValue(QStringLiteral("JOB%1").arg(k), AJobNames[k]);
}

void RunItemJobCrossReport(TfrmQorForm *AOwner, const TQorReportVars &AVars, bool AReceipt)
{
    TQorReportVars vars = AVars;
    // Jobs put into the dialog's lookup by their IDs (as the dialog restores them) are chosen even
    // though nobody ticked them in the list.
    const QString ids = SqlIdList(vars.Job.ListIDs);
    const int chosen = std::max(vars.Job.CountChecked, ids.isEmpty() ? 0 : int(ids.count(u',')) + 1);
    if (AOwner && ItemJobCrossJobChooser && (chosen == 0 || chosen > 30))
        ItemJobCrossJobChooser(AOwner, vars.Job);
    TRptMod &module = *RptMod;
    TReportRun run(module);
    std::unique_ptr<dac::DataSet> rows = OpenReportQuery(*module.Connection(), GetItemJobCrossSQL(vars, AReceipt));
    QStringList jobs;
    dac::DataSet &cross = run.Bind(module.frxDBDataset, PivotItemJobCross(*rows, jobs), QStringLiteral("frxCross"));
    cross.First();
    run.LoadTemplate(vars);
    LayOutItemJobCross(module.rpt, jobs);
    run.Action(vars);
}
