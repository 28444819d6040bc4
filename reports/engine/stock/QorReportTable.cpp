/*
 * Places table cells on template bands as memos and builds the field and sum expressions that such
 * cells can hold. A caller looks up a band first, then adds cells to it by position.
 */
#include "reports/engine/stock/QorReportTable.h"

#include "platform/core/QorError.h"
#include "util/QorMoneyFormat.h"

rpt::Band *TReportTableWriter::Band(const QString &AName)
{
    rpt::Band *band = m_report.FindBand(AName);
    if (!band)
        throw qor::Error(QStringLiteral("Mẫu in \"%1\" thiếu dải \"%2\".").arg(m_report.FileName(), AName));
    return band;
}

void TReportTableWriter::Add(rpt::Band *ABand, double x, double y, double w, double h, const TReportCell &ACell)
{
    // The counter gives each memo of this writer its own name, starting at tkCell1. A second
    // writer on the same report would start at tkCell1 again.
    rpt::MemoView *memo = m_report.CreateMemo(ABand, QStringLiteral("tkCell%1").arg(++m_count), QRectF(x, y, w, h));
    memo->text = ACell.text;
    memo->fontFamily = QStringLiteral("Times New Roman");
    memo->fontSize = 8;
    memo->bold = ACell.bold;
    memo->hAlign = ACell.align;
    memo->vAlign = Qt::AlignVCenter;
    memo->wordWrap = ACell.wrap;
    memo->frame = rpt::FrameLines{true, true, true, true, 1.0, ACell.dotted};
    if (ACell.shaded)
        memo->fill = QColor(240, 240, 240);
    memo->tag = ACell.tag;
    if (ACell.number) {
        memo->formatKind = rpt::MemoView::FormatKind::Numeric;
        // Only money cells (tag 1) get a currency format here; other numbers leave it empty.
        memo->formatString = ACell.tag == 1 ? CurrencyFormatStr(true) : QString();
        memo->hideZeros = true;
    }
    // The band only grows: at height 25, a cell at y 10 with h 20 makes it 30.
    if (ABand->height < y + h)
        ABand->height = y + h;
}

QString ReportFieldText(const QString &ADataSet, const QString &AField)
{
    return u'[' + ADataSet + QStringLiteral(".\"") + AField + QStringLiteral("\"]");
}

QString ReportSumText(const QString &ADataSet, const QString &AField)
{
    return QStringLiteral("[SUM(<") + ADataSet + QStringLiteral(".\"") + AField + QStringLiteral("\">,MasterData1)]");
}
